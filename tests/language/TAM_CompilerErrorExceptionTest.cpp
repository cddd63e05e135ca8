/*
 * Checks how an error travels from its code to what the user sees. The error table supplies type,
 * message and description for a code, the arguments replace the placeholders, and the result is
 * thrown as an exception whose title, place and text the tests compare word for word. The same
 * exceptions are then turned into the TAM objects that a catch clause receives. Raising also
 * writes to the debug log and empties the program's stack frame record. Both are shared by the
 * whole process, so the helpers open and close the log and clear the record around their use.
 */
#include "language/compiler/TAM_DecNode.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_ErrorTable.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_StreamSource.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"

namespace
{
// One frame of a procedure in the program's record, which the next raise must clear.
class RecordedFrame
{
public:
    // Clears before it records, so that the count is exactly 1 whatever an earlier test left
    // behind.
    RecordedFrame()
    {
        Procedure.SetIdInfo(new IdentifierInfo(decProcedure));
        TAMGetStackFrameRecord().ClearStackFrames();
        TAMGetStackFrameRecord().RecordStackFrame(3, &Procedure, 0);
    }
    // The record was given the address of Procedure, so it is emptied before that member goes
    // away, even when a test ends before its raise.
    ~RecordedFrame() { TAMGetStackFrameRecord().ClearStackFrames(); }

private:
    DecNode Procedure;
};

// Returns the caught error by value, so a test can look at it after the handler has ended.
// Arguments that are not passed keep the default, which shows up in a title as <unknown>.
TAMCompilerErrorException Raise(long Code, const HVString& A1 = TAMGetDefaultErrorArgument(),
                                const HVString& A2 = TAMGetDefaultErrorArgument(),
                                const HVString& A3 = TAMGetDefaultErrorArgument())
{
    try
    {
        TAMRaiseCompilerError(Code, TAMNoLine, TAMNoColumn, A1, A2, A3);
    }
    catch (const TAMCompilerErrorException& E)
    {
        return E;
    }
    // Reached only when the raise returned normally. The failure is recorded without ending the
    // test, and the empty exception gives the caller something to compare.
    ADD_FAILURE() << "no error raised";
    return TAMCompilerErrorException();
}

// What the debug log receives while Action runs.
HVString CaptureLog(const std::function<void()>& Action)
{
    // The log goes to a temporary file that is closed before it is read back, so the text is
    // complete. Action has to catch its own errors, as Raise does, because an exception leaving it
    // would skip the close.
    const HVTemporaryFile Log("compiler_error_log");
    HVOpenDebugLogFile(Log.GetName());
    Action();
    HVCloseDebugLogFile();
    return HVReadStreamContents(HVCreateFileStreamSource(Log.GetName(), HVFileSourceNotMapped));
}

HVString Written(const TAMCompilerErrorException& E)
{
    HVString Text;
    {
        // The inner block destroys the formatter before Text is returned, so nothing it may still
        // hold is missing from the result.
        HVTextStreamFormatter F(HVCreateStringStreamSink(Text));
        F << E;
    }
    return Text;
}
}

TEST(TAMErrorTable, HoldsEveryRecordOnceWithTypeAndMessage)
{
    const TAMErrorTable& Table = TAMErrorTable::GetResourceTable();
    // Codes 1 to 145 without 87 make 144 records, and 998 and 999 make 146.
    EXPECT_EQ(Table.GetNumRecords(), 146);
    TAMErrorTable::Record R;
    int Counts[4] = {0, 0, 0, 0};
    const char* Types[4] = {"Compile-Time", "Run-Time", "Command-Time", "Debugging"};
    for (long Code : {999L, 998L})
        ASSERT_TRUE(Table.Find(Code, R));
    for (long Code = 1; Code <= 145; ++Code)
    {
        // 87 is the one gap in the numbering, and the test of a code missing from the table relies
        // on it.
        if (Code == 87)
        {
            EXPECT_FALSE(Table.Find(Code, R));
            continue;
        }
        ASSERT_TRUE(Table.Find(Code, R)) << Code;
        EXPECT_TRUE(R.Message.IsNotNull()) << Code;
        EXPECT_TRUE(R.Description.IsNotNull()) << Code;
        // A comparison adds 0 or 1, so a record whose type has none of the four spellings is
        // counted nowhere. The totals below, 104 + 16 + 24, come to 144, which leaves no room for
        // such a record or for a Debugging one in this range.
        for (int T = 0; T < 4; ++T)
            Counts[T] += R.Type == Types[T];
    }
    EXPECT_EQ(Counts[0], 104);   // with the limit on declarations compiled within one another, the frame check of
                                // the built-ins that store into their caller's result and float constants' range
    EXPECT_EQ(Counts[1], 16);   // the eleven run-time errors, the value-stack overflow and four of slots and copies
    EXPECT_EQ(Counts[2], 24);   // with the byte 0 refused in a command stream and an object defined twice in one
    ASSERT_TRUE(Table.Find(84, R));
    EXPECT_TRUE(R.Description.Contains("Error:"));   // an example inside a description is not a new record
    ASSERT_TRUE(Table.Find(5, R));
    EXPECT_EQ(R.Message, "Syntax error.");
    ASSERT_TRUE(Table.Find(106, R));
    EXPECT_TRUE(R.Description.Contains("between -3.4e38 and 3.4e38 and, unless it is 0,")) << R.Description.GetChars();
}

// The table is wrapped to 80 columns, and a message box wraps a description itself: the lines of a paragraph are
// read as one line, while the empty lines between paragraphs and the indented lines of an example stay.
TEST(TAMErrorTable, ReadsEachParagraphOfADescriptionAsOneLine)
{
    // A minimal table of one record: four header fields, an empty line, the description and a
    // closing rule of 80 hyphens. The break after "wraps" must become a space, while the break
    // after the indented "Size := 2;" must stay although ordinary text follows it.
    const TAMErrorTable Table("  Error: cer_Example\n     ID: 7\n   Type: Compile-Time\nMessage: Example.\n\n"
                              "A sentence that the table wraps\nafter its fifth word, and another.\n\n"
                              "A second paragraph, as in\n\n    Name := 'a';\n    Size := 2;\nand then more\ntext.\n" +
                              HVString('-', 80) + "\n");
    TAMErrorTable::Record R;
    ASSERT_TRUE(Table.Find(7, R));
    EXPECT_EQ(R.Description, "A sentence that the table wraps after its fifth word, and another.\n\n"
                             "A second paragraph, as in\n\n    Name := 'a';\n    Size := 2;\nand then more text.");
}

TEST(TAMRaiseCompilerError, ComposesNameAndDescriptionWithArguments)
{
    // The argument has to reach both texts: the title ends with it, and the description names it
    // where $1 stood.
    const TAMCompilerErrorException E = Raise(38, "RunAnalysis");
    EXPECT_EQ(E.GetTitle(), "Run-Time Error 38: Cannot execute unknown action RunAnalysis.");
    EXPECT_EQ(E.GetErrorCode(), 38);
    EXPECT_TRUE(E.HasNoLocation());
    EXPECT_TRUE(E.GetMessage().Contains("action RunAnalysis;"));
    EXPECT_FALSE(E.GetMessage().Contains("$1"));

    // The message puts its own angle brackets around each argument, so the default <unknown>
    // appears with two pairs.
    EXPECT_EQ(Raise(999).GetTitle(), "Debugging Error 999: Test error <<unknown>> <<unknown>> <<unknown>>");
    // An argument that holds a placeholder is inserted once; a later placeholder in it is filled by its pass.
    EXPECT_EQ(Raise(999, "$1", "b", "c").GetTitle(), "Debugging Error 999: Test error <$1> <b> <c>");
    // The first pass turns <$1> into <$2>, and the second pass then fills both <$2> with b, which
    // gives <b> <b> <c>.
    EXPECT_EQ(Raise(999, "$2", "b", "c").GetTitle(), "Debugging Error 999: Test error <b> <b> <c>");
    // Raising again gives the same texts.
    EXPECT_EQ(Raise(38, "X").GetMessage(), Raise(38, "X").GetMessage());
}

TEST(TAMRaiseCompilerError, CodeMissingFromTheTableStillThrowsWithItsCode)
{
    const TAMCompilerErrorException E = Raise(87, "a");
    EXPECT_EQ(E.GetErrorCode(), 87);
    EXPECT_TRUE(E.GetTitle().Contains("87"));
    EXPECT_TRUE(E.GetTitle().Contains("<a>"));
}

TEST(TAMRaiseCompilerError, ClearsTheStackFramesAndLogsUnlessDisabled)
{
    const RecordedFrame Frame;
    // Without this check the count of 0 after the raise would prove nothing.
    ASSERT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 1);
    const HVString Log = CaptureLog([] { Raise(127, "Divide by Zero"); });
    EXPECT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 0);
    EXPECT_TRUE(Log.Contains("-------------------------   TAM Compiler Error   -------------------------"));
    EXPECT_TRUE(Log.Contains("Error name = Run-Time Error 127: Math error: Divide by Zero"));
    // An error raised with TAMNoLine and TAMNoColumn is logged with zeros for its place.
    EXPECT_TRUE(Log.Contains("Location in current declaration = line 0, column 0"));

    // The disablers nest: the end of Inner must not switch logging back on while Outer is alive,
    // so the raise comes after the inner block. The last check shows that logging returns once
    // Outer is gone.
    const HVString Quiet = CaptureLog([] {
        TAMTempErrorLoggerDisabler Outer;
        {
            TAMTempErrorLoggerDisabler Inner;
        }
        Raise(5);
    });
    EXPECT_FALSE(Quiet.Contains("TAM Compiler Error"));
    EXPECT_TRUE(CaptureLog([] { Raise(5); }).Contains("TAM Compiler Error"));
}

TEST(TAMCompilerErrorException, WritesTitleLocationAndDescription)
{
    TAMCompilerErrorException E("Compile-Time Error 5: Syntax error.", "Description", 0, 0, 5);
    EXPECT_EQ(Written(E), " Compile-Time Error 5: Syntax error.\n\nDescription\n");
    // Lines are relative to the declaration: 100 + 5 gives 105. Column 0 is not printed.
    E.SetLocation(5, 0);
    E.SetDeclarationStartLine(100);
    EXPECT_EQ(Written(E), " Compile-Time Error 5: Syntax error.\n Error location : Line 105  \n\nDescription\n");
    E.SetDeclarationFileName("plant.tam");
    E.SetLocation(2, 7);
    EXPECT_EQ(Written(E),
              " Compile-Time Error 5: Syntax error.\n Error location : File plant.tam  Line 102  Column 7\n\n"
              "Description\n");
}

// The sentence that follows the description in a message box: the line counted in the file, the parts known.
TEST(TAMCompilerErrorException, SaysWhereItOccurredInTheFile)
{
    // Line and column are known here, but without a file name there is no sentence at all.
    TAMCompilerErrorException E("Compile-Time Error 5: Syntax error.", "Description", 2, 7, 5);
    EXPECT_TRUE(TAMDescribeErrorPlace(E).IsNull());
    E.SetDeclarationFileName("C:\\model\\plant.tam");
    EXPECT_EQ(TAMDescribeErrorPlace(E),
              "This error occurred at line 2, column 7 of the file \"C:\\model\\plant.tam\".");
    E.SetDeclarationStartLine(100);
    EXPECT_EQ(TAMDescribeErrorPlace(E),
              "This error occurred at line 102, column 7 of the file \"C:\\model\\plant.tam\".");
    E.SetLocation(5, 0);
    EXPECT_EQ(TAMDescribeErrorPlace(E), "This error occurred at line 105 of the file \"C:\\model\\plant.tam\".");
    E.SetLocation(0, 0);
    EXPECT_EQ(TAMDescribeErrorPlace(E), "This error occurred in the file \"C:\\model\\plant.tam\".");
}

TEST(TAMCompilerErrorException, BecomesTheTAMObjectACatchClauseReceives)
{
    // Title and message of the C++ exception become the slots "name" and "description" of the
    // object.
    const TAMCompilerErrorException Error = Raise(127, "Divide by Zero");
    const TAMObjectHandle ErrorObject = Error.CreateTAMExceptionObject();
    EXPECT_EQ(ErrorObject.GetClassInfo()->GetName(), "Exception");
    EXPECT_EQ(FakeGetStringSlot(ErrorObject, "name"), Error.GetTitle());
    EXPECT_EQ(FakeGetStringSlot(ErrorObject, "description"), Error.GetMessage());

    // An undefined value gets a class of its own, so a catch clause can tell it from other errors.
    const TAMUndefinedValueCompilerErrorException Undefined;
    const TAMObjectHandle UndefinedObject = Undefined.CreateTAMExceptionObject();
    EXPECT_EQ(UndefinedObject.GetClassInfo()->GetName(), "UndefinedValueException");
    EXPECT_EQ(FakeGetStringSlot(UndefinedObject, "name"), "Attempt to access an undefined value.");
    EXPECT_TRUE(Undefined.GetMessage().Contains("    return ?;"));
}

TEST(TAMThrowUserException, ThrowsACatchableExceptionObject)
{
    const RecordedFrame Frame;
    try
    {
        // No description is given, and both slots of the object end up with the text "Bad input".
        TAMThrowUserException("Bad input", HVString());
        FAIL();
    }
    catch (const TAMCompilerErrorException& E)
    {
        // A cast to a reference throws std::bad_cast when the exception has another type, which
        // fails the test.
        const auto& User = dynamic_cast<const TAMUserDefinedTAMExceptionCompilerErrorException&>(E);
        EXPECT_EQ(User.GetTitle(), "Uncaught user-defined TAM exception");
        EXPECT_EQ(TAMGetUncaughtUserExceptionText(User),
                  "A user-defined TAM exception of class Exception was thrown but not caught.");
        EXPECT_EQ(User.GetTAMExceptionClass(), FakeGetClass("Exception"));
        // The catch clause receives the thrown instance itself.
        const TAMObjectHandle Thrown = User.CreateTAMExceptionObject();
        // Equal pointers show that this is the same instance and not a copy with equal slots.
        EXPECT_EQ(Thrown.GetInstanceVMT(), User.GetObject().GetInstanceVMT());
        EXPECT_EQ(FakeGetStringSlot(Thrown, "name"), "Bad input");
        EXPECT_EQ(FakeGetStringSlot(Thrown, "description"), "Bad input");
    }
    EXPECT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 0);
}

TEST(TAMRaiseMathError, NamesTheKindOfFailure)
{
    HVString Title;
    EXPECT_EQ(ErrorCodeOf([] { TAMRaiseMathError(1); }, &Title), 127);
    EXPECT_EQ(Title, "Run-Time Error 127: Math error: Argument domain error, such as log (-1)");
    // A kind of failure without a text of its own still gives error 127, with a general wording.
    ErrorCodeOf([] { TAMRaiseMathError(42); }, &Title);
    EXPECT_EQ(Title, "Run-Time Error 127: Math error: Unknown library error");
}

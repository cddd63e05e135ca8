#include "language/compiler/TAM_DecNode.h"
#include "language/runtime/TAM_ArithmeticNodes.h"
#include "language/runtime/TAM_BlockNodes.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_ExceptionNodes.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "lib/core/HV_StringStream.h"
#include "tests/language/TAM_CallTestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"

namespace
{
// The exception variable of a handler: the first local of the frame, above the link word.
constexpr long VariableOffset = Cell;

// An object value of the program, loaded by the code as a variable is.
struct ObjectVariable
{
    explicit ObjectVariable(const TAMObjectHandle& Object) : Backing(Object), Cell(&Backing) {}
    EXENode* Load() { return Make<BackingLoadAbsoluteEXENode>(&Cell); }

    TAMObjectBackingTAMObjectClass Backing;
    BackingTAMObjectClass* Cell;
};

TAMObjectHandle NewObject(const char* ClassName, const char* Name)
{
    TAMObjectHandle Object(FakeGetClass(ClassName)->CreateInstance());
    Object.SetStringSlot("name", Name);
    return Object;
}

// The object the handler's exception variable refers to.
TAMObjectHandle CaughtObject()
{
    return static_cast<TAMObjectBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(BP + VariableOffset))
        ->Object;
}

// Wraps the protected statement and the handler on top of the node stack in a catch clause for ClassName, in a
// frame that reserves the exception variable.
void Catch(const char* ClassName, long Offset = CatchEXENode::NoVariable)
{
    Make<CatchEXENode>(FakeGetClass(ClassName), Offset);
    Wrap(new EnterBlockEXENode(Cell + Cell));
}

EXENode* DivisionByZero()
{
    Flt(1.0f);
    Flt(0.0f);
    return Make<FloatDivEXENode>();
}
}

class TAMExceptionNodesTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        FakeGetClass("AssertFailureException", "Exception");
    }
};

TEST_F(TAMExceptionNodesTest, ACatchClauseHandlesTheErrorsOfItsClassAndItsSubclasses)
{
    ObjectVariable Assertion(NewObject("AssertFailureException", "assertion"));
    ObjectVariable Plain(TAMObjectHandle(FakeGetClass("Exception")->CreateInstance()));
    struct Row
    {
        const char* Raised;
        const char* Handled;
        long PassingError;   // 0 when the clause catches it
    };
    const Row Rows[] = {{"127", "Exception", 0},
                        {"undefined", "Exception", 0},
                        {"assertion", "Exception", 0},
                        {"undefined", "UndefinedValueException", 0},
                        {"assertion", "AssertFailureException", 0},
                        {"127", "UndefinedValueException", 127},
                        {"plain", "AssertFailureException", -1}};
    for (const Row& R : Rows)
    {
        const HVString Raised(R.Raised);
        if (Raised == "127")
            DivisionByZero();
        else if (Raised == "undefined")
            Make<ThrowUndefinedEXENode>();
        else
        {
            (Raised == "assertion" ? Assertion : Plain).Load();
            Make<ThrowUsedDefinedExceptionEXENode>();
        }
        bool Handled = false;
        Do([&Handled] { Handled = true; });
        Catch(R.Handled);
        long Code = 0;
        try
        {
            Run();
        }
        catch (const TAMUserDefinedTAMExceptionCompilerErrorException&)
        {
            Code = -1;
        }
        catch (const TAMCompilerErrorException& E)
        {
            Code = E.GetErrorCode();
        }
        EXPECT_EQ(Code, R.PassingError) << R.Raised << " / " << R.Handled;
        EXPECT_EQ(Handled, R.PassingError == 0) << R.Raised << " / " << R.Handled;
        TAMResetValueStack();
    }
}

TEST_F(TAMExceptionNodesTest, TheHandlerRunsWithTheStackAsTheTryStatementFoundIt)
{
    // The error comes from a routine two calls deep that had pushed values of its own.
    Int(1);
    Int(2);
    Make<GenerateErrorEXENode>();
    Make<TwoChildEXENode>();
    const EXETree Inner = Routine(Cell);
    Make<CallNoParamsProcEXENode>(Inner.GetHead());
    const EXETree Outer = Routine(Cell + 8);
    Make<CallNoParamsProcEXENode>(Outer.GetHead());

    TAMByte* SPInHandler = nullptr;
    TAMByte* BPInHandler = nullptr;
    Do([&] {
        SPInHandler = SP;
        BPInHandler = BP;
    });
    Make<CatchEXENode>(FakeGetClass("Exception"), CatchEXENode::NoVariable);
    Wrap(new EnterBlockEXENode(Cell + 12));
    Run();
    EXPECT_EQ(SPInHandler, SB + Cell + 12);
    EXPECT_EQ(BPInHandler, SB);
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMExceptionNodesTest, TheExceptionVariableHoldsTheThrownObjectOrANewExceptionObject)
{
    const TAMObjectHandle Thrown = NewObject("AssertFailureException", "first");
    ObjectVariable X(Thrown);
    X.Load();
    Make<ThrowUsedDefinedExceptionEXENode>();
    TAMObjectHandle Caught;
    Do([&Caught] {
        Caught = CaughtObject();
        Caught.SetStringSlot("name", "changed in the handler");
    });
    Catch("Exception", VariableOffset);
    TAMWriteAt<BackingTAMObjectClass*>(SB + VariableOffset, nullptr);
    Run();
    // The cell no longer refers to the handler's released backing.
    EXPECT_EQ(TAMReadAt<BackingTAMObjectClass*>(SB + VariableOffset), nullptr);
    EXPECT_EQ(Caught.GetInstanceVMT(), Thrown.GetInstanceVMT());
    EXPECT_EQ(FakeGetStringSlot(Thrown, "name"), "changed in the handler");

    // Any other error is seen as a new instance of its class holding the error's title and message.
    HVString Title;
    HVString Message;
    try
    {
        DivisionByZero();
        Run();
    }
    catch (const TAMCompilerErrorException& E)
    {
        Title = E.GetTitle();
        Message = E.GetMessage();
    }
    DivisionByZero();
    Do([&Caught] { Caught = CaughtObject(); });
    Catch("Exception", VariableOffset);
    Run();
    EXPECT_EQ(Caught.GetClassInfo(), FakeGetClass("Exception"));
    EXPECT_EQ(FakeGetStringSlot(Caught, "name"), Title);
    EXPECT_EQ(FakeGetStringSlot(Caught, "description"), Message);

    Make<ThrowUndefinedEXENode>();
    Do([&Caught] { Caught = CaughtObject(); });
    Catch("Exception", VariableOffset);
    Run();
    EXPECT_EQ(Caught.GetClassInfo(), FakeGetClass("UndefinedValueException"));
    EXPECT_EQ(FakeGetStringSlot(Caught, "name"), "Attempt to access an undefined value.");
}

TEST_F(TAMExceptionNodesTest, RethrownAndHandlerErrorsLeaveTheClauseAndOtherExceptionsPassUntouched)
{
    // catch (Exception E) throw E end catch, inside catch (Exception F): F is the object first thrown.
    const TAMObjectHandle Thrown = NewObject("AssertFailureException", "rethrown");
    ObjectVariable X(Thrown);
    X.Load();
    Make<ThrowUsedDefinedExceptionEXENode>();
    Make<BackingLoadRelativeEXENode>(VariableOffset);
    Make<ThrowUsedDefinedExceptionEXENode>();
    Make<CatchEXENode>(FakeGetClass("Exception"), VariableOffset);
    TAMObjectHandle Caught;
    Do([&Caught] { Caught = CaughtObject(); });
    Catch("AssertFailureException", VariableOffset);
    Run();
    EXPECT_EQ(Caught.GetInstanceVMT(), Thrown.GetInstanceVMT());

    // An error raised by the handler leaves the clause.
    Make<ThrowUndefinedEXENode>();
    Int(38);
    Make<GenerateErrorEXENode>();
    Catch("Exception");
    EXPECT_EQ(RunForError(), 38);
    TAMResetValueStack();

    // Exceptions that are not language errors are not caught.
    bool Handled = false;
    Do([] { throw HVException("Probe", "not a language error"); });
    Do([&Handled] { Handled = true; });
    Catch("Exception");
    EXPECT_THROW(Run(), HVException);
    EXPECT_FALSE(Handled);
}

TEST_F(TAMExceptionNodesTest, AThrowRestartsTheRecordOfStackFrames)
{
    DecNode Declaration;
    Declaration.SetName("raiser");
    Declaration.SetIdInfo(new IdentifierInfo(decProcedure));
    TAMGetStackFrameRecord().RecordStackFrame(9, &Declaration, 0);
    ObjectVariable X(NewObject("Exception", "recorded"));
    X.Load();
    Make<ThrowUsedDefinedExceptionEXENode>();
    Make<OneChildBlockEXENode>(4, 0, &Declaration);
    EXPECT_THROW(Run(), TAMUserDefinedTAMExceptionCompilerErrorException);
    ASSERT_EQ(TAMGetStackFrameRecord().GetNumStackFrames(), 1);
    long Line = 0;
    TAMDeclaration* Recorded = nullptr;
    InstanceVMT* Instance = nullptr;
    TAMGetStackFrameRecord().GetStackFrame(0, Line, Recorded, Instance);
    EXPECT_EQ(Line, 4);
    TAMGetStackFrameRecord().ClearStackFrames();
}

TEST_F(TAMExceptionNodesTest, GenerateErrorAndThrowingNoObjectRaiseLanguageErrors)
{
    HVString Title;
    Int(38);
    Make<GenerateErrorEXENode>();
    EXPECT_EQ(RunForError(&Title), 38);
    EXPECT_TRUE(Title.Contains("<unknown>")) << Title.GetChars();
    Int(999);
    Make<GenerateErrorEXENode>();
    EXPECT_EQ(RunForError(&Title), 999);
    EXPECT_EQ(Title.GetLeft(9), "Debugging") << Title.GetChars();
    // A number the error table does not hold still raises a language error TAM code can catch.
    Int(4242);
    Make<GenerateErrorEXENode>();
    EXPECT_EQ(RunForError(), 4242);

    // An undefined object cannot be thrown: it has no class by which to be caught.
    ObjectVariable Nothing{TAMObjectHandle()};
    Nothing.Load();
    Make<ThrowUsedDefinedExceptionEXENode>();
    EXPECT_EQ(RunForError(), 77);
}

TEST_F(TAMExceptionNodesTest, DumpTexts)
{
    EXPECT_EQ(DumpOfNode<ThrowUsedDefinedExceptionEXENode>(1), "Throw used-defined exception");
    EXPECT_EQ(DumpOfNode<GenerateErrorEXENode>(1), "GenerateError");
    EXPECT_EQ(DumpOfNode<CatchEXENode>(2, FakeGetClass("AssertFailureException"), CatchEXENode::NoVariable),
              "Catch AssertFailureException");
}

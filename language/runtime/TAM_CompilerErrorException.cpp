/*
 * Carries a language error from the point where it is raised to its report. The numbered raise
 * functions get their texts from TAMBuildErrorText and throw an exception that holds name,
 * description, place and code. The declaration's file and start line can be set on the exception
 * later, and the reporting functions use them to give a place in the file.
 * CreateTAMExceptionObject supplies the form that TAM code sees. ErrorLoggingEnabled is shared by
 * the raise functions and the setters, and TAMTempErrorLoggerDisabler switches it off for a scope.
 */
#include "language/runtime/TAM_CompilerErrorException.h"

#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_ErrorTable.h"
#include "language/runtime/TAM_ProgramServices.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_TextStreamFormatter.h"

namespace
{
// Whether raising an error writes its block to the debug log.
bool ErrorLoggingEnabled = true;

HVString NumberText(long N)
{
    HVString Text;
    HVTextStreamFormatter F(HVCreateStringStreamSink(Text));
    F << N;
    return Text;
}

// Replaces every Placeholder in Text by Argument; the search goes on after the inserted text, so an argument
// that contains the placeholder itself is inserted once.
void Substitute(HVString& Text, const char* Placeholder, const HVString& Argument)
{
    // Placeholders must be two characters long, as the search and the replacement both count 2.
    // Putting "$1x" for "$1" in "a $1 b" finds it at 2 and goes on from 2 + 3 = 5, behind the
    // inserted text; starting again from 2 would find the same placeholder for ever.
    int Start = 0;
    for (;;)
    {
        const int At = Text.FindIndexOfFirstOccurence(Placeholder, 2, Start, false);
        if (At == HV_NoMatch)
            return;
        Text.Replace(At, 2, Argument.GetChars(), Argument.GetLength());
        Start = At + Argument.GetLength();
    }
}

// Writes without looking at ErrorLoggingEnabled, so callers test it first. The line is counted
// within the declaration, because the file and the start line are not known here; their setters
// add them to the log later.
void LogError(const HVString& Name, const HVString& Description, long Line, long Column)
{
    HVTextStreamFormatter& Log = HVDebugLog;
    Log << NewLine << NewLine << NewLine;
    Log << "-------------------------   TAM Compiler Error   -------------------------" << NewLine << NewLine;
    Log << "Error name = " << Name << NewLine << NewLine;
    Log << "Error description = " << Description << NewLine << NewLine;
    Log << "Current declaration being compiled = " << TAMGetCompileProgressName() << NewLine;
    Log << NewLine;
    Log << "Location in current declaration = line " << Line << ", column " << Column << NewLine;
    Log.Flush();
}

const HVString& GetUndefinedValueTitle()
{
    static const HVString Title("Attempt to access an undefined value.");
    return Title;
}

const HVString& GetUndefinedValueMessage()
{
    // One line for each paragraph: a message box wraps the text itself.
    static const HVString Message(
        "An attempt was made to use an undefined value.  The value of a function or a slot may be declared as "
        "returning an undefined value by using the following TAM source code fragment...\n"
        "\n"
        "    return ?;");
    return Message;
}

HVString GetUncaughtText(const TAMObjectHandle& Object)
{
    // An object without a class is legal here and is reported as "(Undefined)".
    const TAMClassInfo* Class = Object.GetClassInfo();
    return "A user-defined TAM exception of class " + (Class ? Class->GetName() : HVString("(Undefined)")) +
           " was thrown but not caught.";
}
}

// ---- TAMCompilerErrorException ----------------------------------------------------------------------------

TAMCompilerErrorException::TAMCompilerErrorException() : HVException(HVString(), HVString()) {}

// The file name stays null and the start line -1, both meaning unknown, until the setters are
// called.
TAMCompilerErrorException::TAMCompilerErrorException(const HVString& aTitle, const HVString& aMessage, long aLine,
                                                     long aColumn, long aCode)
    : HVException(aTitle, aMessage), ErrorCode(aCode), Line(aLine), Column(aColumn)
{
}

TAMCompilerErrorException::~TAMCompilerErrorException() = default;

TAMClassInfo* TAMCompilerErrorException::GetTAMExceptionClass() const
{
    return TAMGetProgramServices().GetExceptionClass();
}

TAMObjectHandle TAMCompilerErrorException::CreateTAMExceptionObject() const
{
    // The class comes from a virtual call, so an undefined value error gets an instance of its own
    // exception class without overriding this method.
    TAMObjectHandle Object(GetTAMExceptionClass()->CreateInstance());
    Object.SetStringSlot("name", GetTitle());
    Object.SetStringSlot("description", GetMessage());
    return Object;
}

void TAMCompilerErrorException::SetDeclarationFileName(const HVString& Name)
{
    if (ErrorLoggingEnabled)
    {
        HVDebugLog << NewLine << "File holding declaration = " << Name << NewLine;
        HVDebugLog.Flush();
    }
    DeclarationFileName = Name;
}

void TAMCompilerErrorException::SetDeclarationStartLine(long StartLine)
{
    if (ErrorLoggingEnabled)
    {
        HVDebugLog << NewLine << "Location in file of start of declaration = " << StartLine << NewLine;
        HVDebugLog.Flush();
    }
    DeclarationStartLine = StartLine;
}

long TAMCompilerErrorException::GetLineInFile() const
{
    if (Line == 0)
        return 0;
    return IsDeclarationStartLineUnknown() ? Line : Line + DeclarationStartLine;
}

// ---- The undefined value and user-defined exceptions ------------------------------------------------------

TAMUndefinedValueCompilerErrorException::TAMUndefinedValueCompilerErrorException()
    : TAMCompilerErrorException(GetUndefinedValueTitle(), GetUndefinedValueMessage(), 0, 0, 0)
{
}

TAMClassInfo* TAMUndefinedValueCompilerErrorException::GetTAMExceptionClass() const
{
    return TAMGetProgramServices().GetUndefinedValueExceptionClass();
}

// The text is made from the parameter because the Object member is not yet constructed when the
// base is. The base is virtual, so a class derived from this one must call the base constructor
// itself, or the title and message will be empty.
TAMUserDefinedTAMExceptionCompilerErrorException::TAMUserDefinedTAMExceptionCompilerErrorException(
    const TAMObjectHandle& anObject)
    : TAMCompilerErrorException("Uncaught user-defined TAM exception", GetUncaughtText(anObject), 0, 0, 0),
      Object(anObject)
{
}

TAMClassInfo* TAMUserDefinedTAMExceptionCompilerErrorException::GetTAMExceptionClass() const
{
    return Object.GetClassInfo();
}

TAMObjectHandle TAMUserDefinedTAMExceptionCompilerErrorException::CreateTAMExceptionObject() const
{
    return Object;
}

HVString TAMGetUncaughtUserExceptionText(const TAMUserDefinedTAMExceptionCompilerErrorException& E)
{
    return GetUncaughtText(E.GetObject());
}

void TAMThrowUserException(const HVString& Name, const HVString& Description)
{
    TAMObjectHandle Object(TAMGetProgramServices().GetExceptionClass()->CreateInstance());
    Object.SetStringSlot("name", Name);
    Object.SetStringSlot("description", Description.IsNull() ? Name : Description);
    // Numbered errors have their frames cleared in TAMBuildErrorText; this path does not go
    // through it and clears them itself. No log block is written here.
    TAMGetStackFrameRecord().ClearStackFrames();
    throw TAMUserDefinedTAMExceptionCompilerErrorException(Object);
}

// ---- Raising -----------------------------------------------------------------------------------------------

const HVString& TAMGetDefaultErrorArgument()
{
    static const HVString DefaultArgument("<unknown>");
    return DefaultArgument;
}

void TAMBuildErrorText(long Code, long Line, long Column, const HVString& Arg1, const HVString& Arg2,
                       const HVString& Arg3, HVString& Name, HVString& Description)
{
    TAMErrorTable::Record Record;
    if (TAMErrorTable::GetResourceTable().Find(Code, Record))
    {
        Name = Record.Type + " Error " + Record.IDText + ": " + Record.Message;
        Description = Record.Description;
    }
    else
    {
        // Only GenerateError in TAM code can ask for a code the table lacks; keep its arguments visible.
        Name = "Error " + NumberText(Code) + ": Unlisted error <$1> <$2> <$3>";
        Description = "The program raised error number " + NumberText(Code) +
                      ", which the error table does not list.\nIts arguments were <$1>, <$2> and <$3>.";
    }
    // Both branches above leave placeholders for this loop. An unlisted code 9999 raised with "x"
    // and two default arguments is named "Error 9999: Unlisted error <x> <<unknown>> <<unknown>>".
    for (HVString* Text : {&Name, &Description})
    {
        Substitute(*Text, "$1", Arg1);
        Substitute(*Text, "$2", Arg2);
        Substitute(*Text, "$3", Arg3);
    }
    // The frames are cleared even when logging is off, so TAMRaiseCompilerErrorBecause gets this
    // effect too.
    TAMGetStackFrameRecord().ClearStackFrames();
    if (ErrorLoggingEnabled)
        LogError(Name, Description, Line, Column);
}

void TAMRaiseCompilerError(long Code, long Line, long Column, const HVString& Arg1, const HVString& Arg2,
                           const HVString& Arg3)
{
    HVString Name;
    HVString Description;
    TAMBuildErrorText(Code, Line, Column, Arg1, Arg2, Arg3, Name, Description);
    // Name and Description become the title and message, which CreateTAMExceptionObject copies
    // into the slots of the TAM object.
    throw TAMCompilerErrorException(Name, Description, Line, Column, Code);
}

void TAMRaiseCompilerErrorBecause(const HVException& Cause, long Code, long Line, long Column, const HVString& Arg1,
                                  const HVString& Arg2, const HVString& Arg3)
{
    HVString Name;
    HVString Description;
    {
        // Logged below, with the description it is raised with.
        const TAMTempErrorLoggerDisabler NotLoggedYet;
        TAMBuildErrorText(Code, Line, Column, Arg1, Arg2, Arg3, Name, Description);
    }
    // The inner block has ended, so the flag again has the value it had on entry: a caller that
    // switched logging off still gets no block. The description built from the table is dropped in
    // favour of the message of Cause.
    if (ErrorLoggingEnabled)
        LogError(Name, Cause.GetMessage(), Line, Column);
    throw TAMCompilerErrorException(Name, Cause.GetMessage(), Line, Column, Code);
}

void TAMRaiseMathError(int Kind)
{
    static const char* const Texts[] = {
        "Argument domain error, such as log (-1)",     "Argument singularity, such as pow (0, -2))",
        "Overflow range error, such as exp (1000)",    "Underflow range error, such as exp (-1000)",
        "Total loss of significance, such as sin (10e70)", "Partial loss of significance",
        "Floating point unit stack overflow"};
    // Kind counts from 1 and the array from 0, so kind 3 takes Texts[2], the overflow text. Kinds
    // such as 0 or 8 get the general text instead of an index outside the array.
    TAMRaiseMathErrorText(Kind >= 1 and Kind <= 7 ? Texts[Kind - 1] : "Unknown library error");
}

void TAMRaiseMathErrorText(const HVString& Text)
{
    TAMRaiseCompilerError(127, TAMNoLine, TAMNoColumn, Text);
}

TAMTempErrorLoggerDisabler::TAMTempErrorLoggerDisabler() : SavedFlag(ErrorLoggingEnabled)
{
    ErrorLoggingEnabled = false;
}

// Guards must end in the reverse order of their creation, as local variables do, or an outer flag
// value would be restored too early.
TAMTempErrorLoggerDisabler::~TAMTempErrorLoggerDisabler()
{
    ErrorLoggingEnabled = SavedFlag;
}

// ---- Reporting -----------------------------------------------------------------------------------------------

HVTextStreamFormatter& operator<<(HVTextStreamFormatter& F, const TAMCompilerErrorException& E)
{
    F << " " << E.GetTitle() << NewLine;
    // Either a file name or a position is enough for the location line; each part is then tested
    // by itself.
    if (!E.HasNoDeclarationFileName() or !E.HasNoLocation())
    {
        F << " Error location : ";
        if (!E.HasNoDeclarationFileName())
            F << "File " << E.GetDeclarationFileName() << "  ";
        // The test uses the raw line, where 0 means none, while the output uses the line counted
        // in the file. The column needs no such shift.
        if (E.GetLine() != 0)
            F << "Line " << E.GetLineInFile() << "  ";
        if (E.GetColumn() != 0)
            F << "Column " << E.GetColumn();
        F << NewLine;
    }
    F << NewLine;
    F << E.GetMessage() << NewLine;
    return F;
}

HVString TAMDescribeErrorPlace(const TAMCompilerErrorException& E)
{
    if (E.HasNoDeclarationFileName())
        return HVString();
    HVString Place;
    HVTextStreamFormatter F(HVCreateStringStreamSink(Place));
    F << "This error occurred ";
    // A column is named only together with a line; an error with a column alone is described by
    // its file.
    if (E.GetLine() != 0)
    {
        F << "at line " << E.GetLineInFile();
        if (E.GetColumn() != 0)
            F << ", column " << E.GetColumn();
        F << " of the file \"";
    }
    else
        F << "in the file \"";
    F << E.GetDeclarationFileName() << "\".";
    F.Flush();
    return Place;
}

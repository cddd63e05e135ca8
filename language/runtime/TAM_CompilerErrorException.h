// Language errors: every compile-time, run-time and command-time error of the language, the undefined value and
// user-defined exceptions are one exception family rooted in TAMCompilerErrorException. Errors are raised by
// number through TAMRaiseCompilerError, which takes the texts from the error table, fills in $1 to $3, logs the
// error and throws.
#pragma once

#include "language/runtime/TAM_Class.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"

class HVTextStreamFormatter;
class TAMClassInfo;

class TAMCompilerErrorException : public HVException
{
public:
    TAMCompilerErrorException();
    TAMCompilerErrorException(const HVString& aTitle, const HVString& aMessage, long aLine, long aColumn,
                              long aCode);
    ~TAMCompilerErrorException() override;

    // The TAM class an error of this kind is seen as by a catch clause: the program's class "Exception".
    virtual TAMClassInfo* GetTAMExceptionClass() const;
    // A new instance of that class whose slots "name" and "description" hold the title and the message.
    virtual TAMObjectHandle CreateTAMExceptionObject() const;

    long GetErrorCode() const { return ErrorCode; }
    long GetLine() const { return Line; }
    long GetColumn() const { return Column; }
    void GetLocation(long& aLine, long& aColumn) const
    {
        aLine = Line;
        aColumn = Column;
    }
    void SetLocation(long aLine, long aColumn)
    {
        Line = aLine;
        Column = aColumn;
    }
    bool HasNoLocation() const { return Line == 0 and Column == 0; }

    bool HasNoDeclarationFileName() const { return DeclarationFileName.IsNull(); }
    const HVString& GetDeclarationFileName() const { return DeclarationFileName; }
    // Both setters note the value in the debug log first while error logging is on.
    void SetDeclarationFileName(const HVString& Name);
    long GetDeclarationStartLine() const { return DeclarationStartLine; }
    bool IsDeclarationStartLineUnknown() const { return DeclarationStartLine < 0; }
    void SetDeclarationStartLine(long StartLine);
    // The line counted in the declaration's file: the line within the declaration plus the declaration's start
    // line when that is known; 0 when the error has no line.
    long GetLineInFile() const;

private:
    long ErrorCode = 0;
    long Line = 0;
    long Column = 0;
    HVString DeclarationFileName;
    long DeclarationStartLine = -1;
};

// The undefined value: an expression that needs a value it cannot get throws this.
class TAMUndefinedValueCompilerErrorException : public TAMCompilerErrorException
{
public:
    TAMUndefinedValueCompilerErrorException();
    // The program's class "UndefinedValueException".
    TAMClassInfo* GetTAMExceptionClass() const override;
};

// A declaration reached again while it is being compiled. The compiler appends the chain of declarations while
// the exception passes outward and turns it into error 65 when it reaches the start declaration.
class TAMCircularReferenceCompilerErrorException : public TAMCompilerErrorException
{
public:
    TAMCircularReferenceCompilerErrorException() = default;

    HVString StartDeclarationName;
    HVString ReferenceChain;
};

// A TAM object thrown by TAM code.
class TAMUserDefinedTAMExceptionCompilerErrorException : public virtual TAMCompilerErrorException
{
public:
    explicit TAMUserDefinedTAMExceptionCompilerErrorException(const TAMObjectHandle& anObject);

    // The thrown object's class.
    TAMClassInfo* GetTAMExceptionClass() const override;
    // The thrown object itself (the same instance, not a copy).
    TAMObjectHandle CreateTAMExceptionObject() const override;
    const TAMObjectHandle& GetObject() const { return Object; }

private:
    TAMObjectHandle Object;
};

// ---- Raising -------------------------------------------------------------------------------------------------

// The argument text raise sites pass for the $-arguments they do not supply: "<unknown>".
const HVString& TAMGetDefaultErrorArgument();
// Run-time raises have no source location.
constexpr long TAMNoLine = 0;
constexpr long TAMNoColumn = 0;

// The one raise point of the language: looks Code up in the error table, composes the error's name and
// description with the arguments filled in, clears the program's record of stack frames, logs the error and
// throws TAMCompilerErrorException. A code the table does not hold still throws, with a text that says so.
[[noreturn]] void TAMRaiseCompilerError(long Code, long Line, long Column,
                                        const HVString& Arg1 = TAMGetDefaultErrorArgument(),
                                        const HVString& Arg2 = TAMGetDefaultErrorArgument(),
                                        const HVString& Arg3 = TAMGetDefaultErrorArgument());

// The same error, described by why it happened rather than by the table's general advice: its description is the
// message of Cause, the failure that led to it (what is wrong with a file that could not be read, for example).
[[noreturn]] void TAMRaiseCompilerErrorBecause(const HVException& Cause, long Code, long Line, long Column,
                                               const HVString& Arg1 = TAMGetDefaultErrorArgument(),
                                               const HVString& Arg2 = TAMGetDefaultErrorArgument(),
                                               const HVString& Arg3 = TAMGetDefaultErrorArgument());

// The lookup and composition behind TAMRaiseCompilerError, with the clearing of the stack frames and the log.
// Name is the type, " Error ", the ID and ": " followed by the message.
void TAMBuildErrorText(long Code, long Line, long Column, const HVString& Arg1, const HVString& Arg2,
                       const HVString& Arg3, HVString& Name, HVString& Description);

// Error 127 "Math error: $1" at no location, with $1 the text of the math library's error kind 1 to 7.
[[noreturn]] void TAMRaiseMathError(int Kind);
// Error 127 at no location with a text of the raising node's own, such as "Divide by Zero".
[[noreturn]] void TAMRaiseMathErrorText(const HVString& Text);

// While one of these lives, raising an error writes no log block. Nesting restores each level's flag.
class TAMTempErrorLoggerDisabler
{
public:
    TAMTempErrorLoggerDisabler();
    ~TAMTempErrorLoggerDisabler();
    TAMTempErrorLoggerDisabler(const TAMTempErrorLoggerDisabler&) = delete;
    TAMTempErrorLoggerDisabler& operator=(const TAMTempErrorLoggerDisabler&) = delete;

private:
    bool SavedFlag;
};

// ---- User-defined exceptions --------------------------------------------------------------------------------

// Throws an instance of the program's class "Exception" with the slots "name" and "description" (Name again
// when Description is empty), as a catchable TAM exception.
[[noreturn]] void TAMThrowUserException(const HVString& Name, const HVString& Description);
// "A user-defined TAM exception of class <class> was thrown but not caught."
HVString TAMGetUncaughtUserExceptionText(const TAMUserDefinedTAMExceptionCompilerErrorException& E);

// ---- Reporting -----------------------------------------------------------------------------------------------

// The title, the error location when there is one, an empty line and the description.
HVTextStreamFormatter& operator<<(HVTextStreamFormatter& F, const TAMCompilerErrorException& E);
// Where the error occurred, as a sentence that follows its description in a message box: "This error occurred at
// line 15, column 43 of the file "<file>"." with the line counted in the file, the line or the column left out when
// the error has none. Empty when the error names no file.
HVString TAMDescribeErrorPlace(const TAMCompilerErrorException& E);

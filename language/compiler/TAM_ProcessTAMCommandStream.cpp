#include "language/compiler/TAM_ProcessTAMCommandStream.h"

#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_FileScrambling.h"
#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_BracedText.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CurleyBracketStreamParser.h"
#include "language/runtime/TAM_Declaration.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_ResultsBuffer.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "language/runtime/TAM_TemporaryValue.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_Win32.h"

#include <algorithm>
#include <memory>

HVFunctor<void()> TAMProcessCommandStreamProgressStartCallback;
HVFunctor<void(double)> TAMProcessCommandStreamProgressUpdateCallback;
HVFunctor<void()> TAMProcessCommandStreamProgressStopCallback;

namespace
{
// The command-time errors of the processor.
constexpr long UnrecognizedCommand = 96;
constexpr long UnrecognizedCommandOption = 97;
constexpr long GlobalVariableNameExpected = 98;
constexpr long CommandExpected = 102;
constexpr long OptionalSectionNameExpected = 103;
constexpr long ClassNameExpected = 113;
constexpr long InstancesOfDifferentClassesWithSameIds = 114;
constexpr long AttemptToAccessUndefinedMember = 115;
constexpr long CannotOverrideNonslotMemberWithValue = 117;
constexpr long FileCouldNotBeOpened = 118;
constexpr long InstanceDefinedTwice = 145;

// The class's name as its declaration spells it.
HVString DeclaredName(const TAMClassInfo& Class)
{
    return Class.ParentDecNode ? Class.ParentDecNode->GetDeclaredName() : Class.GetName();
}

// Where a text read from the stream begins, so that an error placed in the text can be placed in the stream.
struct TextPosition
{
    int Line;
    int Column;
};

// Moves an error that a compilation placed in Text to its place in the stream. Lines of the text count from 1,
// columns from 1; the first line of the text continues the stream's line where the text began.
void PlaceInStream(TAMCompilerErrorException& Error, const TextPosition& Start)
{
    // An error of a declaration compiled on the way is placed in its own file.
    if (Error.HasNoLocation() or !Error.HasNoDeclarationFileName())
        return;
    const long Line = Error.GetLine();
    Error.SetLocation(Start.Line + Line - 1, Line == 1 ? Start.Column + Error.GetColumn() - 1 : Error.GetColumn());
}

// Undoes what a processor did to the running program, in reverse order, however it ends.
class StreamRunState
{
public:
    explicit StreamRunState(bool aShowProgress) : ShowProgress(aShowProgress)
    {
        if (ShowProgress and TAMProcessCommandStreamProgressStartCallback.IsSet())
        {
            HVAssertText(TAMProcessCommandStreamProgressStopCallback.IsSet(),
                         "TAMProcessCommandStreamProgressStopCallback");
            HVAssertText(TAMProcessCommandStreamProgressUpdateCallback.IsSet(),
                         "TAMProcessCommandStreamProgressUpdateCallback");
            TAMProcessCommandStreamProgressStartCallback();
            TAMProcessCommandStreamProgressUpdateCallback(0);
        }
        SlotClassMemberInfo::DisableCaching();
        InstanceVMT::LockInstances();
    }
    ~StreamRunState()
    {
        InstanceVMT::UnlockInstances();
        SlotClassMemberInfo::EnableCaching();
        if (ShowProgress and TAMProcessCommandStreamProgressStopCallback.IsSet())
        {
            ShowFraction(1);
            TAMProcessCommandStreamProgressStopCallback();
        }
    }
    StreamRunState(const StreamRunState&) = delete;
    StreamRunState& operator=(const StreamRunState&) = delete;

    void ShowFraction(double Fraction) const
    {
        if (ShowProgress and TAMProcessCommandStreamProgressUpdateCallback.IsSet())
            TAMProcessCommandStreamProgressUpdateCallback(Fraction);
    }

private:
    bool ShowProgress;
};

class CommandStreamProcessor
{
public:
    CommandStreamProcessor(const HVSeekableStreamSource& Source, bool ShowProgress)
        : RunState(ShowProgress), Tokenizer(Source)
    {
    }

    void ProcessCommands()
    {
        try
        {
            while (Tokenizer.BeginCommand())
            {
                RunState.ShowFraction(Tokenizer.GetProgressFraction());
                const HVString Command = ReadName(CommandExpected);
                if (Command == "instance")
                    ProcessInstance();
                else if (Command == "setvar")
                    ProcessSetVar();
                else if (Command == "comment")
                    Tokenizer.SkipBlock();
                else if (Command == "execute")
                    ProcessExecute();
                else
                    RaiseError(UnrecognizedCommand, Command);
            }
        }
        catch (TAMCompilerErrorException& Error)
        {
            // An error of a declaration compiled on the way keeps its own place.
            if (Error.HasNoLocation() and Error.HasNoDeclarationFileName())
                Error.SetLocation(Tokenizer.GetLine(), Tokenizer.GetColumn());
            throw;
        }
    }

private:
    [[noreturn]] void RaiseError(long Code, const HVString& Arg1 = TAMGetDefaultErrorArgument(),
                                 const HVString& Arg2 = TAMGetDefaultErrorArgument()) const
    {
        TAMRaiseCompilerError(Code, Tokenizer.GetLine(), Tokenizer.GetColumn(), Arg1, Arg2);
    }

    // The identifier after a command's or an option's "{"; ErrorCode, at the place of the tokenizer's error, when
    // there is none.
    HVString ReadName(long ErrorCode)
    {
        try
        {
            return Tokenizer.ReadIdentifier();
        }
        catch (const TAMCompilerErrorException& Error)
        {
            TAMRaiseCompilerError(ErrorCode, Error.GetLine(), Error.GetColumn());
        }
    }

    // The braced text that follows as it stands in the stream, with where it begins.
    HVString ReadRawValue(TextPosition& Start)
    {
        Tokenizer.SkipWhitespace();
        Start = TextPosition{Tokenizer.GetLine(), Tokenizer.GetColumn() + 1};
        return Tokenizer.ReadRawBracedText();
    }

    void ProcessInstance()
    {
        const HVString ClassName = Tokenizer.ReadIdentifier();
        TAMClassInfo* Class = TAMGetProgram().LookupClass(ClassName);
        if (!Class)
            RaiseError(ClassNameExpected, ClassName);
        Tokenizer.SkipWhitespace();
        const TextPosition IDPlace{Tokenizer.GetLine(), Tokenizer.GetColumn()};
        const TAMObjectID ID = Tokenizer.ReadGUID();
        if (Defined.ContainsKey(ID))
            TAMRaiseCompilerError(InstanceDefinedTwice, IDPlace.Line, IDPlace.Column, ID.GetText());

        TAMObjectHandle Object;
        if (InstanceVMT* Existing = InstanceVMT::FindInstanceByID(ID))
        {
            if (!Existing->GetClass() or !Existing->GetClass()->IsTypeOf(Class))
                RaiseError(InstancesOfDifferentClassesWithSameIds);
            Object = TAMObjectHandle(Existing);
            Existing->ResetAllSlots();
        }
        else
            Object = TAMObjectHandle(Class->CreateInstanceWithID(ID));

        while (Tokenizer.ReadOpenOrClose())
        {
            const HVString Option = ReadName(OptionalSectionNameExpected);
            if (Option == "comment")
                Tokenizer.SkipBlock();
            else if (Option == "member")
            {
                Defined.InsertOrReplace(ID);
                ProcessMember(Object.GetInstanceVMT());
            }
            else
                RaiseError(UnrecognizedCommandOption, Option);
        }
    }

    void ProcessMember(InstanceVMT* Object)
    {
        TAMClassInfo* Class = Object->GetClass();
        const HVString MemberName = Tokenizer.ReadIdentifier();
        ClassMemberInfo* Member = Class->FindMember(MemberName);
        if (!Member)
            RaiseError(AttemptToAccessUndefinedMember, Class->GetName(), MemberName);
        auto* Slot = dynamic_cast<SlotClassMemberInfo*>(Member);
        if (!Slot)
            RaiseError(CannotOverrideNonslotMemberWithValue);
        // A stream the user never sees (a wizard's, an object export's) is placed by the object and the slot.
        try
        {
            ProcessSlotValue(Object, Slot);
        }
        catch (HVException& Error)
        {
            Error.AppendMessage("This error occurred while attempting to set the slot " +
                                Class->DescribeSlot(MemberName) + " of the object " + Object->GetID().GetText() +
                                " of the class " + DeclaredName(*Class) + ".");
            throw;
        }
    }

    void ProcessSlotValue(InstanceVMT* Object, SlotClassMemberInfo* Slot)
    {
        TextPosition Start{};
        const HVString RawText = ReadRawValue(Start);
        const HVString Text = TAMUnescapeBracedText(RawText);

        bool Formatted = false;
        bool Function = false;
        while (Tokenizer.ReadOpenOrClose())
        {
            const HVString Option = ReadName(OptionalSectionNameExpected);
            if (Option == "formatted")
                Formatted = true;
            else if (Option == "function")
                Function = true;
            else if (Option != "comment")
                RaiseError(UnrecognizedCommandOption, Option);
            Tokenizer.SkipBlock();
        }

        if (!Function)
        {
            if (Formatted)
                Object->SetSlotFromText(Slot, Text, true, true);
            else
                SetSlotValue(Object, Slot, RawText, Text);
            return;
        }
        try
        {
            Object->SetSlotSourceCode(Slot, Text);
        }
        catch (TAMCompilerErrorException& Error)
        {
            PlaceInStream(Error, Start);
            throw;
        }
    }

    // A user value: undefined when the text as written reads as "?" (a value whose text would read so is written
    // with its question marks escaped), otherwise the unescaped text parsed by the slot's type.
    static void SetSlotValue(InstanceVMT* Object, SlotClassMemberInfo* Slot, const HVString& RawText,
                             const HVString& Text)
    {
        if (TAMIsUndefinedText(RawText))
        {
            Object->SetSlotToUndefined(Slot);
            return;
        }
        const TAMType Type = Slot->GetTAMType();
        const TAMTemporaryValue Value(Type);
        Type.ParseValue(Text, Value.Get());
        const TAMSavedStackPointers Saved;
        const auto RestoreOnFailure = HVOnUnwinding([&Saved] { Saved.Restore(); });
        Type.PushValue(Value.Get());
        Object->SetSlot(Slot, true);
    }

    void ProcessSetVar()
    {
        const HVString Name = Tokenizer.ReadIdentifier();
        const HVString Text = Tokenizer.ReadBracedText();
        try
        {
            TAMGetProgram().SetGlobalVariable(Name, Text);
        }
        catch (HVException& Error)
        {
            Error.AppendMessage("This error occurred while attempting to set the global variable " + Name + ".");
            throw;
        }
        while (Tokenizer.ReadOpenOrClose())
        {
            const HVString Option = ReadName(OptionalSectionNameExpected);
            if (Option != "comment")
                RaiseError(UnrecognizedCommandOption, Option);
            Tokenizer.SkipBlock();
        }
    }

    void ProcessExecute()
    {
        const TextPosition Start{Tokenizer.GetLine(), Tokenizer.GetColumn()};
        const HVString Code = Tokenizer.ReadRestOfBlock();
        EXETree Tree;
        try
        {
            Tree = TAMCompileCodeFragment(Code);
        }
        catch (TAMCompilerErrorException& Error)
        {
            PlaceInStream(Error, Start);
            throw;
        }
        // What the code sends goes nowhere, unless the stream runs inside a fragment whose results are awaited.
        std::unique_ptr<TAMResultsBuffer> Discarded;
        if (!TAMResultsBuffer::IsInstalled())
            Discarded = std::make_unique<TAMResultsBuffer>();
        const TAMHostEntry Entry;
        Tree.Execute();
    }

    StreamRunState RunState;
    TAMCurleyBracketStreamParser Tokenizer;
    // The objects whose members an instance command of this stream has set. Another instance command for one of
    // them would reset what the first set, so it is refused. One without members before that only makes the object
    // (the object-file sorter writes one for an object in a cycle of references), and an object of an earlier
    // stream is reset by its first instance command here, as a case opened over another one redefines it.
    HVSet<TAMObjectID> Defined{101, hmGrowing};
};

// The file's bytes; empty for an empty file, which the file source cannot map.
HVString ReadCommandFile(const HVFileName& File)
{
    WIN32_FILE_ATTRIBUTE_DATA Attributes;
    if (GetFileAttributesExA(File.GetName().GetChars(), GetFileExInfoStandard, &Attributes) and
        !(Attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) and Attributes.nFileSizeHigh == 0 and
        Attributes.nFileSizeLow == 0)
        return HVString();
    return HVReadFileContents(File);
}
}

void ProcessTAMCommandStream(const HVString& Text, bool ShowProgress)
{
    // The record of the last error holds the instances its frames passed through: a stream that opens a case
    // over another, or brings objects in, lets go of them, so that objects no longer referred to go away.
    TAMGetStackFrameRecord().ClearStackFrames();
    CommandStreamProcessor Processor(HVCreateStringStreamSource(Text), ShowProgress);
    Processor.ProcessCommands();
}

void ProcessTAMCommandsFromFile(const HVFileName& FileName, bool ShowProgress)
{
    HVFileName Found;
    bool Exists = false;
    try
    {
        Exists = HVFindFileInDirectories(FileName, TAMGetProgram().GetNAMFileSearchPathIterator(), Found);
    }
    catch (const HVException& Cause)
    {
        TAMRaiseCompilerErrorBecause(Cause, FileCouldNotBeOpened, TAMNoLine, TAMNoColumn, FileName.GetName(),
                                     "input");
    }
    if (!Exists)
        TAMRaiseCompilerError(FileCouldNotBeOpened, TAMNoLine, TAMNoColumn, FileName.GetName(), "input");
    HVString Text;
    try
    {
        Text = ReadCommandFile(Found);
    }
    catch (const HVException& Cause)
    {
        TAMRaiseCompilerErrorBecause(Cause, FileCouldNotBeOpened, TAMNoLine, TAMNoColumn, Found.GetName(), "input");
    }
    ProcessTAMCommandsOfFile(Found, Text, ShowProgress);
}

void ProcessTAMCommandsOfFile(const HVFileName& File, HVString Text, bool ShowProgress)
{
    if (IsScrambled(Text))
        UnscrambleText(Text);
    try
    {
        ProcessTAMCommandStream(Text, ShowProgress);
    }
    catch (TAMCompilerErrorException& Error)
    {
        if (Error.HasNoDeclarationFileName())
            Error.SetDeclarationFileName(File.GetAbsoluteName());
        throw;
    }
}

// ---- The program's side ---------------------------------------------------------------------------------------

void TAMProgram::SetGlobalVariable(const HVString& Name, const HVString& Text)
{
    const DecNode* Declaration = FindCompiledDeclaration(Name);
    auto* Variable = Declaration ? dynamic_cast<GlobalVarIdInfo*>(Declaration->FindIdInfo()) : nullptr;
    if (!Variable)
        TAMRaiseCompilerError(GlobalVariableNameExpected, TAMNoLine, TAMNoColumn, Name);
    // Read into a value of its own first: a list whose text fails half-way would otherwise keep half of it.
    const TAMType& Type = Variable->GetTAMType();
    const TAMTemporaryValue Value(Type);
    Type.ParseValue(Text, Value.Get());
    auto* Stored = static_cast<char*>(Variable->GetAddress().GetAbsoluteAddress());
    std::swap_ranges(Stored, Stored + Type.GetSize(), static_cast<char*>(Value.Get()));
}

void TAMProgram::ProcessCommandsFromFile(const HVFileName& Name, bool ShowProgress)
{
    ProcessTAMCommandsFromFile(Name, ShowProgress);
}

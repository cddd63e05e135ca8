#include "language/compiler/TAM_Program.h"

#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_FileScrambling.h"
#include "language/compiler/TAM_GlobalDeclarationParser.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/compiler/TAM_YAC.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_ResultsBuffer.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StringStream.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace
{
// The program objects alive; there must be one.
int NumInstances = 0;

// The compile-progress counters of a refresh, shared by the nested compilations that lookups start.
long ProgressTotal = 0;
long ProgressDone = 0;

void PublishProgress()
{
    TAMSetCompileProgressTotal(ProgressTotal);
    TAMSetCompileProgressDone(ProgressDone);
    TAMNotifyCompileProgress();
}

// The time of a listed file that was never read: 1 January 1850, midnight.
const HVPointInTime& ListedFileTime()
{
    static const HVPointInTime Time(HVTime(), HVDate(1, 1, 1850));
    return Time;
}

TAMCodeFragmentErrorCallback& FragmentErrorCallback()
{
    static TAMCodeFragmentErrorCallback Callback;
    return Callback;
}

// Whether TAM code is running now: what it runs must not be replaced under it.
bool IsCodeRunning()
{
    return TAMGetCallDepth() > 0;
}

// The log block and the host's error box of a failed code fragment.
void ReportFragmentError(const HVString& Source, const TAMCompilerErrorException& Error)
{
    HVStringStream Message;
    Message << "An error occurred while executing internal code fragment.  The error was..." << NewLine << NewLine
            << Error;
    const HVString Text = Message;
    HVDebugLog << NewLine << NewLine << Text << NewLine << "The code fragment was..." << NewLine
               << "--------------------" << NewLine << Source << NewLine << "--------------------" << NewLine
               << NewLine;
    HVDebugLog.Flush();
    if (FragmentErrorCallback().IsSet())
        FragmentErrorCallback()("Error while executing internal code fragment", Text);
}
}

void TAMSetCodeFragmentErrorCallback(const TAMCodeFragmentErrorCallback& Callback)
{
    FragmentErrorCallback() = Callback;
}

TAMProgram& TAMGetProgram()
{
    static TAMProgram Program;
    return Program;
}

// ---- Construction -----------------------------------------------------------------------------------------------

TAMProgram::TAMProgram() : PreviousServices(TAMInstallProgramServices(this))
{
    ++NumInstances;
    HVAssertText(NumInstances == 1, "NumInstances == 1");
    InstanceVMT::GetDefaultInstance();
    for (HVList<HVString>* Path : {&TAMFileSearchPath, &NAMFileSearchPath})
    {
        Path->Append(".\\");
        Path->Append(".\\");
    }
    SetProgramListFile("testprog.gam");
}

TAMProgram::~TAMProgram()
{
    DeleteAllDeclarations();
    FreeRetiredDeclarations();
    FileTimes.Clear();
    TAMInstallProgramServices(PreviousServices);
    // Instances still alive at exit (and handles that refer to the default instance) would outlive it.
    if (Retired.IdInfos.empty() and InstanceVMT::GetNumInstancesOfClasses() == 0 and
        InstanceVMT::GetDefaultInstance()->GetReferenceCount() == 1)
        InstanceVMT::DeleteDefaultInstance();
    --NumInstances;
}

void TAMProgram::ResetRunState()
{
    TAMGetStackFrameRecord().ClearStackFrames();
    TopLevelBaseClass = nullptr;
    ExceptionClass = nullptr;
    UndefinedValueExceptionClass = nullptr;
}

void TAMProgram::SetProgramListFile(const HVString& Name)
{
    ResetRunState();
    DeleteAllDeclarations();
    FileTimes.Clear();
    ProgramListFileName = Name;
    const HVString Directory = HVFileName(Name).GetAbsoluteDirectory();
    HVAssertText(TAMFileSearchPath.ContainsTwoOrMoreElements(), "TAMFileSearchPath.ContainsTwoOrMoreElements()");
    HVAssertText(NAMFileSearchPath.ContainsTwoOrMoreElements(), "NAMFileSearchPath.ContainsTwoOrMoreElements()");
    TAMFileSearchPath.GetFirst() = Directory;
    NAMFileSearchPath.GetFirst() = Directory;
}

void TAMProgram::CompileProgram()
{
    ResetRunState();
    FileTimes.Clear();
    DeleteAllDeclarations();
    RefreshProgram();
}

void TAMProgram::AddProgramFile(const HVString& FileName)
{
    if (!FileTimes.ContainsKey(FileName))
        FileTimes.Insert(FileName, FileTime{ListedFileTime(), ListedFileTime()});
}

HVReadOnlyIterator<HVString> TAMProgram::GetTAMFileSearchPathIterator() const
{
    return TAMFileSearchPath.GetReadOnlyIterator();
}

HVReadOnlyIterator<HVString> TAMProgram::GetNAMFileSearchPathIterator() const
{
    return NAMFileSearchPath.GetReadOnlyIterator();
}

// ---- Refresh ------------------------------------------------------------------------------------------------------

void TAMProgram::RefreshProgram()
{
    ResetRunState();
    if (!IsCodeRunning())
    {
        FreeRetiredDeclarations();
        if (HasFileChanged(ProgramListFileName))
        {
            ParseProgramList();
            RecordFileRead(ProgramListFileName);
        }
        ReloadChangedFiles();
    }
    CompilePendingDeclarations();
    CheckMemberImplementations();
    CacheBaseClasses();
    TAMSetCompileProgressName(HVString());
    TAMNotifyCompileProgress();
}

bool TAMProgram::HasFileChanged(const HVString& FileName) const
{
    HVPointInTime Written;
    return HasFileChanged(FileName, Written);
}

bool TAMProgram::HasFileChanged(const HVString& FileName, HVPointInTime& Written) const
{
    FileTime Recorded;
    if (!FileTimes.Lookup(FileName, Recorded))
        return true;
    Written = HVGetFileModificationTime(FileName, HVFileTimeLocal);
    // A write in the very millisecond of the last read counts; so does a file put back with an older time, or a
    // write that the file system's coarser clock dated before the read.
    return Written >= Recorded.ReadAt or Written != Recorded.WrittenAt;
}

void TAMProgram::RecordFileRead(const HVString& FileName)
{
    RecordFileRead(FileName, HVGetFileModificationTime(FileName, HVFileTimeLocal));
}

void TAMProgram::RecordFileRead(const HVString& FileName, const HVPointInTime& Written)
{
    FileTimes.InsertOrReplace(FileName, FileTime{HVPointInTime::GetNow(), Written});
}

void TAMProgram::ParseProgramList()
{
    HVString Text;
    try
    {
        Text = HVReadFileContents(HVFileName(ProgramListFileName));
    }
    catch (const HVException& Cause)
    {
        TAMRaiseCompilerErrorBecause(Cause, 20, TAMNoLine, TAMNoColumn, ProgramListFileName);
    }
    if (IsScrambled(Text))
        UnscrambleText(Text);
    try
    {
        const auto Parser = std::make_unique<YaccParser>(Text);
        const std::unique_ptr<ASTNode> Head(Parser->ParseProgramList());
        HVAssertText(Head != nullptr, "ASTHead");
        ApplyProgramListToTree(Head.get());
    }
    catch (TAMCompilerErrorException& Error)
    {
        if (Error.HasNoDeclarationFileName())
            Error.SetDeclarationFileName(ProgramListFileName);
        throw;
    }
}

void TAMProgram::ReadDeclarations(const HVString& FileName, std::vector<DecNode*>& Read)
{
    try
    {
        TAMGlobalDeclarationParser Parser(FileName);
        while (Parser.Next())
        {
            DecNode* Declaration = FindOrCreateDeclaration(Parser.GetName());
            // Read already in this refresh, or declared by a file that did not change (another source file or
            // the run-time library): the name is declared twice.
            if (Declaration->GetState() != DecNode::Stale and Declaration->GetState() != DecNode::New)
                Parser.RaiseAtName(37);
            Declaration->SetSource(Parser.GetText());
            Declaration->SetLine(Parser.GetStartLine());
            Declaration->SetState(DecNode::ToCompile);
            Declaration->SetFileName(FileName);
            Declaration->SetDeclaredName(Parser.GetName());
            Read.push_back(Declaration);
        }
    }
    catch (TAMCompilerErrorException& Error)
    {
        if (Error.HasNoDeclarationFileName())
            Error.SetDeclarationFileName(FileName);
        throw;
    }
}

void TAMProgram::ReloadChangedFiles()
{
    // A source file's time is read once, at its check, and recorded as the time of the read that follows: a write
    // after the check differs from it and is noticed at the next refresh.
    std::vector<HVString> ChangedFiles;
    HVMap<HVString, HVPointInTime> CheckedWriteTimes{31};
    for (auto Entry = FileTimes.GetReadOnlyIterator(); Entry.IsValid(); Entry.Advance())
    {
        if (!TAMIsSourceFileName(Entry->Key))
            continue;
        HVPointInTime Written;
        if (HasFileChanged(Entry->Key, Written))
            ChangedFiles.push_back(Entry->Key);
        CheckedWriteTimes.Insert(Entry->Key, Written);
    }
    for (auto Entry = Declarations.GetReadOnlyIterator(); Entry.IsValid(); Entry.Advance())
        for (const HVString& File : ChangedFiles)
            if (Entry->Value->GetFileName() == File)
                Entry->Value->SetState(DecNode::Stale);

    std::vector<DecNode*> Read;
    const auto DropStaleDeclarations = [&] {
        std::vector<DecNode*> Deleted;
        for (auto Entry = Declarations.GetReadOnlyIterator(); Entry.IsValid(); Entry.Advance())
            if (Entry->Value->GetState() == DecNode::Stale)
                Deleted.push_back(Entry->Value);
        InvalidateDeclarations(Read, Deleted);
    };
    try
    {
        if (RuntimeLibraryPending)
        {
            RuntimeLibraryPending = false;
            ReadDeclarations(RuntimeLibraryFileName, Read);
        }
        for (const HVString& File : ChangedFiles)
            ReadDeclarations(File, Read);
        std::vector<HVString> AllFiles;
        for (auto Entry = FileTimes.GetReadOnlyIterator(); Entry.IsValid(); Entry.Advance())
            AllFiles.push_back(Entry->Key);
        for (const HVString& File : AllFiles)
        {
            HVPointInTime Written;
            if (CheckedWriteTimes.Lookup(File, Written))
                RecordFileRead(File, Written);
            else
                RecordFileRead(File);
        }
    }
    catch (...)
    {
        // What was read replaces what was compiled before, even when a later file fails to split.
        DropStaleDeclarations();
        throw;
    }
    DropStaleDeclarations();
}

void TAMProgram::InvalidateDeclarations(std::vector<DecNode*> Changed, const std::vector<DecNode*>& Deleted)
{
    Changed.insert(Changed.end(), Deleted.begin(), Deleted.end());
    if (Changed.empty())
        return;

    // Every declaration compiled against a changed one refers to its code or storage: it is compiled again.
    std::unordered_map<DecNode*, std::vector<DecNode*>> Dependants;
    for (auto Entry = Declarations.GetReadOnlyIterator(); Entry.IsValid(); Entry.Advance())
        for (DecNodeDependenciesIterator Dependency(*Entry->Value); Dependency.IsValid();)
            Dependants[Dependency.Next()].push_back(Entry->Value);
    std::unordered_set<DecNode*> Invalid(Changed.begin(), Changed.end());
    for (size_t Next = 0; Next < Changed.size(); ++Next)
    {
        const auto Found = Dependants.find(Changed[Next]);
        if (Found == Dependants.end())
            continue;
        for (DecNode* Dependant : Found->second)
            if (Invalid.insert(Dependant).second)
            {
                Dependant->SetState(DecNode::ToCompile);
                Changed.push_back(Dependant);
            }
    }

    std::vector<IdentifierInfo*> Taken;
    for (DecNode* Declaration : Changed)
    {
        IdentifierInfo* Info = Declaration->TakeIdInfo();
        if (!Info)
            continue;
        // A member whose body goes has no implementation until its body is compiled again.
        if (auto* Member = dynamic_cast<ClassMemberIdInfo*>(Info))
            if (Member->GetClassMemberInfo()->ParentDecNode == Declaration)
                Member->GetClassMemberInfo()->ParentDecNode = nullptr;
        Taken.push_back(Info);
    }
    for (DecNode* Declaration : Deleted)
        Declarations.Remove(Declaration->GetName());
    DisposeOf(Taken, Deleted);
}

void TAMProgram::DisposeOf(std::vector<IdentifierInfo*> IdInfos, std::vector<DecNode*> Nodes)
{
    // Values first: a global variable may hold the last references to instances.
    for (IdentifierInfo* Info : IdInfos)
        if (auto* Variable = dynamic_cast<GlobalVarIdInfo*>(Info))
            Variable->ResetValue();
    // The class tree shows only the classes of the program as it is now.
    for (IdentifierInfo* Info : IdInfos)
        if (auto* Class = dynamic_cast<ClassIdInfo*>(Info))
            Class->Detach();
    Retired.IdInfos.insert(Retired.IdInfos.end(), IdInfos.begin(), IdInfos.end());
    Retired.Declarations.insert(Retired.Declarations.end(), Nodes.begin(), Nodes.end());
    // Objects that only refer to each other lost their last holder with the values above.
    InstanceVMT::ReleaseUnreachableInstances();
    FreeRetiredDeclarations();
}

void TAMProgram::FreeRetiredDeclarations()
{
    if (Retired.IdInfos.empty() and Retired.Declarations.empty())
        return;
    if (IsCodeRunning())
        return;
    // Code of an earlier run may have stored instances in a replaced variable since it was cleared.
    for (IdentifierInfo* Info : Retired.IdInfos)
        if (auto* Variable = dynamic_cast<GlobalVarIdInfo*>(Info))
            Variable->ResetValue();
    // Instances made before the change may still run the replaced code, read the replaced storage and name the
    // replaced declarations.
    if (InstanceVMT::GetNumInstancesOfClasses() > 0)
        return;
    RetiredDeclarations Freed;
    std::swap(Freed, Retired);
    for (IdentifierInfo* Info : Freed.IdInfos)
        Info->Release();
    for (DecNode* Declaration : Freed.Declarations)
        delete Declaration;
}

void TAMProgram::DeleteAllDeclarations()
{
    std::vector<IdentifierInfo*> IdInfos;
    std::vector<DecNode*> Nodes;
    for (auto Entry = Declarations.GetReadOnlyIterator(); Entry.IsValid(); Entry.Advance())
    {
        if (IdentifierInfo* Info = Entry->Value->TakeIdInfo())
            IdInfos.push_back(Info);
        Nodes.push_back(Entry->Value);
    }
    Declarations.Clear();
    DisposeOf(IdInfos, Nodes);
    // The run-time library goes with the rest: it is read again at the next refresh.
    RuntimeLibraryPending = true;
}

void TAMProgram::CompilePendingDeclarations()
{
    std::vector<DecNode*> Pending;
    for (auto Entry = Declarations.GetReadOnlyIterator(); Entry.IsValid(); Entry.Advance())
        if (Entry->Value->GetState() == DecNode::ToCompile)
            Pending.push_back(Entry->Value);
    ProgressTotal = static_cast<long>(Pending.size());
    ProgressDone = 0;
    PublishProgress();
    for (DecNode* Declaration : Pending)
    {
        // One compiled earlier through a lookup is done already.
        if (Declaration->GetState() != DecNode::ToCompile)
            continue;
        Declaration->Compile();
        ++ProgressDone;
        PublishProgress();
    }
    ProgressDone = ProgressTotal;
    PublishProgress();
}

void TAMProgram::CheckMemberImplementations()
{
    TAMClassInfo* Root = GetClassByName(TAMTopLevelBaseClassName);
    if (!Root)
        return;
    for (TAMClassInfoIterator Classes(Root, false); Classes.IsValid();)
    {
        TAMClassInfo* Class = Classes.GetNext();
        for (ClassMemberIterator Members(Class, false, 1); Members.IsValid();)
        {
            ClassMemberInfo* Member = Members.GetNext();
            if (Member->ParentDecNode == nullptr)
                Member->CompilePendingBody();
            if (Member->ParentDecNode == nullptr)
                Member->RaiseNotImplemented();
        }
    }
}

void TAMProgram::CacheBaseClasses()
{
    TopLevelBaseClass = GetClassByName(TAMTopLevelBaseClassName);
    ExceptionClass = GetClassByName("Exception");
    UndefinedValueExceptionClass = GetClassByName("UndefinedValueException");
}

// ---- Declarations -------------------------------------------------------------------------------------------------

DecNode* TAMProgram::FindDeclaration(const HVString& Name) const
{
    DecNode* Declaration = nullptr;
    Declarations.Lookup(Name.GetLowerCase(), Declaration);
    return Declaration;
}

DecNode* TAMProgram::FindOrCreateDeclaration(const HVString& Name)
{
    const HVString Key = Name.GetLowerCase();
    DecNode* Declaration = nullptr;
    if (!Declarations.Lookup(Key, Declaration))
    {
        Declaration = new DecNode;
        Declaration->SetName(Key);
        Declarations.Insert(Key, Declaration);
    }
    return Declaration;
}

IdentifierInfo* TAMProgram::LookupDeclaration(const HVString& Name, int Line, int)
{
    DecNode* Declaration = FindDeclaration(Name);
    if (!Declaration)
        return nullptr;
    if (Declaration->GetState() != DecNode::OK)
    {
        const HVString ProgressName = TAMGetCompileProgressName();
        Declaration->Compile();
        ++ProgressDone;
        TAMSetCompileProgressName(ProgressName);
        TAMSetCompileProgressLine(Line);
        PublishProgress();
    }
    DecNodeDependencyRecorder::RecordDependency(Declaration);
    return Declaration->GetIdInfo();
}

DecNode* TAMProgram::FindCompiledDeclaration(const HVString& Name)
{
    DecNode* Declaration = FindDeclaration(Name);
    if (Declaration and Declaration->GetState() == DecNode::ToCompile)
        Declaration->Compile();
    return Declaration;
}

TAMClassInfo* TAMProgram::LookupClass(const HVString& Name)
{
    FindCompiledDeclaration(Name);
    return FindClass(Name);
}

TAMClassInfo* TAMProgram::FindClass(const HVString& Name) const
{
    const DecNode* Declaration = FindDeclaration(Name);
    auto* Class = Declaration ? dynamic_cast<ClassIdInfo*>(Declaration->FindIdInfo()) : nullptr;
    return Class ? Class->GetClassInfo() : nullptr;
}

TAMClassInfo* TAMProgram::GetClassByName(const HVString& Name) const
{
    const DecNode* Declaration = FindDeclaration(Name);
    HVAssertText(Declaration, "DN");
    HVAssertText(Declaration == nullptr or Declaration->FindIdInfo(), "IDI");
    TAMClassInfo* Class = FindClass(Name);
    HVAssertText(Class, "CIDI");
    return Class;
}

bool TAMProgram::IsAction(const HVString& Name) const
{
    const DecNode* Declaration = FindDeclaration(Name);
    const IdentifierInfo* Info = Declaration ? Declaration->FindIdInfo() : nullptr;
    return Info and Info->GetDecCategory() == decAction;
}

HVReadOnlyIterator<HVMapKeyValuePair<HVString, DecNode*>> TAMProgram::GetDeclarationIterator() const
{
    return Declarations.GetReadOnlyIterator();
}

TAMClassInfo* TAMProgram::GetTopLevelBaseClass() const
{
    // After a failed refresh the cache is empty and the class may not be compiled: none to show then.
    return TopLevelBaseClass ? TopLevelBaseClass : FindClass(TAMTopLevelBaseClassName);
}

TAMClassInfo* TAMProgram::CompileLibraryClass(const HVString& Name)
{
    // A refresh that failed may have stopped before the run-time library's class was compiled: it is compiled
    // now, and a failure is that compile's error.
    TAMClassInfo* Class = LookupClass(Name);
    if (!Class)
        TAMRaiseCompilerError(998, TAMNoLine, TAMNoColumn, "the run-time library's class " + Name + " is missing");
    return Class;
}

// A refresh that failed left the cache empty; a class compiled since still answers.
TAMClassInfo* TAMProgram::GetExceptionClass()
{
    if (!ExceptionClass)
        ExceptionClass = CompileLibraryClass("Exception");
    return ExceptionClass;
}

TAMClassInfo* TAMProgram::GetUndefinedValueExceptionClass()
{
    if (!UndefinedValueExceptionClass)
        UndefinedValueExceptionClass = CompileLibraryClass("UndefinedValueException");
    return UndefinedValueExceptionClass;
}

// ---- Running ------------------------------------------------------------------------------------------------------

EXETree TAMCompileCodeFragment(const HVString& Source)
{
    const long OrigEXENodeStackMark = EXENodeStack.GetMark();
    const auto DropPartialCode =
        HVOnUnwinding([OrigEXENodeStackMark] { EXENodeStack.DeleteToMark(OrigEXENodeStackMark); });
    // The parser's tables take kilobytes: they stay off the native stack.
    const auto Parser = std::make_unique<YaccParser>(Source);
    const std::unique_ptr<ASTNode> Tree(Parser->ParseLanguageUnit());
    TAMCompileContext Context(nullptr, Parser->GetSource());
    Context.Symbols.EnterSubprogramScope();
    Context.Symbols.AllocateLocalStorage(TAMPointerCellSize);
    if (auto* Block = dynamic_cast<BlockASTNode*>(Tree.get()))
        Block->IsSubprogramBody = true;
    Tree->GenerateCode(Context);
    Context.Symbols.LeaveScope();
    EXETree Code(EXENodeStack.Pop());
    HVAssertText(OrigEXENodeStackMark == EXENodeStack.GetMark(), "OrigEXENodeStackMark == EXENodeStack.GetMark()");
    return Code;
}

void TAMProgram::WriteErrorReport(HVTextStreamFormatter& F, const TAMCompilerErrorException& Error) const
{
    const long NumFrames = GetNumStackFrames();
    if (!Error.HasNoLocation() or !Error.HasNoDeclarationFileName() or NumFrames == 0)
    {
        F << Error;
        return;
    }
    // Placed where the innermost frame was running, as the error would be had it been raised there.
    long Line = 0;
    DecNode* Declaration = nullptr;
    InstanceVMT* Instance = nullptr;
    GetStackFrame(0, Line, Declaration, Instance);
    TAMCompilerErrorException Placed(Error.GetTitle(), Error.GetMessage(), Line, 0, Error.GetErrorCode());
    Placed.SetDeclarationFileName(Declaration->GetFileName());
    Placed.SetDeclarationStartLine(Declaration->GetLine());
    F << Placed;
    for (long Index = 0; Index < NumFrames; ++Index)
    {
        GetStackFrame(Index, Line, Declaration, Instance);
        F << " " << (Index == 0 ? "in " : "called from ") << Declaration->GetDeclaredName() << ", File "
          << Declaration->GetFileName() << "  Line " << Line + Declaration->GetLine() << NewLine;
    }
}

namespace
{
// The error that an uncaught TAM exception becomes when it leaves the host's run.
[[noreturn]] void RaiseUncaughtException(const TAMUserDefinedTAMExceptionCompilerErrorException& Error)
{
    throw HVException("Uncaught user-defined TAM exception", TAMGetUncaughtUserExceptionText(Error));
}
}

namespace
{
// The blank of the Windows character set that no line break falls on: message boxes wrap their text at blanks.
const char NonBreakingSpace = '\xA0';

// The text with its blanks made non-breaking, so that it stays on one line wherever a box wraps the message.
HVString JoinedOnOneLine(HVString Text)
{
    for (int Index = 0; Index < Text.GetLength(); ++Index)
        if (Text[Index] == ' ')
            Text[Index] = NonBreakingSpace;
    return Text;
}
}

void TAMProgram::AddSlotOfError(TAMCompilerErrorException& Error)
{
    // An error of the source has its own place; one of running code is placed by the frames it passed through.
    if (!Error.HasNoLocation() or !Error.HasNoDeclarationFileName())
        return;
    for (long Index = 0; Index < GetNumStackFrames(); ++Index)
    {
        long Line = 0;
        DecNode* Declaration = nullptr;
        InstanceVMT* Instance = nullptr;
        GetStackFrame(Index, Line, Declaration, Instance);
        const IdentifierInfo* Info = Declaration->FindIdInfo();
        if (!Info or Info->GetDecCategory() != decSlotMember or !Instance->GetClass())
            continue;
        const HVString& Name = Declaration->GetDeclaredName();
        const int Dot = Name.FindIndexOfFirstOccurence('.');
        const HVString Slot = Dot == HV_NoMatch ? Name : Name.GetRight(Name.GetLength() - Dot - 1);
        // The object's name may come from TAM code, whose errors must not empty the record the caller reads.
        DeactivateStackFrameLogging();
        const HVString Object = Instance->GetName();
        ReactivateStackFrameLogging();
        Error.AppendMessage("This error occurred while attempting to evaluate the slot " +
                            Instance->GetClass()->DescribeSlot(Slot) + " of the object \"" + JoinedOnOneLine(Object) +
                            "\".");
        return;
    }
}

void TAMProgram::ExecuteAction(const HVString& ActionName)
{
    RefreshProgram();
    if (!IsAction(ActionName))
        TAMRaiseCompilerError(38, TAMNoLine, TAMNoColumn, ActionName);
    try
    {
        FindDeclaration(ActionName)->Execute();
    }
    catch (const TAMUserDefinedTAMExceptionCompilerErrorException& Error)
    {
        RaiseUncaughtException(Error);
    }
    catch (TAMCompilerErrorException& Error)
    {
        AddSlotOfError(Error);
        throw;
    }
    // Objects the action left referring only to each other; an action run by TAM code leaves that to its caller.
    InstanceVMT::ReleaseUnreachableInstances();
}

HVBinaryStreamParser TAMProgram::ExecuteCodeFragment(const HVString& Source)
{
    try
    {
        EXETree Code;
        try
        {
            Code = TAMCompileCodeFragment(Source);
        }
        catch (const TAMCircularReferenceCompilerErrorException&)
        {
            // Every declaration closes its own cycles: none can reach a fragment.
            HVAssertText(false, "false");
            throw;
        }

        const TAMResultsBuffer Results;
        try
        {
            const TAMHostEntry Entry;
            Code.Execute();
        }
        catch (const TAMUserDefinedTAMExceptionCompilerErrorException& Error)
        {
            RaiseUncaughtException(Error);
        }
        return Results.GetResults();
    }
    catch (TAMCompilerErrorException& Error)
    {
        AddSlotOfError(Error);
        ReportFragmentError(Source, Error);
        throw HVCancelCurrentOperationException();
    }
}

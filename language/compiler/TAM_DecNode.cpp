#include "language/compiler/TAM_DecNode.h"

#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/compiler/TAM_YAC.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StringStencil.h"
#include "lib/core/HV_StringSubroutines.h"

namespace
{
// The recorder that lookups fill now; null outside any compilation.
DecNodeDependencyRecorder* InstalledRecorder = nullptr;

// Counts the compilations running at once while it lives; refuses one too many (error 141).
class CompilationNesting
{
public:
    explicit CompilationNesting(const HVString& Name)
    {
        if (Depth >= TAMMaxNestedDeclarationCompilations)
            TAMRaiseCompilerError(141, TAMNoLine, TAMNoColumn, Name);
        ++Depth;
    }
    ~CompilationNesting() { --Depth; }
    CompilationNesting(const CompilationNesting&) = delete;
    CompilationNesting& operator=(const CompilationNesting&) = delete;

private:
    static inline int Depth = 0;
};

// The member options and the headers are masked out of the body text with these flags: keep only the bodies
// of routines, slots and actions (1), drop member-option statements (2).
constexpr unsigned BodyTextMaskFlags = 3;

bool IsBlankOrTab(char Ch)
{
    return Ch == ' ' or Ch == '\t';
}

bool IsWhiteSpace(char Ch)
{
    return Ch == ' ' or Ch == '\t' or Ch == '\n' or Ch == '\r';
}
}

// ---- Compilation -----------------------------------------------------------------------------------------------

DecNode::~DecNode()
{
    Discard();
}

void DecNode::Discard()
{
    if (IdInfo)
        IdInfo->Release();
    IdInfo = nullptr;
    NodesThatDecNodeDependsOn.reset();
}

void DecNode::Compile()
{
    TAMSetCompileProgressName(Name);
    TAMSetCompileProgressLine(1);
    TAMNotifyCompileProgress();
    if (State == Compiling)
    {
        // Further up this chain of compilations on demand, this declaration is being compiled already.
        TAMCircularReferenceCompilerErrorException Circle;
        Circle.StartDeclarationName = Name;
        throw Circle;
    }
    State = Compiling;
    Discard();
    const DecNodeDependencyRecorder Recorder;
    const long OrigEXENodeStackMark = EXENodeStack.GetMark();
    try
    {
        // A failed compilation is abandoned before the handlers below add where it failed.
        const auto Abandon = HVOnUnwinding([this, OrigEXENodeStackMark] { AbandonCompilation(OrigEXENodeStackMark); });
        const CompilationNesting Nesting(Name);
        TAMCompileContext Context(this, HVRemoveCarriageReturns(Source));
        GenerateDeclarationCode(Context);
        HVAssertText(OrigEXENodeStackMark == EXENodeStack.GetMark(), "OrigEXENodeStackMark == EXENodeStack.GetMark()");
    }
    catch (TAMCircularReferenceCompilerErrorException& Circle)
    {
        Circle.ReferenceChain += "\n    is referenced by " + Name;
        if (Circle.StartDeclarationName == Name)
            TAMRaiseCompilerError(65, TAMNoLine, TAMNoColumn, Circle.StartDeclarationName + Circle.ReferenceChain);
        throw;
    }
    catch (TAMCompilerErrorException& Error)
    {
        if (Error.HasNoDeclarationFileName())
            Error.SetDeclarationFileName(FileName);
        if (Error.IsDeclarationStartLineUnknown())
            Error.SetDeclarationStartLine(Line);
        throw;
    }
    State = OK;
    NodesThatDecNodeDependsOn = Recorder.GetDependencies();
}

void DecNode::GenerateDeclarationCode(TAMCompileContext& Context)
{
    // The parser's tables take kilobytes: they stay off the native stack, which nested compilations share.
    const auto Parser = std::make_unique<YaccParser>(Context.Source);
    const std::unique_ptr<ASTNode> Tree(Parser->ParseDeclaration());
    Tree->GenerateCode(Context);
}

void DecNode::AbandonCompilation(long Mark)
{
    EXENodeStack.DeleteToMark(Mark);
    Discard();
    State = ToCompile;
}

// ---- Running and describing ----------------------------------------------------------------------------------------

void DecNode::Execute()
{
    IdentifierInfo* Info = GetIdInfo();
    if (!Info)
        return;
    const TAMHostEntry Entry;
    Info->Execute();
}

bool DecNode::IsClassMember() const
{
    HVAssertText(IdInfo != nullptr, "IdInfo != NULL");
    if (!IdInfo)
        return false;
    return IsClassMemberCategory(IdInfo->GetDecCategory());
}

void DecNode::ReleaseStorage()
{
    if (IdInfo)
        IdInfo->ReleaseStorage();
}

void DecNode::SetIdInfo(IdentifierInfo* Info)
{
    if (Info == IdInfo)
        return;
    if (Info)
        Info->AddHolder();
    if (IdInfo)
        IdInfo->Release();
    IdInfo = Info;
}

IdentifierInfo* DecNode::TakeIdInfo()
{
    IdentifierInfo* Taken = IdInfo;
    IdInfo = nullptr;
    NodesThatDecNodeDependsOn.reset();
    return Taken;
}

IdentifierInfo* DecNode::GetIdInfo() const
{
    HVAssertText(IdInfo, "IdInfo");
    return IdInfo;
}

HVString DecNode::GetBodyText() const
{
    HVAssertText(State == OK, "State == OK");
    YaccParser Parser(Source);
    std::unique_ptr<ASTNode> Tree;
    try
    {
        Tree.reset(Parser.ParseDeclaration());
    }
    catch (const TAMCompilerErrorException&)
    {
        // The text compiled, so it parses.
        HVAssertText(false, "the declaration parses");
        return Source;
    }
    HVStringStencil Stencil(Parser.GetSource());
    Tree->MaskSourceText(Stencil, BodyTextMaskFlags);
    const HVString& Kept = Stencil.GetMaskedText();
    // Leading white space goes, except the blanks and tabs that indent the first line: the masking widens every
    // kept range backwards over them, so they are the end of the kept white space.
    int FirstVisible = 0;
    while (FirstVisible < Kept.GetLength() and IsWhiteSpace(Kept[FirstVisible]))
        ++FirstVisible;
    int Indentation = FirstVisible;
    while (Indentation > 0 and IsBlankOrTab(Kept[Indentation - 1]))
        --Indentation;
    return Kept.GetRight(Kept.GetLength() - Indentation);
}

// ---- Dependencies ------------------------------------------------------------------------------------------------

DecNodeDependencyRecorder::DecNodeDependencyRecorder() : Saved(InstalledRecorder)
{
    InstalledRecorder = this;
}

DecNodeDependencyRecorder::~DecNodeDependencyRecorder()
{
    InstalledRecorder = Saved;
}

void DecNodeDependencyRecorder::RecordDependency(DecNode* Declaration)
{
    if (InstalledRecorder and not InstalledRecorder->Recorded.InsertOrReplace(Declaration))
        InstalledRecorder->InLookupOrder.push_back(Declaration);
}

std::unique_ptr<HVArray<DecNode*>> DecNodeDependencyRecorder::GetDependencies() const
{
    if (InLookupOrder.empty())
        return nullptr;
    const int NumDependencies = static_cast<int>(InLookupOrder.size());
    auto Result = std::make_unique<HVArray<DecNode*>>(NumDependencies);
    for (int i = 0; i < NumDependencies; ++i)
        (*Result)[i] = InLookupOrder[i];
    return Result;
}

DecNode* DecNodeDependenciesIterator::Next()
{
    HVAssertText(NodesThatDecNodeDependsOn != nullptr, "NodesThatDecNodeDependsOn != NULL");
    HVAssertText(IsValid(), "Index < NodesThatDecNodeDependsOn->GetLength()");
    if (!IsValid())
        return nullptr;
    return (*NodesThatDecNodeDependsOn)[Index++];
}

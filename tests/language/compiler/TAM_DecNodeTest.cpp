// Top-level declarations: compilation on demand through lookups, the dependencies recorded, circular references
// with their chain (error 65), failures that leave a declaration to be compiled again, the bound on nested
// compilations, running a declaration and the body text.
#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_EXETree.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// A declaration whose compilation is scripted instead of parsed: it pushes a node, looks up the names it
// references through the symbol table (so that they compile on demand), raises its error if it has one, and
// hands over a function's identifier information.
class ScriptedDeclaration : public DecNode
{
public:
    explicit ScriptedDeclaration(const char* aName)
    {
        SetName(aName);
        SetFileName(HVString(aName) + ".tam");
        SetLine(10);
        SetState(ToCompile);
        FakeDeclare(this);
    }

    std::vector<HVString> References;
    long ErrorCode = 0;
    int Compilations = 0;

protected:
    void GenerateDeclarationCode(TAMCompileContext& Context) override
    {
        ++Compilations;
        EXENodeStack.Push(new NoOpEXENode);
        for (const HVString& Name : References)
            Context.Symbols.LookupIdentifier(Name, 2, 5);
        if (ErrorCode)
            TAMRaiseCompilerError(ErrorCode, 3, 4);
        delete EXENodeStack.Pop();
        SetIdInfo(new SubroutineIdInfo(decFunction));
    }
};

std::vector<HVString> DependenciesOf(const DecNode& Declaration)
{
    std::vector<HVString> Names;
    for (DecNodeDependenciesIterator Dependency(Declaration); Dependency.IsValid();)
        Names.push_back(Dependency.Next()->GetName());
    return Names;
}

// The language error that compiling the declaration raises.
TAMCompilerErrorException CompileError(DecNode& Declaration)
{
    try
    {
        Declaration.Compile();
    }
    catch (const TAMCompilerErrorException& E)
    {
        return E;
    }
    ADD_FAILURE() << "compiled without error";
    return TAMCompilerErrorException();
}

class DecNodeTest : public RuntimeTest
{
protected:
    void TearDown() override
    {
        FakeForgetDeclarations();
        RuntimeTest::TearDown();
    }
};

TEST_F(DecNodeTest, AReferencedDeclarationCompilesOnDemandAndIsRecordedOnce)
{
    const ExpectedAssertions AssertionsUnderTest;
    for (bool ReferrerFirst : {true, false})
    {
        ScriptedDeclaration Referrer("a");
        ScriptedDeclaration Referenced("b");
        Referrer.References = {"B", "b"};
        if (not ReferrerFirst)
            Referenced.Compile();
        Referrer.Compile();

        EXPECT_EQ(Referrer.GetState(), DecNode::OK);
        EXPECT_EQ(Referenced.GetState(), DecNode::OK);
        EXPECT_EQ(Referenced.Compilations, 1) << ReferrerFirst;
        EXPECT_EQ(DependenciesOf(Referrer), std::vector<HVString>{"b"}) << ReferrerFirst;
        // A declaration that referenced nothing has no dependencies at all.
        EXPECT_FALSE(DecNodeDependenciesIterator(Referenced).IsValid());
        EXPECT_THROW(DecNodeDependenciesIterator(Referenced).Next(), HVException);
        FakeForgetDeclarations();
    }

    // Lookups outside any compilation record nothing.
    ScriptedDeclaration Loner("c");
    ScriptedDeclaration Used("d");
    SymbolTable Symbols;
    Symbols.LookupIdentifier("d", 1, 1);
    Loner.Compile();
    EXPECT_TRUE(DependenciesOf(Loner).empty());
}

TEST_F(DecNodeTest, DependenciesComeInTheOrderTheyWereFirstLookedUp)
{
    // Made in one order, looked up in another, some twice: the order of the lookups alone counts, not where the
    // declarations lie in memory.
    std::vector<std::unique_ptr<ScriptedDeclaration>> Referenced;
    for (const char* Name : {"a", "b", "c", "d", "e", "f", "g", "h"})
        Referenced.push_back(std::make_unique<ScriptedDeclaration>(Name));
    ScriptedDeclaration Referrer("r");
    Referrer.References = {"f", "c", "h", "a", "c", "e", "b", "g", "d", "f"};
    Referrer.Compile();
    EXPECT_EQ(DependenciesOf(Referrer), (std::vector<HVString>{"f", "c", "h", "a", "e", "b", "g", "d"}));
}

TEST_F(DecNodeTest, ACircularReferenceIsError65WithTheChainOfDeclarations)
{
    ScriptedDeclaration F("f");
    ScriptedDeclaration G("g");
    F.References = {"g"};
    G.References = {"f"};
    TAMCompilerErrorException Error = CompileError(F);
    EXPECT_EQ(Error.GetErrorCode(), 65);
    EXPECT_TRUE(Error.HasNoLocation());
    EXPECT_NE(Error.GetMessage().FindIndexOfFirstOccurence("f\n    is referenced by g\n    is referenced by f."),
              HV_NoMatch)
        << Error.GetMessage().GetChars();
    for (DecNode* Declaration : {static_cast<DecNode*>(&F), static_cast<DecNode*>(&G)})
    {
        EXPECT_EQ(Declaration->GetState(), DecNode::ToCompile);
        EXPECT_EQ(Declaration->FindIdInfo(), nullptr);
    }

    // A declaration that references itself.
    G.References = {"G"};
    Error = CompileError(G);
    EXPECT_EQ(Error.GetErrorCode(), 65);
    EXPECT_NE(Error.GetMessage().FindIndexOfFirstOccurence("g\n    is referenced by g."), HV_NoMatch);

    // A cycle met from outside it: the declaration that closes it raises the error, and the one around it gives
    // the error its file and line.
    ScriptedDeclaration A("a");
    ScriptedDeclaration B("b");
    ScriptedDeclaration C("c");
    A.References = {"b"};
    B.References = {"c"};
    C.References = {"b"};
    Error = CompileError(A);
    EXPECT_EQ(Error.GetErrorCode(), 65);
    EXPECT_NE(Error.GetMessage().FindIndexOfFirstOccurence("b\n    is referenced by c\n    is referenced by b."),
              HV_NoMatch);
    EXPECT_EQ(Error.GetDeclarationFileName(), "a.tam");
    EXPECT_EQ(Error.GetDeclarationStartLine(), 10);
    EXPECT_EQ(A.GetState(), DecNode::ToCompile);
    EXPECT_EQ(B.GetState(), DecNode::ToCompile);
    EXPECT_EQ(C.GetState(), DecNode::ToCompile);
}

TEST_F(DecNodeTest, AFailedCompilationLeavesNothingAndIsTriedAgain)
{
    ScriptedDeclaration Referrer("a");
    ScriptedDeclaration Broken("b");
    Referrer.References = {"b"};
    Broken.ErrorCode = 5;
    Broken.SetLine(20);

    // The error names the declaration it arose in, and passes the one that looked it up unchanged.
    const TAMCompilerErrorException Error = CompileError(Referrer);
    EXPECT_EQ(Error.GetErrorCode(), 5);
    EXPECT_EQ(Error.GetLine(), 3);
    EXPECT_EQ(Error.GetDeclarationFileName(), "b.tam");
    EXPECT_EQ(Error.GetDeclarationStartLine(), 20);
    for (DecNode* Declaration : {static_cast<DecNode*>(&Referrer), static_cast<DecNode*>(&Broken)})
    {
        EXPECT_EQ(Declaration->GetState(), DecNode::ToCompile);
        EXPECT_EQ(Declaration->FindIdInfo(), nullptr);
    }
    EXPECT_EQ(EXENodeStack.GetMark(), 0);

    // Mended, both compile at the next try.
    Broken.ErrorCode = 0;
    Referrer.Compile();
    EXPECT_EQ(Broken.GetState(), DecNode::OK);
    EXPECT_EQ(Broken.Compilations, 2);

    // A new text starts from scratch: the old dependencies and identifier information go.
    Referrer.References.clear();
    Referrer.SetState(DecNode::ToCompile);
    Referrer.Compile();
    EXPECT_TRUE(DependenciesOf(Referrer).empty());
    Referrer.ErrorCode = 5;
    CompileError(Referrer);
    EXPECT_EQ(Referrer.FindIdInfo(), nullptr);
}

TEST_F(DecNodeTest, CompilationsNestOnlySoDeep)
{
    // Each declaration of a chain references the next, so compiling the first compiles all of them, nested.
    auto CompileChain = [](int Length) {
        std::vector<std::unique_ptr<ScriptedDeclaration>> Chain;
        for (int Index = 0; Index < Length; ++Index)
        {
            Chain.push_back(std::make_unique<ScriptedDeclaration>(("d" + std::to_string(Index)).c_str()));
            if (Index > 0)
                Chain[Index - 1]->References = {Chain[Index]->GetName()};
        }
        const long Code = ErrorCodeOf([&] { Chain.front()->Compile(); });
        const bool AllLeftToCompile = std::all_of(Chain.begin(), Chain.end(), [](const auto& Declaration) {
            return Declaration->GetState() == (Declaration->FindIdInfo() ? DecNode::OK : DecNode::ToCompile);
        });
        EXPECT_TRUE(AllLeftToCompile);
        FakeForgetDeclarations();
        return Code;
    };
    EXPECT_EQ(CompileChain(TAMMaxNestedDeclarationCompilations), 0);
    EXPECT_EQ(CompileChain(TAMMaxNestedDeclarationCompilations + 1), 141);
}

TEST_F(DecNodeTest, RunningADeclarationStartsAFreshFrameAndLeavesTheStackAsItWas)
{
    const ExpectedAssertions AssertionsUnderTest;
    // The action's code reads the link word of its frame.
    class LinkWordProbe : public EXENode
    {
    public:
        void Execute() override { LinkWord = TAMReadAt<TAMByte*>(BP); }
        TAMByte* LinkWord = reinterpret_cast<TAMByte*>(1);
    };
    auto* Probe = new LinkWordProbe;
    auto* Action = new SubroutineIdInfo(decAction);
    Action->SetCompiledBody(EXETree(Probe));
    DecNode Declaration;
    Declaration.SetIdInfo(Action);
    EXPECT_FALSE(Declaration.IsClassMember());
    TAMByte* const Before = SP;
    Declaration.Execute();
    EXPECT_EQ(Probe->LinkWord, nullptr);
    EXPECT_EQ(SP, Before);

    DecNode Uncompiled;
    EXPECT_THROW(Uncompiled.Execute(), HVException);
    EXPECT_THROW(Uncompiled.IsClassMember(), HVException);
    EXPECT_THROW(Uncompiled.GetBodyText(), HVException);

    // Releasing a global variable's storage.
    DecNode Variable;
    Variable.SetIdInfo(new GlobalVarIdInfo(IntegerTAMType));
    Variable.ReleaseStorage();
    EXPECT_EQ(Variable.GetIdInfo()->GetAddress().GetAbsoluteAddress(), nullptr);
}

TEST_F(DecNodeTest, TheBodyTextDropsLeadingBlankLinesButKeepsTheFirstLinesIndentation)
{
    DecNode Constant;
    Constant.SetSource("\r\n\n   \n\t  const LF = GetCharFromASCII (10);\r\n");
    Constant.SetState(DecNode::OK);
    EXPECT_EQ(Constant.GetBodyText(), "\t  const LF = GetCharFromASCII (10);\n");

    // Saved object files name members as their declarations spell them.
    Constant.SetName("object.getname");
    EXPECT_EQ(Constant.GetDeclaredName(), "object.getname");
    Constant.SetDeclaredName("Object.GetName");
    EXPECT_EQ(Constant.GetDeclaredName(), "Object.GetName");
}
} // namespace

// The symbol table: case-insensitive names in nested scopes, the order of lookup (scopes, class members, global
// declarations, built-ins), nest levels of frame addresses, frame storage of locals and parameters, and the
// prologue each scope wraps around its code.
#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_SymbolTable.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class SymbolTableTest : public RuntimeTest
{
protected:
    void TearDown() override
    {
        FakeForgetDeclarations();
        RuntimeTest::TearDown();
    }

    IdentifierInfo* Local(const char* Name, const TAMType& Type = IntegerTAMType)
    {
        auto* Info = new LocalVarIdInfo(Type, Symbols.AllocateLocalStorage(Type.GetSize()));
        Symbols.AddIdentifier(Name, Info, 1, 1);
        return Info;
    }
    // The offset and the number of static links of the name's address, seen from the current frame.
    std::pair<long, long> AddressOf(const char* Name)
    {
        Symbols.LookupIdentifier(Name, 1, 1);
        const TAMGenericPointer Address = Symbols.GetCurrentIDAddress();
        return {Address.GetOffset(), Address.GetNestLevel()};
    }
    // Closes the top scope around a placeholder body and returns the chain of nodes that results, outermost
    // first, one dump a line.
    HVString LeaveAroundBody()
    {
        EXENodeStack.Push(new NoOpEXENode);
        Symbols.LeaveScope();
        std::unique_ptr<EXENode> Code(EXENodeStack.Pop());
        HVStringStream Chain;
        for (EXENode* Node = Code.get(); Node; Node = Node->GetNumChildren() == 1 ? Node->GetChild(0) : nullptr)
            Node->Dump(Chain) << "\n";
        return Chain;
    }

    SymbolTable Symbols;
};

TEST_F(SymbolTableTest, NamesAreCaseInsensitiveAndInnerScopesHideOuterOnes)
{
    const ExpectedAssertions AssertionsUnderTest;
    Symbols.EnterSubprogramScope();
    IdentifierInfo* Outer = Local("Count");
    EXPECT_EQ(Symbols.LookupIdentifier("COUNT", 1, 1), Outer);
    EXPECT_EQ(Symbols.GetCurrentID(), Outer);

    HVString Title;
    EXPECT_EQ(ErrorCodeOf([&] { Local("count"); }, &Title), 37);
    EXPECT_NE(Title.FindIndexOfFirstOccurence("Identifier count declared"), HV_NoMatch) << Title.GetChars();

    Symbols.EnterBlockScope();
    IdentifierInfo* Inner = Local("cOUNT");
    EXPECT_EQ(Symbols.LookupIdentifier("Count", 1, 1), Inner);
    // Statement scopes hold no names: a lookup passes through them, and nothing can be declared in one.
    Symbols.EnterStatementScope();
    EXPECT_EQ(Symbols.LookupIdentifier("count", 1, 1), Inner);
    EXPECT_THROW(Local("Other"), HVException);
    LeaveAroundBody();
    LeaveAroundBody();
    EXPECT_EQ(Symbols.LookupIdentifier("Count", 1, 1), Outer);

    // An unknown name is error 39 with the name as written.
    EXPECT_EQ(ErrorCodeOf([&] { Symbols.LookupIdentifier("Missing", 4, 7); }, &Title), 39);
    EXPECT_NE(Title.FindIndexOfFirstOccurence("Missing"), HV_NoMatch) << Title.GetChars();
    LeaveAroundBody();
}

TEST_F(SymbolTableTest, LocalsHideClassMembersWhichHideGlobalsWhichHideBuiltIns)
{
    TAMInitRuntimeLibrary();
    IdentifierInfo* Builtin = TAMLookupBuiltinRoutine("Random");
    ASSERT_NE(Builtin, nullptr);
    DecNode Global;
    Global.SetName("random");
    Global.SetIdInfo(new SubroutineIdInfo(decFunction));
    Global.SetState(DecNode::OK);
    FakeDeclare(&Global);
    ClassIdInfo Class;
    auto* Member = new ClassMemberIdInfo(decFunctionMember);
    Member->GetClassMemberInfo()->DefiningClass = Class.GetClassInfo();
    Class.GetClassInfo()->AddMember("Random", Member->GetClassMemberInfo());
    Class.AddOwnMember(Member);

    Symbols.SetClassType(Class.GetTAMType());
    Symbols.EnterSubprogramScope();
    IdentifierInfo* Variable = Local("RANDOM");
    EXPECT_EQ(Symbols.LookupIdentifier("random", 1, 1), Variable);
    LeaveAroundBody();
    EXPECT_EQ(Symbols.LookupIdentifier("random", 1, 1), Member);
    Symbols.SetClassType(VoidTAMType);
    EXPECT_EQ(Symbols.LookupIdentifier("Random", 1, 1), Global.GetIdInfo());
    FakeForgetDeclarations();
    EXPECT_EQ(Symbols.LookupIdentifier("rAnDoM", 1, 1), Builtin);
    EXPECT_EQ(ErrorCodeOf([&] { Symbols.LookupIdentifier("Size", 1, 1); }), 39);
}

TEST_F(SymbolTableTest, FrameAddressesCountTheStaticLinksToTheFrameThatHoldsThem)
{
    GlobalVarIdInfo* Global = new GlobalVarIdInfo(IntegerTAMType);
    Symbols.EnterSubprogramScope();
    EXPECT_TRUE(Symbols.IsInSubprogram());
    Symbols.AddIdentifier("Global", Global, 1, 1);   // where it is entered does not change an absolute address
    Local("Outer");
    Symbols.EnterSubprogramScope();
    Local("Middle");
    EXPECT_EQ(AddressOf("Outer"), std::make_pair(0L, 1L));
    EXPECT_EQ(AddressOf("Middle"), std::make_pair(0L, 0L));
    Symbols.EnterSubprogramScope();
    EXPECT_EQ(Symbols.GetBPNestLevel(), 3);
    EXPECT_EQ(AddressOf("Outer"), std::make_pair(0L, 2L));
    EXPECT_EQ(AddressOf("Middle"), std::make_pair(0L, 1L));
    Symbols.LookupIdentifier("global", 1, 1);
    EXPECT_EQ(Symbols.GetCurrentIDAddress().GetAbsoluteAddress(), Global->GetAddress().GetAbsoluteAddress());
    LeaveAroundBody();
    LeaveAroundBody();
    LeaveAroundBody();
    EXPECT_EQ(Symbols.GetBPNestLevel(), 0);
    EXPECT_FALSE(Symbols.IsInSubprogram());
}

TEST_F(SymbolTableTest, LocalsGrowUpwardsFromBPAndParametersDownwardsBelowIt)
{
    Symbols.EnterSubprogramScope();
    // The parameters C, B, A, allocated last first, then a pointer-cell parameter and the result below them.
    EXPECT_EQ(Symbols.AllocateParameterStorage(4).GetOffset(), -4);
    EXPECT_EQ(Symbols.AllocateParameterStorage(4).GetOffset(), -8);
    EXPECT_EQ(Symbols.AllocateParameterStorage(4).GetOffset(), -12);
    EXPECT_EQ(StringTAMType.GetSize(), TAMPointerCellSize);
    EXPECT_EQ(Symbols.AllocateParameterStorage(StringTAMType.GetSize()).GetOffset(), -12 - TAMPointerCellSize);
    const TAMGenericPointer Result = Symbols.AllocateParameterStorage(4);
    EXPECT_EQ(Result.GetOffset(), -16 - TAMPointerCellSize);
    EXPECT_EQ(Result.GetNestLevel(), 1);
    Symbols.SetResultAddress(Result);
    Symbols.SetResultType(IntegerTAMType);
    EXPECT_EQ(Symbols.GetResultAddress().GetOffset(), Result.GetOffset());
    EXPECT_EQ(Symbols.GetResultType(), IntegerTAMType);

    EXPECT_EQ(Symbols.AllocateLocalStorage(TAMPointerCellSize).GetOffset(), 0);   // a link word
    // Sibling blocks start where the enclosing scope's storage ends, so they share their offsets.
    for (int Sibling = 0; Sibling < 2; ++Sibling)
    {
        Symbols.EnterBlockScope();
        Local("X");
        EXPECT_EQ(AddressOf("X").first, TAMPointerCellSize) << Sibling;
        LeaveAroundBody();
    }
    EXPECT_EQ(Symbols.AllocateLocalStorage(4).GetOffset(), TAMPointerCellSize);
    LeaveAroundBody();
}

TEST_F(SymbolTableTest, ScopesWrapTheirCodeInTheirPrologue)
{
    const ExpectedAssertions AssertionsUnderTest;
    // A routine reserves its frame even when it is empty.
    Symbols.EnterSubprogramScope();
    EXPECT_EQ(LeaveAroundBody(), "Enter Subprogram, initial SP = BP+0\nNoOp\n");

    // The prefix added last runs first; the frame prefix runs before all of them.
    Symbols.EnterSubprogramScope();
    Symbols.AllocateLocalStorage(4);
    Symbols.AddPrefixNode(new StringTemporaryEXENode(0), 1, 1);
    Symbols.AddPrefixNode(new StringTemporaryEXENode(8), 1, 1);
    EXPECT_EQ(LeaveAroundBody(), "Enter Subprogram, initial SP = BP+4\nHVString Temporary at BP+8\n"
                                 "HVString Temporary at BP+0\nNoOp\n");

    // A block adds a frame prefix only for storage of its own; a block without a prologue leaves its code alone.
    Symbols.EnterSubprogramScope();
    Symbols.AllocateLocalStorage(4);
    Symbols.EnterBlockScope();
    EXPECT_EQ(LeaveAroundBody(), "NoOp\n");
    Symbols.EnterStatementScope();
    Symbols.AllocateLocalStorage(TAMPointerCellSize);
    HVStringStream Expected;
    Expected << "Enter Block, initial SP = BP+" << 4 + TAMPointerCellSize << "\nNoOp\n";
    EXPECT_EQ(LeaveAroundBody(), HVString(Expected));
    LeaveAroundBody();

    // Scopes still open when a compilation fails go with the table, prologue nodes included.
    auto Abandoned = std::make_unique<SymbolTable>();
    Abandoned->EnterSubprogramScope();
    Abandoned->AddIdentifier("x", new LocalVarIdInfo(IntegerTAMType, Abandoned->AllocateLocalStorage(4)), 1, 1);
    Abandoned->EnterBlockScope();
    Abandoned->AddPrefixNode(new StringTemporaryEXENode(4), 1, 1);
    Abandoned.reset();

    EXPECT_THROW(Symbols.EnterBlockScope(), HVException);
    EXPECT_THROW(Symbols.LeaveScope(), HVException);
    EXPECT_THROW(Symbols.GetCurrentIDAddress(), HVException);
}
} // namespace

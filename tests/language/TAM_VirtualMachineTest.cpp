#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Exception.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/support/FailedAssertions.h"

using TAMVirtualMachineTest = RuntimeTest;

TEST_F(TAMVirtualMachineTest, ValuesFollowEachOtherUnaligned)
{
    TAMPush<int32_t>(-7);
    TAMPush<TAMByte>(1);
    EXPECT_EQ(SP, Base + 5);
    EXPECT_EQ(TAMPop<TAMByte>(), 1);
    EXPECT_EQ(TAMPop<int32_t>(), -7);
    EXPECT_EQ(SP, Base);
    // The outermost frame has a null link word, pointer-sized, at its base.
    EXPECT_EQ(Base, SB + TAMPointerCellSize);
    EXPECT_EQ(TAMReadAt<TAMByte*>(SB), nullptr);
}

TEST_F(TAMVirtualMachineTest, NestBPFollowsTheLinkWords)
{
    const ExpectedAssertions AssertionsUnderTest;
    TAMByte* Outer = BP;
    TAMPush(Outer);   // a frame whose link points to the outermost one
    BP = SP - TAMPointerCellSize;
    TAMByte* Middle = BP;
    TAMPush(Middle);
    BP = SP - TAMPointerCellSize;
    EXPECT_EQ(TAMGetNestBP(0), BP);
    EXPECT_EQ(TAMGetNestBP(1), Middle);
    EXPECT_EQ(TAMGetNestBP(2), Outer);
    // The outermost frame's link is null: going past it is an assertion failure.
    EXPECT_THROW(TAMGetNestBP(3), HVException);
}

TEST_F(TAMVirtualMachineTest, GenericPointerCategories)
{
    const ExpectedAssertions AssertionsUnderTest;
    int Global = 0;
    EXPECT_EQ(TAMGenericPointer::MakeAbsolute(&Global).GetCategory(), pcAbsolute);
    EXPECT_EQ(TAMGenericPointer::MakeAbsolute(&Global).GetAbsoluteAddress(), &Global);
    EXPECT_EQ(TAMGenericPointer::MakeFrameRelative(8, 0).GetCategory(), pcRelative);
    EXPECT_EQ(TAMGenericPointer::MakeFrameRelative(8, 3).GetCategory(), pcNested);
    EXPECT_EQ(TAMGenericPointer::MakeFrameRelative(8, 3).GetNestLevel(), 3);
    EXPECT_THROW(TAMGenericPointer().GetCategory(), HVException);
    EXPECT_THROW(TAMGenericPointer::MakeAbsolute(&Global).GetOffset(), HVException);
    EXPECT_THROW(TAMGenericPointer::MakeFrameRelative(8, 0).GetAbsoluteAddress(), HVException);
}

TEST_F(TAMVirtualMachineTest, OverflowRaisesALanguageErrorInsteadOfWritingPastTheBlock)
{
    // A runaway expression: values pushed without end.
    long Code = ErrorCodeOf([] {
        for (;;)
            TAMPush<int32_t>(1);
    });
    EXPECT_EQ(Code, 136);
    EXPECT_LE(SP, SB + TAMValueStackSize);
    EXPECT_GT(SP + 4, SB + TAMValueStackSize);

    // A frame reservation that would not fit.
    TAMResetValueStack();
    EXPECT_EQ(ErrorCodeOf([] { TAMSetSP(SB + TAMValueStackSize + 1); }), 136);
    EXPECT_EQ(ErrorCodeOf([] { TAMPushBytes(SB, TAMValueStackSize); }), 136);
    EXPECT_EQ(SP, Base);
}

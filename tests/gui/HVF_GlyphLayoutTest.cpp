// Glyphs in a live tree: invalidating desired sizes up to the layout root, recomputing only what was marked,
// placing children, moving and releasing the focus with vetoes, and the mouse capture.
#include "lib/gui/HVF_Glyph.h"

#include "lib/gui/HVF_MouseCapture.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_Exception.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A glyph that logs its sizing and layout calls; a column container lays its children out one below the other at
// their natural sizes, and its natural size is the sum of theirs.
class ColumnGlyph : public RecordingGlyph
{
public:
    ColumnGlyph(const std::string& aName, CallLog& aLog, bool aLayoutRoot = false)
        : RecordingGlyph(aName, aLog), LayoutRoot(aLayoutRoot)
    {
    }
    HVFPoint OwnSize = HVFPoint(10, 5);
    Glyph* Visible = nullptr;

    void ComputeDesiredSize() override
    {
        Trace("size");
        HVFPoint Size = OwnSize;
        for (Glyph* Child = GetFirstChild(); Child; Child = Child->GetNextSibling())
            Size.Y += Child->GetDesiredSize().Natural.Y;
        DesiredSize = HVFDesiredSize(Size, Size, Size);
    }
    void Layout() override
    {
        Trace("layout");
        int Y = static_cast<int>(OwnSize.Y);
        for (Glyph* Child = GetFirstChild(); Child; Child = Child->GetNextSibling())
        {
            const HVFPoint Natural = Child->GetDesiredSize().Natural;
            PlaceChild(Child, 0, Y, static_cast<int>(Natural.X), static_cast<int>(Natural.Y));
            Y += static_cast<int>(Natural.Y);
        }
    }
    bool IsLayoutRoot() override { return LayoutRoot; }
    void MakeDescendantVisible(Glyph* aDescendant) override
    {
        Trace("show " + static_cast<RecordingGlyph*>(aDescendant)->GetName());
    }
    void Initialize() override
    {
        RecordingGlyph::Initialize();
        Trace("init");
    }
    // A vetoing glyph refuses to lose the focus.
    bool Vetoes = false;
    void HandleFocusChangeMessage(HVFFocusChangeMessage& M, bool Phase) override
    {
        RecordingGlyph::HandleFocusChangeMessage(M, Phase);
        if (not Phase)
            Trace(M.Gaining ? "gains" : "loses");
        if (Vetoes and not M.Gaining)
            M.Veto = true;
    }

    std::string Events;

private:
    void Trace(const std::string& Event)
    {
        if (not Events.empty())
            Events += ' ';
        Events += Event;
    }
    bool LayoutRoot;
};

// Root (a layout root at 0, 0, 100 by 100) with the column A holding B and C, and D beside A.
class LayoutTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Root = new ColumnGlyph("R", Log, true);
        A = Add(Root, "A");
        B = Add(A, "B");
        C = Add(A, "C");
        D = Add(Root, "D");
        Root->Place(0, 0, 100, 100);
        Root->Relayout();
        ClearEvents();
    }
    void TearDown() override { delete Root; }

    ColumnGlyph* Add(Glyph* Parent, const std::string& Name)
    {
        ColumnGlyph* Child = new ColumnGlyph(Name, Log);
        Parent->AddChild(Child);
        return Child;
    }
    void ClearEvents()
    {
        for (ColumnGlyph* G : {Root, A, B, C, D})
            G->Events.clear();
        Log.Clear();
    }
    std::string AllEvents() const
    {
        std::string Result;
        for (ColumnGlyph* G : {Root, A, B, C, D})
            if (not G->Events.empty())
                Result += G->GetName() + ": " + G->Events + "; ";
        return Result;
    }

    CallLog Log;
    ColumnGlyph* Root = nullptr;
    ColumnGlyph *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr;
};

TEST_F(LayoutTree, FirstLayoutInitializesComputesAndPlacesEveryGlyph)
{
    ColumnGlyph* Fresh = new ColumnGlyph("R", Log, true);
    ColumnGlyph* Child = new ColumnGlyph("A", Log);
    Fresh->AddChild(Child);
    Fresh->Place(0, 0, 50, 50);
    Fresh->Relayout();
    EXPECT_EQ(Fresh->Events, "init size layout");
    EXPECT_EQ(Child->Events, "init size layout");
    EXPECT_EQ(Child->GetBoundingBox(), HVFRectangle(0, 5, 10, 5));
    delete Fresh;

    EXPECT_EQ(A->GetBoundingBox(), HVFRectangle(0, 5, 10, 15));
    EXPECT_EQ(B->GetBoundingBox(), HVFRectangle(0, 10, 10, 5));
    EXPECT_EQ(C->GetBoundingBox(), HVFRectangle(0, 15, 10, 5));
    EXPECT_EQ(D->GetBoundingBox(), HVFRectangle(0, 20, 10, 5));
}

TEST_F(LayoutTree, RelayoutRecomputesTheMarkedPathAndMovesWhatChanged)
{
    B->OwnSize = HVFPoint(10, 8);
    B->RequestRelayout();
    // Only the marked sizes (B and A) and the root's are recomputed; C and D are not, but they move.
    EXPECT_EQ(AllEvents(), "R: size layout; A: size layout; B: size layout; C: layout; D: layout; ");
    EXPECT_EQ(Root->GetBoundingBox(), HVFRectangle(0, 0, 100, 100));
    EXPECT_EQ(B->GetBoundingBox(), HVFRectangle(0, 10, 10, 8));
    EXPECT_EQ(C->GetBoundingBox(), HVFRectangle(0, 18, 10, 5));
    EXPECT_EQ(D->GetBoundingBox(), HVFRectangle(0, 23, 10, 5));
}

TEST_F(LayoutTree, MarkingStopsAtTheLayoutRootAndTwiceStaysMarked)
{
    EXPECT_EQ(C->MarkDesiredSizeInvalid(), Root);
    EXPECT_EQ(C->GetRawDesiredSize().Natural.X, ~10L);
    EXPECT_EQ(A->GetRawDesiredSize().Natural.X, ~10L);
    EXPECT_EQ(A->GetBoundingBox().Origin, HVFPoint(Glyph::UnplacedCoordinate, Glyph::UnplacedCoordinate));
    EXPECT_EQ(B->GetRawDesiredSize().Natural.X, 10);
    EXPECT_EQ(Root->GetRawDesiredSize().Natural.X, 10);
    EXPECT_EQ(Root->GetBoundingBox(), HVFRectangle(0, 0, 100, 100));

    EXPECT_EQ(C->MarkDesiredSizeInvalid(), Root);
    EXPECT_EQ(C->GetRawDesiredSize().Natural.X, ~10L);
    EXPECT_EQ(A->GetRawDesiredSize().Natural.X, ~10L);
}

TEST_F(LayoutTree, DetachedTreeIsNotLaidOut)
{
    ColumnGlyph* Detached = new ColumnGlyph("X", Log);
    ColumnGlyph* Inner = new ColumnGlyph("Y", Log);
    Detached->AddChild(Inner);
    EXPECT_EQ(Inner->MarkDesiredSizeInvalid(), nullptr);
    Inner->RequestRelayout();
    EXPECT_EQ(Inner->Events, "");
    EXPECT_EQ(Detached->Events, "");
    delete Detached;
}

TEST_F(LayoutTree, AChangeThatMovesNothingLaysOutOnlyTheInvalidatedPath)
{
    C->RequestRelayout();
    EXPECT_EQ(AllEvents(), "R: size layout; A: size layout; C: size layout; ");
}

TEST_F(LayoutTree, PlacingAChildAtItsBoxDoesNotLayItOut)
{
    Root->PlaceChild(A, HVFRectangle(0, 5, 10, 15));
    EXPECT_EQ(A->Events, "");
    // B lies 5 pixels below A's top.
    A->PlaceChild(B, 0, 5, 10, 5);
    EXPECT_EQ(B->Events, "");
    A->PlaceChild(B, 1, 5, 10, 5);
    EXPECT_EQ(B->Events, "layout");
    EXPECT_EQ(B->GetBoundingBox(), HVFRectangle(1, 10, 10, 5));
    B->InvalidatePosition();
    A->PlaceChild(B, 1, 5, 10, 5);
    EXPECT_EQ(B->Events, "layout layout");
}

TEST_F(LayoutTree, SetFocusTellsTheOldAndTheNewFocusChains)
{
    // The focus path is R, A, B (first children); C gets the focus.
    EXPECT_TRUE(C->SetFocus());
    EXPECT_EQ(AllEvents(), "B: loses; C: gains; ");
    EXPECT_EQ(A->GetFocusChild(), C);
    EXPECT_EQ(Root->GetFocusChild(), A);

    ClearEvents();
    EXPECT_TRUE(D->SetFocus());
    // The losing message travels down the old chain from the change point's old focus child.
    EXPECT_EQ(AllEvents(), "A: loses; C: loses; D: gains; ");
    EXPECT_EQ(Root->GetFocusChild(), D);
    EXPECT_EQ(A->GetFocusChild(), C);
}

TEST_F(LayoutTree, SetFocusOnTheFocusPathSendsNothing)
{
    EXPECT_TRUE(B->SetFocus());
    EXPECT_TRUE(A->SetFocus());
    EXPECT_TRUE(Root->SetFocus());
    EXPECT_EQ(AllEvents(), "");
    EXPECT_EQ(Log.Trail(), "");
}

TEST_F(LayoutTree, VetoKeepsTheFocusPathAndSendsNoGainingMessage)
{
    B->Vetoes = true;
    EXPECT_FALSE(D->SetFocus());
    EXPECT_EQ(AllEvents(), "A: loses; B: loses; ");
    EXPECT_EQ(Root->GetFocusChild(), A);
    EXPECT_EQ(A->GetFocusChild(), B);
}

TEST_F(LayoutTree, MakeVisibleAsksEveryAncestorEvenAfterAVeto)
{
    B->Vetoes = true;
    EXPECT_FALSE(C->SetFocusAndMakeVisible());
    EXPECT_EQ(AllEvents(), "R: show C; A: show C; B: loses; ");
}

TEST_F(LayoutTree, ReleasingTheFocusOutsideAFocusedWindowOnlyClearsTheParentsFocusChild)
{
    B->Vetoes = true;
    EXPECT_FALSE(B->HasFocus());
    EXPECT_TRUE(B->ReleaseFocus());
    EXPECT_EQ(A->GetFocusChild(), nullptr);
    EXPECT_EQ(AllEvents(), "");
}

TEST(HVFMouseCapture, CaptureIsHeldByOneGlyphAtATime)
{
    const ExpectedAssertions AssertionsUnderTest;
    CallLog Log;
    RecordingGlyph First("F", Log);
    RecordingGlyph Second("S", Log);
    EXPECT_FALSE(MouseIsCaptured());
    EXPECT_THROW(HVFGetCaptureStartPosition(), HVException);

    First.CaptureMouse();
    EXPECT_TRUE(First.HaveCapturedMouse());
    EXPECT_EQ(HVFGetCaptureGlyph(), &First);
    Second.CaptureMouse();
    EXPECT_FALSE(First.HaveCapturedMouse());
    EXPECT_TRUE(Second.HaveCapturedMouse());

    POINT Cursor;
    ASSERT_TRUE(GetCursorPos(&Cursor));
    // Without a window the glyph's coordinates are the window's, and its box is unplaced.
    Second.Place(10, 20, 5, 5);
    EXPECT_EQ(Second.GetCaptureStartPosition(), HVFPoint(Cursor.x - 10, Cursor.y - 20));

    Second.ReleaseMouse();
    EXPECT_FALSE(MouseIsCaptured());

    // A glyph destroyed while it holds the capture lets go of it.
    RecordingGlyph* Doomed = new RecordingGlyph("D", Log);
    Doomed->CaptureMouse();
    delete Doomed;
    EXPECT_FALSE(MouseIsCaptured());
}

} // namespace

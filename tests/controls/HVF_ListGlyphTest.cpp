// The list's tree and its bookkeeping: insertion, removal, opening and closing keep the row count, the focus and
// top rows and the widest row right (also under a long random series of edits, checked against a recount);
// walks and membership; indentation, hit zones and scroll bars; children made on demand; and the drawn rows.
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/gui/HVF_Metrics.h"

#include "tests/controls/ListTestSupport.h"
#include "tests/core/FailedAssertion.h"

#include "lib/core/HV_QuickRandom.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Widths of the test rows: 10 pixels a character; the frame is 2 pixels; tree rows start 24 pixels in (one
// indentation step and two margins), flat rows 4.
constexpr int FrameX = 2;

TEST_F(ListTest, AnEmptyListHasNoRowsAndIsOneRowHigh)
{
    ShowList(1, "");
    EXPECT_TRUE(List->IsEmpty());
    EXPECT_EQ(List->GetFocusIndex(), 0);
    EXPECT_EQ(List->GetTopIndex(), 0);
    EXPECT_EQ(List->GetFocusElement(), nullptr);
    EXPECT_EQ(List->GetDesiredSize().Natural.Y, 1 + 2 * Frame().Y);
    EXPECT_EQ(List->GetElementAtPoint(20, RowY(0)), nullptr);
    // The bars hide when nothing needs them.
    EXPECT_EQ(List->GetVerticalScrollBar()->GetBoundingBox().Extent.X, 0);
    EXPECT_EQ(List->GetHorizontalScrollBar()->GetBoundingBox().Extent.Y, 0);

    List->AddElement(new TestElement("A"));
    EXPECT_EQ(List->GetElementHeight(), 16);
    EXPECT_EQ(NameOf(List->GetFocusElement()), "A");
    // A row of another height is refused.
    auto* Taller = new TestElement("T");
    Taller->Height = 20;
    EXPECT_EQ(FailedAssertion([&] { List->AddElement(Taller); }), "ElementHeight == NewElement->GetHeight()");
}

TEST_F(ListTest, TheFocusAndTopRowsStayOnTheirElementsWhenRowsComeAndGo)
{
    // Two rows show.
    ShowList(1, "A(X) B C(Y Z) D", 200, 2 * 16 + 2 * Frame().Y);
    EXPECT_EQ(List->GetPageSize(), 2);
    List->SetFocusElement(Find(*List, "C"));
    List->SetTopIndex(2);
    EXPECT_EQ(Rows(*List), "A+ B >C+ D");

    // Rows added above the focus move it along; rows added below leave it.
    List->OpenElement(Find(*List, "A"));
    List->AddChildElement(Find(*List, "A"), new TestElement("W"));
    List->AddElement(new TestElement("E"));
    EXPECT_EQ(Rows(*List), "A- X W B >C+ D E");
    EXPECT_EQ(NameOf(List->GetElementAt(List->GetTopIndex(), ListGlyph::stVisible)), "C");

    // Closing the element whose subtree holds the focus and the top row moves both onto it.
    List->OpenElement(Find(*List, "C"));
    List->SetFocusElement(Find(*List, "Z"));
    List->SetTopIndex(List->GetElementIndex(Find(*List, "Y"), ListGlyph::stVisible));
    List->CloseElement(Find(*List, "C"));
    EXPECT_EQ(Rows(*List), "A- X W B >C+ D E");
    EXPECT_EQ(List->GetTopIndex(), 4);

    // Removing the only child closes the parent; removing the focus passes it to the row above.
    List->OpenElement(Find(*List, "C"));
    List->DeleteElement(Find(*List, "Y"));
    List->SetFocusElement(Find(*List, "D"));
    List->DeleteElement(Find(*List, "Z"));
    EXPECT_EQ(Rows(*List), "A- X W B C >D E");
    EXPECT_TRUE(Find(*List, "C")->IsClosed());
    List->DeleteElement(Find(*List, "D"));
    EXPECT_EQ(Rows(*List), "A- X W B >C E");
    List->SetFocusIndex(0);
    List->DeleteElement(Find(*List, "A"));
    EXPECT_EQ(Rows(*List), ">B C E");
    EXPECT_EQ(Find(*List, "X"), nullptr);
}

TEST_F(ListTest, TheWidestRowIsRecountedOnlyWhenItGoes)
{
    ShowList(0, "AAAAAA BB CCC", 400, 100);
    const int Indentation = 4;
    EXPECT_EQ(List->GetMaxWidth(), 60 + Indentation + FrameX);
    List->DeleteElement(Find(*List, "BB"));
    EXPECT_EQ(List->GetMaxWidth(), 60 + Indentation + FrameX);
    List->DeleteElement(Find(*List, "AAAAAA"));
    EXPECT_EQ(List->GetMaxWidth(), 30 + Indentation + FrameX);
    EXPECT_EQ(List->GetHorizontalScrollBar()->GetDocumentSize(), 30 + Indentation + FrameX);
    // In a tree, closing away the widest row does the same.
    List->RemoveAllElements();
    auto* Tree = new ListGlyph(1);
    AddOutline(*Tree, "A(BBBBBBB) C");
    Tree->OpenElement(Find(*Tree, "A"));
    EXPECT_EQ(Tree->GetMaxWidth(), 70 + 40 + FrameX);
    Tree->CloseElement(Find(*Tree, "A"));
    EXPECT_EQ(Tree->GetMaxWidth(), 10 + 24 + FrameX);
    EXPECT_EQ(Tree->GetFullWidth(), 70 + 40 + FrameX + 2 * 4 + 2 * FrameX + 16);
    delete Tree;
}

TEST_F(ListTest, ScrollingIntoViewMovesThePageTheLeastAmount)
{
    ShowList(0, "A B C D E F G H I J", 200, 3 * 16 + 2 * Frame().Y);
    ASSERT_EQ(List->GetPageSize(), 3);
    List->MakeIndexVisible(7);
    EXPECT_EQ(List->GetTopIndex(), 5);
    List->MakeIndexVisible(6);
    EXPECT_EQ(List->GetTopIndex(), 5);
    List->MakeIndexVisible(2);
    EXPECT_EQ(List->GetTopIndex(), 2);
    List->ScrollToBottom();
    EXPECT_EQ(List->GetTopIndex(), 7);
    List->ScrollPageUp();
    EXPECT_EQ(List->GetTopIndex(), 5);
    List->ScrollByLines(-1.9);
    EXPECT_EQ(List->GetTopIndex(), 4);
    List->ScrollDown(100);
    EXPECT_EQ(List->GetTopIndex(), 7);
    EXPECT_EQ(List->GetVerticalScrollBar()->GetSliderPosition(), 7);
    EXPECT_EQ(FailedAssertion([&] { List->SetTopIndex(8); }), "(0 <= NewTI) and (NewTI <= HVMax (0, NE-PS))");
    EXPECT_EQ(FailedAssertion([&] { List->MakeIndexVisible(10); }), "(0 <= ElementIndex) and (ElementIndex < NE)");
}

TEST_F(ListTest, IndentationAndHitZonesFollowTheModeAndTheNodeBitmaps)
{
    // Flat with a node bitmap set: rows at the margin, and the space left of them counts as the node column.
    ShowList(0, "A B");
    HVFListGlyphElement* A = Find(*List, "A");
    EXPECT_EQ(List->GetElementIndentation(A), 4);
    EXPECT_EQ(List->ClassifyPoint(FrameX + 4, 0, A), ListGlyph::hzElement);
    EXPECT_EQ(List->ClassifyPoint(FrameX + 1, 0, A), ListGlyph::hzNodeButton);
    EXPECT_EQ(List->ClassifyPoint(FrameX - 1, 0, A), ListGlyph::hzBeyondLeft);

    // A tree: one step per level after the node column.
    ListGlyph Tree(1);
    AddOutline(Tree, "A(B(C))");
    Tree.OpenAllElements();
    HVFListGlyphElement* C = Find(Tree, "C");
    EXPECT_EQ(Tree.GetElementIndentation(Find(Tree, "A")), 24);
    EXPECT_EQ(Tree.GetElementIndentation(C), 56);
    EXPECT_EQ(Tree.ClassifyPoint(FrameX + 56, 0, C), ListGlyph::hzElement);
    EXPECT_EQ(Tree.ClassifyPoint(FrameX + 55, 0, C), ListGlyph::hzNodeButton);
    EXPECT_EQ(Tree.ClassifyPoint(FrameX + 36, 0, C), ListGlyph::hzNodeButton);
    EXPECT_EQ(Tree.ClassifyPoint(FrameX + 35, 0, C), ListGlyph::hzIndentation);
    // Without node bitmaps the top level starts at two margins.
    Tree.SetNodeBitmapStyle(0);
    EXPECT_EQ(Tree.GetElementIndentation(Find(Tree, "A")), 8);
    EXPECT_EQ(Tree.GetElementIndentation(C), 40);
    EXPECT_EQ(Tree.ClassifyPoint(FrameX + 39, 0, C), ListGlyph::hzIndentation);
}

TEST_F(ListTest, ANarrowListShowsTheHorizontalBarWithSmallLines)
{
    ShowList(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 100, 100);
    ScrollBarGlyph* Bar = List->GetHorizontalScrollBar();
    EXPECT_GT(Bar->GetBoundingBox().Extent.Y, 0);
    EXPECT_EQ(List->GetVerticalScrollBar()->GetBoundingBox().Extent.X, 0);
    EXPECT_EQ(Bar->GetLineSize(), 8);
    EXPECT_EQ(Bar->GetDocumentSize(), 260 + 4 + FrameX);
    // The element area ends above the bar, and no row lies under it.
    EXPECT_EQ(List->GetElementArea().Extent.Y, 100 - 2 * Frame().Y - Bar->GetBoundingBox().Extent.Y);
    EXPECT_EQ(List->GetElementAtPoint(20, 100 - Frame().Y - 2), nullptr);
    // Scrolled, rows and hit zones move with it.
    List->ScrollRight();
    EXPECT_EQ(Bar->GetSliderPosition(), 8);
    EXPECT_EQ(List->GetElementRectangle(Find(*List, "ABCDEFGHIJKLMNOPQRSTUVWXYZ")).Origin.X, FrameX + 4 - 8);
    EXPECT_EQ(List->ClassifyPoint(FrameX, 0, Find(*List, "ABCDEFGHIJKLMNOPQRSTUVWXYZ")), ListGlyph::hzElement);
}

TEST_F(ListTest, OpeningAllOpensTheLevelsThatOpeningMakes)
{
    ShowList(1, "");
    auto* Root = new TestElement("R", 3);
    List->AddElement(Root);
    EXPECT_TRUE(Root->HasChildren());
    EXPECT_EQ(Root->GetFirstChild(), nullptr);
    List->OpenAllElements();
    // 1 + 3 + 3 x 2 + 3 x 2 x 1 rows.
    EXPECT_EQ(List->GetNumVisibleElements(), 16);
    EXPECT_EQ(List->CountVisibleDescendants(nullptr), 16);
    EXPECT_EQ(Root->CreateCalls, 1);
    // Made once: closing and opening again asks nobody.
    List->CloseAllElements();
    EXPECT_EQ(Rows(*List), ">R+");
    List->OpenElement(Root);
    Root->EnsureChildrenCreated();
    EXPECT_EQ(Root->CreateCalls, 1);
    EXPECT_EQ(Rows(*List), ">R- R.1+ R.2+ R.3+");
    // An element whose on-demand children never come cannot be opened.
    auto* Barren = new TestElement("B", 0);
    List->AddElement(Barren);
    EXPECT_EQ(FailedAssertion([&] { List->OpenElement(Barren); }), "OpenedElement->FirstChild");
}

TEST_F(ListTest, EditsOfTheWrongElementsAreRefused)
{
    ShowList(1, "A(B) C");
    ListGlyph Other(1);
    AddOutline(Other, "X");
    HVFListGlyphElement* B = Find(*List, "B");
    HVFListGlyphElement* X = Find(Other, "X");
    TestElement Stray("Y");
    const struct
    {
        std::function<void()> Edit;
        const char* Assertion;
    } Cases[] = {
        {[&] { List->OpenElement(X); }, "IsMember (OpenedElement, stAll)"},
        {[&] { List->CloseElement(Find(*List, "A")); }, "ClosedElement->IsOpen()"},
        {[&] { List->CloseElement(Find(*List, "C")); }, "ClosedElement->FirstChild"},
        {[&] { List->RemoveElement(X); }, "IsMember (RemovedElement, stAll)"},
        {[&] { List->AddChildElement(X, &Stray); }, "IsMember (ExistingElement, stAll)"},
        {[&] { List->SetFocusElement(B); }, "IsMember (Element, stVisible)"},
        {[&] { List->SelectElement(X, true); }, "IsMember (Element, stAll)"},
        {[&] { List->SetControllerType(2); }, "Type == 0 or Type == 1"},
        {[&] { List->GetElementIndex(X, ListGlyph::stAll); }, "SearchElement"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(FailedAssertion(Case.Edit), Case.Assertion);
    List->OpenElement(Find(*List, "A"));
    EXPECT_EQ(FailedAssertion([&] { List->OpenElement(Find(*List, "A")); }), "OpenedElement->IsClosed()");
}

TEST_F(ListTest, WalksAgreeWithTheOrderOfTheTree)
{
    ShowList(1, "A(B(C D) E) F(G) H");
    List->OpenElement(Find(*List, "A"));
    const std::vector<std::string> All = {"A", "B", "C", "D", "E", "F", "G", "H"};
    const std::vector<std::string> Visible = {"A", "B", "E", "F", "H"};
    for (int Type : {ListGlyph::stAll, ListGlyph::stVisible})
    {
        const auto& Order = Type == ListGlyph::stAll ? All : Visible;
        HVFListGlyphElement* Previous = nullptr;
        for (size_t I = 0; I < Order.size(); ++I)
        {
            HVFListGlyphElement* E = List->GetElementAt(static_cast<int>(I), Type);
            EXPECT_EQ(NameOf(E), Order[I]);
            EXPECT_EQ(List->GetElementIndex(E, Type), static_cast<int>(I));
            EXPECT_EQ(List->GetPreviousElement(E, Type), Previous);
            EXPECT_TRUE(List->IsMember(E, Type));
            Previous = E;
        }
    }
    EXPECT_FALSE(List->IsMember(Find(*List, "C"), ListGlyph::stVisible));
    EXPECT_EQ(List->GetPreviousElement(Find(*List, "C"), ListGlyph::stVisible), nullptr);
    EXPECT_EQ(List->GetElementDepth(Find(*List, "D")), 2);
    EXPECT_EQ(List->CountVisibleDescendants(Find(*List, "A")), 2);
    // A removed subtree belongs to nobody.
    HVFListGlyphElement* B = Find(*List, "B");
    HVFListGlyphElement* D = Find(*List, "D");
    List->RemoveElement(B);
    EXPECT_FALSE(List->IsMember(D, ListGlyph::stAll));
    EXPECT_FALSE(List->IsMember(B, ListGlyph::stAll));
    EXPECT_EQ(Rows(*List), ">A- E F+ H");
    delete B;
}

TEST_F(ListTest, DestroyingADeepSubtreeDestroysEveryDescendantOnce)
{
    int Destroyed = 0;
    // Deep enough that destroying it recursively would exhaust the stack.
    constexpr int Depth = 200000;
    auto* Root = new TestElement("R", 0, &Destroyed);
    HVFListGlyphElement* Deepest = Root;
    for (int I = 0; I < Depth; ++I)
    {
        auto* Child = new TestElement("c", 0, &Destroyed);
        Deepest->AddChild(Child);
        if (I % 2 == 0)
            Deepest->AddChild(new TestElement("s", 0, &Destroyed));
        Deepest = Child;
    }
    ShowList(1, "");
    List->AddElement(Root);
    EXPECT_EQ(List->ComputeMaximumWidth(nullptr, false), 10 + 24 + 16 * Depth + FrameX);
    delete Host;
    Host = nullptr;
    EXPECT_EQ(Destroyed, 1 + Depth + Depth / 2);
}

// Element is Ancestor or lies below it.
bool IsInSubtree(HVFListGlyphElement* Element, HVFListGlyphElement* Ancestor)
{
    for (; Element; Element = Element->GetParent())
        if (Element == Ancestor)
            return true;
    return false;
}

// Random edits on a small tree, each followed by a recount of what the list keeps: the row count, the focus and
// top elements (which stay where they were, or move as closing and removal promise), and the widest row.
TEST_F(ListTest, RandomEditsKeepTheCountsRight)
{
    ShowList(1, "", 200, 5 * 16 + 2 * Frame().Y);
    HVQuickUniformDistributionRandomGenerator Random(12345);
    int NextName = 0;
    std::vector<HVFListGlyphElement*> Members;
    const auto Pick = [&]() { return Members[Random.GetNextInteger(static_cast<int>(Members.size()))]; };
    for (int Step = 0; Step < 4000; ++Step)
    {
        const int Action = Members.empty() ? 0 : static_cast<int>(Random.GetNextInteger(8));
        // A look-up anywhere first, so that the list's remembered position is anywhere when the edit comes.
        if (not List->IsEmpty())
            List->GetElementAt(static_cast<int>(Random.GetNextInteger(List->GetNumVisibleElements())),
                               ListGlyph::stVisible);
        HVFListGlyphElement* FocusBefore = List->GetFocusElement();
        HVFListGlyphElement* TopBefore = List->GetElementAt(List->GetTopIndex(), ListGlyph::stVisible);
        switch (Action)
        {
        case 0:
        case 1:
        {
            auto* E = new TestElement(std::string(1 + Random.GetNextInteger(12), 'n') + std::to_string(NextName++));
            if (Action == 0 or Members.size() < 3)
                List->AddElement(E);
            else
                List->AddChildElement(Pick(), E);
            Members.push_back(E);
            break;
        }
        case 2:
        case 3: List->TryOpenElement(Pick()); break;
        case 4:
        {
            // A focus or top row inside the closed subtree moves onto the closed element; half the time it is the
            // focus element's parent that closes.
            HVFListGlyphElement* E = Pick();
            if (FocusBefore and FocusBefore->GetParent() and Random.GetNextInteger(2) == 0)
                E = FocusBefore->GetParent();
            if (E->IsOpen() and List->IsElementVisible(E))
            {
                if (IsInSubtree(FocusBefore, E))
                    FocusBefore = E;
                if (IsInSubtree(TopBefore, E))
                    TopBefore = E;
            }
            List->TryCloseElement(E);
            // The top row may move up when the end of the list comes into the page.
            TopBefore = nullptr;
            break;
        }
        case 5:
        {
            // A focus inside the removed subtree passes to the row above it, or to the first row; a third of the
            // time it is the focus element that goes.
            HVFListGlyphElement* E = FocusBefore and Random.GetNextInteger(3) == 0 ? FocusBefore : Pick();
            HVFListGlyphElement* Above = List->GetPreviousElement(E, ListGlyph::stVisible);
            const bool FocusGoes = IsInSubtree(FocusBefore, E) and List->IsElementVisible(E);
            Members.erase(std::remove_if(Members.begin(), Members.end(),
                                         [E](HVFListGlyphElement* M) { return IsInSubtree(M, E); }),
                          Members.end());
            List->DeleteElement(E);
            if (FocusGoes)
                FocusBefore = Above ? Above : List->GetFirstElement();
            TopBefore = nullptr;
            break;
        }
        case 6:
            if (not List->IsEmpty())
                List->SetFocusIndex(static_cast<int>(Random.GetNextInteger(List->GetNumVisibleElements())));
            FocusBefore = List->GetFocusElement();
            TopBefore = List->GetElementAt(List->GetTopIndex(), ListGlyph::stVisible);
            break;
        default:
            List->ScrollDown(static_cast<int>(Random.GetNextInteger(7)) - 3);
            TopBefore = List->GetElementAt(List->GetTopIndex(), ListGlyph::stVisible);
        }
        // The recount, by a plain walk.
        int Count = 0;
        int Widest = 1;
        for (HVFListGlyphElement* E = List->GetFirstElement(); E; E = List->GetNextElement(E, ListGlyph::stVisible))
        {
            ++Count;
            Widest = std::max(Widest, E->GetWidth() + 24 + 16 * List->GetElementDepth(E) + FrameX);
        }
        ASSERT_EQ(List->GetNumVisibleElements(), Count) << "step " << Step;
        ASSERT_GE(List->GetMaxWidth(), Widest) << "step " << Step;
        ASSERT_LE(List->GetFocusIndex(), std::max(0, Count - 1));
        ASSERT_LE(List->GetTopIndex(), std::max(0, Count - List->GetPageSize()));
        if (FocusBefore)
        {
            ASSERT_EQ(List->GetFocusElement(), FocusBefore) << "step " << Step;
        }
        if (TopBefore)
        {
            ASSERT_EQ(List->GetElementAt(List->GetTopIndex(), ListGlyph::stVisible), TopBefore) << "step " << Step;
        }
        // Every member's index agrees with a walk from the first element.
        int Index = 0;
        for (HVFListGlyphElement* E = List->GetFirstElement(); E; E = List->GetNextElement(E, ListGlyph::stVisible))
            ASSERT_EQ(List->GetElementIndex(E, ListGlyph::stVisible), Index++) << "step " << Step;
    }
}

} // namespace

// The list's tree and its bookkeeping, layout, drawing, hit testing and scrolling.
#include "lib/controls/HVF_ListGlyph.h"

#include "lib/controls/HVF_ListGlyphController.h"
#include "lib/controls/HVF_ListGlyphNodeBitmapSet.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"

#include <algorithm>

namespace {

// A pre-order walk that knows the depth of where it is, so that rows are measured without climbing to the root.
struct DepthWalk
{
    HVFListGlyphElement* Element;
    int Depth;

    // The pre-order successor over all or only open elements, staying inside Boundary's subtree (the whole list
    // for null); null at the end.
    void Advance(int aSearchType, const HVFListGlyphElement* Boundary)
    {
        // Goes down to the first child where the search may enter it, else climbs until some level
        // has a next sibling. The climb stops at Boundary without looking at its siblings, which
        // keeps the walk inside the subtree. From a last grandchild at depth 2, whose parent is a
        // last child too and whose top-level ancestor has a next sibling, it climbs two levels and
        // arrives at depth 0.
        HVFListGlyphElement* E = Element;
        if (E->GetFirstChild() and (E->IsOpen() or aSearchType == ListGlyph::stAll))
        {
            Element = E->GetFirstChild();
            ++Depth;
            return;
        }
        for (; E and E != Boundary; E = E->GetParent(), --Depth)
            if (E->GetNextSibling())
            {
                Element = E->GetNextSibling();
                return;
            }
        Element = nullptr;
    }
};

// The walk's step where the depth does not matter.
HVFListGlyphElement* Successor(HVFListGlyphElement* E, int aSearchType, const HVFListGlyphElement* Boundary)
{
    DepthWalk At{E, 0};
    At.Advance(aSearchType, Boundary);
    return At.Element;
}

} // namespace

// ---- Construction and settings ------------------------------------------------------------------------------------

ListGlyph::ListGlyph(int aTreeMode)
    : TreeMode(aTreeMode), Margin(static_cast<int>(HVFGetSizeMetric(smSpacing4).X)),
      IndentStep(static_cast<int>(HVFGetSizeMetric(smSpacing16).X))
{
    SetNodeBitmapStyle(2);
    SetControllerType(0);
    auto* Vertical = new VerticalScrollBarGlyph(1, 1, 1, 0, true);
    auto* Horizontal = new HorizontalScrollBarGlyph(1, 1, 1, 0, true);
    // The order of the children matters: GetVerticalScrollBar takes the first child and
    // GetHorizontalScrollBar its next sibling.
    AddChild(Vertical);
    AddChild(Horizontal);
    Vertical->SetNotifyWhileDragging(true);
    Horizontal->SetNotifyWhileDragging(true);
    // The list itself ends the focus path: keys are its own, not its bars'.
    SetFocusChild(nullptr);
}

ListGlyph::~ListGlyph()
{
    StopNotificationDelayTimer();
    // The running autoscroll timer may belong to another list, whose scrolling must go on, so it
    // is stopped only when it runs for this one.
    if (HVFListGlyphAutoscrollTimer* Running = HVFListGlyphAutoscrollTimer::GetRunning();
        Running and Running->GetList() == this)
        HVFListGlyphAutoscrollTimer::Stop();
    DestroyElements();
}

HVRColor ListGlyph::Cust_GetBackgroundColor()
{
    return HVFGetColorMetric(cmDefaultBackground);
}

HVRColor ListGlyph::Cust_GetTreeLineColor()
{
    return HVFGetColorMetric(IsEnabled() ? cmFieldText : cm3DShadow);
}

void ListGlyph::SetNodeBitmapStyle(int Style)
{
    // Style 0 drops the node bitmaps, which also narrows the indentation of tree rows by one step;
    // a style for which no set is returned keeps the present one.
    if (Style == 0)
        NodeBitmapSet = nullptr;
    else if (HVFListGlyphNodeBitmapSet* Set = HVFGetSharedListGlyphNodeBitmapSet(Style))
        NodeBitmapSet = Set;
}

void ListGlyph::SetControllerType(int Type)
{
    HVAssertText(Type == 0 or Type == 1, "Type == 0 or Type == 1");
    // The new controller is built before the old one is given up, so this must not be called from
    // code that goes on using the old controller.
    if (Type == 1)
        Controller = std::make_unique<HVFMaintainIndentLevelListGlyphController>(this);
    else
        Controller = std::make_unique<HVFRegularListGlyphController>(this);
}

ScrollBarGlyph* ListGlyph::GetVerticalScrollBar() const
{
    Glyph* Child = GetFirstChild();
    HVAssertText(dynamic_cast<VerticalScrollBarGlyph*>(Child), "dynamic_cast <VerticalScrollBarGlyph*> (Child)");
    return static_cast<ScrollBarGlyph*>(Child);
}

ScrollBarGlyph* ListGlyph::GetHorizontalScrollBar() const
{
    Glyph* Child = GetFirstChild();
    HVAssertText(Child and dynamic_cast<HorizontalScrollBarGlyph*>(Child->GetNextSibling()),
                 "dynamic_cast <HorizontalScrollBarGlyph*> (Child->Sibling)");
    return static_cast<ScrollBarGlyph*>(Child->GetNextSibling());
}

const HVRTransparentBitmap& ListGlyph::GetNodeBitmap(const ElementDrawState& State) const
{
    HVAssert(NodeBitmapSet);
    return NodeBitmapSet->GetNodeBitmap(State);
}

// ---- Index hint ---------------------------------------------------------------------------------------------------

int ListGlyph::FindVisibleIndex(HVFListGlyphElement* Element) const
{
    // The hint is one remembered pair of a visible element and its row index. It is a cache that
    // even const methods move, and a change to the rows must keep it true through NoteRowsInserted
    // and NoteRowsRemoved, or later lookups that start from it go wrong.
    if (Element == nullptr or not IsElementVisible(Element))
        return -1;
    if (Element == HintElement)
        return HintIndex;
    // Two walks side by side: one from the first element, one from the hint. The first stops at the hint, beyond
    // which the second one finds the element; so the cost is at most twice the shorter distance.
    HVFListGlyphElement* FromStart = First;
    int StartIndex = 0;
    HVFListGlyphElement* FromHint = HintElement;
    int Index = HintIndex;
    while (FromStart or FromHint)
    {
        if (FromStart == Element or FromHint == Element)
        {
            HintElement = Element;
            HintIndex = FromStart == Element ? StartIndex : Index;
            return HintIndex;
        }
        if (FromStart)
        {
            if (FromStart == HintElement)
                FromStart = nullptr;
            else
            {
                FromStart = Successor(FromStart, stVisible, nullptr);
                ++StartIndex;
            }
        }
        if (FromHint)
        {
            FromHint = Successor(FromHint, stVisible, nullptr);
            ++Index;
        }
    }
    return -1;
}

void ListGlyph::NoteRowsInserted(int Index, int Count)
{
    if (HintElement and HintIndex >= Index)
        HintIndex += Count;
}

void ListGlyph::NoteRowsRemoved(int Index, int Count)
{
    if (HintElement == nullptr or HintIndex < Index)
        return;
    // A hint below the removed rows moves up by their count; one among them is dropped, because
    // its element is no longer shown.
    if (HintIndex >= Index + Count)
        HintIndex -= Count;
    else
        HintElement = nullptr;
}

// ---- Tree edits ---------------------------------------------------------------------------------------------------

bool ListGlyph::AssertMember(HVFListGlyphElement* Element, const char* Text) const
{
    const bool Member = IsMember(Element, stAll);
    HVAssertText(Member, Text);
    return Member;
}

// Rows are placed and hit by multiplying and dividing with this one height, so mixed heights would
// put elements on the wrong rows. An element's height must be at least 1, since Layout and
// GetElementAtPoint divide by it.
void ListGlyph::CheckRowHeight(HVFListGlyphElement* NewElement)
{
    // The first element fixes the row height; a list whose rows are 1 pixel high takes the next one's.
    if (ElementHeight == 1)
        ElementHeight = NewElement->GetHeight();
    else
        HVAssertText(ElementHeight == NewElement->GetHeight(), "ElementHeight == NewElement->GetHeight()");
}

void ListGlyph::RowsInserted(int Position, int Count)
{
    // The focus and top rows stay on their elements; a list that was empty keeps them on its first row.
    const bool WasEmpty = NE == 0;
    // NE changes first because both clamps read it. With Position 4 and Count 2, a focus on row 4
    // moves to row 6 and one on row 3 stays.
    NE += Count;
    NoteRowsInserted(Position, Count);
    if (not WasEmpty)
    {
        if (FI >= Position)
            FI += Count;
        if (TI >= Position)
            TI += Count;
    }
    FI = ClampFocusIndex(FI);
    TI = ClampTopIndex(TI);
}

// The caller must already have unlinked or closed the rows: when no row of the widest width is
// left, MeasureAllShownRows walks the tree as it now stands.
void ListGlyph::RowsRemoved(int Position, int Count, int Replacement)
{
    NE -= Count;
    NoteRowsRemoved(Position, Count);
    // With rows 4 to 6 removed, index 8 becomes 5 and index 5 becomes Replacement. A Replacement
    // of -1, from removing row 0, is brought to 0 by the clamps.
    const auto Follow = [&](int Index) {
        if (Index >= Position + Count)
            return Index - Count;
        return Index >= Position ? Replacement : Index;
    };
    TI = ClampTopIndex(Follow(TI));
    FI = ClampFocusIndex(Follow(FI));
    if (WidestCount <= 0)
        MeasureAllShownRows();
}

void ListGlyph::RowsChanged()
{
    // Comes last in an edit, since UpdateScrollBars works from the new NE and MaxWidth and settles
    // PS and TI.
    Invalidate();
    UpdateScrollBars();
}

void ListGlyph::AddElement(HVFListGlyphElement* NewElement)
{
    NewElement->Parent = nullptr;
    NewElement->NextSibling = nullptr;
    HVFListGlyphElement::AppendSibling(First, Last, NewElement);
    // Every visible row comes before a new last top-level element.
    ElementAdded(NewElement, NE);
}

void ListGlyph::AddChildElement(HVFListGlyphElement* ExistingElement, HVFListGlyphElement* NewElement)
{
    if (not AssertMember(ExistingElement, "IsMember (ExistingElement, stAll)"))
        return;
    // Where the new rows go, found before linking: right after the old last child's shown subtree, or right after
    // the parent.
    int Position = -1;
    // Position stays -1 when the parent is closed or hidden: the element is linked but no row
    // appears. If the old last child is on row 5 and shows two descendants, the new row is 8.
    if (ExistingElement->IsOpen() and IsElementVisible(ExistingElement))
    {
        if (HVFListGlyphElement* Previous = ExistingElement->LastChild)
            Position = FindVisibleIndex(Previous) + CountVisibleDescendants(Previous) + 1;
        else
            Position = FindVisibleIndex(ExistingElement) + 1;
    }
    NewElement->NextSibling = nullptr;
    ExistingElement->AddChild(NewElement);
    ElementAdded(NewElement, Position);
}

// Both ways of adding end here, after linking. A Position below 0 means the element is not shown,
// so neither the row counts nor the widths change; its width is noted when it comes into view.
void ListGlyph::ElementAdded(HVFListGlyphElement* NewElement, int Position)
{
    CheckRowHeight(NewElement);
    if (Position < 0)
        return;
    RowsInserted(Position, CountVisibleDescendants(NewElement) + 1);
    // The new element becomes the hint, so adding the next child of the same open parent finds the
    // old last child at once.
    HintElement = NewElement;
    HintIndex = Position;
    MeasureShownRows(NewElement, true);
    RowsChanged();
}

HVFListGlyphElement* ListGlyph::GetPreviousSibling(HVFListGlyphElement* Element) const
{
    HVFListGlyphElement* Sibling = Element->Parent ? Element->Parent->FirstChild : First;
    if (Sibling == Element)
        return nullptr;
    while (Sibling and Sibling->NextSibling != Element)
        Sibling = Sibling->NextSibling;
    return Sibling;
}

// Unlinks the element with its subtree but does not delete it; the caller then holds it.
void ListGlyph::RemoveElement(HVFListGlyphElement* RemovedElement)
{
    if (not AssertMember(RemovedElement, "IsMember (RemovedElement, stAll)"))
        return;
    // Position must be found while the element is still linked, and the widths are given back
    // before RowsRemoved tests WidestCount.
    const int Position = FindVisibleIndex(RemovedElement);
    if (Position >= 0)
        ForgetShownRows(RemovedElement, true);

    HVFListGlyphElement* Parent = RemovedElement->Parent;
    HVFListGlyphElement* Previous = GetPreviousSibling(RemovedElement);
    HVFListGlyphElement*& FirstLink = Parent ? Parent->FirstChild : First;
    HVFListGlyphElement*& LastLink = Parent ? Parent->LastChild : Last;
    if (Previous)
        Previous->NextSibling = RemovedElement->NextSibling;
    else
        FirstLink = RemovedElement->NextSibling;
    if (LastLink == RemovedElement)
        LastLink = Previous;
    // A parent keeps the open flag only while it has children.
    if (Parent and Parent->FirstChild == nullptr)
        Parent->Open = false;
    // The subtree keeps its own links and open flags, so its shown rows can still be counted
    // below.
    RemovedElement->Parent = nullptr;
    RemovedElement->NextSibling = nullptr;
    if (Position < 0)
        return;
    // A removed focus passes to the row above, or to the first row.
    RowsRemoved(Position, CountVisibleDescendants(RemovedElement) + 1, Position - 1);
    RowsChanged();
}

void ListGlyph::DeleteElement(HVFListGlyphElement* Element)
{
    // The deletion happens when this owner goes out of scope, after RemoveElement has unlinked the
    // element and finished its counting.
    std::unique_ptr<HVFListGlyphElement> Deleted(Element);
    RemoveElement(Element);
}

// Clears the links before the first delete, so the list no longer refers to elements being
// destroyed. The counts are left as they were: the destructor needs none of them, and
// RemoveAllElements sets them anew.
void ListGlyph::DestroyElements()
{
    HVFListGlyphElement* Element = First;
    First = Last = nullptr;
    HintElement = nullptr;
    while (Element)
    {
        HVFListGlyphElement* Next = Element->NextSibling;
        delete Element;
        Element = Next;
    }
}

void ListGlyph::RemoveAllElements()
{
    DestroyElements();
    // Back to the values of a list without rows. An ElementHeight of 1 lets the next element set
    // the row height in CheckRowHeight; RowsChanged then works out PS from the real area.
    NE = 0;
    PS = 1;
    FI = 0;
    TI = 0;
    MaxWidth = 1;
    WidestCount = 0;
    ElementHeight = 1;
    RowsChanged();
}

// ---- Opening and closing ------------------------------------------------------------------------------------------

void ListGlyph::OpenElement(HVFListGlyphElement* OpenedElement)
{
    if (AssertMember(OpenedElement, "IsMember (OpenedElement, stAll)"))
        OpenMember(OpenedElement);
}

void ListGlyph::OpenMember(HVFListGlyphElement* OpenedElement)
{
    HVAssertText(OpenedElement->IsClosed(), "OpenedElement->IsClosed()");
    if (OpenedElement->IsOpen())
        return;
    // Must come before the test for a first child, since it can be what makes the children. An
    // element still childless stays closed.
    OpenedElement->EnsureChildrenCreated();
    HVAssertText(OpenedElement->FirstChild, "OpenedElement->FirstChild");
    if (OpenedElement->FirstChild == nullptr)
        return;
    // Where the rows go, found while the tree still has its old shape.
    const int Position = FindVisibleIndex(OpenedElement);
    OpenedElement->Open = true;
    if (Position < 0)
        return;
    // Runs after the flag is set, because CountVisibleDescendants gives 0 for a closed element.
    RowsInserted(Position + 1, CountVisibleDescendants(OpenedElement));
    MeasureShownRows(OpenedElement, false);
    RowsChanged();
}

void ListGlyph::CloseElement(HVFListGlyphElement* ClosedElement)
{
    if (AssertMember(ClosedElement, "IsMember (ClosedElement, stAll)"))
        CloseMember(ClosedElement);
}

void ListGlyph::CloseMember(HVFListGlyphElement* ClosedElement)
{
    HVAssertText(ClosedElement->FirstChild, "ClosedElement->FirstChild");
    HVAssertText(ClosedElement->IsOpen(), "ClosedElement->IsOpen()");
    if (ClosedElement->FirstChild == nullptr or ClosedElement->IsClosed())
        return;
    const int Position = FindVisibleIndex(ClosedElement);
    int Removed = 0;
    if (Position >= 0)
    {
        // Counted and forgotten while still open; once the flag is cleared both would find no
        // rows, and NE and WidestCount would stay too high.
        Removed = CountVisibleDescendants(ClosedElement);
        ForgetShownRows(ClosedElement, false);
    }
    ClosedElement->Open = false;
    if (Position < 0)
        return;
    // A focus or top row inside the subtree moves onto the closed element.
    RowsRemoved(Position + 1, Removed, Position);
    RowsChanged();
}

void ListGlyph::TryOpenElement(HVFListGlyphElement* Element)
{
    if (Element->HasChildren() and Element->IsClosed())
        OpenElement(Element);
}

void ListGlyph::TryCloseElement(HVFListGlyphElement* Element)
{
    if (Element->HasChildren() and Element->IsOpen())
        CloseElement(Element);
}

void ListGlyph::ToggleElement(HVFListGlyphElement* Element)
{
    if (not Element->HasChildren())
        return;
    if (Element->IsOpen())
        CloseElement(Element);
    else
        OpenElement(Element);
}

void ListGlyph::SetAllElementsOpen(bool OpenAll)
{
    // The walk visits members only, and goes on into the children that opening has just made.
    for (HVFListGlyphElement* E = First; E; E = Successor(E, stAll, nullptr))
    {
        // Closing goes from parents to children, so a nested element is already hidden when its
        // turn comes and only its flag changes. Elements already in the wanted state are passed
        // over, as OpenMember and CloseMember assert the opposite state.
        if (E->IsOpen() == OpenAll or not E->HasChildren())
            continue;
        if (OpenAll)
            OpenMember(E);
        else
            CloseMember(E);
    }
}

void ListGlyph::OpenAncestors(HVFListGlyphElement* Element)
{
    // Goes from the nearest parent outwards. While an outer ancestor is closed, opening an inner
    // one changes only its flag; the rows appear together when the outermost closed one opens.
    for (HVFListGlyphElement* Ancestor = Element->Parent; Ancestor; Ancestor = Ancestor->Parent)
        TryOpenElement(Ancestor);
}

// ---- Walks and queries --------------------------------------------------------------------------------------------

HVFListGlyphElement* ListGlyph::GetRoot(HVFListGlyphElement* Element)
{
    while (Element->Parent)
        Element = Element->Parent;
    return Element;
}

HVFListGlyphElement* ListGlyph::GetLastDescendant(HVFListGlyphElement* Element, int aSearchType)
{
    while (Element->LastChild and (Element->Open or aSearchType == stAll))
        Element = Element->LastChild;
    return Element;
}

HVFListGlyphElement* ListGlyph::GetNextElement(HVFListGlyphElement* Element, int aSearchType) const
{
    HVAssert(Element);
    return Element ? Successor(Element, aSearchType, nullptr) : nullptr;
}

HVFListGlyphElement* ListGlyph::GetPreviousElement(HVFListGlyphElement* Element, int aSearchType) const
{
    // What a walk from the first element would meet just before it, found from its neighbours.
    if (not IsMember(Element, aSearchType))
        return nullptr;
    // The element before is the deepest last one under the previous sibling, or the parent when
    // there is no such sibling. The very first element has neither and gives null.
    if (HVFListGlyphElement* Previous = GetPreviousSibling(Element))
        return GetLastDescendant(Previous, aSearchType);
    return Element->Parent;
}

bool ListGlyph::IsMember(HVFListGlyphElement* Element, int aSearchType) const
{
    if (Element == nullptr)
        return false;
    // Parent links lead to a top-level element, which must be one of this list's.
    const HVFListGlyphElement* Root = GetRoot(Element);
    const HVFListGlyphElement* Top = First;
    while (Top and Top != Root)
        Top = Top->NextSibling;
    if (Top == nullptr)
        return false;
    return aSearchType == stAll or IsElementVisible(Element);
}

HVFListGlyphElement* ListGlyph::GetElementAt(int Index, int aSearchType) const
{
    if (First == nullptr)
        return nullptr;
    HVFListGlyphElement* Element = First;
    int Steps = Index;
    // The walk goes forwards only, so the hint helps just for its own row and those below. With
    // the hint at row 40, row 43 takes 3 steps, while row 39 takes 39 from the first element.
    const bool FromHint = aSearchType == stVisible and HintElement and Index >= HintIndex;
    if (FromHint)
    {
        Element = HintElement;
        Steps = Index - HintIndex;
    }
    for (; Element and Steps > 0; --Steps)
        Element = Successor(Element, aSearchType, nullptr);
    HVAssert(Element);
    // A negative index ends on the first element without a step, so it must not be stored with the
    // hint.
    if (Element and aSearchType == stVisible and Index >= 0)
    {
        HintElement = Element;
        HintIndex = Index;
    }
    return Element;
}

int ListGlyph::GetElementIndex(HVFListGlyphElement* SearchElement, int aSearchType) const
{
    int Index = -1;
    if (aSearchType == stVisible)
        Index = FindVisibleIndex(SearchElement);
    else
    {
        int Steps = 0;
        for (HVFListGlyphElement* E = First; E; E = Successor(E, stAll, nullptr), ++Steps)
            if (E == SearchElement)
            {
                Index = Steps;
                break;
            }
    }
    HVAssertText(Index >= 0, "SearchElement");
    return std::max(Index, 0);
}

bool ListGlyph::IsElementVisible(HVFListGlyphElement* Element) const
{
    for (HVFListGlyphElement* Ancestor = Element->Parent; Ancestor; Ancestor = Ancestor->Parent)
        if (not Ancestor->Open)
            return false;
    return true;
}

int ListGlyph::GetElementDepth(HVFListGlyphElement* Element) const
{
    int Depth = 0;
    for (HVFListGlyphElement* Ancestor = Element->Parent; Ancestor; Ancestor = Ancestor->Parent)
        ++Depth;
    return Depth;
}

// The element itself is not counted, and null counts the shown rows of the whole list. The
// element's own ancestors are not looked at, so the number also holds for a hidden or unlinked
// subtree.
int ListGlyph::CountVisibleDescendants(HVFListGlyphElement* Element) const
{
    int Count = 0;
    if (Element == nullptr)
    {
        for (HVFListGlyphElement* E = First; E; E = Successor(E, stVisible, nullptr))
            ++Count;
        return Count;
    }
    if (Element->IsClosed())
        return 0;
    for (HVFListGlyphElement* E = Successor(Element, stVisible, Element); E; E = Successor(E, stVisible, Element))
        ++Count;
    return Count;
}

int ListGlyph::GetElementIndentation(HVFListGlyphElement* Element) const
{
    return GetIndentationAtDepth(TreeMode == 1 ? GetElementDepth(Element) : 0);
}

int ListGlyph::GetIndentationAtDepth(int Depth) const
{
    // Outside tree mode the margin alone is used. With IndentStep 16 and Margin 4, depth 2 gives 3
    // * 16 + 8 = 56 with node bitmaps and 2 * 16 + 8 = 40 without; the extra step is the bitmap's
    // own column.
    if (TreeMode != 1)
        return Margin;
    return (NodeBitmapSet ? Depth + 1 : Depth) * IndentStep + 2 * Margin;
}

HVFPoint ListGlyph::GetFrameThickness() const
{
    return HVFCanvas::GetFrameThickness(GetFrameStyle());
}

int ListGlyph::ComputeMaximumWidth(HVFListGlyphElement* Element, bool VisibleOnly)
{
    const int Walk = VisibleOnly ? stVisible : stAll;
    const int FrameX = static_cast<int>(GetFrameThickness().X);
    const auto RowWidth = [&](const DepthWalk& At) {
        return At.Element->GetWidth() + GetIndentationAtDepth(At.Depth) + FrameX;
    };
    int Widest = 0;
    if (Element == nullptr)
    {
        for (DepthWalk At{First, 0}; At.Element; At.Advance(Walk, nullptr))
            Widest = std::max(Widest, RowWidth(At));
        return Widest;
    }
    DepthWalk At{Element, GetElementDepth(Element)};
    Widest = RowWidth(At);
    if (VisibleOnly and Element->IsClosed())
        return Widest;
    for (At.Advance(Walk, Element); At.Element; At.Advance(Walk, Element))
        Widest = std::max(Widest, RowWidth(At));
    return Widest;
}

// Keeps MaxWidth as the widest shown row and WidestCount as the number of rows that have it. Rows
// of 50, 80 and 80 give 80 and 2; a row of 90 then gives 90 and 1. The width is stored in the
// element, because ForgetShownRows must compare the very number that was counted here.
void ListGlyph::NoteRowWidth(HVFListGlyphElement* Element, int Depth, int FrameX)
{
    const int Width = Element->GetWidth() + GetIndentationAtDepth(Depth) + FrameX;
    Element->RowWidth = Width;
    if (Width > MaxWidth)
    {
        MaxWidth = Width;
        WidestCount = 1;
    }
    else if (Width == MaxWidth)
        ++WidestCount;
}

// IncludeElement is true for an added element and false for an opened one, whose own row was
// counted before. Counting it twice would keep WidestCount above 0 after the last widest row is
// gone.
void ListGlyph::MeasureShownRows(HVFListGlyphElement* Element, bool IncludeElement)
{
    const int FrameX = static_cast<int>(GetFrameThickness().X);
    DepthWalk At{Element, GetElementDepth(Element)};
    if (IncludeElement)
        NoteRowWidth(Element, At.Depth, FrameX);
    if (Element->IsClosed())
        return;
    for (At.Advance(stVisible, Element); At.Element; At.Advance(stVisible, Element))
        NoteRowWidth(At.Element, At.Depth, FrameX);
}

// MaxWidth is not lowered here; RowsRemoved does that by measuring again when WidestCount falls to
// 0.
void ListGlyph::ForgetShownRows(HVFListGlyphElement* Element, bool IncludeElement)
{
    // By the widths noted when the rows came: nothing is measured for rows that go.
    if (IncludeElement and Element->RowWidth == MaxWidth)
        --WidestCount;
    if (Element->IsClosed())
        return;
    for (HVFListGlyphElement* E = Successor(Element, stVisible, Element); E; E = Successor(E, stVisible, Element))
        if (E->RowWidth == MaxWidth)
            --WidestCount;
}

void ListGlyph::MeasureAllShownRows()
{
    MaxWidth = 1;
    WidestCount = 0;
    const int FrameX = static_cast<int>(GetFrameThickness().X);
    for (DepthWalk At{First, 0}; At.Element; At.Advance(stVisible, nullptr))
        NoteRowWidth(At.Element, At.Depth, FrameX);
}

int ListGlyph::GetFullWidth()
{
    return static_cast<int>(ComputeMaximumWidth(nullptr, false) + 2 * Margin + 2 * GetFrameThickness().X +
                            HVFGetSizeMetric(smScrollBarThickness).X);
}

bool ListGlyph::IsVerticalBarShown() const
{
    return GetVerticalScrollBar()->GetBoundingBox().Extent.X > 0;
}

bool ListGlyph::IsHorizontalBarShown() const
{
    return GetHorizontalScrollBar()->GetBoundingBox().Extent.Y > 0;
}

int ListGlyph::GetHorizontalScroll() const
{
    return GetHorizontalScrollBar()->GetSliderPosition();
}

HVFRectangle ListGlyph::GetElementArea() const
{
    // Reads the boxes the bars have now, so it is right only after UpdateScrollBars has placed
    // them.
    const HVFPoint T = GetFrameThickness();
    HVFRectangle Area = GetLocalBoundingBox();
    Area.Deflate(T.X, T.Y);
    Area.ShrinkRight(GetVerticalScrollBar()->GetBoundingBox().Extent.X);
    Area.ShrinkBottom(GetHorizontalScrollBar()->GetBoundingBox().Extent.Y);
    return Area;
}

HVFRectangle ListGlyph::GetElementRectangle(HVFListGlyphElement* Element) const
{
    const int Index = FindVisibleIndex(Element);
    if (Index < TI or Index >= TI + PS)
        return HVFRectangle(0, 0, 0, 0);
    const HVFRectangle Area = GetElementArea();
    const int Indentation = GetElementIndentation(Element);
    const int HS = GetHorizontalScroll();
    // With an area 200 wide, indentation 56 and scroll 20, the row starts 36 pixels in and is 164
    // wide, so it ends at the area's right edge.
    return HVFRectangle(Area.Origin.X + Indentation - HS, Area.Origin.Y + (Index - TI) * ElementHeight,
                        std::max(0L, Area.Extent.X + HS - Indentation), ElementHeight);
}

HVFListGlyphElement* ListGlyph::GetElementAtPoint(int X, int Y) const
{
    const HVFPoint T = GetFrameThickness();
    const HVFRectangle Box = GetLocalBoundingBox();
    const long RowY = Y - T.Y;
    // Tested before dividing, because integer division rounds towards 0 and a point just above the
    // rows would hit the top row.
    if (RowY < 0)
        return nullptr;
    const HVFRectangle Horizontal = GetHorizontalScrollBar()->GetBoundingBox();
    if (Horizontal.Extent.Y > 0 and RowY >= Box.Extent.Y - Horizontal.Extent.Y - 2 * T.Y)
        return nullptr;
    const HVFRectangle Vertical = GetVerticalScrollBar()->GetBoundingBox();
    if (Vertical.Extent.X > 0 and X - T.X >= Box.Extent.X - Vertical.Extent.X - 2 * T.X)
        return nullptr;
    const int Index = TI + static_cast<int>(RowY / ElementHeight);
    if (Index >= NE)
        return nullptr;
    return GetElementAt(Index, stVisible);
}

int ListGlyph::ClassifyPoint(int X, int, HVFListGlyphElement* Element) const
{
    const HVFPoint T = GetFrameThickness();
    const long AreaX = X - T.X;
    if (AreaX < 0)
        return hzBeyondLeft;
    const HVFRectangle Vertical = GetVerticalScrollBar()->GetBoundingBox();
    if (Vertical.Extent.X > 0 and AreaX >= GetLocalBoundingBox().Extent.X - Vertical.Extent.X - 2 * T.X)
        return hzBeyondRight;
    const int Indentation = GetElementIndentation(Element);
    // Scrolling moves the content left, so the scroll is added back to compare with the
    // indentation. With indentation 56, IndentStep 16 and Margin 4, the node button takes 36 to
    // 55.
    const long Scrolled = AreaX + GetHorizontalScroll();
    if (Scrolled >= Indentation)
        return hzElement;
    if (NodeBitmapSet and Scrolled >= Indentation - IndentStep - Margin)
        return hzNodeButton;
    return hzIndentation;
}

// ---- Scrolling ----------------------------------------------------------------------------------------------------

void ListGlyph::SetTopIndex(int NewTI)
{
    HVAssertText(0 <= NewTI and NewTI <= std::max(0, NE - PS), "(0 <= NewTI) and (NewTI <= HVMax (0, NE-PS))");
    TI = ClampTopIndex(NewTI);
    Invalidate();
    UpdateScrollBars();
}

int ListGlyph::ClampTopIndex(int Index) const
{
    // With 30 rows and 12 to a page the last top row is 18; a list shorter than a page gives 0.
    return std::clamp(Index, 0, std::max(0, NE - PS));
}

int ListGlyph::ClampFocusIndex(int Index) const
{
    return std::clamp(Index, 0, std::max(0, NE - 1));
}

void ListGlyph::MakeIndexVisible(int ElementIndex)
{
    HVAssertText(0 <= ElementIndex and ElementIndex < NE, "(0 <= ElementIndex) and (ElementIndex < NE)");
    if (ElementIndex < 0 or ElementIndex >= NE)
        return;
    // Scrolls no further than needed. With TI 10 and PS 12, rows 10 to 21 are shown; asking for
    // row 25 makes row 14 the top one.
    if (ElementIndex < TI)
        SetTopIndex(ElementIndex);
    else if (ElementIndex > TI + PS - 1)
        SetTopIndex(ElementIndex - PS + 1);
}

void ListGlyph::MakeElementVisible(HVFListGlyphElement* Element)
{
    MakeIndexVisible(GetElementIndex(Element, stVisible));
}

void ListGlyph::MakeSubtreeVisible(HVFListGlyphElement* Element)
{
    HVFListGlyphElement* Deepest = Element;
    while (Deepest->HasChildren() and Deepest->IsOpen() and Deepest->LastChild)
        Deepest = Deepest->LastChild;
    // The order decides what wins when the subtree is taller than a page: the element is shown
    // last, so its own row stays in view.
    if (Deepest != Element)
        MakeElementVisible(Deepest);
    MakeElementVisible(Element);
}

void ListGlyph::ShowElement(HVFListGlyphElement* Element)
{
    // A hidden element has no visible index, so the ancestors must be open before the scrolling.
    OpenAncestors(Element);
    MakeElementVisible(Element);
}

void ListGlyph::ScrollUp(int Lines)
{
    const int NewTI = ClampTopIndex(TI - Lines);
    if (NewTI != TI)
        SetTopIndex(NewTI);
}

void ListGlyph::ScrollDown(int Lines)
{
    const int NewTI = ClampTopIndex(TI + Lines);
    if (NewTI != TI)
        SetTopIndex(NewTI);
}

void ListGlyph::ScrollPageUp()
{
    // One row of the old page stays in view, and a page of one row still moves by one.
    SetTopIndex(ClampTopIndex(TI - std::max(PS - 1, 1)));
}

void ListGlyph::ScrollPageDown()
{
    SetTopIndex(ClampTopIndex(TI + std::max(PS - 1, 1)));
}

void ListGlyph::ScrollToTop()
{
    SetTopIndex(0);
}

void ListGlyph::ScrollToBottom()
{
    SetTopIndex(ClampTopIndex(NE));
}

void ListGlyph::ScrollLeft()
{
    GetHorizontalScrollBar()->LineBack(true);
}

void ListGlyph::ScrollRight()
{
    GetHorizontalScrollBar()->LineForward(true);
}

void ListGlyph::ScrollByLines(double Lines)
{
    // The fraction is dropped towards 0: 2.7 goes two rows down, -2.7 two rows up, and 0.5
    // nowhere.
    if (Lines >= 0)
        ScrollDown(static_cast<int>(Lines));
    else
        ScrollUp(static_cast<int>(-Lines));
}

// Decides which bars are needed, places them, and brings PS, TI and the bars' ranges in line with
// NE, MaxWidth and the box. The steps depend on each other: the boxes fix the area, the area fixes
// PS, and PS limits TI, which goes to the vertical bar.
void ListGlyph::UpdateScrollBars()
{
    ScrollBarGlyph* Vertical = GetVerticalScrollBar();
    ScrollBarGlyph* Horizontal = GetHorizontalScrollBar();
    const HVFPoint T = GetFrameThickness();
    HVFRectangle Area = GetLocalBoundingBox();
    Area.Deflate(T.X, T.Y);
    HVFRectangle Content, VerticalBox, HorizontalBox;
    HVFSplitAreaForScrollBars(Area, HVFPoint(MaxWidth, static_cast<long>(NE) * ElementHeight),
                              HVFGetSizeMetric(smScrollBarThickness), sbWhenNeeded, sbWhenNeeded, Content,
                              VerticalBox, HorizontalBox);
    PlaceChild(Vertical, VerticalBox);
    PlaceChild(Horizontal, HorizontalBox);

    PS = std::max(1, static_cast<int>(GetElementArea().Extent.Y / ElementHeight));
    TI = ClampTopIndex(TI);
    // An empty list counts as one row, so that the bar's range and page are never 0.
    const int Rows = std::max(NE, 1);
    Vertical->SetSizesAndPosition(Rows, std::max(1, std::min(PS, Rows)), 1, TI, false);
    Vertical->Invalidate();

    const int Document = std::max(MaxWidth, 1);
    const int Page = std::max(1, std::min(Document, static_cast<int>(Content.Extent.X)));
    const int Line = std::min(Page, static_cast<int>(HVFGetSizeMetric(smSpacing8).X));
    // The slider keeps its place unless the content has become too narrow: with Document 300 and
    // Page 200, a position of 150 becomes 100.
    Horizontal->SetSizesAndPosition(Document, Page, Line, std::min(Horizontal->GetSliderPosition(), Document - Page),
                                    false);
    Horizontal->Invalidate();
}

// ---- Size and layout ----------------------------------------------------------------------------------------------

void ListGlyph::ComputeDesiredSize()
{
    if (KeepExplicitDesiredSize())
        return;
    const HVFPoint T = GetFrameThickness();
    const long Bar = HVFGetSizeMetric(smScrollBarThickness).X;
    DesiredSize.Natural = HVFPoint(Margin + MaxWidth + 2 * T.X + Bar,
                                   static_cast<long>(std::max(NE, 1)) * ElementHeight + 2 * T.Y);
    DesiredSize.Minimum = HVFPoint(Margin + 2 * T.X + Bar, ElementHeight + 2 * T.Y);
    DesiredSize.Maximum = HVFPoint(HVFUnboundedLength + 2 * T.X + Bar, HVFUnboundedLength + 2 * T.Y);
}

void ListGlyph::Layout()
{
    const HVFPoint T = GetFrameThickness();
    PS = std::max(1, static_cast<int>((GetBoundingBox().Extent.Y - 2 * T.Y) / ElementHeight));
    TI = ClampTopIndex(TI);
    UpdateScrollBars();
}

// ---- Drawing ------------------------------------------------------------------------------------------------------

void ListGlyph::Draw(HVFCanvas& Canvas)
{
    PushClip(Canvas, ClipExcludingDescendants);
    const HVFRectangle Box = GetLocalBoundingBox();
    Canvas.DrawFrame(Box, GetFrameStyle());
    const HVFRectangle Area = GetElementArea();
    const int HS = GetHorizontalScroll();

    Canvas.PushClip();
    Canvas.IntersectClipRectangle(Area.Origin.X, Area.Origin.Y, Area.Extent.X, Area.Extent.Y, true);
    Canvas.ApplyClip();
    const HVRColor Background = Cust_GetBackgroundColor();
    Canvas.FillRectangle(Area, Background);

    const bool DrawNodes = TreeMode == 1 and NodeBitmapSet;
    int Index = TI;
    // The first row is found from the hint where possible, and the rest follow by single steps of
    // the walk. The condition lets in a last row that is only partly inside; the clip cuts it.
    for (HVFListGlyphElement* E = GetElementAt(TI, stVisible); E and (Index - TI) * ElementHeight < Area.Extent.Y;
         E = Successor(E, stVisible, nullptr), ++Index)
    {
        const long RowY = Area.Origin.Y + (Index - TI) * ElementHeight;
        // A window is painted in bands: the rows outside the band being painted are left alone.
        if (not Canvas.IsRectangleVisible(Area.Origin.X, RowY, Area.Extent.X, ElementHeight, true))
            continue;
        const int Indentation = GetElementIndentation(E);
        const HVFRectangle R(Area.Origin.X + Indentation - HS, RowY,
                             std::max(0L, Area.Extent.X + HS - Indentation), ElementHeight);
        ElementDrawState State;
        // 0 is the focused row, 1 another row of a list on the focus path, 2 any row when the list
        // is not on it.
        State.FocusState = not Canvas.IsOnFocusPath() ? 2 : Index == FI ? 0 : 1;
        // 2 has no children, 1 is closed, 0 is open.
        State.NodeState = not E->HasChildren() ? 2 : E->IsClosed() ? 1 : 0;
        State.Selected = E->IsSelected();
        State.Enabled = IsEnabled();
        if (DrawNodes)
        {
            const HVRTransparentBitmap& Node = E->Cust_GetNodeBitmap(*this, State);
            const HVFPoint Size = Node.GetSize();
            const long DY = (ElementHeight - Size.Y) / 2;
            // Centres the bitmap in the column of one IndentStep that ends a Margin before the
            // row's content. With IndentStep 16, Margin 4 and a bitmap 9 wide, DX is -(3 + 9 + 4)
            // = -16.
            const long DX = -((IndentStep - Size.X) / 2 + Size.X + Margin);
            HVAssertText(DY >= 0, "NodeBitmapDelta.Y >= 0");
            HVAssertText(IndentStep >= Size.X, "IndentationDeltaX >= BitmapSize.X");
            if (ShowTreeLines)
            {
                // Drawn before the bitmap, which then comes on top of the lines.
                Canvas.SetPenColor(Cust_GetTreeLineColor());
                DrawTreeLines(Canvas, E, R.Origin.X, R.Origin.Y);
            }
            Canvas.DrawTransparentBitmap(Node, R.Origin.X + DX, R.Origin.Y + DY, 0, 0);
        }
        Canvas.SetBackgroundColor(Background);
        E->Draw(Canvas, R, State);
    }
    Canvas.PopClip();
    Canvas.ApplyClip();

    const HVFPoint T = GetFrameThickness();
    if (IsVerticalBarShown() and IsHorizontalBarShown())
        Canvas.FillRectangle(HVFRectangle(Area.Extent.X + T.X, Area.Extent.Y + T.Y,
                                          Box.Extent.X - Area.Extent.X - 2 * T.X, Box.Extent.Y - Area.Extent.Y - 2 * T.Y),
                             HVFGetColorMetric(cmDefaultBackground));
}

// Draws the lines of one row only, up to its top and bottom edges, so that neighbouring rows join
// up. X is the left edge of the row's content, and CX is the middle of the bitmap column before
// it: with IndentStep 16 and Margin 4, CX is X - 12.
void ListGlyph::DrawTreeLines(HVFCanvas& Canvas, HVFListGlyphElement* Element, long X, long Y)
{
    const long H = ElementHeight;
    long CX = X - IndentStep / 2 - Margin;
    const long CY = (2 * Y + H) / 2;
    if (Element->Parent == nullptr)
    {
        // Top-level elements are not joined to one another.
        if (Element->HasChildren())
            Canvas.DrawLine(CX, CY, X - Margin, CY);
        return;
    }
    // A following sibling needs the line to run on through the row; a last child ends it in a
    // corner at half height.
    if (Element->NextSibling)
    {
        Canvas.DrawLine(CX, Y, CX, Y + H);
        Canvas.DrawLine(CX, CY, CX + IndentStep / 2, CY);
    }
    else
    {
        Canvas.MoveTo(CX, Y);
        Canvas.LineTo(CX, CY);
        Canvas.LineTo(CX + IndentStep / 2, CY);
    }
    // Each step moves one column left, to the bitmap column of that ancestor, and draws through
    // only if a later sibling of the ancestor lies further down. The top-level ancestor is left
    // out, as its siblings are not joined to it.
    for (HVFListGlyphElement* Ancestor = Element->Parent; Ancestor->Parent; Ancestor = Ancestor->Parent)
    {
        CX -= IndentStep;
        if (Ancestor->NextSibling)
            Canvas.DrawLine(CX, Y, CX, Y + H);
    }
}

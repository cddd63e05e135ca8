/*
 * Holds the content areas of one page in a singly linked list that the page owns, and answers
 * drawing, hit testing and searching by walking that list and passing the work to each area.
 * Results that span several areas are gathered in one array or counter handed from area to area.
 * Indexes of areas with many children are made on demand and kept in the page, even from const
 * methods.
 */
#include "lib/documents/HVFO_Page.h"

#include "lib/core/HV_Debug.h"
#include "lib/documents/HVFO_PageSequenceGenerator.h"
#include "lib/graphics/HVPIC_Canvas.h"

namespace
{
// Below this many children a walk over them all costs less than an index.
constexpr int IndexedChildCount = 32;

// Stops at the 32nd child, so the test stays cheap however long the list is. 31 children give
// false, 32 give true.
bool HasManyChildren(const HVFO_ContentArea& Area)
{
    int Count = 0;
    for (const HVFO_ContentArea* Child = Area.GetFirstChild(); Child; Child = Child->NextSibling)
        if (++Count >= IndexedChildCount)
            return true;
    return false;
}
} // namespace

HVFO_Page::HVFO_Page(HVFO_FormattedDocument* aFormattedDocument, const HVFO_PageSequenceGenerator& Generator)
    : Options(Generator.GetOptions()), FormattedDocument(aFormattedDocument)
{
}

HVFO_Page::~HVFO_Page()
{
    while (TopLevelAreas)
    {
        // The link has to be read before the area that holds it is deleted.
        HVFO_ContentArea* Next = TopLevelAreas->NextSibling;
        delete TopLevelAreas;
        TopLevelAreas = Next;
    }
}

// Takes ownership of an area that is not yet linked into a list. New areas go to the front, so
// adding A, B and C leaves the order C, B, A.
void HVFO_Page::AddTopLevelContentArea(std::unique_ptr<HVFO_ContentArea> TopLevelContentArea, const HVString& Name)
{
    HVAssertText(TopLevelContentArea->NextSibling == nullptr, "TopLevelContentArea->NextSibling == NULL");
    if (Name.IsNull() and not FirstDefaultContentArea)
        FirstDefaultContentArea = TopLevelContentArea.get();
    TopLevelContentArea->NextSibling = TopLevelAreas;
    TopLevelAreas = TopLevelContentArea.release();
}

HVFO_ContentArea* HVFO_Page::GetFirstDefaultContentArea() const
{
    HVAssertText(FirstDefaultContentArea, "FirstDefaultContentArea");
    return FirstDefaultContentArea;
}

// Each stage runs over all areas before the next begins, so the background of one area cannot
// cover objects already drawn for another.
void HVFO_Page::Draw(HVPICCanvas& Canvas, double X, double Y) const
{
    const HVRColor PageColor = Options.GetStyle().BackgroundColor;
    Canvas.ResetGraphicsState();
    Canvas.FillCanvasArea(PageColor);
    for (const HVFO_ContentArea* Area = TopLevelAreas; Area; Area = Area->NextSibling)
        Area->DrawBackgrounds(Canvas, X, Y, PageColor);
    for (int Pass = 0; Pass < 2; ++Pass)
        for (const HVFO_ContentArea* Area = TopLevelAreas; Area; Area = Area->NextSibling)
            Area->DrawRenderObjects(Canvas, X, Y, Pass);
}

// The pointer belongs to the page and is valid only until a later call replaces an outdated index.
const HVFO_ChildAreaIndex* HVFO_Page::GetChildAreaIndex(const HVFO_ContentArea& Area) const
{
    if (not HasManyChildren(Area))
        return nullptr;
    // The first request for an area creates an empty entry, hence the null test before IsCurrent
    // is asked.
    std::unique_ptr<HVFO_ChildAreaIndex>& Index = ChildAreaIndexes[&Area];
    if (not Index or not Index->IsCurrent(Area))
        Index = std::make_unique<HVFO_ChildAreaIndex>(Area);
    return Index.get();
}

HVReadOnlyIterator<const HVFO_ContentArea*> HVFO_Page::GetAreasAt(double X, double Y) const
{
    HVAutosizeArray<const HVFO_ContentArea*> Chain;
    int Count = 0;
    const HVPoint2DDouble P(X, Y);
    // Chain and Count run on from one top-level area to the next, so hits follow the order of the
    // list.
    for (const HVFO_ContentArea* Area = TopLevelAreas; Area; Area = Area->NextSibling)
        if (Area->GetArea().ContainsPoint(P))
            Area->HitTest(P, Chain, Count);
    auto* Areas = new HVAccumulatingIteratorReference<const HVFO_ContentArea*>;
    for (int i = 0; i < Count; ++i)
        Areas->Append(Chain[i]);
    return HVReadOnlyIterator<const HVFO_ContentArea*>(Areas);
}

// Relies on GetAreasAt listing inner areas first: a link inside a linked block wins over the
// block's own.
HVString HVFO_Page::GetLinkTargetAt(double X, double Y) const
{
    for (HVReadOnlyIterator<const HVFO_ContentArea*> Each = GetAreasAt(X, Y); Each.IsValid(); Each.Advance())
        if ((*Each)->GetLinkTarget().IsNotNull())
            return (*Each)->GetLinkTarget();
    return HVString();
}

void HVFO_Page::LocateId(const HVString& Id, HVFO_LocateIdResult& Result) const
{
    // The braces delimit the whole id: "{a1}" does not occur in "{a12}", while the bare "a1"
    // would.
    const HVString SearchText = "{" + Id + "}";
    for (const HVFO_ContentArea* Area = TopLevelAreas; Area; Area = Area->NextSibling)
        Area->LocateId(SearchText, Result, 0, 0);
}

void HVFO_Page::CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count) const
{
    for (const HVFO_ContentArea* Area = TopLevelAreas; Area; Area = Area->NextSibling)
        Area->CollectTextWords(Words, Count, 0, 0);
}

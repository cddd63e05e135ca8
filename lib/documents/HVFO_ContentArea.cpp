#include "lib/documents/HVFO_ContentArea.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ProgressReportService.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/documents/HVFO_ChildAreaIndex.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_FormattedDocument.h"
#include "lib/documents/HVFO_Page.h"
#include "lib/graphics/HVCG_Polygon.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

namespace
{
void DeleteRenderObjects(HVFO_RenderObject* First)
{
    while (First)
    {
        HVFO_RenderObject* Next = First->NextSibling;
        delete First;
        First = Next;
    }
}

// The words an area kept of its finished children, child by child in the order they were taken, each child's in
// the order its CollectTextWords gave them, at the places they had on the page. Its own CollectTextWords gives them
// newest child first, as the children's list did; it draws nothing. The words are kept in blocks, which never
// move, so that keeping many never holds them twice.
class KeptTextWords : public HVFO_RenderObject
{
public:
    KeptTextWords() : HVFO_RenderObject(HVFO_FormattingOptions(), HVRectangleDouble()) {}

    void Take(const HVFO_ContentArea& Child, double X, double Y)
    {
        int Count = 0;
        Child.CollectTextWords(ChildWords, Count, X, Y);
        ChildStarts.push_back(Words.size());
        for (int i = 0; i < Count; ++i)
            Words.push_back(std::move(ChildWords[i]));
    }

    void Draw(HVPICCanvas&, double, double) const override {}

    void CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Out, int& OutCount, double, double) const override
    {
        size_t End = Words.size();
        for (auto Start = ChildStarts.rbegin(); Start != ChildStarts.rend(); End = *Start++)
            for (size_t i = *Start; i < End; ++i)
                Out[OutCount++] = Words[i];
    }

private:
    std::deque<HVFO_ExportDocumentToText_WordInfo> Words;
    std::vector<size_t> ChildStarts;
    // The words of one child as they are collected, kept for the next child.
    HVFO_ExportDocumentToText_WordInfoTable ChildWords;
};

} // namespace

HVFO_ContentArea::HVFO_ContentArea(HVFO_Page* aContainingPage, const HVRectangleDouble& anArea, int aFlags)
    : ContainingPage(aContainingPage),
      Area(anArea),
      FreeArea(0, 0, anArea.Extent.X, anArea.Extent.Y),
      Flags(aFlags)
{
}

HVFO_ContentArea::~HVFO_ContentArea()
{
    DeleteRenderObjects(RenderObjects);
    if (Extra)
        DeleteRenderObjects(Extra->OverlayRenderObjects);
    // Iteratively along the siblings; the depth of the tree is the nesting of the document's tables.
    while (FirstChild)
    {
        HVFO_ContentArea* Next = FirstChild->NextSibling;
        delete FirstChild;
        FirstChild = Next;
    }
}

void HVFO_ContentArea::AddRenderObject(std::unique_ptr<HVFO_RenderObject> NewRenderObject, int Layer)
{
    HVAssertText(NewRenderObject->NextSibling == nullptr, "NewRenderObject->NextSibling == NULL");
    NewRenderObject->MoveBy(FreeArea.Origin.X, FreeArea.Origin.Y);
    if (Layer != 0 and Layer != 1)
        return;
    HVFO_RenderObject** List = Layer == 0 ? &RenderObjects : &GetExtras().OverlayRenderObjects;
    NewRenderObject->NextSibling = *List;
    *List = NewRenderObject.release();
}

HVFO_ContentArea::Extras& HVFO_ContentArea::GetExtras()
{
    if (not Extra)
        Extra = std::make_unique<Extras>();
    return *Extra;
}

const HVString& HVFO_ContentArea::GetLinkTarget() const
{
    static const HVString None;
    return Extra ? Extra->LinkTarget : None;
}

void HVFO_ContentArea::SetLinkTarget(const HVString& aLinkTarget)
{
    if (Extra or aLinkTarget.IsNotNull())
        GetExtras().LinkTarget = aLinkTarget;
}

void HVFO_ContentArea::SetBackgroundColor(HVRColor Color)
{
    BackgroundColor = Color;
    Flags |= caHasBackground;
}

HVFO_ContentArea* HVFO_ContentArea::AddChild(std::unique_ptr<HVFO_ContentArea> ChildContentArea)
{
    HVAssertText(ChildContentArea->NextSibling == nullptr, "ChildContentArea->NextSibling == NULL");
    // A long table lays out thousands of rows on one page: each area placed checks in with the layout's progress.
    HV_ProgressReportService_CheckIn();
    if (Flags & caKeepsOnlyTextWords)
        TakeWordsOfFinishedChildren();
    ChildContentArea->NextSibling = FirstChild;
    FirstChild = ChildContentArea.release();
    return FirstChild;
}

// A negative amount grows the free area on that side (lines closer than their height, text overflowing a
// centred line); the strip is then empty.
HVRectangleDouble HVFO_ContentArea::CutTop(double Height)
{
    const double H = FreeArea.Extent.Y;
    FreeArea.Extent.Y = std::max(0.0, H - Height);
    return HVRectangleDouble(FreeArea.Origin.X, FreeArea.Origin.Y + FreeArea.Extent.Y, FreeArea.Extent.X,
                             std::max(0.0, H - FreeArea.Extent.Y));
}

HVRectangleDouble HVFO_ContentArea::CutBottom(double Height)
{
    const HVRectangleDouble Before = FreeArea;
    FreeArea.Origin.Y = Before.Origin.Y + Height;
    FreeArea.Extent.Y = std::max(0.0, Before.Extent.Y - Height);
    return HVRectangleDouble(Before.Origin.X, Before.Origin.Y, Before.Extent.X,
                             std::max(0.0, Before.Extent.Y - FreeArea.Extent.Y));
}

HVRectangleDouble HVFO_ContentArea::CutLeft(double Width)
{
    const HVRectangleDouble Before = FreeArea;
    FreeArea.Origin.X = Before.Origin.X + Width;
    FreeArea.Extent.X = std::max(0.0, Before.Extent.X - Width);
    return HVRectangleDouble(Before.Origin.X, Before.Origin.Y, std::max(0.0, Before.Extent.X - FreeArea.Extent.X),
                             Before.Extent.Y);
}

HVRectangleDouble HVFO_ContentArea::CutRight(double Width)
{
    const double W = FreeArea.Extent.X;
    FreeArea.Extent.X = std::max(0.0, W - Width);
    return HVRectangleDouble(FreeArea.Origin.X + FreeArea.Extent.X, FreeArea.Origin.Y,
                             std::max(0.0, W - FreeArea.Extent.X), FreeArea.Extent.Y);
}

void HVFO_ContentArea::KeepOnlyTextWordsOfFinishedChildren()
{
    if (Flags & caKeepsOnlyTextWords)
        return;
    // The holder is the newest child now: the children made before it stay in their place after it.
    auto Holder = std::make_unique<HVFO_ContentArea>(ContainingPage, HVRectangleDouble(), caHoldsTextWords);
    Holder->AddRenderObject(std::make_unique<KeptTextWords>(), 0);
    AddChild(std::move(Holder));
    Flags |= caKeepsOnlyTextWords;
}

void HVFO_ContentArea::TakeWordsOfFinishedChildren()
{
    auto& Kept = static_cast<KeptTextWords&>(*[this] {
        HVFO_ContentArea* Holder = FirstChild;
        while (not(Holder->Flags & caHoldsTextWords))
            Holder = Holder->NextSibling;
        return Holder->RenderObjects;
    }());
    // The words as the page would collect them: this area is a page's top-level one.
    const double OriginX = 0 + Area.Origin.X;
    const double OriginY = 0 + Area.Origin.Y;
    while (not(FirstChild->Flags & caHoldsTextWords))
    {
        // The oldest before the holder first.
        HVFO_ContentArea** Place = &FirstChild;
        while (not((*Place)->NextSibling->Flags & caHoldsTextWords))
            Place = &(*Place)->NextSibling;
        // Out of the list before its words are taken: running short of memory while they are, the child goes
        // with the unwinding and the list holds only what it still owns.
        const std::unique_ptr<HVFO_ContentArea> Finished(*Place);
        *Place = Finished->NextSibling;
        Finished->NextSibling = nullptr;
        Kept.Take(*Finished, OriginX, OriginY);
    }
}

HVFO_ContentArea* HVFO_ContentArea::AddTopArea(double Height)
{
    return AddChildArea(CutTop(Height));
}

HVFO_ContentArea* HVFO_ContentArea::AddBottomArea(double Height)
{
    return AddChildArea(CutBottom(Height));
}

HVFO_ContentArea* HVFO_ContentArea::AddLeftArea(double Width)
{
    return AddChildArea(CutLeft(Width));
}

HVFO_ContentArea* HVFO_ContentArea::AddChildArea(const HVRectangleDouble& Rectangle)
{
    return AddChild(std::make_unique<HVFO_ContentArea>(ContainingPage, Rectangle, 0));
}

HVFO_ContentArea* HVFO_ContentArea::GetNextArea(const TOCNameInfoType& Names, HVFO_DistributionContext& Context)
{
    if (GetNext())
        return GetNext();
    if (not(Flags & caContinuesOnNewPage))
        return nullptr;
    HVAssertText(ContainingPage, "ContainingPage");
    if (not ContainingPage)
        return nullptr;
    HVFO_Page* NewPage = ContainingPage->GetFormattedDocument()->NewPage(&Context, Names, bbAsNeeded, nullptr);
    HVFO_ContentArea* Following = NewPage->GetFirstDefaultContentArea();
    HVAssertText(Following->GetPrev() == nullptr, "Next->Prev == NULL");
    Following->GetExtras().Prev = this;
    GetExtras().Next = Following;
    return Following;
}

HVFO_ContentArea* HVFO_ContentArea::GetNextAreaWithFlag(int Flag, const TOCNameInfoType& Names,
                                                        HVFO_DistributionContext& Context)
{
    HVFO_ContentArea* Candidate = GetNextArea(Names, Context);
    while (Candidate and not(Candidate->Flags & Flag))
        Candidate = Candidate->GetNextArea(Names, Context);
    return Candidate;
}

HVFO_ContentArea* HVFO_ContentArea::GetNextColumnArea(const TOCNameInfoType& Names,
                                                      HVFO_DistributionContext& Context)
{
    return GetNextAreaWithFlag(caColumnStart, Names, Context);
}

HVFO_ContentArea* HVFO_ContentArea::GetNextPageArea(const TOCNameInfoType& Names, HVFO_DistributionContext& Context)
{
    return GetNextAreaWithFlag(caPageStart, Names, Context);
}

HVFO_ContentArea* HVFO_ContentArea::GetNextPageAreaAfterParity(int Parity, const TOCNameInfoType& Names,
                                                               HVFO_DistributionContext& Context)
{
    // The blank page stays out of the chain; its frames still show, with the chapter names unchanged.
    if (std::abs(Context.PagesMade) % 2 == Parity and ContainingPage)
        ContainingPage->GetFormattedDocument()->NewPage(&Context, TOCNameInfoType(), bbAsNeeded, nullptr);
    return GetNextPageArea(Names, Context);
}

HVFO_ContentArea* HVFO_ContentArea::GetNextEvenPageArea(const TOCNameInfoType& Names,
                                                        HVFO_DistributionContext& Context)
{
    return GetNextPageAreaAfterParity(0, Names, Context);
}

HVFO_ContentArea* HVFO_ContentArea::GetNextOddPageArea(const TOCNameInfoType& Names,
                                                       HVFO_DistributionContext& Context)
{
    return GetNextPageAreaAfterParity(1, Names, Context);
}

HVRectangleDouble HVFO_ContentArea::GetCanvasRectangle(double X, double Y) const
{
    return HVRectangleDouble(Area.Origin.X + X, Area.Origin.Y + Y, Area.Extent.X, Area.Extent.Y);
}

bool HVFO_ContentArea::IsOutsideCanvas(HVPICCanvas& Canvas, const HVRectangleDouble& R) const
{
    const HVPoint2DDouble Extent = Canvas.GetCanvasAreaExtent();
    return not R.Overlaps(HVRectangleDouble(0, 0, Extent.X, Extent.Y));
}

template <typename DrawChild>
void HVFO_ContentArea::ForEachChildOnCanvas(HVPICCanvas& Canvas, const HVRectangleDouble& R, DrawChild Draw) const
{
    // An area that keeps only words has nothing else to draw; its children leave the list.
    const HVFO_ChildAreaIndex* ChildIndex =
        ContainingPage and not(Flags & caKeepsOnlyTextWords) ? ContainingPage->GetChildAreaIndex(*this) : nullptr;
    if (not ChildIndex)
    {
        for (const HVFO_ContentArea* Child = FirstChild; Child; Child = Child->NextSibling)
            Draw(*Child);
        return;
    }
    // The canvas spans heights 0 to its extent; in this area's coordinates that band starts at -R.Origin.Y. It is
    // widened by more than the sums of the children's own test can round: that test decides at the edges.
    const double CanvasHeight = Canvas.GetCanvasAreaExtent().Y;
    const double Margin = ChildIndex->GetRoundingMargin(R.Origin.Y, CanvasHeight);
    const HVFO_ChildAreaIndex::Run Run =
        ChildIndex->FindChildrenBetween(-R.Origin.Y - Margin, CanvasHeight - R.Origin.Y + Margin);
    for (size_t Index = Run.Begin; Index < Run.End; ++Index)
        Draw((*ChildIndex)[Index]);
}

void HVFO_ContentArea::DrawBackgrounds(HVPICCanvas& Canvas, double X, double Y, HVRColor InheritedColor) const
{
    const HVRectangleDouble R = GetCanvasRectangle(X, Y);
    if (IsOutsideCanvas(Canvas, R))
        return;
    if ((Flags & caHasBackground) and BackgroundColor != InheritedColor)
    {
        Canvas.SetFillColor(BackgroundColor);
        Canvas.FillPolygon(HVCGPolygon(R), false);
    }
    ForEachChildOnCanvas(Canvas, R, [&](const HVFO_ContentArea& Child) {
        Child.DrawBackgrounds(Canvas, R.Origin.X, R.Origin.Y, BackgroundColor);
    });
}

void HVFO_ContentArea::DrawRenderObjects(HVPICCanvas& Canvas, double X, double Y, int Pass) const
{
    const HVRectangleDouble R = GetCanvasRectangle(X, Y);
    if (IsOutsideCanvas(Canvas, R))
        return;
    // An area that holds an oversized block keeps its clipping for the length of its drawing.
    const bool Clips = (Flags & caClipsContent) != 0;
    if (Clips)
        Canvas.PushClippingPolygon(HVCGPolygon(R));
    const auto Unclip = HVOnScopeExit([&Canvas, Clips] {
        if (Clips)
            Canvas.PopClippingPolygon();
    });
    if (Pass == 0)
    {
        for (const HVFO_RenderObject* Object = RenderObjects; Object; Object = Object->NextSibling)
            Object->Draw(Canvas, R.Origin.X, R.Origin.Y);
        ForEachChildOnCanvas(Canvas, R, [&](const HVFO_ContentArea& Child) {
            Child.DrawRenderObjects(Canvas, R.Origin.X, R.Origin.Y, 0);
        });
    }
    else
    {
        ForEachChildOnCanvas(Canvas, R, [&](const HVFO_ContentArea& Child) {
            Child.DrawRenderObjects(Canvas, R.Origin.X, R.Origin.Y, 1);
        });
        for (const HVFO_RenderObject* Object = GetFirstRenderObject(1); Object; Object = Object->NextSibling)
            Object->Draw(Canvas, R.Origin.X, R.Origin.Y);
    }
}

void HVFO_ContentArea::HitTest(HVPoint2DDouble P, HVAutosizeArray<const HVFO_ContentArea*>& Result, int& Count) const
{
    const HVPoint2DDouble Inner(P.X - Area.Origin.X, P.Y - Area.Origin.Y);
    for (const HVFO_ContentArea* Child = FirstChild; Child; Child = Child->NextSibling)
        if (Child->Area.ContainsPoint(Inner))
        {
            Child->HitTest(Inner, Result, Count);
            break;
        }
    Result[Count++] = this;
}

void HVFO_ContentArea::LocateId(const HVString& SearchText, HVFO_LocateIdResult& Result, double X, double Y) const
{
    const HVRectangleDouble R = GetCanvasRectangle(X, Y);
    if (IdPath.IsNotNull() and IdPath.FindIndexOfFirstOccurence(SearchText.GetChars()) != HV_NoMatch)
    {
        Result.Rect = Result.Found ? HVRectangleDouble::GetUnion(Result.Rect, R) : R;
        Result.Found = true;
        return;
    }
    for (const HVFO_ContentArea* Child = FirstChild; Child; Child = Child->NextSibling)
        Child->LocateId(SearchText, Result, R.Origin.X, R.Origin.Y);
}

void HVFO_ContentArea::CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count, double X,
                                        double Y) const
{
    const double OriginX = X + Area.Origin.X;
    const double OriginY = Y + Area.Origin.Y;
    for (const HVFO_RenderObject* Object = RenderObjects; Object; Object = Object->NextSibling)
        Object->CollectTextWords(Words, Count, OriginX, OriginY);
    for (const HVFO_RenderObject* Object = GetFirstRenderObject(1); Object; Object = Object->NextSibling)
        Object->CollectTextWords(Words, Count, OriginX, OriginY);
    for (const HVFO_ContentArea* Child = FirstChild; Child; Child = Child->NextSibling)
        Child->CollectTextWords(Words, Count, OriginX, OriginY);
}

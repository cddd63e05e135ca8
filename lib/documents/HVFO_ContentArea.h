// HVFO_ContentArea: a rectangle of a laid-out page. Areas form a tree per page, each child cut as a strip from its
// parent's free space, and chains across pages: the flow of a block stream continues from an area into its Next,
// and a page's default area makes the next page when the flow runs past it. An area holds the render objects drawn
// in it, an optional background colour, a link target and the ids of the elements laid out in it; it is drawn,
// hit-tested for links, searched for ids and scanned for the words of the text export.
//
// Coordinates are millimetres with Y upwards. An area's rectangle is in its parent's coordinates (page
// coordinates for a top-level area); its free area and its render objects are in its own.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_RenderObject.h"
#include "lib/documents/HVFO_TOCNames.h"
#include "lib/gdi/HVR_Color.h"

#include <cstdint>
#include <memory>

class HVPICCanvas;
class HVFO_Page;
class HVFO_DistributionContext;

// Where an id was found: the union of the rectangles of the areas that carry it. The caller clears it first.
struct HVFO_LocateIdResult
{
    bool Found = false;
    HVRectangleDouble Rect;
};

class HVFO_ContentArea
{
public:
    enum FlagBits
    {
        // When the flow runs past this area and it has no Next, a new page is made and its default area follows.
        caContinuesOnNewPage = 1,
        caPageStart = 2,     // target of page breaks
        caColumnStart = 4,   // target of column breaks
        caHasBackground = 0x10000,
        // Drawing stays inside the area: it holds a block taller than any area, cut off at the area's edge.
        caClipsContent = 0x20000,
        // Text export: the area keeps only the words of its children once they are finished
        // (KeepOnlyTextWordsOfFinishedChildren); its oldest child holds them.
        caKeepsOnlyTextWords = 0x40000,
        caHoldsTextWords = 0x80000
    };
    // The flags of a page's first default area.
    static constexpr int DefaultAreaFlags = caContinuesOnNewPage | caPageStart | caColumnStart;

    HVFO_ContentArea(HVFO_Page* aContainingPage, const HVRectangleDouble& anArea, int aFlags);
    HVFO_ContentArea(const HVFO_ContentArea&) = delete;
    HVFO_ContentArea& operator=(const HVFO_ContentArea&) = delete;
    // Deletes the render objects and the child areas; Next and Prev are not owned.
    ~HVFO_ContentArea();

    HVFO_Page* GetContainingPage() const { return ContainingPage; }
    const HVRectangleDouble& GetArea() const { return Area; }
    const HVRectangleDouble& GetFreeArea() const { return FreeArea; }
    double GetFreeWidth() const { return FreeArea.Extent.X; }
    double GetFreeHeight() const { return FreeArea.Extent.Y; }
    int GetFlags() const { return Flags; }
    HVRColor GetBackgroundColor() const { return BackgroundColor; }
    const HVString& GetLinkTarget() const;
    const HVString& GetIdPath() const { return IdPath; }
    HVFO_ContentArea* GetNext() const { return Extra ? Extra->Next : nullptr; }
    HVFO_ContentArea* GetPrev() const { return Extra ? Extra->Prev : nullptr; }
    // The children, most recently added first, linked through NextSibling.
    HVFO_ContentArea* GetFirstChild() const { return FirstChild; }
    // The render objects of a layer (0 drawn before the children, 1 after every area), most recent first.
    const HVFO_RenderObject* GetFirstRenderObject(int Layer) const
    {
        return Layer == 0 ? RenderObjects : Extra ? Extra->OverlayRenderObjects : nullptr;
    }

    // Whether a group that did not fit into this area, while it held nothing, would fit any other: it would not.
    bool IsLargestArea() const { return true; }

    // The object is positioned relative to the free area; the area stores it in its own coordinates. Layer 0 is
    // drawn before the child areas, layer 1 over everything; other layers store nothing.
    void AddRenderObject(std::unique_ptr<HVFO_RenderObject> NewRenderObject, int Layer);
    void SetBackgroundColor(HVRColor Color);
    void SetLinkTarget(const HVString& aLinkTarget);
    void SetIdPath(const HVString& anIdPath) { IdPath = anIdPath; }
    void SetFlags(int aFlags) { Flags = aFlags; }

    // Returns the child.
    HVFO_ContentArea* AddChild(std::unique_ptr<HVFO_ContentArea> ChildContentArea);
    // For the text export, which needs of a layout nothing but its words: from now on, a child that a newer one
    // follows is finished, and the area keeps only its words, in the order CollectTextWords gives them, and deletes
    // it; the newest child stays whole. CollectTextWords gives the same words in the same order as without, and a
    // long document is never held as areas and render objects all at once; nothing else of the children remains
    // to be drawn, hit or located. Only for a page's top-level area, on a page without page references.
    void KeepOnlyTextWordsOfFinishedChildren();

    // Take a strip off the free area and return it; a strip is never larger than the free space it came from.
    HVRectangleDouble CutTop(double Height);
    HVRectangleDouble CutBottom(double Height);
    HVRectangleDouble CutLeft(double Width);
    HVRectangleDouble CutRight(double Width);
    // A new child on the strip that the cut returns.
    HVFO_ContentArea* AddTopArea(double Height);
    HVFO_ContentArea* AddBottomArea(double Height);
    HVFO_ContentArea* AddLeftArea(double Width);
    // A new child on a rectangle of this area, without touching the free area.
    HVFO_ContentArea* AddChildArea(const HVRectangleDouble& Rectangle);

    // The area the flow continues in, or null. Names are those of the block that moves on; a new page takes them.
    HVFO_ContentArea* GetNextArea(const TOCNameInfoType& Names, HVFO_DistributionContext& Context);
    HVFO_ContentArea* GetNextColumnArea(const TOCNameInfoType& Names, HVFO_DistributionContext& Context);
    HVFO_ContentArea* GetNextPageArea(const TOCNameInfoType& Names, HVFO_DistributionContext& Context);
    HVFO_ContentArea* GetNextEvenPageArea(const TOCNameInfoType& Names, HVFO_DistributionContext& Context);
    HVFO_ContentArea* GetNextOddPageArea(const TOCNameInfoType& Names, HVFO_DistributionContext& Context);

    // The drawing passes of a page; (X, Y) is the canvas position of the parent's origin. Areas outside the
    // canvas area are skipped with their whole subtree.
    void DrawBackgrounds(HVPICCanvas& Canvas, double X, double Y, HVRColor InheritedColor) const;
    void DrawRenderObjects(HVPICCanvas& Canvas, double X, double Y, int Pass) const;

    // Appends the chain of areas under P (in the parent's coordinates), innermost first and this area last.
    void HitTest(HVPoint2DDouble P, HVAutosizeArray<const HVFO_ContentArea*>& Result, int& Count) const;
    // SearchText is "{" + id + "}"; the areas whose id path holds it are united into Result.
    void LocateId(const HVString& SearchText, HVFO_LocateIdResult& Result, double X, double Y) const;
    void CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count, double X, double Y) const;

    // The next child of the same parent, or the next top-level area of the page.
    HVFO_ContentArea* NextSibling = nullptr;

private:
    // The words of the finished children, oldest first, into the holder of the words.
    void TakeWordsOfFinishedChildren();
    // Steps along the chain to the next area with one of the flags.
    HVFO_ContentArea* GetNextAreaWithFlag(int Flag, const TOCNameInfoType& Names, HVFO_DistributionContext& Context);
    // A blank page first when the count of pages made has the parity Parity, so the flow resumes on the other.
    HVFO_ContentArea* GetNextPageAreaAfterParity(int Parity, const TOCNameInfoType& Names,
                                                 HVFO_DistributionContext& Context);
    HVRectangleDouble GetCanvasRectangle(double X, double Y) const;
    bool IsOutsideCanvas(HVPICCanvas& Canvas, const HVRectangleDouble& R) const;
    // Calls Draw(Child) for the children, in list order, that can overlap the canvas when this area's canvas
    // rectangle is R; the others lie wholly above or below it and are left out.
    template <typename DrawChild>
    void ForEachChildOnCanvas(HVPICCanvas& Canvas, const HVRectangleDouble& R, DrawChild Draw) const;

    // What few areas have: the chain of the flow across pages, overlays and a link. A long document has hundreds
    // of thousands of areas, most of them lines and cells without any of these.
    struct Extras
    {
        HVFO_ContentArea* Next = nullptr;
        HVFO_ContentArea* Prev = nullptr;
        HVFO_RenderObject* OverlayRenderObjects = nullptr;
        HVString LinkTarget;
    };
    Extras& GetExtras();

    HVFO_Page* ContainingPage;
    HVRectangleDouble Area;
    HVRectangleDouble FreeArea;
    HVRColor BackgroundColor;
    int Flags;
    HVFO_ContentArea* FirstChild = nullptr;
    HVFO_RenderObject* RenderObjects = nullptr;
    std::unique_ptr<Extras> Extra;
    HVString IdPath;
};

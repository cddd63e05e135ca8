// HVFO_Page: one laid-out page of a formatted document: its content areas, drawn on a canvas, asked which link lies
// under a point, searched for the areas that carry an element id and scanned for the words of the text export.
// Page coordinates are millimetres from the page's lower left corner, Y upwards.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_ChildAreaIndex.h"
#include "lib/documents/HVFO_ContentArea.h"
#include "lib/documents/HVFO_FormattingOptions.h"

#include <memory>
#include <unordered_map>

class HVPICCanvas;
class HVFO_FormattedDocument;
class HVFO_PageSequenceGenerator;

class HVFO_Page
{
public:
    // The page takes the options of the generator's section; their background colour is the page colour.
    HVFO_Page(HVFO_FormattedDocument* aFormattedDocument, const HVFO_PageSequenceGenerator& Generator);
    HVFO_Page(const HVFO_Page&) = delete;
    HVFO_Page& operator=(const HVFO_Page&) = delete;
    ~HVFO_Page();

    HVFO_FormattedDocument* GetFormattedDocument() const { return FormattedDocument; }
    const HVFO_FormattingOptions& GetOptions() const { return Options; }

    // The first area added without a name becomes the page's first default area.
    void AddTopLevelContentArea(std::unique_ptr<HVFO_ContentArea> TopLevelContentArea, const HVString& Name);
    HVFO_ContentArea* GetFirstDefaultContentArea() const;
    // The top-level areas, most recently added first.
    HVFO_ContentArea* GetFirstTopLevelArea() const { return TopLevelAreas; }

    // Draws the page with its origin at canvas point (X, Y): backgrounds, then every area's objects, then the
    // overlays (table borders) over everything.
    void Draw(HVPICCanvas& Canvas, double X, double Y) const;
    // The areas under a page point, innermost first, for each top-level area that holds it.
    HVReadOnlyIterator<const HVFO_ContentArea*> GetAreasAt(double X, double Y) const;
    // The link target of the innermost area under the point that has one, or "".
    HVString GetLinkTargetAt(double X, double Y) const;
    void LocateId(const HVString& Id, HVFO_LocateIdResult& Result) const;
    void CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count) const;

    // The index of the children of an area of this page that has many, or null for one with few. Made on the
    // first call and again once the area has a new child.
    const HVFO_ChildAreaIndex* GetChildAreaIndex(const HVFO_ContentArea& Area) const;

private:
    HVFO_FormattingOptions Options;
    HVFO_FormattedDocument* FormattedDocument;
    HVFO_ContentArea* TopLevelAreas = nullptr;
    HVFO_ContentArea* FirstDefaultContentArea = nullptr;
    // Kept here rather than in the areas, which are many and mostly have few children.
    mutable std::unordered_map<const HVFO_ContentArea*, std::unique_ptr<HVFO_ChildAreaIndex>> ChildAreaIndexes;
};

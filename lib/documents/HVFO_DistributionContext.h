// HVFO_DistributionContext: the state of one layout run of a formatted document: the canvas the layout is measured
// on, the document's external context, the formatting-options factory, the image cache, the page counters and the
// number of the page being filled, the names of the table-of-contents group being read, and the bookkeeping that
// turns page references into page numbers once every page exists. The renderer (or an export) makes one per run
// and destroys it after the parsed document that points to it.
#pragma once

#include "lib/core/HV_CountedPtr.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_ProgressReportService.h"
#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_Cache.h"
#include "lib/documents/HVFO_ExternalContext.h"
#include "lib/documents/HVFO_FormattingOptions.h"
#include "lib/documents/HVFO_TOCNames.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class HVPICCanvas;
class HVFO_RenderObject_Text_PageRefFixup;

class HVFO_DistributionContext
{
public:
    // Paginated false lays the document out as one long page: no page frames, no page references. A
    // TextExportFont (none for other layouts) sets every text in that fixed font of the text export's grid.
    HVFO_DistributionContext(HVPICCanvas& aCanvas, const HVFO_ExternalContext& anExternalContext,
                             const HV_CountedPtr<HVFO_Cache>& anImageCache, bool aPaginated,
                             const HVString& aDocumentName, const HVRAbstractFont* TextExportFont);
    HVFO_DistributionContext(const HVFO_DistributionContext&) = delete;
    HVFO_DistributionContext& operator=(const HVFO_DistributionContext&) = delete;
    ~HVFO_DistributionContext();

    HVPICCanvas& GetCanvas() const { return Canvas; }
    const HVFO_ExternalContext& GetExternalContext() const { return ExternalContext; }
    HVFO_FormattingOptionsFactory& GetOptionsFactory() { return OptionsFactory; }
    const HV_CountedPtr<HVFO_Cache>& GetImageCache() const { return ImageCache; }
    bool IsPaginated() const { return Paginated; }
    // Whether what is laid out stays within the width it is given, as on paper, which has no scroll bar: a table
    // given less than its narrowest is divided by its columns or its widest columns narrowed, a word longer than its
    // line is broken between its characters, and a table's cells indent their content from their own edges, not
    // again by the indent around the table. Set before the document is read.
    bool KeepsWithinWidth() const { return WithinWidth; }
    void SetKeepsWithinWidth(bool Value) { WithinWidth = Value; }
    const HVString& GetDocumentName() const { return DocumentName; }

    // Advanced by the page sequence generators as they make pages.
    int32_t PagesMade = 0;
    // The layout as long work: a step for each element read and each page made, which keeps the display of
    // progress, and the windows, alive through a long document. How many there will be is not known.
    HV_ProgressReportService_Task Progress{"Laying out the document", 0};
    int32_t LastPageNumber = 0;
    // The formatted number of the page being filled: the value of the field "Page".
    HVString PageNumberText = "1";
    // The names of the table-of-contents group read last; every new block copies them.
    TOCNameInfoType CurrentTOCNames;

    // The page on which a block with a "pageid" was placed. A document may give one id to several blocks: the
    // first placed keeps it.
    void RecordPageId(const HVString& PageId, const HVString& aPageNumberText);
    // The page recorded for the id, or the mark of a reference that names no placed block.
    HVString GetPageNumberText(const HVString& PageId) const;
    // A page reference waiting for its page number; the area that holds the object owns it.
    void AddPageReferenceFixup(HVFO_RenderObject_Text_PageRefFixup* Fixup);
    // Gives every waiting page reference the number of its target's page; once all pages are made.
    void ResolvePageReferences();

    // The width of Text in the style's font on the canvas. A text is measured once per font and run: a document
    // says the same words again and again, and each measurement is a call to the device.
    double MeasureText(const HVFO_FormattingOptions::OptionsRef1Type& Style, const HVString& Text);

    // What a page reference to an id that no placed block carries shows.
    static const char* const UnknownPageReferenceText;

private:
    HVPICCanvas& Canvas;
    HVFO_ExternalContext ExternalContext;
    HVFO_FormattingOptionsFactory OptionsFactory;
    HV_CountedPtr<HVFO_Cache> ImageCache;
    bool Paginated;
    bool WithinWidth = false;
    HVString DocumentName;
    HVMap<HVString, HVString> PageIdMap;
    HVList<HVFO_RenderObject_Text_PageRefFixup*> PageReferenceFixups;
    // Measured widths by interned style record and text.
    std::unordered_map<const void*, std::unordered_map<std::string, double>> TextWidths;
};

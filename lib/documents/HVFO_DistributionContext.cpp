/*
 * Holds what one layout run learns on the way: the page number for each placed id, the page
 * references still waiting for theirs, and the text widths already measured. Ids and references
 * come in while pages are being filled, and a reference may name a block that is placed later, so
 * the numbers are written in by one pass at the end. That pass must come after the last
 * RecordPageId, or references to later blocks show the unknown mark.
 */
#include "lib/documents/HVFO_DistributionContext.h"

#include "lib/documents/HVFO_RenderObject_Text_PageRefFixup.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include <algorithm>

const char* const HVFO_DistributionContext::UnknownPageReferenceText = "?";

HVFO_DistributionContext::HVFO_DistributionContext(HVPICCanvas& aCanvas,
                                                   const HVFO_ExternalContext& anExternalContext,
                                                   const HV_CountedPtr<HVFO_Cache>& anImageCache, bool aPaginated,
                                                   const HVString& aDocumentName,
                                                   const HVRAbstractFont* TextExportFont)
    : Canvas(aCanvas),
      ExternalContext(anExternalContext),
      OptionsFactory(aCanvas, TextExportFont),
      ImageCache(anImageCache),
      Paginated(aPaginated),
      DocumentName(aDocumentName),
      PageIdMap(401)
{
}

HVFO_DistributionContext::~HVFO_DistributionContext() = default;

void HVFO_DistributionContext::RecordPageId(const HVString& PageId, const HVString& aPageNumberText)
{
    if (not PageIdMap.ContainsKey(PageId))
        PageIdMap.Insert(PageId, aPageNumberText);
}

HVString HVFO_DistributionContext::GetPageNumberText(const HVString& PageId) const
{
    HVString Text;
    if (not PageIdMap.Lookup(PageId, Text))
        return UnknownPageReferenceText;
    return Text;
}

void HVFO_DistributionContext::AddPageReferenceFixup(HVFO_RenderObject_Text_PageRefFixup* Fixup)
{
    // The list holds bare pointers, so a queued object must stay alive until ResolvePageReferences
    // has run.
    PageReferenceFixups.Append(Fixup);
}

void HVFO_DistributionContext::ResolvePageReferences()
{
    for (HVReadOnlyIterator<HVFO_RenderObject_Text_PageRefFixup*> Each = PageReferenceFixups.GetReadOnlyIterator();
         Each.IsValid(); Each.Advance())
        (*Each)->SetText(GetPageNumberText((*Each)->GetTarget()));
}

// The outer key is the address of the style record, so a record must stay in place, with its font
// unchanged, as long as this context is used. The canvas font is set only when a text is measured
// for the first time; after a known width the canvas keeps the font it had, so callers must set
// their own before drawing.
double HVFO_DistributionContext::MeasureText(const HVFO_FormattingOptions::OptionsRef1Type& Style, const HVString& Text)
{
    // Interned records stand for their font: equal styles of a run share one record.
    auto& Widths = TextWidths[&Style];
    const auto Known = Widths.find(std::string(Text.GetChars(), static_cast<size_t>(Text.GetLength())));
    if (Known != Widths.end())
        return Known->second;
    Canvas.SetFont(Style.Font);
    const double Width = std::max(0.0, Canvas.GetTextExtent(Text).X);
    Widths.emplace(std::string(Text.GetChars(), static_cast<size_t>(Text.GetLength())), Width);
    return Width;
}

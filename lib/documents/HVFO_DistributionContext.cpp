#include "lib/documents/HVFO_DistributionContext.h"

#include "lib/documents/HVFO_RenderObject_Text_PageRefFixup.h"

const char* const HVFO_DistributionContext::UnknownPageReferenceText = "?";

HVFO_DistributionContext::HVFO_DistributionContext(HVPICCanvas& aCanvas,
                                                   const HVFO_ExternalContext& anExternalContext,
                                                   const HV_CountedPtr<HVFO_Cache>& anImageCache, bool aPaginated,
                                                   const HVString& aDocumentName, bool TextExportLayout)
    : Canvas(aCanvas),
      ExternalContext(anExternalContext),
      OptionsFactory(aCanvas, TextExportLayout),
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
    PageReferenceFixups.Append(Fixup);
}

void HVFO_DistributionContext::ResolvePageReferences()
{
    for (HVReadOnlyIterator<HVFO_RenderObject_Text_PageRefFixup*> Each = PageReferenceFixups.GetReadOnlyIterator();
         Each.IsValid(); Each.Advance())
        (*Each)->SetText(GetPageNumberText((*Each)->GetTarget()));
}

#include "lib/documents/HVFO_ParsedDocument.h"

#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_PageSequenceGenerator.h"

struct HVFO_ParsedDocumentSection::HVFO_ParsedDocumentSectionImp
{
    HVFO_DistributionContext* Context;
    HVFO_BlockStream BlockStream;
    std::unique_ptr<HVFO_PageSequenceGenerator> PageSequenceGenerator;
};

HVFO_ParsedDocumentSection::HVFO_ParsedDocumentSection(HVFO_DistributionContext* aContext,
                                                       const HVFO_BlockStream& aBlockStream,
                                                       HVFO_PageSequenceGenerator* aGenerator)
{
    std::unique_ptr<HVFO_PageSequenceGenerator> Owned(aGenerator);
    Ref = std::make_shared<HVFO_ParsedDocumentSectionImp>(
        HVFO_ParsedDocumentSectionImp{aContext, aBlockStream, std::move(Owned)});
}

HVFO_BlockStream HVFO_ParsedDocumentSection::GetBlockStream() const
{
    return Ref->BlockStream;
}

HVFO_PageSequenceGenerator* HVFO_ParsedDocumentSection::GetPageSequenceGenerator() const
{
    return Ref->PageSequenceGenerator.get();
}

HVFO_ParsedDocument::HVFO_ParsedDocument(HVFO_DistributionContext* aContext)
    : Context(aContext), Options(aContext->GetOptionsFactory().GetFormattingOptions())
{
}

#include "lib/documents/HVFO_ParsedDocument.h"

#include "lib/core/HV_Debug.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_PageSequenceGenerator.h"

struct HVFO_ParsedDocumentSection::HVFO_ParsedDocumentSectionImp
{
    HVFO_ParsedDocumentSectionImp(HVFO_DistributionContext* aContext, const HVFO_BlockStream& aBlockStream,
                                  HVFO_PageSequenceGenerator* aGenerator)
        : Context(aContext), BlockStream(aBlockStream), PageSequenceGenerator(aGenerator)
    {
    }

    HVFO_DistributionContext* Context;
    HVFO_BlockStream BlockStream;
    std::unique_ptr<HVFO_PageSequenceGenerator> PageSequenceGenerator;
    int32_t ReferenceCount = 1;
};

HVFO_ParsedDocumentSection::HVFO_ParsedDocumentSection(HVFO_DistributionContext* aContext,
                                                       const HVFO_BlockStream& aBlockStream,
                                                       HVFO_PageSequenceGenerator* aGenerator)
{
    std::unique_ptr<HVFO_PageSequenceGenerator> Owned(aGenerator);
    Ref = new HVFO_ParsedDocumentSectionImp(aContext, aBlockStream, nullptr);
    Ref->PageSequenceGenerator = std::move(Owned);
}

HVFO_ParsedDocumentSection::HVFO_ParsedDocumentSection(const HVFO_ParsedDocumentSection& Other) : Ref(Other.Ref)
{
    ++Ref->ReferenceCount;
}

HVFO_ParsedDocumentSection& HVFO_ParsedDocumentSection::operator=(const HVFO_ParsedDocumentSection& Other)
{
    ++Other.Ref->ReferenceCount;
    Release(Ref);
    Ref = Other.Ref;
    return *this;
}

HVFO_ParsedDocumentSection::~HVFO_ParsedDocumentSection()
{
    Release(Ref);
}

void HVFO_ParsedDocumentSection::Release(HVFO_ParsedDocumentSectionImp* Body)
{
    HVAssertText(Body->ReferenceCount > 0, "ReferenceCount > 0");
    if (--Body->ReferenceCount == 0)
        delete Body;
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

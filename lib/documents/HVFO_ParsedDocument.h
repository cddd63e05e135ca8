// HVFO_ParsedDocument: what the reader makes of a formatted-document tree, and what layout and export work on: the
// sections in document order, each pairing the block stream of its body with the page sequence generator that
// gives its pages their frames, headers and footers. Sections, streams and generators keep pointers to the
// distribution context they were read for and must not outlive it.
#pragma once

#include "lib/documents/HVFO_BlockStream.h"
#include "lib/documents/HVFO_FormattingOptions.h"

#include <cstdint>
#include <memory>
#include <vector>

class HVFO_DistributionContext;
class HVFO_ExportDocumentToHTML_ExportContext;
class HVFO_PageSequenceGenerator;

// A counted handle: copies share the section.
class HVFO_ParsedDocumentSection
{
public:
    HVFO_ParsedDocumentSection(HVFO_DistributionContext* aContext, const HVFO_BlockStream& aBlockStream,
                               std::unique_ptr<HVFO_PageSequenceGenerator> aGenerator);

    HVFO_BlockStream GetBlockStream() const;
    // Still owned by the section.
    HVFO_PageSequenceGenerator* GetPageSequenceGenerator() const;
    // Each block of the stream, in order; headers and footers belong to pages, which an HTML page does not have.
    void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) const;

private:
    struct HVFO_ParsedDocumentSectionImp;

    std::shared_ptr<HVFO_ParsedDocumentSectionImp> Ref;
};

class HVFO_ParsedDocument
{
public:
    // Options: the factory's current options, before the document element's own attributes.
    explicit HVFO_ParsedDocument(HVFO_DistributionContext* aContext);

    void AddSection(const HVFO_ParsedDocumentSection& Section) { Sections.push_back(Section); }
    // The sections in document order.
    int GetNumSections() const { return static_cast<int>(Sections.size()); }
    const HVFO_ParsedDocumentSection& GetSection(int Index) const { return Sections.at(static_cast<size_t>(Index)); }
    const HVFO_FormattingOptions& GetOptions() const { return Options; }
    HVFO_DistributionContext* GetContext() const { return Context; }
    // The whole document as one HTML page: head with the document's title, then every section in the body.
    void WriteHTMLPage(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) const;

private:
    HVFO_DistributionContext* Context;
    HVFO_FormattingOptions Options;
    std::vector<HVFO_ParsedDocumentSection> Sections;
};

/*
 * Holds what was read from a document and writes it out as one HTML page. A section is a handle on
 * one shared record, so the copy that the document keeps when a section is added shares the stream
 * and the generator with the original. Export runs from the page writer through the sections in
 * order to the blocks of each stream, and all of them get the same export context. The page writer
 * sets the head and body tags around them, so a section alone writes only a fragment of the body.
 */
#include "lib/documents/HVFO_ParsedDocument.h"

#include "lib/documents/HVFO_Block.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_ExportDocumentToHTML_ExportContext.h"
#include "lib/documents/HVFO_PageSequenceGenerator.h"
#include "lib/xml/HVXML_EscapeText.h"

struct HVFO_ParsedDocumentSection::HVFO_ParsedDocumentSectionImp
{
    HVFO_DistributionContext* Context;
    HVFO_BlockStream BlockStream;
    std::unique_ptr<HVFO_PageSequenceGenerator> PageSequenceGenerator;
};

HVFO_ParsedDocumentSection::HVFO_ParsedDocumentSection(HVFO_DistributionContext* aContext,
                                                       const HVFO_BlockStream& aBlockStream,
                                                       std::unique_ptr<HVFO_PageSequenceGenerator> aGenerator)
{
    // The unique_ptr makes the record move-only, so a temporary is built and then moved into the
    // shared allocation; it could not be copied there.
    Ref = std::make_shared<HVFO_ParsedDocumentSectionImp>(
        HVFO_ParsedDocumentSectionImp{aContext, aBlockStream, std::move(aGenerator)});
}

HVFO_BlockStream HVFO_ParsedDocumentSection::GetBlockStream() const
{
    return Ref->BlockStream;
}

HVFO_PageSequenceGenerator* HVFO_ParsedDocumentSection::GetPageSequenceGenerator() const
{
    // The pointer stays good only while some copy of the section lives, since the last one to go
    // deletes the generator.
    return Ref->PageSequenceGenerator.get();
}

void HVFO_ParsedDocumentSection::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) const
{
    const HVFO_BlockStream& Stream = Ref->BlockStream;
    for (int i = 0; i < Stream.GetNumBlocks(); ++i)
        Stream.GetBlock(i)->WriteHTMLBlock(ExportContext);
}

// The context is dereferenced at once for its options factory, so it must not be null.
HVFO_ParsedDocument::HVFO_ParsedDocument(HVFO_DistributionContext* aContext)
    : Context(aContext), Options(aContext->GetOptionsFactory().GetFormattingOptions())
{
}

void HVFO_ParsedDocument::WriteHTMLPage(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) const
{
    HVTextStreamFormatter& Out = ExportContext.Output;
    Out << "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">" << NewLine << NewLine;
    Out << "<html>" << NewLine << NewLine;
    Out << "<head>" << NewLine;
    Out << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">" << NewLine;
    Out << "<meta name=\"GENERATOR\" content=\"TAMGUI\">" << NewLine;
    // A title is document text like any other: its markup characters must not become markup.
    Out << "<title>" << HVXML_EscapeText(ExportContext.Document.GetTitle(), HVXML_EscapeElementContent) << "</title>"
        << NewLine;
    Out << "</head>" << NewLine << NewLine;
    Out << "<body bgcolor=\"" << HVRColor::ToText(Options.GetStyle().BackgroundColor) << "\">" << NewLine;
    for (const HVFO_ParsedDocumentSection& Section : Sections)
        Section.WriteHTML(ExportContext);
    Out << NewLine << "</body>" << NewLine << "</html>" << NewLine;
}

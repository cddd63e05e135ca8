/*
 * Turns a report file into a formatted document in two reads with a transform between them. The
 * first read checks the report against its dialect's DTD; the stylesheet then produces markup as
 * text, and the second read checks that text against the formatted document's DTD. The title is
 * carried separately from the report's tree to the finished document.
 */
#include "lib/documents/HVRPT_ReportDocument.h"

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_URI.h"
#include "lib/documents/HVRPT_FormattingStylesheet.h"
#include "lib/documents/HVRPT_ReportDTD.h"
#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_Reader.h"

namespace
{
bool IsWhitespace(char Ch)
{
    return Ch == ' ' or Ch == '\t' or Ch == '\r' or Ch == '\n';
}

HVString CollapseWhitespace(const HVString& Text)
{
    HVString Result;
    bool PendingBlank = false;
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        if (IsWhitespace(Text[i]))
        {
            // A blank is owed once there is text before it, and it is written when the next other
            // character arrives. So leading and trailing whitespace disappears: "  A \n B "
            // becomes "A B".
            PendingBlank = Result.IsNotNull();
            continue;
        }
        if (PendingBlank)
            Result += ' ';
        PendingBlank = false;
        Result += Text[i];
    }
    return Result;
}
} // namespace

HVString HVRPT_GetReportTitle(const HVXML_Tree& Report)
{
    // A missing root, document element or title each lead to the empty text.
    const HVXML_Node_Root* Root = Report.GetRootNode();
    const HVXML_Node* Document = Root ? Root->GetDocumentElement() : nullptr;
    const HVXML_Node* Title = Document ? Document->FindChildElement("title") : nullptr;
    return Title ? CollapseWhitespace(Title->GetValue()) : HVString();
}

HVRPT_ReportDialect HVRPT_GetStandardReportDialect(const HVRPT_FormattingStylesheetOptions& Options)
{
    return {HVRPT_GetReportDocumentTypeDefinition(), HVRPT_CreateFormattingStylesheet(Options)};
}

HVFO_Document HVRPT_ReadReportFile(const HVFileName& FileName, const HVRPT_FormattingStylesheetOptions& Options)
{
    return HVRPT_ReadReportFile(FileName, HVRPT_GetStandardReportDialect(Options));
}

HVFO_Document HVRPT_ReadReportFile(const HVFileName& FileName, const HVRPT_ReportDialect& Dialect)
{
    HVString Title;
    HVString Formatted;
    {
        HVXML_Reader ReportReader(FileName, HVString());
        ReportReader.SetDocumentTypeDefinition(Dialect.DocumentTypeDefinition);
        const HVXML_Tree Report = ReportReader.Read();
        // Taken here because the report's tree ends with this block.
        Title = HVRPT_GetReportTitle(Report);
        // Transform may sort the rules of the body; the copy is a handle on the same body.
        HVXTR_Stylesheet Stylesheet = Dialect.Stylesheet;
        Formatted = Stylesheet.Transform(Report);
        // The report's tree goes before the formatted document's is read: a long report's trees would not both fit.
    }
    HVXML_Reader Reader(Formatted, "reading the formatted document of " + FileName.GetName());
    // The generated markup follows a different DTD from the report's, and it has to be set before
    // Read.
    Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());

    HVFO_Document Document;
    Document.SetXMLTree(Reader.Read());
    Document.SetTitle(Title);
    HVFO_ExternalContext External;
    // The base is the report's absolute file name, so relative image names do not depend on the
    // current directory.
    External.SetBaseURI(HVAbsoluteURI(HVFileName(FileName.GetAbsoluteName())));
    Document.SetExternalContext(External);
    return Document;
}

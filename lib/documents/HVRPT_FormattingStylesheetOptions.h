// HVRPT_FormattingStylesheetOptions: the variants of the report stylesheet's output. The help display asks for a
// book (title page, contents, footers, numbers, chapter tables on odd pages); the report display uses the
// defaults. A small value, copied freely; the stylesheet keeps its own copy and pushes one on the rule context of
// every transformation, where the rules find it.
#pragma once

#include "lib/xml/HVXTR_RuleContext.h"

// How chapter headings are drawn.
enum HVRPT_ChapterHeadingStyle : long
{
    chsParagraph = 0,   // a bold paragraph
    chsTable = 1        // a table with the type name and the number in grey bands (needs NumberSections)
};

// The page break before each chapter heading.
enum HVRPT_ChapterPageBreak : long
{
    cpbNone = 0,
    cpbNextPage = 1,
    cpbNextEvenPage = 2,
    cpbNextOddPage = 3
};

class HVRPT_FormattingStylesheetOptions : public HVXTR_RuleContextAdditionalInfo
{
public:
    // The document's title, author, organization and image get a title section of their own.
    bool GetSeparateTitlePage() const { return SeparateTitlePage; }
    void SetSeparateTitlePage(bool Value) { SeparateTitlePage = Value; }
    // A contents section follows the title section.
    bool GetTableOfContents() const { return TableOfContents; }
    void SetTableOfContents(bool Value) { TableOfContents = Value; }
    // The document and contents sections get running footers on even and odd pages.
    bool GetPageHeadersAndFooters() const { return PageHeadersAndFooters; }
    void SetPageHeadersAndFooters(bool Value) { PageHeadersAndFooters = Value; }
    // Chapter and section headings carry their type name and number.
    bool GetNumberSections() const { return NumberSections; }
    void SetNumberSections(bool Value) { NumberSections = Value; }
    // Caption titles carry a numbered label.
    bool GetNumberCaptions() const { return NumberCaptions; }
    void SetNumberCaptions(bool Value) { NumberCaptions = Value; }
    // An HVRPT_ChapterHeadingStyle; any other value fails an assertion when a chapter heading is written.
    long GetChapterHeadingStyle() const { return ChapterHeadingStyle; }
    void SetChapterHeadingStyle(long Value) { ChapterHeadingStyle = Value; }
    // An HVRPT_ChapterPageBreak; any other value fails an assertion when a chapter heading is written.
    long GetChapterPageBreak() const { return ChapterPageBreak; }
    void SetChapterPageBreak(long Value) { ChapterPageBreak = Value; }

private:
    bool SeparateTitlePage = false;
    bool TableOfContents = false;
    bool PageHeadersAndFooters = false;
    bool NumberSections = false;
    bool NumberCaptions = false;
    long ChapterHeadingStyle = chsParagraph;
    long ChapterPageBreak = cpbNone;
};

/*
 * Checks how pages get their numbers, header and footer frames, chapter fields and blank filler
 * pages. The helpers build formatted-document text from the inside out: paragraphs and frames go
 * into sections, sections into a document. RenderedDocument then reads that text against the DTD
 * and lays it out when constructed, so a test needs no further call before it compares. Most
 * expectations are the string from Pages(), which lists a page's words from top to bottom; a
 * footer therefore follows the body text of its page, and " | " separates pages.
 */
#include "lib/documents/HVFO_PageSequenceGenerator.h"

#include "HVFO_LayoutTestSupport.h"

#include <string>

namespace
{
// A frame set of one frame at the bottom margin showing Text.
std::string Frames(const char* Kind, const std::string& Text)
{
    // Text goes in as markup, unescaped, so a caller can pass field elements as well as plain
    // words.
    return std::string("<hvfo_") + Kind + "><hvfo_frame location='bottommargin'><hvfo_blockstream><hvfo_para>" +
           Text + "</hvfo_para></hvfo_blockstream></hvfo_frame></hvfo_" + Kind + ">";
}

// Attributes is joined straight to the element name, so it must be empty or begin with a blank.
std::string SectionOf(const std::string& Attributes, const std::string& Generator, const std::string& Blocks)
{
    return "<hvfo_section" + Attributes + ">" +
           (Generator.empty() ? "" : "<hvfo_pagesequencegenerator>" + Generator + "</hvfo_pagesequencegenerator>") +
           "<hvfo_blockstream>" + Blocks + "</hvfo_blockstream></hvfo_section>";
}

std::string DocumentOf(const std::string& Sections)
{
    // With 10 point type and no block spaces a line takes exactly 4 mm, which the frame positions
    // below rely on.
    return "<hvfo_document" + TenPointsNoSpaces + ">" + Sections + "</hvfo_document>";
}

// An otherpage set serves the pages for which no more specific set is given; alone, it puts the
// number on every page.
const std::string PageNumberFooter = Frames("otherpage", "<hvfo_field name='Page'/>");

// Paragraphs a, b, c... each on a page of its own.
std::string PageBreakParagraphs(int Count, char First = 'a')
{
    std::string Text;
    // The first paragraph carries no break, so it stays on the page the flow has reached.
    // PageBreakParagraphs(2, 'b') gives b, then c on a new page.
    for (int i = 0; i < Count; ++i)
        Text += std::string("<hvfo_para") + (i > 0 ? " block_break_before='page'" : "") + ">" +
                static_cast<char>(First + i) + "</hvfo_para>";
    return Text;
}
} // namespace

TEST(HVFO_PageSequenceGenerator, SectionsNumberTheirPagesInTheirOwnFormat)
{
    const RenderedDocument Document(
        DocumentOf(SectionOf(" page_number_format='page_number_format_i' start_page_number='5'", PageNumberFooter,
                             PageBreakParagraphs(2)) +
                   SectionOf(" start_page_number='continue'", PageNumberFooter, "<hvfo_para>c</hvfo_para>")),
        100, 100);
    // The count crosses the section boundary but the format does not: 5 and 6 show as v and vi,
    // then the second section goes on with a plain 7.
    EXPECT_EQ(Document.Pages(), "a v | b vi | c 7");
    // Continuing the first section of a document starts at 1.
    EXPECT_EQ(RenderedDocument(DocumentOf(SectionOf(" start_page_number='continue'", PageNumberFooter,
                                                    PageBreakParagraphs(2))),
                               100, 100)
                  .Pages(),
              "a 1 | b 2");
}

TEST(HVFO_PageSequenceGenerator, FramesAreChosenByPageKindAndPhysicalParity)
{
    struct Case
    {
        std::string Generator;
        const char* Pages;
    };
    // In the second case page 3 is odd but has no oddpage set, so it falls back to otherpage and
    // shows X. In the third, page 1 has no firstpage set and takes the odd one.
    const Case Cases[] = {
        {PageNumberFooter, "a 1 | b 2 | c 3"},
        // A first-page set without frames leaves the first page bare.
        {"<hvfo_firstpage/>" + Frames("evenpage", "E") + Frames("otherpage", "X"), "a | b E | c X"},
        {Frames("evenpage", "E") + Frames("oddpage", "O"), "a O | b E | c O"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(RenderedDocument(DocumentOf(SectionOf("", C.Generator, PageBreakParagraphs(3))), 100, 100).Pages(),
                  C.Pages)
            << C.Generator;

    // The parity is that of the physical page: a section starting on the second page uses the even frames.
    EXPECT_EQ(RenderedDocument(DocumentOf(SectionOf("", "", "<hvfo_para>a</hvfo_para>") +
                                          SectionOf(" start_page_number='1'",
                                                    Frames("evenpage", "E <hvfo_field name='Page'/>") +
                                                        Frames("oddpage", "O <hvfo_field name='Page'/>"),
                                                    PageBreakParagraphs(2, 'b'))),
                               100, 100)
                  .Pages(),
              "a | b E 1 | c O 2");
}

TEST(HVFO_PageSequenceGenerator, WithoutPagesThereAreNoFrames)
{
    // ContentHeight in place of a page height lays everything out on one page, where the page
    // break before b has no effect.
    const RenderedDocument Document(DocumentOf(SectionOf("", PageNumberFooter, PageBreakParagraphs(2))), 100,
                                    HVFO_DocumentRenderer::ContentHeight);
    EXPECT_EQ(Document.Pages(), "a b");
}

TEST(HVFO_PageSequenceGenerator, FootersNameTheChapterThatStartedLatest)
{
    // A field with an unknown name adds no word and does not make the layout fail.
    const std::string Footer = Frames("otherpage", "<hvfo_field name='ChapterNumber'/> <hvfo_field name='ChapterName'/>"
                                                   " <hvfo_field name='Page'/> <hvfo_field name='NoSuchField'/>");
    const RenderedDocument Document(
        DocumentOf(SectionOf("", Footer,
                             "<hvfo_para>intro</hvfo_para>"
                             "<hvfo_blockgroup toc='true' sectionname='Results' sectionnumber='2'>" +
                                 PageBreakParagraphs(3) + "</hvfo_blockgroup>")),
        100, 100);
    // The first page was made before the chapter's group was read: it keeps no chapter.
    EXPECT_EQ(Document.Pages(), "intro a 1 | b 2 Results 2 | c 2 Results 3");
}

TEST(HVFO_PageSequenceGenerator, EvenAndOddPageBreaksInsertBlankPages)
{
    struct Case
    {
        int PagesBefore;
        const char* Break;
        const char* Pages;
    };
    // After three pages the next is 4: an odd break leaves it blank and puts z on 5, while an even
    // break uses it directly. Blank pages are counted and carry the footer.
    const Case Cases[] = {
        {3, "oddpage", "a 1 | b 2 | c 3 | 4 | z 5"},
        {3, "evenpage", "a 1 | b 2 | c 3 | z 4"},
        {4, "evenpage", "a 1 | b 2 | c 3 | d 4 | 5 | z 6"},
    };
    for (const Case& C : Cases)
    {
        // Within a section's flow.
        const std::string Flow = PageBreakParagraphs(C.PagesBefore) + "<hvfo_para block_break_before='" + C.Break +
                                 "'>z</hvfo_para>";
        EXPECT_EQ(RenderedDocument(DocumentOf(SectionOf("", PageNumberFooter, Flow)), 100, 100).Pages(), C.Pages)
            << C.Break;
        // At the start of a section: the blank page belongs to the section before.
        const std::string Sections =
            SectionOf("", PageNumberFooter, PageBreakParagraphs(C.PagesBefore)) +
            SectionOf(" start_page_number='continue'", PageNumberFooter,
                      std::string("<hvfo_para block_break_before='") + C.Break + "'>z</hvfo_para>");
        // The second section continues the count, so the same expected string holds for both
        // forms.
        EXPECT_EQ(RenderedDocument(DocumentOf(Sections), 100, 100).Pages(), C.Pages) << C.Break;
    }
}

TEST(HVFO_PageSequenceGenerator, HeadersStackDownFromTheTopAndFootersUpFromTheBottom)
{
    // Frames() wraps a single frame in its own set; here four frames must share one set.
    const auto Frame = [](const char* Location, const char* Text) {
        return std::string("<hvfo_frame location='") + Location + "'><hvfo_blockstream><hvfo_para>" + Text +
               "</hvfo_para></hvfo_blockstream></hvfo_frame>";
    };
    const RenderedDocument Document(
        DocumentOf(SectionOf("", std::string("<hvfo_otherpage>") + Frame("topmargin", "h1") +
                                     Frame("bottommargin", "f1") + Frame("topmargin", "h2") +
                                     Frame("bottommargin", "f2") + "</hvfo_otherpage>",
                             "<hvfo_para>body</hvfo_para>")),
        100, 100, 10);
    // The page area is 10 to 90 mm; lines are 4 mm high.
    EXPECT_EQ(PositionOf(Document.Page(0), "h1"), "(10, 86)");
    EXPECT_EQ(PositionOf(Document.Page(0), "h2"), "(10, 82)");
    // The body starts below both headers: 90 - 2 * 4 = 82 is its top, and its lower-left corner is
    // one line lower, at 78.
    EXPECT_EQ(PositionOf(Document.Page(0), "body"), "(10, 78)");
    // The first footer given lies lowest, at the margin, and the next one sits on top of it: 10 +
    // 4 = 14.
    EXPECT_EQ(PositionOf(Document.Page(0), "f2"), "(10, 14)");
    EXPECT_EQ(PositionOf(Document.Page(0), "f1"), "(10, 10)");
}

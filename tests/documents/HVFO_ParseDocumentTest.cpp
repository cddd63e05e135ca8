/*
 * Checks how formatting markup becomes a parsed document: sections with their page numbering,
 * blocks, the flow objects in a paragraph, table cells and table of contents names. The parsing
 * tests build markup as a string, read it, parse it with the context of a LayoutRun and then
 * inspect the result by section and block index. Paragraph content is flattened to one line of
 * text by Describe, so an expected result can be written as a plain string. The run is declared
 * ahead of the parsed document and so is destroyed after it. The last three tests need no parsed
 * document: they call the table of contents functions on bare elements and ask an image object for
 * its pixel sizes.
 */
#include "lib/documents/HVFO_ParseDocument.h"

#include "lib/documents/HVFO_Block_Paragraph.h"
#include "lib/documents/HVFO_Block_Table.h"
#include "lib/documents/HVFO_ErrorDocument.h"
#include "lib/documents/HVFO_FlowObject.h"
#include "lib/documents/HVFO_PageSequenceGenerator.h"
#include "lib/documents/HVFO_TOCNames.h"

#include "HVFO_FormattingTestSupport.h"
#include "HVFO_LayoutTestSupport.h"

#include <cstdio>
#include <string>

namespace
{
// Both indices count from zero and are passed on without a range check, so a test that is unsure
// of the structure asserts the counts first. The callers here never delete the block.
HVFO_Block* BlockAt(const HVFO_ParsedDocument& Parsed, int Section, int Block)
{
    return Parsed.GetSection(Section).GetBlockStream().GetBlock(Block);
}

HVFO_Block_Paragraph& ParagraphAt(const HVFO_ParsedDocument& Parsed, int Section, int Block)
{
    auto* Paragraph = dynamic_cast<HVFO_Block_Paragraph*>(BlockAt(Parsed, Section, Block));
    EXPECT_NE(Paragraph, nullptr);
    return *Paragraph;
}

std::string Millimetres(double X)
{
    // %g drops trailing zeros, so 10.0 prints as "10" and 2.5 as "2.5". It writes at most six
    // significant digits, which fits well within 32 characters. Rounding first keeps small
    // measuring differences out of the compared text.
    char Text[32];
    std::snprintf(Text, sizeof Text, "%g", Rounded(X));
    return Text;
}

// Each flow object as its kind and content, then its break and space codes: "[word]/00".
std::string Describe(const HVFO_Block_Paragraph& Paragraph)
{
    std::string Text;
    for (const HVFO_FlowObject* Object = Paragraph.GetFirstFlowObject(); Object; Object = Object->Next)
    {
        std::string Item;
        // The first cast that succeeds names the object. A class derived from another one in this
        // chain must therefore be tested before its base, or it would be described as the base. A
        // kind that no branch knows gives "<?>", so it fails the comparison instead of vanishing
        // from the text.
        if (auto* Field = dynamic_cast<const HVFO_FlowObject_FixupText*>(Object))
            Item = "<field " + std::string(Field->GetFixupName().GetChars()) + ">";
        else if (auto* Reference = dynamic_cast<const HVFO_FlowObject_PageRefFixupText*>(Object))
            Item = "<pageref " + std::string(Reference->GetTargetPageId().GetChars()) + ">";
        else if (auto* Word = dynamic_cast<const HVFO_FlowObject_Text*>(Object))
            Item = "[" + std::string(Word->GetText().GetChars()) + "]";
        else if (auto* Space = dynamic_cast<const HVFO_FlowObject_Space*>(Object))
            Item = "<space " + Millimetres(Space->GetWidth()) + ">";
        else if (auto* Error = dynamic_cast<const HVFO_FlowObject_Error*>(Object))
            Item = "<error " + Millimetres(Error->GetBoxSize().MinSize.X) + "x" +
                   Millimetres(Error->GetBoxSize().MinSize.Y) + ">";
        else if (dynamic_cast<const HVFO_FlowObject_Img*>(Object))
            Item = "<img>";
        else if (dynamic_cast<const HVFO_FlowObject_Block*>(Object))
            Item = "<table>";
        else
            Item = "<?>";
        // The two codes are written without a separator, so "/12" is break code 1 and space code
        // 2. This stays readable only while each code is a single digit. The blank between items
        // is left out before the first one.
        Text += (Text.empty() ? "" : " ") + Item + "/" + std::to_string(Object->BreakAfter) +
                std::to_string(Object->SpaceAfter);
    }
    return Text;
}

// Wraps the content in one paragraph of one section, which is why the result is found at section
// 0, block 0. The description is an independent string, so it outlives the run and the parsed
// document that end with this call.
std::string DescribeFlowContent(const std::string& Content, bool Paginated = true)
{
    LayoutRun Run(Paginated);
    const HVFO_ParsedDocument Parsed =
        HVFO_ParseDocument(ReadFormattedDocument(OneSection("<hvfo_para>" + Content + "</hvfo_para>")), Run.Context);
    return Describe(ParagraphAt(Parsed, 0, 0));
}
} // namespace

TEST(HVFO_ParseDocument, TheDefaultDocumentIsOneParagraphHoldingASpace)
{
    LayoutRun Run;
    const HVFO_ParsedDocument Parsed = HVFO_ParseDocument(HVFO_GetDefaultDocumentTree(), Run.Context);
    // The counts are asserted, not just expected, because the following lines index into the
    // section and the block stream.
    ASSERT_EQ(Parsed.GetNumSections(), 1);
    ASSERT_EQ(Parsed.GetSection(0).GetBlockStream().GetNumBlocks(), 1);
    EXPECT_EQ(Describe(ParagraphAt(Parsed, 0, 0)), "[ ]/00");
}

TEST(HVFO_ParseDocument, TextAndInlineElementsBecomeFlowObjectsJoinedWhereNoWhitespaceParts)
{
    // The codes in the expected strings record what stood between two objects. Whitespace,
    // including a newline with blanks, gives 00, and objects that touch give 12. A line break
    // element gives 22 on the object before it and adds no object of its own. The gap between two
    // words inside a bullet gives 11, and the last object of a bullet keeps 12 even if whitespace
    // follows the bullet.
    struct Case
    {
        const char* Content;
        const char* FlowObjects;
    };
    // The bullet cases work out from a letter being 2 mm wide. In 6 mm, "x" leaves 4 mm: 2.5 mm go
    // after it and the remaining 1.5 mm before it. "xy" leaves 2 mm, which all go after it, so no
    // leading space object appears. "xyzw" needs 8 mm, overflows the width and gets no space at
    // all. "x y" takes 5 mm with its gap and leaves 1 mm.
    const Case Cases[] = {
        {"Hello <hvfo_symbol name='ualpha'/> world", "[Hello]/00 [A]/00 [world]/00"},
        {"x<hvfo_symbol name='lalpha'/>y", "[x]/12 [a]/12 [y]/00"},
        {"a\n  b", "[a]/00 [b]/00"},
        {"Chapter<hvfo_linebreak/>Two", "[Chapter]/22 [Two]/00"},
        {"Page <hvfo_field name='Page'/>", "[Page]/00 <field Page>/00"},
        {"see<hvfo_pageref target='p1'/> and", "[see]/12 <pageref p1>/00 [and]/00"},
        {"<hvfo_flowgroup font_weight='bold'>bold</hvfo_flowgroup>face", "[bold]/12 [face]/00"},
        {"x <hvfo_inlinetable><hvfo_row><hvfo_flowcell>c</hvfo_flowcell></hvfo_row></hvfo_inlinetable>",
         "[x]/00 <table>/00"},
        // A bullet's mark stands right-aligned in its width, with at most 2.5 mm after it.
        {"<hvfo_bullet width='6 mm'>x</hvfo_bullet> Item", "<space 1.5>/12 [x]/12 <space 2.5>/12 [Item]/00"},
        {"<hvfo_bullet width='6 mm'>xy</hvfo_bullet> Item", "[xy]/12 <space 2>/12 [Item]/00"},
        {"<hvfo_bullet width='6 mm'>xyzw</hvfo_bullet> Item", "[xyzw]/12 [Item]/00"},
        {"<hvfo_bullet width='6 mm'>x y</hvfo_bullet>", "[x]/11 [y]/12 <space 1>/12"},
        {"", "[ ]/00"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(DescribeFlowContent(C.Content), C.FlowObjects) << C.Content;
}

TEST(HVFO_ParseDocument, APageReferenceYieldsNothingWithoutPages)
{
    // The word before the reference keeps the code 12 that it got by touching it, although the
    // reference itself yields no object and whitespace follows in the markup.
    EXPECT_EQ(DescribeFlowContent("see<hvfo_pageref target='p1'/> and", false), "[see]/12 [and]/00");
}

TEST(HVFO_ParseDocument, PreformattedTextIsOneObjectPerLineEachEndingItsLine)
{
    // Leading blanks are kept, as in "[  b]", and a carriage return with its line feed ends one
    // line, not two. The text after a final newline counts as a line too, so "x\r\ny\n" gives
    // three objects, the last of them empty. Break code 2 with space code 0 also stands on the
    // last object.
    LayoutRun Run;
    const HVFO_ParsedDocument Parsed = HVFO_ParseDocument(
        ReadFormattedDocument(OneSection("<hvfo_para line_preformatted='true'>a\n  b</hvfo_para>"
                                         "<hvfo_para line_preformatted='true'>x\r\ny\n</hvfo_para>")),
        Run.Context);
    EXPECT_EQ(Describe(ParagraphAt(Parsed, 0, 0)), "[a]/20 [  b]/20");
    EXPECT_EQ(Describe(ParagraphAt(Parsed, 0, 1)), "[x]/20 [y]/20 []/20");
}

TEST(HVFO_ParseDocument, SymbolsAreCharactersOfTheSymbolFont)
{
    LayoutRun Run;
    const HVFO_ParsedDocument Parsed = HVFO_ParseDocument(
        ReadFormattedDocument(OneSection("<hvfo_para>a <hvfo_symbol name='lomega'/> b</hvfo_para>")), Run.Context);
    // The first object is the word "a", so the symbol is the second one and "b" the third.
    const HVFO_FlowObject* Symbol = ParagraphAt(Parsed, 0, 0).GetFirstFlowObject()->Next;
    // The Symbol font draws a small omega for the letter w, so the object holds that letter and
    // depends on its font to show the right glyph. The unchecked cast relies on symbols being text
    // objects.
    EXPECT_EQ(static_cast<const HVFO_FlowObject_Text*>(Symbol)->GetText(), HVString("w"));
    EXPECT_EQ(Symbol->GetStyle().Font.GetFaceName(), HVString("Symbol"));
    // The symbol's font stays with the symbol.
    EXPECT_NE(Symbol->Next->GetStyle().Font.GetFaceName(), HVString("Symbol"));
}

TEST(HVFO_ParseDocument, ImagesThatCannotBeReadAndUnknownPicturesBecomeErrorObjects)
{
    LayoutRun Run;
    const HVFO_ParsedDocument Parsed =
        HVFO_ParseDocument(ReadFormattedDocument(OneSection("<hvfo_para><hvfo_img src='no such image.bmp'/> "
                                                            "<hvfo_picture name='chart'/> "
                                                            "<hvfo_img src='intres:HVRPT_NoteIcon_Tip'/></hvfo_para>")),
                           Run.Context);
    // The missing image is as large as the error image that stands in for it.
    const HVPoint2DInt32 Pixels = HVFO_GetErrorImage().GetSize();
    // Device units per pixel divided by device units per millimetre gives millimetres per pixel.
    // The absolute value removes the sign a device axis may carry. The ratio of the X axis is used
    // for the height as well, so the expectation holds for square pixels.
    const double MillimetresPerPixel =
        std::fabs(Run.Canvas.GetDeviceUnitsPerImagePixel().X) / Run.Canvas.GetDeviceUnitsPerMillimeter().X;
    EXPECT_EQ(Describe(ParagraphAt(Parsed, 0, 0)),
              "<error " + Millimetres(Pixels.X * MillimetresPerPixel) + "x" +
                  Millimetres(Pixels.Y * MillimetresPerPixel) + ">/00 <error 10x10>/00 <img>/00");
}

TEST(HVFO_ParseDocument, SectionsReadTheirNumberingAndKeepTheEnclosingOptionsForTheirGenerator)
{
    LayoutRun Run;
    const HVFO_ParsedDocument Parsed = HVFO_ParseDocument(
        ReadFormattedDocument(
            "<hvfo_document font_height='10 pt'>"
            "<hvfo_section page_number_format='page_number_format_i' start_page_number='continue'"
            " font_height='20 pt'><hvfo_pagesequencegenerator><hvfo_otherpage><hvfo_frame location='topmargin'>"
            "<hvfo_blockstream><hvfo_para>head</hvfo_para></hvfo_blockstream></hvfo_frame></hvfo_otherpage>"
            "</hvfo_pagesequencegenerator><hvfo_blockstream><hvfo_para>x</hvfo_para></hvfo_blockstream>"
            "</hvfo_section>"
            "<hvfo_section start_page_number='5'><hvfo_blockstream><hvfo_para>y</hvfo_para></hvfo_blockstream>"
            "</hvfo_section></hvfo_document>"),
        Run.Context);
    ASSERT_EQ(Parsed.GetNumSections(), 2);
    // The generator element stands inside the section, yet its options show the 10 pt of the
    // document, while the section's own paragraph has the section's 20 pt. Taking the options
    // after the section's attributes were applied would make both 20.
    const HVFO_PageSequenceGenerator& First = *Parsed.GetSection(0).GetPageSequenceGenerator();
    EXPECT_EQ(First.GetPageNumberFormat(), HVFO_PageSequenceGenerator::PageNumberFormat_Roman);
    // "continue" is stored as a marker value that stands in place of a number, so code reading the
    // page number has to test for it before calculating.
    EXPECT_EQ(First.GetPageNumber(), HVFO_PageSequenceGenerator::ContinueNumbering);
    EXPECT_EQ(First.GetOptions().GetStyle().Font.GetPoints(), 10);
    EXPECT_EQ(ParagraphAt(Parsed, 0, 0).GetStyle().Font.GetPoints(), 20);
    const HVFO_PageSequenceGenerator& Second = *Parsed.GetSection(1).GetPageSequenceGenerator();
    EXPECT_EQ(Second.GetPageNumberFormat(), HVFO_PageSequenceGenerator::PageNumberFormat_Decimal);
    // The stored number is one below the requested start: 5 is kept as 4. Keep this offset in mind
    // when comparing with the default of 0.
    EXPECT_EQ(Second.GetPageNumber(), 4);
}

TEST(HVFO_ParseDocument, AStartPageNumberThatIsNoPageNumberKeepsTheDefaultStart)
{
    // The whole text must be a number: "12a" is not read as 12, which would be stored as 11.
    // "99999999999" does not fit in 32 bits, while "1000001" does and is still refused for its
    // size.
    for (const char* Start : {"0", "-3", "x", "12a", "99999999999", "1000001"})
    {
        LayoutRun Run;
        const HVFO_ParsedDocument Parsed = HVFO_ParseDocument(
            ReadFormattedDocument(std::string("<hvfo_document><hvfo_section start_page_number='") + Start +
                                  "'><hvfo_blockstream><hvfo_para/></hvfo_blockstream></hvfo_section>"
                                  "</hvfo_document>"),
            Run.Context);
        EXPECT_EQ(Parsed.GetSection(0).GetPageSequenceGenerator()->GetPageNumber(), 0) << Start;
    }
}

TEST(HVFO_ParseDocument, TheOutermostTableOfContentsGroupNamesTheBlocksAfterIt)
{
    LayoutRun Run;
    // The inner group also has toc='true' and a name, so a parser that simply took the nearest
    // group would label the second block "Inner".
    const HVFO_ParsedDocument Parsed = HVFO_ParseDocument(
        ReadFormattedDocument("<hvfo_document><hvfo_section><hvfo_blockstream>"
                              "<hvfo_para>before</hvfo_para>"
                              "<hvfo_blockgroup toc='true' sectionname='Outer' sectionnumber='2'>"
                              "<hvfo_blockgroup toc='true' sectionname='Inner'><hvfo_para>in</hvfo_para>"
                              "<hvfo_para pageid='last'>last</hvfo_para></hvfo_blockgroup></hvfo_blockgroup>"
                              "</hvfo_blockstream></hvfo_section>"
                              "<hvfo_section><hvfo_blockstream><hvfo_para>next</hvfo_para></hvfo_blockstream>"
                              "</hvfo_section></hvfo_document>"),
        Run.Context);
    EXPECT_EQ(BlockAt(Parsed, 0, 0)->GetTOCNames().SectionName, HVString());
    EXPECT_EQ(BlockAt(Parsed, 0, 1)->GetTOCNames().SectionName, HVString("Outer"));
    // Without a tocname attribute the short name is the same as the section name.
    EXPECT_EQ(BlockAt(Parsed, 0, 1)->GetTOCNames().TocName, HVString("Outer"));
    EXPECT_EQ(BlockAt(Parsed, 0, 1)->GetTOCNames().SectionNumber, HVString("2"));
    // The names are not reset when the group or the section ends. A block in the next section
    // still carries them.
    EXPECT_EQ(BlockAt(Parsed, 1, 0)->GetTOCNames().SectionName, HVString("Outer"));
    // Groups add no block of their own; a page id stays with its paragraph.
    EXPECT_EQ(Parsed.GetSection(0).GetBlockStream().GetNumBlocks(), 3);
    EXPECT_EQ(BlockAt(Parsed, 0, 2)->GetPageId(), HVString("last"));
}

TEST(HVFO_ParseDocument, ColumnSpansBelowOneAreOneAndSpansAreBounded)
{
    struct Case
    {
        const char* Span;
        int Columns;
    };
    // The spans cover a plain value, a text that is no number, zero, a negative and one far above
    // the bound, which is cut to 1000.
    for (const Case& C : {Case{"3", 3}, Case{"x", 1}, Case{"0", 1}, Case{"-2", 1}, Case{"99999999", 1000}})
    {
        LayoutRun Run;
        const HVFO_ParsedDocument Parsed = HVFO_ParseDocument(
            ReadFormattedDocument(OneSection(std::string("<hvfo_table><hvfo_row><hvfo_flowcell columnspan='") +
                                             C.Span + "'>c</hvfo_flowcell><hvfo_flowcell>d</hvfo_flowcell>"
                                             "</hvfo_row></hvfo_table>")),
            Run.Context);
        auto* Table = dynamic_cast<HVFO_Block_Table*>(BlockAt(Parsed, 0, 0));
        ASSERT_NE(Table, nullptr);
        // A spanning cell counts once here, whatever its span. The span shows only in the column
        // count, which for a span of 3 and one more cell is 4.
        EXPECT_EQ(Table->GetRow(0).NumCells, 2) << C.Span;
        EXPECT_EQ(Table->GetCell(0, 0)->ColumnSpan, C.Columns) << C.Span;
        // The row's columns are bounded: a cell after a span that took them all still gets one.
        EXPECT_EQ(Table->GetNumColumns(), C.Columns + 1) << C.Span;
    }
}

TEST(HVFO_TOCNames, SectionNamesComeFromTheAttributesOrTheFirstParagraph)
{
    struct Case
    {
        const char* Group;
        const char* TocName;
        const char* SectionName;
    };
    // Attributes win when they are given. Otherwise the text of the first paragraph serves for
    // both names, with inner markup dropped, runs of whitespace reduced to one blank and the ends
    // trimmed. A group without a paragraph gets a fixed name, so neither name is empty.
    const Case Cases[] = {
        {"<hvfo_blockgroup toc='true' tocname='Short' sectionname='Long name'/>", "Short", "Long name"},
        {"<hvfo_blockgroup toc='true'><hvfo_para>  Results\n of <b>the</b>   run </hvfo_para>"
         "<hvfo_para>not this</hvfo_para></hvfo_blockgroup>",
         "Results of the run", "Results of the run"},
        {"<hvfo_blockgroup toc='true'><hvfo_table/></hvfo_blockgroup>", "Unnamed Section", "Unnamed Section"},
    };
    for (const Case& C : Cases)
    {
        const TestElement Group(C.Group);
        const TOCNameInfoType Names = HVFO_GetTOCNameInfo(*Group);
        EXPECT_EQ(Names.TocName, HVString(C.TocName)) << C.Group;
        EXPECT_EQ(Names.SectionName, HVString(C.SectionName)) << C.Group;
    }
}

TEST(HVFO_TOCNames, OnlyTheOutermostSectionCounts)
{
    const TestElement Groups("<hvfo_blockgroup toc='true'><hvfo_blockgroup toc='true'/>"
                             "<hvfo_blockgroup toc='false'/></hvfo_blockgroup>");
    const HVXML_Node& Outer = *Groups;
    // The inner group is reached through the outer one because being outermost depends on the
    // enclosing elements. Its own attribute is the same as that of the outer group, so only its
    // position can make the two answers differ.
    const HVXML_Node& Inner = *Outer.FindChildElement("hvfo_blockgroup");
    EXPECT_TRUE(HVFO_IsTOCSection(Outer));
    EXPECT_TRUE(HVFO_IsOutermostTOCSection(Outer));
    EXPECT_TRUE(HVFO_IsTOCSection(Inner));
    EXPECT_FALSE(HVFO_IsOutermostTOCSection(Inner));
}

TEST(HVFO_FlowObject_Img, ImagesAreShrunkToTheDevicePixelsOnlyWhenMoreThanOnePercentLarger)
{
    // The tip icon is 128 x 128 pixels; the layout canvas has 10 device units per millimetre.
    LayoutRun Run;
    const HVFO_FlowObject_Img Image(&Run.Context, HVFO_FormattingOptions(), HVAbsoluteURI("intres:HVRPT_NoteIcon_Tip", 0),
                                    HVFO_BoxSize(), true);
    struct Case
    {
        double Millimetres;
        long Pixels;
    };
    // A result of 0 means the image stays at its own size. At 12.6 mm the box is 126 pixels, and
    // 128 / 126 is about 1.016, over the one percent limit, so the image is shrunk. At 12.7 mm it
    // is 127 pixels, and 128 / 127 is about 1.008, so it is left alone. An empty box and one
    // larger than the image also give 0.
    for (const Case& C : {Case{10, 100}, Case{12.6, 126}, Case{12.7, 0}, Case{0, 0}, Case{5000, 0}})
    {
        const HVPoint2DInt32 Size = Image.GetPixelSize(C.Millimetres, C.Millimetres);
        EXPECT_EQ(Size.X, C.Pixels) << C.Millimetres;
        EXPECT_EQ(Size.Y, C.Pixels) << C.Millimetres;
    }
    // A box thinner than a device pixel shrinks the image to one pixel across, never leaves it at its own size.
    EXPECT_EQ(Image.GetPixelSize(12.8, 0.01), HVPoint2DInt32(128, 1));
    EXPECT_EQ(Image.GetPixelSize(0.01, 12.8), HVPoint2DInt32(1, 128));
    const HVFO_FlowObject_Img Natural(&Run.Context, HVFO_FormattingOptions(),
                                      HVAbsoluteURI("intres:HVRPT_NoteIcon_Tip", 0), HVFO_BoxSize(), false);
    // With the last constructor argument false the image is not shrunk, although the same 10 mm
    // gave 100 pixels above.
    EXPECT_EQ(Natural.GetPixelSize(10, 10).X, 0);
}

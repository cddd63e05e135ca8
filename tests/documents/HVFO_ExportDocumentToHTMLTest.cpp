/*
 * Exports documents to HTML in folders of their own and checks the page and the image files that
 * are written. Exporting and reading the page back happen while an Export object is built, so a
 * test starts with the finished result. Some tests compare the exact markup between the body tags;
 * others let CheckHTML go through the page, where an empty answer means no complaint, and then
 * look at the attribute values of the collected tags. Images are decoded again to compare their
 * size and pixels.
 */
#include "lib/documents/HVFO_ExportDocumentToHTML.h"

#include "lib/core/HV_FileName.h"
#include "lib/documents/HVRPT_ReportDocument.h"
#include "lib/graphics/HVIMGIO_JPG.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include "HTMLTestSupport.h"
#include "HVFO_LayoutTestSupport.h"

#include <string>

namespace
{
// What the export of a document writes into a folder of its own.
struct Export
{
    explicit Export(const HVFO_Document& Document, const std::string& Name = "Plant.htm")
        : HTMLFile(Folder / Name)
    {
        // The export runs inside the constructor, so an exception from it leaves no Export object
        // behind.
        HVFO_ExportDocumentToHTML(Document, HVFileName(HVString(HTMLFile.c_str())));
        Page = ReadWholeFile(HTMLFile);
    }

    // What the sections wrote between the body's tags.
    std::string Body() const
    {
        // The line break before the closing body tag is cut off together with the tag, so expected
        // texts leave it out. If either tag is missing the whole page is returned, and the failed
        // comparison then shows what was written.
        const std::string Start = "<body bgcolor=\"#ffffff\">\n";
        const size_t From = Page.find(Start);
        const size_t To = Page.rfind("\n</body>");
        return From == std::string::npos or To == std::string::npos ? Page
                                                                    : Page.substr(From + Start.size(), To - From - Start.size());
    }

    // Members are built in the order of their declaration, and the path in HTMLFile is made from
    // Folder, so Folder has to stay before it.
    TestFolder Folder;
    std::string HTMLFile;
    std::string Page;
};

// The default font height of 10 points gives HTML size 2, which is what the Font text below
// expects. Other attributes for the section need a font tag to match.
std::string BodyOf(const std::string& Blocks, const std::string& Attributes = " font_height='10 pt'")
{
    return Export(MakeDocument(OneSection(Blocks, Attributes))).Body();
}

// The font tag of the default face, black, at HTML size 2 (10 points).
const std::string Font = "<font size=\"2\" face=\"Times New Roman\" color=\"#000000\">";

// A picture that fills its natural area with one colour.
class SquarePicture : public HVPICPicture
{
public:
    // The area is square, so a picture placed in a wider frame leaves room at its sides, which the
    // test of the picture's pixels relies on.
    HVRectangleDouble GetNaturalArea() const override { return HVRectangleDouble(0, 0, 10, 10); }
    void DrawContent(HVPICCanvas& Canvas) const override
    {
        Canvas.SetFillColor(HVRColor(0, 0, 255));
        Canvas.FillPolygon(HVCGPolygon(HVRectangleDouble(0, 0, 10, 10)), false);
    }
};
} // namespace

TEST(HVFO_ExportDocumentToHTML, ParagraphsWrapTheirWordsInTheTagsOfTheirStyles)
{
    // The markup is a string and not a character pointer because it is put together with Font at
    // run time.
    struct Case
    {
        const char* Paragraph;
        std::string Markup;
    };
    const std::string Bold = Font + "<b>";
    // The blank after a word is written before the closing tags of that word. Tags are closed in
    // the reverse order of their opening, from the link on the outside through font, bold, italic
    // and underline to superscript or subscript.
    const Case Cases[] = {
        // Words of one style share one set of tags.
        {"<hvfo_para>aa bb</hvfo_para>", "<p align=\"left\"> " + Font + "aa bb </font></p>"},
        // A bold word closes the tags before it and opens its own; the next word opens them again.
        {"<hvfo_para>aa <hvfo_flowgroup font_weight='bold'>bb</hvfo_flowgroup> cc</hvfo_para>",
         "<p align=\"left\"> " + Font + "aa </font>" + Bold + "bb </b></font>" + Font + "cc </font></p>"},
        // The link goes outside the font.
        {"<hvfo_para><hvfo_flowgroup link_target='#x'>aa</hvfo_flowgroup></hvfo_para>",
         "<p align=\"left\"> <a href=\"#x\">" + Font + "aa </font></a></p>"},
        {"<hvfo_para font_italic='true' font_underline='true' line_vertical_alignment='superscript'>aa</hvfo_para>",
         "<p align=\"left\"> " + Font + "<i><u><sup>aa </sup></u></i></font></p>"},
        {"<hvfo_para line_vertical_alignment='subscript'>aa</hvfo_para>",
         "<p align=\"left\"> " + Font + "<sub>aa </sub></font></p>"},
        // Words that must not part are joined by a fixed blank; words written together by nothing.
        {"<hvfo_para word_break_after='never'>aa bb</hvfo_para>",
         "<p align=\"left\"> " + Font + "aa&nbsp;bb&nbsp;</font></p>"},
        {"<hvfo_para>aa<hvfo_flowgroup>bb</hvfo_flowgroup></hvfo_para>",
         "<p align=\"left\"> " + Font + "aabb </font></p>"},
        {"<hvfo_para>aa<hvfo_linebreak/>bb</hvfo_para>", "<p align=\"left\"> " + Font + "aa<BR>bb </font></p>"},
        {"<hvfo_para line_preformatted='true'>l1\nl2\nl3</hvfo_para>", "<pre>" + Font + "l1\nl2\nl3\n</font></pre>"},
        // Full justification is written as left; the block's justification comes before the lines'.
        {"<hvfo_para line_justification='full'>aa</hvfo_para>", "<p align=\"left\"> " + Font + "aa </font></p>"},
        {"<hvfo_para line_justification='right'>aa</hvfo_para>", "<p align=\"right\"> " + Font + "aa </font></p>"},
        {"<hvfo_para block_justification='center' line_justification='right'>aa</hvfo_para>",
         "<p align=\"center\"> " + Font + "aa </font></p>"},
        // HTML font sizes by points.
        {"<hvfo_para font_height='12 pt'>aa</hvfo_para>",
         "<p align=\"left\"> <font size=\"3\" face=\"Times New Roman\" color=\"#000000\">aa </font></p>"},
        {"<hvfo_para font_height='9 pt'>aa</hvfo_para>",
         "<p align=\"left\"> <font size=\"2\" face=\"Times New Roman\" color=\"#000000\">aa </font></p>"},
        {"<hvfo_para font_height='8.99 pt'>aa</hvfo_para>",
         "<p align=\"left\"> <font size=\"1\" face=\"Times New Roman\" color=\"#000000\">aa </font></p>"},
        {"<hvfo_para font_height='31 pt' text_color='red'>aa</hvfo_para>",
         "<p align=\"left\"> <font size=\"7\" face=\"Times New Roman\" color=\"#ff0000\">aa </font></p>"},
    };
    // The line breaks that surround a paragraph are added here, so that the table holds the
    // paragraph alone.
    for (const Case& C : Cases)
        EXPECT_EQ(BodyOf(C.Paragraph), "\n" + C.Markup + "\n") << C.Paragraph;
}

TEST(HVFO_ExportDocumentToHTML, IndentsAreQuotationsAndIdsAreAnchorsWrittenOnce)
{
    // Indents become whole quotation levels: 4.89 mm is still none, 4.9 mm is one and 50 mm is
    // four. The expected text ends without a line break because the one after the last closing tag
    // is the one that Body cuts off.
    EXPECT_EQ(BodyOf("<hvfo_para block_left_indent='4.89 mm'>a</hvfo_para>"
                     "<hvfo_para block_left_indent='4.9 mm'>b</hvfo_para>"
                     "<hvfo_para block_left_indent='50 mm'>c</hvfo_para>"),
              "\n<p align=\"left\"> " + Font + "a </font></p>\n" + "\n<blockquote><p align=\"left\"> " + Font +
                  "b </font></p>\n</blockquote>\n" + "<blockquote><blockquote><blockquote><blockquote><p align=\"left\"> " +
                  Font + "c </font></p>\n</blockquote></blockquote></blockquote></blockquote>");

    // Outer ids first; an id already written is left out; anchors are closed at once.
    const std::string Body = BodyOf("<hvfo_blockgroup id='a'><hvfo_para id='b'>x</hvfo_para>"
                                    "<hvfo_para><hvfo_flowgroup id='c'>y</hvfo_flowgroup></hvfo_para></hvfo_blockgroup>");
    // The second paragraph lies in the group as well, but the anchor of the group was written
    // before the first one. The id of a flowgroup inside a paragraph is written before the
    // paragraph, not at the word.
    EXPECT_EQ(Body, "\n<a name=\"a\"></a>\n<a name=\"b\"></a>\n<p align=\"left\"> " + Font + "x </font></p>\n" +
                        "\n<a name=\"c\"></a>\n<p align=\"left\"> " + Font + "y </font></p>\n");
}

TEST(HVFO_ExportDocumentToHTML, TablesWriteRowsAndCells)
{
    const std::string Body = BodyOf(
        "<hvfo_table local_block_justification='center' id='t'><hvfo_row>"
        "<hvfo_flowcell columnspan='2' justification='right' background_color='red'>a</hvfo_flowcell>"
        "<hvfo_flowcell vertical_justification='center'>b</hvfo_flowcell>"
        "</hvfo_row><hvfo_row><hvfo_blockcell vertical_justification='bottom'><hvfo_para>c</hvfo_para>"
        "</hvfo_blockcell></hvfo_row></hvfo_table>");
    // The justification of a flow cell goes to the cell and to the paragraph in it. A cell without
    // a background is written as white, a column span appears where one is given, and centre
    // becomes middle for the vertical direction. The second row gets no filler cells although the
    // first one covers three columns.
    EXPECT_EQ(Body, "\n<div align=\"center\"><a name=\"t\"></a>\n"
                    "<table border=\"0\" cellpadding=\"2\" cellspacing=\"0\">\n"
                    "<tr align=\"left\" valign=\"top\"><td colspan=\"2\" align=\"right\" bgcolor=\"#ff0000\">\n"
                    "<p align=\"right\"> " + Font + "a </font></p>\n</td>"
                    "<td valign=\"middle\" bgcolor=\"#ffffff\">\n<p align=\"left\"> " + Font + "b </font></p>\n</td> </tr>\n"
                    "<tr align=\"left\" valign=\"top\"><td valign=\"bottom\" bgcolor=\"#ffffff\">\n"
                    "<p align=\"left\"> " + Font + "c </font></p>\n</td> </tr>\n</table>\n</div>\n");
    // A table without attributes goes through the HTML check alone, without comparing its exact
    // markup.
    EXPECT_EQ(CheckHTML(Export(MakeDocument(OneSection("<hvfo_table><hvfo_row><hvfo_flowcell>a</hvfo_flowcell>"
                                                       "</hvfo_row></hvfo_table>")))
                            .Page),
              "");
}

TEST(HVFO_ExportDocumentToHTML, EverythingFromTheDocumentIsEscaped)
{
    // The quotation marks inside attribute values matter most here, since an unescaped one would
    // end the value early. The ampersands and angle brackets test the title and the text as well.
    const Export Written(MakeDocument(
        OneSection("<hvfo_para id='a.b_c-d' font_typeface='A&amp;B \"C\"'>1 &lt; 2 &amp;&amp; 3 &gt; 2"
                   "<hvfo_flowgroup link_target='http://x/?a=1&amp;b=\"&lt;\"'>l</hvfo_flowgroup></hvfo_para>"),
        "Costs < Limits & \"Quotes\""));
    std::vector<HTMLTag> Tags;
    EXPECT_EQ(CheckHTML(Written.Page, &Tags), "") << Written.Page;
    // Between tags a quotation mark has no special meaning, and it is written as it is.
    EXPECT_NE(Written.Page.find("<title>Costs &lt; Limits &amp; \"Quotes\"</title>"), std::string::npos);
    EXPECT_EQ(AttributeValues(Tags, "a", "name"), std::vector<std::string>{"a.b_c-d"});
    // AttributeValues gives the values with their escapes resolved, so they are compared with the
    // plain text of the document.
    EXPECT_EQ(AttributeValues(Tags, "a", "href"), std::vector<std::string>{"http://x/?a=1&b=\"<\""});
    // The face appears twice because a link goes outside the font: the tags are closed before the
    // link and opened again within it.
    EXPECT_EQ(AttributeValues(Tags, "font", "face"), (std::vector<std::string>{"A&B \"C\"", "A&B \"C\""}));
    // No blank stands before the closing tag, because the text of the link follows the 2 directly.
    EXPECT_NE(Written.Page.find(">1 &lt; 2 &amp;&amp; 3 &gt; 2<"), std::string::npos);
}

TEST(HVFO_ExportDocumentToHTML, LinksThatWouldRunSomethingAreLeftOut)
{
    // The second target has its scheme in capitals, so the comparison has to ignore case. The last
    // three are an anchor in the page, a relative file and a mail address, which have to stay.
    const Export Written(MakeDocument(OneSection(
        "<hvfo_para><hvfo_flowgroup link_target='javascript:alert(1)'>a</hvfo_flowgroup>"
        "<hvfo_flowgroup link_target='DATA:text/html,x'>b</hvfo_flowgroup>"
        "<hvfo_flowgroup link_target='#c'>c</hvfo_flowgroup> <hvfo_flowgroup link_target='other.htm'>d</hvfo_flowgroup>"
        " <hvfo_flowgroup link_target='mailto:x@example.com'>e</hvfo_flowgroup></hvfo_para>")));
    std::vector<HTMLTag> Tags;
    EXPECT_EQ(CheckHTML(Written.Page, &Tags), "");
    EXPECT_EQ(AttributeValues(Tags, "a", "href"), (std::vector<std::string>{"#c", "other.htm", "mailto:x@example.com"}));
    // The text of a link that is left out stays.
    EXPECT_NE(Written.Page.find(">a<"), std::string::npos);
}

TEST(HVFO_ExportDocumentToHTML, EachImageIsWrittenOnceAsAJPEGFileBesideThePage)
{
    const std::string Image = SampleReport("plant.png");
    // Without resampling, the file keeps the 96 x 64 pixels of the source, whatever size the page
    // shows it at.
    const std::string Img = "<hvfo_img src='" + Image + "' width='30 mm' resample='false'/>";
    const Export Written(MakeDocument(OneSection("<hvfo_para>" + Img + Img + "</hvfo_para><hvfo_para>" + Img +
                                                 "<hvfo_img src='no-such-file.png' width='20 mm'/></hvfo_para>")));
    std::vector<HTMLTag> Tags;
    EXPECT_EQ(CheckHTML(Written.Page, &Tags), "");
    // The image three times, then the error image for the file that cannot be read.
    EXPECT_EQ(AttributeValues(Tags, "img", "src"),
              (std::vector<std::string>{"Plant_Image_1.jpg", "Plant_Image_1.jpg", "Plant_Image_1.jpg",
                                        "Plant_Image_2.jpg"}));
    // 30 mm at 400 pixels per 141 mm, the height by the image's proportions (96 x 64 pixels).
    EXPECT_EQ(AttributeValues(Tags, "img", "width")[0], "85");
    EXPECT_EQ(AttributeValues(Tags, "img", "height")[0], "57");
    // The set names every file in the folder, so a leftover or a second copy of the first image
    // would fail here.
    EXPECT_EQ(Written.Folder.Files(), (std::set<std::string>{"Plant.htm", "Plant_Image_1.jpg", "Plant_Image_2.jpg"}));
    EXPECT_EQ(DecodeJPEGFile(Written.Folder / "Plant_Image_1.jpg").GetSize(), HVPoint2DInt32(96, 64));
    // The error image, which stands for the file that is not there.
    EXPECT_EQ(DecodeJPEGFile(Written.Folder / "Plant_Image_2.jpg").GetSize(), HVPoint2DInt32(14, 16));
}

TEST(HVFO_ExportDocumentToHTML, PicturesAreDrawnIntoImagesOfTheirSizeInThePage)
{
    // The second picture has a name that is not registered, and it still takes an image and a
    // number of its own.
    HVFO_Document Document = MakeDocument(OneSection("<hvfo_para><hvfo_picture name='square' width='20 mm' "
                                                     "height='10 mm'/><hvfo_picture name='unknown'/></hvfo_para>"));
    HVFO_ExternalContext External;
    External.GetPictureMap()["square"] = HV_CountedPtr<const HVPICPicture>(new SquarePicture);
    // The context has to be set before the export, which finds the picture by its name there.
    Document.SetExternalContext(External);
    const Export Written(Document);
    std::vector<HTMLTag> Tags;
    EXPECT_EQ(CheckHTML(Written.Page, &Tags), "");
    ASSERT_EQ(AttributeValues(Tags, "img", "src"), (std::vector<std::string>{"Plant_Image_1.jpg", "Plant_Image_2.jpg"}));
    // At 400 pixels per 141 mm, 20 mm give 56.7 and so 57 pixels, and 10 mm give 28.4 and so 28.
    EXPECT_EQ(AttributeValues(Tags, "img", "width")[0], "57");
    EXPECT_EQ(AttributeValues(Tags, "img", "height")[0], "28");
    const HVIMG_Image Picture = DecodeJPEGFile(Written.Folder / "Plant_Image_1.jpg");
    // Unlike an image from a file, a drawn picture has no pixels of its own, so its file has the
    // size it takes in the page.
    ASSERT_EQ(Picture.GetSize(), HVPoint2DInt32(57, 28));
    // The square fills the height in the middle; the sides stay white.
    // The square in blue, the rest of the picture's area white.
    int Blue = 0;
    int White = 0;
    for (int y = 0; y < Picture.GetHeight(); ++y)
        for (int x = 0; x < Picture.GetWidth(); ++x)
        {
            const unsigned char* Pixel = Picture.GetRow(y) + 3 * x;   // blue, green, red
            // JPEG changes colours slightly, above all along edges, so a pixel counts when it is
            // near enough to the colour. Each condition adds 1 or 0.
            Blue += Pixel[0] > 200 and Pixel[2] < 60;
            White += Pixel[0] > 200 and Pixel[1] > 200 and Pixel[2] > 200;
        }
    // The square covers about 28 x 28 = 784 of the 57 x 28 = 1596 pixels and leaves about 812
    // white. The limit of 400 for both allows for blurred edges.
    EXPECT_GT(Blue, 20 * 20);
    EXPECT_GT(White, 20 * 20);
}

TEST(HVFO_ExportDocumentToHTML, AnEmptyDocumentIsAPageWithoutImages)
{
    const Export Written(HVFO_Document(), "Empty.htm");
    // The whole page is compared here, with the head that Body leaves out. A default document
    // holds one empty paragraph, which is written as two blanks in a font of size 3.
    EXPECT_EQ(Written.Page, "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n\n<html>\n\n<head>\n"
                            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\n"
                            "<meta name=\"GENERATOR\" content=\"TAMGUI\">\n<title></title>\n</head>\n\n"
                            "<body bgcolor=\"#ffffff\">\n\n<p align=\"left\"> <font size=\"3\" "
                            "face=\"Times New Roman\" color=\"#000000\">  </font></p>\n\n</body>\n</html>\n");
    EXPECT_EQ(Written.Folder.Files(), std::set<std::string>{"Empty.htm"});
}

TEST(HVFO_ExportDocumentToHTML, AFailedExportLeavesTheEarlierPageAsItWas)
{
    // The test exports several times into one folder, so it does not use Export, which makes a new
    // folder each time.
    TestFolder Folder;
    const HVFileName Page(HVString((Folder / "Plant.htm").c_str()));
    const HVFO_Document Document = MakeDocument(OneSection("<hvfo_para><hvfo_img src='" + SampleReport("plant.png") +
                                                           "'/></hvfo_para>"));
    HVFO_ExportDocumentToHTML(Document, Page);
    const std::string First = ReadWholeFile(Folder / "Plant.htm");
    // Exporting again writes the same page and the same image file.
    HVFO_ExportDocumentToHTML(Document, Page);
    // Numbering starts again with each export, otherwise a second image file would appear beside
    // the first.
    EXPECT_EQ(ReadWholeFile(Folder / "Plant.htm"), First);
    EXPECT_EQ(Folder.Files(), (std::set<std::string>{"Plant.htm", "Plant_Image_1.jpg"}));

    // An image file that cannot be written (a folder stands in its place) stops the export.
    ::DeleteFileA((Folder / "Plant_Image_1.jpg").c_str());
    ::CreateDirectoryA((Folder / "Plant_Image_1.jpg").c_str(), nullptr);
    // The document has a different text, so that a page replaced in spite of the failure would
    // differ from the first one.
    EXPECT_THROW(HVFO_ExportDocumentToHTML(MakeDocument(OneSection("<hvfo_para>other<hvfo_img src='" +
                                                                   SampleReport("plant.png") + "'/></hvfo_para>")),
                                           Page),
                 HVException);
    // A failure in an image file must therefore come before the page is replaced, or the old page
    // must be put back.
    EXPECT_EQ(ReadWholeFile(Folder / "Plant.htm"), First);
}

// The sample reports as a user exports them: pages that read as HTML, whose links lead to anchors of the page and
// whose images are JPEG files beside it.
TEST(HVFO_ExportDocumentToHTML, SampleReportsArePagesWithWorkingLinksAndImages)
{
    for (const char* Report : {"emission-study.yam", "missing-image.yam"})
    {
        SCOPED_TRACE(Report);
        const Export Written(HVRPT_ReadReportFile(HVFileName(HVString(SampleReport(Report).c_str())),
                                                  HVRPT_FormattingStylesheetOptions()),
                             "Report.html");
        std::vector<HTMLTag> Tags;
        // Stops at the first complaint, because the checks below rely on the tags collected here.
        ASSERT_EQ(CheckHTML(Written.Page, &Tags), "");
        const std::vector<std::string> Anchors = AttributeValues(Tags, "a", "name");
        // The set drops repeated names, so equal sizes mean that each anchor is written once. A
        // repeated one would make the goal of a link ambiguous.
        const std::set<std::string> Names(Anchors.begin(), Anchors.end());
        EXPECT_EQ(Names.size(), Anchors.size()) << "an anchor written twice";
        for (const std::string& Target : AttributeValues(Tags, "a", "href"))
        {
            // Other targets lead out of the page and are not followed. An empty target reads as a
            // null character here and is passed over.
            if (Target[0] == '#')
            {
                EXPECT_TRUE(Names.count(Target.substr(1))) << "no anchor for " << Target;
            }
        }
        const std::vector<std::string> Sources = AttributeValues(Tags, "img", "src");
        // Without an image the loop below would check nothing and still pass.
        EXPECT_FALSE(Sources.empty());
        // Decoding shows that the file exists beside the page and is a readable JPEG.
        for (const std::string& Source : Sources)
            EXPECT_GT(DecodeJPEGFile(Written.Folder / Source).GetWidth(), 1) << Source;
    }
}


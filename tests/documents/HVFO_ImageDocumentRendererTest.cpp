/*
 * Checks the drawing of laid-out documents into page images, in memory, as screen bitmaps and as
 * JPEG or PNG files. Small helpers build documents of numbered paragraphs and read images as bytes
 * or as a count of dark pixels. Several tests lay the document out with a document renderer and a
 * tiny measuring canvas, then compare page counts, margins or word places with the image
 * renderer's pictures; device size and page size must agree on both sides for that to hold. The
 * file tests write into a test folder and compare names, sizes and contents.
 */
#include "lib/documents/HVFO_ImageDocumentRenderer.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVFO_ImageCanvas.h"
#include "lib/documents/HVFO_PageImageFiles.h"
#include "lib/documents/HVRPT_ReportDocument.h"
#include "lib/graphics/HVIMGIO_PNG.h"
#include "lib/core/HV_FileName.h"
#include "tests/support/FailedAssertions.h"

#include "HTMLTestSupport.h"
#include "HVFO_LayoutTestSupport.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace
{
// Paragraphs of one line each, enough for several pages of 100 mm.
HVFO_Document Pages(int Paragraphs)
{
    // At 20 points, 20 × 25.4 / 72 = 7.06 mm, thirty one-line paragraphs need over 200 mm even
    // without the space between them, more than a page 150 mm high. The number in each line makes
    // the pages differ.
    std::string Blocks;
    for (int i = 1; i <= Paragraphs; ++i)
        Blocks += "<hvfo_para font_height='20 pt'>paragraph " + std::to_string(i) + "</hvfo_para>";
    return MakeDocument(OneSection(Blocks));
}

// How many pixels of the image are not white.
int CountInk(const HVIMG_Image& Image)
{
    // A pixel counts once when at least one of its three channels is below 128, so pale edges of
    // letters are left out. The image must have 24 bits per pixel, as three bytes are read for
    // each.
    int Ink = 0;
    for (int y = 0; y < Image.GetHeight(); ++y)
        for (int x = 0; x < Image.GetWidth(); ++x)
        {
            const unsigned char* Pixel = Image.GetRow(y) + 3 * x;
            Ink += Pixel[0] < 128 or Pixel[1] < 128 or Pixel[2] < 128;
        }
    return Ink;
}
} // namespace

TEST(HVFO_ImageDocumentRenderer, PageImagesHaveTheImageSizeAndThePagesOfTheLayout)
{
    const HVFO_Document Document = Pages(30);
    // The same layout that the image renderer makes: pages of 100 x 150 mm on a 300 x 450 pixel device.
    HVFO_DocumentRenderer Layout(Document);
    // This canvas serves for measuring only, so a 2 x 2 image of one bit will do. The rectangle
    // and the page size matter: 300 / 100 and 450 / 150 both give 3 pixels per millimetre, as in
    // the renderer below.
    HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 1), HVRectangleInt32(0, 0, 300, 450), HVPICCanvas::dkMemoryBitmap,
                               HVPoint2DDouble(100, 150));
    Layout.Repaginate(Measuring.GetCanvas(), HVFO_DocumentRenderer::CanvasExtent, HVFO_DocumentRenderer::CanvasExtent);
    ASSERT_GT(Layout.GetNumPages(), 1);

    for (int Factor : {1, 3})
    {
        HVFO_ImageDocumentRenderer Renderer(Document, HVPoint2DInt32(300, 450), HVPoint2DDouble(100, 150), Factor);
        ASSERT_EQ(Renderer.GetNumPages(), Layout.GetNumPages());
        for (int Page = 0; Page < Renderer.GetNumPages(); ++Page)
        {
            const HVIMG_Image Image = Renderer.GetPageImage(Page);
            EXPECT_EQ(Image.GetSize(), HVPoint2DInt32(300, 450));
            EXPECT_EQ(Image.GetBitsPerPixel(), 24);
            EXPECT_GT(CountInk(Image), 100) << "page " << Page << " shows its text";
        }
        // Every call draws the page anew.
        EXPECT_FALSE(Renderer.GetPageImage(0) == Renderer.GetPageImage(0));
    }
}

namespace
{
// The pixels of an image, row by row.
std::string PixelsOf(const HVIMG_Image& Image)
{
    // The images are compared by these bytes because == tells apart two drawings of the same page.
    // Taking 3 × width bytes from each row leaves out whatever may pad the rows.
    std::string Pixels;
    for (int y = 0; y < Image.GetHeight(); ++y)
        Pixels.append(reinterpret_cast<const char*>(Image.GetRow(y)), 3 * static_cast<size_t>(Image.GetWidth()));
    return Pixels;
}
} // namespace

TEST(HVFO_ImageDocumentRenderer, APageDrawnOnTheMemoryOfAnotherShowsOnlyItself)
{
    HVFO_ImageDocumentRenderer Renderer(Pages(30), HVPoint2DInt32(300, 450), HVPoint2DDouble(100, 150), 1);
    ASSERT_GT(Renderer.GetNumPages(), 1);
    HVIMG_Image First = Renderer.GetPageImage(0);
    const std::string FirstPixels = PixelsOf(First);
    // A page image still held is never drawn on.
    HVIMG_Image Second = Renderer.GetPageImage(1);
    EXPECT_EQ(PixelsOf(First), FirstPixels);
    const std::string SecondPixels = PixelsOf(Second);
    EXPECT_NE(SecondPixels, FirstPixels);
    // Let go of, their memory serves the next pages, which show just what they showed when new.
    First = Second = HVIMG_Image(1, 1, 24);
    // Asked for in the opposite order from before, to give a page the chance to land on memory
    // that held the other; any ink left there would change the bytes.
    EXPECT_EQ(PixelsOf(Renderer.GetPageImage(1)), SecondPixels);
    EXPECT_EQ(PixelsOf(Renderer.GetPageImage(0)), FirstPixels);
}

TEST(HVFO_ImageDocumentRenderer, ASharedRendererKeepsItsOwnLayout)
{
    const HVFO_Document Document = Pages(30);
    HVFO_DocumentRenderer Layout(Document);
    // The margins are set on this layout alone, so white margins in the picture prove that the
    // renderer uses it and not one of its own.
    Layout.SetPageMargins(10, 10, 10, 10);
    HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 1), HVRectangleInt32(0, 0, 200, 200), HVPICCanvas::dkMemoryBitmap,
                               HVPoint2DDouble(100, 100));
    Layout.Repaginate(Measuring.GetCanvas(), 100, 100);
    HVFO_ImageDocumentRenderer Renderer(Document, HVPoint2DInt32(200, 200), HVPoint2DDouble(100, 100), 1);
    Renderer.SetDocumentRenderer(&Layout);
    EXPECT_EQ(Renderer.GetNumPages(), Layout.GetNumPages());
    // A margin of 10 mm, 20 pixels, stays white.
    const HVIMG_Image Image = Renderer.GetPageImage(0);
    // 200 pixels over 100 mm are 2 per millimetre. Columns 0 to 17 stop two short of the margin's
    // 20, which leaves room for letters that reach slightly over the edge.
    for (int y = 0; y < 200; y += 5)
        for (int x = 0; x < 18; ++x)
            EXPECT_EQ(Image.GetRow(y)[3 * x], 255) << x << ", " << y;
}

TEST(HVFO_ImageDocumentRenderer, BitmapsAreKeptOnlyWhileCaching)
{
    HVFO_ImageDocumentRenderer Renderer(Pages(2), HVPoint2DInt32(100, 150), HVPoint2DDouble(100, 150), 1);
    const HDC Screen = ::GetDC(nullptr);
    EXPECT_FALSE(Renderer.GetPageBitmap(0, Screen) == Renderer.GetPageBitmap(0, Screen));
    Renderer.SetCachePageBitmaps(true);
    const HVRBitmap Kept = Renderer.GetPageBitmap(0, Screen);
    EXPECT_TRUE(Kept == Renderer.GetPageBitmap(0, Screen));
    // Settings that leave the pictures as they are keep the bitmaps; the others drop them.
    Renderer.SetDeviceKind(HVPICCanvas::dkPrinter);
    Renderer.SetPageSize(HVPoint2DDouble(100, 150));
    EXPECT_TRUE(Kept == Renderer.GetPageBitmap(0, Screen));
    Renderer.SetOversampleFactor(2);
    EXPECT_FALSE(Kept == Renderer.GetPageBitmap(0, Screen));
    const HVRBitmap Again = Renderer.GetPageBitmap(0, Screen);
    // Switching the cache off drops what it holds; switched on again, it starts empty.
    Renderer.SetCachePageBitmaps(false);
    Renderer.SetCachePageBitmaps(true);
    EXPECT_FALSE(Again == Renderer.GetPageBitmap(0, Screen));
    ::ReleaseDC(nullptr, Screen);
}

TEST(HVFO_ImageDocumentRenderer, TheOversamplingFactorAdaptsToTheTargetTime)
{
    struct Case
    {
        double Target;
        double Elapsed;
        int Factor;
        int Adapted;
    };
    // Drawing time is taken to grow with the square of the factor, so one unit costs Elapsed /
    // Factor² and the new factor follows from sqrt(Target / unit), as a whole number from 1 to 5
    // in these cases. First row: 1.8 / 9 = 0.2, 0.5 / 0.2 = 2.5, root 1.58, factor 2. Second row:
    // 0.000001 / 4 s per unit gives a root of about 1414, cut to 5.
    const Case Cases[] = {
        {0.5, 1.8, 3, 2},      // 0.2 s per unit: sqrt(2.5) = 1.58
        {0.5, 0, 2, 5},        // no time at all counts as a microsecond: as fine as allowed
        {0.5, 100, 1, 1},      // never below 1
        {1.0, 0.25, 1, 2},     // sqrt(4)
        {1.0, 0.16, 2, 5},     // sqrt(25)
    };
    for (const Case& C : Cases)
        EXPECT_EQ(HVFO_AdaptOversampleFactor(C.Target, C.Elapsed, C.Factor), C.Adapted)
            << C.Target << " s, " << C.Elapsed << " s at " << C.Factor;

    const ExpectedAssertions AssertionsUnderTest;
    for (int Factor : {0, 256})
        EXPECT_THROW(HVFO_ImageDocumentRenderer(HVFO_Document(), HVPoint2DInt32(10, 10), HVPoint2DDouble(10, 10), Factor),
                     HVFailedAssertion);
    HVFO_ImageDocumentRenderer Renderer(HVFO_Document(), HVPoint2DInt32(10, 10), HVPoint2DDouble(10, 10), 255);
    // Pages are counted from 0, so 1 asks for a second page, which the empty document does not
    // have.
    EXPECT_THROW(Renderer.GetPageImage(1), HVFailedAssertion);
}

TEST(HVFO_PageImageFiles, WorkerThreadsWriteTheFilesOfOneThread)
{
    TestFolder Folder;
    HVFO_PageImageFileOptions Options;
    Options.PageSize = HVPoint2DDouble(100, 150);
    Options.Margin = 10;
    const HVFO_Document Document = ::Pages(20);
    Options.NumThreads = 0;
    const int NumPages = HVFO_WritePageImageFiles(Document, HVString((Folder / "one").c_str()), Options);
    Options.NumThreads = 3;
    EXPECT_EQ(HVFO_WritePageImageFiles(Document, HVString((Folder / "three").c_str()), Options), NumPages);
    EXPECT_GT(NumPages, 1);
    // Names first, then bytes: the loop below walks the names of one folder only and would miss a
    // file that only the other has.
    EXPECT_EQ(TestFolderFiles(Folder / "one"), TestFolderFiles(Folder / "three"));
    for (const std::string& Name : TestFolderFiles(Folder / "one"))
        EXPECT_EQ(ReadWholeFile(Folder / "one" + "\\" + Name), ReadWholeFile(Folder / "three" + "\\" + Name))
            << Name;
}

// Pages of 100 x 150 mm with margins of 10 mm, at 72 dots per inch: 283 x 425 pixels.
HVFO_PageImageFileOptions SmallPages()
{
    // 100 / 25.4 × 72 = 283.46 and 150 / 25.4 × 72 = 425.2, of which the tests expect the whole
    // pixels.
    HVFO_PageImageFileOptions Options;
    Options.PageSize = HVPoint2DDouble(100, 150);
    Options.Margin = 10;
    Options.DotsPerInch = 72;
    return Options;
}

TEST(HVFO_PageImageFiles, OneJPEGFilePerPageOfTheLayout)
{
    TestFolder Folder;
    HVFO_PageImageFileOptions Options = SmallPages();
    // This name hides the function Pages, hence the ::Pages in the call below.
    const std::string Pages = Folder / "pages";
    const int NumPages = HVFO_WritePageImageFiles(::Pages(30), HVString(Pages.c_str()), Options);
    EXPECT_GT(NumPages, 1);
    std::set<std::string> Expected;
    for (int Page = 1; Page <= NumPages; ++Page)
    {
        Expected.insert(HVFO_GetPageImageFileName(Page).GetChars());
        // 100 x 150 mm at 72 dots per inch.
        EXPECT_EQ(DecodeJPEGFile(Pages + "\\" + HVFO_GetPageImageFileName(Page).GetChars()).GetSize(),
                  HVPoint2DInt32(283, 425));
    }
    EXPECT_EQ(TestFolderFiles(Pages), Expected);
    EXPECT_EQ(HVFO_GetPageImageFileName(7), "page-007.jpg");
    EXPECT_EQ(HVFO_GetPageImageFileName(1234), "page-1234.jpg");
}

// A shorter document's pages replace a longer one's as a whole: the later pages go, and files not named as the set
// names its pages (another format, other names) stay.
TEST(HVFO_PageImageFiles, AShorterSetReplacesTheWholeEarlierSet)
{
    TestFolder Folder;
    HVFO_PageImageFileOptions Options = SmallPages();
    const std::string Pages = Folder / "pages";
    const int NumPages = HVFO_WritePageImageFiles(::Pages(30), HVString(Pages.c_str()), Options);
    ASSERT_GT(NumPages, 2);
    // Near misses of the names a set uses: page 2 is page-002.jpg, so four digits for it, one
    // digit or another extension mark a file as foreign.
    for (const char* Other : {"notes.txt", "page-0002.jpg", "page-002.png", "page-2.jpg"})
        HVWriteFileContents("not a page of the set", HVString((Pages + "\\" + Other).c_str()));
    EXPECT_EQ(HVFO_WritePageImageFiles(::Pages(1), HVString(Pages.c_str()), Options), 1);
    EXPECT_EQ(TestFolderFiles(Pages),
              (std::set<std::string>{"notes.txt", "page-0002.jpg", "page-001.jpg", "page-002.png", "page-2.jpg"}));
}

TEST(HVFO_PageImageFiles, PNGFilesHoldThePagesTheJPEGFilesShow)
{
    TestFolder Folder;
    HVFO_PageImageFileOptions Options = SmallPages();
    Options.Quality = 100;
    const std::string JPEG = Folder / "jpeg", PNG = Folder / "png";
    const int NumPages = HVFO_WritePageImageFiles(::Pages(30), HVString(JPEG.c_str()), Options);
    Options.Format = HVFO_PageImageFormat::PNG;
    EXPECT_EQ(HVFO_WritePageImageFiles(::Pages(30), HVString(PNG.c_str()), Options), NumPages);
    std::set<std::string> Expected;
    for (int Page = 1; Page <= NumPages; ++Page)
    {
        const std::string Name = HVFO_GetPageImageFileName(Page, HVFO_PageImageFormat::PNG).GetChars();
        Expected.insert(Name);
        // The length is passed along because PNG data holds zero bytes, at which a string built
        // from the pointer alone would end.
        const std::string Bytes = ReadWholeFile(PNG + "\\" + Name);
        const HVIMG_Image Lossless = HVIMGIO_LoadPNGImage(HVString(Bytes.data(), static_cast<int>(Bytes.size())));
        const HVIMG_Image Lossy = DecodeJPEGFile(JPEG + "\\" + HVFO_GetPageImageFileName(Page).GetChars());
        ASSERT_EQ(Lossless.GetSize(), HVPoint2DInt32(283, 425));
        ASSERT_EQ(Lossy.GetSize(), Lossless.GetSize());
        // The JPEG files at the best quality differ from the pages by little, and only where they are not white.
        int Dark = 0;
        for (int Y = 0; Y < 425; ++Y)
            for (int X = 0; X < 283; ++X)
            {
                const unsigned char* A = Lossless.GetDescriptor().GetRow(Y) + 3 * X;
                const unsigned char* B = Lossy.GetDescriptor().GetRow(Y) + 3 * X;
                // JPEG loses detail even at quality 100, mostly at the sharp edges of letters, so
                // channels may differ by up to 96 of 255.
                for (int Channel = 0; Channel < 3; ++Channel)
                    ASSERT_NEAR(A[Channel], B[Channel], 96) << "page " << Page << " at " << X << ", " << Y;
                Dark += A[0] < 128;
            }
        // Two blank pages would agree as well; the dark pixels prove that there was text to
        // compare.
        EXPECT_GT(Dark, 100) << "page " << Page;
    }
    EXPECT_EQ(TestFolderFiles(PNG), Expected);
    EXPECT_EQ(HVFO_GetPageImageFileName(7, HVFO_PageImageFormat::PNG), "page-007.png");
}

TEST(HVFO_ImageDocumentRenderer, WordsOfALineStandApartOnThePage)
{
    // The row of the example's screening table whose space went missing, as the report stylesheet sets it: italic
    // Times New Roman of 12 points on an A4 page of 96 pixels per inch with margins of 20 mm.
    TestFolder Folder;
    const std::string Report = Folder / "Screening.yam";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is read.
    std::ofstream(Report) << "<section><title>Screening</title><table><tableheader>"
                             "<tablecolumnheader horzjust='left'>Technology</tablecolumnheader>"
                             "<tablecolumnheader horzjust='right'>Result</tablecolumnheader></tableheader>"
                             "<tablerow><tablecell><italic>Fixed-bed carbon adsorber with steam regeneration</italic>"
                             "</tablecell><tablecell><bold>applicable</bold></tablecell></tablerow>"
                             "<tablerow><tablecell><italic>Packed-tower absorber (water)</italic></tablecell>"
                             "<tablecell>not applicable: Styrene is too little soluble in water</tablecell></tablerow>"
                             "<tablerow><tablecell><italic>Dry plate-wire electrostatic precipitator</italic></tablecell>"
                             "<tablecell>not applicable: the stream carries no particulate matter</tablecell>"
                             "</tablerow></table></section>";
    const HVFO_Document Document =
        HVRPT_ReadReportFile(HVFileName(HVString(Report.c_str())), HVRPT_FormattingStylesheetOptions());
    // 210 / 25.4 × 96 = 793.7 and 297 / 25.4 × 96 = 1122.5, each rounded up.
    const HVPoint2DInt32 Pixels(794, 1123);
    const HVPoint2DDouble Page(210, 297);
    HVFO_DocumentRenderer Layout(Document);
    Layout.SetPageMargins(20, 20, 20, 20);
    HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 1), HVRectangleInt32(0, 0, Pixels.X, Pixels.Y),
                               HVPICCanvas::dkMemoryBitmap, Page);
    Layout.Repaginate(Measuring.GetCanvas(), HVFO_DocumentRenderer::CanvasExtent, HVFO_DocumentRenderer::CanvasExtent);
    HVFO_ImageDocumentRenderer Renderer(Document, Pixels, Page, 1);
    Renderer.SetDocumentRenderer(&Layout);
    const HVIMG_Image Image = Renderer.GetPageImage(0);

    HVFO_ExportDocumentToText_WordInfoTable Words;
    int Count = 0;
    Layout.CollectTextWords(Words, Count);
    // Brings the words of a line next to each other from left to right, which the comparison of
    // neighbours below needs.
    Words.Sort(Count);
    ASSERT_GT(Count, 10);

    // 794 / 210 = 3.78 pixels per millimetre, used for both directions; a word at X = 40 mm starts
    // in column 151.
    const double PixelsPerMillimetre = Pixels.X / Page.X;
    const auto Column = [&](double X) { return static_cast<int>(X * PixelsPerMillimetre); };
    // The image's rows run from the bottom of the page up, as the page's Y does.
    const auto Row = [&](double Y) {
        return std::clamp(static_cast<int>(Y * PixelsPerMillimetre), 0, static_cast<int>(Pixels.Y) - 1);
    };
    // Between a word and the next one on its line, a column of the line's band holds no ink: the words do not touch.
    for (int i = 1; i < Count; ++i)
    {
        if (Words[i].Y != Words[i - 1].Y)
            continue;
        const int Bottom = Row(Words[i].Y);
        // The band is 5 mm high, about 19 pixels, a little more than the 4.23 mm of 12 points.
        const int Top = Row(Words[i].Y + 5);
        ASSERT_LT(Bottom, Top);
        bool Apart = false;
        // Looks at up to five columns, from 4 pixels left of the word to its first column; one
        // without ink is enough.
        for (int x = Column(Words[i].X) - 4; x <= Column(Words[i].X) and not Apart; ++x)
        {
            // A pixel is blank when its first channel is above 160, a higher bar than the 128 of
            // CountInk, so mid-grey edges of letters count as ink here.
            bool Blank = true;
            for (int y = Bottom; y <= Top; ++y)
                Blank = Blank and Image.GetRow(y)[3 * x] > 160;
            Apart = Blank;
        }
        EXPECT_TRUE(Apart) << Words[i - 1].Text.GetChars() << " runs into " << Words[i].Text.GetChars();
    }
}

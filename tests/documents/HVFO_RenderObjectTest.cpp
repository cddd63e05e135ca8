/*
 * Draws render objects of several kinds on a canvas without a real device and compares what
 * arrives with expected text. MakeOptions builds the style, the object's Draw gets a page offset,
 * and a DrawingRecorder hooked to the RenderTestCanvas turns each polyline, text or image into a
 * DrawnItem in canvas millimetres, together with the settings in force. The picture test reads the
 * polylines that reach the device instead, converted back to millimetres. Many tests first give
 * the canvas settings that differ from those the object uses, so that both the object's own
 * settings and their restoration show.
 */
#include "lib/documents/HVFO_RenderObject.h"
#include "lib/documents/HVFO_RenderObject_Error.h"
#include "lib/documents/HVFO_RenderObject_Img.h"
#include "lib/documents/HVFO_RenderObject_Line.h"
#include "lib/documents/HVFO_RenderObject_Picture.h"
#include "lib/documents/HVFO_RenderObject_Text.h"
#include "lib/documents/HVFO_RenderObject_Text_PageRefFixup.h"

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_Win32.h"
#include "lib/documents/HVFO_ErrorDocument.h"
#include "lib/graphics/HVIMGIO_JPG.h"
#include "lib/graphics/HVIMG_Image.h"
#include "lib/graphics/HVPIC_Canvas.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Formats with three decimals and strips what carries no information: 110.110 becomes "110.11" and
// 100.000 becomes "100". The point stops the stripping loop, so zeros of the whole part survive.
// Values that would round to zero are set to 0 first, since a tiny negative one would otherwise
// print as "-0".
std::string Number(double X)
{
    char Text[40];
    std::snprintf(Text, sizeof Text, "%.3f", std::fabs(X) < 0.0005 ? 0.0 : X);
    std::string S = Text;
    while (S.back() == '0')
        S.pop_back();
    if (S.back() == '.')
        S.pop_back();
    return S;
}

std::string Point(double X, double Y)
{
    return "(" + Number(X) + ", " + Number(Y) + ")";
}

// "(x, y) (x, y) | (x, y) ..." with a bar between segments.
std::string FormatLine(const HVCGLine& Line)
{
    std::string Text;
    HVCGLineIterator It(Line);
    while (It.IsAnotherSegment())
    {
        if (not Text.empty())
            Text += " |";
        while (It.IsAnotherPoint())
        {
            // The separating blank is left out only before the very first point; after a bar the
            // text is no longer empty, so the blank follows the bar.
            Text += (Text.empty() ? "" : " ") + Point(It.GetX(), It.GetY());
            It.NextPoint();
        }
        It.NextSegment();
    }
    return Text;
}

// A 200 x 200 mm canvas on a device of UnitsPerMillimeter whose Y axis points down, as on screens and printers.
// Fonts are 4 mm high. Polylines that reach the device are kept, in canvas millimetres.
class RenderTestCanvas : public HVPICCanvas
{
public:
    static constexpr double Extent = 200;
    static constexpr double FontHeight = 4;

    explicit RenderTestCanvas(double aUnitsPerMillimeter = 10, int aKind = dkScreen)
        : UnitsPerMillimeter(aUnitsPerMillimeter), Kind(aKind)
    {
        // Called here and not left to the base constructor, because the overrides below are
        // reached only once this class is under construction, and they need UnitsPerMillimeter and
        // Kind to be set.
        Initialize();
    }

    std::vector<HVCGLine> DevicePolylines;

protected:
    HVPoint2DDouble QueryCanvasAreaExtent() const override { return HVPoint2DDouble(Extent, Extent); }
    // The lower left corner has the large Y: with 10 units per millimetre the corners are (0,
    // 2000) and (2000, 0).
    HVPoint2DDouble QueryDeviceLowerLeftCorner() const override { return HVPoint2DDouble(0, DeviceExtent()); }
    HVPoint2DDouble QueryDeviceUpperRightCorner() const override { return HVPoint2DDouble(DeviceExtent(), 0); }
    HVRectangleDouble QueryDeviceClippingArea() const override
    {
        return HVRectangleDouble(0, 0, DeviceExtent(), DeviceExtent());
    }
    int QueryDeviceKind() const override { return Kind; }
    HVRFontMetrics DeviceGetFontMetrics() override
    {
        HVRFontMetrics Metrics;
        // Metrics are given in device units, so 4 mm become 40 units on the default canvas. This
        // keeps the height in millimetres the same whatever the resolution.
        Metrics.Height = FontHeight * UnitsPerMillimeter;
        return Metrics;
    }
    void DeviceDrawPolyline(HVCGLine Line) override
    {
        HVCGLine InMillimeters(Line);
        // Undoes the downward Y axis in two steps, this shift and the negation below. With 10
        // units per millimetre, device Y 700 becomes -1300 and then 130 mm.
        InMillimeters.Translate(0, -DeviceExtent());
        HVCGLine Scaled;
        HVCGLineIterator It(InMillimeters);
        while (It.IsAnotherSegment())
        {
            Scaled.BeginSegment();
            while (It.IsAnotherPoint())
            {
                Scaled.AddPoint(It.GetX() / UnitsPerMillimeter, -It.GetY() / UnitsPerMillimeter);
                It.NextPoint();
            }
            Scaled.EndSegment();
            It.NextSegment();
        }
        DevicePolylines.push_back(Scaled);
    }

private:
    double DeviceExtent() const { return Extent * UnitsPerMillimeter; }

    double UnitsPerMillimeter;
    int Kind;
};

// What a render object drew, in canvas millimetres, with the canvas settings in force at that moment.
struct DrawnItem
{
    std::string What;   // "Polyline (x, y) ...", "Text 'abc' (x, y)" or "Image WxH px (x, y) w x h"
    int HorizontalAlignment = 0;
    int VerticalAlignment = 0;
    int LineCapStyle = 0;
    double LineWidth = 0;
    HVRColor LineColor;
    HVRColor TextColor;
    HVString FaceName;
};

class DrawingRecorder : public HVPICCanvasHook
{
public:
    // The recorder is hooked to the canvas for exactly its own lifetime, so the canvas must
    // outlive it. The tests declare the canvas first for that reason.
    explicit DrawingRecorder(HVPICCanvas& aCanvas) : Canvas(aCanvas) { Canvas.AddHook(this); }
    ~DrawingRecorder() override { Canvas.RemoveHook(this); }

    std::vector<DrawnItem> Items;

    // Gives the descriptions without the settings, so that a test can compare the whole sequence
    // of drawing calls at once, including their number and order.
    std::vector<std::string> What() const
    {
        std::vector<std::string> Texts;
        for (const DrawnItem& Item : Items)
            Texts.push_back(Item.What);
        return Texts;
    }

    void OnDrawPolyline(HVCGLine Line) override { Record("Polyline " + FormatLine(Line)); }
    void OnDrawText(const HVString& Text, HVPoint2DDouble Position) override
    {
        Record("Text '" + std::string(Text.GetChars()) + "' " + Point(Position.X, Position.Y));
    }
    void OnDrawImage(const HVIMG_Image& Image, HVPoint2DDouble Position, HVPoint2DDouble Size) override
    {
        Record("Image " + std::to_string(Image.GetSize().X) + "x" + std::to_string(Image.GetSize().Y) + " px " +
               Point(Position.X, Position.Y) + " " + Number(Size.X) + " x " + Number(Size.Y));
    }

private:
    // Reads the settings during the drawing call, because a render object may put the former ones
    // back before Draw returns and a test could not see them afterwards.
    void Record(const std::string& What)
    {
        DrawnItem Item;
        Item.What = What;
        Item.HorizontalAlignment = Canvas.GetHorizontalAlignment();
        Item.VerticalAlignment = Canvas.GetVerticalAlignment();
        Item.LineCapStyle = Canvas.GetLineCapStyle();
        Item.LineWidth = Canvas.GetLineWidth();
        Item.LineColor = Canvas.GetLineColor();
        Item.TextColor = Canvas.GetTextColor();
        Item.FaceName = Canvas.GetFont().GetFaceName();
        Items.push_back(Item);
    }

    HVPICCanvas& Canvas;
};

// Styles made the way the document reader makes them, measured on the canvas.
struct StyleSetup
{
    int LineJustification = 0;
    HVRColor TextColor = HVRColor::Black;
    HVRColor BackgroundColor = HVRColor::White;
    const char* FaceName = "Arial";
};

// The options must be fetched between PushLevel and PopLevel, while the level that holds the
// settings is still open. They are made with the canvas they will be drawn on, so a test with two
// canvases makes them twice.
HVFO_FormattingOptions MakeOptions(HVPICCanvas& Canvas, const StyleSetup& Setup = StyleSetup())
{
    HVFO_FormattingOptionsFactory Factory(Canvas, false);
    Factory.PushLevel();
    Factory.SetLineJustification(Setup.LineJustification, false);
    Factory.SetTextColor(Setup.TextColor, false);
    Factory.SetBackgroundColor(Setup.BackgroundColor, false);
    Factory.SetFontTypeface(Setup.FaceName, false);
    HVFO_FormattingOptions Options = Factory.GetFormattingOptions();
    Factory.PopLevel();
    return Options;
}

// The title of the assertion that Action fails, or an empty text.
template <class Action>
std::string FailedAssertionTitle(Action&& Run)
{
    // An empty result means that nothing was thrown, so the callers' search for the expected words
    // then fails. Exceptions of types other than HVException pass through and fail the test
    // themselves.
    try
    {
        Run();
    }
    catch (const HVException& E)
    {
        return E.GetTitle().GetChars();
    }
    return "";
}
} // namespace

TEST(HVFO_RenderObject, PlaceholderIsABoxWithACrossAndAnInnerFrameAtTheOffset)
{
    RenderTestCanvas Canvas;
    // Red and width 2 differ from the black and 0 expected below, which shows that the placeholder
    // does not draw with whatever the canvas has set.
    Canvas.SetLineColor(HVRColor::Red);
    Canvas.SetLineWidth(2);
    DrawingRecorder Recorder(Canvas);
    const HVFO_RenderObject Placeholder(MakeOptions(Canvas), HVRectangleDouble(10, 20, 30, 10));
    Placeholder.Draw(Canvas, 5, 100);

    // The area from (10, 20), 30 wide and 10 high, moves by (5, 100) to run from (15, 120) to (45,
    // 130). The second polyline is the same box drawn 1 mm further in.
    const std::vector<std::string> Expected = {
        "Polyline (15, 120) (45, 120) (45, 130) (15, 130) (15, 120) | (15, 120) (45, 130) | (15, 130) (45, 120)",
        "Polyline (16, 121) (44, 121) (44, 129) (16, 129) (16, 121)"};
    EXPECT_EQ(Recorder.What(), Expected);
    for (const DrawnItem& Item : Recorder.Items)
    {
        EXPECT_EQ(Item.LineWidth, 0);
        EXPECT_EQ(Item.LineColor, HVRColor::Black);
    }

    // The base kind has no words for the text export.
    HVFO_ExportDocumentToText_WordInfoTable Words;
    // CollectTextWords takes the number of words so far and raises it for each one it adds; 0
    // afterwards means that nothing was added.
    int Count = 0;
    Placeholder.CollectTextWords(Words, Count, 0, 0);
    EXPECT_EQ(Count, 0);
}

TEST(HVFO_RenderObject, TextStandsOnTheAreaInTheStylesFontAndColour)
{
    RenderTestCanvas Canvas;
    DrawingRecorder Recorder(Canvas);
    StyleSetup Setup;
    Setup.TextColor = HVRColor::Blue;
    Setup.FaceName = "Courier New";
    // Offset (5, 30) puts the lower left corner at (15, 50), and with a font height of 4 the text
    // point is (15, 54).
    const HVFO_RenderObject_Text Word(MakeOptions(Canvas, Setup), HVRectangleDouble(10, 20, 15, 5), "word");
    Word.Draw(Canvas, 5, 30);

    ASSERT_EQ(Recorder.Items.size(), 1u);
    // The point is the top of the text: the font's height above the lower edge.
    EXPECT_EQ(Recorder.Items[0].What, "Text 'word' " + Point(15, 50 + RenderTestCanvas::FontHeight));
    EXPECT_EQ(Recorder.Items[0].TextColor, HVRColor::Blue);
    EXPECT_EQ(Recorder.Items[0].FaceName, HVString("Courier New"));
}

TEST(HVFO_RenderObject, TextWordsCarryThePlacedLowerLeftCornerAndPageReferencesAddNone)
{
    RenderTestCanvas Canvas;
    const HVFO_FormattingOptions Options = MakeOptions(Canvas);
    const HVFO_RenderObject_Text First(Options, HVRectangleDouble(10, 20, 15, 5), "first");
    const HVFO_RenderObject_Text Second(Options, HVRectangleDouble(30, 20, 15, 5), "second");
    const HVFO_RenderObject_Text_PageRefFixup Reference(Options, HVRectangleDouble(50, 20, 10, 5), "99", "p1");

    HVFO_ExportDocumentToText_WordInfoTable Words;
    // Count is the number of records in use, while the table's length is its capacity. The same
    // variable goes through the calls in turn, as each word is stored at the index it holds.
    int Count = 0;
    First.CollectTextWords(Words, Count, 1, 200);
    // Placed between the two words on purpose: if the reference took a record, "second" would not
    // land at index 1.
    Reference.CollectTextWords(Words, Count, 1, 200);
    Second.CollectTextWords(Words, Count, 1, 200);
    EXPECT_EQ(Words.GetLength(), 2);
    // A third word is needed to make the full table of two records grow.
    First.CollectTextWords(Words, Count, 0, 0);

    ASSERT_EQ(Count, 3);
    EXPECT_EQ(Words[0].Text, HVString("first"));
    // The corner (10, 20) moves by the offset (1, 200). Unlike the drawn text point, no font
    // height is added.
    EXPECT_EQ(Point(Words[0].X, Words[0].Y), Point(11, 220));
    EXPECT_EQ(Words[1].Text, HVString("second"));
    EXPECT_EQ(Point(Words[1].X, Words[1].Y), Point(31, 220));
    // The table grew to 2 for the first word, then to max(2 x 2, 2 x 3) for the third; unused records are empty.
    EXPECT_EQ(Words.GetLength(), 6);
    EXPECT_EQ(Words[5].Text, HVString(""));
    EXPECT_EQ(Point(Words[5].X, Words[5].Y), Point(0, 0));
}

TEST(HVFO_RenderObject, PageReferenceAlignsItsNumberWithinTheReservedWidthByTheLinesJustification)
{
    struct Case
    {
        int Justification;
        double X;
        int Alignment;
    };
    // Area 10 mm wide at X = 50: full justification places a single number like left.
    const Case Cases[] = {{0, 50, 0}, {1, 55, 1}, {2, 60, 2}, {3, 50, 0}};
    // Each alignment moves the anchor across the reserved area: its left edge at 50, its middle at
    // 50 + 10 / 2 = 55, or its right edge at 50 + 10 = 60.
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Justification);
        RenderTestCanvas Canvas;
        StyleSetup Setup;
        Setup.LineJustification = C.Justification;
        Setup.TextColor = HVRColor::Red;
        HVFO_RenderObject_Text_PageRefFixup Reference(MakeOptions(Canvas, Setup), HVRectangleDouble(50, 20, 10, 5),
                                                      "??", "chapter2");
        EXPECT_EQ(Reference.GetTarget(), HVString("chapter2"));
        // Replaces the placeholder text after construction; the area keeps its 10 mm, so the new
        // number is aligned within the width reserved earlier.
        Reference.SetText("127");

        // A starting value that most cases do not use themselves, so the last check of the loop
        // can tell whether Draw put it back.
        Canvas.SetHorizontalAlignment(2);
        DrawingRecorder Recorder(Canvas);
        Reference.Draw(Canvas, 0, 0);
        ASSERT_EQ(Recorder.Items.size(), 1u);
        EXPECT_EQ(Recorder.Items[0].What, "Text '127' " + Point(C.X, 20 + RenderTestCanvas::FontHeight));
        EXPECT_EQ(Recorder.Items[0].HorizontalAlignment, C.Alignment);
        EXPECT_EQ(Recorder.Items[0].TextColor, HVRColor::Red);
        EXPECT_EQ(Canvas.GetHorizontalAlignment(), 2);
    }
}

TEST(HVFO_RenderObject, PageReferenceWithAnUnknownJustificationFailsItsConsistencyCheck)
{
    // Declared first so that it stays in scope through the failing Draw, where the assertion is
    // raised on purpose.
    const ExpectedAssertions AssertionsUnderTest;
    RenderTestCanvas Canvas;
    StyleSetup Setup;
    Setup.LineJustification = 7;
    const HVFO_RenderObject_Text_PageRefFixup Reference(MakeOptions(Canvas, Setup), HVRectangleDouble(50, 20, 10, 5),
                                                        "3", "p3");
    const std::string Title = FailedAssertionTitle([&] { Reference.Draw(Canvas, 0, 0); });
    // Looks for a part of the title only, so whatever follows the file's stem in it is left open.
    EXPECT_NE(Title.find("Assertion failed: false, file HVFO_RenderObject_Text_PageRefFixup"), std::string::npos)
        << Title;
}

TEST(HVFO_RenderObject, LineIsDrawnAtTheOffsetWithFlatEndsAndLeavesTheCapStyleAsItFoundIt)
{
    RenderTestCanvas Canvas;
    HVCGLine Border;
    Border.BeginSegment();
    Border.AddPoint(10, 20);
    Border.AddPoint(40, 20);
    Border.EndSegment();
    // The area (0, 0, 1, 1) has nothing in common with the border's points. The position expected
    // below can therefore come only from the line itself plus the offset.
    const HVFO_RenderObject_Line Line(MakeOptions(Canvas), HVRectangleDouble(0, 0, 1, 1), Border, 0.5,
                                      HVRColor::Red);

    // Differs from the style 2 that the object draws with; otherwise the check after drawing could
    // not show that the old style came back.
    Canvas.SetLineCapStyle(1);
    DrawingRecorder Recorder(Canvas);
    Line.Draw(Canvas, 5, 50);
    ASSERT_EQ(Recorder.Items.size(), 1u);
    EXPECT_EQ(Recorder.Items[0].What, "Polyline (15, 70) (45, 70)");
    EXPECT_EQ(Recorder.Items[0].LineCapStyle, 2);
    EXPECT_EQ(Recorder.Items[0].LineWidth, 0.5);
    EXPECT_EQ(Recorder.Items[0].LineColor, HVRColor::Red);
    // The canvas is asked again after Draw, whereas the recorded item holds the style during it.
    EXPECT_EQ(Canvas.GetLineCapStyle(), 1);
    // The object keeps its line where it was made: drawing twice gives the same place.
    EXPECT_EQ(FormatLine(Line.GetLine()), "(10, 20) (40, 20)");
}

TEST(HVFO_RenderObject, ImageFillsTheAreaFromItsLowerLeftCornerAtTheRequestedPixelSize)
{
    const HVString FileName = HVGetTempDirectory() + "HVFO_RenderObjectTest_image.jpg";
    // The file's 30 x 20 pixels differ from the 8 x 6 asked for below, so the recorded size shows
    // that the image was brought to the requested size.
    HVIMGIO_SaveJPGFile(HVIMG_Image(30, 20, 24), HVFileName(FileName), 90);
    // A destructor does the deletion so that the file also goes when an ASSERT leaves the test
    // early. As it is declared before the cache and the image object, it runs after both are
    // destroyed.
    struct RemoveFile
    {
        HVString Name;
        ~RemoveFile() { DeleteFileA(Name.GetChars()); }
    } Remove{FileName};

    RenderTestCanvas Canvas;
    const HV_CountedPtr<HVFO_Cache> Cache(new HVFO_Cache);
    const HVFO_RenderObject_Img Image(MakeOptions(Canvas), HVRectangleDouble(10, 20, 16, 12), Cache,
                                      HVAbsoluteURI(HVFileName(FileName)), HVPoint2DInt32(8, 6));
    DrawingRecorder Recorder(Canvas);
    Image.Draw(Canvas, 0, 100);
    ASSERT_EQ(Recorder.Items.size(), 1u);
    // The 16 x 12 are millimetres of the area, independent of the 8 x 6 pixels; the position is
    // the corner (10, 20) moved up by 100.
    EXPECT_EQ(Recorder.Items[0].What, "Image 8x6 px (10, 120) 16 x 12");
    EXPECT_EQ(Recorder.Items[0].VerticalAlignment, 2);
    EXPECT_EQ(Canvas.GetVerticalAlignment(), 0);
}

TEST(HVFO_RenderObject, ImageThatCannotBeReadDrawsTheErrorImageInsteadOfFailing)
{
    RenderTestCanvas Canvas;
    const HV_CountedPtr<HVFO_Cache> Cache(new HVFO_Cache);
    const HVFO_RenderObject_Img Image(
        MakeOptions(Canvas), HVRectangleDouble(10, 20, 16, 12), Cache,
        HVAbsoluteURI(HVFileName(HVGetTempDirectory() + "HVFO_RenderObjectTest_missing.png")), HVPoint2DInt32(0, 0));
    DrawingRecorder Recorder(Canvas);
    EXPECT_NO_THROW(Image.Draw(Canvas, 0, 0));
    // The expected pixel size is asked of the error image itself, so the test holds if that image
    // changes. The size on the page is still the full 16 x 12 area of the object.
    const HVPoint2DInt32 ErrorSize = HVFO_GetErrorImage().GetSize();
    ASSERT_EQ(Recorder.Items.size(), 1u);
    EXPECT_EQ(Recorder.Items[0].What, "Image " + std::to_string(ErrorSize.X) + "x" + std::to_string(ErrorSize.Y) +
                                          " px (10, 20) 16 x 12");
}

namespace
{
// Draws its natural area's outline and notes the settings of the canvas it is drawn on.
class OutlinePicture : public HVPICPicture
{
public:
    // Twice as wide as high, like the 40 x 20 area used below, so the picture can fill that area
    // without distortion.
    HVRectangleDouble GetNaturalArea() const override { return HVRectangleDouble(0, 0, 100, 50); }
    void DrawContent(HVPICCanvas& Canvas) const override
    {
        // These are the settings the picture finds on arrival, before it draws anything itself.
        Seen.BackgroundColor = Canvas.GetBackgroundColor();
        Seen.TextColor = Canvas.GetTextColor();
        Seen.LineColor = Canvas.GetLineColor();
        Seen.FaceName = Canvas.GetFont().GetFaceName();
        Canvas.DrawPolylineInUserCoordinates(HVCGLine(GetNaturalArea()));
    }

    struct Settings
    {
        HVRColor BackgroundColor;
        HVRColor TextColor;
        HVRColor LineColor;
        HVString FaceName;
    };
    // Mutable because DrawContent is const, and the test reads these values after the drawing is
    // done.
    mutable Settings Seen;
};
} // namespace

TEST(HVFO_RenderObject, PictureIsScaledOntoTheAreaInTheStylesColoursAndLeavesThePageCanvasAsItWas)
{
    RenderTestCanvas Canvas;
    StyleSetup Setup;
    Setup.TextColor = HVRColor::Blue;
    Setup.BackgroundColor = HVRColor::Cream;
    Setup.FaceName = "Times New Roman";
    // The plain pointer serves to read Seen later, which the pointer to const below would also
    // allow but not by the derived type. The counted pointer owns the object, so Drawing must not
    // be deleted and is valid only while the picture is held.
    auto* Drawing = new OutlinePicture;
    const HV_CountedPtr<const HVPICPicture> Picture(Drawing);
    const HVFO_RenderObject_Picture Object(MakeOptions(Canvas, Setup), HVRectangleDouble(10, 20, 40, 20), Picture);

    // Green appears nowhere in the style. If the picture sees blue for its lines, that comes from
    // the style's text colour, and green afterwards means the page canvas was restored.
    Canvas.SetLineColor(HVRColor::Green);
    const int32_t StackHeight = Canvas.GetStateStackHeight();
    Object.Draw(Canvas, 0, 100);

    EXPECT_EQ(Drawing->Seen.BackgroundColor, HVRColor::Cream);
    EXPECT_EQ(Drawing->Seen.TextColor, HVRColor::Blue);
    EXPECT_EQ(Drawing->Seen.LineColor, HVRColor::Blue);
    EXPECT_EQ(Drawing->Seen.FaceName, HVString("Times New Roman"));
    // The 100 x 50 natural area lands inside the 40 x 20 mm area at (10, 120), aspect ratio kept.
    ASSERT_EQ(Canvas.DevicePolylines.size(), 1u);
    // The checks ask for a place inside the area, the 2 to 1 ratio and the centre, (10 + 40 / 2,
    // 120 + 20 / 2) = (30, 130), rather than exact corners, because rounding to device units may
    // shift those slightly.
    const HVRectangleDouble Placed(10, 120, 40, 20);
    const HVRectangleDouble Bounds = Canvas.DevicePolylines[0].GetBounds();
    EXPECT_GE(Bounds.Origin.X, Placed.Origin.X);
    EXPECT_GE(Bounds.Origin.Y, Placed.Origin.Y);
    EXPECT_LE(Bounds.Origin.X + Bounds.Extent.X, Placed.Origin.X + Placed.Extent.X);
    EXPECT_LE(Bounds.Origin.Y + Bounds.Extent.Y, Placed.Origin.Y + Placed.Extent.Y);
    // Within the device's resolution of 0.1 mm.
    EXPECT_NEAR(Bounds.Extent.X, 2 * Bounds.Extent.Y, 0.1);
    EXPECT_NEAR(Bounds.Origin.X + Bounds.Extent.X / 2, 30, 0.1);
    EXPECT_NEAR(Bounds.Origin.Y + Bounds.Extent.Y / 2, 130, 0.1);

    EXPECT_EQ(Canvas.GetStateStackHeight(), StackHeight);
    EXPECT_EQ(Canvas.GetLineColor(), HVRColor::Green);
}

TEST(HVFO_RenderObject, PictureObjectWithoutAPictureFailsItsConsistencyCheck)
{
    const ExpectedAssertions AssertionsUnderTest;
    RenderTestCanvas Canvas;
    const HVFO_RenderObject_Picture Object(MakeOptions(Canvas), HVRectangleDouble(10, 20, 40, 20),
                                           HV_CountedPtr<const HVPICPicture>());
    // Taken before the failing Draw, so that the comparison at the end shows whether the exception
    // left any saved canvas state on the stack.
    const int32_t StackHeight = Canvas.GetStateStackHeight();
    const std::string Title = FailedAssertionTitle([&] { Object.Draw(Canvas, 0, 0); });
    EXPECT_NE(Title.find("Assertion failed: Picture, file HVFO_RenderObject_Picture"), std::string::npos) << Title;
    EXPECT_EQ(Canvas.GetStateStackHeight(), StackHeight);
}

TEST(HVFO_RenderObject, ErrorObjectSmallerThanTheErrorImageDrawsItWholeAndCentredOverItsFrame)
{
    RenderTestCanvas Canvas;
    StyleSetup Setup;
    Setup.TextColor = HVRColor::Red;
    // An area of 2 x 1 mm is smaller than the error image in both directions. With the offset
    // (100, 100) it runs from (110, 120) to (112, 121), with its centre at (111, 120.5).
    const HVFO_RenderObject_Error Error(MakeOptions(Canvas, Setup), HVRectangleDouble(10, 20, 2, 1));
    Canvas.SetLineWidth(0.7);
    Canvas.SetHorizontalAlignment(2);
    DrawingRecorder Recorder(Canvas);
    Error.Draw(Canvas, 100, 100);

    // At 10 device units per millimetre a screen image pixel is 3 units: the 14 x 16 image is 4.2 x 4.8 mm.
    const HVPoint2DInt32 Pixels = HVFO_GetErrorImage().GetSize();
    // Here 10 / 3.77 is about 2.65, which rounds to 3 device units, or 0.3 mm. Rounding to whole
    // units before dividing is what makes the expected size match the pixel grid.
    const double PixelSize = std::round(10 / 3.77) / 10;
    const std::vector<std::string> Expected = {
        "Polyline (110.11, 120.11) (111.89, 120.11) (111.89, 120.89) (110.11, 120.89) (110.11, 120.11)",
        "Image " + std::to_string(Pixels.X) + "x" + std::to_string(Pixels.Y) + " px (111, 120.5) " +
            Number(Pixels.X * PixelSize) + " x " + Number(Pixels.Y * PixelSize)};
    EXPECT_EQ(Recorder.What(), Expected);
    ASSERT_EQ(Recorder.Items.size(), 2u);
    EXPECT_EQ(Recorder.Items[0].LineWidth, 0.1);
    EXPECT_EQ(Recorder.Items[0].LineColor, HVRColor::Red);
    // With both alignments at 1 the image's position is its centre, which is why the area's centre
    // is expected above and not a corner.
    EXPECT_EQ(Recorder.Items[1].HorizontalAlignment, 1);
    EXPECT_EQ(Recorder.Items[1].VerticalAlignment, 1);
    // The bracket gives the settings back.
    EXPECT_EQ(Canvas.GetLineWidth(), 0.7);
    EXPECT_EQ(Canvas.GetHorizontalAlignment(), 2);
}

TEST(HVFO_RenderObject, APageDrawnOnScreenAndOnPrinterHasTheSamePlacementInMillimetres)
{
    // Draws the same page on whichever canvas it is given. The options are made anew inside, since
    // styles are measured on the canvas, and the recorder unhooks itself when the lambda ends.
    auto DrawPage = [](HVPICCanvas& Canvas) {
        const HVFO_FormattingOptions Options = MakeOptions(Canvas);
        HVCGLine Underline;
        Underline.BeginSegment();
        Underline.AddPoint(10, 19);
        Underline.AddPoint(25, 19);
        Underline.EndSegment();
        DrawingRecorder Recorder(Canvas);
        HVFO_RenderObject_Text(Options, HVRectangleDouble(10, 20, 15, 5), "word").Draw(Canvas, 20, 30);
        HVFO_RenderObject_Line(Options, HVRectangleDouble(10, 19, 15, 0), Underline, 0.2, HVRColor::Black)
            .Draw(Canvas, 20, 30);
        HVFO_RenderObject(Options, HVRectangleDouble(40, 40, 20, 20)).Draw(Canvas, 20, 30);
        return Recorder.What();
    };
    RenderTestCanvas Screen(4, HVPICCanvas::dkScreen);
    // A resolution that is not a whole number, so positions that were rounded to device units
    // would differ from those on the screen canvas by more than the three decimals compared.
    RenderTestCanvas Printer(23.6, HVPICCanvas::dkPrinter);
    const std::vector<std::string> OnScreen = DrawPage(Screen);
    // One text, one line and the placeholder's two polylines. Checking the number also keeps two
    // empty recordings from passing as equal.
    EXPECT_EQ(OnScreen.size(), 4u);
    EXPECT_EQ(OnScreen, DrawPage(Printer));
}

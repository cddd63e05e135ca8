#include "CanvasTestSupport.h"

#include "lib/graphics/HVPIC_Picture.h"

#include <gtest/gtest.h>

namespace
{

HVPoint2DDouble Map(const HVCGAffineTransformation& T, double X, double Y)
{
    return T.TransformPoint(HVPoint2DDouble(X, Y));
}

void ExpectNear(const HVPoint2DDouble& Expected, const HVPoint2DDouble& Actual)
{
    EXPECT_NEAR(Expected.X, Actual.X, 1e-9);
    EXPECT_NEAR(Expected.Y, Actual.Y, 1e-9);
}

// A picture with its own natural area and rotation that draws one line across it.
class LinePicture : public HVPICPicture
{
public:
    LinePicture(const HVRectangleDouble& aArea, double aRotation) : Area(aArea), Rotation(aRotation) {}

    HVRectangleDouble GetNaturalArea() const override { return Area; }
    double GetRotation() const override { return Rotation; }
    void DrawContent(HVPICCanvas& Canvas) const override
    {
        HVCGLine Line;
        Line.BeginSegment();
        Line.AddPoint(Area.Origin);
        Line.AddPoint(Area.Origin.X + Area.Extent.X, Area.Origin.Y + Area.Extent.Y);
        Line.EndSegment();
        Canvas.DrawPolylineInUserCoordinates(Line);
    }

private:
    HVRectangleDouble Area;
    double Rotation;
};

} // namespace

TEST(HVPIC_Picture, TheNaturalAreaIsFittedAndCentredKeepingItsShape)
{
    const HVCGAffineTransformation T = HVPICPicture::ComputeFitTransformation(
        HVPoint2DDouble(100, 50), HVRectangleDouble(0, 0, 100, 100), false, 0, 0, HVPoint2DDouble(0, 0));
    ExpectNear(HVPoint2DDouble(25, 0), Map(T, 0, 0));
    ExpectNear(HVPoint2DDouble(75, 50), Map(T, 100, 100));

    // Margins keep the picture off the edges.
    const HVCGAffineTransformation M = HVPICPicture::ComputeFitTransformation(
        HVPoint2DDouble(100, 50), HVRectangleDouble(0, 0, 100, 100), false, 0, 0, HVPoint2DDouble(5, 5));
    ExpectNear(HVPoint2DDouble(30, 5), Map(M, 0, 0));
    ExpectNear(HVPoint2DDouble(70, 45), Map(M, 100, 100));
}

TEST(HVPIC_Picture, TheRotatedBoundingBoxDecidesTheScale)
{
    // 200 x 100 natural units turned by 90 degrees stand 100 wide and 200 high: a quarter millimetre per unit fits
    // them into 100 x 50 mm.
    const HVCGAffineTransformation T = HVPICPicture::ComputeFitTransformation(
        HVPoint2DDouble(100, 50), HVRectangleDouble(0, 0, 200, 100), false, 0, 90, HVPoint2DDouble(0, 0));
    ExpectNear(HVPoint2DDouble(50, 25), Map(T, 100, 50));
    ExpectNear(HVPoint2DDouble(62.5, 0), Map(T, 0, 0));   // counter-clockwise: the lower left goes to the bottom right
    ExpectNear(HVPoint2DDouble(37.5, 50), Map(T, 200, 100));
}

TEST(HVPIC_Picture, AreasTooSmallOrScalesGivenAreHandled)
{
    // A canvas narrower than 1 mm is fitted as 1 mm wide.
    const HVCGAffineTransformation Narrow = HVPICPicture::ComputeFitTransformation(
        HVPoint2DDouble(0.2, 50), HVRectangleDouble(0, 0, 100, 100), false, 0, 0, HVPoint2DDouble(0, 0));
    ExpectNear(HVPoint2DDouble(0, 24.5), Map(Narrow, 0, 0));
    ExpectNear(HVPoint2DDouble(1, 25.5), Map(Narrow, 100, 100));

    // A fixed scale: 4 natural units per millimetre, centred.
    const HVCGAffineTransformation Scaled = HVPICPicture::ComputeFitTransformation(
        HVPoint2DDouble(100, 50), HVRectangleDouble(0, 0, 100, 100), true, 4, 0, HVPoint2DDouble(0, 0));
    ExpectNear(HVPoint2DDouble(37.5, 12.5), Map(Scaled, 0, 0));
    ExpectNear(HVPoint2DDouble(62.5, 37.5), Map(Scaled, 100, 100));

    // A natural area without extent, or a scale that is not a number, still gives a usable map.
    const HVCGAffineTransformation Flat = HVPICPicture::ComputeFitTransformation(
        HVPoint2DDouble(100, 50), HVRectangleDouble(10, 10, 0, 0), false, 0, 0, HVPoint2DDouble(0, 0));
    ExpectNear(HVPoint2DDouble(50, 25), Map(Flat, 10, 10));
    const HVCGAffineTransformation NoScale = HVPICPicture::ComputeFitTransformation(
        HVPoint2DDouble(100, 50), HVRectangleDouble(0, 0, 100, 100), true, 0, 0, HVPoint2DDouble(0, 0));
    ExpectNear(HVPoint2DDouble(25, 0), Map(NoScale, 0, 0));
}

TEST(HVPIC_Picture, DrawInstallsTheFitAsTheUserTransformation)
{
    MillimetreCanvas Canvas(HVPoint2DDouble(100, 50));
    const LinePicture Picture(HVRectangleDouble(0, 0, 200, 100), 0);
    const int32_t StateIndex = Canvas.PushGraphicsState();
    Picture.Draw(Canvas);
    EXPECT_EQ((std::vector<std::string>{"Polyline (0, 0) (100, 50)"}), Canvas.Log);
    EXPECT_DOUBLE_EQ(0.5, Canvas.GetTransformation().CXX);   // stays installed until the caller pops
    Canvas.PopGraphicsState(StateIndex);
    EXPECT_DOUBLE_EQ(1, Canvas.GetTransformation().CXX);
}

TEST(HVPIC_Picture, ThePlaceholderShowsTheAreaAndWhereTheNaturalAreaLands)
{
    MillimetreCanvas Canvas(HVPoint2DDouble(100, 50));
    const HVPICPicture Placeholder;
    Placeholder.Draw(Canvas);
    const std::vector<std::string> Drawn = {
        "Fill (-10, -10) (110, -10) (110, 60) (-10, 60) (-10, -10)",
        "Polyline (0, 0) (100, 0) (100, 50) (0, 50) (0, 0)",
        "Polyline (10, 10) (90, 10) (90, 40) (10, 40) (10, 10)",
        "Polyline (25, 0) (75, 0) (75, 50) (25, 50) (25, 0)"};
    std::vector<std::string> Shapes;
    for (const std::string& Entry : Canvas.Log)
        if (Entry.compare(0, 4, "Fill") == 0 or Entry.compare(0, 8, "Polyline") == 0)
            Shapes.push_back(Entry);
    EXPECT_EQ(Drawn, Shapes);

    // Cream fill, a black frame 2 mm wide, a thin frame inside it and a thin red square.
    const std::vector<std::string> Settings = {"LineWidth 2", "LineWidth 0.1", "LineColor #ff0000"};
    std::vector<std::string> Changes;
    for (const std::string& Entry : Canvas.Log)
        if (Entry.compare(0, 9, "LineWidth") == 0 or Entry == "LineColor #ff0000")
            Changes.push_back(Entry);
    EXPECT_EQ(Settings, std::vector<std::string>(Changes.begin(), Changes.begin() + 3));
    EXPECT_EQ(1, Canvas.GetStateStackHeight());
    EXPECT_EQ(HVRColor::Black, Canvas.GetLineColor());
}

TEST(HVPIC_Picture, ThePlaceholderOnAMemoryBitmap)
{
    MemoryCanvas Page(200, 100, HVPICCanvas::dkMemoryBitmap, HVPoint2DDouble(50, 25));   // 4 pixels per mm
    const HVPICPicture Placeholder;
    Placeholder.Draw(Page.Canvas());
    EXPECT_EQ(HVRColor::Cream, Page.Pixel(100, 20));   // inside
    EXPECT_EQ(HVRColor::Black, Page.Pixel(1, 50));      // the thick frame
    EXPECT_EQ(HVRColor::Red, Page.Pixel(149, 30));      // the right side of the natural square (37.5 mm)
}

/*
 * Checks how picture symbols are registered, built, drawn and stored. Symbols are found by name in
 * a registry that the tests share, so a test that needs the built-in ones calls
 * EnsureBuiltInSymbols first. Exact paths are read from a millimetre canvas that records its
 * polylines, while pixels are checked on a 64 x 64 memory bitmap. The BuiltIns table drives the
 * checks that walk through the built-in symbols. Vector symbols are built by free functions that
 * work on one symbol in progress.
 */
#include "CanvasTestSupport.h"

#include "lib/graphics/HVPIC_Symbol.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

// Crosses are kept apart from Vector because they have a body class of their own, and the extent
// check on vector symbols skips them.
enum SymbolKind
{
    Default,
    Cross,
    Vector,
    Bitmap
};

// The kind is more than an expected value: a row marked Vector is also drawn and measured against
// its declared extent, so a new vector symbol needs only a row here.
const struct
{
    const char* Name;
    SymbolKind Kind;
} BuiltIns[] = {
    {"Default Symbol", Default},      {"Small Cross", Cross},       {"Medium Cross", Cross},
    {"Large Cross", Cross},           {"Small Diagonal Cross", Cross}, {"Medium Diagonal Cross", Cross},
    {"Large Diagonal Cross", Cross},  {"Small Star", Vector},       {"Medium Star", Vector},
    {"Large Star", Vector},           {"Small Square", Vector},     {"Medium Square", Vector},
    {"Large Square", Vector},         {"Small Diamond", Vector},    {"Medium Diamond", Vector},
    {"Large Diamond", Vector},        {"Small Triangle", Vector},   {"Medium Triangle", Vector},
    {"Large Triangle", Vector},       {"Small Arrow", Vector},      {"Medium Arrow", Vector},
    {"Large Arrow", Vector},          {"House", Vector},            {"Hospital", Vector},
    {"Helipad", Vector},              {"Church", Vector},           {"School", Vector},
    {"Tree", Vector},                 {"Well", Vector},             {"Spring", Vector},
    {"Windmill", Vector},             {"Navigational Aid", Vector}, {"Static Pad", Vector},
    {"Airplane", Vector},             {"Ratite Farm", Bitmap}};

// Tells the kind by the class of the symbol's body. Default is what remains when no cast succeeds,
// so a null body or a body of some other class counts as Default too.
SymbolKind KindOf(const HVPICSymbol& Symbol)
{
    const HVPICSymbolReference* Body = Symbol.GetReference();
    if (dynamic_cast<const HVPICCrossSymbolReference*>(Body))
        return Cross;
    if (dynamic_cast<const HVPICLineSymbolReference*>(Body))
        return Vector;
    if (dynamic_cast<const HVPICTransparentBitmapSymbolReference*>(Body))
        return Bitmap;
    return Default;
}

// What a symbol drawn at canvas (50, 50) sends to a device whose units are millimetres with Y up: one image pixel
// is one unit there, so the device points are the symbol's points moved by (50, 50).
std::string DrawnPath(const char* Name, double Angle = 0)
{
    MillimetreCanvas Canvas(HVPoint2DDouble(100, 100));
    Canvas.DrawSymbol(HVPICSymbol::Lookup(Name), HVPoint2DDouble(50, 50), Angle);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // string. The empty check below then keeps Polylines[0] from being read when nothing was
    // drawn.
    EXPECT_EQ(1u, Canvas.Polylines.size()) << Name;
    if (Canvas.Polylines.empty())
        return "";
    // Works on a copy, so that moving the symbol's point back to (0, 0) leaves the canvas's record
    // alone.
    HVCGLine Path = Canvas.Polylines[0];
    Path.Translate(-50, -50);
    return FormatLine(Path);
}

// A screen of 96 pixels per inch: one image pixel is one device pixel.
struct Screen : MemoryCanvas
{
    // 64 pixels at 96 per inch are 64 * 25.4 / 96, about 16.93 mm. The size in millimetres has to
    // follow the pixel count, or symbol units and pixels would no longer match one to one.
    Screen()
        : MemoryCanvas(64, 64, HVPICCanvas::dkScreen, HVPoint2DDouble(64 * 25.4 / 96, 64 * 25.4 / 96), ScreenBitmap)
    {
    }

    // Draws the symbol at the canvas point that maps to pixel (32, 32).
    void Draw(const HVPICSymbol& Symbol, double Angle = 0)
    {
        // Half a pixel is added to aim at the middle of pixel 32, away from the edge where
        // rounding could pick pixel 31.
        const HVPoint2DDouble Centre = Canvas().GetDeviceToCanvas().TransformPoint(HVPoint2DDouble(32.5, 32.5));
        Canvas().DrawSymbol(Symbol, Centre, Angle);
    }
};

HVString Write(const HVRegistryItem& Item)
{
    HVString Bytes;
    HVBinaryStreamFormatter Formatter(HVCreateStringStreamSink(Bytes));
    Item.WriteBinary(Formatter);
    // Flushed before Bytes is returned, so that nothing the formatter may still hold is missing
    // from the result.
    Formatter.Flush();
    return Bytes;
}

} // namespace

TEST(HVPIC_Symbol, TheBuiltInSymbolsAreRegisteredUnderTheirNames)
{
    EnsureBuiltInSymbols();
    for (const auto& BuiltIn : BuiltIns)
    {
        SCOPED_TRACE(BuiltIn.Name);
        const HVPICSymbol& Symbol = HVPICSymbol::Lookup(BuiltIn.Name);
        // An unknown name gives the default symbol and no error, so the name is compared to show
        // that the right entry was found.
        EXPECT_EQ(HVString(BuiltIn.Name), Symbol.GetName());
        EXPECT_EQ(BuiltIn.Kind, KindOf(Symbol));
    }
    // An extent is the lower left corner followed by the size, relative to the symbol's point:
    // (-4, -4, 8, 8) reaches from -4 to 4 both ways.
    EXPECT_EQ(HVRectangleDouble(-4, -4, 8, 8), HVPICSymbol::Lookup("Default Symbol").GetExtent());
    EXPECT_EQ(HVRectangleDouble(-8, -8, 16, 16), HVPICSymbol::Lookup("Large Diagonal Cross").GetExtent());
    EXPECT_EQ(HVRectangleDouble(-12, -12, 24, 24), HVPICSymbol::Lookup("Ratite Farm").GetExtent());
    EXPECT_EQ(HVRectangleDouble(-5, -5, 10, 10), HVPICSymbol::Lookup("House").GetExtent());
}

TEST(HVPIC_Symbol, SymbolsAreDrawnAsTheirPaths)
{
    EnsureBuiltInSymbols();
    // One stroke without lifting: the square back to (4, 4), a diagonal to (-4, -4), the left side
    // a second time, then the other diagonal to (4, -4).
    EXPECT_EQ("(4, 4) (4, -4) (-4, -4) (-4, 4) (4, 4) (-4, -4) (-4, 4) (4, -4)", DrawnPath("Default Symbol"));
    EXPECT_EQ("(0, 4) (0, -4) (0, 4) | (4, 0) (-4, 0) (4, 0)", DrawnPath("Medium Cross"));
    EXPECT_EQ("(2, 2) (-2, -2) (2, 2) | (2, -2) (-2, 2) (2, -2)", DrawnPath("Small Diagonal Cross"));
    // Single strokes are drawn out and back; closed outlines end where they start.
    EXPECT_EQ("(2, 2) (-2, -2) (2, 2) | (0, 3) (0, -3) (0, 3) | (-2, 2) (2, -2) (-2, 2) | (-3, 0) (3, 0) (-3, 0)",
              DrawnPath("Small Star"));
    EXPECT_EQ("(-5, -5) (-5, 0) (0, 5) (5, 0) (5, -5) (-5, -5)", DrawnPath("House"));
    // The church walks the house's outline from the roof tip (0, 5) round to it again, then goes
    // up to (0, 10) and back. The bar at height 8 is a second segment.
    EXPECT_EQ("(0, 5) (5, 0) (5, -5) (-5, -5) (-5, 0) (0, 5) (0, 10) (0, 5) | (-2, 8) (2, 8) (-2, 8)",
              DrawnPath("Church"));
    EXPECT_EQ("(-1, 2) (0, 4) (1, 2) (0, 4) (0, -2) (0, 4) (0, -2)", DrawnPath("Small Arrow"));
    EXPECT_EQ("(-4, -2) (0, 2) (4, -2) (-4, -2)", DrawnPath("Medium Triangle"));
    EXPECT_EQ(DrawnPath("Airplane"), DrawnPath("Static Pad"));

    // Every vector symbol stays within its extent.
    for (const auto& BuiltIn : BuiltIns)
    {
        // Polylines[0] is measured below, and only the vector symbols are held to a single
        // polyline that fills their extent.
        if (BuiltIn.Kind != Vector)
            continue;
        SCOPED_TRACE(BuiltIn.Name);
        MillimetreCanvas Canvas(HVPoint2DDouble(100, 100));
        const HVPICSymbol& Symbol = HVPICSymbol::Lookup(BuiltIn.Name);
        Canvas.DrawSymbol(Symbol, HVPoint2DDouble(50, 50), 0);
        ASSERT_EQ(1u, Canvas.Polylines.size());
        HVRectangleDouble Drawn = Canvas.Polylines[0].GetBounds();
        // Only the origin is moved back by the drawing point; the size does not depend on where
        // the symbol was drawn.
        Drawn.Origin.X -= 50;
        Drawn.Origin.Y -= 50;
        // Origin and size must both be equal, so an extent that is merely large enough fails as
        // well.
        EXPECT_EQ(FormatPoint(Symbol.GetExtent().Origin), FormatPoint(Drawn.Origin));
        EXPECT_EQ(FormatPoint(Symbol.GetExtent().Extent), FormatPoint(Drawn.Extent));
    }
}

TEST(HVPIC_Symbol, TheAirplaneHasMirroredWingsAndTurnsLikeACompassHeading)
{
    EnsureBuiltInSymbols();
    // The lambda returns the points themselves, so they outlive the canvas they were recorded on.
    const std::vector<PointList> Segments = [] {
        MillimetreCanvas Canvas(HVPoint2DDouble(100, 100));
        Canvas.DrawSymbol(HVPICSymbol::Lookup("Airplane"), HVPoint2DDouble(50, 50), 0);
        return PointsOf(Canvas.Polylines[0]);
    }();
    ASSERT_EQ(5u, Segments.size());
    // The loop below indexes both wings with one counter, so their point counts must agree before
    // it starts.
    ASSERT_EQ(Segments[3].size(), Segments[4].size());
    for (size_t i = 0; i < Segments[3].size(); ++i)
    {
        // Segments 3 and 4 are the wings, listed point for point in the same order. Measured from
        // the centre line at 50, a point at 53 on one wing needs its partner at 47 and at the same
        // height.
        EXPECT_NEAR(Segments[3][i].X - 50, -(Segments[4][i].X - 50), 1e-9);
        EXPECT_NEAR(Segments[3][i].Y, Segments[4][i].Y, 1e-9);
    }

    // The nose (0, 10) points up at angle 0 and to the right (east) at angle 90.
    for (double Angle : {0.0, 90.0})
    {
        // The nose is 10 units from the centre at 50, so it marks the edge at 60: the top one at
        // angle 0, the right one at angle 90. Turned counter-clockwise it would lie at X = 40.
        MillimetreCanvas Canvas(HVPoint2DDouble(100, 100));
        Canvas.DrawSymbol(HVPICSymbol::Lookup("Airplane"), HVPoint2DDouble(50, 50), Angle);
        const HVRectangleDouble Bounds = Canvas.Polylines[0].GetBounds();
        if (Angle == 0)
            EXPECT_NEAR(60, Bounds.Origin.Y + Bounds.Extent.Y, 1e-9);
        else
            EXPECT_NEAR(60, Bounds.Origin.X + Bounds.Extent.X, 1e-9);
    }
}

TEST(HVPIC_Symbol, CrossesOnAScreenAreStrokesOfWholePixels)
{
    EnsureBuiltInSymbols();
    Screen Straight;
    Straight.Draw(HVPICSymbol::Lookup("Medium Cross"));
    EXPECT_EQ(HVRColor::Black, Straight.Pixel(32, 32));
    // The arms reach 4 pixels from (32, 32), so (29, 32) and (32, 35) lie on them, while (35, 35)
    // lies between two arms.
    EXPECT_EQ(HVRColor::Black, Straight.Pixel(29, 32));
    EXPECT_EQ(HVRColor::Black, Straight.Pixel(32, 35));
    EXPECT_EQ(HVRColor::White, Straight.Pixel(35, 35));
    const HVRectangleInt32 Ink = Straight.InkBounds();
    // From 28 to 36 are nine pixels with both ends drawn and eight when a stroke leaves out its
    // last pixel; either is accepted.
    EXPECT_LE(Ink.Extent.X, 9);
    EXPECT_GE(Ink.Extent.X, 8);

    // At 45 degrees the same arms, 4 pixels each way, lie on the diagonals.
    Screen Turned;
    Turned.Draw(HVPICSymbol::Lookup("Medium Cross"), 45);
    // This pixel was black in the straight cross, so white here shows that the arm has moved away.
    EXPECT_EQ(HVRColor::White, Turned.Pixel(29, 32));
    EXPECT_EQ(HVRColor::Black, Turned.Pixel(34, 34));
    // Each arm covers 4 / sqrt(2), about 2.83 pixels across, so the ink is about 5.66 wide. With
    // the tolerance of 2, widths from 4 to 7 pixels pass.
    EXPECT_NEAR(2 * 4 / std::sqrt(2.0), Turned.InkBounds().Extent.X, 2);
}

TEST(HVPIC_Symbol, EverySymbolDrawsAroundItsPointOnAScreen)
{
    EnsureBuiltInSymbols();
    for (const auto& BuiltIn : BuiltIns)
    {
        SCOPED_TRACE(BuiltIn.Name);
        // A new screen for each symbol, or the ink of earlier symbols would widen the bounds.
        Screen S;
        const HVPICSymbol& Symbol = HVPICSymbol::Lookup(BuiltIn.Name);
        S.Draw(Symbol);
        const HVRectangleInt32 Ink = S.InkBounds();
        // Without ink the bounds say nothing about position, so the test stops here if the symbol
        // left no mark.
        ASSERT_GT(Ink.Extent.X, 0);
        // Symbol Y points up, pixel rows down.
        const HVRectangleDouble Extent = Symbol.GetExtent();
        // The slack of 1.5 pixels allows for line width and rounding. The church reaches from -5
        // to 10 in Y, so its ink must lie between rows 32 - 10 - 1.5 = 20.5 and 32 + 5 + 1.5 =
        // 38.5.
        EXPECT_GE(Ink.Origin.X, 32 + Extent.Origin.X - 1.5);
        EXPECT_LE(Ink.Origin.X + Ink.Extent.X, 32 + Extent.Origin.X + Extent.Extent.X + 1.5);
        EXPECT_GE(Ink.Origin.Y, 32 - (Extent.Origin.Y + Extent.Extent.Y) - 1.5);
        EXPECT_LE(Ink.Origin.Y + Ink.Extent.Y, 32 - Extent.Origin.Y + 1.5);
    }
}

TEST(HVPIC_Symbol, BitmapSymbolsShowOnScreensAndLeaveTheirTransparentPixels)
{
    EnsureBuiltInSymbols();
    const HVPICSymbol& Farm = HVPICSymbol::Lookup("Ratite Farm");
    Screen S;
    S.Canvas().SetHorizontalAlignment(2);
    S.Draw(Farm);
    EXPECT_EQ(2, S.Canvas().GetHorizontalAlignment());   // the alignments it changed are given back
    EXPECT_EQ(0, S.CountPixels(HVRColor::Magenta));
    EXPECT_EQ(HVRColor(40, 40, 40), S.Pixel(32, 32));    // plumage at the centre of the bitmap
    // The 24 x 24 bitmap starts at 32 - 12 = 20, so (21, 21) is inside it: white here comes from
    // transparency, not from a bitmap placed elsewhere.
    EXPECT_EQ(HVRColor::White, S.Pixel(21, 21));          // a transparent corner
    const HVRectangleInt32 Ink = S.InkBounds();
    EXPECT_GE(Ink.Origin.X, 20);
    EXPECT_LE(Ink.Origin.X + Ink.Extent.X, 44);

    // Other devices draw the default symbol.
    RecordingCanvas::DeviceSetup Printer;
    Printer.Kind = HVPICCanvas::dkPrinter;
    RecordingCanvas Canvas(Printer);
    Canvas.Initialize();
    // Forgets what Initialize recorded, so that the checks below concern the symbol alone.
    Canvas.ClearLog();
    Canvas.DrawSymbol(Farm, HVPoint2DDouble(50, 25), 0);
    ASSERT_EQ(1u, Canvas.Polylines.size());
    EXPECT_EQ(9, Canvas.Polylines[0].GetSize());
    EXPECT_EQ(0, Canvas.Count("TransparentBitmap"));
}

TEST(HVPIC_Symbol, UnknownNamesGiveTheDefaultSymbolAndNamesAreRegisteredOnce)
{
    // Needs a name: an unnamed temporary would end at the semicolon, before the calls that are
    // meant to fail.
    const ExpectedAssertions AssertionsUnderTest;
    EnsureBuiltInSymbols();
    EXPECT_EQ(HVString("Default Symbol"), HVPICSymbol::Lookup("Ostrich Pen").GetName());
    // The looked-up name is now taken.
    EXPECT_THROW(HVPICSymbol::Register(HVPICCreateTransparentBitmapSymbol("Ostrich Pen", HVIMG_Image(2, 2, 24),
                                                                          false, HVRColor::Magenta)),
                 HVException);
    // Registering the very symbol that already holds the name is refused too, not just a different
    // one.
    EXPECT_THROW(HVPICSymbol::Register(HVPICSymbol::Lookup("House")), HVException);
}

TEST(HVPIC_Symbol, VectorSymbolsAreBuiltOneAtATime)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVPIC_CreateVectorSymbol_Begin("Test Hook");
    // The refused Begin leaves the symbol in progress as it was: the calls below go on with it and
    // End returns their segments.
    EXPECT_THROW(HVPIC_CreateVectorSymbol_Begin("Another"), HVException);
    HVPIC_CreateVectorSymbol_MoveTo(0, 0);
    HVPIC_CreateVectorSymbol_LineTo(1, 0);
    // FinishSegment adds its point and, if that is not the segment's start, steps back to the
    // point before it: (0, 0) (1, 0) (2, 0) gains (1, 0). The second segment finishes on its start
    // (0, 1), so nothing is added.
    HVPIC_CreateVectorSymbol_FinishSegment(2, 0);
    HVPIC_CreateVectorSymbol_MoveTo(0, 1);
    HVPIC_CreateVectorSymbol_LineTo(1, 1);
    HVPIC_CreateVectorSymbol_LineTo(1, 2);
    HVPIC_CreateVectorSymbol_FinishSegment(0, 1);
    HVPIC_CreateVectorSymbol_MoveTo(5, 5);   // left open: kept as it stands
    const HVPICSymbol Hook = HVPIC_CreateVectorSymbol_End(false);
    const auto* Body = dynamic_cast<const HVPICLineSymbolReference*>(Hook.GetReference());
    ASSERT_NE(nullptr, Body);
    EXPECT_EQ("(0, 0) (1, 0) (2, 0) (1, 0) | (0, 1) (1, 1) (1, 2) (0, 1) | (5, 5)", FormatLine(Body->Path));
    EXPECT_DOUBLE_EQ(0.1, Body->LineWidth);

    // End has closed the symbol in progress, so adding to it or ending it again throws until the
    // next Begin.
    EXPECT_THROW(HVPIC_CreateVectorSymbol_MoveTo(0, 0), HVException);
    EXPECT_THROW(HVPIC_CreateVectorSymbol_End(false), HVException);
}

TEST(HVPIC_Symbol, RegistryItemsStoreTheSymbolsName)
{
    EnsureBuiltInSymbols();
    HVString Bytes;
    {
        HVBinaryStreamFormatter Formatter(HVCreateStringStreamSink(Bytes));
        // The stored form is the class id followed by the symbol's name.
        Formatter << static_cast<long>(HVRegHVPICSymbol::ClassId) << HVString("House");
        Formatter.Flush();
    }
    HVBinaryStreamParser Parser(HVCreateStringStreamSource(Bytes));
    long ClassId = 0;
    // The id is read here and not by ReadBinary, since it decides which item to create.
    // WriteBinary does write the id, which is why Write gives back the whole of Bytes.
    Parser >> ClassId;
    std::unique_ptr<HVRegistryItem> Item(HVCreateRegistryItem(ClassId));
    ASSERT_NE(nullptr, Item);
    Item->ReadBinary(Parser);
    const HVRegHVPICSymbol& SymbolItem = dynamic_cast<const HVRegHVPICSymbol&>(*Item);
    EXPECT_TRUE(SymbolItem.GetValue() == HVPICSymbol::Lookup("House"));
    EXPECT_EQ(Bytes, Write(SymbolItem));

    HVCRCHasher Expected, Actual;
    // The id is spelled out as a number, so that changing the class id, and with it stored data
    // and checksums, fails this test.
    Expected.Add(25L);
    Expected.Add(HVString("House"));
    SymbolItem.AddToCRC(Actual);
    EXPECT_EQ(Expected.GetCRC(), Actual.GetCRC());

    // A new item holds the default symbol.
    std::unique_ptr<HVRegistryItem> Fresh(HVCreateRegistryItem(25));
    EXPECT_EQ(HVString("Default Symbol"), dynamic_cast<HVRegHVPICSymbol&>(*Fresh).GetValue().GetName());
}

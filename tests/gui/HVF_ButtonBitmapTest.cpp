/*
 * Checks a button image that is loaded by name, rendered on one background colour when first
 * needed and then kept. The normal render, its disabled variant and the size all go through that
 * one render, which copies of the object share. Tests compare bitmaps with == to see that a kept
 * one came back, and pixel by pixel to compare content.
 */
#include "lib/gui/HVF_ButtonBitmap.h"

#include "lib/core/HV_Exception.h"
#include "lib/gdi/HVR_BitmapUtils.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace {

// The test image: 6 x 4 pixels; (1, 0) red, (0, 1) blue, a black square with a yellow centre at (1..3, 1..3),
// everything else the transparent key colour.
const HVString ImageName("HVFTEST_ButtonImage");
const HVRColor Face(0xC0, 0xC0, 0xC0);

// Tells whether two separate bitmaps look alike. The sizes are compared first, so the loops can
// index both with A's dimensions.
bool SamePixels(const HVRBitmap& A, const HVRBitmap& B)
{
    if (A.GetSize() != B.GetSize())
        return false;
    BitmapPixels PA(A), PB(B);
    for (int Y = 0; Y < A.GetSize().Y; ++Y)
        for (int X = 0; X < A.GetSize().X; ++X)
            if (PA.Get(X, Y) != PB.Get(X, Y))
                return false;
    return true;
}

TEST(ButtonBitmapTest, TheImageIsRenderedOnceOnTheBackground)
{
    const HVFButtonBitmap Button(ImageName, HVRColor::TransparentKey, Face);
    const HVRBitmap Rendered = Button.GetBitmap(Face);
    EXPECT_EQ(Rendered.GetSize(), HVRBitmap::PointType(6, 4));
    EXPECT_EQ(PixelOf(Rendered, 0, 0), Face);
    EXPECT_EQ(PixelOf(Rendered, 5, 3), Face);
    EXPECT_EQ(PixelOf(Rendered, 1, 0), HVRColor::Red);
    EXPECT_EQ(PixelOf(Rendered, 0, 1), HVRColor::Blue);
    EXPECT_EQ(PixelOf(Rendered, 2, 2), HVRColor::Yellow);
    // The same bitmap again, not a second load; copies of the handle share the render.
    EXPECT_EQ(Button.GetBitmap(Face), Rendered);
    // Copied after the render exists; the copy must hand out that bitmap and not make its own.
    const HVFButtonBitmap Copy = Button;
    EXPECT_EQ(Copy.GetBitmap(Face), Rendered);
}

TEST(ButtonBitmapTest, TheDisabledImageIsMadeFromTheRenderOnDemand)
{
    const HVFButtonBitmap Button(ImageName, HVRColor::TransparentKey, Face);
    // Asked for before GetBitmap, so this call has to produce the normal render itself first.
    const HVRBitmap Disabled = Button.GetDisabledBitmap(Face);
    EXPECT_TRUE(SamePixels(Disabled, HVRCreateDisabledBitmap(Button.GetBitmap(Face), Face)));
    // Guards against the plain image being returned, which a comparison of sizes would not notice.
    EXPECT_FALSE(SamePixels(Disabled, Button.GetBitmap(Face)));
    EXPECT_EQ(Button.GetDisabledBitmap(Face), Disabled);
}

TEST(ButtonBitmapTest, SizeRendersOnTheBackgroundItWasMadeFor)
{
    const HVFButtonBitmap Button(ImageName, HVRColor::TransparentKey, HVRColor::White);
    // GetSize takes no colour, so it has to render on the constructor's. Asking for White
    // afterwards then agrees with that render and fails no assertion.
    EXPECT_EQ(Button.GetSize(), HVRBitmap::PointType(6, 4));
    // The render GetSize made is the one for the constructor's colour.
    EXPECT_EQ(PixelOf(Button.GetBitmap(HVRColor::White), 0, 0), HVRColor::White);
}

TEST(ButtonBitmapTest, ASecondBackgroundIsAFaultAndAMissingImageIsReported)
{
    // Stays in scope for the whole test, because failing an assertion is part of what is being
    // checked.
    const ExpectedAssertions AssertionsUnderTest;
    const HVFButtonBitmap Button(ImageName, HVRColor::TransparentKey, Face);
    // This first render settles the background as Face; the request for White that follows
    // contradicts it.
    Button.GetBitmap(Face);
    try
    {
        Button.GetBitmap(HVRColor::White);
        ADD_FAILURE() << "no assertion";
    }
    catch (const HVException& E)
    {
        // Looking for the condition's text tells this assertion apart from another HVException,
        // such as a failed load.
        EXPECT_NE(std::string(E.GetMessage().GetChars()).find("BackgroundColor == RenderedBackgroundColor"),
                  std::string::npos);
    }

    // Creating the object for an unknown name does not throw, as nothing is loaded until a bitmap
    // is requested.
    const HVFButtonBitmap Missing(HVString("HVFTEST_NoSuchImage"), HVRColor::TransparentKey, Face);
    EXPECT_THROW(Missing.GetBitmap(Face), HVException);
}

} // namespace

// Glyph trees bound to a real native window: coordinates through the window, the cursor, help at the mouse point
// and repainting. They need a display.
#include "lib/gui/HVF_Glyph.h"

#include "lib/gui/HVF_Message.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

namespace {

// The root of a tree shown in a plain popup window at (100, 200), 300 by 200 pixels, whose client area is the
// whole window.
class WindowRootGlyph : public RecordingGlyph
{
public:
    // Creates the window at once, so the handle is valid before a child is added or a coordinate
    // converted. If creation fails the handle stays null, which SetUp checks.
    explicit WindowRootGlyph(CallLog& Log) : RecordingGlyph("W", Log)
    {
        Handle = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP, 100, 200, 300, 200, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        // The box is in window coordinates and so starts at (0, 0); the offset (100, 200) comes
        // from the window itself.
        Place(0, 0, 300, 200);
    }
    ~WindowRootGlyph() override
    {
        if (Handle)
            DestroyWindow(Handle);
    }
    HWND GetHandle() const { return Handle; }

protected:
    // Descendants find the window through this override: Right has no handle of its own, yet
    // GetWindowHandle on it returns this one.
    HWND GetBoundWindowHandle() const override { return Handle; }

private:
    HWND Handle = nullptr;
};

class GlyphWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here leaves Root null. TearDown still runs then, and deleting a null pointer
        // does nothing.
        SKIP_WITHOUT_DISPLAY();
        Root = new WindowRootGlyph(Log);
        ASSERT_NE(Root->GetHandle(), nullptr);
        Left = new RecordingGlyph("L", Log);
        Right = new RecordingGlyph("R", Log);
        Root->AddChild(Left);
        Root->AddChild(Right);
        Left->Place(0, 0, 150, 200);
        Right->Place(150, 0, 150, 200);
    }
    void TearDown() override { delete Root; }

    CallLog Log;
    WindowRootGlyph* Root = nullptr;
    RecordingGlyph* Left = nullptr;
    RecordingGlyph* Right = nullptr;
};

TEST_F(GlyphWindowTest, ScreenCoordinatesGoThroughTheWindow)
{
    EXPECT_EQ(Right->GetWindowHandle(), Root->GetHandle());
    EXPECT_EQ(Right->WindowToScreenCoords(HVFPoint(10, 20)), HVFPoint(110, 220));
    EXPECT_EQ(Right->ScreenToWindowCoords(HVFPoint(110, 220)), HVFPoint(10, 20));
    // Right starts at x 150 in a window at (100, 200), so x is 1 + 150 + 100 = 251 and y is 2 + 0
    // + 200 = 202. The size is unchanged.
    EXPECT_EQ(Right->GlyphToScreenCoords(HVFRectangle(1, 2, 3, 4)), HVFRectangle(251, 202, 3, 4));
    EXPECT_EQ(Right->ScreenToGlyphCoords(HVFPoint(251, 202)), HVFPoint(1, 2));
}

TEST_F(GlyphWindowTest, CursorPositionIsInGlyphCoordinates)
{
    ASSERT_TRUE(SetCursorPos(270, 250));
    EXPECT_EQ(Right->GetCursorPosition(), HVFPoint(20, 50));
    // Screen (270, 250) is (170, 50) in the window. Left starts at 0 and is 150 wide, so the
    // result lies outside its box and is not clamped.
    EXPECT_EQ(Left->GetCursorPosition(), HVFPoint(170, 50));
}

TEST_F(GlyphWindowTest, MouseHelpGoesToTheGlyphsUnderTheCursor)
{
    Right->AddHelpTopic("Right pane", 0);
    ASSERT_TRUE(SetCursorPos(270, 250));
    HVFMouseHelpMessage Help;
    Root->Dispatch(Help);
    // Window x 170 falls in Right, so Left gets neither pass; the root's second pass comes after
    // Right's.
    EXPECT_EQ(Log.Trail(), "W1 R1 R2 W2");
    ASSERT_EQ(Help.GetNumberOfTopics(), 1);
    EXPECT_EQ(Help.GetTopicIterator()->Topic, HVString("Right pane"));
}

TEST_F(GlyphWindowTest, InvalidatingAGlyphSchedulesItsBoxForRepainting)
{
    ShowWindow(Root->GetHandle(), SW_SHOWNA);
    // Empties the update region left by showing the window, so that what is found later stems from
    // the calls below.
    ValidateRect(Root->GetHandle(), nullptr);
    RECT Update;
    EXPECT_FALSE(GetUpdateRect(Root->GetHandle(), &Update, FALSE));
    Right->Place(150, 10, 40, 30);
    Right->Invalidate();
    ASSERT_TRUE(GetUpdateRect(Root->GetHandle(), &Update, FALSE));
    // GetUpdateRect gives edges, not sizes: 190 - 150 = 40 wide and 40 - 10 = 30 high.
    EXPECT_EQ(HVFRectangle(Update.left, Update.top, Update.right - Update.left, Update.bottom - Update.top),
              HVFRectangle(150, 10, 40, 30));
}

} // namespace

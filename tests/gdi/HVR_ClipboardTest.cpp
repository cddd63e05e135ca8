#include "lib/gdi/HVR_Clipboard.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// What the clipboard holds in the format, read without conversion: the bytes of the block.
std::string RawClipboardData(UINT Format)
{
    std::string Bytes;
    if (OpenClipboard(nullptr))
    {
        if (HANDLE Data = GetClipboardData(Format))
        {
            const char* Chars = static_cast<const char*>(GlobalLock(Data));
            Bytes.assign(Chars, GlobalSize(Data));
            GlobalUnlock(Data);
        }
        CloseClipboard();
    }
    return Bytes;
}

TEST(HVRClipboardTest, TextGoesOutWithCRLFAndComesBackWithLineFeeds)
{
    HVRSetClipboardText("a\nb");
    EXPECT_TRUE(HVRIsClipboardTextAvailable());
    EXPECT_EQ(RawClipboardData(CF_TEXT).substr(0, 5), std::string("a\r\nb\0", 5));
    EXPECT_EQ(HVRGetClipboardText(), "a\nb");

    HVRSetClipboardText("a\r\nb\n");
    EXPECT_EQ(RawClipboardData(CF_TEXT).substr(0, 7), std::string("a\r\nb\r\n\0", 7));

    // Text placed by another program: CR LF and lone CRs alike lose their CRs.
    HVRSetClipboardData(CF_TEXT, "x\r\ny\rz", 7);
    EXPECT_EQ(HVRGetClipboardText(), "x\nyz");
}

// Windows refuses data set after emptying a clipboard opened without a window; the program's own window owns it.
TEST(HVRClipboardTest, TheClipboardHasAnOwnerWindowOnceDataIsSet)
{
    SKIP_WITHOUT_DISPLAY();
    HVRSetClipboardText("owned");
    const HWND Owner = GetClipboardOwner();
    ASSERT_NE(Owner, nullptr);
    DWORD Process = 0;
    GetWindowThreadProcessId(Owner, &Process);
    EXPECT_EQ(Process, GetCurrentProcessId());
    EXPECT_EQ(HVRGetClipboardText(), "owned");
}

TEST(HVRClipboardTest, PrivateFormatsRoundTripAndReplaceTheText)
{
    const UINT Private = RegisterClipboardFormatA("HVRClipboardTestFormat");
    const char Bytes[] = {1, 0, 2, 0};
    HVRSetClipboardData(Private, Bytes, 4);
    EXPECT_EQ(RawClipboardData(Private).substr(0, 4), std::string(Bytes, 4));
    EXPECT_FALSE(HVRIsClipboardTextAvailable());
    EXPECT_EQ(HVRGetClipboardText(), "");
}

} // namespace

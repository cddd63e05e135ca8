// Wide names converted to the code page exactly or not at all. The cases are those of the western code page, 1252,
// which the tests run in.
#include "lib/core/HV_CodePageNames.h"

#include "lib/core/HV_Exception.h"
#include "tests/core/HV_IOTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HVCodePageNames, AWideNameConvertsOnlyWhenTheCodePageHoldsEveryCharacter)
{
    ASSERT_EQ(HVGetCodePage(), 1252u);
    struct Case
    {
        const wchar_t* Wide;
        bool Exact;
        const char* Described;   // the code-page text when exact
        const char* Outside;
    };
    const Case Cases[] = {
        {L"", true, "", ""},
        {L"C:\\cases\\plain case.nam", true, "C:\\cases\\plain case.nam", ""},
        // Characters of the code page beyond ASCII, with their own bytes.
        {L"caf\u00E9 \u00C6\u00FF\u20AC.nam", true, "caf\xE9 \xC6\xFF\x80.nam", ""},
        // Best fit would make these "Omega.nam", "8.nam", "A.nam" and "a.nam": other files.
        {L"\u03A9mega.nam", false, "<U+03A9>mega.nam", "U+03A9"},
        {L"\u221E.nam", false, "<U+221E>.nam", "U+221E"},
        {L"\uFF21.nam", false, "<U+FF21>.nam", "U+FF21"},
        {L"\u0101.nam", false, "<U+0101>.nam", "U+0101"},
        // CJK would become "??.nam"; each character is listed once.
        {L"\u4E2D\u6587\u4E2D.nam", false, "<U+4E2D><U+6587><U+4E2D>.nam", "U+4E2D, U+6587"},
        // A character beyond the 16-bit plane, and half of one.
        {L"\U0001F600.nam", false, "<U+1F600>.nam", "U+1F600"},
        {L"a\xD800.nam", false, "a<U+D800>.nam", "U+D800"},
    };
    for (const Case& C : Cases)
    {
        SCOPED_TRACE(C.Described);
        HVString Text("unchanged");
        EXPECT_EQ(HVCodePageFromWide(C.Wide, Text), C.Exact);
        EXPECT_EQ(Text, C.Exact ? C.Described : "unchanged");
        EXPECT_EQ(HVDescribeInCodePage(C.Wide), C.Described);
        EXPECT_EQ(HVListCharactersOutsideCodePage(C.Wide), C.Outside);
        if (C.Exact)
        {
            EXPECT_EQ(HVWideFromCodePage(Text), C.Wide);
        }
    }
}

TEST(HVCodePageNames, ARefusedNameIsExplainedExactlyAndShownAsTypedInUTF8)
{
    const std::wstring Name = L"D:\\\u03A9mega\\\u4E2D.nam";
    EXPECT_EQ(HVUTF8FromWide(Name), "D:\\\xCE\xA9mega\\\xE4\xB8\xAD.nam");
    ExpectHVException([&] { HVCodePageNameFromWide(Name); }, "Name outside the code page",
                      "The name 'D:\\<U+03A9>mega\\<U+4E2D>.nam' holds characters that this system's code page "
                      "(1252) does not have: U+03A9, U+4E2D.  Such a name cannot be used as a file name on this "
                      "system.");
    EXPECT_EQ(HVCodePageNameFromWide(L"D:\\caf\u00E9.nam"), "D:\\caf\xE9.nam");
}

} // namespace

/*
 * Checks the replacement of the five XML special characters by entity references, with one flag
 * bit for each character and named combinations of them. Characters whose flag is missing pass
 * through unchanged.
 */
#include "lib/xml/HVXML_EscapeText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(HVXML_EscapeText, EachFlagSetReplacesItsCharactersOnly)
{
    const HVString Text = "a<b & 'c' \"d\" >e";
    const struct
    {
        // The last row sets more bits than there are characters to escape; the result equals that
        // of the full set.
        long Flags;
        const char* Expected;
    } Cases[] = {
        {0, "a<b & 'c' \"d\" >e"},
        {esLessThan, "a&lt;b & 'c' \"d\" >e"},
        {esGreaterThan, "a<b & 'c' \"d\" &gt;e"},
        {esAmpersand, "a<b &amp; 'c' \"d\" >e"},
        {esApostrophe, "a<b & &apos;c&apos; \"d\" >e"},
        {esQuote, "a<b & 'c' &quot;d&quot; >e"},
        {HVXML_EscapeElementContent, "a&lt;b &amp; 'c' \"d\" &gt;e"},
        {HVXML_EscapeAll, "a&lt;b &amp; &apos;c&apos; &quot;d&quot; &gt;e"},
        {0xFFFF, "a&lt;b &amp; &apos;c&apos; &quot;d&quot; &gt;e"},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(HVXML_EscapeText(Text, Case.Flags), Case.Expected) << "flags " << Case.Flags;
}

TEST(HVXML_EscapeText, EdgesOfTheText)
{
    EXPECT_EQ(HVXML_EscapeText("", HVXML_EscapeAll), "");
    // Inserted text is not scanned again, or the ampersand of "&amp;" would be escaped too.
    EXPECT_EQ(HVXML_EscapeText("&&", HVXML_EscapeAll), "&amp;&amp;");
    EXPECT_EQ(HVXML_EscapeText("<", 7), "&lt;");
    EXPECT_EQ(HVXML_EscapeText("plain text", HVXML_EscapeAll), "plain text");
    // The zero byte is counted and kept: 4 bytes become 7, as '<' grows from one byte to four.
    EXPECT_EQ(HVXML_EscapeText(HVString("a\0<b", 4), HVXML_EscapeAll), HVString("a\0&lt;b", 7));
}

} // namespace

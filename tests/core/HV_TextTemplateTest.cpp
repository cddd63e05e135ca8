/*
 * Checks how a replacer expands fields in braces: which fields it asks about, what it puts in
 * their place and what it makes of odd braces. The test class answers for one field and logs the
 * questions, so a case can compare both the text and the log. The log is not cleared between
 * calls, so the table test makes a new replacer for each case.
 */
#include "lib/core/HV_TextTemplate.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Knows only DATE, and records every field it was asked about.
class DateReplacer : public HVAbstractStringSymbolReplacer
{
public:
    std::string Calls;

    void DecorateReplacements() { SetTextCallback(TextCallbackFunctor(this, &DateReplacer::Decorate)); }

protected:
    bool ReplaceSymbol(HVString& Symbol, const HVString& Parameters) override
    {
        // Logged before the name is tested, so refused fields show up too: "{Other x}" gives
        // "(OTHER|x)".
        Calls += std::string("(") + Symbol.GetChars() + "|" + Parameters.GetChars() + ")";
        if (Symbol != "DATE")
            return false;
        // Symbol is both input and output: on true its new value replaces the field, on false the
        // field stays as written.
        Symbol = "1 May 2024";
        return true;
    }

private:
    HVString Decorate(const HVString& Text, const HVString& Parameters)
    {
        return "<" + Text + ":" + Parameters + ">";
    }
};

} // namespace

TEST(HVAbstractStringSymbolReplacer, ReplacesKnownFields)
{
    struct Case
    {
        const char* Text;
        const char* Result;
        const char* Calls;
    };
    const Case Cases[] = {
        {"Today is {date} ok", "Today is 1 May 2024 ok", "(DATE|)"},
        {"{Other x} and {DaTe}", "{Other x} and 1 May 2024", "(OTHER|x)(DATE|)"},
        {"no fields here", "no fields here", ""},
        {"", "", ""},
        {"{DATE  long {a}}.", "1 May 2024.", "(DATE|long {a})"},
        {"{}", "{}", "(|)"},
        {"{ x }", "{ x }", "(|x )"},
        {"{date-x}", "1 May 2024", "(DATE|-x)"},
        // A field that never closes is copied as it stands, and nothing after it is expanded.
        {"at {DATE", "at {DATE", ""},
        {"at {", "at {", ""},
        {"{DATE {x}", "{DATE {x}", ""},
        {"{date} {DATE {date}", "1 May 2024 {DATE {date}", "(DATE|)"},
        {"}{date}}", "}1 May 2024}", "(DATE|)"},
    };
    for (const Case& c : Cases)
    {
        DateReplacer Replacer;
        EXPECT_EQ(Replacer.ReplaceSymbols(c.Text), c.Result) << c.Text;
        EXPECT_EQ(Replacer.Calls, c.Calls) << c.Text;
    }
}

TEST(HVAbstractStringSymbolReplacer, ReadsUpToTheFirstNul)
{
    DateReplacer Replacer;
    // 13 is 6 + 1 + 6: both fields and the NUL between them.
    EXPECT_EQ(Replacer.ReplaceSymbols(HVString("{date}\0{date}", 13)), "1 May 2024");
}

TEST(HVAbstractStringSymbolReplacer, TextCallbackSeesEveryReplacement)
{
    DateReplacer Replacer;
    Replacer.DecorateReplacements();
    EXPECT_EQ(Replacer.ReplaceSymbols("{date short} {x}"), "<1 May 2024:short> {x}");
}

// The escape of braced texts in command streams: what is written for texts with and without stray braces, and that
// every text comes back unchanged through the escape and through the tokenizer that reads it.
#include "language/compiler/TAM_CurleyBracketStreamParser.h"
#include "language/runtime/TAM_BracedText.h"
#include "lib/core/HV_StreamSource.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
HVString Text(const std::string& S)
{
    return HVString(S.data(), static_cast<int>(S.size()));
}

std::string Chars(const HVString& S)
{
    return std::string(S.GetChars(), static_cast<size_t>(S.GetLength()));
}
}

TEST(TAMBracedText, OnlyStrayBracesAndTextsThatReadLikeEscapesAreEscaped)
{
    const struct
    {
        const char* Plain;
        const char* Escaped;
    } Cases[] = {
        {"", ""},
        {"Sulfur dioxide", "Sulfur dioxide"},
        {"a {b} c", "a {b} c"},               // balanced: as before
        {"a {b} \\x7b", "a {b} \\x7b"},       // a text with a brace is taken as it stands
        {"{a}{b}", "{a}{b}"},                 // a list's text
        {"C:\\data\\", "C:\\data\\"},         // backslashes that start no escape
        {"{", "\\x7b"},
        {"}", "\\x7d"},
        {"a}b{c", "a\\x7db\\x7bc"},           // balanced in number, not in order
        {"<{", "<\\x7b"},
        {"'{' and {x}", "'\\x7b' and \\x7bx\\x7d"},
        {"\\x7b", "\\x5cx7b"},                // a text that reads like an escape
        {"\\x5c{", "\\x5cx5c\\x7b"},
        {"\\x7", "\\x7"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(TAMEscapeBracedText(Case.Plain), HVString(Case.Escaped)) << Case.Plain;
        EXPECT_EQ(TAMUnescapeBracedText(Case.Escaped), HVString(Case.Plain)) << Case.Escaped;
    }
}

TEST(TAMBracedText, EveryTextComesBackThroughTheTokenizer)
{
    // Every text of up to five characters over the characters that matter.
    const std::string Alphabet = "{}\\x7bc5d";
    long Checked = 0;
    const auto Check = [&](const std::string& Plain) {
        const HVString Escaped = TAMEscapeBracedText(Text(Plain));
        ASSERT_EQ(Chars(TAMUnescapeBracedText(Escaped)), Plain);
        TAMCurleyBracketStreamParser Parser(HVCreateStringStreamSource("{" + Escaped + "} {" + Escaped + "}"));
        ASSERT_EQ(Chars(Parser.ReadBracedText()), Plain);
        ASSERT_TRUE(Parser.BeginCommand());
        ASSERT_EQ(Chars(Parser.ReadRestOfBlock()), Plain);
        ASSERT_FALSE(Parser.BeginCommand());
        ++Checked;
    };
    std::vector<size_t> Digits;
    for (size_t Length = 0; Length <= 5; ++Length)
    {
        Digits.assign(Length, 0);
        while (true)
        {
            std::string Plain;
            for (size_t Digit : Digits)
                Plain += Alphabet[Digit];
            Check(Plain);
            if (HasFatalFailure())
                return;
            size_t Position = 0;
            while (Position < Length and ++Digits[Position] == Alphabet.size())
                Digits[Position++] = 0;
            if (Position == Length)
                break;
        }
    }
    EXPECT_GT(Checked, 60000);
}

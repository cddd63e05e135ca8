// The escape of braced texts in command streams: what is written for texts with and without stray braces, object
// ids, bytes 0 and values that would read as "?", and that every text comes back unchanged through the escape and
// through the tokenizer that reads it, with no id of a text left for the object-file sorter to see.
#include "language/compiler/TAM_ObjectFileSorter.h"
#include "language/runtime/TAM_BracedText.h"
#include "language/runtime/TAM_ClassType.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_CurleyBracketStreamParser.h"
#include "language/runtime/TAM_SlotMember.h"
#include "lib/core/HV_StreamSource.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>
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

TEST(TAMBracedText, IDsOfTextsBytesZeroAndValuesThatReadAsUndefinedAreEscaped)
{
    const std::string ID = "<:0000000a:00000001:00000002:00000003:>";
    const std::string Escaped = "\\x3c:0000000a:00000001:00000002:00000003:>";
    const struct
    {
        std::string Plain;
        TAMBracedTextIDs IDs;
        std::string Written;
    } Cases[] = {
        {ID, TAMBracedTextIDs::AreText, Escaped},
        {ID, TAMBracedTextIDs::AreReferences, ID},
        {"{" + ID + "}{" + ID + "}", TAMBracedTextIDs::AreReferences, "{" + ID + "}{" + ID + "}"},
        {"see " + ID + ".", TAMBracedTextIDs::AreText, "see " + Escaped + "."},
        // Balanced braces no longer keep the text as it is: the reader undoes escapes only in texts without any.
        {"{" + ID + "}", TAMBracedTextIDs::AreText, "\\x7b" + Escaped + "\\x7d"},
        {"<:1:2:3:4:>", TAMBracedTextIDs::AreText, "\\x3c:1:2:3:4:>"},
        // What only begins like an id stays as it is.
        {"<:1:2:3:4:", TAMBracedTextIDs::AreText, "<:1:2:3:4:"},
        {"a < b", TAMBracedTextIDs::AreText, "a < b"},
        {std::string("a\0b", 3), TAMBracedTextIDs::AreText, "a\\x00b"},
        {std::string("{\0}", 3), TAMBracedTextIDs::AreReferences, "\\x7b\\x00\\x7d"},
        {"\\x3c \\x3f \\x00 \\x41", TAMBracedTextIDs::AreText, "\\x5cx3c \\x5cx3f \\x5cx00 \\x41"},
        {"?", TAMBracedTextIDs::AreText, "?"},
    };
    for (const auto& Case : Cases)
    {
        const HVString Written = TAMEscapeBracedText(Text(Case.Plain), Case.IDs);
        EXPECT_EQ(Chars(Written), Case.Written) << Case.Plain;
        EXPECT_EQ(Chars(TAMUnescapeBracedText(Written)), Case.Plain) << Case.Plain;
    }

    // Values: only the ids of object values are references; a defined value that would read as "?" has its
    // question marks escaped, and nothing else does.
    EXPECT_EQ(Chars(TAMEscapeBracedValueText(Text(ID), StringTAMType)), Escaped);
    EXPECT_EQ(Chars(TAMEscapeBracedValueText(Text(ID), ListTAMType(StringTAMType))), Escaped);
    const ClassTAMType Objects(nullptr);
    EXPECT_EQ(Chars(TAMEscapeBracedValueText(Text(ID), Objects)), ID);
    EXPECT_EQ(Chars(TAMEscapeBracedValueText(Text(ID), ListTAMType(ListTAMType(Objects)))), ID);
    const struct
    {
        const char* Plain;
        const char* Written;
    } Values[] = {
        {"?", "\\x3f"},
        {"?abc?", "\\x3fabc\\x3f"},
        {"  ? {x}", "  \\x3f \\x7bx\\x7d"},
        {"(* note *) ?", "(* note *) \\x3f"},
        {"\r\n?", "\r\n\\x3f"},
        {"a?", "a?"},
        {"'?'", "'?'"},
        {"", ""},
    };
    for (const auto& Value : Values)
    {
        const HVString Written = TAMEscapeDefinedValueText(Value.Plain, StringTAMType);
        EXPECT_EQ(Chars(Written), Value.Written) << Value.Plain;
        EXPECT_FALSE(TAMIsUndefinedText(Written)) << Value.Plain;
        EXPECT_EQ(Chars(TAMUnescapeBracedText(Written)), Value.Plain) << Value.Plain;
    }
}

// Random texts made of the pieces that matter: each comes back through escape, tokenizer and unescape; as a text,
// its ids are hidden from the object-file sorter; as a defined value, it never reads as "?".
TEST(TAMBracedText, RandomTextsComeBackAndHideTheirIDs)
{
    const std::vector<std::string> Pieces = {
        "<:1:2:3:4:>", "<:0000000a:00000001:00000002:00000003:>", "<:", "<", ":", ">", "{", "}", "\\", "\\x7b",
        "\\x7d", "\\x5c", "\\x3c", "\\x3f", "\\x00", "\\x", "?", std::string(1, '\0'), " ", "\n", "\r",
        "(*", "*)", "//", "'", "a", "\xe9", "\xff"};
    std::mt19937 Random(20261215);
    for (int Round = 0; Round < 3000; ++Round)
    {
        std::string Plain;
        const int Count = static_cast<int>(Random() % 8);
        for (int Piece = 0; Piece < Count; ++Piece)
            Plain += Pieces[Random() % Pieces.size()];

        const HVString AsText = TAMEscapeBracedText(Text(Plain));
        ASSERT_EQ(Chars(TAMUnescapeBracedText(AsText)), Plain);
        TAMCurleyBracketStreamParser Parser(HVCreateStringStreamSource("{" + AsText + "}"));
        ASSERT_EQ(Chars(Parser.ReadBracedText()), Plain);
        ASSERT_FALSE(Parser.BeginCommand());
        // In an object's member, an id the sorter saw would be a reference that no section names.
        HVString Sorted;
        HVString Problem;
        ASSERT_EQ(TAMSortCommandStream("{instance thing <:ff:1:1:1:> {member s {" + AsText + "}}}", Sorted, Problem),
                  srOK)
            << Plain;

        const HVString AsValue = TAMEscapeDefinedValueText(Text(Plain), StringTAMType);
        ASSERT_FALSE(TAMIsUndefinedText(AsValue)) << Plain;
        ASSERT_EQ(Chars(TAMUnescapeBracedText(AsValue)), Plain);
    }
}

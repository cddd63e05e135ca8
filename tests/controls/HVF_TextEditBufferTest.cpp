/*
 * Checks that a text buffer and its division into lines stay in step, whether the text is set
 * whole or changed in part. The line contents are compared with expected lists, and a round trip
 * through the index conversions then tests each position from 0 to the text's length. Further
 * tests cover the modified flag, the pointers into the text and the exact conditions asserted for
 * indices out of range. Lines and columns count from 0, and a line feed is not part of the line
 * text returned.
 */
#include "lib/controls/HVF_TextEditBuffer.h"

#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines as the buffer reports them, checked against its own line lengths.
std::vector<std::string> LinesOf(const HVFTextEditBuffer& Buffer)
{
    std::vector<std::string> Lines;
    // A buffer has one line more than it has line feeds, so even an empty text gives one entry
    // here.
    for (int Line = 0; Line < Buffer.GetNumLines(); ++Line)
    {
        const HVString Text = Buffer.GetLine(Line);
        EXPECT_EQ(Text.GetLength(), Buffer.GetLineLength(Line));
        Lines.push_back(Text.GetChars());
    }
    return Lines;
}

// Every index maps to a line and column that map back to it, and line starts follow the line feeds.
void ExpectIndicesRoundTrip(const HVFTextEditBuffer& Buffer)
{
    const HVString& Text = Buffer.GetText();
    // The end index is included, since a position after the last character is valid.
    for (int Index = 0; Index <= Text.GetLength(); ++Index)
    {
        const LineColumnIndex Position = Buffer.CharacterIndexToLineColumn(Index);
        // The column may equal the line's length: that is the position of the line feed, or of the
        // text's end on the last line.
        EXPECT_LE(Position.Column, Buffer.GetLineLength(Position.Line)) << "index " << Index;
        EXPECT_EQ(Buffer.LineColumnToCharacterIndex(Position), Index);
        const bool AfterLineFeed = Index > 0 and Text[Index - 1] == '\n';
        // Index 0 has column 0 without a line feed before it, so the test for a line above 0
        // leaves it out.
        EXPECT_EQ(Position.Column == 0 and Position.Line > 0, AfterLineFeed) << "index " << Index;
    }
}

LineColumnIndex At(int Line, int Column)
{
    LineColumnIndex Position;
    Position.Line = Line;
    Position.Column = Column;
    return Position;
}

TEST(TextEditBufferTest, NewBufferHasOneEmptyLine)
{
    HVFTextEditBuffer Buffer;
    EXPECT_EQ(Buffer.GetNumLines(), 1);
    EXPECT_EQ(Buffer.GetLineLength(0), 0);
    EXPECT_EQ(Buffer.CharacterIndexToLineColumn(0), At(0, 0));
    EXPECT_EQ(*Buffer.GetLineStart(0), '\0');
    EXPECT_FALSE(Buffer.IsModified());
}

TEST(TextEditBufferTest, LinesAreSplitOnlyAtLineFeeds)
{
    struct Case
    {
        const char* Text;
        std::vector<std::string> Lines;
    };
    // A carriage return is an ordinary character: "a\r\nb\rc" has two lines, and the first keeps
    // its "\r". A line feed at the end opens one more, empty line.
    const Case Cases[] = {
        {"", {""}},
        {"ab\n", {"ab", ""}},
        {"\n\n", {"", "", ""}},
        {"one\ntwo\nthree", {"one", "two", "three"}},
        {"a\r\nb\rc", {"a\r", "b\rc"}},
        {"\nx", {"", "x"}},
    };
    for (const Case& Each : Cases)
    {
        HVFTextEditBuffer Buffer;
        Buffer.SetText(Each.Text);
        EXPECT_EQ(Buffer.GetNumLines(), static_cast<int>(Each.Lines.size())) << Each.Text;
        EXPECT_EQ(LinesOf(Buffer), Each.Lines) << Each.Text;
        ExpectIndicesRoundTrip(Buffer);
    }
}

TEST(TextEditBufferTest, LineFeedBelongsToTheLineItEnds)
{
    HVFTextEditBuffer Buffer;
    Buffer.SetText("ab\n");
    EXPECT_EQ(Buffer.CharacterIndexToLineColumn(2), At(0, 2));
    EXPECT_EQ(Buffer.CharacterIndexToLineColumn(3), At(1, 0));
    EXPECT_EQ(Buffer.CharacterIndexToLineColumn(0), At(0, 0));
}

TEST(TextEditBufferTest, LinesAreFoundInManyLines)
{
    // Enough lines for the search to take several steps, of varying lengths.
    HVString Text;
    // The lengths run through 0 to 6 over and over, so empty lines turn up among the others and
    // not just at the ends.
    for (int Line = 0; Line < 100; ++Line)
    {
        Text.Append('x', Line % 7);
        Text += "\n";
    }
    HVFTextEditBuffer Buffer;
    Buffer.SetText(Text);
    // The 100 line feeds leave an empty line after the last one.
    EXPECT_EQ(Buffer.GetNumLines(), 101);
    ExpectIndicesRoundTrip(Buffer);
    EXPECT_EQ(Buffer.CharacterIndexToLineColumn(Text.GetLength()), At(100, 0));
}

TEST(TextEditBufferTest, ReplaceInsertsDeletesAndMovesLineStarts)
{
    HVFTextEditBuffer Buffer;
    Buffer.SetText("ab\ncd\nef");

    // The line starts 0, 3, 6 become 0, 3, 6, 9: the inserted line feed adds the start at 3, and
    // the old starts 3 and 6 move on by the three characters inserted.
    Buffer.Replace(1, 0, "X\nY");
    EXPECT_EQ(Buffer.GetText(), "aX\nYb\ncd\nef");
    EXPECT_EQ(LinesOf(Buffer), (std::vector<std::string>{"aX", "Yb", "cd", "ef"}));
    EXPECT_EQ(Buffer.LineColumnToCharacterIndex(At(3, 0)), 9);
    ExpectIndicesRoundTrip(Buffer);

    // A stretch across two line feeds joins three lines into one.
    Buffer.Replace(2, 5, "");
    // The five characters from index 2 were "\nYb\nc", so "aX" meets "d" and the next line now
    // starts at 4.
    EXPECT_EQ(Buffer.GetText(), "aXd\nef");
    EXPECT_EQ(LinesOf(Buffer), (std::vector<std::string>{"aXd", "ef"}));

    // Replacing at the end appends; replacing everything leaves one line.
    Buffer.Replace(Buffer.GetText().GetLength(), 0, "\n");
    EXPECT_EQ(LinesOf(Buffer), (std::vector<std::string>{"aXd", "ef", ""}));
    Buffer.Replace(0, Buffer.GetText().GetLength(), "z");
    EXPECT_EQ(LinesOf(Buffer), (std::vector<std::string>{"z"}));
    ExpectIndicesRoundTrip(Buffer);
}

TEST(TextEditBufferTest, EveryChangeSetsModified)
{
    HVFTextEditBuffer Buffer;
    Buffer.SetText("same");
    EXPECT_TRUE(Buffer.IsModified());
    Buffer.ClearModified();
    // The flag is not decided by comparing texts: setting the same text again still counts as a
    // change.
    Buffer.SetText("same");
    EXPECT_TRUE(Buffer.IsModified());
    Buffer.ClearModified();
    // Even a replacement that removes and inserts nothing sets the flag.
    Buffer.Replace(0, 0, "");
    EXPECT_TRUE(Buffer.IsModified());
}

TEST(TextEditBufferTest, CharactersAndLineStartsAddressTheText)
{
    HVFTextEditBuffer Buffer;
    Buffer.SetText("ab\ncde");
    EXPECT_EQ(Buffer.GetCharacter(0, 1), 'b');
    EXPECT_EQ(Buffer.GetCharacter(1, 2), 'e');
    EXPECT_EQ(std::string(Buffer.GetLineStart(1)), "cde");
    EXPECT_EQ(Buffer.GetLineStart(0), Buffer.GetText().GetChars());
}

TEST(TextEditBufferTest, PreconditionsAreAsserted)
{
    HVFTextEditBuffer Buffer;
    Buffer.SetText("ab\ncd");
    // The expected strings are the asserted conditions word for word, so rewording a condition in
    // the buffer means changing it here too.
    EXPECT_EQ(FailedAssertion([&] { Buffer.GetLineLength(2); }), "(0 <= LineIndex) and (LineIndex < NumLines)");
    EXPECT_EQ(FailedAssertion([&] { Buffer.GetLineLength(-1); }), "(0 <= LineIndex) and (LineIndex < NumLines)");
    EXPECT_EQ(FailedAssertion([&] { Buffer.GetLine(2); }), "(0 <= LineIndex) and (LineIndex < NumLines)");
    // Column 2 of "ab" is a valid position but holds no character of the line, so reading it is
    // refused.
    EXPECT_EQ(FailedAssertion([&] { Buffer.GetCharacter(0, 2); }), "ColumnIndex < GetLineLength (LineIndex)");
    EXPECT_EQ(FailedAssertion([&] { Buffer.GetCharacter(1, -1); }), "0 <= ColumnIndex");
    EXPECT_EQ(FailedAssertion([&] { Buffer.GetLineStart(2); }), "LineIndex < NumLines");
    EXPECT_EQ(FailedAssertion([&] { Buffer.LineColumnToCharacterIndex(At(2, 0)); }),
              "LineColumnIndex.Line < NumLines");
    // An empty result means that no assertion failed: 5 is the text's length and still a valid
    // index, while 6 is not.
    EXPECT_EQ(FailedAssertion([&] { Buffer.CharacterIndexToLineColumn(5); }), "");
    EXPECT_EQ(FailedAssertion([&] { Buffer.CharacterIndexToLineColumn(6); }),
              "(0 <= CharacterIndex) and (CharacterIndex <= Text.GetLength())");
    EXPECT_EQ(FailedAssertion([&] { Buffer.CharacterIndexToLineColumn(-1); }),
              "(0 <= CharacterIndex) and (CharacterIndex <= Text.GetLength())");
    EXPECT_EQ(Buffer.CharacterIndexToLineColumn(5), At(1, 2));
}

} // namespace

// Scrambled files: the scrambled form of a text and its recognition, round trips of any bytes, and the command-line
// flags that convert a file in place.
#include "language/compiler/TAM_FileScrambling.h"

#include "lib/core/HV_CommandLine.h"
#include "lib/core/HV_Exception.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Scrambles and unscrambles texts in memory, then files through the command-line flags. The small
// helpers convert between std::string and HVString with explicit lengths, so zero bytes survive,
// and wrap the in-place ScrambleText and UnscrambleText so that they return copies. The flag tests
// write a temporary file, set the flags by parsing a command line, apply them and compare the
// file's bytes with what the in-memory functions give.
HVString Bytes(const std::string& Text)
{
    return HVString(Text.data(), static_cast<int>(Text.size()));
}

std::string Str(const HVString& Text)
{
    // Passes the length because the text may hold zero bytes; reading up to the first zero would
    // cut it short.
    return std::string(Text.GetChars(), static_cast<size_t>(Text.GetLength()));
}

HVString Scrambled(const std::string& Text)
{
    HVString Result = Bytes(Text);
    ScrambleText(Result);
    return Result;
}

HVString Unscrambled(const HVString& Text)
{
    // Works on a copy, so the caller can go on using the scrambled text.
    HVString Result = Text;
    UnscrambleText(Result);
    return Result;
}

std::string EveryByte()
{
    // Gives 512 bytes, each value twice, including zero, carriage return and line feed.
    std::string Text;
    for (int Pass = 0; Pass < 2; ++Pass)
        for (int Byte = 0; Byte < 256; ++Byte)
            Text += static_cast<char>(Byte);
    return Text;
}

// What an empty text scrambles to.
const std::string& MarkerText()
{
    // Taken from ScrambleText itself, so the tests fix the marker's length but not its bytes.
    static const std::string Text = Str(Scrambled(""));
    return Text;
}
} // namespace

TEST(TAMFileScrambling, EachByteBecomesTheExclusiveOrOfThePlainBytesUpToItBehindTheMarker)
{
    const std::string& Marker = MarkerText();
    EXPECT_EQ(Marker.size(), 10u);
    EXPECT_TRUE(IsScrambled(Bytes(Marker)));
    // The first byte stays as it is; the second is 0x61 ^ 0x62 = 0x03, and a following c gives
    // 0x03 ^ 0x63 = 0x60.
    EXPECT_EQ(Str(Scrambled("ab")), Marker + "a" + char('a' ^ 'b'));
    EXPECT_EQ(Str(Scrambled("abc")), Marker + "a" + char('a' ^ 'b') + char('a' ^ 'b' ^ 'c'));
}

TEST(TAMFileScrambling, OnlyTextThatStartsWithTheMarkerIsScrambled)
{
    // The near misses are a marker that starts one byte late and one that lacks its last byte.
    const std::string& Marker = MarkerText();
    for (const std::string& Plain : {std::string(), std::string("short"), std::string("{instance pump <:1:2:3:4:>}"),
                                     "x" + Marker, Marker.substr(0, 9)})
        EXPECT_FALSE(IsScrambled(Bytes(Plain))) << Plain;
    EXPECT_TRUE(IsScrambled(Bytes(Marker + "anything")));
}

TEST(TAMFileScrambling, UnscramblingGivesBackAnyTextAndNothingIsConvertedTwice)
{
    for (const std::string& Plain : {std::string(), std::string("a"), std::string("ab"), std::string("-----\r\n"),
                                     std::string("Procedure Main;\nbegin\n  Write('{}');\nend;\n"), EveryByte()})
    {
        const HVString Once = Scrambled(Plain);
        EXPECT_TRUE(IsScrambled(Once));
        EXPECT_EQ(Once.GetLength(), static_cast<int>(Plain.size()) + 10);
        EXPECT_EQ(Str(Unscrambled(Once)), Plain);

        HVString Twice = Once;
        ScrambleText(Twice);
        EXPECT_EQ(Str(Twice), Str(Once));
        EXPECT_EQ(Str(Unscrambled(Bytes(Plain))), Plain);
    }
}

// The flags are the program's own command-line elements; each test gives its flags by parsing a command line and
// leaves both off.
class TAMFileScramblingFlags : public ::testing::Test
{
protected:
    // Only a name until WriteAll creates the file, which the missing-file test relies on.
    HVTemporaryFile File{"scrambling"};

    static void GiveFlags(const HVString& Flags)
    {
        HVCommandLineParser Parser;
        // Flags keep their state between parses, so both are switched off first and the given
        // ones, coming later, win.
        Parser.Parse("tamgui.exe -e- -u- " + Flags, HVFileName());
    }
    void TearDown() override { GiveFlags(""); }

    bool Apply() { return TAMApplyFileScramblingFlags(File.GetName()); }
};

TEST_F(TAMFileScramblingFlags, WithoutAFlagNothingHappens)
{
    File.WriteAll("plain");
    EXPECT_FALSE(Apply());
    EXPECT_EQ(File.ReadAll(), "plain");
}

TEST_F(TAMFileScramblingFlags, ScrambleAndUnscrambleTheFileInPlace)
{
    const std::string Plain = EveryByte();
    File.WriteAll(Plain);

    GiveFlags("-e");
    EXPECT_TRUE(Apply());
    EXPECT_EQ(File.ReadAll(), Str(Scrambled(Plain)));
    // The result says that a flag was acted on, not that bytes changed: the second call returns
    // true and leaves the file alone.
    EXPECT_TRUE(Apply());
    EXPECT_EQ(File.ReadAll(), Str(Scrambled(Plain)));

    // Also switches -e off; with both on, the file would stay scrambled.
    GiveFlags("-u");
    EXPECT_TRUE(Apply());
    EXPECT_EQ(File.ReadAll(), Plain);
    EXPECT_TRUE(Apply());
    EXPECT_EQ(File.ReadAll(), Plain);
}

TEST_F(TAMFileScramblingFlags, WithBothFlagsTheFileIsScrambled)
{
    File.WriteAll("{execute x := 1}");
    GiveFlags("-u -e");
    EXPECT_TRUE(Apply());
    EXPECT_EQ(File.ReadAll(), Str(Scrambled("{execute x := 1}")));
}

TEST_F(TAMFileScramblingFlags, AnEmptyFileScramblesToTheMarkerAlone)
{
    File.WriteAll("");
    GiveFlags("-e");
    EXPECT_TRUE(Apply());
    EXPECT_EQ(File.ReadAll(), MarkerText());
    GiveFlags("-u");
    EXPECT_TRUE(Apply());
    EXPECT_EQ(File.ReadAll(), "");
}

TEST_F(TAMFileScramblingFlags, AMissingFileIsAnErrorAndNoFileIsMade)
{
    GiveFlags("-e");
    EXPECT_THROW(Apply(), HVException);
    EXPECT_FALSE(File.Exists());
}

/*
 * Checks the id type of instances in each of its forms: the counter that makes new ids, the text,
 * the binary stream and the CRC. The constructor, the stream and the CRC take the counting word
 * first, while the text puts it last, so the expected values use four different words to show a
 * swap. The last test covers the signed time between two clock times and the error codes for
 * unreadable times and dates.
 */
#include "language/runtime/TAM_ObjectID.h"
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "tests/language/TAM_TestSupport.h"

#include <string>

TEST(TAMObjectID, ConsecutiveIDsDifferOnlyInTheCountingWord)
{
    const TAMObjectID First;
    const TAMObjectID Second;
    EXPECT_EQ(Second.GetWord(0), First.GetWord(0) + 1);
    for (int Word = 1; Word < 4; ++Word)
        EXPECT_EQ(Second.GetWord(Word), First.GetWord(Word));
    EXPECT_TRUE(TAMObjectID::MakeZero() == TAMObjectID(0, 0, 0, 0));
}

TEST(TAMObjectID, TextForm)
{
    const TAMObjectID ID(0xABCDEF01, 18, 0x7FFFFFFF, 255);
    // The text starts with word 1 and ends with word 0: 18 is 00000012, 255 is 000000ff, and
    // 0xABCDEF01 comes last.
    EXPECT_EQ(ID.GetText(), "<:00000012:7fffffff:000000ff:abcdef01:>");
    // Starts as true so that the check below proves a successful parse clears it.
    bool Failed = true;
    EXPECT_TRUE(TAMObjectID::ParseText(ID.GetText(), Failed) == ID);
    EXPECT_FALSE(Failed);
    EXPECT_TRUE(TAMObjectID::ParseText(ID.GetText().GetUpperCase(), Failed) == ID);
    EXPECT_FALSE(Failed);
    // Fields of fewer than eight digits, as files written by hand may hold them.
    EXPECT_TRUE(TAMObjectID::ParseText("<:1:2:3:4:>", Failed) == TAMObjectID(4, 1, 2, 3));
    EXPECT_FALSE(Failed);
}

TEST(TAMObjectID, EveryOtherTextIsRefused)
{
    const char* const Bad[] = {
        "", "<", "<:", "<:1:2:3:>", "1:2:3:4", "<1234>", "<:1:2:3:4:", "<:1:2:3:4>", "<:1:2:3:4::>",
        "<:1:2:3:4:> and more", " <:1:2:3:4:>", "<:1:2:3:4:> ", "<::2:3:4:>", "<:1:2:3:4:5:>",
        "<:0000000a:00000001:00000002:0000000Z:>", "<:0000000a:00000001:00000002:00000001}}}}}:>",
        "<: -1:0x2:+3:4>", "<: 0:0:0:1 this is not an id>", "<:0x1:2:3:4:>", "<:-1:2:3:4:>", "<:+1:2:3:4:>",
        "<: 1:2:3:4:>", "<:1 :2:3:4:>", "<:123456789:2:3:4:>", "<:000000001:2:3:4:>",
    };
    for (const char* Text : Bad)
    {
        bool Failed = false;
        EXPECT_TRUE(TAMObjectID::ParseText(Text, Failed) == TAMObjectID::MakeZero()) << Text;
        EXPECT_TRUE(Failed) << Text;
    }
    // An id inside a longer text ends at its ">".
    const std::string Text = "<:1:2:3:4:>{x}";
    TAMObjectID ID = TAMObjectID::MakeZero();
    EXPECT_EQ(TAMObjectID::ReadText(Text.data(), Text.data() + Text.size(), ID), Text.data() + 11);
    EXPECT_TRUE(ID == TAMObjectID(4, 1, 2, 3));
    // One character short of the 11 that the id takes, the range lacks the ">", and the read gives
    // a null pointer.
    EXPECT_EQ(TAMObjectID::ReadText(Text.data(), Text.data() + 10, ID), nullptr);
}

TEST(TAMObjectID, BinaryAndCRCForms)
{
    const TAMObjectID ID(1, 2, 3, 4);
    HVString Bytes;
    {
        HVBinaryStreamFormatter F(HVCreateStringStreamSink(Bytes));
        F << ID;
    }
    ASSERT_EQ(Bytes.GetLength(), 16);
    EXPECT_EQ(Bytes[0], 1);   // W0 first
    // A word takes four bytes, lowest byte first, so word 1 begins at offset 4.
    EXPECT_EQ(Bytes[4], 2);
    HVBinaryStreamParser P(HVCreateStringStreamSource(Bytes));
    // Filled with nines so that a word the parser leaves alone shows as a difference.
    TAMObjectID Read(9, 9, 9, 9);
    P >> Read;
    EXPECT_TRUE(Read == ID);

    HVCRCHasher FromID;
    ID.AddToCRC(FromID);
    HVCRCHasher FromWords;
    for (unsigned Word : {1u, 2u, 3u, 4u})
        FromWords.Add(Word);
    EXPECT_EQ(FromID.GetCRC(), FromWords.GetCRC());
}

TEST(TAMElapsedSeconds, SignedDifferenceOfTwoTimes)
{
    // The second time minus the first: 9:59:59.500 less 10:00:00.000 is -0.5 seconds.
    EXPECT_FLOAT_EQ(TAMElapsedSeconds(HVTime(10, 0, 0, 0), HVTime(9, 59, 59, 500)), -0.5f);
    EXPECT_FLOAT_EQ(TAMElapsedSeconds(HVTime(0, 0, 0, 0), HVTime(1, 0, 0, 0)), 3600.0f);
    EXPECT_EQ(ErrorCodeOf([] { TAMParseTimeText("no time", 4, 2); }), 63);
    EXPECT_EQ(ErrorCodeOf([] { TAMParseDateText("no date", 4, 2); }), 64);
}

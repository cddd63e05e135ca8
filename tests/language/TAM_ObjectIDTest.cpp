#include "language/runtime/TAM_ObjectID.h"
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "tests/language/TAM_TestSupport.h"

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
    EXPECT_EQ(ID.GetText(), "<:00000012:7fffffff:000000ff:abcdef01:>");
    bool Failed = true;
    EXPECT_TRUE(TAMObjectID::ParseText(ID.GetText(), Failed) == ID);
    EXPECT_FALSE(Failed);
    EXPECT_TRUE(TAMObjectID::ParseText(ID.GetText().GetUpperCase(), Failed) == ID);
    EXPECT_FALSE(Failed);
    EXPECT_TRUE(TAMObjectID::ParseText("<:1:2:3:4:> and more", Failed) == TAMObjectID(4, 1, 2, 3));
    EXPECT_FALSE(Failed);
    for (const char* Bad : {"<:1:2:3:>", "1:2:3:4", "<1234>", ""})
    {
        TAMObjectID::ParseText(Bad, Failed);
        EXPECT_TRUE(Failed) << Bad;
    }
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
    EXPECT_EQ(Bytes[4], 2);
    HVBinaryStreamParser P(HVCreateStringStreamSource(Bytes));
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
    EXPECT_FLOAT_EQ(TAMElapsedSeconds(HVTime(10, 0, 0, 0), HVTime(9, 59, 59, 500)), -0.5f);
    EXPECT_FLOAT_EQ(TAMElapsedSeconds(HVTime(0, 0, 0, 0), HVTime(1, 0, 0, 0)), 3600.0f);
    EXPECT_EQ(ErrorCodeOf([] { TAMParseTimeText("no time", 4, 2); }), 63);
    EXPECT_EQ(ErrorCodeOf([] { TAMParseDateText("no date", 4, 2); }), 64);
}

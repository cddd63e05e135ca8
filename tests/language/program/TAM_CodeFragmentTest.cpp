// Code fragments: source text the host generates, compiled in a frame of its own against the program's
// declarations and run at once; the values it sends come back byte for byte. A fragment that fails is logged with
// its text, shown through the host's callback and cancels the host's operation.
#include "tests/language/program/TAM_ProgramTestSupport.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_StreamSource.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Every byte a parser still has to read.
std::string RemainingBytes(HVBinaryStreamParser& Results)
{
    std::string Bytes;
    HVStreamSource Source = Results.GetSource();
    while (Source->IsDataAvailable())
    {
        char Byte = 0;
        Source->Read(&Byte, 1);
        Bytes += Byte;
    }
    return Bytes;
}

std::string FloatBytes(float Value)
{
    char Bytes[4];
    std::memcpy(Bytes, &Value, 4);
    return std::string(Bytes, 4);
}

class CodeFragmentTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        Write("lib.tam", "var Counter: integer;\n-----\nfunction Name: string;\n    return 'lib';\nend function Name;\n");
        Compile("uses 'lib.tam';");
        TAMSetCodeFragmentErrorCallback(TAMCodeFragmentErrorCallback(this, &CodeFragmentTest::ShowError));
    }
    void TearDown() override
    {
        TAMSetCodeFragmentErrorCallback(TAMCodeFragmentErrorCallback());
        ProgramTest::TearDown();
    }
    void ShowError(const HVString& Title, const HVString& Message)
    {
        Shown.push_back(std::string(Title.GetChars()) + "|" + Message.GetChars());
    }

    std::vector<std::string> Shown;
};
} // namespace

TEST_F(CodeFragmentTest, TheResultsAreTheBytesTheFragmentSent)
{
    HVBinaryStreamParser Results = TAMGetProgram().ExecuteCodeFragment(
        "var Text: string;\nText := Name + '!';\n__SendString ('abc');\n__SendInteger (7);\n"
        "__SendFloat (1.5);\n__SendString (Text);\n__SendInteger (-2);");
    const std::string Expected = std::string("\x03\x00\x00\x00", 4) + "abc" + std::string("\x07\x00\x00\x00", 4) +
                                 FloatBytes(1.5f) + std::string("\x04\x00\x00\x00", 4) + "lib!" +
                                 std::string("\xfe\xff\xff\xff", 4);
    EXPECT_EQ(RemainingBytes(Results), Expected);

    // Nothing sent, nothing to read; fragments see and change the program's globals.
    HVBinaryStreamParser Empty = TAMGetProgram().ExecuteCodeFragment("Counter := Counter + 5");
    EXPECT_EQ(RemainingBytes(Empty), "");
    HVBinaryStreamParser Count = TAMGetProgram().ExecuteCodeFragment("Counter := Counter * 2; __SendInteger (Counter)");
    long Value = 0;
    Count >> Value;
    EXPECT_EQ(Value, 10);
    EXPECT_TRUE(Shown.empty());
}

TEST_F(CodeFragmentTest, AFailingFragmentIsLoggedShownAndCancelsTheOperation)
{
    for (const char* Source : {"__SendInteger (1 +)", "__SendInteger (Unknown)", "__SendInteger (1 div Counter)"})
    {
        Shown.clear();
        const long Mark = EXENodeStack.GetMark();
        EXPECT_THROW(TAMGetProgram().ExecuteCodeFragment(Source), HVCancelCurrentOperationException) << Source;
        EXPECT_EQ(EXENodeStack.GetMark(), Mark);
        ASSERT_EQ(Shown.size(), 1u) << Source;
        EXPECT_EQ(Shown[0].rfind("Error while executing internal code fragment|An error occurred while executing "
                                 "internal code fragment.  The error was...\n\n",
                                 0),
                  0u)
            << Shown[0];
    }
    // A fragment runs again after one failed.
    HVBinaryStreamParser Results = TAMGetProgram().ExecuteCodeFragment("__SendString (Name)");
    HVString Text;
    Results >> Text;
    EXPECT_EQ(Text, "lib");
}

/*
 * Checks how the text of a format specification changes the attributes of a formatter. Most tests
 * are tables that pair a specification with the attributes it should set; ExpectCases applies each
 * one to a fresh formatter through SetAttributes and compares the resulting list. The last two
 * tests compare written text instead, and show which attributes outlive a pushed state or a single
 * formatted value.
 */
#include "lib/core/HV_FormatSpecification.h"
#include "lib/core/HV_StreamSink.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>

namespace
{

// The attributes that a specification sets in the top state of a fresh formatter, in key order, as
// "Name=value" items; an attribute set to its default value is listed too.
class SetAttributes
{
public:
    // The order of these calls is the order in the expected texts. An attribute without a call
    // here would never show up in a table, even if a specification set it.
    explicit SetAttributes(const char* Specification)
    {
        Formatter << HVSetFormat(Specification);
        Item<Widthx>("Width");
        Item<Justificationx>("Justification");
        Item<PadCharx>("PadChar");
        Item<Basex>("Base");
        Item<Precisionx>("Precision");
        Item<PrecisionOriginx>("PrecisionOrigin");
        Item<ExponentSymbolx>("ExponentSymbol");
        Item<ShowExponentx>("ShowExponent");
        Item<ShowTrailingPointx>("ShowTrailingPoint");
        Item<PointSymbolx>("PointSymbol");
        Item<ShowTrailingZerosx>("ShowTrailingZeros");
        Item<ShowPlusx>("ShowPlus");
        Item<GroupSizex>("GroupSize");
        Item<GroupSymbolx>("GroupSymbol");
        Item<TrueSymbolx>("TrueSymbol");
        Item<FalseSymbolx>("FalseSymbol");
    }

    std::string Text() const { return Out.str(); }

private:
    template <typename Attribute>
    void Item(const char* Name)
    {
        // A formatter without a state reads the registered default itself.
        const HVTextStreamFormatter Fresh;
        // What is compared is the attribute that GetAttribute returns, not the value shown, so one
        // that was set to its default value still counts as set.
        if (Formatter.GetAttribute(Attribute::Key()) == Fresh.GetAttribute(Attribute::Key()))
            return;
        // Puts a blank between items but not before the first, so a specification that sets
        // nothing gives an empty text.
        if (Out.tellp() > 0)
            Out << ' ';
        Out << Name << '=';
        // PadChar and Base both hold a char, so overloading on the value type cannot tell them
        // apart; the attribute type decides.
        if constexpr (std::is_same_v<Attribute, PadCharx> or std::is_same_v<Attribute, PointSymbolx>)
            ShowCharacter(Formatter.Get<Attribute>());
        else
            Show(Formatter.Get<Attribute>());
    }

    void Show(int Value) { Out << Value; }
    void Show(bool Value) { Out << (Value ? "true" : "false"); }
    // Base and GroupSize are numbers held in a char; PadChar and PointSymbol are characters.
    void Show(char Value) { Out << static_cast<int>(Value); }
    void ShowCharacter(char Value) { Out << '\'' << Value << '\''; }
    // The quotes make blanks at the ends visible, as in " x 10^".
    void Show(const HVString& Value) { Out << '"' << Value.GetChars() << '"'; }

    HVTextStreamFormatter Formatter;
    std::ostringstream Out;
};

struct SpecificationCase
{
    const char* Specification;
    const char* Attributes;
};

// Takes a range, so tables of different lengths can share it. All cases meet in one expectation,
// so the message names the specification.
void ExpectCases(const SpecificationCase* Begin, const SpecificationCase* End)
{
    for (const SpecificationCase* c = Begin; c != End; ++c)
        EXPECT_EQ(SetAttributes(c->Specification).Text(), c->Attributes) << "specification '" << c->Specification
                                                                          << "'";
}

// Plain digits set four attributes at once: the places are counted from the decimal point, no
// exponent is shown (1 is NEVER in the keyword form), and trailing zeros are kept.
const char* const TwoPlaces = "Precision=2 PrecisionOrigin=0 ShowExponent=1 ShowTrailingZeros=true";

} // namespace

TEST(HVSetFormat, Examples)
{
    const SpecificationCase Cases[] = {
        {"2", TwoPlaces},
        {",2", "Precision=2 PrecisionOrigin=0 ShowExponent=1 ShowTrailingZeros=true GroupSize=3 GroupSymbol=\",\""},
        {"#6", "Precision=6 PrecisionOrigin=1 ShowExponent=2 ShowTrailingZeros=false"},
        {"E", "ShowExponent=0"},
        {"3E", "Precision=3 PrecisionOrigin=0 ShowExponent=1 ShowTrailingZeros=true"},
        {"H[WIDTH=8][PADCHAR=0]", "Width=8 PadChar='0' Base=16"},
        {"[width=10]-,", "Width=10 GroupSize=0"},
        {"", ""},
    };
    ExpectCases(std::begin(Cases), std::end(Cases));
}

TEST(HVSetFormat, Letters)
{
    // Of several settings for one attribute the last counts: "HD" gives base 10, "e-e" no exponent
    // and "5 2" a precision of 2. As the digits are applied after everything else, "2?E" ends up
    // the same as "2".
    const SpecificationCase Cases[] = {
        {"B", "Base=2"}, {"o", "Base=8"}, {"HD", "Base=10"}, {"h", "Base=16"},
        {"-E", "ShowExponent=1"}, {"?e", "ShowExponent=2"}, {"e-e", "ShowExponent=1"},
        {",-,", "GroupSize=0 GroupSymbol=\",\""},
        // '-' and '?' take the next character along whatever it is; alone at the end they are skipped.
        {"-x", ""}, {"?x", ""}, {"-", ""}, {"?", ""}, {"-H", ""}, {"?,", ""},
        {" x!", ""},
        // The digits are applied last, and '#' anywhere makes them significant digits.
        {"12#", "Precision=12 PrecisionOrigin=1 ShowExponent=2 ShowTrailingZeros=false"},
        {"#12", "Precision=12 PrecisionOrigin=1 ShowExponent=2 ShowTrailingZeros=false"},
        {"5 2", TwoPlaces},
        {"2[SHOWEXPONENT=ALWAYS][PRECISIONORIGIN=FIRSTSIGNIFICANTDIGIT]", TwoPlaces},
        {"2?E", TwoPlaces},
        {"#3,", "Precision=3 PrecisionOrigin=1 ShowExponent=2 ShowTrailingZeros=false GroupSize=3 GroupSymbol=\",\""},
        // A number that would ask for a text of millions of zeros is held to the largest precision.
        {"99999999999999", "Precision=9999 PrecisionOrigin=0 ShowExponent=1 ShowTrailingZeros=true"},
    };
    ExpectCases(std::begin(Cases), std::end(Cases));
}

TEST(HVSetFormat, Keywords)
{
    // Keys and named values are read without regard to letter case. A number out of range sets
    // nothing, so [PRECISION=33] is ignored, whereas bare digits are cut to 9999. Numbers may have
    // a blank or '+' in front but nothing behind. A ']' right after '=' belongs to the value,
    // which is how it can be the pad character. For SHOWPLUS, "0", "no" and "False" give false,
    // while "off" gives true.
    const SpecificationCase Cases[] = {
        {"[WIDTH=0]", "Width=0"}, {"[WIDTH=9999]", "Width=9999"}, {"[WIDTH=10000]", ""}, {"[WIDTH=-1]", ""},
        {"[WIDTH= 12]", "Width=12"}, {"[WIDTH=+12]", "Width=12"}, {"[WIDTH=12 ]", ""}, {"[WIDTH=x]", ""},
        {"[WIDTH=0x10]", ""},
        {"[PADCHAR=]]", "PadChar=']'"}, {"[PADCHAR= ]", "PadChar=' '"}, {"[PADCHAR=xyz]", "PadChar='x'"},
        {"[BASE=1]", ""}, {"[BASE=2]", "Base=2"}, {"[BASE=36]", "Base=36"}, {"[BASE=37]", ""},
        {"[PRECISION=0]", "Precision=0"}, {"[PRECISION=32]", "Precision=32"}, {"[PRECISION=33]", ""},
        {"[PRECISIONORIGIN= decimalpoint ]", "PrecisionOrigin=0"},
        {"[PrecisionOrigin=FirstSignificantDigit]", "PrecisionOrigin=1"}, {"[PRECISIONORIGIN=POINT]", ""},
        {"[SHOWEXPONENT=never]", "ShowExponent=1"}, {"[SHOWEXPONENT=Always]", "ShowExponent=0"},
        {"[SHOWEXPONENT=\tASNEEDED ]", "ShowExponent=2"}, {"[SHOWEXPONENT=AS NEEDED]", ""},
        {"[SHOWPLUS=Yes]", "ShowPlus=true"}, {"[SHOWPLUS=True]", "ShowPlus=true"},
        {"[SHOWPLUS=1]", "ShowPlus=true"}, {"[SHOWPLUS=on]", "ShowPlus=true"}, {"[SHOWPLUS=]]", "ShowPlus=true"},
        {"[SHOWPLUS=0]", "ShowPlus=false"}, {"[SHOWPLUS= no]", "ShowPlus=false"},
        {"[SHOWPLUS=False]", "ShowPlus=false"}, {"[SHOWPLUS=off]", "ShowPlus=true"},
        {"[SHOWTRAILINGPOINT=y]", "ShowTrailingPoint=true"}, {"[SHOWTRAILINGZEROS=n]", "ShowTrailingZeros=false"},
        {"[EXPONENTSYMBOL= x 10^]", "ExponentSymbol=\" x 10^\""},
        // Unknown keys, and keys with blanks, change nothing; reading goes on after them.
        {"[JUSTIFICATION=1]E", "ShowExponent=0"}, {"[ WIDTH=5]", ""}, {"[WIDTH =5]", ""}, {"[==5]H", "Base=16"},
    };
    ExpectCases(std::begin(Cases), std::end(Cases));
}

TEST(HVSetFormat, UnterminatedKeywordEndsTheReading)
{
    // What was read before the open bracket still counts: "2[WIDTH=5 H" keeps the 2, but the H is
    // lost inside the keyword. In "#4[=]H" the ']' is taken as the value, so the keyword never
    // ends and H sets no base.
    const SpecificationCase Cases[] = {
        {"[WIDTH=5", ""}, {"2[WIDTH=5", TwoPlaces}, {"2[WIDTH=5 H", TwoPlaces}, {"[WIDTH", ""},
        {"[WIDTH=", ""}, {"[", ""}, {"#4[=]H", "Precision=4 PrecisionOrigin=1 ShowExponent=2 ShowTrailingZeros=false"},
        {"[PADCHAR=]", ""}, {"H[WIDTH=5]E[", "Width=5 Base=16 ShowExponent=0"},
    };
    ExpectCases(std::begin(Cases), std::end(Cases));
}

TEST(HVSetFormat, WrittenNumbers)
{
    HVString Text;
    HVTextStreamFormatter Formatter(HVCreateStringStreamSink(Text));
    // A specification stays in force for the values that follow, until another one changes it or
    // its state is popped.
    Formatter << HVSetFormat(",2") << 1234.5678 << " ";
    Formatter.PushState();
    // Three significant digits turn 3.14159 into 3.14 and 1234567 into 1.23E6, with the exponent
    // shown just where it is needed.
    Formatter << HVSetFormat("#3") << 3.14159 << " " << 1234567.0 << " ";
    Formatter.PopState();
    // 0.50 shows that PopState brought the two decimal places back. 255 is ff in base 16, filled
    // with six zeros to a width of 8.
    Formatter << 0.5 << " " << HVSetFormat("H[WIDTH=8][PADCHAR=0]") << 255L;
    EXPECT_EQ(Text, "1,234.57 3.14 1.23E6 0.50 000000ff");
}

TEST(HVFormat, WritesOneValueAndRestoresTheAttributes)
{
    HVString Text;
    HVTextStreamFormatter Formatter(HVCreateStringStreamSink(Text));
    // Width 6 puts four blanks before the first 42; the second has none, so the width did not
    // stay.
    Formatter << HVFormat<long>(42, "[Width=6]") << "|" << 42L << "|";
    // The pad character set on the formatter also applies inside HVFormat: "-7" is filled to width
    // 4 with two '*'.
    Formatter << SetPadChar('*') << HVFormat<long>(-7, "[WIDTH=4]") << "|" << HVFormat<double>(2.5, "3") << "|"
              << HVString("x") << HVFormat<long>(1, "");
    EXPECT_EQ(Text, "    42|42|**-7|2.500|x1");
}

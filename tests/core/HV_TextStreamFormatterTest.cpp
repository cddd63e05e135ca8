/*
 * Checks the exact text a formatter writes for numbers, strings, bools and pointers, and how its
 * stack of attribute states grows and shrinks. Each test streams attribute setters and values into
 * a StringFormatter, then compares the string collected behind it. Setters stay in force for the
 * values after them, so the order within a chain of << decides the expected text. Misuse is
 * checked through FailedAssertion, whose result is compared with the text of the condition that
 * failed.
 */
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_TextStreamFormatter.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// A formatter that writes into a string the test can read.
struct StringFormatter
{
    // Must stay declared before F: members are initialized in declaration order, and F's sink is
    // created from this string.
    HVString Out;
    HVTextStreamFormatter F{HVCreateStringStreamSink(Out)};

    // Empties the string so that the next expectation sees only its own output. Attributes set on
    // F stay as they are, which lets a test go on with the same width.
    HVString Take()
    {
        HVString Text = Out;
        Out = "";
        return Text;
    }
};

struct RealCase
{
    // Holds both the plain function NoSetup and lambdas with captured values, so one table can mix
    // them.
    std::function<void(HVTextStreamFormatter&)> Setup;
    double Value;
    const char* Expected;
};

void NoSetup(HVTextStreamFormatter&) {}

} // namespace

TEST(HVTextStreamFormatter, RealForms)
{
    // N is captured by value because the returned setup runs long after this call has ended.
    auto PastPoint = [](int N) { return [N](HVTextStreamFormatter& F) { F << HVSetNumDigitsPastDecimalPoint(N); }; };
    auto Exponent = [](int Mode) { return [Mode](HVTextStreamFormatter& F) { F << SetShowExponent(Mode); }; };
    // By default six significant digits are kept and trailing zeros dropped: 3.14159265 gives
    // 3.14159. Plain notation holds up to 999999 and down to 0.001, while 1000000 and 0.0001
    // switch to an exponent. A fixed number of digits past the point keeps its zeros, so 2 becomes
    // 2.00. With precision origin 0, precision 2 counts from the leading digit: 1234.5 gives
    // 1.23E3.
    const RealCase Cases[] = {
        {NoSetup, 0, "0"},
        {NoSetup, 1, "1"},
        {NoSetup, 100, "100"},
        {NoSetup, 3.14159265, "3.14159"},
        {NoSetup, 0.001, "0.001"},
        {NoSetup, -2.5, "-2.5"},
        {NoSetup, 999999, "999999"},
        {NoSetup, 1000000, "1E6"},
        {NoSetup, 1234567, "1.23457E6"},
        {NoSetup, 0.0001, "1E-4"},
        {NoSetup, -0.00015, "-1.5E-4"},
        {NoSetup, 9.9999999, "10"},           // rounding carries into a new leading digit
        {NoSetup, -0.0, "0"},                 // negative zero counts as non-negative
        {NoSetup, static_cast<double>(0.1f), "0.1"},
        {PastPoint(2), 3.14159, "3.14"},
        {PastPoint(2), 2, "2.00"},
        {PastPoint(2), 0.5, "0.50"},
        {PastPoint(3), 0.0004, "0.000"},
        {PastPoint(3), 0.0006, "0.001"},
        {PastPoint(2), 1e20, "100000000000000000000.00"},   // digits past the 19th are zeros
        {PastPoint(0), 42.4, "42"},
        {Exponent(HVShowExponentNever), 0.0001, "0.0001"},
        {Exponent(HVShowExponentAlways), 12.5, "1.25E1"},
        {Exponent(HVShowExponentAlways), 0, "0E0"},
        {[](HVTextStreamFormatter& F) { F << SetShowExponent(0) << SetShowPlus(true); }, 12.5, "+1.25E+1"},
        {[](HVTextStreamFormatter& F) { F << SetShowExponent(0) << SetShowPlus(true); }, -0.05, "-5E-2"},
        {[](HVTextStreamFormatter& F) { F << SetShowPlus(true); }, 2.5, "+2.5"},
        {[](HVTextStreamFormatter& F) { F << SetShowTrailingPoint(true); }, 100, "100."},
        {[](HVTextStreamFormatter& F) { F << SetShowTrailingPoint(true); }, 1e6, "1.E6"},
        {[](HVTextStreamFormatter& F) { F << SetShowTrailingZeros(true); }, 2.5, "2.50000"},
        {[](HVTextStreamFormatter& F) { F << SetExponentSymbol(" x 10^"); }, 2e-9, "2 x 10^-9"},
        {[](HVTextStreamFormatter& F) { F << HVSetNumDigitsDisplayed(3); }, 1234, "1230"},
        {[](HVTextStreamFormatter& F) { F << HVSetNumDigitsDisplayed(8); }, 1234567, "1234567"},
        {[](HVTextStreamFormatter& F) { F << SetShowExponent(0) << SetPrecisionOrigin(0) << SetPrecision(2); },
         1234.5, "1.23E3"},
    };
    for (const RealCase& c : Cases)
    {
        // A new formatter for each case, so no attribute carries over from the one before.
        StringFormatter s;
        c.Setup(s.F);
        s.F << c.Value;
        EXPECT_EQ(s.Out, c.Expected) << c.Value;
    }
}

TEST(HVTextStreamFormatter, NotANumberAndInfinitiesArePaddedText)
{
    StringFormatter s;
    // Precision and a group size of 1 would show at once if these values were treated as digits.
    // Only the width and the plus sign take effect, and NAN gets no sign.
    s.F << SetWidth(6) << SetPrecision(2) << SetShowPlus(true) << SetGroupSize(1);
    s.F << HVGetUndefinedDouble() << std::numeric_limits<double>::infinity()
        << -std::numeric_limits<double>::infinity();
    EXPECT_EQ(s.Out, "   NAN  +INF  -INF");
}

TEST(HVTextStreamFormatter, PaddingAndJustification)
{
    StringFormatter s;
    s.F << SetWidth(5) << HVString("ab");
    EXPECT_EQ(s.Take(), "   ab");
    s.F << SetJustification(1) << HVString("ab");
    EXPECT_EQ(s.Take(), "ab   ");
    s.F << SetJustification(2) << HVString("ab");
    EXPECT_EQ(s.Take(), "  ab ");   // the odd pad character goes before
    // The width is a minimum: eleven characters in a field of five come out uncut and unpadded.
    s.F << HVString("longer text");
    EXPECT_EQ(s.Take(), "longer text");

    StringFormatter z;   // the sign stays inside the padding
    z.F << SetWidth(5) << SetPadChar('0') << -42;
    EXPECT_EQ(z.Out, "00-42");

    StringFormatter j;
    // The value 7 is accepted here; the assertion fails only once text has to be padded.
    j.F << SetWidth(5) << SetJustification(7);
    EXPECT_EQ(FailedAssertion([&] { j.F << HVString("x"); }), "false");
}

TEST(HVTextStreamFormatter, WidthPersistsButRawTextIsNotPadded)
{
    StringFormatter s;
    s.F << SetWidth(4) << 1 << "|" << 'c' << 22 << true;
    EXPECT_EQ(s.Out, "   1|c  22True");
}

TEST(HVTextStreamFormatter, Grouping)
{
    StringFormatter s;
    s.F << SetGroupSize(3);
    // The sign is not counted as a digit, so -1234 becomes -1,234, and digits past the point are
    // not grouped.
    s.F << 1234567 << ' ' << -1234 << ' ' << 123 << ' ' << HVSetNumDigitsPastDecimalPoint(2) << 1234567.5;
    EXPECT_EQ(s.Out, "1,234,567 -1,234 123 1,234,567.50");

    StringFormatter h;   // other bases are not grouped; reals still are
    h.F << SetGroupSize(3) << SetGroupSymbol("'") << SetBase(16) << 0x12345678 << ' ' << 123456.0;
    EXPECT_EQ(h.Out, "12345678 123'456");

    StringFormatter w;   // grouping comes before padding
    // Groups are counted from the right: 12345 becomes 1,23,45, seven characters, which leaves one
    // pad character for a width of 8.
    w.F << SetGroupSize(2) << SetWidth(8) << SetPadChar('*') << 12345;
    EXPECT_EQ(w.Out, "*1,23,45");
}

TEST(HVTextStreamFormatter, Bases)
{
    StringFormatter s;
    // In base 16 a negative number appears as its 32-bit pattern, and the short gives the same
    // eight digits as the int. In base 10 it keeps its minus sign. An unsigned char is written as
    // a number, not as a character.
    s.F << SetBase(16) << -1 << ' ' << static_cast<short>(-1) << ' ' << 255u << ' ' << SetBase(2) << 5 << ' '
        << SetBase(36) << 35 << ' ' << SetBase(10) << static_cast<unsigned char>(200) << ' ' << -7L;
    EXPECT_EQ(s.Out, "ffffffff ffffffff ff 101 z 200 -7");

    StringFormatter b;   // a base outside 2..36 writes no digits, only the padding
    b.F << SetBase(1) << SetWidth(3) << SetPadChar('.') << 12;
    EXPECT_EQ(b.Out, "...");
}

TEST(HVTextStreamFormatter, PointerLeavesBaseAsItWas)
{
    StringFormatter s;
    EXPECT_TRUE(s.F.StateStackEmpty());
    // The pointer comes out in hexadecimal and the 255 after it in decimal again, yet a state
    // remains on the stack that was empty before.
    s.F << reinterpret_cast<const void*>(static_cast<uintptr_t>(0xbeef)) << ' ' << 255;
    EXPECT_EQ(s.Out, "beef 255");
    EXPECT_FALSE(s.F.StateStackEmpty());
}

TEST(HVTextStreamFormatter, BoolsAndLineEnds)
{
    StringFormatter s;
    s.F << true << ' ' << false << NewLine;
    s.F.Set<TrueSymbolx>("ja");
    // False is longer than the width and is written whole; ja is filled up to four characters on
    // the right.
    s.F << SetWidth(4) << SetJustification(1) << false << true << "|";
    s.F.NewLine();
    EXPECT_EQ(s.Out, "True False\nFalseja  |\n");
}

TEST(HVTextStreamFormatter, StatesPushPopAndClear)
{
    StringFormatter s;
    // Setting an attribute on an empty stack creates the bottom state, which is why one PushState
    // below is matched by two PopState calls.
    s.F << SetWidth(3) << SetGroupSymbol("_");
    s.F.PushState();
    EXPECT_EQ(s.F.Get<Widthx>(), 3);   // a pushed state starts from the current values
    s.F << SetWidth(6) << SetGroupSymbol(".");
    EXPECT_EQ(s.F.Get<GroupSymbolx>(), ".");
    s.F.PopState();
    EXPECT_EQ(s.F.Get<Widthx>(), 3);
    EXPECT_EQ(s.F.Get<GroupSymbolx>(), "_");
    // Resets the values of the top state but keeps the state itself, so the stack is still not
    // empty.
    s.F.ClearState();
    EXPECT_EQ(s.F.Get<Widthx>(), 0);
    EXPECT_FALSE(s.F.StateStackEmpty());
    s.F << SetWidth(2);
    s.F.PopState();   // removes the bottom state: every attribute back to its default
    EXPECT_TRUE(s.F.StateStackEmpty());
    EXPECT_EQ(s.F.Get<Widthx>(), 0);
    EXPECT_EQ(FailedAssertion([&] { s.F.PopState(); }), "not StateStackEmpty ()");
    EXPECT_EQ(FailedAssertion([&] { s.F.ClearState(); }), "not StateStackEmpty ()");
}

// A popped block is used again by the next push: it starts from the values below it, not from what it held.
TEST(HVTextStreamFormatter, AStatePushedAgainStartsFromTheStateBelow)
{
    StringFormatter s;
    s.F << SetWidth(3);
    for (int Round = 0; Round < 3; ++Round)
    {
        s.F.PushState();
        EXPECT_EQ(s.F.Get<Widthx>(), 3);
        EXPECT_EQ(s.F.Get<GroupSymbolx>(), ",");
        // These values would turn up in the next round if a reused block kept its old contents.
        s.F << SetWidth(7) << SetGroupSymbol(".");
        s.F.PushState();
        EXPECT_EQ(s.F.Get<GroupSymbolx>(), ".");
        s.F.PopState();
        s.F.PopState();
        EXPECT_EQ(s.F.Get<Widthx>(), 3);
    }
}

TEST(HVTextStreamFormatter, EveryAttributeFitsOneStateBlock)
{
    StringFormatter s;
    // Together with the three Set calls below, this gives sixteen attributes a value. The two
    // pushes then check that all of those used in the output are carried up.
    s.F << SetWidth(1) << SetJustification(1) << SetPadChar('#') << SetBase(8) << SetPrecision(3)
        << SetPrecisionOrigin(0) << SetExponentSymbol("e") << SetShowExponent(0) << SetShowTrailingPoint(true)
        << SetShowTrailingZeros(true) << SetShowPlus(true) << SetGroupSize(4) << SetGroupSymbol(" ");
    s.F.Set<PointSymbolx>(',');
    s.F.Set<TrueSymbolx>("yes");
    s.F.Set<FalseSymbolx>("no");
    s.F.PushState();
    s.F.PushState();
    // With three digits after the leading one and trailing zeros kept, 1.5 becomes +1,500e+0. The
    // 8 is 10 in base 8 and gets no plus sign, as an integer.
    s.F << 1.5 << ' ' << 8 << ' ' << true;
    EXPECT_EQ(s.Out, "+1,500e+0 10 yes");
    s.F.PopAllStates();
    EXPECT_TRUE(s.F.StateStackEmpty());
}

TEST(HVTextStreamFormatter, RegisteredAttributeReadsItsDefault)
{
    static const HVString Default("default text");
    // Static, so the key is registered once and the default stays alive at the address passed in.
    static const HVAttributeIndexType Key = HVTextStreamFormatter::RegisterAttributeOfType(&Default);
    EXPECT_GE(Key, 16);
    StringFormatter s;
    // Attributes come back as untyped pointers, so the cast must name the type the key was
    // registered with.
    EXPECT_EQ(*static_cast<const HVString*>(s.F.GetAttribute(Key)), "default text");
    HVString Value("set");
    s.F.SetAttribute(Key, &Value);
    EXPECT_EQ(*static_cast<const HVString*>(s.F.GetAttribute(Key)), "set");
}

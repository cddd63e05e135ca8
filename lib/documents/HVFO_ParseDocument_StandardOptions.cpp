/*
 * Turns the text of formatting attributes into typed settings, with lengths handled in
 * millimetres. HVFO_ApplyStandardAttributes walks an element's attributes in tree order; each name
 * is looked up in a route table, and the handler found there parses the value and calls the
 * matching setter of the options factory. Lengths, colours and break codes are parsed against a
 * current value, which stands in for text that cannot be read and is the base for relative
 * lengths. Box and cell sizes take a separate path: they are returned to the caller as structures
 * and never touch the factory. Lengths out of range are clamped and logged as warnings, so the
 * document is still laid out.
 */
#include "lib/documents/HVFO_ParseDocument_StandardOptions.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/documents/HVFO_FormattingOptions.h"
#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_NodeSequence.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Factory = HVFO_FormattingOptionsFactory;
// An attribute being applied: its text and where it stands, for the warning about a value out of range.
struct AttributeText
{
    // The members are references, and Value refers to a local of HVFO_ApplyStandardAttribute, so a
    // handler may use them during its call but must not keep them.
    const HVString& Value;
    const HVXML_Node& Attribute;
    const HVXML_Node& Element;
};
using Handler = void (*)(const AttributeText& V, bool Inherited, Factory& F);

// An inch is 25.4 mm and 72 points, so 12 pt is about 4.233 mm.
const double MillimetresPerPoint = 25.4 / 72;

bool IsWhitespace(char Ch)
{
    return Ch == ' ' or Ch == '\t' or Ch == '\r' or Ch == '\n';
}

// This only marks where a number ends and does not check its form: "1.2.3" is taken whole and left
// to the conversion to accept or refuse. An "e" directly after the digits counts as part of the
// number, so "5em" splits into "5e" and "m".
bool IsNumberCharacter(char Ch)
{
    return (Ch >= '0' and Ch <= '9') or Ch == '+' or Ch == '-' or Ch == '.' or Ch == 'e' or Ch == 'E';
}

// The code of Word among Keywords (its index). A word outside the set cannot pass the DTD, so it is a consistency
// failure; when assertions let the program go on, Fallback stands in for it.
template <int N>
int KeywordCode(const HVString& Word, const char* const (&Keywords)[N], int Fallback)
{
    // The index found is the code handed to the factory, so the order of words in the keyword
    // arrays is part of their meaning. Reordering an array changes codes without any error from
    // the compiler.
    for (int i = 0; i < N; ++i)
        if (Word == Keywords[i])
            return i;
    HVAssert(false);
    return Fallback;
}

const char* const HorizontalKeywords[] = {"left", "center", "right"};
// The first three words stand in the same order as in HorizontalKeywords. The "justification"
// handler depends on that, because it gives one code to both the block and the line setter.
const char* const LineKeywords[] = {"left", "center", "right", "full"};
const char* const VerticalKeywords[] = {"top", "center", "bottom"};
const char* const VerticalAlignmentKeywords[] = {"normal", "superscript", "subscript"};
const char* const WordBreakKeywords[] = {"as_needed", "never", "always"};
// The loop in HVFO_ParseBreakCode runs over exactly these six entries; its bound must change along
// with the array.
const char* const BreakKeywords[] = {"as_needed", "never", "column", "page", "evenpage", "oddpage"};
const char* const FontFamilyKeywords[] = {"serif", "sansserif", "monospace"};
// Parallel to FontFamilyKeywords: "monospace" is found at index 2 and gives "Courier New". Both
// arrays must keep the same length and order.
const char* const FontFamilyFaces[] = {"Times New Roman", "Arial", "Courier New"};

// Only the exact lower-case word counts as true; any other text, "TRUE" and "1" included, gives
// false.
bool ParseBoolean(const HVString& Value)
{
    return Value == "true";
}

// What a length attribute may be: indents may hang to the left, spaces, margins and borders may not.
struct LengthRange
{
    // Both bounds are in millimetres and inclusive.
    double Min;
    double Max;
};
constexpr LengthRange SignedLengths = {-HVFO_LongestLength, HVFO_LongestLength};
constexpr LengthRange Extents = {0, HVFO_LongestLength};
// The font limits are given in points and converted here, because Length compares in millimetres.
constexpr LengthRange FontHeights = {HVFO_SmallestFontPoints * MillimetresPerPoint,
                                     HVFO_LargestFontPoints * MillimetresPerPoint};

std::string FormatMillimetres(double Value)
{
    // Ten significant digits, a sign, an exponent and the unit stay far below 64 characters, so
    // the text is not cut off.
    char Text[64];
    std::snprintf(Text, sizeof Text, "%.10g mm", Value);
    return Text;
}

// The length of the attribute relative to Current, kept within Range: a value beyond it is laid out as the
// nearest bound, with a warning; a value that is no number keeps Current.
double Length(const AttributeText& A, double Current, const LengthRange& Range)
{
    // Flags of 0 admit the relative forms, so "+ 2 mm" with Current at 3 gives 5. The range check
    // below is applied to that result, not to the number written in the attribute.
    const double Value = HVFO_ParseLength(A.Value, Current, 0);
    // NaN has to be caught before the comparisons: it would fail both of them and then pass
    // through std::clamp unchanged.
    if (std::isnan(Value))
        return Current;
    if (Value >= Range.Min and Value <= Range.Max)
        return Value;
    const double Used = std::clamp(Value, Range.Min, Range.Max);
    HVFO_WarnOfLengthOutOfRange(A.Element, "the attribute \"" + A.Attribute.GetName() + "\"", A.Value, Range.Min,
                                Range.Max, Used);
    return Used;
}

struct RouteStruct
{
    const char* Name;
    // A plain function pointer, which is why the handlers in the table are lambdas that capture
    // nothing and get all they need as arguments.
    Handler Apply;
};

// Every attribute the factory understands and its handler.
constexpr RouteStruct RouteTable[] = {
    {"background_color", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBackgroundColor(HVFO_ParseColor(V.Value, F.GetBackgroundColor()), I); }},
    {"block_break_after", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBlockBreakAfter(HVFO_ParseBreakCode(V.Value, F.GetBlockBreakAfter()), I); }},
    {"block_break_before", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBlockBreakBefore(HVFO_ParseBreakCode(V.Value, F.GetBlockBreakBefore()), I); }},
    {"block_justification", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBlockJustification(KeywordCode(V.Value, HorizontalKeywords, 0), I); }},
    {"block_keep_together", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBlockKeepTogether(ParseBoolean(V.Value), I); }},
    {"block_left_indent", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBlockLeftIndent(Length(V, F.GetBlockLeftIndent(), SignedLengths), I); }},
    {"block_right_indent", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBlockRightIndent(Length(V, F.GetBlockRightIndent(), SignedLengths), I); }},
    {"block_space_after", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBlockSpaceAfter(Length(V, F.GetBlockSpaceAfter(), Extents), I); }},
    {"block_space_before", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBlockSpaceBefore(Length(V, F.GetBlockSpaceBefore(), Extents), I); }},
    {"block_vertical_justification", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBlockVerticalJustification(KeywordCode(V.Value, VerticalKeywords, 0), I); }},
    {"cell_border_color", [](const AttributeText& V, bool I, Factory& F)
          {
              // The left border's colour stands in for all four sides: if the text is no usable
              // "#" colour, the left colour is copied to the other three.
              const HVRColor Color = HVFO_ParseColor(V.Value, F.GetCellLeftBorderColor());
              F.SetCellLeftBorderColor(Color, I);
              F.SetCellRightBorderColor(Color, I);
              F.SetCellTopBorderColor(Color, I);
              F.SetCellBottomBorderColor(Color, I);
          }},
    {"cell_border_thickness", [](const AttributeText& V, bool I, Factory& F)
          {
              // The value is worked out once, from the left side, before any side is set. With a
              // left border of 0.5 mm and a right one of 2 mm, "+ 1 mm" makes all four 1.5 mm.
              const double Thickness = Length(V, F.GetCellLeftBorderThickness(), Extents);
              F.SetCellLeftBorderThickness(Thickness, I);
              F.SetCellRightBorderThickness(Thickness, I);
              F.SetCellTopBorderThickness(Thickness, I);
              F.SetCellBottomBorderThickness(Thickness, I);
          }},
    {"cell_bottom_border_color", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellBottomBorderColor(HVFO_ParseColor(V.Value, F.GetCellBottomBorderColor()), I); }},
    {"cell_bottom_border_thickness", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellBottomBorderThickness(Length(V, F.GetCellBottomBorderThickness(), Extents), I); }},
    {"cell_bottom_margin", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellBottomMargin(Length(V, F.GetCellBottomMargin(), Extents), I); }},
    {"cell_left_border_color", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellLeftBorderColor(HVFO_ParseColor(V.Value, F.GetCellLeftBorderColor()), I); }},
    {"cell_left_border_thickness", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellLeftBorderThickness(Length(V, F.GetCellLeftBorderThickness(), Extents), I); }},
    {"cell_left_margin", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellLeftMargin(Length(V, F.GetCellLeftMargin(), Extents), I); }},
    {"cell_margin", [](const AttributeText& V, bool I, Factory& F)
          {
              // As with the border thickness, relative values start from the left margin: "150%"
              // with a left margin of 2 mm sets 3 mm on every side.
              const double Margin = Length(V, F.GetCellLeftMargin(), Extents);
              F.SetCellLeftMargin(Margin, I);
              F.SetCellRightMargin(Margin, I);
              F.SetCellTopMargin(Margin, I);
              F.SetCellBottomMargin(Margin, I);
          }},
    {"cell_right_border_color", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellRightBorderColor(HVFO_ParseColor(V.Value, F.GetCellRightBorderColor()), I); }},
    {"cell_right_border_thickness", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellRightBorderThickness(Length(V, F.GetCellRightBorderThickness(), Extents), I); }},
    {"cell_right_margin", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellRightMargin(Length(V, F.GetCellRightMargin(), Extents), I); }},
    {"cell_top_border_color", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellTopBorderColor(HVFO_ParseColor(V.Value, F.GetCellTopBorderColor()), I); }},
    {"cell_top_border_thickness", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellTopBorderThickness(Length(V, F.GetCellTopBorderThickness(), Extents), I); }},
    {"cell_top_margin", [](const AttributeText& V, bool I, Factory& F)
          { F.SetCellTopMargin(Length(V, F.GetCellTopMargin(), Extents), I); }},
    {"font_family", [](const AttributeText& V, bool I, Factory& F)
          {
              // The bound of 3 must match the two font family arrays. A match returns at once, so
              // the assertion is reached only by a word outside the set, and the typeface then
              // stays as it was.
              for (int Family = 0; Family < 3; ++Family)
                  if (V.Value == FontFamilyKeywords[Family])
                      return F.SetFontTypeface(FontFamilyFaces[Family], I);
              HVAssert(false);
          }},
    {"font_height", [](const AttributeText& V, bool I, Factory& F)
          {
              // The factory keeps font heights in points while Length works in millimetres, hence
              // the conversion both ways. At 12 pt, "150%" is taken of 4.233 mm, gives 6.35 mm and
              // is stored as 18 pt.
              const double Current = F.GetFontHeight() * MillimetresPerPoint;
              F.SetFontHeight(Length(V, Current, FontHeights) / MillimetresPerPoint, I);
          }},
    {"font_italic", [](const AttributeText& V, bool I, Factory& F) { F.SetFontItalic(ParseBoolean(V.Value), I); }},
    {"font_typeface", [](const AttributeText& V, bool I, Factory& F) { F.SetFontTypeface(V.Value, I); }},
    {"font_underline", [](const AttributeText& V, bool I, Factory& F) { F.SetFontUnderline(ParseBoolean(V.Value), I); }},
    {"font_weight", [](const AttributeText& V, bool I, Factory& F) { F.SetFontWeight(V.Value == "bold" ? 700 : 400, I); }},
    {"hyperlink_text_color", [](const AttributeText& V, bool I, Factory& F)
          {
              // Links are coloured only where they can be followed.
              if (F.IsScreenDevice())
                  F.SetTextColor(HVFO_ParseColor(V.Value, F.GetTextColor()), I);
          }},
    {"id", [](const AttributeText& V, bool, Factory& F) { F.AddId(V.Value); }},
    {"justification", [](const AttributeText& V, bool I, Factory& F)
          {
              // One lookup serves both setters; "full" is not in this set and can be given only
              // through "line_justification".
              const int Code = KeywordCode(V.Value, HorizontalKeywords, 0);
              F.SetBlockJustification(Code, I);
              F.SetLineJustification(Code, I);
          }},
    {"line_first_indent", [](const AttributeText& V, bool I, Factory& F)
          { F.SetLineFirstIndent(Length(V, F.GetLineFirstIndent(), SignedLengths), I); }},
    {"line_justification", [](const AttributeText& V, bool I, Factory& F)
          { F.SetLineJustification(KeywordCode(V.Value, LineKeywords, 0), I); }},
    {"line_preformatted", [](const AttributeText& V, bool I, Factory& F)
          { F.SetLinePreformatted(ParseBoolean(V.Value), I); }},
    {"line_spacing", [](const AttributeText& V, bool I, Factory& F)
          { F.SetLineSpacing(HVFO_ParseClampedReal(V.Value, 0.1, 1.0, 1000), I); }},
    {"line_subsequent_indent", [](const AttributeText& V, bool I, Factory& F)
          { F.SetLineSubsequentIndent(Length(V, F.GetLineSubsequentIndent(), SignedLengths), I); }},
    {"line_vertical_alignment", [](const AttributeText& V, bool I, Factory& F)
          { F.SetLineVerticalAlignment(KeywordCode(V.Value, VerticalAlignmentKeywords, 0), I); }},
    {"link_target", [](const AttributeText& V, bool I, Factory& F) { F.SetLinkTarget(V.Value, I); }},
    {"text_color", [](const AttributeText& V, bool I, Factory& F)
          { F.SetTextColor(HVFO_ParseColor(V.Value, F.GetTextColor()), I); }},
    {"vertical_justification", [](const AttributeText& V, bool I, Factory& F)
          { F.SetBlockVerticalJustification(KeywordCode(V.Value, VerticalKeywords, 0), I); }},
    {"word_break_after", [](const AttributeText& V, bool I, Factory& F)
          { F.SetWordBreakAfter(KeywordCode(V.Value, WordBreakKeywords, 0), I); }},
};

constexpr int RouteTableSize = sizeof RouteTable / sizeof RouteTable[0];
// Adding or removing a route stops the build until this count is adjusted as well.
static_assert(RouteTableSize == 44, "the dialect has 44 formatting attributes");

// The longest name of the table, and its routes by the length of their names: a name is compared with the few
// of its length only.
constexpr int LongestRouteName = 28;
struct RoutesByLength
{
    // Indexed directly by length, with one extra slot so that the longest name has a valid index.
    // The pointers refer to entries of RouteTable, which has static storage, so they stay valid.
    std::vector<const RouteStruct*> OfLength[LongestRouteName + 1];

    RoutesByLength()
    {
        for (const RouteStruct& Route : RouteTable)
        {
            const size_t Length = std::strlen(Route.Name);
            // A longer name would index past the array; LongestRouteName must be raised together
            // with such a route.
            HVAssert(Length <= LongestRouteName);
            OfLength[Length].push_back(&Route);
        }
    }

    // Name needs no terminator at Length, since only that many bytes are compared. The comparison
    // is exact, including case. A length without routes, such as 0 for an attribute named just
    // "local_", finds an empty list and gives null.
    const RouteStruct* Find(const char* Name, int Length) const
    {
        if (Length > LongestRouteName)
            return nullptr;
        // Both names have Length characters here, so equal bytes mean equal names and a mere
        // prefix cannot match.
        for (const RouteStruct* Route : OfLength[Length])
            if (std::memcmp(Route->Name, Name, Length) == 0)
                return Route;
        return nullptr;
    }
};

// The value of each named attribute that the element carries, the last one winning; only exact names count.
template <int N>
void CollectAttributes(const HVXML_Node& Element, const char* const (&Names)[N], HVString (&Values)[N])
{
    for (const HVXML_Node* Attribute = Element.GetFirstChild(); Attribute; Attribute = Attribute->GetNextSibling())
    {
        // Attributes are linked among the element's other children, so every other kind of node
        // has to be skipped.
        if (Attribute->GetKind() != nkAttribute)
            continue;
        const HVString Name = Attribute->GetName();
        // Entries of Values whose attribute does not occur are left as the caller passed them.
        for (int n = 0; n < N; ++n)
            if (Name == Names[n])
                Values[n] = Attribute->GetValue();
    }
}
} // namespace

// Looks up the name without a leading "local_" and lets the handler found do the work; the prefix
// only turns off the Inherited flag passed to the setter. "local_font_weight" thus runs the
// "font_weight" handler with Inherited false. Returns false for a name without a route, leaving
// the factory untouched.
bool HVFO_ApplyStandardAttribute(const HVXML_Node& Attribute, const HVXML_Node& Element,
                                 HVFO_FormattingOptionsFactory& Factory)
{
    static constexpr char LocalPrefix[] = "local_";
    static constexpr int LocalPrefixLength = sizeof LocalPrefix - 1;
    // Built on the first call and only read afterwards.
    static const RoutesByLength Routes;
    const HVString Name = Attribute.GetName();
    // Key points into Name's characters, so Name must live until the lookup is done.
    const char* Key = Name.GetChars();
    int KeyLength = Name.GetLength();
    bool Inherited = true;
    if (KeyLength >= LocalPrefixLength and std::memcmp(Key, LocalPrefix, LocalPrefixLength) == 0)
    {
        // The prefix is removed once only; what remains must be a name of the table in full.
        Key += LocalPrefixLength;
        KeyLength -= LocalPrefixLength;
        Inherited = false;
    }
    const RouteStruct* Route = Routes.Find(Key, KeyLength);
    if (not Route)
        return false;
    const HVString Value = Attribute.GetValue();
    Route->Apply(AttributeText{Value, Attribute, Element}, Inherited, Factory);
    return true;
}

// Order matters where attributes overlap: "cell_margin" followed by "cell_left_margin" leaves the
// left margin with its own value, while the reverse order overwrites it. Attributes without a
// route are passed over, as the result of each call is ignored.
void HVFO_ApplyStandardAttributes(const HVXML_Node& Element, HVFO_FormattingOptionsFactory& Factory)
{
    // Every element of a document passes here: its attributes are walked in place, without a selection.
    for (const HVXML_Node* Attribute = Element.GetFirstChild(); Attribute; Attribute = Attribute->GetNextSibling())
        if (Attribute->GetKind() == nkAttribute)
            HVFO_ApplyStandardAttribute(*Attribute, Element, Factory);
}

// Reads an optional sign set off by whitespace, a number and a unit, and returns millimetres. With
// CurrentValue 10, "- 2 mm" gives 8, "-2 mm" gives -2 and "+ 50%" gives 15. Text that does not fit
// returns CurrentValue; anything after the unit and a following space is ignored. No range is
// enforced here, so callers must check the result.
double HVFO_ParseLength(const HVString& Text, double CurrentValue, int Flags)
{
    const char* P = Text.GetChars();
    const char* const End = P + Text.GetLength();
    auto SkipWhitespace = [&P, End]() { while (P < End and IsWhitespace(*P)) ++P; };

    SkipWhitespace();
    // A number and a unit need at least two characters. This check also keeps the reads of P[1]
    // below within the text.
    if (End - P <= 1)
        return CurrentValue;
    enum { Absolute, Add, Subtract } Mode = Absolute;
    // The whitespace after the sign is what makes a value relative; a sign next to the digits
    // belongs to the number. plAbsoluteOnly rules out just this signed form: a percentage is still
    // taken of CurrentValue.
    if (not(Flags & plAbsoluteOnly) and IsWhitespace(P[1]) and (P[0] == '-' or P[0] == '+'))
    {
        Mode = P[0] == '-' ? Subtract : Add;
        P += 2;
    }
    SkipWhitespace();
    const char* const NumberStart = P;
    while (P < End and IsNumberCharacter(*P))
        ++P;
    // Without this check a text such as "auto" would hand an empty range to the conversion.
    if (P == NumberStart)
        return CurrentValue;
    double N;
    try
    {
        N = HVTextToDouble(NumberStart, static_cast<int>(P - NumberStart));
    }
    catch (const HVException&)
    {
        return CurrentValue;
    }
    SkipWhitespace();
    const char* const UnitStart = P;
    while (P < End and not IsWhitespace(*P))
        ++P;
    // The unit runs to the next whitespace or the end. It is required: a bare "12" leaves
    // CurrentValue in force.
    const HVString Unit(UnitStart, static_cast<int>(P - UnitStart));
    if (Unit.IsNull())
        return CurrentValue;

    if (Unit == "%")
    {
        // With CurrentValue 20, "10%" gives 2, "+ 10%" gives 22 and "- 10%" gives 18.
        switch (Mode)
        {
        case Absolute: return CurrentValue * N * 0.01;
        case Add: return CurrentValue * (1 + N * 0.01);
        case Subtract: return CurrentValue * (1 - N * 0.01);
        }
    }
    // Units are matched exactly, so "MM" is unknown and keeps CurrentValue.
    double MillimetresPerUnit;
    if (Unit == "mm")
        MillimetresPerUnit = 1;
    else if (Unit == "pt")
        MillimetresPerUnit = MillimetresPerPoint;
    else if (Unit == "in")
        MillimetresPerUnit = 25.4;
    else if (Unit == "cm")
        MillimetresPerUnit = 10;
    else
        return CurrentValue;
    switch (Mode)
    {
    case Add: return CurrentValue + N * MillimetresPerUnit;
    case Subtract: return CurrentValue - N * MillimetresPerUnit;
    default: return N * MillimetresPerUnit;
    }
}

// Default answers only for null text and for a seven-character "#" form with a digit that is not
// hexadecimal. Any other text, including a "#" form of another length, goes to the name lookup
// with Black as its second argument.
HVRColor HVFO_ParseColor(const HVString& Text, HVRColor Default)
{
    if (Text.IsNull())
        return Default;
    if (Text.GetLength() == 7 and Text[0] == '#')
    {
        // Only hexadecimal digits: a sign or a "0x" that the number conversion would take is no colour.
        for (int i = 1; i < 7; ++i)
            if (not std::isxdigit(static_cast<unsigned char>(Text[i])))
                return Default;
        // Two digits for each component: "#FF8000" gives 255, 128 and 0.
        const int Red = static_cast<int>(HVTextToLong(Text.GetChars() + 1, 2, 16));
        const int Green = static_cast<int>(HVTextToLong(Text.GetChars() + 3, 2, 16));
        const int Blue = static_cast<int>(HVTextToLong(Text.GetChars() + 5, 2, 16));
        return HVRColor(Red, Green, Blue);
    }
    return HVRColor::FromName(Text, HVRColor::Black);
}

// Unlike KeywordCode, an unknown word is no assertion failure here; it leaves Current in force.
int HVFO_ParseBreakCode(const HVString& Text, int Current)
{
    for (int Code = 0; Code < 6; ++Code)
        if (Text == BreakKeywords[Code])
            return Code;
    return Current;
}

// Default replaces text that is no number and is then clamped like any other value. For
// "line_spacing", called with 0.1, 1.0 and 1000, "0" gives 0.1 and unreadable text gives 1.0. Note
// that Default stands between the two bounds in the argument list.
double HVFO_ParseClampedReal(const HVString& Text, double Min, double Default, double Max)
{
    double Value = Default;
    try
    {
        Value = HVTextToDouble(Text);
    }
    catch (const HVException&)
    {
    }
    // "nan" reads as a number but fits no range.
    if (std::isnan(Value))
        Value = Default;
    return std::clamp(Value, Min, Max);
}

// "min" stands for 1 mm, not for zero, so a bound read from it still counts as positive. "max"
// gives the marker HVFO_UnboundedSize, which callers must let through before they check a range.
double HVFO_ParseSizeBound(const HVString& Text, double Default)
{
    if (Text == "min")
        return 1.0;
    if (Text == "max")
        return HVFO_UnboundedSize;
    return HVFO_ParseLength(Text, Default, plAbsoluteOnly);
}

void HVFO_WarnOfLengthOutOfRange(const HVXML_Node& Element, const HVString& What, const HVString& Text, double Min,
                                 double Max, double Used)
{
    const std::string Message = std::string(What.GetChars()) + " of the element \"" + Element.GetName().GetChars() +
                                "\" has the value \"" + Text.GetChars() + "\", beyond the lengths a document can have (" +
                                FormatMillimetres(Min) + " to " + FormatMillimetres(Max) +
                                "). The document is laid out with " + FormatMillimetres(Used) + ".";
    std::string Sentence = Message;
    // What may begin in lower case, as "the attribute ..." does; the message starts with it and so
    // needs its first letter raised.
    Sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Sentence[0])));
    // The exception object only carries title and text to the log; it is not thrown, so the caller
    // goes on with the clamped value.
    HVLogReport(HVException("Length out of range in a document", Sentence.c_str()), rlWarning);
}

// Percentages are taken of Default. A missing attribute comes out as Default too, and that value
// passes through the same range check, so Default should lie within Min and Max or it is clamped
// and warned of.
double HVFO_ReadLengthAttribute(const HVXML_Node& Element, const char* Name, double Default, double Min, double Max)
{
    const HVString Text = Element.GetAttributeValue(Name, HVString());
    const double Value = HVFO_ParseLength(Text, Default, plAbsoluteOnly);
    if (std::isnan(Value))
        return Default;
    if (Value >= Min and Value <= Max)
        return Value;
    const double Used = std::clamp(Value, Min, Max);
    HVFO_WarnOfLengthOutOfRange(Element, "the attribute \"" + HVString(Name) + "\"", Text, Min, Max, Used);
    return Used;
}

namespace
{
// A size bound read from Text, kept within 0 to the longest length unless it is the unbounded "max".
double SizeBound(const HVXML_Node& Element, const HVString& Text, double Default)
{
    const double Value = HVFO_ParseSizeBound(Text, Default);
    if (std::isnan(Value))
        return Default;
    // Default is let through unchecked, which allows callers to pass a marker such as the -1 of
    // ReadCellAxis, or a natural size beyond the longest length.
    if (Value == Default or Value == HVFO_UnboundedSize or (Value >= 0 and Value <= HVFO_LongestLength))
        return Value;
    const double Used = std::clamp(Value, 0.0, HVFO_LongestLength);
    HVFO_WarnOfLengthOutOfRange(Element, "A size", Text, 0, HVFO_LongestLength, Used);
    return Used;
}
} // namespace

HVFO_BoxSize HVFO_ReadBoxSize(const HVXML_Node& Element, HVPoint2DDouble DefaultMinSize,
                              HVPoint2DDouble DefaultMaxSize)
{
    HVAssert(DefaultMinSize.X > 0);
    HVAssert(DefaultMinSize.Y > 0);
    // Only X decides: a maximum whose width is not positive is replaced as a whole, height
    // included, so the natural size becomes both bounds.
    if (not(DefaultMaxSize.X > 0))
        DefaultMaxSize = DefaultMinSize;
    HVAssert(DefaultMinSize.X <= DefaultMaxSize.X);
    HVAssert(DefaultMinSize.Y <= DefaultMaxSize.Y);

    // The comparisons below use these by index, so the order must not change on its own.
    static const char* const Names[] = {"width", "height", "min_width", "max_width", "min_height", "max_height"};
    HVString MinW, MaxW, MinH, MaxH;
    const HVXML_NodeSequence Attributes = Element.SelectAttributes();
    for (long a = 0; a < Attributes.GetNumNodes(); ++a)
    {
        const HVString Name = Attributes[a]->GetName();
        const HVString Value = Attributes[a]->GetValue();
        // "width" writes both ends, so order counts: a "max_width" after it replaces the upper end
        // only, while one before it is overwritten.
        if (Name == Names[0])
            MinW = MaxW = Value;
        else if (Name == Names[1])
            MinH = MaxH = Value;
        else if (Name == Names[2])
            MinW = Value;
        else if (Name == Names[3])
            MaxW = Value;
        else if (Name == Names[4])
            MinH = Value;
        else if (Name == Names[5])
            MaxH = Value;
    }
    // A bound given alone fixes the size: "min_width" of 20 mm without a maximum means exactly 20
    // mm. Afterwards the two texts of an axis are either both null or both set, which is why
    // testing MinW and MinH is enough below.
    auto CompletePair = [](HVString& Min, HVString& Max)
    {
        if (Min.IsNull() and Max.IsNotNull())
            Min = Max;
        if (Max.IsNull() and Min.IsNotNull())
            Max = Min;
    };
    CompletePair(MinW, MaxW);
    CompletePair(MinH, MaxH);

    HVFO_BoxSize Size;
    if (MinW.IsNull())
    {
        // Without a width the natural size holds; heights alone do not change it.
        Size.MinSize = DefaultMinSize;
        Size.MaxSize = DefaultMaxSize;
        return Size;
    }
    // Each bound is relative to its own default: "50%" with defaults of 40 and 80 mm gives 20 to
    // 40 mm.
    Size.MinSize.X = SizeBound(Element, MinW, DefaultMinSize.X);
    Size.MaxSize.X = SizeBound(Element, MaxW, DefaultMaxSize.X);
    // Without a height the proportions of the natural minimum size are recorded instead, width
    // over height: 40 by 20 mm gives 2. The assertion on DefaultMinSize.Y guards this division.
    if (MinH.IsNull())
        Size.AspectRatio = DefaultMinSize.X / DefaultMinSize.Y;
    else
    {
        Size.MinSize.Y = SizeBound(Element, MinH, DefaultMinSize.Y);
        Size.MaxSize.Y = SizeBound(Element, MaxH, DefaultMaxSize.Y);
    }
    // Bounds given the wrong way round are exchanged, so a minimum of 50 mm and a maximum of 30 mm
    // become 30 to 50 mm.
    if (Size.MaxSize.X < Size.MinSize.X)
        std::swap(Size.MinSize.X, Size.MaxSize.X);
    if (Size.MaxSize.Y < Size.MinSize.Y)
        std::swap(Size.MinSize.Y, Size.MaxSize.Y);
    return Size;
}

namespace
{
// The bounds of one axis of a cell from its attributes V, Lo and Hi: "any" is unbounded both ways, "above L" is
// at least L.
void ReadCellAxis(const HVXML_Node& Element, const HVString& V, const HVString& Low, const HVString& High,
                  double& Min, double& Max, int32_t& HasMin, int32_t& HasMax)
{
    // Most cells give no size at all.
    if (V.IsNull() and Low.IsNull() and High.IsNull())
    {
        // -1 together with a cleared flag marks a bound that is not set.
        Min = Max = -1;
        HasMin = HasMax = 0;
        return;
    }
    HVString Lo = Low;
    HVString Hi = High;
    // The trailing space is part of the prefix: "above 20 mm" leaves "20 mm" as the lower bound.
    static const HVString Above("above ");
    if (V == "any")
    {
        // "any" and "above" replace both ends, so explicit minimum and maximum attributes are
        // disregarded beside them.
        Lo = "min";
        Hi = "max";
    }
    else if (V.StartsWith(Above))
    {
        Hi = "max";
        Lo = V.GetRight(V.GetLength() - Above.GetLength());
    }
    // The plain size fills only the ends not given, whatever the order of the attributes: 30 mm
    // with a minimum of 20 mm gives 20 to 30 mm. With a minimum alone, the upper text stays null
    // and that end comes out as -1.
    if (Lo.IsNull())
        Lo = V;
    if (Hi.IsNull())
        Hi = V;
    // A bound below zero is no bound: it is left unflagged, not warned of.
    Min = SizeBound(Element, Lo, -1);
    Max = SizeBound(Element, Hi, -1);
    // Zero does not count as a bound either. The lower end of "any" is 1 mm and is therefore
    // flagged.
    HasMin = Min > 0;
    HasMax = Max > 0;
}
} // namespace

HVFO_CellSize HVFO_ReadCellSize(const HVXML_Node& Element)
{
    // The first three names feed the width axis and the last three the height axis; the indexes
    // into Values below rely on this order.
    static const char* const Names[] = {"width", "min_width", "max_width", "height", "min_height", "max_height"};
    HVString Values[6];
    CollectAttributes(Element, Names, Values);
    HVFO_CellSize Size;
    ReadCellAxis(Element, Values[0], Values[1], Values[2], Size.MinWidth, Size.MaxWidth, Size.HasMinWidth,
                 Size.HasMaxWidth);
    ReadCellAxis(Element, Values[3], Values[4], Values[5], Size.MinHeight, Size.MaxHeight, Size.HasMinHeight,
                 Size.HasMaxHeight);
    return Size;
}

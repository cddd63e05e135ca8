/*
 * Checks how attribute texts become formatting values, from single lengths, colours and break
 * codes up to the complete style of an element and the size limits of boxes and cells. The parse
 * functions are called directly with a current or fallback value, which shows whether a text was
 * used or refused. Tests of whole elements go through AppliedStyle, which applies the attributes
 * one level below a parent with a known indent, so relative values and inheritance have a fixed
 * starting point. The tests of extreme values also capture the debug log, because a value forced
 * into range has to be reported while an ordinary one must stay silent.
 */
#include "lib/documents/HVFO_ParseDocument_StandardOptions.h"

#include "lib/core/HV_Exception.h"
#include "lib/documents/HVFO_FormattingOptions.h"
#include "lib/xml/HVXML_Node.h"

#include "HVFO_FormattingTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace
{
// The style of an element with the given attributes, read inside a parent that set the block left indent to
// 10 mm.
struct AppliedStyle
{
    explicit AppliedStyle(const std::string& Attributes, int Kind = HVPICCanvas::dkScreen)
        : Canvas(Kind), Factory(Canvas, false), Element("<e " + Attributes + "/>")
    {
        // The indent is set on the parent's level before the push, so the element starts from 10
        // mm and "+ 0.4 in" gives 20.16. The element's level is not popped here, which lets
        // Child() push another one on top of it.
        Factory.SetBlockLeftIndent(10, true);
        Factory.PushLevel();
        HVFO_ApplyStandardAttributes(*Element, Factory);
        Options = Factory.GetFormattingOptions();
    }
    // Points into the Options member, so the result is valid only as long as this object lives.
    const HVFO_FormattingOptions::OptionsRef1Type* operator->() const { return &Options.GetStyle(); }
    // The style a child element without attributes starts from.
    HVFO_FormattingOptions Child()
    {
        // The level is pushed only to read what a child would inherit and popped again at once, so
        // the factory is back at the element's level and the call can be repeated.
        Factory.PushLevel();
        HVFO_FormattingOptions ChildOptions = Factory.GetFormattingOptions();
        Factory.PopLevel();
        return ChildOptions;
    }

    FormattingTestCanvas Canvas;
    HVFO_FormattingOptionsFactory Factory;
    TestElement Element;
    HVFO_FormattingOptions Options;
};
} // namespace

TEST(HVFO_StandardAttributes, ParsesLengthsInEveryForm)
{
    // A blank after the sign decides the meaning. "+ 0.4 in" adds 10.16 mm to the current 10,
    // while "+0.4 in" is simply 10.16. Percentages refer to the current value, so "150%" and "+ 50
    // %" both give 15. With plAbsoluteOnly a relative text is refused and the current value stays.
    // There is no default unit, which is why "1" is unusable, but words after a valid unit are
    // ignored.
    const struct
    {
        const char* Text;
        int Flags;
        double Expected;
    } Cases[] = {
        {"24 pt", 0, 24 * 25.4 / 72},
        {"1 in", 0, 25.4},
        {"1in", 0, 25.4},
        {"2.5cm", 0, 25},
        {"7 mm trailing words", 0, 7},
        {"-5 mm", 0, -5},
        {"+ 36 pt", 0, 10 + 12.7},
        {"- 2 pt", 0, 10 - 2 * 25.4 / 72},
        {"+ 0.4 in", 0, 10 + 10.16},
        {"+0.4 in", 0, 10.16},
        {"150%", 0, 15},
        {"+ 50 %", 0, 15},
        {"- 50 %", 0, 5},
        {"+ 0.4 in", plAbsoluteOnly, 10},
        // Unusable texts keep the current value.
        {"1", 0, 10},
        {"", 0, 10},
        {"  x", 0, 10},
        {"mm", 0, 10},
        {"12 furlongs", 0, 10},
        {"1e5e5 mm", 0, 10},
    };
    for (const auto& Case : Cases)
        EXPECT_NEAR(HVFO_ParseLength(Case.Text, 10, Case.Flags), Case.Expected, 1e-9) << Case.Text;
}

TEST(HVFO_StandardAttributes, ParsesColoursNumbersAndBreaks)
{
    // A colour that none of the expected results equals by chance, so getting it back proves that
    // the text was refused.
    const HVRColor Current(1, 2, 3);
    EXPECT_EQ(HVFO_ParseColor("#FF0000", Current), HVRColor(255, 0, 0));
    EXPECT_EQ(HVFO_ParseColor("#0a0B0c", Current), HVRColor(10, 11, 12));
    EXPECT_EQ(HVFO_ParseColor("#GG0000", Current), Current);
    // Has six characters after the sign, as a valid colour has, so checking the length is not
    // enough. A number parser that accepts a minus would let it through.
    EXPECT_EQ(HVFO_ParseColor("#-10000", Current), Current);
    EXPECT_EQ(HVFO_ParseColor("", Current), Current);
    EXPECT_EQ(HVFO_ParseColor("Red", Current), HVRColor(255, 0, 0));
    EXPECT_EQ(HVFO_ParseColor("red", Current), HVRColor(255, 0, 0));
    // An unknown name gives black, unlike a malformed # value, which keeps the current colour.
    EXPECT_EQ(HVFO_ParseColor("not a colour", Current), HVRColor(0, 0, 0));

    // The arguments after the text are the lower bound, the default and the upper bound. Numbers
    // out of range move to the nearer bound, while a text that is no number gives the default.
    EXPECT_EQ(HVFO_ParseClampedReal("0", 0.1, 1.0, 1000), 0.1);
    EXPECT_EQ(HVFO_ParseClampedReal("5000", 0.1, 1.0, 1000), 1000);
    EXPECT_EQ(HVFO_ParseClampedReal("1.5", 0.1, 1.0, 1000), 1.5);
    EXPECT_EQ(HVFO_ParseClampedReal("double", 0.1, 1.0, 1000), 1.0);
    // The C library reads "nan" as a number, and a NaN compares false with both bounds, so
    // clamping alone would let it pass into the layout.
    EXPECT_EQ(HVFO_ParseClampedReal("nan", 0.1, 1.0, 1000), 1.0);

    EXPECT_EQ(HVFO_ParseBreakCode("oddpage", 2), 5);
    EXPECT_EQ(HVFO_ParseBreakCode("never", 2), 1);
    // Keywords are case sensitive. "page" would give 3, so the 2 is the current value kept.
    EXPECT_EQ(HVFO_ParseBreakCode("Page", 2), 2);

    EXPECT_EQ(HVFO_ParseSizeBound("min", 7), 1.0);
    EXPECT_EQ(HVFO_ParseSizeBound("max", 7), HVFO_UnboundedSize);
    // A relative size is not accepted as a bound: the result is the fallback 7, not 9.
    EXPECT_EQ(HVFO_ParseSizeBound("+ 2 mm", 7), 7);
}

TEST(HVFO_StandardAttributes, RouteEveryAttributeToItsField)
{
    // One element carries many attributes at once, so a value routed to the wrong field is likely
    // to disturb another expectation. pageid and src are not formatting attributes and have to
    // pass through without a failure.
    AppliedStyle Style("block_space_before='1 in' block_left_indent='+ 0.4 in' font_weight='bold'"
                       " font_height='+ 2 pt' font_italic='true' font_underline='yes' font_family='monospace'"
                       " text_color='#FF0000' background_color='Cream' line_spacing='5000'"
                       " block_break_before='page' block_break_after='sideways' cell_margin='2 mm'"
                       " cell_border_thickness='150%' cell_border_color='Red' cell_top_border_color='#0000ff'"
                       " word_break_after='never' line_vertical_alignment='subscript' link_target='#x'"
                       " line_preformatted='true' block_keep_together='TRUE' pageid='p1' src='a.png'");
    EXPECT_DOUBLE_EQ(Style->BlockSpaceBefore, 25.4);
    EXPECT_DOUBLE_EQ(Style->BlockLeftIndent, 20.16);
    EXPECT_EQ(Style->Font.GetWeight(), 700);
    // "+ 2 pt" is added to the 12 pt the element starts from.
    EXPECT_FLOAT_EQ(Style->Font.GetPoints(), 14);
    EXPECT_TRUE(Style->Font.GetItalic());
    // Only "true" switches a flag on. "yes" leaves the underline off, and the upper case "TRUE"
    // for block_keep_together has no effect either.
    EXPECT_EQ(Style->FontUnderline, 0);
    EXPECT_EQ(Style->Font.GetFaceName(), HVString("Courier New"));
    EXPECT_EQ(Style->TextColor, HVRColor(255, 0, 0));
    EXPECT_EQ(Style->BackgroundColor, HVRColor(255, 251, 240));
    // The spacing of 5000 is cut to its upper bound, not refused.
    EXPECT_EQ(Style->LineSpacing, 1000);
    EXPECT_EQ(Style->BlockBreakBefore, 3);
    // "sideways" is no break keyword, so the field keeps the value it had.
    EXPECT_EQ(Style->BlockBreakAfter, 0);
    // cell_margin is a shorthand that reaches the margins of the separate sides.
    EXPECT_EQ(Style->CellLeftMargin, 2);
    EXPECT_EQ(Style->CellTopMargin, 2);
    EXPECT_EQ(Style->CellBottomMargin, 2);
    // A percentage needs something to work on: 150% of the initial thickness 0 is still 0.
    EXPECT_EQ(Style->CellRightBorderThickness, 0);
    EXPECT_EQ(Style->CellLeftBorderColor, HVRColor(255, 0, 0));
    EXPECT_EQ(Style->CellBottomBorderColor, HVRColor(255, 0, 0));
    // The attribute for the top side comes after the shorthand and replaces its red on this side
    // alone.
    EXPECT_EQ(Style->CellTopBorderColor, HVRColor(0, 0, 255));
    EXPECT_EQ(Style->WordBreakAfter, 1);
    EXPECT_EQ(Style->LineVerticalAlignment, 2);
    EXPECT_EQ(Style->LinkTarget, HVString("#x"));
    EXPECT_TRUE(Style->LinePreformatted);
    EXPECT_FALSE(Style->BlockKeepTogether);
}

TEST(HVFO_StandardAttributes, LocalValuesAreNotInheritedAndIdsAlwaysAre)
{
    // The element mixes prefixed and plain attributes, so both kinds of inheritance show up in one
    // child.
    AppliedStyle Style("local_font_weight='bold' font_italic='true' local_id='here' local_block_left_indent='5 mm'");
    EXPECT_EQ(Style->Font.GetWeight(), 700);
    EXPECT_EQ(Style->BlockLeftIndent, 5);
    const HVFO_FormattingOptions Child = Style.Child();
    EXPECT_EQ(Child.GetStyle().Font.GetWeight(), 400);
    EXPECT_TRUE(Child.GetStyle().Font.GetItalic());
    // The child gets the parent's 10 mm, not the local 5 and not an initial value, so a local
    // value hides the inherited one without replacing it for the children.
    EXPECT_EQ(Child.GetStyle().BlockLeftIndent, 10);
    // The "local_" prefix makes no difference for an id: it still becomes part of the path that
    // children see.
    EXPECT_EQ(Child.GetIdPath().IdPath, HVString("{here}"));
}

TEST(HVFO_StandardAttributes, OnlyTheDialectsNamesAreStandardAttributes)
{
    // The reader takes every attribute that is none for itself: the answer must hold for names near the
    // dialect's, with and without the "local_" prefix.
    const struct
    {
        const char* Attribute;
        bool Standard;
    } Cases[] = {
        {"id='a'", true},
        {"local_id='a'", true},
        {"cell_bottom_border_thickness='1 mm'", true},
        {"local_block_vertical_justification='top'", true},
        {"toc='true'", false},
        {"pageid='p'", false},
        {"local_='x'", false},
        {"local_toc='true'", false},
        {"justificationx='left'", false},
        {"Justification='left'", false},
        {"cell_bottom_border_thickness_and_more='1 mm'", false},
    };
    // The refused names probe the lookup. "justificationx" and the overlong border name begin with
    // a valid name, "Justification" differs only in case, and "local_" leaves nothing once the
    // prefix is removed. A comparison of beginnings alone would accept some of them.
    for (const auto& Case : Cases)
    {
        FormattingTestCanvas Canvas;
        HVFO_FormattingOptionsFactory Factory(Canvas, false);
        const TestElement Element(std::string("<e ") + Case.Attribute + "/>");
        // Attributes are child nodes in this tree. The element has one attribute and no content,
        // so its first child is that attribute.
        const HVXML_Node* Attribute = (*Element).GetFirstChild();
        ASSERT_TRUE(Attribute) << Case.Attribute;
        EXPECT_EQ(HVFO_ApplyStandardAttribute(*Attribute, *Element, Factory), Case.Standard) << Case.Attribute;
    }
}

TEST(HVFO_StandardAttributes, ShorthandsAndTheirPartsFollowAttributeOrder)
{
    // The shorthand sets the block and the line justification, and attributes are applied in the
    // order written. A part given after the shorthand wins for its own field: left is 0 and centre
    // is 1. Given before it, the part is overwritten.
    AppliedStyle ShorthandFirst("justification='center' block_justification='left'");
    EXPECT_EQ(ShorthandFirst->BlockJustification, 0);
    EXPECT_EQ(ShorthandFirst->LineJustification, 1);
    AppliedStyle ShorthandLast("block_justification='left' justification='center'");
    EXPECT_EQ(ShorthandLast->BlockJustification, 1);
    EXPECT_EQ(ShorthandLast->LineJustification, 1);
    AppliedStyle Vertical("vertical_justification='bottom'");
    EXPECT_EQ(Vertical->BlockVerticalJustification, 2);
}

TEST(HVFO_StandardAttributes, HyperlinkColourOnlyOnScreens)
{
    // The same attribute is read for three kinds of canvas. On the printer and the memory bitmap
    // it is ignored, so the text keeps its black.
    AppliedStyle Screen("hyperlink_text_color='#0000FF'", HVPICCanvas::dkScreen);
    EXPECT_EQ(Screen->TextColor, HVRColor(0, 0, 255));
    AppliedStyle Printer("hyperlink_text_color='#0000FF'", HVPICCanvas::dkPrinter);
    EXPECT_EQ(Printer->TextColor, HVRColor(0, 0, 0));
    AppliedStyle Bitmap("hyperlink_text_color='#0000FF'", HVPICCanvas::dkMemoryBitmap);
    EXPECT_EQ(Bitmap->TextColor, HVRColor(0, 0, 0));
}

TEST(HVFO_StandardAttributes, KeywordsOutsideTheirSetAreConsistencyFailures)
{
    // A named object, so it lasts until the end of the test and spans both throwing statements.
    // Unlike an unreadable length or break code, which keeps the current value, a keyword outside
    // these sets raises an exception.
    const ExpectedAssertions AssertionsUnderTest;
    EXPECT_THROW(AppliedStyle("line_justification='justified'"), HVException);
    EXPECT_THROW(AppliedStyle("font_family='fantasy'"), HVException);
}

TEST(HVFO_StandardAttributes, ReadsBoxSizes)
{
    // Twice as wide as high, so an aspect ratio of 2 in the results can only come from here.
    const HVPoint2DDouble Natural(40, 20);
    const struct
    {
        const char* Attributes;
        double MinX, MaxX, MinY, MaxY, Aspect;
    } Cases[] = {
        {"", 40, 40, 20, 20, -1},
        {"height='5 mm'", 40, 40, 20, 20, -1},
        {"width='20 mm'", 20, 20, 0, 0, 2},
        {"width='20 mm' height='1 cm'", 20, 20, 10, 10, -1},
        {"min_width='30 mm'", 30, 30, 0, 0, 2},
        {"min_width='30 mm' max_width='10 mm'", 10, 30, 0, 0, 2},
        {"width='max' min_width='min' height='x'", 1, HVFO_UnboundedSize, 20, 20, -1},
        {"width='+ 5 mm'", 40, 40, 0, 0, 2},
    };
    // An aspect ratio of -1 means that the height does not follow the width. With a width alone
    // the height bounds are 0 and the ratio is 40 / 20 = 2. A height attribute ends this even if
    // its text is unreadable, and the natural 20 is used then. A height without a width is
    // ignored. Bounds given the wrong way round are swapped, so 30 and 10 become 10 to 30. A
    // relative width falls back to the natural 40, but the height still follows the ratio.
    for (const auto& Case : Cases)
    {
        const HVFO_BoxSize Size = HVFO_ReadBoxSize(*TestElement(std::string("<img ") + Case.Attributes + "/>"),
                                                   Natural, HVPoint2DDouble(0, 0));
        EXPECT_EQ(Size.MinSize.X, Case.MinX) << Case.Attributes;
        EXPECT_EQ(Size.MaxSize.X, Case.MaxX) << Case.Attributes;
        EXPECT_EQ(Size.MinSize.Y, Case.MinY) << Case.Attributes;
        EXPECT_EQ(Size.MaxSize.Y, Case.MaxY) << Case.Attributes;
        EXPECT_EQ(Size.AspectRatio, Case.Aspect) << Case.Attributes;
    }
}

TEST(HVFO_StandardAttributes, ReadsCellSizes)
{
    const double Max = HVFO_UnboundedSize;
    // A size of -1 goes with a cleared flag and means that no bound was given, which is different
    // from an unbounded maximum with its flag set. "above 2 in" sets a minimum of 50.8 mm and
    // leaves the maximum open. With "any" the minimum is 1, and the separate min_width of 3 mm is
    // not used. A width with the "local_" prefix is not read at all.
    const struct
    {
        const char* Attributes;
        double MinWidth, MaxWidth;
        int HasMin, HasMax;
    } Cases[] = {
        {"", -1, -1, 0, 0},
        {"width='auto'", -1, -1, 0, 0},
        {"width='above auto'", -1, Max, 0, 1},
        {"width='any' min_width='3 mm'", 1, Max, 1, 1},
        {"width='above 2 in'", 50.8, Max, 1, 1},
        {"width='0.5 in'", 12.7, 12.7, 1, 1},
        {"min_width='1 cm'", 10, -1, 1, 0},
        {"local_width='1 cm'", -1, -1, 0, 0},
    };
    for (const auto& Case : Cases)
    {
        // A fixed height is added to each case to show that the height is read independently of
        // what the width says.
        const HVFO_CellSize Size =
            HVFO_ReadCellSize(*TestElement(std::string("<cell ") + Case.Attributes + " height='2 mm'/>"));
        EXPECT_NEAR(Size.MinWidth, Case.MinWidth, 1e-9) << Case.Attributes;
        EXPECT_NEAR(Size.MaxWidth, Case.MaxWidth, 1e-9) << Case.Attributes;
        EXPECT_EQ(Size.HasMinWidth, Case.HasMin) << Case.Attributes;
        EXPECT_EQ(Size.HasMaxWidth, Case.HasMax) << Case.Attributes;
        EXPECT_EQ(Size.MinHeight, 2) << Case.Attributes;
        EXPECT_TRUE(Size.HasMinHeight and Size.HasMaxHeight) << Case.Attributes;
    }
}

// Font sizes have limits of their own, 1 to 1000 points. "- 200 pt" is taken from the initial 12
// pt, falls below zero and ends at 1.
TEST(HVFO_StandardAttributes, LengthsBeyondWhatALayoutCanUseAreKeptInRangeWithAWarning)
{
    // The parent's block left indent is 10 mm. Indents may hang to the left; spaces, margins, borders and font
    // sizes may not go below their floor.
    const double Longest = HVFO_LongestLength;
    using Style = HVFO_FormattingOptions::OptionsRef1Type;
    // The field is held as a pointer to member, so one loop can check different fields. "1e999 mm"
    // is too large for a double and must still end at the longest length. The bound itself is
    // allowed: 10000 mm is kept without a warning, while 2e4 mm is cut to 10000 and reported. "- 5
    // mm" is relative and gives 10 - 5 = 5, whereas "-20 mm" is an absolute indent.
    const struct
    {
        const char* Attributes;
        double Style::*Field;
        double Expected;
        bool Warned;
    } Cases[] = {
        {"block_left_indent='1e308 mm'", &Style::BlockLeftIndent, Longest, true},
        {"block_left_indent='-1e308 mm'", &Style::BlockLeftIndent, -Longest, true},
        {"block_left_indent='1e999 mm'", &Style::BlockLeftIndent, Longest, true},
        {"block_left_indent='- 5 mm'", &Style::BlockLeftIndent, 5, false},
        {"block_left_indent='-20 mm'", &Style::BlockLeftIndent, -20, false},
        {"line_first_indent='-3 mm'", &Style::LineFirstIndent, -3, false},
        {"line_subsequent_indent='2e4 mm'", &Style::LineSubsequentIndent, Longest, true},
        {"block_space_before='-1 mm'", &Style::BlockSpaceBefore, 0, true},
        {"block_space_after='1e300 in'", &Style::BlockSpaceAfter, Longest, true},
        {"cell_margin='-50 mm'", &Style::CellBottomMargin, 0, true},
        {"cell_top_margin='1e308 mm'", &Style::CellTopMargin, Longest, true},
        {"cell_border_thickness='1e308 mm'", &Style::CellRightBorderThickness, Longest, true},
        {"local_cell_left_margin='10000 mm'", &Style::CellLeftMargin, Longest, false},
    };
    for (const auto& Case : Cases)
    {
        // Has to exist before the style is built, because the attributes are read, and warnings
        // written, in its constructor.
        DebugLogCapture Log;
        const AppliedStyle S(Case.Attributes);
        // The arrow operator is called by name because ->* does not go through an overloaded ->.
        EXPECT_EQ(Case.Expected, (*S.operator->()).*Case.Field) << Case.Attributes;
        const std::string Logged = Log.Finish();
        // Comparing the two truth values catches a needless warning as well as an absent one.
        EXPECT_EQ(Case.Warned, Logged.find("beyond the lengths a document can have") != std::string::npos)
            << Case.Attributes << Logged;
    }

    // Font sizes, in points.
    for (const auto& [Attributes, Points] : {std::pair<const char*, double>{"font_height='0 pt'", 1},
                                             {"font_height='-20 pt'", 1},
                                             {"font_height='1e30 pt'", 1000},
                                             {"font_height='- 200 pt'", 1},
                                             {"font_height='72 pt'", 72}})
        EXPECT_NEAR(Points, AppliedStyle(Attributes)->Font.GetPoints(), 1e-3) << Attributes;

    DebugLogCapture Log;
    // The object is built only for the warning it writes and is gone at the end of the statement.
    // The element is called "e" in the message because AppliedStyle gives it that name.
    AppliedStyle("block_space_before='1e308 mm'");
    EXPECT_NE(std::string::npos,
              Log.Finish().find("The attribute \"block_space_before\" of the element \"e\" has the value \"1e308 mm\", "
                                "beyond the lengths a document can have (0 mm to 10000 mm). The document is laid out "
                                "with 10000 mm."));
}

TEST(HVFO_StandardAttributes, SizesBeyondWhatALayoutCanUseAreKeptInRange)
{
    const HVFO_BoxSize Box = HVFO_ReadBoxSize(*TestElement("<img width='1e308 mm' height='-4 mm'/>"),
                                              HVPoint2DDouble(10, 10), HVPoint2DDouble(0, 0));
    EXPECT_EQ(HVFO_LongestLength, Box.MinSize.X);
    EXPECT_EQ(HVFO_LongestLength, Box.MaxSize.X);
    EXPECT_EQ(0, Box.MinSize.Y);
    // Only the stated length is cut to the range. The open maximum that "above" brings stays
    // unbounded and is not reduced to the longest length.
    const HVFO_CellSize Cell = HVFO_ReadCellSize(*TestElement("<c width='above 1e308 mm' height='1e400 mm'/>"));
    EXPECT_TRUE(Cell.HasMinWidth);
    EXPECT_EQ(HVFO_LongestLength, Cell.MinWidth);
    EXPECT_EQ(HVFO_UnboundedSize, Cell.MaxWidth);
    EXPECT_EQ(HVFO_LongestLength, Cell.MaxHeight);
    // "max" stays unbounded, and a cell without sizes is not warned of.
    DebugLogCapture Log;
    // The capture starts after the oversized reads above, so their warnings cannot appear in this
    // log.
    const HVFO_CellSize Free = HVFO_ReadCellSize(*TestElement("<c width='any'/>"));
    EXPECT_EQ(HVFO_UnboundedSize, Free.MaxWidth);
    EXPECT_FALSE(Free.HasMinHeight);
    EXPECT_EQ(std::string::npos, Log.Finish().find("WARNING"));
}

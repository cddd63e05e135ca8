/*
 * Checks how ordered and unordered lists become paragraphs with a bullet and an indented group,
 * and how label templates are filled in. The first two tests transform list fragments and compare
 * them with text built by Item; the last one calls the list context directly.
 */
#include "lib/documents/HVRPT_ListRules.h"
#include "tests/documents/ReportTestSupport.h"

namespace {

// Expected markup for one list item: the first paragraph carries the label, and Rest holds
// whatever follows it. The indented group is written even when Rest is empty.
std::string Item(const std::string& Label, const std::string& Text, const std::string& Rest = "")
{
    return "<hvfo_para line_first_indent = '0 in' line_subsequent_indent = '0.35 in'>\n"
           "<hvfo_bullet width = '0.35 in'>" +
           Label + "</hvfo_bullet>\n" + Text + "\n</hvfo_para>\n<hvfo_blockgroup block_left_indent='+ 0.35 in'>\n" +
           Rest + "</hvfo_blockgroup>\n";
}

} // namespace

TEST(HVRPT_ListRules, OrderedListsNumberTheirItemsAndNestedListsCountAgain)
{
    // The inner list starts at 1 again, and the outer one goes on with 3 afterwards, so each list
    // must keep its own count.
    const std::string Output = TransformFragment(
        "<orderedlist><listitem><para>one</para></listitem>"
        "<listitem><para>two</para><para>more</para><orderedlist><listitem><para>inner</para></listitem>"
        "<listitem><para>inner 2</para></listitem></orderedlist></listitem>"
        "<listitem><para>three</para></listitem></orderedlist>");
    EXPECT_EQ(Item("1.", "one") +
                  Item("2.", "two",
                       "<hvfo_para>\nmore\n</hvfo_para>\n" + Item("1.", "inner") + Item("2.", "inner 2")) +
                  Item("3.", "three"),
              Output);
}

TEST(HVRPT_ListRules, UnorderedListsUseTheRoundBulletAndIdsEncloseTheirElement)
{
    const std::string Bullet = "<hvfo_symbol name='bullet_round_solid'/>";
    // An id adds an enclosing group around the list or the item; the second item has none and gets
    // no group.
    EXPECT_EQ("<hvfo_blockgroup id='l'><hvfo_blockgroup id='i'>\n" + Item(Bullet, "a") + "</hvfo_blockgroup>" +
                  Item(Bullet, "b") + "</hvfo_blockgroup>",
              TransformFragment("<unorderedlist id='l'><listitem id='i'><para>a</para></listitem>"
                                "<listitem><para>b</para></listitem></unorderedlist>"));

    // The first paragraph's own id stays on its paragraph.
    EXPECT_NE(std::string::npos,
              TransformFragment("<orderedlist><listitem><para id='p'>a</para></listitem></orderedlist>")
                  .find("line_subsequent_indent = '0.35 in' id='p'>\n"));
}

TEST(HVRPT_ListRules, LabelTemplatesNumberInDigitsOrLetters)
{
    // The character after the field name selects digits or letters and their case. Past 26 the
    // letter is doubled, so 28 = 26 + 2 gives BB, not AB. A field with an unknown name stays as it
    // is, braces included.
    HVRPT_ListContext List("({ItemNumber A}|{itemnumber a}|{ItemNumber 1}|{Other x})");
    List.ItemNumber = 28;
    EXPECT_EQ(HVString("(BB|bb|28|{Other x})"), List.MakeLabel());
    List.ItemNumber = 1;
    EXPECT_EQ(HVString("1."), HVRPT_ListContext(HVRPT_GetOrderedListLabel()).MakeLabel());
}

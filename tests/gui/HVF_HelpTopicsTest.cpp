/*
 * Checks help topics from their text form to their collection and sorting. Topic lists such as
 * "Keys,5" are written by appending and read back by giving them to a glyph, which answers a
 * dispatched key help message with its topics. The message gathers topics along the glyph tree,
 * and its iterator returns them in the order they were added. Sorting is separate and uses the
 * number first, then the serial number a topic gets when created.
 */
#include "lib/gui/HVF_HelpTopics.h"

#include "lib/gui/HVF_Message.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The topics a glyph with this topic list gives a help message, as "name number" texts.
std::vector<std::string> CollectedTopics(const char* TopicList)
{
    Glyph G;
    G.AddHelpTopics(TopicList);
    HVFKeyHelpMessage Message;
    G.Dispatch(Message);
    std::vector<std::string> Topics;
    for (HVReadOnlyIterator<HVF_Help_TopicType> It = Message.GetTopicIterator(); It.IsValid(); It.Advance())
        Topics.push_back(std::string(It->Topic.GetChars()) + " " + std::to_string(It->Number));
    return Topics;
}

TEST(HelpTopicsTest, AppendingWritesNumbersOnlyWhenNotZero)
{
    HVString List;
    HVF_Help_AppendTopic(List, "Intro", 0);
    EXPECT_EQ(List, HVString("Intro"));
    HVF_Help_AppendTopic(List, "Keys", 5);
    HVF_Help_AppendTopic(List, "Back", -3);
    // A zero number is left out with its comma, as for Intro, while a negative one keeps its sign.
    // The semicolon goes before a new topic only when the list already has text.
    EXPECT_EQ(List, HVString("Intro;Keys,5;Back,-3"));
}

TEST(HelpTopicsTest, TopicListsAreParsedIntoTopicsInTextOrder)
{
    struct Case
    {
        const char* TopicList;
        std::vector<std::string> Topics;
    };
    // Fields after the name are read left to right: in "C,x,2" the x leaves the number at 0 and
    // the 2 then sets it. An empty field changes nothing, so "A,,3" gives 3.
    const Case Cases[] = {
        {"Intro;Keys,12;Mouse,x", {"Intro 0", "Keys 12", "Mouse 0"}},
        {"A;B,3;C,x,2", {"A 0", "B 3", "C 2"}},
        // The last number counts; signs are numbers; a field that is not a whole number gives -9999.
        {"A,4,7;B,-2;C,+6;D,1.5;E,e", {"A 7", "B -2", "C 6", "D -9999", "E -9999"}},
        {"A,,3;B,", {"A 3", "B 0"}},
        {"", {}},
    };
    for (const Case& Each : Cases)
        EXPECT_EQ(CollectedTopics(Each.TopicList), Each.Topics) << Each.TopicList;
}

TEST(HelpTopicsTest, GlyphsAddTheirTopicsInTheFirstPassOnly)
{
    RecordingTree Tree;
    RecordingGlyph* Child = Tree.Add(Tree.Root, "C");
    Tree.Root->AddHelpTopic("Outer", 1);
    Child->AddHelpTopic("Inner", 2);
    HVFKeyHelpMessage Message;
    Tree.Root->Dispatch(Message);
    // Both glyphs see the message twice, yet there are two topics and not four. Outer comes first
    // because R1 precedes C1.
    EXPECT_EQ(Tree.Log.Trail(), "R1 C1 C2 R2");
    ASSERT_EQ(Message.GetNumberOfTopics(), 2);
    HVReadOnlyIterator<HVF_Help_TopicType> It = Message.GetTopicIterator();
    EXPECT_EQ(It->Topic, HVString("Outer"));
    It.Advance();
    EXPECT_EQ(It->Topic, HVString("Inner"));
}

TEST(HelpTopicsTest, TopicsOrderByNumberThenByCreation)
{
    const HVF_Help_TopicType Empty;
    EXPECT_EQ(Empty.SerialNumber, -9999);
    EXPECT_TRUE(Empty.Topic.IsNull());

    std::vector<HVF_Help_TopicType> Topics = {HVF_Help_TopicType("A", 0), HVF_Help_TopicType("B", 3),
                                              HVF_Help_TopicType("C", 2), HVF_Help_TopicType("D", 2)};
    EXPECT_LT(Topics[0].SerialNumber, Topics[1].SerialNumber);
    // std::sort is not stable, so C and D, both numbered 2, keep their order only because the
    // serial number breaks the tie.
    std::sort(Topics.begin(), Topics.end());
    std::string Order;
    for (const HVF_Help_TopicType& Topic : Topics)
        Order += Topic.Topic.GetChars();
    EXPECT_EQ(Order, "ACDB");
}

} // namespace

/*
 * Checks how a mnemonic letter is matched against a caption and how the glyph it belongs to is
 * found. A query message travels depth-first through the tree until a glyph with a matching
 * caption answers it, and that glyph may name another one, such as the field it labels. A query
 * takes one answer, which must not be null.
 */
#include "lib/gui/HVF_Mnemonic.h"

#include "tests/core/FailedAssertion.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MnemonicTest, MatchesTheFirstMarkedCharacterIgnoringCase)
{
    struct Case
    {
        const char* Caption;
        char Mnemonic;
        bool Matches;
    };
    // The letter asked for decides which ampersand counts. For 'c' the first hit is in &&Chips, a
    // literal ampersand, so the answer is no; for 'g' nothing in &&B fits and &Go matches.
    const Case Cases[] = {
        {"&Cancel", 'c', true},
        {"&Cancel", 'C', true},
        {"&Cancel", 'a', false},
        {"Select &All", 'a', true},
        {"Select &All", 's', false},
        {"Cancel", 'c', false},
        {"", 'c', false},
        // A literal ampersand followed by the letter; the later mark is not examined.
        {"Fish &&Chips &Cheese", 'c', false},
        {"Fish &&Chips &Cheese", 'h', false},
        {"A&&B &Go", 'g', true},
        {"Trailing &", 'x', false},
    };
    for (const Case& Each : Cases)
    {
        const HVFMnemonicQueryMessage Query(Each.Mnemonic);
        EXPECT_EQ(Query.MatchesMnemonic(Each.Caption), Each.Matches) << Each.Caption << " / " << Each.Mnemonic;
    }
}

// Answers a mnemonic query when its caption matches, naming the glyph it labels.
class CaptionGlyph : public RecordingGlyph
{
public:
    // Keeps only a pointer to the labelled glyph, which must stay alive as long as queries are
    // sent.
    CaptionGlyph(const std::string& Name, CallLog& Log, const char* aCaption, Glyph* aLabelled)
        : RecordingGlyph(Name, Log), Caption(aCaption), Labelled(aLabelled)
    {
    }
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override
    {
        // The base class logs the visit, which the trails below depend on.
        RecordingGlyph::HandleGenericMessage(Message, Phase);
        auto* Query = dynamic_cast<HVFMnemonicQueryMessage*>(&Message);
        // Without the handled check a second matching caption would trigger the assertion against
        // a second answer.
        if (Query and not Query->IsHandled() and Query->MatchesMnemonic(Caption))
            Query->SetHandlingGlyph(Labelled);
    }

private:
    HVString Caption;
    Glyph* Labelled;
};

TEST(MnemonicTest, TheTreeIsSearchedDepthFirstForTheOwner)
{
    RecordingTree Tree;
    RecordingGlyph* Group = Tree.Add(Tree.Root, "G");
    RecordingGlyph* Field = Tree.Add(Tree.Root, "F");
    Group->AddChild(new CaptionGlyph("O", Tree.Log, "&OK", Group));
    CaptionGlyph* Label = new CaptionGlyph("L", Tree.Log, "&Name", Field);
    Group->AddChild(Label);

    HVFMnemonicQueryMessage Query('n');
    Tree.Root->Dispatch(Query);
    ASSERT_TRUE(Query.IsHandled());
    EXPECT_EQ(Query.GetHandlingGlyph(), Field);
    // The base class still reports the glyph that handled the message, here the label, while the
    // query reports the field named by it.
    EXPECT_EQ(Query.HVFMessage::GetHandlingGlyph(), Label);
    EXPECT_EQ(Tree.Log.Trail(), "G1 O1 L1");

    Query.Reset();
    EXPECT_EQ(FailedAssertion([&] { Query.GetHandlingGlyph(); }), "HandlingGlyph");

    HVFMnemonicQueryMessage Nobody('z');
    Tree.Log.Clear();
    Tree.Root->Dispatch(Nobody);
    EXPECT_FALSE(Nobody.IsHandled());
    // With no answer, every descendant is visited and then revisited in reverse.
    EXPECT_EQ(Tree.Log.Trail(), "G1 O1 L1 F1 F2 L2 O2 G2");
}

TEST(MnemonicTest, ASecondAnswerFails)
{
    Glyph Target;
    HVFMnemonicQueryMessage Query('a');
    Query.SetHandlingGlyph(&Target);
    // The first answer already marked the query as handled, so even the same glyph is refused.
    EXPECT_EQ(FailedAssertion([&] { Query.SetHandlingGlyph(&Target); }), "not Handled");
    HVFMnemonicQueryMessage Unanswered('a');
    EXPECT_EQ(FailedAssertion([&] { Unanswered.SetHandlingGlyph(nullptr); }), "aHandlingGlyph");
}

} // namespace

/*
 * Checks the order in which each message router visits glyphs, and where a handled message stops.
 * A small tree of recording glyphs logs each visit as the glyph's name and the pass, 1 or 2, and
 * the tests compare that trail with a string. The routers differ in the path they choose: up the
 * parents, down the focus chain, down to a point, or through all descendants. The second pass
 * takes the same path backwards, unless a glyph handles the message first. The log keeps growing,
 * so it is cleared between two dispatches in one test.
 */
#include "lib/gui/HVF_MessageRouter.h"

#include "lib/gui/HVF_Message.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A glyph that asks the focus-path router to try its other children too.
class AlternativesGlyph : public RecordingGlyph, public HVFFocusPathMessageRouter::TryAlternativePaths
{
public:
    using RecordingGlyph::RecordingGlyph;
};

// R (0, 0, 100, 100) holds A (left half) and B (right half); A holds C (top) and D (bottom). The focus path is
// R, A, C.
class RouterTest : public ::testing::Test
{
protected:
    // The order of the Add calls matters: A comes before B and C before D, and the depth-first
    // trails rely on it. On the focus path, too, it is the first child of each parent that is
    // used.
    RouterTest()
    {
        A = Tree.Add(Tree.Root, "A");
        B = Tree.Add(Tree.Root, "B");
        C = Tree.Add(A, "C");
        D = Tree.Add(A, "D");
        Tree.Root->Place(0, 0, 100, 100);
        A->Place(0, 0, 50, 100);
        B->Place(50, 0, 50, 100);
        C->Place(0, 0, 50, 50);
        D->Place(0, 50, 50, 50);
    }

    std::string Trail() const { return Tree.Log.Trail(); }

    RecordingTree Tree;
    RecordingGlyph* A;
    RecordingGlyph* B;
    RecordingGlyph* C;
    RecordingGlyph* D;
};

TEST_F(RouterTest, NotificationsGoUpToTheRootAndBackDown)
{
    HVFNotificationMessage Message;
    C->Dispatch(Message);
    // The start glyph C is not visited itself; the walk begins at its parent.
    EXPECT_EQ(Trail(), "A1 R1 R2 A2");
    EXPECT_FALSE(Message.IsHandled());

    Tree.Log.Clear();
    HVFNotificationMessage AtRoot;
    Tree.Root->Dispatch(AtRoot);
    // The root has no parent, so nobody is asked.
    EXPECT_EQ(Trail(), "");

    Tree.Log.Clear();
    A->HandleInPass = 2;
    HVFNotificationMessage Handled;
    C->Dispatch(Handled);
    // A is the last stop of the second pass anyway, so the trail is no shorter than before; only
    // the handling glyph shows the difference.
    EXPECT_EQ(Trail(), "A1 R1 R2 A2");
    EXPECT_EQ(Handled.GetHandlingGlyph(), A);
}

TEST_F(RouterTest, FocusPathGoesDownTheFocusChainAndBack)
{
    HVFCommandMessage Message;
    Tree.Root->Dispatch(Message);
    EXPECT_EQ(Trail(), "R1 A1 C1 C2 A2 R2");

    // Handled in the first pass: nobody gets the second.
    Tree.Log.Clear();
    C->HandleInPass = 1;
    HVFCommandMessage Stopped;
    Tree.Root->Dispatch(Stopped);
    EXPECT_EQ(Trail(), "R1 A1 C1");
    EXPECT_EQ(Stopped.GetHandlingGlyph(), C);

    // Started below the root, the walk ends at the start glyph.
    Tree.Log.Clear();
    C->HandleInPass = 0;
    HVFUpdateMessage FromA;
    A->Dispatch(FromA);
    EXPECT_EQ(Trail(), "A1 C1 C2 A2");
}

TEST_F(RouterTest, KeyAtARootWithoutFocusChildVisitsOnlyTheRoot)
{
    Tree.Root->SetFocusChild(nullptr);
    HVFDownKeyMessage Key('a', false, false, false);
    Tree.Root->Dispatch(Key);
    EXPECT_EQ(Trail(), "R1 R2");
}

TEST_F(RouterTest, AlternativePathsOfferAnUnhandledMessageToTheOtherChildren)
{
    // R holds X, which asks for alternatives; X's focus child is F, its other children G (with child G1 on its
    // focus path) and H.
    RecordingTree Alternatives;
    AlternativesGlyph* X = new AlternativesGlyph("X", Alternatives.Log);
    Alternatives.Root->AddChild(X);
    Alternatives.Add(X, "F");
    RecordingGlyph* G = Alternatives.Add(X, "G");
    Alternatives.Add(G, "J");
    RecordingGlyph* H = Alternatives.Add(X, "H");

    HVFCommandMessage Unhandled;
    Alternatives.Root->Dispatch(Unhandled);
    // X2 comes back unhandled, so X's other children are tried in turn, each with its own focus
    // path: G and J, then H. F is not asked again, and R gets its second pass last.
    EXPECT_EQ(Alternatives.Log.Trail(), "R1 X1 F1 F2 X2 G1 J1 J2 G2 H1 H2 R2");

    Alternatives.Log.Clear();
    G->HandleInPass = 2;
    HVFCommandMessage Handled;
    Alternatives.Root->Dispatch(Handled);
    // Handling in G's second pass leaves out both H and R2.
    EXPECT_EQ(Alternatives.Log.Trail(), "R1 X1 F1 F2 X2 G1 J1 J2 G2");
    EXPECT_EQ(Handled.GetHandlingGlyph(), G);
    (void)H;
}

TEST_F(RouterTest, TargetPointRouterFollowsTheChildrenUnderThePoint)
{
    struct Case
    {
        HVFPoint Target;
        const char* Trail;
    };
    // For (10, 60), x lies in A (0 to 49) and y in D (50 to 99), hence R, A, D. A point outside
    // the children leaves only the root.
    const Case Cases[] = {
        {HVFPoint(10, 60), "R1 A1 D1 D2 A2 R2"},
        // The right edge of A lies outside it.
        {HVFPoint(50, 10), "R1 B1 B2 R2"},
        {HVFPoint(200, 200), "R1 R2"},
    };
    for (const Case& Each : Cases)
    {
        Tree.Log.Clear();
        HVFTargetPointMessageRouter Router(Each.Target);
        HVFGenericMessage Message;
        Tree.Root->Dispatch(Message, &Router);
        EXPECT_EQ(Trail(), Each.Trail) << Each.Target.X << ", " << Each.Target.Y;
    }
}

TEST_F(RouterTest, MouseMessagesGoToTheirPointAndNestedRoutingsKeepTheirOwn)
{
    bool Nested = false;
    A->OnVisit = [&](HVFMessage&, bool Phase) {
        // Phase is true in the second pass, so the inner click is sent once, while the outer one
        // is between A and C.
        if (Phase or Nested)
            return;
        Nested = true;
        HVFLeftUpMouseMessage Inner(60, 10, false, false, false);
        Tree.Root->Dispatch(Inner);
    };
    HVFLeftDownMouseMessage Click(10, 10, false, false, false);
    Tree.Root->Dispatch(Click);
    // The inner routing R1 B1 B2 R2 runs to its end inside A1. The outer one then goes on to C,
    // which it could not do if the inner point (60, 10) had replaced its own.
    EXPECT_EQ(Trail(), "R1 A1 R1 B1 B2 R2 C1 C2 A2 R2");
    EXPECT_EQ(Tree.Log.GetEntries()[1], "A LeftDown 1");
    EXPECT_EQ(Tree.Log.GetEntries()[3], "B LeftUp 1");
}

TEST_F(RouterTest, DepthFirstOffersEveryDescendantParentsFirstThenInReverse)
{
    HVFGenericMessage Message;
    Tree.Root->Dispatch(Message, &HVFGetDepthFirstSearchMessageRouter());
    // The root it starts from is not offered the message.
    EXPECT_EQ(Trail(), "A1 C1 D1 B1 B2 D2 C2 A2");

    Tree.Log.Clear();
    D->HandleInPass = 1;
    HVFGenericMessage Found;
    Tree.Root->Dispatch(Found, &HVFGetDepthFirstSearchMessageRouter());
    // D is the third glyph reached; B and the whole reverse pass are skipped.
    EXPECT_EQ(Trail(), "A1 C1 D1");
    EXPECT_EQ(Found.GetHandlingGlyph(), D);
}

TEST_F(RouterTest, RouteMessageNeitherStampsNorRunsHooks)
{
    HVFCommandMessage Message;
    // Routing directly still uses the message's default router, but leaves the dispatching glyph
    // null and the serial number 0.
    A->RouteMessage(Message);
    EXPECT_EQ(Trail(), "A1 C1 C2 A2");
    EXPECT_EQ(Message.GetDispatchingGlyph(), nullptr);
    EXPECT_EQ(Message.GetSerialNumber(), 0);
}

} // namespace

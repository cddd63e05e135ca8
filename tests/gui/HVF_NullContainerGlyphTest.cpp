// Single-child containers: the pass-through container, the changeable client with its two ways of letting the old
// client go, and the selectable clients with their sizes, parking and selection by focus.
#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_DesiredSizeModificationGlyph.h"
#include "lib/gui/HVF_SelectableClientNullContainerGlyph.h"

#include "tests/gui/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_Exception.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

namespace {

constexpr long U = HVFUnboundedLength;

// Fixes the order natural, minimum, maximum, so that the expectations below read like the
// constructor calls of the glyphs they describe.
HVFDesiredSize Size(HVFPoint Natural, HVFPoint Minimum, HVFPoint Maximum)
{
    return HVFDesiredSize(Natural, Minimum, Maximum);
}

TEST(NullContainerGlyph, PassesSizeAndBoxStraightThrough)
{
    const ExpectedAssertions AssertionsUnderTest;
    // The three sizes all differ, so a container that mixed them up would fail the comparison. The
    // box of 70 x 30 lies between minimum and maximum, and the child must receive it unchanged.
    auto* Child = new SizedGlyph({40, 20}, {10, 5}, {100, 60});
    auto* Container = new NullContainerGlyph();
    Container->SetChild(Child);
    LayoutHost Host(Container);
    Host.LayOut(70, 30);
    EXPECT_EQ(Child->GetDesiredSize(), Container->GetDesiredSize());
    EXPECT_EQ(HVFRectangle(0, 0, 70, 30), Child->GetBoundingBox());
    // A second child is refused and stays the caller's.
    SizedGlyph Second({1, 1});
    // The second glyph lives on the stack. Were it adopted before the exception, it would have two
    // owners, so the refusal has to come before any linking; the count of 1 confirms it.
    EXPECT_THROW(Container->SetChild(&Second), HVException);
    EXPECT_EQ(1, Container->CountNumberOfChildren());
}

TEST(NullContainerGlyph, WithoutChildReportsInsteadOfFollowingANullLink)
{
    const ExpectedAssertions AssertionsUnderTest;
    NullContainerGlyph Empty;
    // Asking an empty container for its size is an error, while laying it out must simply do
    // nothing: the call after this one is expected to return without an exception.
    EXPECT_THROW(Empty.ComputeDesiredSize(), HVException);
    Empty.Layout();
}

TEST(DesiredSizeModificationGlyph, IsANullContainer)
{
    auto* Child = new SizedGlyph({40, 20});
    // Assigning to the base pointer is part of the test, since it compiles only while the
    // modification glyph derives from the null container.
    NullContainerGlyph* Modification = new DesiredSizeModificationGlyph(Child, 0);
    LayoutHost Host(Modification);
    Host.LayOut(50, 25);
    EXPECT_EQ(HVFRectangle(0, 0, 50, 25), Child->GetBoundingBox());
}

TEST(ChangeableClientNullContainerGlyph, OldClientIsDestroyedOrHandedBack)
{
    const ExpectedAssertions AssertionsUnderTest;
    bool FirstDestroyed = false;
    auto* First = new SizedGlyph({30, 10});
    // The glyph reports its destruction through this pointer. The flag has to live outside the
    // glyph because it is read when the glyph may be gone.
    First->Destroyed = &FirstDestroyed;
    auto* Container = new ChangeableClientNullContainerGlyph(First);
    LayoutHost Host(Container);
    Host.LayOut(80, 40);

    auto* Second = new SizedGlyph({50, 20});
    // With ocRemove the old client is only unlinked: it survives without a parent and belongs to
    // the caller again, which is why the test deletes it itself below. The new client takes over
    // the focus in the same call.
    Container->SetClient(Second, ChangeableClientNullContainerGlyph::ocRemove);
    EXPECT_FALSE(FirstDestroyed);
    EXPECT_EQ(nullptr, First->GetParent());
    EXPECT_EQ(Second, Container->GetFocusChild());
    delete First;

    bool SecondDestroyed = false;
    Second->Destroyed = &SecondDestroyed;
    auto* Third = new SizedGlyph({60, 30});
    // With ocDelete the old client dies inside the call, so Second must not be used after this
    // line.
    Container->SetClient(Third, ChangeableClientNullContainerGlyph::ocDelete);
    EXPECT_TRUE(SecondDestroyed);
    EXPECT_EQ(Third, Container->GetClient());

    // An unknown disposal keeps the old client where it is.
    SizedGlyph Fourth({1, 1});
    EXPECT_THROW(Container->SetClient(&Fourth, 2), HVException);
    EXPECT_EQ(Third, Container->GetClient());
}

TEST(ChangeableClientNullContainerGlyph, EmptyAsksForAHundredSquareAndStretches)
{
    auto* Container = new ChangeableClientNullContainerGlyph();
    LayoutHost Host(Container);
    Host.LayOut(300, 200);
    // With no client there is nothing to ask, so the container answers with its own size: 100 x
    // 100 preferred, but willing to shrink to nothing or grow without limit.
    EXPECT_EQ(Size({100, 100}, {0, 0}, {U, U}), Container->GetDesiredSize());
    auto* Client = new SizedGlyph({30, 10}, {0, 0}, {U, U});
    // There is no old client yet, so the disposal has nothing to delete and must cope with that.
    Container->SetClient(Client, ChangeableClientNullContainerGlyph::ocDelete);
    Host.LayOut(300, 200);
    EXPECT_EQ(HVFRectangle(0, 0, 300, 200), Client->GetBoundingBox());
    // A null client empties the container again; Client is destroyed here and its pointer is dead
    // afterwards.
    Container->SetClient(nullptr, ChangeableClientNullContainerGlyph::ocDelete);
    EXPECT_EQ(nullptr, Container->GetClient());
}

// Two clients in one container, laid out once before the test body starts. The members are
// initialized in the order they are declared, so the glyphs exist before the container, and the
// container before the host that receives it.
struct SelectableFixture
{
    explicit SelectableFixture(int Options)
        : Container(new SelectableClientNullContainerGlyph(Options)), Host(Container)
    {
        // The order matters to the tests: Wide, added first, gets the focus, and Tall, added last,
        // is the one shown until a selection is made.
        Container->AddClient(Wide, &WideKey);
        Container->AddClient(Tall, &TallKey);
        Host.LayOut(120, 90);
    }

    // The keys are the addresses of these two members. Their values are equal and play no part.
    int WideKey = 0;
    int TallKey = 0;
    SizedGlyph* Wide = new SizedGlyph({100, 20}, {50, 10}, {U, U});
    SizedGlyph* Tall = new SizedGlyph({60, 80}, {20, 40}, {U, U});
    SelectableClientNullContainerGlyph* Container;
    LayoutHost Host;
};

TEST(SelectableClientNullContainerGlyph, CoversAllClientsOrFollowsTheSelectedOne)
{
    SelectableFixture All(0);
    // Each dimension takes the largest value among the clients: width 100 and minimum 50 from
    // Wide, height 80 and minimum 40 from Tall. Selecting Wide must not change this.
    EXPECT_EQ(Size({100, 80}, {50, 40}, {U, U}), All.Container->GetDesiredSize());
    All.Container->SelectClientByKey(&All.WideKey);
    EXPECT_EQ(Size({100, 80}, {50, 40}, {U, U}), All.Container->GetDesiredSize());

    SelectableFixture Selected(SelectableClientNullContainerGlyph::opSizeOfSelectedClient);
    Selected.Container->SelectClientByKey(&Selected.WideKey);
    // The selection changes what the container asks for in this mode, so the tree is laid out
    // again before the sizes are compared.
    Selected.Host.LayOut(120, 90);
    EXPECT_EQ(Selected.Wide->GetDesiredSize(), Selected.Container->GetDesiredSize());
}

TEST(SelectableClientNullContainerGlyph, ShowsTheSelectedClientAndParksTheOthers)
{
    SelectableFixture F(0);
    // Until a selection the client added last is shown; the first one added has the focus.
    EXPECT_EQ(HVFRectangle(0, 0, 120, 90), F.Tall->GetBoundingBox());
    EXPECT_EQ(F.Wide, F.Container->GetSelectedClient());

    EXPECT_EQ(F.Wide, F.Container->SelectClientByKey(&F.WideKey));
    EXPECT_EQ(F.Wide, F.Container->GetFirstChild());
    EXPECT_EQ(F.Wide, F.Container->GetFocusChild());
    EXPECT_EQ(HVFRectangle(0, 0, 120, 90), F.Wide->GetBoundingBox());
    // A hidden client keeps its place in the tree but is moved far outside the visible area and
    // given an extent of zero.
    EXPECT_EQ(HVFRectangle(-20000, -20000, 0, 0), F.Tall->GetBoundingBox());
    EXPECT_FALSE(F.Container->IsLayoutRoot());

    // The shown client never grows beyond its maximum.
    auto* Small = new SizedGlyph({10, 10});
    int SmallKey = 0;
    F.Container->AddClient(Small, &SmallKey);
    // The new client brings its own size, so the container's size is marked invalid and the tree
    // laid out again. The later selection then places Small at once, with no further layout by the
    // host.
    F.Container->MarkDesiredSizeInvalid();
    F.Host.LayOut(120, 90);
    F.Container->SelectClient(Small);
    EXPECT_EQ(HVFRectangle(0, 0, 10, 10), Small->GetBoundingBox());
}

TEST(SelectableClientNullContainerGlyph, KeysAreCheckedAndSelectionBeforeLayoutWaitsForIt)
{
    const ExpectedAssertions AssertionsUnderTest;
    auto* Container = new SelectableClientNullContainerGlyph(0);
    // Both variables hold 0, yet only the address of Key is registered. Looking up Unknown must
    // therefore fail, and with an exception rather than a null result.
    int Key = 0, Unknown = 0;
    auto* Client = new SizedGlyph({10, 10});
    Container->AddClient(Client, &Key);
    SizedGlyph Duplicate({5, 5});
    EXPECT_THROW(Container->AddClient(&Duplicate, &Key), HVException);
    EXPECT_EQ(1, Container->CountNumberOfChildren());
    EXPECT_THROW(Container->FindClient(&Unknown), HVException);
    // Not placed yet: nothing is initialized or laid out before the tree is.
    Container->SelectClient(Client);
    EXPECT_FALSE(Client->IsInitialized());
    EXPECT_EQ(0, Client->Layouts);
    // No host was given this container, so the test deletes it along with its client.
    delete Container;
}

TEST(SelectableClientNullContainerGlyph, FocusingAControlOnAHiddenClientShowsIt)
{
    SelectableFixture F(0);
    F.Container->SelectClient(F.Wide);
    auto* Page = new NullContainerGlyph();
    auto* Control = new SizedGlyph({5, 5});
    Page->SetChild(Control);
    int PageKey = 0;
    F.Container->AddClient(Page, &PageKey);
    F.Container->MarkDesiredSizeInvalid();
    F.Host.LayOut(120, 90);
    // Hides Page again, so that the control gets the focus while its page is parked.
    F.Container->SelectClient(F.Wide);
    // The control sits two levels down, so the request has to travel up through Page to the
    // container, which then selects Page. The control's maximum of 5 x 5 limits Page too, so the
    // box is 5 x 5 and not 120 x 90.
    Control->SetFocusAndMakeVisible();
    EXPECT_EQ(Page, F.Container->GetSelectedClient());
    EXPECT_EQ(Page, F.Container->GetFirstChild());
    EXPECT_EQ(HVFRectangle(0, 0, 5, 5), Control->GetBoundingBox());
}

} // namespace

// Toolbars: buttons adapted to standard commands follow their update messages once per idle cycle and send their
// command when clicked; the standard buttons' defaults; gaps.
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_ToolbarGlyph.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_EdgeContainerGlyph.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_TooltipsMessage.h"

#include "tests/controls/ControlTestSupport.h"
#include "tests/support/FailedAssertions.h"

#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

namespace {

// Puts a toolbar into the test host, which answers update messages as its flags say and records
// the commands and notifications that reach it. A test adds its buttons, shows the toolbar, runs
// idle cycles and then looks at both ends.
class ToolbarTest : public ControlTest
{
protected:
    // Only creates the toolbar. The caller adds buttons, often in the same statement, and calls
    // Show afterwards, except where the toolbar is docked instead.
    ToolbarGlyph* ShowToolbar(int DefaultButtonActive = ToolbarGlyph::ButtonActive_FocusPath)
    {
        Toolbar = new ToolbarGlyph(DefaultButtonActive);
        return Toolbar;
    }
    // The adaptors of the row, in order.
    std::vector<HVFButtonCommandAdaptorGlyph*> Adaptors()
    {
        std::vector<HVFButtonCommandAdaptorGlyph*> Result;
        Collect(Toolbar, Result);
        return Result;
    }
    // Walks the children depth first, so the result has the order of the row however deeply the
    // adaptors are nested. It does not look inside an adaptor, and G itself is not tested.
    static void Collect(Glyph* G, std::vector<HVFButtonCommandAdaptorGlyph*>& Result)
    {
        for (Glyph* Child = G->GetFirstChild(); Child; Child = Child->GetNextSibling())
            if (auto* Adaptor = dynamic_cast<HVFButtonCommandAdaptorGlyph*>(Child))
                Result.push_back(Adaptor);
            else
                Collect(Child, Result);
    }
    void ClickButton(ButtonGlyph* Button)
    {
        // Three pixels inside the top left corner, which needs the toolbar to be laid out already.
        const HVFRectangle Box = Button->GetBoundingBox();
        Click(static_cast<int>(Box.Origin.X + 3), static_cast<int>(Box.Origin.Y + 3));
    }

    // Null until ShowToolbar has run; Adaptors must not be called before that.
    ToolbarGlyph* Toolbar = nullptr;
};

TEST_F(ToolbarTest, ButtonsFollowTheirUpdatesEachIdleCycle)
{
    ShowToolbar()->AddStandardButton(ToolbarGlyph::sbCopy);
    Show(Toolbar, 200, 30);
    ButtonGlyph* Copy = Adaptors().at(0)->GetClientButton();
    EXPECT_TRUE(Copy->IsEnabled());
    // Nobody answers: disabled at the next idle step.
    RunIdleCycle();
    EXPECT_FALSE(Copy->IsEnabled());
    // From here the host replies to the update message with its UpdateEnabled and UpdateChecked
    // flags.
    Host->AnswerUpdates = true;
    RunIdleCycle();
    EXPECT_TRUE(Copy->IsEnabled());
    Host->UpdateEnabled = false;
    RunIdleCycle();
    EXPECT_FALSE(Copy->IsEnabled());
    // Once per cycle: a cycle without a new message runs nothing more.
    Host->UpdateEnabled = true;
    // False means that no action is waiting: the update does not queue itself again within a
    // cycle. The host's new answer therefore goes unseen and the button stays disabled.
    EXPECT_FALSE(HVFRunNextQueuedAction());
    EXPECT_FALSE(Copy->IsEnabled());
}

TEST_F(ToolbarTest, AClickSendsTheCommandOnlyWhenReleasedOnTheButton)
{
    ShowToolbar()->AddStandardButton(ToolbarGlyph::sbCut);
    Show(Toolbar, 200, 30);
    Host->AnswerUpdates = true;
    // Without an answered update the button would be disabled and the click would send nothing.
    RunIdleCycle();
    ButtonGlyph* Cut = Adaptors().at(0)->GetClientButton();
    ClickButton(Cut);
    ASSERT_EQ(Host->Commands.size(), 1u);
    EXPECT_EQ(Host->Commands[0], typeid(HVFCutCommandMessage).name());
    // The button's own notifications never leave the adaptor.
    EXPECT_TRUE(Host->Notifications.empty());
    const HVFRectangle Box = Cut->GetBoundingBox();
    // Pressed on the button but released at 150, 25, away from it: the count must stay at the one
    // command sent before.
    Mouse<HVFLeftDownMouseMessage>(static_cast<int>(Box.Origin.X + 3), static_cast<int>(Box.Origin.Y + 3));
    Mouse<HVFLeftUpMouseMessage>(150, 25);
    EXPECT_EQ(Host->Commands.size(), 1u);
}

TEST_F(ToolbarTest, AToggleCommandMakesATwoStateButtonThatFollowsChecked)
{
    // The toggle kind of update message is what makes the adaptor choose a two-state button.
    ShowToolbar()->AddButton("HVF_RestoreButtonBitmap", new HVFPrintPreviewCommandMessage,
                             new HVFStandardToggleCommandUpdateMessage, "Both", HVString());
    Show(Toolbar, 200, 30);
    ButtonGlyph* Button = Adaptors().at(0)->GetClientButton();
    EXPECT_EQ(Button->GetToggleMode(), ButtonGlyph::tmTwoState);
    Host->AnswerUpdates = true;
    // Stays true through the test, so the command goes on reporting itself as checked even after
    // the click.
    Host->UpdateChecked = true;
    RunIdleCycle();
    EXPECT_EQ(Button->GetState(), ButtonGlyph::stDown);
    // The click toggles it up; the next update puts it back as the command reports.
    ClickButton(Button);
    EXPECT_EQ(Button->GetState(), ButtonGlyph::stUp);
    RunIdleCycle();
    EXPECT_EQ(Button->GetState(), ButtonGlyph::stDown);
    EXPECT_TRUE(Host->Notifications.empty());
}

TEST_F(ToolbarTest, StandardButtonDefaultsAndGaps)
{
    // Lives to the end of the test because the last two checks provoke failures on purpose.
    const ExpectedAssertions AssertionsUnderTest;
    ShowToolbar(ToolbarGlyph::ButtonActive_FocusPath);
    // Empty strings ask for the standard texts, here the tooltip "Cut", and ButtonActive_Default
    // leaves the choice of routing to the toolbar.
    Toolbar->AddStandardButton(ToolbarGlyph::sbCut, HVString(), HVString(), HVString(),
                               ToolbarGlyph::ButtonActive_Default);
    Toolbar->AddSpace(2);
    Toolbar->AddStandardButton(ToolbarGlyph::sbPrint, HVString(), "Print it", "Printing");
    Show(Toolbar, 300, 30);
    const std::vector<HVFButtonCommandAdaptorGlyph*> Buttons = Adaptors();
    // An ASSERT, since both entries are used below. The space must not show up as a button.
    ASSERT_EQ(Buttons.size(), 2u);
    auto* Cut = static_cast<StandardButtonGlyph*>(Buttons[0]->GetClientButton());
    auto* Print = static_cast<StandardButtonGlyph*>(Buttons[1]->GetClientButton());
    EXPECT_EQ(Cut->GetTooltipText(), HVString("Cut"));
    EXPECT_EQ(Print->GetTooltipText(), HVString("Print it"));
    EXPECT_EQ(Print->GetHelpTopics(), HVString("Printing"));
    // A gap of two 8-pixel units between the buttons.
    EXPECT_EQ(Print->GetBoundingBox().Origin.X - (Cut->GetBoundingBox().Origin.X + Cut->GetBoundingBox().Extent.X),
              16);
    EXPECT_THROW(Toolbar->AddStandardButton(12), HVException);
    // A single button may ask for the default, but the toolbar has to be given a definite routing.
    EXPECT_THROW(ToolbarGlyph(ToolbarGlyph::ButtonActive_Default), HVException);
}

TEST_F(ToolbarTest, AncestorRoutingSkipsTheFocusPath)
{
    // Routed to the toolbar's ancestors, a command reaches the host even when the focus lies elsewhere.
    ShowToolbar(ToolbarGlyph::ButtonActive_Ancestors)->AddStandardButton(ToolbarGlyph::sbAdd);
    Show(Toolbar, 200, 30);
    // Takes the focus path away from the toolbar, so the updates and the command can arrive only
    // by way of the ancestors.
    Host->SetFocusChild(nullptr);
    Host->AnswerUpdates = true;
    RunIdleCycle();
    ButtonGlyph* Add = Adaptors().at(0)->GetClientButton();
    EXPECT_TRUE(Add->IsEnabled());
    ClickButton(Add);
    EXPECT_EQ(Host->Commands, std::vector<std::string>{typeid(HVFAddCommandMessage).name()});
}

// The application's edge container, as the application framework offers it.
class EdgeServices : public HVFApplicationServices
{
public:
    // Null until the test sets it, so it must be assigned before anything asks the services for
    // the container.
    EdgeContainerGlyph* Edges = nullptr;
    EdgeContainerGlyph* GetEdgeContainerGlyph() override { return Edges; }
};

TEST_F(ToolbarTest, InstallingDocksAtTheTopOfTheApplicationWindow)
{
    auto* Client = new HorizontalGlueGlyph();
    EdgeServices Services;
    Services.Edges = new EdgeContainerGlyph(Client);
    Show(Services.Edges, 300, 200);
    // The services are a local object, so the previous ones are put back right after the toolbar
    // is installed, before this one goes out of scope.
    HVFApplicationServices* Previous = HVFInstallApplicationServices(&Services);
    ShowToolbar()->AddStandardButton(ToolbarGlyph::sbUndo);
    Toolbar->InstallInApplication();
    HVFInstallApplicationServices(Previous);
    // The first layout was done before the toolbar was docked; only a new one gives it its place
    // and moves the client down.
    Host->LayOut(300, 200);
    EXPECT_EQ(Toolbar->GetBoundingBox().Origin, HVFPoint(0, 0));
    // The client starts where the toolbar ends, so the two neither overlap nor leave a gap.
    EXPECT_EQ(Client->GetBoundingBox().Origin.Y, Toolbar->GetBoundingBox().Extent.Y);
}

} // namespace

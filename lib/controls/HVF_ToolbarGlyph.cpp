/*
 * Sends a standard command when a toolbar button is released and keeps that button in step with
 * what the command's receiver reports. ToolbarGlyph turns a table entry or a caller's pair of
 * messages into a bitmap button, wraps it in an adaptor and appends it to its single row. The
 * adaptor owns both messages and sends them through Route, the command after a button-up
 * notification and the update from a repeating queued callback. A button's toggle mode must be set
 * before its adaptor is built, because the adaptor's constructor checks it against the kind of
 * update.
 */
#include "lib/controls/HVF_ToolbarGlyph.h"

#include "lib/controls/HVF_StandardButtonGlyph.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_EdgeContainerGlyph.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_MessageRouter.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_SelectableClientNullContainerGlyph.h"

#include "lib/core/HV_Debug.h"

// ---- Adaptor ------------------------------------------------------------------------------------------------------

HVFButtonCommandAdaptorGlyph::HVFButtonCommandAdaptorGlyph(ButtonGlyph* aClientButton,
                                                           HVFStandardCommandMessage* aCommand,
                                                           HVFStandardCommandUpdateMessage* anUpdate,
                                                           int aRoutingMode)
    : NullContainerGlyph(aClientButton), ClientButton(aClientButton), Command(aCommand), Update(anUpdate),
      RoutingMode(aRoutingMode)
{
    // The dynamic type of the update decides which button fits. UpdateButton later sets the up or
    // down state from a toggle update's answer, so such a button must be able to hold two states.
    if (dynamic_cast<HVFStandardToggleCommandUpdateMessage*>(Update))
        HVAssertText(aClientButton->GetToggleMode() == ButtonGlyph::tmTwoState,
                     "aClientButton->GetToggleMode() == ButtonGlyph::tmTwoState");
    else
        HVAssertText(aClientButton->GetToggleMode() == ButtonGlyph::tmOneState,
                     "aClientButton->GetToggleMode() == ButtonGlyph::tmOneState");
    // The callback is queued under this object as its key, and the destructor cancels by the same
    // key.
    HVFQueueRepeatingCallbackAction(Functor0(this, &HVFButtonCommandAdaptorGlyph::UpdateButton), this, true);
}

HVFButtonCommandAdaptorGlyph::~HVFButtonCommandAdaptorGlyph()
{
    // Cancelling has to come before the deletes: a queued UpdateButton that ran afterwards would
    // route a freed Update.
    HVFCancelQueuedActions(this);
    delete Command;
    delete Update;
}

void HVFButtonCommandAdaptorGlyph::Route(HVFMessage& Message)
{
    // The same two message objects serve every click and every update, so the marks of the
    // previous trip must be cleared first. Otherwise UpdateButton could take an old handled mark
    // for a fresh answer.
    Message.Reset();
    switch (RoutingMode)
    {
    case rmFocusPath:
        GetRoot()->Dispatch(Message);
        break;
    case rmAncestors:
        ClientButton->Dispatch(Message, &HVFGetStandardMessageRouter());
        break;
    default:
        HVAssertText(false, "false");
        break;
    }
}

// The base class goes first and may consume the notification. Phase is not tested here, so the
// first pass that arrives unhandled is the one that acts. Notifications of other buttons stay
// unmarked and travel on.
void HVFButtonCommandAdaptorGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleNotificationMessage(Message, Phase);
    if (Message.IsHandled())
        return;
    if (auto* Release = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message);
        Release and Release->GetButton() == ClientButton)
    {
        // Marked before the command is routed, since the command's receiver runs inside Route;
        // nothing is read here after it returns.
        Message.SetHandled();
        Route(*Command);
    }
    else if (auto* Press = dynamic_cast<HVFButtonDownNotificationMessage*>(&Message);
             Press and Press->GetButton() == ClientButton)
        Message.SetHandled();
}

// Setters are called only when the value differs, because this runs over and over and an unchanged
// button should not be set again each time.
void HVFButtonCommandAdaptorGlyph::UpdateButton()
{
    Route(*Update);
    // An unhandled update means that nothing on the route knows the command, so the button is
    // disabled. Its up or down state is left as it was, since there is no answer to copy.
    if (not Update->IsHandled())
    {
        if (ClientButton->IsEnabled())
            ClientButton->SetEnabled(false);
        return;
    }
    if (Update->Enabled != ClientButton->IsEnabled())
        ClientButton->SetEnabled(Update->Enabled);
    if (auto* Toggle = dynamic_cast<HVFStandardToggleCommandUpdateMessage*>(Update))
    {
        const int Shown = Toggle->Checked ? ButtonGlyph::stDown : ButtonGlyph::stUp;
        if (Shown != ClientButton->GetState())
            ClientButton->SetState(Shown, false);
    }
}

// ---- Toolbar ------------------------------------------------------------------------------------------------------

namespace {

// One row of the standard button table. The two function pointers create fresh messages for each
// button, which is needed because every adaptor deletes its own pair.
struct StandardButtonEntry
{
    const char* Bitmap;
    const char* Tooltip;
    HVFStandardCommandMessage* (*NewCommand)();
    HVFStandardCommandUpdateMessage* (*NewUpdate)();
};

// Returns the base type so that the instances for different commands share one signature and fit
// the same table column.
template <class T>
HVFStandardCommandMessage* NewCommandOf()
{
    return new T;
}

template <class T>
HVFStandardCommandUpdateMessage* NewUpdateOf()
{
    return new T;
}

// The print command is constructed with an argument, which NewCommandOf cannot pass, so it has a
// factory of its own.
HVFStandardCommandMessage* NewPrintCommand()
{
    return new HVFPrintCommandMessage(true);
}

// Indexed directly by StandardButtonType, so the rows must keep the order of that enum: sbPrint is
// 4 and picks the fifth row, "Print". A new type needs its row at the same position.
const StandardButtonEntry StandardButtons[] = {
    {"HVF_PropertiesToolbarButtonBitmap", "Edit properties", NewCommandOf<HVFPropertiesCommandMessage>,
     NewUpdateOf<HVFPropertiesCommandUpdateMessage>},
    {"HVF_InspectToolbarButtonBitmap", "Inspect properties", NewCommandOf<HVFInspectCommandMessage>,
     NewUpdateOf<HVFInspectCommandUpdateMessage>},
    {"HVF_PageSetupToolbarButtonBitmap", "Page Setup", NewCommandOf<HVFPageSetupCommandMessage>,
     NewUpdateOf<HVFPageSetupCommandUpdateMessage>},
    {"HVF_PrintPreviewToolbarButtonBitmap", "Print Preview", NewCommandOf<HVFPrintPreviewCommandMessage>,
     NewUpdateOf<HVFPrintPreviewCommandUpdateMessage>},
    {"HVF_PrintToolbarButtonBitmap", "Print", NewPrintCommand, NewUpdateOf<HVFPrintCommandUpdateMessage>},
    {"HVF_CutToolbarButtonBitmap", "Cut", NewCommandOf<HVFCutCommandMessage>, NewUpdateOf<HVFCutCommandUpdateMessage>},
    {"HVF_CopyToolbarButtonBitmap", "Copy", NewCommandOf<HVFCopyCommandMessage>,
     NewUpdateOf<HVFCopyCommandUpdateMessage>},
    {"HVF_PasteToolbarButtonBitmap", "Paste", NewCommandOf<HVFPasteCommandMessage>,
     NewUpdateOf<HVFPasteCommandUpdateMessage>},
    {"HVF_DeleteCrossToolbarButtonBitmap", "Delete", NewCommandOf<HVFDeleteCommandMessage>,
     NewUpdateOf<HVFDeleteCommandUpdateMessage>},
    {"HVF_AddPlusSignToolbarButtonBitmap", "Add", NewCommandOf<HVFAddCommandMessage>,
     NewUpdateOf<HVFAddCommandUpdateMessage>},
    {"HVF_UndoToolbarButtonBitmap", "Undo", NewCommandOf<HVFUndoCommandMessage>,
     NewUpdateOf<HVFUndoCommandUpdateMessage>},
    {"HVF_RedoToolbarButtonBitmap", "Redo", NewCommandOf<HVFRedoCommandMessage>,
     NewUpdateOf<HVFRedoCommandUpdateMessage>},
};

// The one key of the toolbar's row.
const char RowKey = 0;

} // namespace

ToolbarGlyph::ToolbarGlyph(int aDefaultButtonActive)
    : Rows(new SelectableClientNullContainerGlyph(SelectableClientNullContainerGlyph::opLayoutRoot)),
      CurrentRow(new RowGlyph(HVFAlignCenter)), DefaultButtonActive(aDefaultButtonActive)
{
    // AddButton replaces ButtonActive_Default by this value once and does not look again. A
    // default of 2 would give the routing mode 1 - 2 = -1, which Route does not know.
    HVAssertText(aDefaultButtonActive != ButtonActive_Default, "aDefaultButtonActive != ButtonActive_Default");
    // The key is the address of RowKey, not its value. The row is added before it is selected, and
    // AddGlyph later appends to it through CurrentRow.
    Rows->AddClient(CurrentRow, &RowKey);
    Rows->SelectClient(CurrentRow);
    const HVFPoint Separation = HVFGetSizeMetric(smPaneSeparation);
    // Half the pane separation goes into the margin: a separation of 6 by 4 gives a margin of 3 by
    // 2.
    AddChild(new MarginGlyph(Rows, HVFPoint(Separation.X / 2, Separation.Y / 2)));
}

int ToolbarGlyph::GetSpaceUnit()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing8).X);
}

void ToolbarGlyph::AddStandardButton(int Type, const HVString& BitmapName, const HVString& TooltipText,
                                     const HVString& HelpTopic, int ButtonActive)
{
    // The count follows the table, so the valid types are 0 to 11 for its twelve rows.
    const int Count = static_cast<int>(sizeof(StandardButtons) / sizeof(StandardButtons[0]));
    // An unknown type is dropped before any message is created, so nothing is left to free.
    if (Type < 0 or Type >= Count)
    {
        HVAssertText(false, "false");
        return;
    }
    const StandardButtonEntry& Entry = StandardButtons[Type];
    // A null name or tooltip selects the table's text, each independently of the other. The new
    // messages pass through AddButton to the adaptor, which frees them.
    AddButton(BitmapName.IsNull() ? HVString(Entry.Bitmap) : BitmapName, Entry.NewCommand(), Entry.NewUpdate(),
              TooltipText.IsNull() ? HVString(Entry.Tooltip) : TooltipText, HelpTopic, ButtonActive);
}

void ToolbarGlyph::AddButton(const HVString& BitmapName, HVFStandardCommandMessage* Command,
                             HVFStandardCommandUpdateMessage* Update, const HVString& TooltipText,
                             const HVString& HelpTopic, int ButtonActive)
{
    if (ButtonActive == ButtonActive_Default)
        ButtonActive = DefaultButtonActive;
    auto* Button = new StandardBitmapButtonGlyph(BitmapName, ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    Button->SetTooltipText(TooltipText);
    // This must precede the adaptor, whose constructor asserts a two-state button for a toggle
    // update.
    if (dynamic_cast<HVFStandardToggleCommandUpdateMessage*>(Update))
        Button->SetToggleMode(ButtonGlyph::tmTwoState);
    if (not HelpTopic.IsNull())
        Button->AddHelpTopic(HelpTopic, 0);
    // The two enums number the routes in opposite order, and the subtraction converts one to the
    // other: ButtonActive_FocusPath, 1, becomes rmFocusPath, 0, and ButtonActive_Ancestors, 0,
    // becomes rmAncestors, 1. Changing a value in either enum breaks this.
    AddGlyph(new HVFButtonCommandAdaptorGlyph(Button, Command, Update, 1 - ButtonActive));
}

// Buttons and gaps are all added through here, so each addition asks for a new layout.
void ToolbarGlyph::AddGlyph(Glyph* aGlyph)
{
    CurrentRow->Append(aGlyph);
    CurrentRow->RequestRelayout();
}

void ToolbarGlyph::AddSpace(int N)
{
    // The unit comes from a virtual call, so a subclass can rescale the gaps. With a unit of 8,
    // AddSpace(2) makes a gap of 16.
    AddGlyph(new HorizontalGlueGlyph(N * GetSpaceUnit()));
}

void ToolbarGlyph::AddStretchableSpace()
{
    AddGlyph(new HorizontalGlueGlyph(0, 0, HVFUnboundedLength));
}

void ToolbarGlyph::InstallInApplication()
{
    EdgeContainerGlyph* Edges = HVFGetApplicationServices().GetEdgeContainerGlyph();
    HVAssertText(Edges, "EdgeContainerGlyph");
    // Without an edge container the toolbar is simply not docked.
    if (Edges == nullptr)
        return;
    Edges->AddEdgeGlyph(this, EdgeContainerGlyph::etTop);
    Edges->RequestRelayout();
}

void ToolbarGlyph::ComputeDesiredSize()
{
    // FirstChild is the margin glyph from the constructor, so the size already includes the margin
    // around the row.
    DesiredSize = FirstChild->GetDesiredSize();
}

void ToolbarGlyph::Layout()
{
    PlaceChild(FirstChild, GetLocalBoundingBox());
}

void ToolbarGlyph::Draw(HVFCanvas& Canvas)
{
    // The clip leaves out the area of the descendants, so the background is not painted over the
    // buttons.
    PushClip(Canvas, ClipExcludingDescendants);
    Canvas.FillRectangle(GetLocalBoundingBox(), HVFGetColorMetric(cmDefaultBackground));
}

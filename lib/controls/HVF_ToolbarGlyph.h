// Buttons that carry out standard commands, and the toolbar made of them.
//
// HVFButtonCommandAdaptorGlyph ties one button to one standard command: a click sends the command into the tree,
// and once per idle cycle the command's update message is sent and its answer copied into the button's enabled
// state (and, for a toggle command, its up or down state). The button's own notifications never leave the
// adaptor.
//
// ToolbarGlyph is a row of such adapted bitmap buttons with gaps, built from a table of twelve standard buttons or
// from any command; it docks at the top of the application window.
#pragma once

#include "lib/controls/HVF_ButtonGlyph.h"

#include "lib/gui/HVF_NullContainerGlyph.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HV_String.h"

class RowGlyph;
class SelectableClientNullContainerGlyph;

class HVFButtonCommandAdaptorGlyph : public NullContainerGlyph
{
public:
    // Where both messages start: from the tree's root down the focus path (0), or from the button up through
    // its ancestors (1).
    enum RoutingModeType
    {
        rmFocusPath = 0,
        rmAncestors = 1
    };

    // Takes the button as its child and both messages. A toggle update needs a two-state button
    // ("aClientButton->GetToggleMode() == ButtonGlyph::tmTwoState"), any other a one-state button.
    HVFButtonCommandAdaptorGlyph(ButtonGlyph* aClientButton, HVFStandardCommandMessage* aCommand,
                                 HVFStandardCommandUpdateMessage* anUpdate, int aRoutingMode);
    // Stops the updates, then frees the messages.
    ~HVFButtonCommandAdaptorGlyph() override;

    ButtonGlyph* GetClientButton() const { return ClientButton; }

    // A completed click sends the command.
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    // The idle update: asks the tree about the command and shows the answer on the button.
    void UpdateButton();

private:
    // Resets the message and sends it by the routing mode.
    void Route(HVFMessage& Message);

    ButtonGlyph* ClientButton;
    HVFStandardCommandMessage* Command;
    HVFStandardCommandUpdateMessage* Update;
    int RoutingMode;
};

class ToolbarGlyph : public DrawableGlyph
{
public:
    // Button-active modes of the add operations: the command goes to the toolbar's ancestors (0) or down the focus
    // path from the root (1), so that the focused view decides; ButtonActive_Default takes the toolbar's default.
    enum
    {
        ButtonActive_Ancestors = 0,
        ButtonActive_FocusPath = 1,
        ButtonActive_Default = 2
    };
    // The standard buttons.
    enum StandardButtonType
    {
        sbProperties,
        sbInspect,
        sbPageSetup,
        sbPrintPreview,
        sbPrint,
        sbCut,
        sbCopy,
        sbPaste,
        sbDelete,
        sbAdd,
        sbUndo,
        sbRedo
    };

    // "aDefaultButtonActive != ButtonActive_Default".
    explicit ToolbarGlyph(int aDefaultButtonActive);

    // The unit of AddSpace: 8 pixels.
    virtual int GetSpaceUnit();

    // An empty bitmap name or tooltip takes the standard button's own ("false" for an unknown type).
    void AddStandardButton(int Type, const HVString& BitmapName = HVString(), const HVString& TooltipText = HVString(),
                           const HVString& HelpTopic = HVString(), int ButtonActive = ButtonActive_Default);
    // An adapted bitmap button; the toolbar takes both messages. A toggle update makes a two-state button.
    void AddButton(const HVString& BitmapName, HVFStandardCommandMessage* Command,
                   HVFStandardCommandUpdateMessage* Update, const HVString& TooltipText, const HVString& HelpTopic,
                   int ButtonActive = ButtonActive_Default);
    // Any glyph at the end of the row.
    void AddGlyph(Glyph* aGlyph);
    // A fixed gap of N space units.
    void AddSpace(int N);
    // A gap that takes whatever width is left.
    void AddStretchableSpace();
    // Docks the toolbar at the top edge of the application window.
    void InstallInApplication();

    void ComputeDesiredSize() override;
    void Layout() override;
    void Draw(HVFCanvas& Canvas) override;

private:
    SelectableClientNullContainerGlyph* Rows;
    RowGlyph* CurrentRow;
    int DefaultButtonActive;
};

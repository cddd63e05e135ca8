// The standard commands of the toolkit, their update messages, and the standard notifications.
//
// Menus, toolbars and keyboard shortcuts do not know which glyph will carry out "Copy" or "Print"; they ask the
// tree. The sender first dispatches the command's update message, which travels down the focus path: a glyph that
// knows the command sets Enabled (and Checked for a toggle) and marks the message handled. Only when the update
// comes back handled and enabled does the sender dispatch the command message itself, which the glyph that knows
// it carries out and marks handled. Unhandled or not enabled, the command is not sent, and menus and toolbars show
// it disabled. Glyphs recognise a command by its class.
//
// The standard notifications are the requests with which a window frame asks its container to move, size,
// close, minimize or maximize it.
#pragma once

#include "lib/gui/HVF_Message.h"

class HVFStandardCommandMessage : public HVFCommandMessage
{
};

class HVFStandardCommandUpdateMessage : public HVFUpdateMessage
{
public:
    bool Enabled = false;

    // Also clears Enabled.
    void Reset() override;
};

class HVFStandardToggleCommandUpdateMessage : public HVFStandardCommandUpdateMessage
{
public:
    bool Checked = false;

    // Also clears Enabled and Checked.
    void Reset() override;
};

class HVFStandardNotificationMessage : public HVFNotificationMessage
{
};

// ---- Commands with update messages ----------------------------------------------------------------------------

class HVFCloseCommandMessage : public HVFStandardCommandMessage {};
class HVFCloseCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFExitCommandMessage : public HVFStandardCommandMessage {};
class HVFExitCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFPageSetupCommandMessage : public HVFStandardCommandMessage {};
class HVFPageSetupCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFPrintPreviewCommandMessage : public HVFStandardCommandMessage {};
class HVFPrintPreviewCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFPrintCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFUndoCommandMessage : public HVFStandardCommandMessage {};
class HVFUndoCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFRedoCommandMessage : public HVFStandardCommandMessage {};
class HVFRedoCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFCutCommandMessage : public HVFStandardCommandMessage {};
class HVFCutCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFCopyCommandMessage : public HVFStandardCommandMessage {};
class HVFCopyCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFPasteCommandMessage : public HVFStandardCommandMessage {};
class HVFPasteCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFSelectAllCommandMessage : public HVFStandardCommandMessage {};
class HVFSelectAllCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFAddCommandMessage : public HVFStandardCommandMessage {};
class HVFAddCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFDeleteCommandMessage : public HVFStandardCommandMessage {};
class HVFDeleteCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFInspectCommandMessage : public HVFStandardCommandMessage {};
class HVFInspectCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFPropertiesCommandMessage : public HVFStandardCommandMessage {};
class HVFPropertiesCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};

// Print: with or without the print dialog first. Shortcuts, menus and toolbars pass true.
class HVFPrintCommandMessage : public HVFStandardCommandMessage
{
public:
    explicit HVFPrintCommandMessage(bool aShowPrintDialog) : ShowPrintDialog(aShowPrintDialog) {}
    bool GetShowPrintDialog() const { return ShowPrintDialog; }

private:
    bool ShowPrintDialog;
};

// ---- Window commands without update messages, answered by the top-level glyph ----------------------------------

// Start moving the window with the mouse.
class HVFBeginWindowPositionDragCommandMessage : public HVFStandardCommandMessage {};
// Start resizing the window from the border under the cursor.
class HVFBeginWindowSizeDragCommandMessage : public HVFStandardCommandMessage {};
// Close the window; the window procedure sends it for WM_CLOSE.
class HVFCloseWindowCommandMessage : public HVFStandardCommandMessage {};
// Show the help topics of the focus glyph.
class HVFHelp_RelevantTopicsCommandMessage : public HVFStandardCommandMessage {};
// Enter the what's-this help mode.
class HVFHelp_WhatsThisCommandMessage : public HVFStandardCommandMessage {};

// ---- Requests of a window frame to its container ----------------------------------------------------------------

class HVFContainerPositionDragRequestNotificationMessage : public HVFStandardNotificationMessage {};
class HVFContainerSizeDragRequestNotificationMessage : public HVFStandardNotificationMessage {};
class HVFContainerCloseRequestNotificationMessage : public HVFStandardNotificationMessage {};
class HVFContainerToggleMinimizeRequestNotificationMessage : public HVFStandardNotificationMessage {};
class HVFContainerToggleMaximizeRequestNotificationMessage : public HVFStandardNotificationMessage {};

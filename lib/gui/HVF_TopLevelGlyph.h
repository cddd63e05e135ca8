// TopLevelGlyph: the root of the glyph tree of one native window. It binds the tree to its window, is the tree's
// layout root, fills the window background, turns the window's focus changes into focus messages, and answers
// the keyboard shortcuts and window commands that nothing inside the tree handled: clipboard and print shortcuts,
// help keys and the what's-this help mode, closing, and a drawing-speed test. It has exactly one child.
#pragma once

#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_StandardMessages.h"

struct HVFRawMessage;

// Debugging: the next paint of the window measures how fast its tree is drawn.
class HVF_Debug_TimeDrawingSpeedCommandMessage : public HVFStandardCommandMessage
{
};

class TopLevelGlyph : public DrawableGlyph
{
public:
    // Adds the one child; the window is bound later, when its native window is created.
    explicit TopLevelGlyph(Glyph* aChild);
    // Removes the glyph's raw message hooks, then destroys the tree.
    ~TopLevelGlyph() override;

    void Draw(HVFCanvas& Canvas) override;
    void ComputeDesiredSize() override;
    void Layout() override;
    bool IsLayoutRoot() override;
    // Brings the window to the top.
    void MakeDescendantVisible(Glyph* aDescendant) override;
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;
    void HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase) override;
    void HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase) override;
    void HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase) override;
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    // Destroys the native window, which deletes the window object and this tree.
    virtual void CloseWindow();

    // Bound once ("ContainingWindow == NULL").
    void SetContainingWindow(HVFWindow* aWindow);
    HVFWindow* GetContainingWindow() const { return ContainingWindow; }
    // The client rectangle; a new one lays the tree out again.
    void SetWindowSize(const HVFRectangle& ClientRectangle);
    // Entry of the window painters.
    void PaintWindow(HVFCanvas& Canvas);
    // The native window gained or lost the keyboard focus: the focus path is told.
    void NotifyWindowFocusGained();
    void NotifyWindowFocusLost();

    // Window commands: each asks the focus path with the update message first and sends the command only when
    // the update came back handled and enabled.
    void IssuePrintCommand();
    void IssuePageSetupCommand();
    void IssuePrintPreviewCommand();
    void IssueCutCommand();
    void IssueCopyCommand();
    void IssuePasteCommand();
    void IssueSelectAllCommand();

    // Help for the focus path, the help contents, and help for the glyphs under the cursor.
    void ShowHelpForFocus();
    void ShowHelpContents();
    void ShowHelpAtMousePoint();
    // The what's-this help mode: the next click asks for help on what it hits.
    void EnterWhatsThisHelpMode();
    void ExitWhatsThisHelpMode();
    bool IsWhatsThisHelpModeActive() const { return WhatsThisHelpModeActive; }

protected:
    HVFWindow* GetBoundWindow() const override;
    HWND GetBoundWindowHandle() const override;

private:
    // Leaves the what's-this mode on messages that end a modal state; they still reach the window.
    void WhatsThisRawMessageHook(const HVFRawMessage& Message, bool& Consumed);
    // Paints the tree again and again for ten seconds and reports the rate.
    void RunDrawSpeedTest(HVFCanvas& Canvas);
    // Dispatches the update message to this glyph: handled and enabled.
    template <class UpdateMessage>
    bool CommandIsEnabled();
    template <class UpdateMessage, class CommandMessage>
    void IssueCommand();

    HVFWindow* ContainingWindow = nullptr;
    bool DrawSpeedTestRequested = false;
    bool WhatsThisHelpModeActive = false;
};

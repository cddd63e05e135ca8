// HVFDialogBox: the base of every dialog - message boxes, the standard OK/Cancel dialogs, wizards, the progress
// box. It owns one secondary window whose glyph tree it builds from overridable steps, decides where the window
// opens, and runs it in one of three modes:
//
// - modeless (0): Open shows the window and returns; the rest of the program stays usable;
// - modal (1): every other window except modeless dialogs is disabled and Open runs a nested message loop until
//   the dialog closes;
// - modal without loop (2): the windows are disabled and Open returns; the caller keeps control and lets the
//   dialog process its messages itself (the progress box).
//
// Closing enables again exactly the windows the dialog disabled. A dialog that ends cancelled (Escape, the close
// button, a Cancel button) makes Open throw HVCancelCurrentOperationException.
//
// Placement: a rectangle remembered in the dialog's configuration folder, or a size derived from the contents
// centred over the main window; wide enough for the whole caption up to the work area's width; always inside the
// work area, and moved off the rectangles the dialog must leave
// visible (an error box keeps clear of the field it complains about).
#pragma once

#include "lib/gui/HVF_Geometry.h"
#include "lib/gui/HVF_WindowKinds.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <memory>

class Glyph;
class HVFDialogBox;
class HVFWindow;
class HVFWindowBorderGlyphOptionsSet;
class HVRegistryFolder;

// The root of a dialog's tree. The window's close button, Alt+F4 and the border's close request cancel the dialog
// instead of destroying its window.
class DialogBoxTopLevelGlyph : public SecondaryTopLevelGlyph
{
public:
    DialogBoxTopLevelGlyph(Glyph* aFrame, HVFDialogBox* aDialog);
    // Takes the dialog's content out of the tree before the tree goes: the content is the dialog's, also when the
    // tree goes with a window that could not be made.
    ~DialogBoxTopLevelGlyph() override;

    HVFDialogBox* GetDialog() const { return Dialog; }
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;

private:
    HVFDialogBox* Dialog;
};

class HVFDialogBox
{
public:
    enum ModeType
    {
        dmModeless = 0,
        dmModal = 1,
        dmModalWithoutLoop = 2
    };

    // Every dialog adds the help topic "Resizable-Dialog-Boxes".
    HVFDialogBox(int aMode, const HVString& aTitle);
    HVFDialogBox(const HVFDialogBox&) = delete;
    HVFDialogBox& operator=(const HVFDialogBox&) = delete;

    // ---- Virtual operations, in the order subclasses know them ----

    // Closes the dialog when it is open (the base closing, not an override) and deletes the content.
    virtual ~HVFDialogBox();
    // Builds and shows the window; throws HVCancelCurrentOperationException when the dialog ended cancelled.
    virtual void Open();
    // Remembers the layout, ends the dialog's loop, enables the windows it disabled and destroys the window.
    // Nothing when the dialog is not open.
    virtual void Close();
    // Caption with the title and a close button; a maximized dialog can be neither moved nor resized and has no
    // outer frame.
    virtual void Cust_SetupBorderOptions(HVFWindowBorderGlyphOptionsSet& Options);
    // The first step of opening; nothing here.
    virtual void Cust_PrepareToOpen();
    // The glyph tree inside the frame; the dialog owns it.
    virtual Glyph* CreateContentGlyph() = 0;
    // A window border round the content, with the options of Cust_SetupBorderOptions.
    virtual Glyph* CreateBorderGlyph(Glyph* Content);
    virtual HVFWindow* CreateDialogWindow(std::unique_ptr<TopLevelGlyph> TopLevel);
    // After the tree is built and initialised, before the native window exists; nothing here.
    virtual void Cust_ContentsCreated();
    // The remembered layout is read and written only for resizable dialogs.
    virtual bool Cust_IsResizable();
    // The window rectangle in screen coordinates, at least as wide as the caption needs (up to the work area's).
    virtual HVFRectangle ComputeInitialRectangle();
    // Return presses the default button and Escape cancels.
    virtual bool Cust_UseReturnAndEscapeKeys();
    // True consumes a button press; false here.
    virtual bool Cust_HandleButtonPress(Glyph* Button);
    // Marks the dialog cancelled and closes it.
    virtual void Cancel();

    // ---- Settings ----

    // Once ("UserConfigurationFolder == NULL"), with a folder ("aUserConfigurationFolder != NULL"); not owned.
    void SetUserConfigurationFolder(HVRegistryFolder* aUserConfigurationFolder);
    // To the open window's tree, or to the topics handed to it at the next opening.
    void AddHelpTopic(const HVString& Topic, int Number);
    void SetMaximized(bool aMaximized) { Maximized = aMaximized; }
    // The caption and the system window take it at the next opening.
    void SetTitle(const HVString& aTitle) { Title = aTitle; }

    int GetMode() const { return Mode; }
    const HVString& GetTitle() const { return Title; }
    bool IsOpen() const { return Window != nullptr; }
    bool IsCancelled() const { return Cancelled; }
    HVFWindow* GetWindow() const { return Window; }
    DialogBoxTopLevelGlyph* GetTopLevelGlyph() const { return TopLevel; }
    Glyph* GetContentGlyph() const { return ContentGlyph; }
    HVRegistryFolder* GetUserConfigurationFolder() const { return UserConfigurationFolder; }

    // Of a grid of 81 x 61 origins spread over the work area, the one closest to Preferred (x plus y distance),
    // where each pixel of overlap with the rectangles weighs as much as 100 pixels of distance; the first of equal
    // costs wins, columns outer, rows inner.
    static HVFPoint FindLeastOverlappingPosition(const HVFRectangle& WorkArea, const HVFPoint& Preferred,
                                                 const HVFPoint& Size, HVReadOnlyIterator<HVFRectangle> Avoid);

    // The dialog of a window, or null when the window is not a dialog's.
    static HVFDialogBox* GetDialogOfWindow(HVFWindow* aWindow);

protected:
    // Screen rectangles the placement keeps free.
    void AddAvoidRectangle(const HVFRectangle& R) { AvoidRectangles.Append(R); }
    void SetCancelled(bool aCancelled) { Cancelled = aCancelled; }

private:
    friend class DialogBoxTopLevelGlyph;

    // The closing sequence of the base class.
    void CloseDialog();
    // Takes the content out of the window's tree, which does not own it.
    void DetachContent();
    void CreateAndShowWindow();
    void DisableOtherWindows();
    void EnableDisabledWindows();

    int Mode;
    bool Maximized = false;
    HVFWindow* Window = nullptr;
    DialogBoxTopLevelGlyph* TopLevel = nullptr;
    Glyph* ContentGlyph = nullptr;
    HVString Title;
    HVString HelpTopics;
    bool Cancelled = false;
    HVList<HVFRectangle> AvoidRectangles;
    HVMap<HVFWindow*, bool> DisabledWindows;
    HVRegistryFolder* UserConfigurationFolder = nullptr;
    HWND PreviousFocusWindow = nullptr;
    // Set while this dialog's own message loop runs, so that only that loop is ever ended by closing.
    bool RunningModalLoop = false;
};

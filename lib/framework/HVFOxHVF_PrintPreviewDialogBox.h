// The print preview dialog: a modal dialog over the whole work area round the page grid, with a toolbar of mouse
// tools, page setup and print, paging and view-size buttons, a page label and a Close button. The document display
// opens it for its print preview command. Help is disabled while it is open.
#pragma once

#include "lib/framework/HVFOxHVF_PrintPreviewPageDisplayGlyph.h"
#include "lib/framework/HVF_DialogBox.h"

#include "lib/documents/HVFO_Document.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_StandardMessages.h"

class StoredLabelGlyph;
class ToolbarGlyph;

class SetInspectionToolToggleCommandMessage : public HVFStandardCommandMessage {};
class SetSelectionToolToggleCommandMessage : public HVFStandardCommandMessage {};
class SetInspectionToolToggleCommandUpdateMessage : public HVFStandardToggleCommandUpdateMessage {};
class SetSelectionToolToggleCommandUpdateMessage : public HVFStandardToggleCommandUpdateMessage {};

class PrintPreviewDialogBox : public HVFDialogBox
{
public:
    // Titled with the application's name and version, " - Print Preview" and the document's title.
    explicit PrintPreviewDialogBox(const HVFO_Document& aDocument);
    ~PrintPreviewDialogBox() override;

    Glyph* CreateContentGlyph() override;

    // Null until the content is made.
    HVFOxHVF_PrintPreviewPageDisplayGlyph* GetGrid() const { return Grid; }
    StoredLabelGlyph* GetPageLabel() const { return PageLabel; }
    // The tooltip of the Print button: the document's title and the shortcut.
    HVString GetPrintTooltip() const;

    // The actions of the buttons and keys; each ends by queuing a label update.
    void GoToFirst() { RunGridAction(&HVFOxHVF_PrintPreviewPageDisplayGlyph::GoToFirst); }
    void GoBackView() { RunGridAction(&HVFOxHVF_PrintPreviewPageDisplayGlyph::GoBackView); }
    void GoBackRow() { RunGridAction(&HVFOxHVF_PrintPreviewPageDisplayGlyph::GoBackRow); }
    void GoBackOne() { RunGridAction(&HVFOxHVF_PrintPreviewPageDisplayGlyph::GoBackOne); }
    void GoForwardOne() { RunGridAction(&HVFOxHVF_PrintPreviewPageDisplayGlyph::GoForwardOne); }
    void GoForwardRow() { RunGridAction(&HVFOxHVF_PrintPreviewPageDisplayGlyph::GoForwardRow); }
    void GoForwardView() { RunGridAction(&HVFOxHVF_PrintPreviewPageDisplayGlyph::GoForwardView); }
    void GoToLast() { RunGridAction(&HVFOxHVF_PrintPreviewPageDisplayGlyph::GoToLast); }
    void ZoomIn() { RunGridAction(&HVFOxHVF_PrintPreviewPageDisplayGlyph::ZoomIn); }
    void ZoomOut() { RunGridAction(&HVFOxHVF_PrintPreviewPageDisplayGlyph::ZoomOut); }
    void ShowPages(int N);
    void Print();
    void PageSetup();
    void CloseDialog() { Close(); }

    // Queues one label update unless one is queued.
    void QueueLabelUpdate();
    void UpdateLabel();

private:
    ToolbarGlyph* CreateToolbar();
    void RunGridAction(void (HVFOxHVF_PrintPreviewPageDisplayGlyph::*Action)());

    HVFO_Document Document;
    HVFOxHVF_PrintPreviewPageDisplayGlyph* Grid = nullptr;
    StoredLabelGlyph* PageLabel = nullptr;
    bool LabelUpdateQueued = false;
};

// The toolbar above the bordered grid; answers the tool commands and the keys.
class PrintPreviewManagerGlyph : public ColumnGlyph
{
public:
    PrintPreviewManagerGlyph(PrintPreviewDialogBox* aDialog, ToolbarGlyph* Toolbar, Glyph* BorderedGrid);
    ~PrintPreviewManagerGlyph() override;

    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

private:
    // The key's action; false for a key the preview does not know.
    bool RunKey(const HVFDownKeyMessage& Message);

    PrintPreviewDialogBox* Dialog;
};

// Runs the preview on the document, modal, with help disabled until it ends, also when it ends by an exception.
void ShowPrintPreviewDialog(const HVFO_Document& Document);

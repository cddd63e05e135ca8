// SimpleGridGlyph: the ready-made spreadsheet control of the data-entry pages. A standard grid with a small
// toolbar of buttons "Add Row", "Remove Row", "Move Row Up" and "Move Row Down" that send the grid's row commands;
// the buttons grey out exactly when the grid would refuse their command. Removing a row asks the user first.
//
// The grid and the toolbar are built at initialization: the owner sets the captions and the confirmation, calls
// EnsureInitialized, then adds its columns to GetGrid and fills rows.
#pragma once

#include "lib/controls/HVF_StandardGridGlyph.h"

#include "lib/gui/HVF_NullContainerGlyph.h"

class AlignmentGlyph;
class ButtonGlyph;

class SimpleGridGlyph : public NullContainerGlyph
{
public:
    // Option bits.
    enum OptionType
    {
        sgAddRowButton = 1,
        sgRemoveRowButton = 2,
        sgMoveRowButtons = 4,
        sgBitmapButtons = 8,
        sgKeepOneRow = 16
    };
    // Where the toolbar stands.
    enum ToolbarPlacementType
    {
        tpBelowGrid = 0,
        tpAboveGrid = 1,
        tpRightOfGrid = 2
    };

    SimpleGridGlyph(int anOptions, int aToolbarPlacement);

    // Before initialization.
    void SetAddRowCaption(const HVString& Text) { AddRowCaption = Text; }
    void SetRemoveRowCaption(const HVString& Text) { RemoveRowCaption = Text; }
    void SetConfirmRowRemoval(bool Confirm) { ConfirmRowRemoval = Confirm; }
    // Null before initialization.
    StandardGridGlyph* GetGrid() const { return Grid; }
    ButtonGlyph* GetAddRowButton() const { return AddRowButton; }
    ButtonGlyph* GetRemoveRowButton() const { return RemoveRowButton; }
    ButtonGlyph* GetMoveRowUpButton() const { return MoveRowUpButton; }
    ButtonGlyph* GetMoveRowDownButton() const { return MoveRowDownButton; }

    void Initialize() override;
    // The row commands of this container's buttons go to the grid.
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;

    // A grid whose new rows copy the focus row.
    virtual StandardGridGlyph* CreateGrid();
    virtual ButtonGlyph* CreateAddRowButton();
    virtual ButtonGlyph* CreateRemoveRowButton();
    virtual ButtonGlyph* CreateMoveRowUpButton();
    virtual ButtonGlyph* CreateMoveRowDownButton();
    virtual void FillToolbar(AlignmentGlyph* Toolbar);
    virtual void AddAddRowButton(AlignmentGlyph* Toolbar);
    virtual void AddRemoveRowButton(AlignmentGlyph* Toolbar);
    virtual void AddMoveButtons(AlignmentGlyph* Toolbar);
    virtual void PerformAddRow(HVFCommandMessage& Command);
    // Asks "Remove ... from table?" first, unless the confirmation is off.
    virtual void PerformRemoveRow(HVFCommandMessage& Command);
    virtual void PerformMoveRowUp(HVFCommandMessage& Command);
    virtual void PerformMoveRowDown(HVFCommandMessage& Command);
    virtual void ConfigureGrid(StandardGridGlyph* aGrid);
    virtual HVFPoint Cust_GetGridToolbarSeparation();
    virtual HVFPoint Cust_GetButtonSpacing();
    virtual HVFPoint Cust_GetButtonGroupSpacing();

    // How the removal question names a row with this header text.
    static HVString GetRowNameForQuestion(const HVString& HeaderText);

private:
    // A text button, or the bitmap button of the resource with option 8.
    ButtonGlyph* CreateButton(const char* BitmapName, const HVString& Caption);
    // Fixed space along the toolbar.
    void AddSpace(AlignmentGlyph* Toolbar, const HVFPoint& Space);
    // Gives the grid the focus and passes the command on; the command ends handled.
    void PassToGrid(HVFCommandMessage& Command);

    int Options;
    int ToolbarPlacement;
    StandardGridGlyph* Grid = nullptr;
    ButtonGlyph* AddRowButton = nullptr;
    ButtonGlyph* RemoveRowButton = nullptr;
    ButtonGlyph* MoveRowUpButton = nullptr;
    ButtonGlyph* MoveRowDownButton = nullptr;
    HVString AddRowCaption = "Add Row";
    HVString RemoveRowCaption = "Remove Row";
    HVString MoveRowUpCaption = "Move Row Up";
    HVString MoveRowDownCaption = "Move Row Down";
    bool ConfirmRowRemoval = true;
};

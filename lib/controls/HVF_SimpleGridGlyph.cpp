/*
 * Builds a grid and a toolbar in one box and connects the two by messages. Each button sits in an
 * adaptor that sends a command and an update message up through the ancestors, where this
 * container picks them up, checks which button sent them and routes them down to the grid. The
 * grid therefore both carries out the row commands and answers whether they are available. The
 * button pointers stored while the toolbar is filled are what the handlers compare against, so
 * building must come before any routing.
 */
#include "lib/controls/HVF_SimpleGridGlyph.h"

#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_ToolbarGlyph.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_CancelCurrentOperationException.h"

namespace {

// The answers of the removal question.
constexpr int AnswerYes = 0;

// Command and Update must belong to the same row operation: the handlers below pair each button
// with exactly one type of each, and a message of another type from that button is not passed to
// the grid.
template <class Command, class Update>
HVFButtonCommandAdaptorGlyph* Adapted(ButtonGlyph* Button)
{
    return new HVFButtonCommandAdaptorGlyph(Button, new Command, new Update,
                                            HVFButtonCommandAdaptorGlyph::rmAncestors);
}

} // namespace

// Only stores the settings. The grid and buttons come from virtual methods, and a call from this
// constructor would not reach the overrides of a derived class, so building waits for Initialize.
SimpleGridGlyph::SimpleGridGlyph(int anOptions, int aToolbarPlacement)
    : Options(anOptions), ToolbarPlacement(aToolbarPlacement)
{
    AddHelpTopic("Spreadsheet-Control", -1);
}

// ---- Building -----------------------------------------------------------------------------------------------------

void SimpleGridGlyph::Initialize()
{
    NullContainerGlyph::Initialize();
    const bool Vertical = ToolbarPlacement == tpRightOfGrid;
    const HVFPoint Separation = Cust_GetGridToolbarSeparation();
    AlignmentGlyph* Outer;
    AlignmentGlyph* Toolbar;
    if (Vertical)
    {
        Outer = new RowGlyph(HVFAlignEnd);
        Toolbar = new ColumnGlyph(HVFAlignStart);
        Outer->SetSeparation(static_cast<int>(Separation.X));
    }
    else
    {
        Outer = new ColumnGlyph(HVFAlignStart);
        Toolbar = new RowGlyph(HVFAlignEnd);
        Outer->SetSeparation(static_cast<int>(Separation.Y));
    }
    Grid = CreateGrid();
    // Runs on whatever CreateGrid returned, so a grid supplied by an override gets the option
    // settings too.
    ConfigureGrid(Grid);
    // A horizontal toolbar has glue at both ends, a vertical one only after its last button, which
    // keeps the column of buttons at the top.
    if (not Vertical)
        Toolbar->Append(new HorizontalGlueGlyph());
    FillToolbar(Toolbar);
    if (Vertical)
        Toolbar->Append(new VerticalGlueGlyph());
    else
        Toolbar->Append(new HorizontalGlueGlyph());
    // Any placement other than above puts the grid first; for tpRightOfGrid the outer box is a
    // row, so second means to the right.
    if (ToolbarPlacement == tpAboveGrid)
    {
        Outer->Append(Toolbar);
        Outer->Append(Grid);
    }
    else
    {
        Outer->Append(Grid);
        Outer->Append(Toolbar);
    }
    SetChild(Outer);
}

StandardGridGlyph* SimpleGridGlyph::CreateGrid()
{
    return new StandardGridGlyph(0);
}

void SimpleGridGlyph::ConfigureGrid(StandardGridGlyph* aGrid)
{
    aGrid->SetShowFocusWhenInactive(true);
    if (Options & sgKeepOneRow)
        aGrid->SetAllowDeletingLastRow(false);
}

ButtonGlyph* SimpleGridGlyph::CreateButton(const char* BitmapName, const HVString& Caption)
{
    // The caption goes unused for bitmap buttons. For text buttons it is read here, once, which is
    // why the captions have to be set before initialization.
    if (Options & sgBitmapButtons)
        return new StandardBitmapButtonGlyph(BitmapName, ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    return new StandardTextButtonGlyph(Caption, ButtonGlyph::tmOneState, ButtonGlyph::stUp);
}

ButtonGlyph* SimpleGridGlyph::CreateAddRowButton()
{
    return CreateButton("HVF_AddToolbarButtonBitmap", AddRowCaption);
}

ButtonGlyph* SimpleGridGlyph::CreateRemoveRowButton()
{
    return CreateButton("HVF_DeleteToolbarButtonBitmap", RemoveRowCaption);
}

ButtonGlyph* SimpleGridGlyph::CreateMoveRowUpButton()
{
    ButtonGlyph* Button = CreateButton("HVF_MoveUpToolbarButtonBitmap", MoveRowUpCaption);
    // While held, each repeat is a full release and press: a row moves one step per repeat.
    Button->SetAutorepeatMode(2);
    return Button;
}

ButtonGlyph* SimpleGridGlyph::CreateMoveRowDownButton()
{
    ButtonGlyph* Button = CreateButton("HVF_MoveDownToolbarButtonBitmap", MoveRowDownCaption);
    Button->SetAutorepeatMode(2);
    return Button;
}

void SimpleGridGlyph::AddSpace(AlignmentGlyph* Toolbar, const HVFPoint& Space)
{
    if (ToolbarPlacement == tpRightOfGrid)
        Toolbar->Append(new VerticalGlueGlyph(static_cast<int>(Space.Y)));
    else
        Toolbar->Append(new HorizontalGlueGlyph(static_cast<int>(Space.X)));
}

void SimpleGridGlyph::FillToolbar(AlignmentGlyph* Toolbar)
{
    // With options 7 the order is add, button spacing, remove, group spacing, move up, button
    // spacing, move down. With option 4 alone the move buttons come first, without a leading
    // space.
    if (Options & sgAddRowButton)
    {
        AddAddRowButton(Toolbar);
        AddSpace(Toolbar, Cust_GetButtonSpacing());
    }
    if (Options & sgRemoveRowButton)
        AddRemoveRowButton(Toolbar);
    if (Options & (sgAddRowButton | sgRemoveRowButton))
        AddSpace(Toolbar, Cust_GetButtonGroupSpacing());
    if (Options & sgMoveRowButtons)
        AddMoveButtons(Toolbar);
}

void SimpleGridGlyph::AddAddRowButton(AlignmentGlyph* Toolbar)
{
    // The handlers recognise the sender by this pointer. An override that builds its own button
    // must store it here as well, or the button's commands are not routed to the grid.
    AddRowButton = CreateAddRowButton();
    Toolbar->Append(Adapted<HVFGridInsertRowCommandMessage, HVFGridInsertRowCommandUpdateMessage>(AddRowButton));
}

void SimpleGridGlyph::AddRemoveRowButton(AlignmentGlyph* Toolbar)
{
    RemoveRowButton = CreateRemoveRowButton();
    Toolbar->Append(Adapted<HVFGridDeleteRowCommandMessage, HVFGridDeleteRowCommandUpdateMessage>(RemoveRowButton));
}

void SimpleGridGlyph::AddMoveButtons(AlignmentGlyph* Toolbar)
{
    MoveRowUpButton = CreateMoveRowUpButton();
    MoveRowDownButton = CreateMoveRowDownButton();
    Toolbar->Append(Adapted<HVFGridMoveRowUpCommandMessage, HVFGridMoveRowUpCommandUpdateMessage>(MoveRowUpButton));
    AddSpace(Toolbar, Cust_GetButtonSpacing());
    Toolbar->Append(
        Adapted<HVFGridMoveRowDownCommandMessage, HVFGridMoveRowDownCommandUpdateMessage>(MoveRowDownButton));
}

HVFPoint SimpleGridGlyph::Cust_GetGridToolbarSeparation()
{
    // Initialize uses just one of the two: X when the toolbar is to the right, Y when it is above
    // or below.
    return HVFPoint(HVFGetSizeMetric(smSpacing16).X, HVFGetSizeMetric(smSpacing8).Y);
}

HVFPoint SimpleGridGlyph::Cust_GetButtonSpacing()
{
    return HVFGetSizeMetric(smSpacing8);
}

HVFPoint SimpleGridGlyph::Cust_GetButtonGroupSpacing()
{
    return HVFGetSizeMetric(smSpacing16);
}

// ---- Commands -----------------------------------------------------------------------------------------------------

void SimpleGridGlyph::PassToGrid(HVFCommandMessage& Command)
{
    // The focus is not set here; the Perform methods do that before they call. A command the grid
    // left alone is still marked handled, so that it counts as dealt with and is not taken up
    // further along its route.
    Grid->RouteMessage(Command);
    if (not Command.IsHandled())
        Command.SetHandled();
}

void SimpleGridGlyph::PerformAddRow(HVFCommandMessage& Command)
{
    Grid->SetFocus();
    PassToGrid(Command);
}

void SimpleGridGlyph::PerformMoveRowUp(HVFCommandMessage& Command)
{
    Grid->SetFocus();
    PassToGrid(Command);
}

void SimpleGridGlyph::PerformMoveRowDown(HVFCommandMessage& Command)
{
    Grid->SetFocus();
    PassToGrid(Command);
}

HVString SimpleGridGlyph::GetRowNameForQuestion(const HVString& HeaderText)
{
    const int Length = HeaderText.GetLength();
    if (Length == 0)
        return "current row";
    // One quote at either end is enough to leave the text as it is: Boiler becomes "Boiler", while
    // 'Boiler' and Pipe 3" stay unchanged. The empty text has returned above, so both index
    // accesses are in range.
    const auto IsQuote = [](char C) { return C == '"' or C == '\''; };
    const char* Text = HeaderText.GetChars();
    if (IsQuote(Text[0]) or IsQuote(Text[Length - 1]))
        return HeaderText;
    return HVString("\"") + HeaderText + "\"";
}

void SimpleGridGlyph::PerformRemoveRow(HVFCommandMessage& Command)
{
    Grid->SetFocus();
    if (not ConfirmRowRemoval)
    {
        PassToGrid(Command);
        return;
    }
    const HVString Name = GetRowNameForQuestion(Grid->GetFocusRowHeaderText());
    // The grid sees the command only after a yes. The try block also encloses the routing, so a
    // cancel exception thrown while the grid removes the row ends here too.
    try
    {
        if (HVFGetApplicationServices().AskYesOrNo("Remove " + Name + " from table?", "Remove from table?",
                                                   AnswerYes, true) == AnswerYes)
            Grid->RouteMessage(Command);
    }
    catch (const HVCancelCurrentOperationException&)
    {
        // Cancel cancels only the removal.
    }
    // After a no or a cancel the command still counts as handled; otherwise it could travel on and
    // be taken by another glyph.
    if (not Command.IsHandled())
        Command.SetHandled();
}

void SimpleGridGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleCommandMessage(Message, Phase);
    // The base class goes first, and only the pass with Phase false is acted on. Grid is null
    // until Initialize has run.
    if (Message.IsHandled() or Phase or Grid == nullptr)
        return;
    Glyph* From = Message.GetDispatchingGlyph();
    // Buttons left out by the options are null pointers, so a message without a sender would
    // otherwise compare equal to a missing button.
    if (From == nullptr)
        return;
    if (From == AddRowButton and dynamic_cast<HVFGridInsertRowCommandMessage*>(&Message))
        PerformAddRow(Message);
    else if (From == RemoveRowButton and dynamic_cast<HVFGridDeleteRowCommandMessage*>(&Message))
        PerformRemoveRow(Message);
    else if (From == MoveRowUpButton and dynamic_cast<HVFGridMoveRowUpCommandMessage*>(&Message))
        PerformMoveRowUp(Message);
    else if (From == MoveRowDownButton and dynamic_cast<HVFGridMoveRowDownCommandMessage*>(&Message))
        PerformMoveRowDown(Message);
}

void SimpleGridGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleUpdateMessage(Message, Phase);
    if (Message.IsHandled() or Phase or Grid == nullptr)
        return;
    Glyph* From = Message.GetDispatchingGlyph();
    // Same sender and type pairs as for the commands. The null test comes first for the same
    // reason as there.
    const bool Matching =
        From != nullptr and
        ((From == AddRowButton and dynamic_cast<HVFGridInsertRowCommandUpdateMessage*>(&Message)) or
         (From == RemoveRowButton and dynamic_cast<HVFGridDeleteRowCommandUpdateMessage*>(&Message)) or
         (From == MoveRowUpButton and dynamic_cast<HVFGridMoveRowUpCommandUpdateMessage*>(&Message)) or
         (From == MoveRowDownButton and dynamic_cast<HVFGridMoveRowDownCommandUpdateMessage*>(&Message)));
    if (not Matching)
        return;
    // The grid's own rules decide the answer. If it gives none, the message is closed anyway, so
    // no other glyph answers for this button.
    Grid->RouteMessage(Message);
    if (not Message.IsHandled())
        Message.SetHandled();
}

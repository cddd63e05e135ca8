/*
 * Puts together the gallery's glyph tree, handles its messages and saves a picture of the window.
 * Build makes the tree from the inside out and returns its root with pointers to two glyphs in it,
 * which the constructors divide between the base class and the members. GalleryCommandsGlyph wraps
 * the whole client area, so it sees commands and notifications after the glyphs below it and turns
 * those still unhandled into text on the status label. GetStatus reads that label back, and
 * HVFWriteWindowSnapshot paints the tree into a bitmap of its own.
 */
#include "tools/gallery/GalleryWindow.h"

#include "tools/gallery/GalleryChoices.h"
#include "tools/gallery/GalleryDialogs.h"
#include "tools/gallery/GalleryDocuments.h"
#include "tools/gallery/GalleryGrids.h"
#include "tools/gallery/GalleryLists.h"
#include "tools/gallery/GalleryWorkspace.h"

#include "lib/framework/HVF_DialogActionGlyph.h"

#include "lib/controls/HVF_AdjustablePaneGlyph.h"
#include "lib/controls/HVF_CheckBoxGlyph.h"
#include "lib/controls/HVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "lib/controls/HVF_FloatInputGlyph.h"
#include "lib/controls/HVF_HyperlinkGlyph.h"
#include "lib/controls/HVF_IntegerInputGlyph.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_TabSelectableClientGlyph.h"
#include "lib/controls/HVF_ToolbarGlyph.h"
#include "lib/controls/HVF_Validator.h"
#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/gui/HVF_BorderGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_EdgeContainerGlyph.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"
#include "lib/gui/HVF_TableLayout.h"
#include "lib/gui/HVF_TopLevelGlyph.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Numeric.h"

#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_TextOutputFile.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// Answers the toolbar's commands and reports on the status line what the controls sent.
class GalleryCommandsGlyph : public NullContainerGlyph
{
public:
    GalleryCommandsGlyph(Glyph* aChild, StoredLabelGlyph* aStatus) : NullContainerGlyph(aChild), Status(aStatus) {}

    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override
    {
        // The glyphs below answer first; this one acts only in the phase where Phase is true, and
        // only on what they left unhandled.
        NullContainerGlyph::HandleUpdateMessage(Message, Phase);
        if (Message.IsHandled() or not Phase)
            return;
        // Toggle commands are left alone below as well, since the split panes answer those.
        auto* Update = dynamic_cast<HVFStandardCommandUpdateMessage*>(&Message);
        // Cut, Paste, Undo and Redo stay disabled: nothing here could carry them out.
        if (Update == nullptr or dynamic_cast<HVFCutCommandUpdateMessage*>(Update) or
            dynamic_cast<HVFPasteCommandUpdateMessage*>(Update) or dynamic_cast<HVFUndoCommandUpdateMessage*>(Update) or
            dynamic_cast<HVFRedoCommandUpdateMessage*>(Update) or
            dynamic_cast<HVFStandardToggleCommandUpdateMessage*>(Update))
            return;
        // Enabled commands are only named on the status line by HandleCommandMessage, not carried
        // out.
        Update->Enabled = true;
        Message.SetHandled();
    }

    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override
    {
        NullContainerGlyph::HandleCommandMessage(Message, Phase);
        if (Message.IsHandled() or not Phase)
            return;
        // A command without a name here stays unhandled, so that a glyph further out can still
        // take it.
        const HVString Name = CommandName(Message);
        if (Name.IsNull())
            return;
        Status->SetText(HVString("Command: ") + Name);
        Message.SetHandled();
    }

    // Tries the message types one after another, and the first match writes the status. Each
    // describer returns null for a message that is not its own, which passes it on to the next.
    // The message is not marked handled, so it stays available to other glyphs after being
    // reported.
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        NullContainerGlyph::HandleNotificationMessage(Message, Phase);
        if (Message.IsHandled() or not Phase)
            return;
        if (auto* Release = dynamic_cast<HVFButtonUpNotificationMessage*>(&Message))
        {
            HVStringStream Text(100);
            Text << "Clicked " << ButtonName(Release->GetButton()) << ", state " << Release->GetButton()->GetState();
            Status->SetText(Text);
        }
        else if (auto* Bar = dynamic_cast<HVFScrollBarChangeNotificationMessage*>(&Message))
        {
            HVStringStream Text(100);
            // The furthest slider position is the document size less one page: a document of 100
            // with a page of 10 reads "of 90".
            Text << "Scroll bar at " << Bar->GetScrollBar()->GetSliderPosition() << " of "
                 << Bar->GetScrollBar()->GetDocumentSize() - Bar->GetScrollBar()->GetPageSize();
            Status->SetText(Text);
        }
        else if (auto* Scrolled = dynamic_cast<HVFScrollingContainerScrollNotificationMessage*>(&Message))
        {
            HVStringStream Text(100);
            // The client's origin moves up, to negative values, as the view scrolls down; an
            // origin of -120 is told as 120.
            Text << "Scrolled to " << -Scrolled->GetContainer()->GetClientOrigin().Y;
            Status->SetText(Text);
        }
        else if (const HVString List = DescribeListReport(Message); not List.IsNull())
            Status->SetText(List);
        else if (const HVString Choice = DescribeChoiceReport(Message); not Choice.IsNull())
            Status->SetText(Choice);
        else if (const HVString Grid = DescribeGridReport(Message); not Grid.IsNull())
            Status->SetText(Grid);
    }

private:
    // Looks for the two button classes that have a caption; other buttons get a general name.
    static HVString ButtonName(ButtonGlyph* Button)
    {
        if (auto* Text = dynamic_cast<StandardTextButtonGlyph*>(Button))
            return Text->GetText();
        if (auto* Box = dynamic_cast<CheckBoxGlyph*>(Button))
            return Box->GetText();
        return "a button";
    }
    // Maps the message's class to the text for the status line. The null string at the end marks a
    // command that this page does not answer.
    static HVString CommandName(HVFCommandMessage& Message)
    {
        if (dynamic_cast<HVFPropertiesCommandMessage*>(&Message))
            return "Properties";
        if (dynamic_cast<HVFInspectCommandMessage*>(&Message))
            return "Inspect";
        if (dynamic_cast<HVFPrintCommandMessage*>(&Message))
            return "Print";
        if (dynamic_cast<HVFCopyCommandMessage*>(&Message))
            return "Copy";
        if (dynamic_cast<HVFAddCommandMessage*>(&Message))
            return "Add";
        if (dynamic_cast<HVFDeleteCommandMessage*>(&Message))
            return "Delete";
        if (dynamic_cast<HVFPageSetupCommandMessage*>(&Message))
            return "Page Setup";
        if (dynamic_cast<HVFPrintPreviewCommandMessage*>(&Message))
            return "Print Preview";
        return HVString();
    }

    // The label lies inside the child this glyph wraps; only the pointer is kept here, for
    // writing.
    StoredLabelGlyph* Status;
};

Glyph* Group(const char* Caption, Glyph* Content)
{
    return new BorderGlyph(Content, Caption, BorderGlyph::lpTopLeft, 8, 6, 6);
}

// Takes bare glyph pointers and appends them in the order given. Children are centred across the
// row, while Column aligns them at the start.
Glyph* Row(std::vector<Glyph*> Children, int Separation = 8)
{
    auto* R = new RowGlyph(HVFAlignCenter);
    R->SetSeparation(Separation);
    for (Glyph* Child : Children)
        R->Append(Child);
    return R;
}

Glyph* Column(std::vector<Glyph*> Children, int Separation = 8)
{
    auto* C = new ColumnGlyph(HVFAlignStart);
    C->SetSeparation(Separation);
    for (Glyph* Child : Children)
        C->Append(Child);
    return C;
}

Glyph* Buttons()
{
    // Built apart from the others because it has to be disabled after construction and before it
    // is placed in the row.
    auto* Disabled = new StandardTextButtonGlyph("Disabled", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    Disabled->SetEnabled(false);
    return Group("Buttons",
                 Column({Row({new StandardTextButtonGlyph("&OK", ButtonGlyph::tmOneState, ButtonGlyph::stUp),
                              new StandardTextButtonGlyph("&Cancel", ButtonGlyph::tmOneState, ButtonGlyph::stUp),
                              new StandardTextButtonGlyph("&Bold", ButtonGlyph::tmTwoState, ButtonGlyph::stDown),
                              Disabled})}));
}

Glyph* CheckBoxes()
{
    auto* Disabled = new CheckBoxGlyph("Read only (disabled)", false, ButtonGlyph::stDown);
    Disabled->SetEnabled(false);
    // The second box passes true for three states and so can start as stUnknown; the others have
    // two.
    return Group("Options", Column({new CheckBoxGlyph("&Word wrap", false, ButtonGlyph::stDown),
                                    new CheckBoxGlyph("Show &hidden files (three states)", true, ButtonGlyph::stUnknown),
                                    Disabled},
                                   2));
}

Glyph* RadioGroup()
{
    auto* Alignment = new ExclusiveAlternativeControlGroupGlyph();
    // The second argument is a control to go with the alternative, or null for none; only
    // "Centred" has one.
    Alignment->AddButton("&Left", nullptr);
    Alignment->AddButton("Ce&ntred, with", new CheckBoxGlyph("Stretch the &last line", false, ButtonGlyph::stUp));
    Alignment->AddButton("&Right", nullptr);
    return Group("Alignment", Alignment);
}

Glyph* ScrollBars()
{
    return Group("Scroll bars", Column({new HorizontalScrollBarGlyph(100, 10, 1, 30, true),
                                        new HorizontalScrollBarGlyph(100, 100, 1, 0, true)}));
}

// Text fields, validated inputs, a read-only text and a link; Check validates the page as a dialog's OK would, and a
// refused input keeps the focus.
class TextPageGlyph : public NullContainerGlyph
{
public:
    // Starts without a child, because the content is built in the body, where the button's
    // callback can be bound to this page.
    TextPageGlyph() : NullContainerGlyph(nullptr)
    {
        auto* Name = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Name->SetText("Wet scrubber 3");
        auto* Notes = new TextEditGlyph(TextEditGlyph::esmMultiLine);
        Notes->SetText("Removes SO2 and particles.\nWater from the plant's own supply.\nServiced every spring.");
        Notes->SetDesiredSizeInCharacters(20, 3, false, true);
        // The five rows must match the number of entries in Rows below, and the two columns hold
        // label and field.
        auto* Fields = new TableLayoutGlyph(5, 2, TableLayoutGlyph::LabelInputRows);
        // The optional flow starts undefined and passes true as its last argument, where the
        // efficiency, which needs a value, passes false.
        const std::pair<const char*, Glyph*> Rows[] = {
            {"Name:", Name},
            {"Notes:", Notes},
            {"Units (1 to 20):", new IntegerInputGlyph(3, 1, 20, 2)},
            {"Efficiency (0 to 1):", new FloatInputGlyph(0.95, 4, 0, 1, false)},
            {"Flow in m3/s (optional):  ", new FloatInputGlyph(HVGetUndefinedDouble(), 6, 0, HVLOW_GetMaxDouble(), true)},
        };
        int Line = 0;
        for (const auto& [Label, Field] : Rows)
        {
            Fields->SetCellGlyph(Line, 0, new StoredLabelGlyph(Label));
            // Line moves on only in this second call, so a label and its field share one row.
            Fields->SetCellGlyph(Line++, 1, Field);
        }
        AddChild(new MarginGlyph(
            Row({Fields, Column({new StandardReadOnlyTextEditGlyph("Unit   Quantity\nm3/s   volume flow\nkg/h   mass flow",
                                                                   StandardReadOnlyTextEditGlyph::fcFixedPitch, true, true),
                                  new URLLinkGlyph("Air quality on the web", "https://www.example.org/"),
                                  new CallbackTextButtonGlyph("Chec&k", Functor0(this, &TextPageGlyph::Check))})},
                Separation),
            HVFPoint(8, 4)));
    }

private:
    // A refused input ends the validation with a cancel exception. It is caught here, with nothing
    // more to do, so that it does not leave the button's callback.
    void Check()
    {
        try
        {
            HVFValidateGlyph(this);
        }
        catch (const HVCancelCurrentOperationException&)
        {
        }
    }
    static constexpr int Separation = 16;
};

// Every page is built at once when the window is made, the sample report included. The underlined
// letters of the tabs differ from each other, so a mnemonic query can tell the tabs apart; a new
// page needs a letter of its own.
Glyph* Pages()
{
    auto* Tabs = new HVF_TabSelectableClientGlyph();
    Tabs->AddPage("&General", new MarginGlyph(Column({new StoredLabelGlyph("Name: Gallery"),
                                                       new StoredLabelGlyph("Kind: every control of the toolkit"),
                                                       new CheckBoxGlyph("&Enabled", false, ButtonGlyph::stDown)}),
                                               HVFPoint(8, 4)));
    Tabs->AddPage("&Scrolling", new MarginGlyph(Row({new VerticalScrollBarGlyph(50, 5, 1, 10, true),
                                                     new StoredLabelGlyph("A vertical scroll bar beside a label")}),
                                                 HVFPoint(8, 4)));
    Tabs->AddPage("Te&xt", new TextPageGlyph());
    Tabs->AddPage("Lis&ts", GalleryLists());
    Tabs->AddPage("C&hoices", GalleryChoices());
    Tabs->AddPage("G&rids", GalleryGrids());
    Tabs->AddPage("&Dialogs", CreateGalleryDialogsPage());
    Tabs->AddPage("Wor&kspace", CreateGalleryWorkspacePage());
    Tabs->AddPage("Docu&ments", CreateGalleryDocumentsPage());
    Tabs->AddPage("Abo&ut", new MarginGlyph(new SimpleBreakingTextDisplayGlyph(
                                                "The gallery shows the controls of the toolkit. "
                                                "Tab moves the focus, Alt with a letter takes a mnemonic."),
                                            HVFPoint(8, 4)));
    return Tabs;
}

Glyph* LargeClient()
{
    std::vector<Glyph*> Lines;
    for (int Line = 1; Line <= 40; ++Line)
    {
        HVStringStream Text(40);
        Text << "Line " << Line << " of a client larger than its viewport";
        // Every third line starts ticked, from 3 to 39, thirteen in all. The boxes have no
        // caption, as the label beside each carries the text.
        Lines.push_back(Row({new CheckBoxGlyph("", false, Line % 3 == 0 ? ButtonGlyph::stDown : ButtonGlyph::stUp),
                             new StoredLabelGlyph(Text)},
                            4));
    }
    return new ScrollingContainerGlyph(Column(Lines, 2), 0, 0, sbWhenNeeded, sbWhenNeeded, 3, HVFPoint(2, 2));
}

// Lays out the standard buttons in groups with spaces between them. The two pane buttons added by
// hand each take a command message and the matching update message, the one to act and the other
// to ask for the button's state.
ToolbarGlyph* Toolbar()
{
    auto* Bar = new ToolbarGlyph(ToolbarGlyph::ButtonActive_FocusPath);
    for (int Type : {ToolbarGlyph::sbProperties, ToolbarGlyph::sbInspect})
        Bar->AddStandardButton(Type);
    Bar->AddSpace(1);
    for (int Type : {ToolbarGlyph::sbPageSetup, ToolbarGlyph::sbPrintPreview, ToolbarGlyph::sbPrint})
        Bar->AddStandardButton(Type);
    Bar->AddSpace(1);
    for (int Type : {ToolbarGlyph::sbCut, ToolbarGlyph::sbCopy, ToolbarGlyph::sbPaste, ToolbarGlyph::sbDelete,
                     ToolbarGlyph::sbAdd, ToolbarGlyph::sbUndo, ToolbarGlyph::sbRedo})
        Bar->AddStandardButton(Type);
    Bar->AddSpace(1);
    // The split panes of the focus path answer these.
    Bar->AddButton("HVF_MaximizeButtonBitmap", new HVFShowFirstPaneToggleCommandMessage,
                   new HVFShowFirstPaneToggleCommandUpdateMessage, "Show the first pane only", HVString());
    Bar->AddButton("HVF_RestoreButtonBitmap", new HVFShowBothPanesToggleCommandMessage,
                   new HVFShowBothPanesToggleCommandUpdateMessage, "Show both panes", HVString());
    // Takes up the width left over, which keeps the buttons together at the start of the bar.
    Bar->AddStretchableSpace();
    return Bar;
}

} // namespace

// Makes the status label first, since both the layout and GalleryCommandsGlyph need it. Status and
// Edges are plain pointers into the tree that Top owns, so they hold only as long as that tree
// does.
GalleryWindow::Parts GalleryWindow::Build()
{
    Parts P;
    P.Status = new StoredLabelGlyph("Ready");
    Glyph* Left = new MarginGlyph(Column({Buttons(), CheckBoxes(), RadioGroup(), ScrollBars()}), HVFPoint(8, 8));
    auto* Right = new VerticalAdjustablePaneGlyph(new MarginGlyph(Pages(), HVFPoint(8, 8)), LargeClient(),
                                                  AdjustablePaneGlyph::rmKeepFraction);
    // The splitter stands at 40 percent: with 1000 pixels to divide, the pages get about 400 and
    // the large client the rest.
    Right->SetFractionalPaneSplitterPosition(0.4f);
    // When the window is resized, the left pane with the single controls keeps its size and the
    // right one takes the change.
    auto* Panes = new HorizontalAdjustablePaneGlyph(Left, Right, AdjustablePaneGlyph::rmKeepFirstPane);
    auto* Client = new ColumnGlyph(HVFAlignStart);
    Client->Append(Panes);
    Client->Append(new MarginGlyph(P.Status, HVFPoint(8, 2)));
    // GalleryCommandsGlyph encloses the client but not the toolbar, which hangs on the edge
    // container outside it. The toolbar is created with ButtonActive_FocusPath, so its commands
    // arrive here by way of the focused glyph and not from the toolbar's own place in the tree.
    P.Edges = new EdgeContainerGlyph(new DialogActionGlyph(new GalleryCommandsGlyph(Client, P.Status)));
    P.Edges->AddEdgeGlyph(Toolbar(), EdgeContainerGlyph::etTop);
    auto* Options = new HVFWindowBorderGlyphOptionsSet();
    Options->SetCaptionText("Control gallery");
    Options->SetShowMinimizeButton(true);
    Options->SetShowMaximizeButton(true);
    Options->SetShowHelpButton(true);
    // The border is the outermost glyph, so the root is made last, once all it contains is in
    // place.
    P.Top = std::make_unique<TopLevelGlyph>(new WindowBorderGlyph(P.Edges, Options));
    return P;
}

// Delegates so that Build runs once and its result can serve both the base class, which needs the
// root, and the members, which need the pointers.
GalleryWindow::GalleryWindow() : GalleryWindow(Build())
{
}

// The base is initialized first and takes Top out of P. Edges and Status are plain pointers that
// the move does not touch, so they can still be read afterwards.
GalleryWindow::GalleryWindow(Parts P) : HVFWindow(std::move(P.Top)), Edges(P.Edges), Status(P.Status)
{
}

bool GalleryWindow::ProcessDestroyMessage()
{
    // Ends the thread's message loop with exit code 0. The quit message is delivered only when no
    // other posted messages are left, so the base class can finish its own work first.
    PostQuitMessage(0);
    return HVFWindow::ProcessDestroyMessage();
}

// Returns the label's current text, "Ready" until a handler has replaced it.
HVString GalleryWindow::GetStatus() const
{
    return Status->GetText();
}

// Paints the glyph tree into a memory bitmap instead of copying the screen, so other windows lying
// over this one do not show. Returns false, without writing a file, when the client area is empty
// or its pixels cannot be read.
bool HVFWriteWindowSnapshot(HVFWindow& Window, const char* FileName)
{
    RECT Client;
    GetClientRect(Window.GetWindowHandle(), &Client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height; both
    // are 0 for a minimized window.
    const int Width = Client.right, Height = Client.bottom;
    if (Width <= 0 or Height <= 0)
        return false;
    HDC ScreenDC = GetDC(nullptr);
    HDC MemoryDC = CreateCompatibleDC(ScreenDC);
    // Made to suit the screen and not the memory context, which starts with a monochrome bitmap
    // and would give another one.
    HBITMAP Bitmap = CreateCompatibleBitmap(ScreenDC, Width, Height);
    // Kept so that it can be put back, because a bitmap must not be deleted while it is selected.
    HGDIOBJ Old = SelectObject(MemoryDC, Bitmap);
    {
        // The block ends the canvas's life before the bitmap is taken out of the context it draws
        // on.
        HVFCanvas Canvas(MemoryDC, nullptr, Window.HasFocus());
        Window.GetTopLevelGlyph()->PaintWindow(Canvas);
    }
    // GetDIBits requires that the bitmap is not selected into a device context.
    SelectObject(MemoryDC, Old);

    BITMAPINFOHEADER Info = {};
    Info.biSize = sizeof(Info);
    Info.biWidth = Width;
    // A positive height asks for the rows from the bottom up, the usual order in a bitmap file.
    Info.biHeight = Height;
    Info.biPlanes = 1;
    Info.biBitCount = 24;
    Info.biCompression = BI_RGB;
    // Each row is padded to a multiple of four bytes: 101 pixels take 303 bytes, stored as 304.
    const int Stride = (Width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> Pixels(static_cast<size_t>(Stride) * Height);
    // Returns the number of rows copied, which is compared with Height below. At 24 bits there is
    // no colour table, so the header alone is room enough.
    const int Rows = GetDIBits(MemoryDC, Bitmap, 0, Height, Pixels.data(), reinterpret_cast<BITMAPINFO*>(&Info),
                               DIB_RGB_COLORS);
    // Released before the result is tested, so that both ways out leave no handles behind.
    DeleteObject(Bitmap);
    DeleteDC(MemoryDC);
    ReleaseDC(nullptr, ScreenDC);
    if (Rows != Height)
        return false;

    BITMAPFILEHEADER File = {};
    // The letters BM that open a bitmap file, low byte first.
    File.bfType = 0x4D42;
    // The pixels follow the two headers directly: 14 and 40 bytes make an offset of 54.
    File.bfOffBits = sizeof(File) + sizeof(Info);
    File.bfSize = static_cast<DWORD>(File.bfOffBits + Pixels.size());
    // Lengths are given throughout because headers and pixels contain zero bytes, which would end
    // a plain C string.
    HVString Bytes(reinterpret_cast<const char*>(&File), static_cast<int>(sizeof(File)));
    Bytes += HVString(reinterpret_cast<const char*>(&Info), static_cast<int>(sizeof(Info)));
    Bytes += HVString(reinterpret_cast<const char*>(Pixels.data()), static_cast<int>(Pixels.size()));
    // Saved as every file is: an earlier snapshot stays until the new one is complete.
    HVWriteFileContents(Bytes, HVString(FileName));
    return true;
}

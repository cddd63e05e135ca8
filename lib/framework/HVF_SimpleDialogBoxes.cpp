/*
 * Builds modal question and report dialogs on one row layout. A subclass adds its controls in
 * Cust_AddClientGlyphs, Cust_CreateClientGlyphs arranges them in a column with their labels, and
 * the result is read back from the controls. The list dialogs add two hooks, one to fill the list
 * and one to take the focus element when the data is transferred; a double click on an element
 * ends in the same OK. The text report bypasses the rows and builds its own scrolling field and
 * buttons. Controls are created anew at each opening, while the strings given by the caller stay
 * in the dialog.
 */
#include "lib/framework/HVF_SimpleDialogBoxes.h"

#include "lib/controls/HVF_ButtonGlyph.h"
#include "lib/controls/HVF_ListGlyphElement.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_BorderGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ClientLabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_Debug.h"

namespace {

// From this many lines on a report is likely to scroll: its box keeps room for the vertical scroll bar.
constexpr int ScrollingReportLines = 26;

// Widens its child by the thickness of a scroll bar.
class HVFSimpleTextReportDialogBox_DesiredSizeModifier : public NullContainerGlyph
{
public:
    using NullContainerGlyph::NullContainerGlyph;

    void ComputeDesiredSize() override
    {
        // The base class has to measure the child first; the bar's thickness is then added to the
        // width alone, so a vertical scroll bar does not take room from the text.
        NullContainerGlyph::ComputeDesiredSize();
        const HVFCoordinate Bar = HVFGetSizeMetric(smScrollBarThickness).X;
        DesiredSize = HVFDesiredSize(DesiredSize, Bar, 0);
    }
};

// The text as the report shows it: no carriage returns, and four blanks for each tab.
HVString ReportText(const HVString& Text)
{
    HVString Result;
    for (int Index = 0; Index < Text.GetLength(); ++Index)
    {
        // Each tab becomes four blanks whatever its column, so columns set with tabs may not line
        // up. "a", tab, "b", carriage return, line feed comes out as "a", four blanks, "b", line
        // feed.
        const char Ch = Text[Index];
        if (Ch == '\t')
            Result += "    ";
        else if (Ch != '\r')
            Result += Ch;
    }
    return Result;
}

} // namespace

// ---- Labelled rows ------------------------------------------------------------------------------------------------

HVFSimpleDialogBox::HVFSimpleDialogBox(const HVString& Title, int ButtonPlacement, bool Scrollable)
    : HVFStandardDialogBox(dmModal, Title, ButtonPlacement, Scrollable)
{
}

// Deletes just the rows that were added but never built into a content; building empties the list,
// and those glyphs then belong to the content.
HVFSimpleDialogBox::~HVFSimpleDialogBox()
{
    for (HVReadOnlyIterator<Glyph*> G = ClientGlyphs.GetReadOnlyIterator(); G.IsValid(); G.Advance())
        delete *G;
}

void HVFSimpleDialogBox::AddClientGlyph(Glyph* Client, const HVString& Label)
{
    // The two lists run in parallel: entry n of one labels entry n of the other, so they must grow
    // and be cleared together.
    ClientGlyphs.Append(Client);
    ClientLabels.Append(Label);
}

void HVFSimpleDialogBox::Cust_AddClientGlyphs()
{
}

int HVFSimpleDialogBox::Cust_GetRowSpacing()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing12).Y);
}

void HVFSimpleDialogBox::Cust_CreateClientGlyphs(ColumnGlyph* Client)
{
    // Runs before the iterators are taken, so they see the rows a subclass adds here as well as
    // those added from outside before the opening.
    Cust_AddClientGlyphs();
    Client->SetSeparation(Cust_GetRowSpacing());
    HVReadOnlyIterator<Glyph*> ClientGlyphIter = ClientGlyphs.GetReadOnlyIterator();
    HVReadOnlyIterator<HVString> ClientLabelIter = ClientLabels.GetReadOnlyIterator();
    HVAssertText(ClientGlyphIter.IsValid(), "ClientGlyphIter");
    for (; ClientGlyphIter.IsValid(); ClientGlyphIter.Advance(), ClientLabelIter.Advance())
    {
        HVAssertText(ClientLabelIter.IsValid(), "ClientLabelIter");
        const HVString& Label = *ClientLabelIter;
        // A row without a label goes in bare; a labelled one is wrapped in a glyph that puts the
        // text above it, indented.
        if (Label.IsNull())
            Client->Append(*ClientGlyphIter);
        else
            Client->Append(new StoredTextClientLabelGlyph(*ClientGlyphIter, Label, ClientLabelGlyph::plAboveIndented));
    }
    // The content owns the rows now; a subclass adds new ones at each opening.
    ClientGlyphs.Clear();
    ClientLabels.Clear();
}

Glyph* HVFSimpleDialogBox::Cust_WrapClient(Glyph* Client)
{
    return new MarginGlyph(Client, HVFGetSizeMetric(smSpacing16));
}

void HVFSimpleDialogBox::Cust_CreateButtons()
{
    AddOKButton(nullptr, true);
    if (ShowCancelButton)
        AddCancelButton();
}

// ---- String query -------------------------------------------------------------------------------------------------

HVFSimpleStringQueryDialogBox::HVFSimpleStringQueryDialogBox(const HVString& Title, const HVString& aLabel,
                                                             const HVString& InitialText)
    : HVFSimpleDialogBox(Title, bpBelowRight, false), Label(aLabel), Text(InitialText)
{
}

// Makes a new field at each opening and fills it with the constructor's text. Text is not updated
// from the field, so a later opening starts from the same initial string.
void HVFSimpleStringQueryDialogBox::Cust_AddClientGlyphs()
{
    Field = new TextEditGlyph(TextEditGlyph::esmSingleLine);
    Field->SetText(Text);
    Field->SetDesiredSizeInCharacters(40, 1, false, true);
    AddClientGlyph(Field, Label);
}

HVString HVFSimpleStringQueryDialogBox::GetString() const
{
    // Before the first opening there is no field, and the initial text is the answer.
    return Field ? Field->GetText() : Text;
}

// ---- List selection -----------------------------------------------------------------------------------------------

HVFSimpleListSelectionDialogBoxListGlyph::HVFSimpleListSelectionDialogBoxListGlyph(
    HVFSimpleListSelectionDialogBox* aDialog)
    : ListGlyph(0), Dialog(aDialog)
{
}

// Turns a double click on an element into OK. The list handles the message in any case; the dialog
// closes only when the call with Phase true found an unhandled message over an element of an
// enabled list.
void HVFSimpleListSelectionDialogBoxListGlyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message,
                                                                                 bool Phase)
{
    // Decided before the list handles the press: a double click beside the elements chooses nothing.
    bool OnElement = false;
    if (Phase and not Message.IsHandled() and IsEnabled())
    {
        // The message carries window coordinates, while the hit tests below expect the glyph's
        // own.
        const HVFPoint P = WindowToGlyphCoords(HVFPoint(Message.X, Message.Y));
        const int X = static_cast<int>(P.X), Y = static_cast<int>(P.Y);
        HVFListGlyphElement* Element = GetElementAtPoint(X, Y);
        // Finding an element is not enough, since the point may lie in another zone that belongs
        // to it; only the zone of the element itself counts.
        OnElement = Element and ClassifyPoint(X, Y, Element) == hzElement;
    }
    ListGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    if (not OnElement)
        return;
    // The press has made the element under it the focus element; the list lets go of the mouse before the
    // dialog closes.
    if (HaveCapturedMouse())
        ReleaseMouse();
    if (not Message.IsHandled())
        Message.SetHandled();
    // Comes last because it may close the dialog this list belongs to: nothing of the list or the
    // message is used afterwards.
    Dialog->PerformOK();
}

HVFSimpleListSelectionDialogBox::HVFSimpleListSelectionDialogBox(const HVString& Title)
    : HVFSimpleDialogBox(Title, bpBelowRight, false)
{
}

void HVFSimpleListSelectionDialogBox::Cust_AddClientGlyphs()
{
    List = new HVFSimpleListSelectionDialogBoxListGlyph(this);
    List->SetNodeBitmapStyle(1);
    List->SetShowTreeLines(false);
    // The list is handed over before it is filled, so the dialog already owns it should
    // Cust_FillList throw.
    AddClientGlyph(List, HVString());
    Cust_FillList(List);
    // Needs the filled list. It focuses the first element whatever initial string a subclass was
    // given, so an immediate OK takes the first choice: with "A" and "B" added and "B" as the
    // initial string, the result is "A".
    List->FocusFirstElement();
}

void HVFSimpleListSelectionDialogBox::Cust_TransferDataFromControls()
{
    // Passes null when there is no list or no focus element, so each Cust_TakeSelection has to
    // accept null.
    Cust_TakeSelection(List ? List->GetFocusElement() : nullptr);
}

// ---- String selection ---------------------------------------------------------------------------------------------

HVFSimpleStringSelectionDialogBox::HVFSimpleStringSelectionDialogBox(const HVString& Title,
                                                                     const HVString& InitialString)
    : HVFSimpleListSelectionDialogBox(Title), SelectedString(InitialString), Strings(2)
{
}

// Cust_FillList reads the indexes below NumStrings, so the count and the array must advance
// together. Strings added while the dialog is open show at its next opening.
void HVFSimpleStringSelectionDialogBox::AddString(const HVString& String)
{
    Strings.Append(NumStrings, String);
}

void HVFSimpleStringSelectionDialogBox::Cust_FillList(ListGlyph* List)
{
    // Duplicates are kept as separate elements, but the result is the text alone, so the caller
    // cannot tell which of two equal strings was chosen.
    for (int Index = 0; Index < NumStrings; ++Index)
        List->AddElement(new HVFStoredStringListGlyphElement(Strings[Index]));
}

void HVFSimpleStringSelectionDialogBox::Cust_TakeSelection(HVFListGlyphElement* FocusElement)
{
    // Without strings there is nothing to choose, and the selection stays.
    if (FocusElement == nullptr)
        return;
    // Expects the element type that Cust_FillList creates. An override that adds another type must
    // also override this method; otherwise the assertion fails and the old selection stays.
    auto* SSLGE = dynamic_cast<HVFStoredStringListGlyphElement*>(FocusElement);
    HVAssertText(SSLGE, "SSLGE");
    if (SSLGE)
        SelectedString = SSLGE->GetText();
}

// ---- Text report --------------------------------------------------------------------------------------------------

HVFSimpleTextReportDialogBox::HVFSimpleTextReportDialogBox(const HVString& aText, const HVString& Title,
                                                           bool aUseFixedFont)
    : HVFSimpleDialogBox(Title, bpBelowRight, false), Text(ReportText(aText)), UseFixedFont(aUseFixedFont)
{
}

// Does not call the base version, which asserts at least one row: rows added with AddClientGlyph
// do not appear in a report.
void HVFSimpleTextReportDialogBox::Cust_CreateClientGlyphs(ColumnGlyph* Client)
{
    TextField = new StandardReadOnlyTextEditGlyph(
        Text, UseFixedFont ? StandardReadOnlyTextEditGlyph::fcFixedPitch : StandardReadOnlyTextEditGlyph::fcField,
        false, false);
    TextField->SetTextBackgroundColor(HVFGetColorMetric(cmFieldBackground));
    TextField->SetTextColor(HVFGetColorMetric(cmFieldText));
    TextField->EnsureInitialized();
    auto* Scroller = new ScrollingContainerGlyph(new MarginGlyph(TextField, 4, 4, 8, 8), 0, 0, sbWhenNeeded,
                                                 sbWhenNeeded, 0, HVFPoint(0, 0));
    // The margin lies between the text field and the scroller, so both get the field background
    // and the text does not sit in a differently coloured frame.
    Scroller->SetBackgroundColor(HVFGetColorMetric(cmFieldBackground));
    Glyph* Report = Scroller;
    int LineFeeds = 0;
    // Counts line feeds, not lines: 26 lines with a line feed after the last give 26 and widen the
    // box, while without the final one they give 25 and do not.
    for (int Index = 0; Index < Text.GetLength(); ++Index)
        LineFeeds += Text[Index] == '\n';
    if (LineFeeds >= ScrollingReportLines)
        Report = new HVFSimpleTextReportDialogBox_DesiredSizeModifier(Report);
    Client->Append(new BorderGlyph(Report, HVString(), BorderGlyph::lpTopLeft, 0, 0, 3));
}

// Replaces the base class's buttons altogether, so SetShowCancelButton has no effect on a report.
void HVFSimpleTextReportDialogBox::Cust_CreateButtons()
{
    AddTextButton("&Copy to Clipboard", false, Functor0(this, &HVFSimpleTextReportDialogBox::CopyToClipboard));
    AddOKButton(nullptr, true);
}

// Starts on the default button instead of the text field, so the keyboard can dismiss the report
// straight away.
ControlGlyph* HVFSimpleTextReportDialogBox::Cust_GetInitialFocusGlyph()
{
    return GetDefaultButton();
}

void HVFSimpleTextReportDialogBox::CopyToClipboard()
{
    if (TextField == nullptr)
        return;
    // A selection made by the user is copied as it is. Otherwise the whole text is selected first
    // and stays selected, and the copy has the blanks that ReportText put in place of tabs.
    if (not TextField->HasSelection())
        TextField->SelectAll();
    TextField->Copy();
}

/*
 * Lists a live glyph tree as text and shows the dump of the line the caret is on. The list is
 * filled once, in its constructor, by a recursive walk that adds one text line and one vector
 * entry per glyph, so a line number doubles as an index. Clicks and arrow keys only move the
 * caret; the state change that follows notices the new line, selects it and calls the manager,
 * which replaces the title and the dump in the other pane. The dialog only wraps the manager and
 * passes on its root.
 */
#include "lib/framework/HVF_DebugGlyphBrowser.h"

#include "lib/controls/HVF_AdjustablePaneGlyph.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_BorderGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_HorizontalSeparatorLineGlyph.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HV_StringStream.h"

#include <algorithm>
#include <cstdio>

namespace {

// The glyph's class and address: what names it in the list and in the properties' title.
HVString GlyphName(Glyph* G)
{
    // The buffer takes a space, the pointer's text and the terminator; snprintf would cut a longer
    // text rather than overrun it.
    char Address[32];
    std::snprintf(Address, sizeof Address, " %p", static_cast<void*>(G));
    return HVFGetGlyphTypeName(G) + Address;
}

// Root must be G itself or one of its ancestors, since the climb stops only there.
char FocusMark(Glyph* G, Glyph* Root)
{
    // Tested first because the steps below read the parent, which the root of the listed tree may
    // lack.
    if (G == Root)
        return '*';
    if (G->GetParent()->GetFocusChild() != G)
        return ' ';
    // Climbs from the parent to just below Root. In a chain Root, A, B where B is A's focus child
    // but A is not Root's, the check of A fails and B gets '+'.
    for (Glyph* A = G->GetParent(); A != Root; A = A->GetParent())
        if (A->GetParent()->GetFocusChild() != A)
            return '+';
    return '*';
}

// Null when there is no main window; the list then stays empty.
Glyph* MainTopLevelGlyph()
{
    HVFWindow* MainWindow = HVFGetApplicationServices().GetMainWindow();
    return MainWindow ? MainWindow->GetTopLevelGlyph() : nullptr;
}

} // namespace

// The list: one line per glyph of the tree, in pre-order. Moving the caret to a line (a click, or the arrow keys)
// chooses its glyph, and the chosen line shows selected, as a list's would.
class GlyphOutlineGlyph : public StandardReadOnlyTextEditGlyph
{
public:
    GlyphOutlineGlyph(Glyph* Root, GlyphBrowserManagerGlyph* aManager)
        : StandardReadOnlyTextEditGlyph(HVString(), fcFixedPitch, false, false), Manager(aManager)
    {
        HVStringStream Text(1000);
        int Widest = 1;
        // Without a root both the text and Glyphs stay empty, and GetGlyph answers null for every
        // line.
        if (Root)
            List(Root, Root, 0, Text, Widest);
        SetDisplayedText(Text);
        SetTextBackgroundColor(HVFGetColorMetric(cmFieldBackground));
        SetTextColor(HVFGetColorMetric(cmFieldText));
        // A tree of many glyphs scrolls: the list asks for a screenful at most and shrinks to a few lines.
        const int Lines = std::clamp(static_cast<int>(Glyphs.size()), MinimumLines, VisibleLines);
        // Natural, minimum and maximum size in turn. A tree of 3 glyphs asks for 4 lines, one of
        // 50 for 30 lines; the width is that of the longest line, but at least 30 characters.
        SetDesiredSize(HVFPoint(GetWidthForCharacters(std::max(Widest, MinimumCharacters)), GetHeightForLines(Lines)),
                       HVFPoint(GetWidthForCharacters(MinimumCharacters), GetHeightForLines(MinimumLines)),
                       HVFPoint(HVFUnboundedLength, HVFUnboundedLength));
    }

    // The caret can stand on a line without a glyph, as in an empty list, so an index out of range
    // gives null.
    Glyph* GetGlyph(int Line) const
    {
        return Line >= 0 and Line < static_cast<int>(Glyphs.size()) ? Glyphs[Line] : nullptr;
    }

    // The text is read-only, which leaves the arrow keys to nobody: here they choose the line above or below.
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override
    {
        // The base class goes first, and only a key it leaves unhandled in the first pass is
        // looked at here.
        StandardReadOnlyTextEditGlyph::HandleDownKeyMessage(Message, Phase);
        if (Message.IsHandled() or Phase or (Message.KeyCode != kcUp and Message.KeyCode != kcDown) or
            not Message.ModifiersMatch(0, 0, 0))
            return;
        Message.SetHandled();
        // This moves only the caret; HandleStateChange does the choosing once it sees the caret on
        // another line.
        BeginStateChange();
        MoveCaretLines(Message.KeyCode == kcUp ? -1 : 1, false);
        EndStateChange(csKeyboard, cdCaretMovement);
    }

    // The chosen line stays selected rather than the whole text.
    void BeginKeyboardEntry() override {}

    void HandleStateChange(int ChangeMask, int ChangeSource, int ChangeDetail) override
    {
        StandardReadOnlyTextEditGlyph::HandleStateChange(ChangeMask, ChangeSource, ChangeDetail);
        // Changes within the same line end here, among them the one caused by selecting the line
        // below.
        if (GetCaretLine() == ChosenLine)
            return;
        // Stored before the nested state change, so that a notification from it finds the line
        // already chosen and does not recurse.
        ChosenLine = GetCaretLine();
        BeginStateChange();
        // Selecting from the end back to the start leaves the caret on this line, so GetCaretLine
        // still equals ChosenLine afterwards.
        MoveToLineEnd(false);
        MoveToLineStart(true);
        EndStateChange(ChangeSource, cdCaretMovement);
        if (Glyph* G = GetGlyph(ChosenLine))
            Manager->SelectGlyph(G, GlyphName(G));
    }

private:
    static constexpr int VisibleLines = 30;
    static constexpr int MinimumLines = 4;
    static constexpr int MinimumCharacters = 30;

    // Appends G's line and then its subtree. The text line and the entry in Glyphs must be added
    // together and in the same order, or GetGlyph would return the wrong glyph.
    void List(Glyph* G, Glyph* Root, int Depth, HVStringStream& Text, int& Widest)
    {
        HVStringStream Line(100);
        Line << FocusMark(G, Root) << " ";
        // Two spaces per level, after the mark and its space: a glyph at depth 2 has its name in
        // the seventh column.
        for (int Level = 0; Level < Depth; ++Level)
            Line << "  ";
        Line << GlyphName(G);
        Widest = std::max(Widest, Line.GetLength());
        // The break goes before each line but the first, so no empty last line appears that has no
        // glyph.
        if (not Glyphs.empty())
            Text << "\n";
        Text << Line;
        Glyphs.push_back(G);
        for (Glyph* Child = G->GetFirstChild(); Child; Child = Child->GetNextSibling())
            List(Child, Root, Depth + 1, Text, Widest);
    }

    GlyphBrowserManagerGlyph* Manager;
    // Pointers into the observed tree, indexed by line and not owned. They are collected once, so
    // the listed glyphs must outlive their use here.
    std::vector<Glyph*> Glyphs;
    int ChosenLine = -1;
};

// ---- The panes ----------------------------------------------------------------------------------------------------

namespace {

// A caption in a margin, a rule, and the content in a sunken frame.
Glyph* CaptionedPane(Glyph* Caption, Glyph* Content)
{
    auto* Column = new ColumnGlyph(HVFAlignStart);
    Column->Append(new MarginGlyph(Caption, 4, 4));
    Column->Append(new HorizontalSeparatorLineGlyph(4, 2, 2, HVFGetColorMetric(cmDefaultBackground)));
    Column->Append(new SunkenBorderGlyph(Content));
    return Column;
}

} // namespace

// The base starts without a child because the list needs a pointer to this manager; the finished
// panes are installed by SetChild. The properties area has no client of its own yet; SelectGlyph
// supplies it.
GlyphBrowserManagerGlyph::GlyphBrowserManagerGlyph(Glyph* Root) : NullContainerGlyph(nullptr)
{
    GlyphList = new GlyphOutlineGlyph(Root ? Root : MainTopLevelGlyph(), this);
    Glyph* ListPane = CaptionedPane(new StoredLabelGlyph("Glyphs"), GlyphList);
    PropertiesTitle = new StoredLabelGlyph("Glyph Properties");
    PropertiesArea = new ChangeableClientNullContainerGlyph();
    Glyph* Properties = new ScrollingContainerGlyph(new MarginGlyph(PropertiesArea, 4, 4), 0, 0, sbWhenNeeded,
                                                    sbWhenNeeded, 0, HVFPoint(0, 0));
    auto* Panes =
        new VerticalAdjustablePaneGlyph(ListPane, CaptionedPane(PropertiesTitle, Properties),
                                        AdjustablePaneGlyph::rmKeepFraction);
    Panes->SetFractionalPaneSplitterPosition(0.5f);
    SetChild(Panes);
    Panes->SetFocusChild(ListPane);
}

// Defined here because the header only declares GlyphOutlineGlyph, and converting to Glyph* needs
// the whole class.
Glyph* GlyphBrowserManagerGlyph::GetGlyphList() const
{
    return GlyphList;
}

// The dump is a snapshot in a new text glyph for each choice. Since the list reports only a change
// of line, moving to another line and back renews it.
void GlyphBrowserManagerGlyph::SelectGlyph(Glyph* G, const HVString& Text)
{
    PropertiesTitle->SetText("Properties of " + Text);
    HVStringStream Dump(1000);
    G->Dump(Dump);
    PropertiesArea->SetClient(new StandardReadOnlyTextEditGlyph(Dump, StandardReadOnlyTextEditGlyph::fcFixedPitch,
                                                                false, false),
                              ChangeableClientNullContainerGlyph::ocDelete);
}

// ---- The dialog ---------------------------------------------------------------------------------------------------

GlyphBrowserDialogBox::GlyphBrowserDialogBox(Glyph* aRoot)
    : HVFStandardDialogBox(dmModal, "Glyph Browser", bpBelowRight, false), Root(aRoot)
{
}

// A null Root is passed on as it is; the manager's constructor replaces it with the main window's
// top-level glyph.
void GlyphBrowserDialogBox::Cust_CreateClientGlyphs(ColumnGlyph* Client)
{
    Client->Append(new GlyphBrowserManagerGlyph(Root));
}

void GlyphBrowserDialogBox::Cust_CreateButtons()
{
    AddOKButton(nullptr, true);
}

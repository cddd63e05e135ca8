/*
 * Puts several pages in one place and switches between them with a row of tabs. A click, an arrow
 * key or a mnemonic ends in the row's SelectTab, which asks the owner to bring the page to the
 * front; the owner then calls back to set the tabs' selected flags, so page and flags change
 * together. The size computation gives the tabs their horizontal places and heights, and the
 * layout adds the vertical place, so both must have run before the rectangles serve for drawing or
 * hit testing.
 */
#include "lib/controls/HVF_TabSelectableClientGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_Mnemonic.h"
#include "lib/gui/HVF_SelectableClientNullContainerGlyph.h"

#include "lib/core/HV_Debug.h"

namespace {

// The measures of the tab row, all from the metrics: D the tab's rise, d half of it, G the label's margin, S the
// space round the label box, F the frame line's thickness and A the height of capitals in the tab font.
struct TabMeasures
{
    HVFPoint D, d, G, S;
    long F;
    long A;

    TabMeasures()
    {
        S = HVFGetSizeMetric(smSpacing1);
        D = HVFPoint(2 * S.X, 2 * S.Y);
        // D is twice S, so halving it is exact and two strips of width d fill D without a gap.
        d = HVFPoint(D.X / 2, D.Y / 2);
        G = HVFGetSizeMetric(smSpacing2);
        F = HVFCanvas::GetFrameThickness(2).X;
        HVR_DeviceContext ScreenDC = HVFGetScreenDC();
        const HVRConcreteFont& Font = HVFGetFontMetric(fmControl);
        A = Font.GetHeight(ScreenDC.GetHDC()) - Font.GetInternalLeading(ScreenDC.GetHDC());
    }
    // The space above the label box is S.X, not S.Y, matching the offset DrawTab gives that box.
    // Change both together.
    long TabHeight() const { return S.X + D.Y + 2 * G.Y + A + S.Y; }
};

} // namespace

// ---- Tab row ------------------------------------------------------------------------------------------------------

HVF_TabSelectableClientGlyph_TabButtonGroup::HVF_TabSelectableClientGlyph_TabButtonGroup(
    HVF_TabSelectableClientGlyph* anOwner)
    : Owner(anOwner)
{
}

HVF_TabSelectableClientGlyph_TabButtonGroup::~HVF_TabSelectableClientGlyph_TabButtonGroup() = default;

void HVF_TabSelectableClientGlyph_TabButtonGroup::AddTab(const HVString& Label, Glyph* Client)
{
    TabInfoType& Tab = Tabs[NumberOfTabs];
    Tab.Label = Label;
    Tab.Client = Client;
    Tab.Selected = NumberOfTabs == 0;
    // Stays empty until ComputeDesiredSize measures the label.
    Tab.Rectangle = HVFRectangle();
    ++NumberOfTabs;
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::SelectTab(int Index, bool Focus)
{
    // The selected flags are not touched here: the owner sets them through MarkSelectedClient once
    // its container has switched.
    Owner->SelectClient(Tabs[Index].Client, Focus);
    Invalidate();
}

int HVF_TabSelectableClientGlyph_TabButtonGroup::GetSelectedTabIndex()
{
    for (int Index = 0; Index < NumberOfTabs; ++Index)
        if (Tabs[Index].Selected)
            return Index;
    HVAssertText(false, "false");
    return 0;
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::SelectAdjacentTab(int Direction)
{
    HVAssertText(Direction == 0 or Direction == 1, "false");
    if (NumberOfTabs == 0)
        return;
    // There is no wrap-around: from tab 0, direction 0 gives -1, which the range check below
    // rejects.
    const int Index = GetSelectedTabIndex() + (Direction == 0 ? -1 : 1);
    if (Index >= 0 and Index < NumberOfTabs)
        SelectTab(Index, false);
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::MarkSelectedClient(Glyph* Client)
{
    // Tabs are told apart by their page alone. A page that belongs to no tab clears every flag,
    // and GetSelectedTabIndex then asserts.
    for (int Index = 0; Index < NumberOfTabs; ++Index)
        Tabs[Index].Selected = Tabs[Index].Client == Client;
}

HVFRectangle HVF_TabSelectableClientGlyph_TabButtonGroup::GetDrawnRectangle(int Index) const
{
    const TabInfoType& Tab = Tabs[Index];
    if (not Tab.Selected)
        return Tab.Rectangle;
    const TabMeasures M;
    const HVFRectangle& R = Tab.Rectangle;
    // With D = (2, 2) and F = 2, a tab at (20, 10) of size 60 by 20 is drawn at (18, 8) with size
    // 64 by 24. Its bottom moves from 30 to 32, just across the frame line.
    return HVFRectangle(R.Origin.X - M.D.X, R.Origin.Y - M.D.Y, R.Extent.X + 2 * M.D.X, R.Extent.Y + M.F + M.D.Y);
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::ClickAt(const HVFPoint& Point)
{
    const HVFPoint Local = WindowToGlyphCoords(Point);
    for (int Index = 0; Index < NumberOfTabs; ++Index)
    {
        if (not GetDrawnRectangle(Index).ContainsPoint(Local))
            continue;
        // A press on the selected tab focuses the row, so that the arrow keys work there; a press
        // on another tab gives the focus to its page.
        if (Tabs[Index].Selected)
            SetFocus();
        else
            SelectTab(Index, true);
        // Stops at the first hit, because the selected tab overlaps its neighbours and SelectTab
        // has just changed which rectangle is the enlarged one.
        return;
    }
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::ComputeDesiredSize()
{
    const TabMeasures M;
    if (KeepExplicitDesiredSize())
        return;
    // The labels do not count towards the width: the row asks only for its frame and some slack,
    // and may grow without limit.
    DesiredSize.SetX(2 * M.F + 4 * M.D.X, 2 * M.F + 4 * M.D.X, HVFUnboundedLength);
    // This is the tab height plus two rises and two frame lines. With a tab height of 20, D.Y = 2
    // and F = 2 it gives 28; Layout then puts the tabs at 6 and the selected one is drawn from 4,
    // one rise below the upper frame line.
    DesiredSize.SetFixedY(M.S.X + 3 * M.D.Y + M.A + M.S.Y + 2 * M.G.Y + 2 * M.F);
    const HVRConcreteFont& Font = HVFGetFontMetric(fmControl);
    // Two rises in from the frame, so that the first tab, when selected and drawn one rise further
    // left, still keeps clear of it.
    long X = 2 * M.D.X + M.F;
    for (int Index = 0; Index < NumberOfTabs; ++Index)
    {
        // The same spaces that DrawTab takes off again on both sides, which leaves an unselected
        // tab exactly the measured width for its text.
        const long Width = 2 * (M.S.X + M.D.X + M.G.X) + HVFMeasureTextOnScreen(Font, Tabs[Index].Label).X;
        Tabs[Index].Rectangle = HVFRectangle(X, 0, Width, M.TabHeight());
        X += Width;
    }
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::Layout()
{
    // Needed because the height of tab 0 is read below.
    if (NumberOfTabs == 0)
        return;
    const TabMeasures M;
    // All tabs have the same height, so the first one stands for all; their bottoms rest on the
    // lower frame line.
    const long Y = BoundingBox.Extent.Y - M.F - Tabs[0].Rectangle.Extent.Y;
    for (int Index = 0; Index < NumberOfTabs; ++Index)
        Tabs[Index].Rectangle.Origin.Y = Y;
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::Draw(HVFCanvas& Canvas)
{
    const TabMeasures M;
    const HVFRectangle Local = GetLocalBoundingBox();
    Canvas.DrawFrame(Local, 2);
    HVFRectangle Inside = Local;
    Inside.Deflate(M.F);
    Canvas.FillRectangle(Inside, HVFGetColorMetric(cmDefaultBackground));
    Canvas.SetFont(HVFGetFontMetric(fmControl));
    Canvas.SetTextColor(HVFGetColorMetric(cmDefaultText));
    Canvas.SetTransparentBackground(true);
    // The selected tab last, over its neighbours.
    for (int Index = 0; Index < NumberOfTabs; ++Index)
        if (not Tabs[Index].Selected)
            DrawTab(Canvas, Index);
    for (int Index = 0; Index < NumberOfTabs; ++Index)
        if (Tabs[Index].Selected)
            DrawTab(Canvas, Index);
    Canvas.SetTransparentBackground(false);
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::DrawTab(HVFCanvas& Canvas, int Index)
{
    const TabMeasures M;
    const HVFPoint &D = M.D, &d = M.d;
    const HVFRectangle R = GetDrawnRectangle(Index);
    const long X = R.Origin.X, Y = R.Origin.Y, W = R.Extent.X, H = R.Extent.Y;
    const HVRColor Body = HVFGetColorMetric(cmDefaultBackground);
    Canvas.SetBackgroundColor(Body);
    // Across a tab with W = 60, D.X = 2 and d.X = 1, column 0 is highlight, 1 to 57 body, 58
    // shadow and 59 dark shadow. The strips meet without overlapping, so a changed width must be
    // carried through all of them.
    Canvas.FillRectangle(HVFRectangle(X + d.X, Y + D.Y, W - D.X - d.X, H - D.Y), Body);
    Canvas.FillRectangle(HVFRectangle(X + D.X, Y + d.Y, W - 2 * D.X, d.Y), Body);
    const HVRColor Highlight = HVFGetColorMetric(cm3DHighlight);
    Canvas.FillRectangle(HVFRectangle(X, Y + D.Y, d.X, H - D.Y), Highlight);
    // One step in from the left and top edges, this piece cuts the corner; the first dark shadow
    // piece does the same on the right.
    Canvas.FillRectangle(HVFRectangle(X + d.X, Y + d.Y, d.X, d.Y), Highlight);
    Canvas.FillRectangle(HVFRectangle(X + D.X, Y, W - 2 * D.X, d.Y), Highlight);
    const HVRColor DarkShadow = HVFGetColorMetric(cm3DDarkShadow);
    Canvas.FillRectangle(HVFRectangle(X + W - D.X, Y + d.Y, d.X, d.Y), DarkShadow);
    Canvas.FillRectangle(HVFRectangle(X + W - D.X, Y + D.Y, d.X, H - D.Y), HVFGetColorMetric(cm3DShadow));
    Canvas.FillRectangle(HVFRectangle(X + W - D.X + d.X, Y + D.Y, d.X, H - D.Y), DarkShadow);

    // Measured from the top of the drawn rectangle, so the label of the selected tab rises with
    // it.
    HVFRectangle LabelBox(X + D.X + M.S.X, Y + D.Y + M.S.X, W - 2 * (D.X + M.S.X), 2 * M.G.Y + M.A);
    if (Tabs[Index].Selected and Canvas.IsOnFocusPath())
        Canvas.DrawFocusRectangle(LabelBox.Origin.X, LabelBox.Origin.Y, LabelBox.Extent.X, LabelBox.Extent.Y,
                                  HVRColor(), HVRColor());
    // Inside the label's margin; the top margin is left to the text, whose cell is taller than capitals.
    LabelBox.DeflateHorizontally(M.G.X);
    LabelBox.ShrinkBottom(M.G.Y);
    if (IsEnabled())
        Canvas.DrawSingleLineText(Tabs[Index].Label, LabelBox, 1, 2, true);
    else
        Canvas.DrawDisabledSingleLineText(Tabs[Index].Label, LabelBox, 1, 2, true);
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message,
                                                                             bool Phase)
{
    ControlGlyph::HandleLeftDownMouseMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not IsEnabled())
        return;
    // Set even when the press misses every tab.
    Message.SetHandled();
    ClickAt(HVFPoint(Message.X, Message.Y));
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::HandleLeftDoubleClickMouseMessage(
    HVFLeftDoubleClickMouseMessage& Message, bool Phase)
{
    ControlGlyph::HandleLeftDoubleClickMouseMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not IsEnabled())
        return;
    Message.SetHandled();
    // A quick second press arrives as a double click, so it is treated as another press; otherwise
    // fast clicking on two tabs would lose one.
    ClickAt(HVFPoint(Message.X, Message.Y));
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    ControlGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not IsEnabled())
        return;
    const int AnyShift = 2, Up = 0;
    if (Message.KeyCode == kcLeft and Message.ModifiersMatch(AnyShift, Up, Up))
        SelectAdjacentTab(0);
    else if (Message.KeyCode == kcRight and Message.ModifiersMatch(AnyShift, Up, Up))
        SelectAdjacentTab(1);
    else
        return;
    // An arrow key is used up even at the first or last tab, where the selection cannot move.
    Message.SetHandled();
}

void HVF_TabSelectableClientGlyph_TabButtonGroup::HandleGenericMessage(HVFGenericMessage& Message, bool Phase)
{
    ControlGlyph::HandleGenericMessage(Message, Phase);
    auto* Query = dynamic_cast<HVFMnemonicQueryMessage*>(&Message);
    if (Message.IsHandled() or Phase or not IsEnabled() or Query == nullptr)
        return;
    bool Matched = false;
    // The search goes on after a match: when labels share a mnemonic, each matching tab is
    // selected in turn and the last one stays.
    for (int Index = 0; Index < NumberOfTabs; ++Index)
        if (Query->MatchesMnemonic(Tabs[Index].Label))
        {
            SelectTab(Index, true);
            Matched = true;
        }
    // Asked for after the loop, so that it names the page now in front.
    if (Matched)
        Query->SetHandlingGlyph(Owner->GetSelectedClient());
}

// ---- Pages --------------------------------------------------------------------------------------------------------

HVF_TabSelectableClientGlyph::HVF_TabSelectableClientGlyph()
    : ClientContainer(new SelectableClientNullContainerGlyph(SelectableClientNullContainerGlyph::opLayoutRoot)),
      TabRow(new HVF_TabSelectableClientGlyph_TabButtonGroup(this))
{
    auto* Column = new ColumnGlyph(HVFAlignStart);
    Column->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing8).Y));
    Column->Append(TabRow);
    Column->Append(ClientContainer);
    SetChild(Column);
}

HVF_TabSelectableClientGlyph::~HVF_TabSelectableClientGlyph() = default;

void HVF_TabSelectableClientGlyph::AddPage(const HVString& Label, Glyph* Client)
{
    // The tab comes first, because the selected index asked for below needs at least one tab.
    TabRow->AddTab(Label, Client);
    // The page serves as its own key, which is what SelectClient looks it up by.
    ClientContainer->AddClient(Client, Client);
    // A client is added in front: the selected page is brought back there.
    ClientContainer->SelectClient(TabRow->GetTab(TabRow->GetSelectedTabIndex()).Client);
}

void HVF_TabSelectableClientGlyph::SelectClient(Glyph* Client, bool Focus)
{
    // The page is brought to the front before it may get the focus. Client must not be null when
    // Focus is set.
    ClientContainer->SelectClientByKey(Client);
    TabRow->MarkSelectedClient(Client);
    if (Focus)
        Client->SetFocus();
}

Glyph* HVF_TabSelectableClientGlyph::GetSelectedClient() const
{
    return ClientContainer->GetSelectedClient();
}

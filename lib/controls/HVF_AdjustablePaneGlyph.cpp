/*
 * Divides an area between two child panes and a splitter, with one implementation for both axes:
 * Along and Across pick the coordinate, and IsHorizontal chooses between them. SplitterPosition is
 * meaningful together with ReferenceLength, the length it was last laid out for; Layout converts
 * the position to the new length and then records that length. Layout, drawing and hit testing all
 * take their rectangles from ComputePaneRectangles, so they agree on where the splitter is. Keys
 * and commands end in ActivateNextPane or SetShowMode, and a drag ends in SetSplitterPosition.
 */
#include "lib/controls/HVF_AdjustablePaneGlyph.h"

#include "lib/controls/HVF_SeparatorDragOperations.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_SizeDistribution.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Numeric.h"

#include <algorithm>
#include <cmath>

namespace {

// Halves go down, as ceil(x - 0.5).
int RoundHalfDown(double X)
{
    // So 2.5 gives 2 and 2.6 gives 3.
    return static_cast<int>(std::ceil(X - 0.5));
}

// The two axes of a split: Along is the splitting axis, Across the other.
long Along(const HVFPoint& P, bool Horizontal)
{
    return Horizontal ? P.X : P.Y;
}

long Across(const HVFPoint& P, bool Horizontal)
{
    return Horizontal ? P.Y : P.X;
}

// The inverse of Along and Across: taking both from a point and passing them back with the same
// flag gives the same point.
HVFPoint MakePoint(long AlongValue, long AcrossValue, bool Horizontal)
{
    return Horizontal ? HVFPoint(AlongValue, AcrossValue) : HVFPoint(AcrossValue, AlongValue);
}

// The second point is an extent, not a corner. Start 100, length 4 and cross length 50 in a
// vertical split give origin (0, 100) and extent (50, 4).
HVFRectangle MakeRectangle(long Start, long Length, long CrossLength, bool Horizontal)
{
    return HVFRectangle(MakePoint(Start, 0, Horizontal), MakePoint(Length, CrossLength, Horizontal));
}

} // namespace

// A null pane is replaced before anything uses it, so the layout and size code can use both panes
// without a null test.
AdjustablePaneGlyph::AdjustablePaneGlyph(Glyph* aFirstPane, Glyph* aSecondPane, int aResizeMode)
    : FirstPane(aFirstPane ? aFirstPane : new NullDrawableGlyph()),
      SecondPane(aSecondPane ? aSecondPane : new NullDrawableGlyph()),
      SplitterThickness(static_cast<int>(HVFGetSizeMetric(smSpacing4).X)), ResizeMode(aResizeMode)
{
    AddChild(FirstPane, false);
    AddChild(SecondPane, false);
    SetFocusChild(FirstPane);
}

HVRColor AdjustablePaneGlyph::GetSplitterColor()
{
    return HVFGetColorMetric(cmDefaultBackground);
}

HVRColor AdjustablePaneGlyph::GetBackgroundColor()
{
    return HVFGetColorMetric(cmDefaultBackground);
}

long AdjustablePaneGlyph::GetLength()
{
    return Along(BoundingBox.Extent, IsHorizontal());
}

// ---- Splitter position --------------------------------------------------------------------------------------------

void AdjustablePaneGlyph::SetSplitterPosition(int Position)
{
    // The lower limit holds at once, but the upper one has to wait for a layout, because the
    // length is not known before. Until then the position counts against the initial
    // ReferenceLength of 200: in rmKeepFraction, 50 set before a first layout 800 long becomes
    // 200.
    SplitterPosition = std::max(Position, 0);
    // Makes Layout keep this position instead of deriving one from the panes' desired sizes.
    PositionSet = true;
    if (not LaidOut)
        return;
    SplitterPosition = static_cast<int>(std::min<long>(SplitterPosition, GetLength()));
    Layout();
    Invalidate();
}

void AdjustablePaneGlyph::SetFractionalPaneSplitterPosition(float Fraction)
{
    HVAssertText(0 <= Fraction, "0 <= aFractionalPaneSplitterPositon");
    HVAssertText(Fraction <= 1.0, "aFractionalPaneSplitterPositon <= 1.0");
    // Measured against the length of the last layout, or 200 before the first, so 0.25 gives
    // position 50 there.
    SetSplitterPosition(RoundHalfDown(static_cast<double>(Fraction) * ReferenceLength));
}

float AdjustablePaneGlyph::GetFractionalPaneSplitterPosition() const
{
    if (ReferenceLength == 0)
        return 0.5f;
    return std::max(0.0f, std::min(1.0f, static_cast<float>(SplitterPosition) / ReferenceLength));
}

// Chooses the first position from what the panes ask for. The available length is distributed over
// their natural, minimum and maximum sizes, and just the first pane's share is kept; the second
// pane later gets whatever remains after the splitter.
void AdjustablePaneGlyph::SetInitialPosition(long Length)
{
    const bool Horizontal = IsHorizontal();
    HVArray<long> Natural(2), Minimum(2), Maximum(2), CrossMaximum(2), Position, Lengths, CrossOffset, CrossLength;
    const Glyph* Panes[2] = {FirstPane, SecondPane};
    for (int Index = 0; Index < 2; ++Index)
    {
        const HVFDesiredSize& Size = Panes[Index]->GetDesiredSize();
        Natural[Index] = Along(Size.Natural, Horizontal);
        Minimum[Index] = Along(Size.Minimum, Horizontal);
        Maximum[Index] = Along(Size.Maximum, Horizontal);
        CrossMaximum[Index] = Across(Size.Maximum, Horizontal);
    }
    HVFDistributeLengths(static_cast<int>(Length), static_cast<int>(Across(BoundingBox.Extent, Horizontal)), 2,
                         HVFAlignStart, SplitterThickness, Natural, Minimum, Maximum, CrossMaximum, Position, Lengths,
                         CrossOffset, CrossLength);
    SplitterPosition = static_cast<int>(Lengths[0]);
}

// Converts SplitterPosition from ReferenceLength to Length, so it must run while ReferenceLength
// still holds the old value. When the two are equal, the position stays as it is, which lets
// SetSplitterPosition call Layout without moving its own result.
void AdjustablePaneGlyph::AdjustToLength(long Length)
{
    switch (ResizeMode)
    {
    case rmKeepFraction:
    {
        // Position 100 of 400 is 0.25, which becomes 150 at length 600.
        const double Fraction =
            std::max(0.0, std::min(1.0, static_cast<double>(SplitterPosition) / static_cast<double>(ReferenceLength)));
        SplitterPosition = RoundHalfDown(static_cast<double>(Length) * Fraction);
        break;
    }
    // The position is the first pane's length, so it needs no change; a glyph that gets shorter
    // than that just clips the pane.
    case rmKeepFirstPane:
        break;
    case rmKeepSecondPane:
    {
        // With thickness 4, position 296 of 400 leaves 100 for the second pane, and length 600
        // gives position 496. The result may go negative: length 50 gives -54, from which the 100
        // is recovered when the glyph grows again, so clamping it here would lose the second
        // pane's length.
        const int Second = ReferenceLength - SplitterPosition - SplitterThickness;
        SplitterPosition = static_cast<int>(Length) - SplitterThickness - Second;
        break;
    }
    default:
        HVAssertText(false, "false");
        break;
    }
}

void AdjustablePaneGlyph::Layout()
{
    const long Length = GetLength();
    if (Length > 0)
    {
        // The first layout with a positive length derives the position from the panes unless one
        // was set before; later ones adapt the existing position.
        if (PositionSet)
            AdjustToLength(Length);
        else
        {
            PositionSet = true;
            SetInitialPosition(Length);
        }
        ReferenceLength = static_cast<int>(Length);
    }
    else
    {
        // With no length there is nothing to scale, so the pair stands for one half and keeps the
        // divisor nonzero. In rmKeepFraction, a set position then comes back at 150 when the
        // length becomes 300.
        SplitterPosition = 1;
        ReferenceLength = 2;
    }
    HVFRectangle First, Splitter, Second;
    ComputePaneRectangles(First, Splitter, Second);
    PlaceChild(FirstPane, First);
    PlaceChild(SecondPane, Second);
    // From here on, the setters may rely on the bounding box: they limit the position and lay out
    // again at once.
    LaidOut = true;
}

void AdjustablePaneGlyph::ComputePaneRectanglesAlongAxis(HVFRectangle& First, HVFRectangle& Splitter,
                                                         HVFRectangle& Second)
{
    const bool Horizontal = IsHorizontal();
    const HVFRectangle Box = GetLocalBoundingBox();
    const long Length = Along(Box.Extent, Horizontal);
    const long Cross = Across(Box.Extent, Horizontal);
    // Whatever the show mode does not fill stays empty; with a single pane that includes the
    // splitter, which then is neither painted nor draggable.
    First = Splitter = Second = HVFRectangle();
    switch (ShowMode)
    {
    case smFirstPaneOnly:
        First = Box;
        break;
    case smSecondPaneOnly:
        Second = Box;
        break;
    case smBothPanes:
        // For length 400, position 100 and thickness 4, the first pane covers 0 to 100, the
        // splitter 100 to 104 and the second pane the remaining 296.
        First = MakeRectangle(0, SplitterPosition, Cross, Horizontal);
        Splitter = MakeRectangle(SplitterPosition, SplitterThickness, Cross, Horizontal);
        Second = MakeRectangle(SplitterPosition + SplitterThickness,
                               std::max(0L, Length - SplitterPosition - SplitterThickness), Cross, Horizontal);
        break;
    default:
        HVAssertText(false, "false");
        break;
    }
    // The position can lie outside the box after a resize that keeps one pane's length, so the
    // parts are cut to what fits. At length 80, position 100 leaves the first pane 80 and the
    // others nothing.
    First = HVFRectangle::GetIntersection(First, Box);
    Splitter = HVFRectangle::GetIntersection(Splitter, Box);
    Second = HVFRectangle::GetIntersection(Second, Box);
}

void AdjustablePaneGlyph::ComputeDesiredSizeAlongAxis()
{
    // Over both panes whatever the show mode: showing a pane never changes the size.
    const bool Horizontal = IsHorizontal();
    const HVFDesiredSize& A = FirstPane->GetDesiredSize();
    const HVFDesiredSize& B = SecondPane->GetDesiredSize();
    // Along the split the panes and the splitter add up; across it both panes share one extent, so
    // the larger natural and minimum sizes count.
    const auto Sum = [&](const HVFPoint& P, const HVFPoint& Q) {
        return HVFCappedSum(HVFCappedSum(Along(P, Horizontal), Along(Q, Horizontal)), SplitterThickness);
    };
    const long CrossNatural = std::max(Across(A.Natural, Horizontal), Across(B.Natural, Horizontal));
    const long CrossMinimum = std::max(Across(A.Minimum, Horizontal), Across(B.Minimum, Horizontal));
    // The stricter pane sets the maximum, but never below the natural size: maxima of 300 and 500
    // with a natural size of 350 give 350.
    const long CrossMaximum =
        std::max(std::min({HVFUnboundedLength, Across(A.Maximum, Horizontal), Across(B.Maximum, Horizontal)}),
                 CrossNatural);
    DesiredSize = HVFDesiredSize(MakePoint(Sum(A.Natural, B.Natural), CrossNatural, Horizontal),
                                 MakePoint(Sum(A.Minimum, B.Minimum), CrossMinimum, Horizontal),
                                 MakePoint(Sum(A.Maximum, B.Maximum), CrossMaximum, Horizontal));
}

void AdjustablePaneGlyph::DragSplitterAlongAxis()
{
    const bool Horizontal = IsHorizontal();
    const HVFRectangle Screen = GlyphToScreenCoords(GetLocalBoundingBox());
    // The drag works in screen coordinates, while SplitterPosition is local, so the glyph's screen
    // origin is added. The result is a distance and needs no conversion back.
    const long Separator = Along(Screen.Origin, Horizontal) + SplitterPosition;
    // Keeps the drag within the part of the glyph that is on the screen.
    const HVFRectangle Limits = HVFRectangle::GetIntersection(Screen, HVFGetAreaMetric(amScreen));
    // Escape, or anything else that cancels, leaves the panes as they were.
    const HVFCoordinate Moved = HVFRunSeparatorDrag(Horizontal, this, Separator, SplitterThickness, Limits);
    if (Moved != 0)
        SetSplitterPosition(static_cast<int>(SplitterPosition + Moved));
}

// ---- Show modes and focus -----------------------------------------------------------------------------------------

void AdjustablePaneGlyph::SetShowMode(int Mode)
{
    ShowMode = Mode;
    if (LaidOut)
    {
        const long Length = GetLength();
        // Leaves room for both panes when they return: with length 400 and thickness 4, the
        // position is brought into 8 to 388, so the second pane keeps at least 8. If the glyph is
        // too short for both limits, the lower one wins.
        if (Mode == smBothPanes)
            SplitterPosition = static_cast<int>(std::max(std::min<long>(Length, 2 * SplitterThickness),
                                                          std::min<long>(Length - 3 * SplitterThickness,
                                                                         SplitterPosition)));
        Layout();
        Invalidate();
    }
    // The focus must not stay in a pane that is no longer shown. ShowMode is already changed, so
    // ActivateNextPane finds just the leaves that are still visible.
    const Glyph* Hidden = Mode == smFirstPaneOnly ? SecondPane : Mode == smSecondPaneOnly ? FirstPane : nullptr;
    if (Hidden and HasFocus() and FocusChild == Hidden)
        ActivateNextPane(0);
}

// Appends to Leaves without clearing it. A split whose second pane contains another split yields
// the first pane, then the two inner ones. A glyph with no split in or below it adds nothing, and
// its caller decides whether it counts as a leaf.
void AdjustablePaneGlyph::CollectLeafPanes(Glyph* G, std::vector<Glyph*>& Leaves)
{
    auto* Split = dynamic_cast<AdjustablePaneGlyph*>(G);
    if (Split == nullptr)
    {
        // A nested split may sit below ordinary containers, so the search goes through all
        // children.
        for (Glyph* Child = G->GetFirstChild(); Child; Child = Child->GetNextSibling())
            CollectLeafPanes(Child, Leaves);
        return;
    }
    const auto CollectPane = [&Leaves](Glyph* Pane) {
        const size_t Before = Leaves.size();
        CollectLeafPanes(Pane, Leaves);
        // Nothing was added, so there is no split with cycling panes inside, and the pane itself
        // is the leaf.
        if (Leaves.size() == Before)
            Leaves.push_back(Pane);
    };
    if (Split->FirstPaneCycles and Split->FirstPane and Split->ShowMode != smSecondPaneOnly)
        CollectPane(Split->FirstPane);
    if (Split->SecondPaneCycles and Split->SecondPane and Split->ShowMode != smFirstPaneOnly)
        CollectPane(Split->SecondPane);
}

// Walks the leaves under this glyph, not those of a split that encloses it. If none of them has
// the focus, the walk counts from the first leaf.
void AdjustablePaneGlyph::ActivateNextPane(int Direction)
{
    std::vector<Glyph*> Leaves;
    CollectLeafPanes(this, Leaves);
    if (Leaves.empty())
        return;
    size_t Current = 0;
    for (size_t Index = 0; Index < Leaves.size(); ++Index)
        if (Leaves[Index]->HasFocus())
        {
            Current = Index;
            break;
        }
    size_t Target;
    // Both ends are tested before stepping, since an unsigned index cannot go below zero. With
    // three leaves, next from 2 is 0 and previous from 0 is 2.
    if (Direction == 0)
        Target = Current + 1 == Leaves.size() ? 0 : Current + 1;
    else if (Direction == 1)
        Target = Current == 0 ? Leaves.size() - 1 : Current - 1;
    else
    {
        HVAssertText(false, "false");
        return;
    }
    Leaves[Target]->SetFocus();
}

// ---- Drawing and input --------------------------------------------------------------------------------------------

void AdjustablePaneGlyph::Draw(HVFCanvas& Canvas)
{
    // The fill below covers the whole box; the clip keeps it from painting over the panes.
    PushClip(Canvas, ClipExcludingDescendants);
    Canvas.FillRectangle(GetLocalBoundingBox(), GetBackgroundColor());
    HVFRectangle First, Splitter, Second;
    ComputePaneRectangles(First, Splitter, Second);
    Canvas.FillRectangle(Splitter, GetSplitterColor());
}

void AdjustablePaneGlyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase)
{
    DrawableGlyph::HandleLeftDownMouseMessage(Message, Phase);
    // Acts when Phase is true, unlike the other input handlers here, which act when it is false.
    if (Message.IsHandled() or not Phase)
        return;
    HVFRectangle First, Splitter, Second;
    ComputePaneRectangles(First, Splitter, Second);
    if (not Splitter.ContainsPoint(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y))))
        return;
    // Marked before the drag starts, because BeginSplitterDrag returns only when the drag is over.
    Message.SetHandled();
    BeginSplitterDrag();
}

void AdjustablePaneGlyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase)
{
    DrawableGlyph::HandleSetCursorMouseMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    HVFRectangle First, Splitter, Second;
    ComputePaneRectangles(First, Splitter, Second);
    // A horizontal split has a splitter that moves sideways, hence the east-west cursor.
    if (Splitter.ContainsPoint(WindowToGlyphCoords(HVFPoint(Message.X, Message.Y))))
        HVRSetCursor(HVFGetCursorMetric(IsHorizontal() ? cmResizePaneEWCursor : cmResizePaneNSCursor));
}

void AdjustablePaneGlyph::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    DrawableGlyph::HandleDownKeyMessage(Message, Phase);
    if (Message.IsHandled() or Phase or Message.KeyCode != kcF6)
        return;
    const int Up = 0, Down = 1;
    // The arguments stand for Shift, Control and Alt. F6 without Control, or with Alt, matches
    // neither case and stays unhandled.
    if (Message.ModifiersMatch(Up, Down, Up))
        ActivateNextPane(0);
    else if (Message.ModifiersMatch(Down, Down, Up))
        ActivateNextPane(1);
    else
        return;
    Message.SetHandled();
}

void AdjustablePaneGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    DrawableGlyph::HandleCommandMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    // The pane commands work in every state, but the show commands need ShowModeCommandsEnabled;
    // without it they stay unhandled, like unknown commands.
    if (dynamic_cast<HVFNextPaneCommandMessage*>(&Message))
        ActivateNextPane(0);
    else if (dynamic_cast<HVFPreviousPaneCommandMessage*>(&Message))
        ActivateNextPane(1);
    else if (ShowModeCommandsEnabled and dynamic_cast<HVFShowFirstPaneToggleCommandMessage*>(&Message))
        SetShowMode(smFirstPaneOnly);
    else if (ShowModeCommandsEnabled and dynamic_cast<HVFShowSecondPaneToggleCommandMessage*>(&Message))
        SetShowMode(smSecondPaneOnly);
    else if (ShowModeCommandsEnabled and dynamic_cast<HVFShowBothPanesToggleCommandMessage*>(&Message))
        SetShowMode(smBothPanes);
    else
        return;
    Message.SetHandled();
}

// The counterpart of HandleCommandMessage: it reports as enabled the commands that method would
// carry out, under the same conditions, so a change to one belongs in the other too.
void AdjustablePaneGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    DrawableGlyph::HandleUpdateMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    if (dynamic_cast<HVFNextPaneCommandUpdateMessage*>(&Message) or
        dynamic_cast<HVFPreviousPaneCommandUpdateMessage*>(&Message))
    {
        static_cast<HVFStandardCommandUpdateMessage&>(Message).Enabled = true;
        Message.SetHandled();
        return;
    }
    if (not ShowModeCommandsEnabled)
        return;
    int Mode;
    if (dynamic_cast<HVFShowFirstPaneToggleCommandUpdateMessage*>(&Message))
        Mode = smFirstPaneOnly;
    else if (dynamic_cast<HVFShowSecondPaneToggleCommandUpdateMessage*>(&Message))
        Mode = smSecondPaneOnly;
    else if (dynamic_cast<HVFShowBothPanesToggleCommandUpdateMessage*>(&Message))
        Mode = smBothPanes;
    else
        return;
    // The cast relies on the three types matched above deriving from the toggle update message; a
    // new type added to that chain must do so too.
    auto& Toggle = static_cast<HVFStandardToggleCommandUpdateMessage&>(Message);
    Toggle.Enabled = true;
    // The three commands stand for different modes, so the one matching the current mode shows a
    // check mark.
    Toggle.Checked = ShowMode == Mode;
    Message.SetHandled();
}

// ---- The two forms ------------------------------------------------------------------------------------------------

HorizontalAdjustablePaneGlyph::HorizontalAdjustablePaneGlyph(Glyph* aFirstPane, Glyph* aSecondPane, int aResizeMode)
    : AdjustablePaneGlyph(aFirstPane, aSecondPane, aResizeMode)
{
}

// Both forms forward to the shared code, which asks IsHorizontal for the axis, so a change there
// affects both.
void HorizontalAdjustablePaneGlyph::ComputePaneRectangles(HVFRectangle& First, HVFRectangle& Splitter,
                                                          HVFRectangle& Second)
{
    ComputePaneRectanglesAlongAxis(First, Splitter, Second);
}

void HorizontalAdjustablePaneGlyph::BeginSplitterDrag()
{
    DragSplitterAlongAxis();
}

// Here the panes' widths add up and the greater height counts.
void HorizontalAdjustablePaneGlyph::ComputeDesiredSize()
{
    ComputeDesiredSizeAlongAxis();
}

VerticalAdjustablePaneGlyph::VerticalAdjustablePaneGlyph(Glyph* aFirstPane, Glyph* aSecondPane, int aResizeMode)
    : AdjustablePaneGlyph(aFirstPane, aSecondPane, aResizeMode)
{
}

// Position 100 and thickness 4 in a box 300 wide and 400 high put the second pane at (0, 104), 300
// wide and 296 high.
void VerticalAdjustablePaneGlyph::ComputePaneRectangles(HVFRectangle& First, HVFRectangle& Splitter,
                                                        HVFRectangle& Second)
{
    ComputePaneRectanglesAlongAxis(First, Splitter, Second);
}

void VerticalAdjustablePaneGlyph::BeginSplitterDrag()
{
    DragSplitterAlongAxis();
}

// Here the heights add up and the greater width counts.
void VerticalAdjustablePaneGlyph::ComputeDesiredSize()
{
    ComputeDesiredSizeAlongAxis();
}

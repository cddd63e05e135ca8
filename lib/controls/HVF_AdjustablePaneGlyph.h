// Two panes sharing an area along a splitter the user drags: side by side (horizontal) or stacked (vertical).
// Ctrl+F6 and Ctrl+Shift+F6, or the Next Pane and Previous Pane commands, move the focus through the panes; three
// toggle commands show the first pane, the second or both. When the glyph is resized, the splitter keeps its
// fraction of the length, the first pane's length or the second pane's, as chosen at construction. Split panes
// nest; focus cycling walks the leaf panes of the whole nest.
#pragma once

#include "lib/gdi/HVR_Color.h"
#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_StandardMessages.h"

#include <vector>

class HVFNextPaneCommandMessage : public HVFStandardCommandMessage {};
class HVFNextPaneCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFPreviousPaneCommandMessage : public HVFStandardCommandMessage {};
class HVFPreviousPaneCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFShowFirstPaneToggleCommandMessage : public HVFStandardCommandMessage {};
class HVFShowFirstPaneToggleCommandUpdateMessage : public HVFStandardToggleCommandUpdateMessage {};
class HVFShowSecondPaneToggleCommandMessage : public HVFStandardCommandMessage {};
class HVFShowSecondPaneToggleCommandUpdateMessage : public HVFStandardToggleCommandUpdateMessage {};
class HVFShowBothPanesToggleCommandMessage : public HVFStandardCommandMessage {};
class HVFShowBothPanesToggleCommandUpdateMessage : public HVFStandardToggleCommandUpdateMessage {};

class AdjustablePaneGlyph : public DrawableGlyph
{
public:
    // Resize modes.
    enum
    {
        rmKeepFraction = 0,
        rmKeepFirstPane = 1,
        rmKeepSecondPane = 2
    };
    // Show modes.
    enum
    {
        smFirstPaneOnly = 0,
        smSecondPaneOnly = 1,
        smBothPanes = 2
    };

    virtual HVRColor GetSplitterColor();
    virtual HVRColor GetBackgroundColor();
    virtual bool IsHorizontal() = 0;
    // First pane, splitter and second pane, in local coordinates.
    virtual void ComputePaneRectangles(HVFRectangle& First, HVFRectangle& Splitter, HVFRectangle& Second) = 0;
    // Drags the splitter with the mouse; a cancelled drag leaves it where it was.
    virtual void BeginSplitterDrag() = 0;

    Glyph* GetFirstPane() const { return FirstPane; }
    Glyph* GetSecondPane() const { return SecondPane; }
    int GetSplitterPosition() const { return SplitterPosition; }
    // From the start of the glyph to the splitter; kept within the glyph once it is laid out.
    void SetSplitterPosition(int Position);
    // 0 to 1 of the length ("0 <= aFractionalPaneSplitterPositon", "aFractionalPaneSplitterPositon <= 1.0").
    void SetFractionalPaneSplitterPosition(float Fraction);
    float GetFractionalPaneSplitterPosition() const;
    void SetShowMode(int Mode);
    int GetShowMode() const { return ShowMode; }
    void SetShowModeCommandsEnabled(bool Enabled) { ShowModeCommandsEnabled = Enabled; }
    void SetSecondPaneCycles(bool Cycles) { SecondPaneCycles = Cycles; }
    // Focuses the next (0) or previous (1) leaf pane of the nest, wrapping round.
    void ActivateNextPane(int Direction);

    void Draw(HVFCanvas& Canvas) override;
    void Layout() override;
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

    // The leaf panes under G in focus-cycling order.
    static void CollectLeafPanes(Glyph* G, std::vector<Glyph*>& Leaves);

protected:
    // A null pane becomes an empty drawable pane.
    AdjustablePaneGlyph(Glyph* aFirstPane, Glyph* aSecondPane, int aResizeMode);

    // The two axes share one implementation: the length is the width of a horizontal split, the height of a
    // vertical one.
    long GetLength();
    void ComputePaneRectanglesAlongAxis(HVFRectangle& First, HVFRectangle& Splitter, HVFRectangle& Second);
    void ComputeDesiredSizeAlongAxis();
    void DragSplitterAlongAxis();

private:
    void SetInitialPosition(long Length);
    void AdjustToLength(long Length);

    Glyph* FirstPane;
    Glyph* SecondPane;
    bool FirstPaneCycles = true;
    bool SecondPaneCycles = true;
    bool PositionSet = false;
    bool LaidOut = false;
    int SplitterPosition = 0;
    int SplitterThickness;
    int ResizeMode;
    int ShowMode = smBothPanes;
    bool ShowModeCommandsEnabled = true;
    int ReferenceLength = 200;
};

class HorizontalAdjustablePaneGlyph : public AdjustablePaneGlyph
{
public:
    HorizontalAdjustablePaneGlyph(Glyph* aFirstPane, Glyph* aSecondPane, int aResizeMode);
    bool IsHorizontal() override { return true; }
    void ComputePaneRectangles(HVFRectangle& First, HVFRectangle& Splitter, HVFRectangle& Second) override;
    void BeginSplitterDrag() override;
    void ComputeDesiredSize() override;
};

class VerticalAdjustablePaneGlyph : public AdjustablePaneGlyph
{
public:
    VerticalAdjustablePaneGlyph(Glyph* aFirstPane, Glyph* aSecondPane, int aResizeMode);
    bool IsHorizontal() override { return false; }
    void ComputePaneRectangles(HVFRectangle& First, HVFRectangle& Splitter, HVFRectangle& Second) override;
    void BeginSplitterDrag() override;
    void ComputeDesiredSize() override;
};

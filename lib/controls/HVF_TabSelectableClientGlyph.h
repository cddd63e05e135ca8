// Several pages in one place behind a row of tabs. Clicking a tab, Left and Right on the focused tab row, or the
// Alt+letter mnemonic of a tab's label bring its page to the front. The pages live in a selectable-client
// container that shows one of them; the tab row is one control that measures, lays out and draws all its tabs.
#pragma once

#include "lib/controls/HVF_ControlGlyph.h"

#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_String.h"

class HVF_TabSelectableClientGlyph;
class SelectableClientNullContainerGlyph;

class HVF_TabSelectableClientGlyph_TabButtonGroup : public ControlGlyph
{
public:
    struct TabInfoType
    {
        HVString Label;       // with an optional "&" mnemonic
        Glyph* Client = nullptr;
        bool Selected = false;
        HVFRectangle Rectangle;   // local coordinates
    };

    explicit HVF_TabSelectableClientGlyph_TabButtonGroup(HVF_TabSelectableClientGlyph* anOwner);
    ~HVF_TabSelectableClientGlyph_TabButtonGroup() override;

    // The first tab added is selected.
    void AddTab(const HVString& Label, Glyph* Client);
    void SelectTab(int Index, bool Focus);
    // The first selected tab ("false" when none is).
    int GetSelectedTabIndex();
    // 0 the tab before the selected one, 1 the one after it; nothing at either end.
    void SelectAdjacentTab(int Direction);
    // A press at a point in window coordinates: selects the tab there, or focuses the row when it is selected.
    void ClickAt(const HVFPoint& Point);
    // Brings the flags in line with the selected client.
    void MarkSelectedClient(Glyph* Client);
    int GetNumberOfTabs() const { return NumberOfTabs; }
    const TabInfoType& GetTab(int Index) const { return Tabs[Index]; }
    // The selected tab rises above its neighbours and reaches down over the frame line.
    HVFRectangle GetDrawnRectangle(int Index) const;

    void Draw(HVFCanvas& Canvas) override;
    void ComputeDesiredSize() override;
    void Layout() override;
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

private:
    void DrawTab(HVFCanvas& Canvas, int Index);

    HVF_TabSelectableClientGlyph* Owner;
    int NumberOfTabs = 0;
    HVAutosizeArray<TabInfoType> Tabs;
};

class HVF_TabSelectableClientGlyph : public NullContainerGlyph
{
public:
    HVF_TabSelectableClientGlyph();
    ~HVF_TabSelectableClientGlyph() override;

    // The first page added is shown; later ones wait behind their tabs.
    void AddPage(const HVString& Label, Glyph* Client);
    void SelectClient(Glyph* Client, bool Focus);
    Glyph* GetSelectedClient() const;
    HVF_TabSelectableClientGlyph_TabButtonGroup* GetTabRow() const { return TabRow; }

private:
    SelectableClientNullContainerGlyph* ClientContainer;
    HVF_TabSelectableClientGlyph_TabButtonGroup* TabRow;
};

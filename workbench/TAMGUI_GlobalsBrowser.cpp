/*
 * Fills a list with the sorted names of the program's declarations that pass a filter, and puts
 * the source of the chosen one in the pane below it. The view keeps names and not declaration
 * nodes, and looks a name up again each time it is shown, so it holds no pointer into a program
 * that may since have been recompiled. A selection goes through ShowDeclaration to ShowSource,
 * which sets heading, pane and ShownName together; a rebuild ends in the same ShowSource. The
 * methods that use the child glyphs need Cust_CreateClientGlyph to have run first.
 */
#include "workbench/TAMGUI_GlobalsBrowser.h"

#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_IdentifierInfo.h"

#include "lib/controls/HVF_AdjustablePaneGlyph.h"
#include "lib/controls/HVF_ParameterizedStringList.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"

#include "lib/gui/HVF_BorderGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_HorizontalSeparatorLineGlyph.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StringSubroutines.h"

namespace {

constexpr int TabWidth = 4;

// Saving and restoring must use the same two keys: the first names a subfolder, the second a
// string value.
const char* const NameListStateKey = "NameListState";
const char* const ShownDeclarationKey = "ShownDeclaration";

// Ties one filter bit to the declaration category it lets through and to the word for the view's
// title. The filter test, the titles and the order of the view types all read the table below.
struct FilterKind
{
    int Filter;
    int Category;
    const char* TitleWord;
};

// In the order of the view types after the filter of all kinds.
const FilterKind FilterKinds[] = {
    {gfActions, decAction, "Actions"},     {gfConstants, decConst, "Constants"}, {gfFunctions, decFunction, "Functions"},
    {gfProcedures, decProcedure, "Procedures"}, {gfTypes, decType, "Types"},   {gfVariables, decVar, "Variables"},
};

// Classes and their members pass no filter.
bool PassesFilter(int Category, int Filter)
{
    // The category is turned into its bit and tested against the filter. With Filter 5 (gfActions
    // and gfFunctions), decFunction gives 5 & 4 = 4 and passes, while decConst gives 5 & 2 = 0 and
    // does not.
    for (const FilterKind& Kind : FilterKinds)
        if (Kind.Category == Category)
            return (Filter & Kind.Filter) != 0;
    // A category without a row fails even under gfAll, since the filter is not consulted for it.
    return false;
}

HVString GetTitleWord(int Filter)
{
    // Needs a test of its own: the loop looks for an exact match, and 0xFFFF equals none of the
    // single bits.
    if (Filter == gfAll)
        return "Declarations";
    for (const FilterKind& Kind : FilterKinds)
        if (Kind.Filter == Filter)
            return Kind.TitleWord;
    // Reached by a filter that is neither gfAll nor one single kind, 3 (gfActions and gfConstants)
    // for example.
    HVAssertText(false, "false");
    return HVString();
}

} // namespace

// ---- View types ---------------------------------------------------------------------------------------------------

HVString TAMGUI_GlobalsBrowserViewType::GetMenuText()
{
    // The text is the same for every filter; the view's title tells the kinds apart.
    return "&Globals View";
}

TAMGUI_ViewGlyph* TAMGUI_GlobalsBrowserViewType::CreateViewGlyph(TAMGUI_ViewManagerGlyph* Manager)
{
    return new TAMGUI_GlobalsBrowserViewGlyph(Manager, Filter);
}

void TAMGUI_AppendGlobalsBrowserViewTypes(HVList<TAMGUI_ViewType*>& ViewTypes)
{
    ViewTypes.Append(new TAMGUI_GlobalsBrowserViewType(gfAll));
    for (const FilterKind& Kind : FilterKinds)
        ViewTypes.Append(new TAMGUI_GlobalsBrowserViewType(Kind.Filter));
}

// ---- The declarations ---------------------------------------------------------------------------------------------

HVList<HVString> TAMGUI_GetGlobalDeclarationNames(int Filter)
{
    HVList<HVString> Names;
    for (auto Declaration = TAMGetProgram().GetDeclarationIterator(); Declaration.IsValid(); Declaration.Advance())
    {
        const DecNode* Node = (*Declaration).Value;
        IdentifierInfo* IdInfo = Node->FindIdInfo();
        // A declaration that did not compile has no kind to show.
        if (IdInfo and PassesFilter(IdInfo->GetDecCategory(), Filter))
            Names.Append(Node->GetDeclaredName());
    }
    // Upper case comes ahead of lower case: "Zone" sorts before "area", as 'Z' is 90 and 'a' is
    // 97.
    Names.Sort([](const HVString& A, const HVString& B) { return A.Compare(B) < 0; });
    return Names;
}

TAMGUI_DeclarationSource TAMGUI_GetDeclarationSource(const HVString& Name)
{
    // The list may be older than the program: the sources change behind the view, and the program recompiles at
    // its next run.
    DecNode* SelectedDecNode = TAMGetProgram().FindDeclaration(Name);
    IdentifierInfo* IdInfo = SelectedDecNode ? SelectedDecNode->FindIdInfo() : nullptr;
    // The empty result's null Title is what ShowSource takes as the sign that nothing is declared.
    if (IdInfo == nullptr)
        return {};
    HVString Category = TAMGetDecCategoryName(IdInfo->GetDecCategory());
    // Only these two words are spelled out for the heading; the other categories keep the name the
    // program gives them.
    if (Category == "var")
        Category = "variable";
    else if (Category == "const")
        Category = "constant";
    // The title begins with fixed text and so is not null here, even when the source is blank
    // after stripping; ShowSource relies on that.
    return {"Source code of " + Category + " " + SelectedDecNode->GetDeclaredName(),
            HVExpandTabs(HVStripWhitespace(SelectedDecNode->GetSource(), HVStripBoth, smWholeText), TabWidth)};
}

// ---- The view -----------------------------------------------------------------------------------------------------

TAMGUI_GlobalsBrowserViewGlyph::TAMGUI_GlobalsBrowserViewGlyph(TAMGUI_ViewManagerGlyph* Manager, int aFilter)
    : TAMGUI_ViewGlyph(Manager), Filter(aFilter)
{
}

Glyph* TAMGUI_GlobalsBrowserViewGlyph::Cust_CreateClientGlyph()
{
    NameList = new StoredStringListGlyph(0);
    NameList->SetNodeBitmapStyle(1);
    NameList->SetShowTreeLines(false);
    NameList->SetFrameStyle(0);
    // With the notification delayed, running through the list with the arrow keys need not build a
    // source pane for each name passed.
    NameList->SetSelectionChangeNotificationDelay(
        static_cast<unsigned>(HVFGetTimeMetric(tmListChangeNotificationDelay)));
    auto* NameColumn = new ColumnGlyph(0);
    NameColumn->Append(NameList);
    NameColumn->SetFocusChild(NameList);
    FillNameList();
    auto* Upper = new ::BorderGlyph(NameColumn, HVString(), 0, 0, 0, 3);

    SourceTitle = new StoredLabelGlyph(HVString());
    // The container stays in the layout for the life of the view, and ShowSource exchanges only
    // its client.
    SourcePane = new ChangeableClientNullContainerGlyph;
    auto* SourceScroller = new ScrollingContainerGlyph(
        new MarginGlyph(SourcePane, HVFGetSizeMetric(smSpacing4).X, HVFGetSizeMetric(smSpacing8).Y), 0, 0, 2, 2, 0,
        HVFPoint(0, 0));
    auto* SourceColumn = new ColumnGlyph(0);
    SourceColumn->Append(
        new MarginGlyph(SourceTitle, HVFGetSizeMetric(smSpacing2).Y, HVFGetSizeMetric(smSpacing8).X));
    SourceColumn->Append(new HorizontalSeparatorLineGlyph(4, 0, 0, HVFGetColorMetric(cmDefaultBackground)));
    SourceColumn->Append(SourceScroller);
    SourceColumn->SetFocusChild(SourceScroller);
    auto* Lower = new ::BorderGlyph(SourceColumn, HVString(), 0, 0, 0, 3);

    auto* Panes = new VerticalAdjustablePaneGlyph(Upper, Lower, 0);
    Panes->SetFractionalPaneSplitterPosition(0.5f);
    Panes->SetShowModeCommandsEnabled(false);
    Panes->SetSecondPaneCycles(false);
    return Panes;
}

HVString TAMGUI_GlobalsBrowserViewGlyph::Cust_GetTitle()
{
    return "Global " + GetTitleWord(Filter) + " Browser";
}

void TAMGUI_GlobalsBrowserViewGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    TAMGUI_ViewGlyph::HandleNotificationMessage(Message, Phase);
    // Only the phase passed as false is acted on, and a message the base class has dealt with is
    // left alone.
    if (Phase or Message.IsHandled())
        return;
    auto* Selection = dynamic_cast<HVFListSelectionChangeNotificationMessage*>(&Message);
    // An empty list has no focus element, so this is checked before the focus value is read below.
    if (not Selection or Selection->GetListGlyph() != NameList or not NameList->GetFocusElement())
        return;
    ShowDeclaration(NameList->GetFocusValue());
    Message.SetHandled();
}

void TAMGUI_GlobalsBrowserViewGlyph::Cust_SaveViewState(HVRegistryFolder& State)
{
    NameList->SaveState(*State.GetOrCreateSubFolder(NameListStateKey));
    // Saved apart from the list's state, because ShowDeclaration can show a name without moving
    // the list's focus to it.
    State.SetString(ShownDeclarationKey, ShownName);
}

void TAMGUI_GlobalsBrowserViewGlyph::Cust_RestoreViewState(const HVRegistryFolder& State)
{
    // Must come before the list's state is restored: filling removes all elements, and focus and
    // selection with them.
    FillNameList();
    if (HVRegistryFolder* ListState = State.GetExistingSubFolder(NameListStateKey))
        NameList->RestoreState(*ListState, ListGlyph::rpLeave);
    // Calls ShowSource and ignores its result, as the list has just been filled and needs no
    // second filling.
    ShowSource(State.GetString(ShownDeclarationKey, HVString()));
}

void TAMGUI_GlobalsBrowserViewGlyph::FillNameList()
{
    NameList->RemoveAllElements();
    NameList->AddValues(TAMGUI_GetGlobalDeclarationNames(Filter).GetReadOnlyIterator());
}

void TAMGUI_GlobalsBrowserViewGlyph::ShowDeclaration(const HVString& Name)
{
    if (not ShowSource(Name))
        FillNameList();
}

bool TAMGUI_GlobalsBrowserViewGlyph::ShowSource(const HVString& Name)
{
    const TAMGUI_DeclarationSource Source = TAMGUI_GetDeclarationSource(Name);
    const bool Declared = not Source.Title.IsNull();
    // A name that is gone is forgotten, so the next save of the view's state does not carry it on.
    ShownName = Declared ? Name : HVString();
    SourceTitle->SetText(Source.Title);
    // The previous client is deleted as it is replaced; a null client leaves the pane blank.
    SourcePane->SetClient(Declared ? new StandardReadOnlyTextEditGlyph(Source.Text, 1, false, false) : nullptr,
                          ChangeableClientNullContainerGlyph::ocDelete);
    return Declared;
}

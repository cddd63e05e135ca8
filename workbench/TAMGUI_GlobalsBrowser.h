// The globals browser: a view that lists the compiled program's global declarations of some kinds (actions,
// constants, functions, procedures, types, variables) by name, and shows the source text of the one selected.
// Seven view types exist, one per filter: all kinds together and each kind alone.
#pragma once

#include "workbench/TAMGUI_ViewType.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

class ChangeableClientNullContainerGlyph;
class StoredLabelGlyph;
class StoredStringListGlyph;

// The kinds of declarations a globals browser lists, as bits of its filter.
enum TAMGUI_GlobalsFilter
{
    gfActions = 1,
    gfConstants = 2,
    gfFunctions = 4,
    gfProcedures = 8,
    gfTypes = 16,
    gfVariables = 32,
    gfAll = 0xFFFF
};

class TAMGUI_GlobalsBrowserViewType : public TAMGUI_ViewType
{
public:
    explicit TAMGUI_GlobalsBrowserViewType(int aFilter) : Filter(aFilter) {}
    // "&Globals View".
    HVString GetMenuText() override;
    TAMGUI_ViewGlyph* CreateViewGlyph(TAMGUI_ViewManagerGlyph* Manager) override;
    int GetFilter() const { return Filter; }

private:
    int Filter;
};

// Appends the seven view types in their order: all kinds, then actions, constants, functions, procedures, types and
// variables. The list owns them.
void TAMGUI_AppendGlobalsBrowserViewTypes(HVList<TAMGUI_ViewType*>& ViewTypes);

class TAMGUI_GlobalsBrowserViewGlyph : public TAMGUI_ViewGlyph
{
public:
    TAMGUI_GlobalsBrowserViewGlyph(TAMGUI_ViewManagerGlyph* Manager, int aFilter);

    // The list of names above the source pane, the list filled.
    Glyph* Cust_CreateClientGlyph() override;
    // The rebuild: the names as the program declares them now, the list's focus and selection kept, and the source
    // of the declaration shown, read again (nothing when it is gone).
    void Cust_SaveViewState(HVRegistryFolder& State) override;
    void Cust_RestoreViewState(const HVRegistryFolder& State) override;
    // "Global ", the filter's word and " Browser" ("false" for a filter of none of the seven values).
    HVString Cust_GetTitle() override;
    // A selection in the list shows that declaration's source.
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;

    StoredStringListGlyph* GetNameList() const { return NameList; }
    StoredLabelGlyph* GetSourceTitle() const { return SourceTitle; }
    ChangeableClientNullContainerGlyph* GetSourcePane() const { return SourcePane; }
    // Shows the source of the declaration of that name in the lower pane. A name the program no longer declares
    // (its source changed since the list was filled) shows nothing, and the list is filled anew.
    void ShowDeclaration(const HVString& Name);

private:
    void FillNameList();
    // The declaration's source, or nothing when there is no such declaration (false then).
    bool ShowSource(const HVString& Name);

    int Filter;
    // The declaration whose source the lower pane shows; empty while it shows none.
    HVString ShownName;
    StoredStringListGlyph* NameList = nullptr;
    StoredLabelGlyph* SourceTitle = nullptr;
    ChangeableClientNullContainerGlyph* SourcePane = nullptr;
};

// The names of the program's declarations whose kind passes Filter, sorted by byte value.
HVList<HVString> TAMGUI_GetGlobalDeclarationNames(int Filter);
// The lower pane's heading and text for the declaration of that name; both empty when the program has no such
// declaration, or one that did not compile.
struct TAMGUI_DeclarationSource
{
    HVString Title;
    HVString Text;
};
TAMGUI_DeclarationSource TAMGUI_GetDeclarationSource(const HVString& Name);

/*
 * Keeps a chosen display unit for each registered category and carries it between the
 * configuration, the categories and a dialog page. The category list is the shared state: the
 * stage function sets its defaults from the folder and later writes them back, while the page
 * copies them into drop-downs and back. The dialog opening must be reported before an undo, which
 * replays the names remembered then. Loading accepts unknown names through a fallback, whereas the
 * page and undo need exact ones.
 */
#include "lib/framework/HVPU_PhysicalUnits.h"

#include "lib/controls/HVF_ParameterizedStringList.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_TableLayout.h"

#include "lib/core/HV_ApplicationConfigurationRegistry.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"

#include <memory>

namespace {

const char* const DefaultUnitsFolderName = "HVPU_PhysicalUnitsCatagory_DefaultUnits";

constexpr unsigned LoadingStage = 3;
constexpr unsigned SavingStage = 9;

ApplicationOptionsDialogBoxPageType_PhysicalUnits ThePhysicalUnitsPageType;

} // namespace

// ---- Categories ---------------------------------------------------------------------------------------------------

HVPU_PhysicalUnitsCategory::HVPU_PhysicalUnitsCategory(const HVString& aName, const HVString& aStandardUnitsName)
    : Name(aName), StandardUnitsName(aStandardUnitsName)
{
}

void HVPU_PhysicalUnitsCategory::AddUnits(const HVPU_PhysicalUnits& NewUnits)
{
    // Adding a unit chooses no default; DefaultUnits stays as constructed until one of the two
    // setters finds a unit.
    Units.Append(NewUnits);
}

const HVPU_PhysicalUnits* HVPU_PhysicalUnitsCategory::FindUnits(const HVString& UnitsName) const
{
    for (HVReadOnlyIterator<HVPU_PhysicalUnits> It = Units.GetReadOnlyIterator(); It.IsValid(); It.Advance())
        if (It->Name == UnitsName)
            return &*It;
    return nullptr;
}

void HVPU_PhysicalUnitsCategory::SetDefaultUnits(const HVString& UnitsName)
{
    // Take the standard "Metres", the units Metres and Miles, and a request for "Yards": nothing
    // is found, so the function calls itself with "Metres" and finds that. Were "Metres" missing
    // too, the name would now equal the standard one, which ends the recursion and takes the first
    // unit. An empty category keeps its old default.
    if (const HVPU_PhysicalUnits* Found = FindUnits(UnitsName))
        DefaultUnits = *Found;
    else if (not(UnitsName == StandardUnitsName))
        SetDefaultUnits(StandardUnitsName);
    else
    {
        HVAssertText(not Units.IsEmpty(), "Units");
        if (not Units.IsEmpty())
            DefaultUnits = Units.GetFirst();
    }
}

void HVPU_PhysicalUnitsCategory::SetDefaultUnitsExact(const HVString& UnitsName)
{
    // No fallback here: an unknown name trips the assertion and leaves the default as it was.
    const HVPU_PhysicalUnits* Found = FindUnits(UnitsName);
    HVAssertText(Found, "false");
    if (Found)
        DefaultUnits = *Found;
}

HVList<HVPU_PhysicalUnitsCategory*>& HVPU_GetCategories()
{
    // Built on the first call, so code that adds categories during static initialization finds a
    // constructed list whatever the order of source files. It holds plain pointers, so a category
    // must outlive its use here, including the save at stage 9.
    static HVList<HVPU_PhysicalUnitsCategory*> Categories;
    return Categories;
}

HVRegistryFolder* HVPU_GetDefaultUnitsFolder()
{
    return HVGetApplicationConfigurationRegistry()->GetOrCreateSubFolder(DefaultUnitsFolderName);
}

void HVPU_PhysicalUnitsStage(unsigned Stage)
{
    if (Stage != LoadingStage and Stage != SavingStage)
        return;
    HVRegistryFolder* Folder = HVPU_GetDefaultUnitsFolder();
    for (HVReadOnlyIterator<HVPU_PhysicalUnitsCategory*> It = HVPU_GetCategories().GetReadOnlyIterator(); It.IsValid();
         It.Advance())
    {
        // The category name is the key, so two categories of one name would share an entry. Only
        // categories already in the list at stage 3 get their stored unit. After a fallback, stage
        // 9 writes the unit now in force over the outdated name.
        if (Stage == LoadingStage)
            (*It)->SetDefaultUnits(Folder->GetString((*It)->GetName(), HVString()));
        else
            Folder->SetString((*It)->GetName(), (*It)->GetDefaultUnitsName());
    }
}

// ---- The options page ---------------------------------------------------------------------------------------------

ApplicationOptionsDialogBoxPage_PhysicalUnits::ApplicationOptionsDialogBoxPage_PhysicalUnits()
    : HVF_PLUGIN_OptionsHierarchyDialogBoxPage("Physical Units Description", "Physical Units", nullptr)
{
    AddHelpTopic("Application-Options-Physical-Units", 0);
}

void ApplicationOptionsDialogBoxPage_PhysicalUnits::Cust_CreatePageGlyphs(ColumnGlyph* Column)
{
    // The old rows point at the drop-downs of an earlier build, so they are dropped before new
    // ones are made.
    Rows.Clear();
    const HVList<HVPU_PhysicalUnitsCategory*>& Categories = HVPU_GetCategories();
    // One extra row holds the headings: 3 categories give 4 rows, and Row fills 1 to 3.
    auto* Table = new TableLayoutGlyph(Categories.CountElements() + 1, 2);
    Table->AccessColumnInfo(0).HorizontalAlignment = 2;
    Table->AccessColumnInfo(1).HorizontalAlignment = 0;
    Table->SetCellGlyph(0, 0, new InlineStoredLabelGlyph("Measurement Category"));
    Table->SetCellGlyph(0, 1, new InlineStoredLabelGlyph("Physical Unit"));
    int Row = 1;
    for (HVReadOnlyIterator<HVPU_PhysicalUnitsCategory*> It = Categories.GetReadOnlyIterator(); It.IsValid();
         It.Advance(), ++Row)
    {
        auto* Dropdown = new ParameterizedStringListDropdownGlyph<HVString>(
            AbstractStringListDropdownGlyph::FitToWidestElementWidth);
        for (HVReadOnlyIterator<HVPU_PhysicalUnits> Units = (*It)->GetUnits().GetReadOnlyIterator(); Units.IsValid();
             Units.Advance())
            Dropdown->AddElement(Units->Name);
        Table->SetCellGlyph(Row, 0, new InlineStoredLabelGlyph((*It)->GetName()));
        Table->SetCellGlyph(Row, 1, Dropdown);
        Rows.Append(RowInfoStruct{*It, Dropdown});
    }
    Column->Append(Table);
}

void ApplicationOptionsDialogBoxPage_PhysicalUnits::Cust_TransferDataToControls()
{
    for (HVReadOnlyIterator<RowInfoStruct> It = Rows.GetReadOnlyIterator(); It.IsValid(); It.Advance())
    {
        const HVString& Default = It->Category->GetDefaultUnitsName();
        if (It->Dropdown->IsMember(Default))
            It->Dropdown->SelectElement(Default);
        else if (It->Dropdown->IsMember(It->Category->GetStandardUnitsName()))
            It->Dropdown->SelectElement(It->Category->GetStandardUnitsName());
    }
}

void ApplicationOptionsDialogBoxPage_PhysicalUnits::Cust_TransferDataFromControls()
{
    // The categories change at once, the configuration only at stage 9. The exact setter fits
    // because each drop-down was filled from its own category's units.
    for (HVReadOnlyIterator<RowInfoStruct> It = Rows.GetReadOnlyIterator(); It.IsValid(); It.Advance())
        It->Category->SetDefaultUnitsExact(It->Dropdown->GetSelectedElement());
}

void ApplicationOptionsDialogBoxPage_PhysicalUnits::Cust_DialogOpening()
{
    // Without this, a second opening would append behind the old names and undo would restore
    // those.
    RememberedDefaults.Clear();
    for (HVReadOnlyIterator<HVPU_PhysicalUnitsCategory*> It = HVPU_GetCategories().GetReadOnlyIterator(); It.IsValid();
         It.Advance())
        RememberedDefaults.Append((*It)->GetDefaultUnitsName());
}

void ApplicationOptionsDialogBoxPage_PhysicalUnits::Cust_UndoChanges()
{
    // Names are matched to categories by position, so the list must keep its order and length
    // while the dialog is open. With 2 names and 3 categories, the third trips the assertion and
    // keeps its current default.
    HVReadOnlyIterator<HVString> Remembered = RememberedDefaults.GetReadOnlyIterator();
    for (HVReadOnlyIterator<HVPU_PhysicalUnitsCategory*> It = HVPU_GetCategories().GetReadOnlyIterator(); It.IsValid();
         It.Advance(), Remembered.Advance())
    {
        HVAssertText(Remembered.IsValid(), "DestIter");
        if (not Remembered.IsValid())
            return;
        (*It)->SetDefaultUnitsExact(*Remembered);
    }
    HVAssertText(not Remembered.IsValid(), "not DestIter");
}

bool ApplicationOptionsDialogBoxPageType_PhysicalUnits::Cust_IsAvailable()
{
    return not HVPU_GetCategories().IsEmpty();
}

std::unique_ptr<HVF_PLUGIN_OptionsHierarchyDialogBoxPage>
ApplicationOptionsDialogBoxPageType_PhysicalUnits::CreatePage()
{
    return std::make_unique<ApplicationOptionsDialogBoxPage_PhysicalUnits>();
}

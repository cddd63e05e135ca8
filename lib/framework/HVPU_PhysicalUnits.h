// Physical units: the user's choice of display unit per measurement category (a distance shown in miles or in
// metres). A process-wide list holds the categories, each with its units and a current default unit; the defaults
// are read from the configuration folder "HVPU_PhysicalUnitsCatagory_DefaultUnits" at stage 3 and written back at
// stage 9, and the application options dialog offers a "Physical Units" page with a drop-down per category when
// there is at least one category. A stored unit that a category no longer has falls back to its standard unit.
//
// The program defines no category; the mechanism is there so that modules can add them.
#pragma once

#include "lib/framework/HVF_PLUGIN_ApplicationOptionsDialogBox.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

#include <memory>

template <class T>
class ParameterizedStringListDropdownGlyph;
class HVRegistryFolder;

// One unit. The two numbers, the second text and the flags go with the unit; nothing here reads them.
struct HVPU_PhysicalUnits
{
    HVString Name;
    double Factor = 1.0;
    double Offset = 0.0;
    HVString Symbol;
    unsigned char Flags = 0;

    bool operator==(const HVPU_PhysicalUnits& Other) const
    {
        return Name == Other.Name and Factor == Other.Factor and Offset == Other.Offset and
               Symbol == Other.Symbol and Flags == Other.Flags;
    }
};

class HVPU_PhysicalUnitsCategory
{
public:
    // The name is also the configuration key; the standard unit is the fall-back choice.
    HVPU_PhysicalUnitsCategory(const HVString& aName, const HVString& aStandardUnitsName);

    // Appends a unit in display order.
    void AddUnits(const HVPU_PhysicalUnits& Units);
    // The unit of that name becomes the default; an unknown name takes the standard unit, and without a unit of
    // the standard name the first unit.
    void SetDefaultUnits(const HVString& UnitsName);
    // The unit of that name becomes the default ("false" for a name no unit has).
    void SetDefaultUnitsExact(const HVString& UnitsName);
    const HVString& GetDefaultUnitsName() const { return DefaultUnits.Name; }
    const HVPU_PhysicalUnits& GetDefaultUnits() const { return DefaultUnits; }
    const HVString& GetName() const { return Name; }
    const HVString& GetStandardUnitsName() const { return StandardUnitsName; }
    const HVList<HVPU_PhysicalUnits>& GetUnits() const { return Units; }

private:
    // The unit of that name, or null.
    const HVPU_PhysicalUnits* FindUnits(const HVString& UnitsName) const;

    HVString Name;
    HVString StandardUnitsName;
    HVPU_PhysicalUnits DefaultUnits;
    HVList<HVPU_PhysicalUnits> Units;
};

// The categories, in the order added; not owned by the list.
HVList<HVPU_PhysicalUnitsCategory*>& HVPU_GetCategories();
// "HVPU_PhysicalUnitsCatagory_DefaultUnits" of the configuration root, made when missing.
HVRegistryFolder* HVPU_GetDefaultUnitsFolder();
// Stage 3 reads the defaults, stage 9 stores them; both make the folder.
void HVPU_PhysicalUnitsStage(unsigned Stage);

// The "Physical Units" page: a drop-down of units per category.
class ApplicationOptionsDialogBoxPage_PhysicalUnits : public HVF_PLUGIN_OptionsHierarchyDialogBoxPage
{
public:
    ApplicationOptionsDialogBoxPage_PhysicalUnits();

    void Cust_CreatePageGlyphs(ColumnGlyph* Column) override;
    // A default that its drop-down does not hold (the categories changed) shows the standard unit.
    void Cust_TransferDataToControls() override;
    void Cust_TransferDataFromControls() override;
    // Remembers every category's default, which Cust_UndoChanges gives back.
    void Cust_DialogOpening() override;
    void Cust_UndoChanges() override;

    struct RowInfoStruct
    {
        HVPU_PhysicalUnitsCategory* Category = nullptr;
        ParameterizedStringListDropdownGlyph<HVString>* Dropdown = nullptr;
    };
    const HVList<RowInfoStruct>& GetRows() const { return Rows; }

private:
    HVList<RowInfoStruct> Rows;
    HVList<HVString> RememberedDefaults;
};

// Offered only while there is a category.
class ApplicationOptionsDialogBoxPageType_PhysicalUnits : public HVF_PLUGIN_ApplicationOptionsDialogBoxPageType
{
public:
    bool Cust_IsAvailable() override;
    std::unique_ptr<HVF_PLUGIN_OptionsHierarchyDialogBoxPage> CreatePage() override;
};

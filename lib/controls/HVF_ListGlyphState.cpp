// Saving the list's open, selected and focus state in a registry folder, and restoring it into a rebuilt list:
// elements are matched by their keys only, so an element whose key changed counts as new.
#include "lib/controls/HVF_ListGlyph.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_RegistryItems.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

const char* const ElementStatesKey = "ElementStatesKey";
const char* const TotalNumElementsKey = "TotalNumElementsKey";
const char* const NumVisibleElementsKey = "NumVisibleElementsKey";
const char* const FocusElementKey = "FocusElementKey";
const char* const FocusElementIndexKey = "FocusElementIndexKey";
const char* const FocusElementPositionKey = "FocusElementPositionKey";
const char* const NewFocusElementSpecified = "NewFocusElementSpecified";

// The key stands for "no saved focus element".
constexpr HVHashInt NoFocusElementKey = 0x10288A23;

// A record is the key (4 bytes), Selected (1 byte) and Open (1 byte).
constexpr long RecordSize = 6;

struct ElementConfigRecord
{
    bool Selected = false;
    bool Open = false;
};

using ElementConfigMapType = HVMap<uint32_t, ElementConfigRecord>;

// The stored element states, without touching the folder when it holds none.
HVString StoredElementStates(HVRegistryFolder& Folder)
{
    const auto* Item = dynamic_cast<const HVBinaryDataRegistryItem*>(Folder.GetItem(ElementStatesKey));
    return Item ? Item->GetData() : HVString();
}

} // namespace

void ListGlyph::SaveState(HVRegistryFolder& Folder)
{
    long Count = 0;
    {
        HVBinaryStreamFormatter Records = Folder.GetBinaryDataFormatter(ElementStatesKey);
        for (HVFListGlyphElement* E = First; E; E = GetNextElement(E, stAll), ++Count)
            Records << static_cast<unsigned long>(E->GetElementKey()) << E->Selected << E->Open;
    }
    Folder.SetInt32(TotalNumElementsKey, Count);
    Folder.SetInt32(NumVisibleElementsKey, NE);
    if (HVFListGlyphElement* Focus = GetFocusElement())
    {
        Folder.SetHashInt(FocusElementKey, Focus->GetElementKey());
        Folder.SetInt32(FocusElementIndexKey, FI);
        Folder.SetInt32(FocusElementPositionKey, FI - TI);
    }
}

void ListGlyph::RestoreState(HVRegistryFolder& Folder, int Policy)
{
    const auto ApplyPolicy = [this, Policy](HVFListGlyphElement* E) {
        switch (Policy)
        {
        case rpOpen: TryOpenElement(E); break;
        case rpClose: TryCloseElement(E); break;
        case rpLeave: break;
        default: HVAssert(false);
        }
    };

    const bool NewFocus = Folder.GetBool(NewFocusElementSpecified, false);
    if (not Folder.DoesExist(TotalNumElementsKey))
    {
        switch (Policy)
        {
        case rpOpen: OpenAllElements(); break;
        case rpClose: CloseAllElements(); break;
        case rpLeave: break;
        default: HVAssert(false);
        }
        return;
    }
    // A damaged file may claim any count: no more records are read than its bytes hold.
    const HVString Stored = StoredElementStates(Folder);
    const long Total = std::clamp(Folder.GetInt32(TotalNumElementsKey, 0), 0L, Stored.GetLength() / RecordSize);
    const long SavedVisible = Folder.GetInt32(NumVisibleElementsKey, Total);

    ElementConfigMapType Records(static_cast<int>(std::max(Total, 5L)));
    HVBinaryStreamParser Parser(HVCreateStringStreamSource(Stored));
    for (long I = 0; I < Total; ++I)
    {
        unsigned long Key = 0;
        ElementConfigRecord Record;
        Parser >> Key >> Record.Selected >> Record.Open;
        Records.InsertOrReplace(static_cast<uint32_t>(Key), Record);
    }
    const HVHashInt FocusKey = Folder.GetHashInt(FocusElementKey, NoFocusElementKey);

    DeselectAllElements();
    // Each saved selected element is selected alone, so the last one in pre-order stays selected: it is selected
    // once, after the walk, which keeps a restore of many selected records linear.
    HVFListGlyphElement* LastSelected = nullptr;
    bool FocusRestored = false;
    // Pre-order over all elements: the children of an element opened here, made on demand or not, come next.
    for (HVFListGlyphElement* E = First; E; E = GetNextElement(E, stAll))
    {
        const uint32_t Key = E->GetElementKey();
        ElementConfigRecord Record;
        if (Records.Lookup(Key, Record))
        {
            if (Record.Open)
                TryOpenElement(E);
            if (Record.Selected and not NewFocus)
                LastSelected = E;
        }
        else
            ApplyPolicy(E);
        if (Key == FocusKey)
        {
            if (NewFocus)
            {
                OpenAncestors(E);
                SetFocusElement(E);
                SelectFocusElement(true);
            }
            else if (IsElementVisible(E))
                SetFocusElement(E);
            FocusRestored = true;
        }
    }
    if (LastSelected)
        SelectElement(LastSelected, true);

    // The list has nearly the shape it had: the saved row takes the focus.
    if (not FocusRestored and not IsEmpty() and std::llabs(static_cast<long long>(NE) - SavedVisible) <= 1)
    {
        SetFocusIndex(static_cast<int>(std::clamp(Folder.GetInt32(FocusElementIndexKey, 0), 0L, NE - 1L)));
        FocusRestored = true;
    }
    // The focus row comes back to its place in the page.
    if (FocusRestored and Folder.DoesExist(FocusElementPositionKey))
    {
        const long long Top = static_cast<long long>(FI) - Folder.GetInt32(FocusElementPositionKey, 0);
        SetTopIndex(static_cast<int>(std::clamp<long long>(Top, 0, std::max(0, NE - PS))));
    }
}

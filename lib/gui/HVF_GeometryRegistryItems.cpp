/*
 * Stores coordinates, points and rectangles in registry folders and reads them back, each through
 * its own registry item type. The item types are registered during static initialization, and the
 * typed functions then pass key and value on to the folder, which must not be null.
 */
#include "lib/gui/HVF_GeometryRegistryItems.h"

#include "lib/core/HV_Debug.h"

namespace {

// The constant exists for its initializer, which registers the types without a call from
// elsewhere.
const bool GeometryItemsRegistered = [] {
    HVFRegisterGeometryRegistryItemTypes();
    return true;
}();

} // namespace

void HVFRegisterGeometryRegistryItemTypes()
{
    // Makes repeated calls harmless, whether the first one comes from the initializer above or
    // from other code that needs the types earlier.
    static bool Registered = false;
    if (Registered)
        return;
    Registered = true;
    HVRegisterRegistryItemType(HVRegHVFCoordinate::ClassId, &HVRegHVFCoordinate::Create);
    HVRegisterRegistryItemType(HVRegHVFPoint::ClassId, &HVRegHVFPoint::Create);
    HVRegisterRegistryItemType(HVRegHVFRectangle::ClassId, &HVRegHVFRectangle::Create);
}

void HVFRegSetCoordinate(HVRegistryFolder* Folder, const HVString& Key, HVFCoordinate Value)
{
    HVAssert(Folder);
    // The template argument selects the item type under which the value is stored; the matching
    // getter names the same type.
    Folder->SetValue<HVRegHVFCoordinate>(Key, Value);
}

void HVFRegSetPoint(HVRegistryFolder* Folder, const HVString& Key, const HVFPoint& Value)
{
    HVAssert(Folder);
    Folder->SetValue<HVRegHVFPoint>(Key, Value);
}

void HVFRegSetRectangle(HVRegistryFolder* Folder, const HVString& Key, const HVFRectangle& Value)
{
    HVAssert(Folder);
    Folder->SetValue<HVRegHVFRectangle>(Key, Value);
}

HVFCoordinate HVFRegGetCoordinate(const HVRegistryFolder* Folder, const HVString& Key, HVFCoordinate Default)
{
    HVAssert(Folder);
    // Default goes to the folder along with the key; nothing is checked or clamped here.
    return Folder->GetValue<HVRegHVFCoordinate>(Key, Default);
}

HVFPoint HVFRegGetPoint(const HVRegistryFolder* Folder, const HVString& Key, const HVFPoint& Default)
{
    HVAssert(Folder);
    return Folder->GetValue<HVRegHVFPoint>(Key, Default);
}

HVFRectangle HVFRegGetRectangle(const HVRegistryFolder* Folder, const HVString& Key, const HVFRectangle& Default)
{
    HVAssert(Folder);
    return Folder->GetValue<HVRegHVFRectangle>(Key, Default);
}

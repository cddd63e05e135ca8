// The registry items of the GUI geometry types, with the accessors that store and read them in a registry folder.
//
//   id  class               stored value (little-endian int32 each)
//    8  HVRegHVFCoordinate  the coordinate
//    9  HVRegHVFPoint       X, Y
//   10  HVRegHVFRectangle   Origin.X, Origin.Y, Extent.X, Extent.Y
//
// Each item writes its class id before its value and feeds a CRC the class id, then the same integers. A new item
// holds 0 in every number.
#pragma once

#include "lib/gui/HVF_Geometry.h"

#include "lib/core/HV_RegistryItems.h"

using HVRegHVFCoordinate = HVRegValueItem<HVFCoordinate, 8>;
using HVRegHVFPoint = HVRegValueItem<HVFPoint, 9>;
using HVRegHVFRectangle = HVRegValueItem<HVFRectangle, 10>;

// Registers the three item classes with the registry reader. A static initialiser of this module calls it; a
// program that reads stored trees before using any accessor below calls it too, so that the module is linked in.
// Calling it again does nothing.
void HVFRegisterGeometryRegistryItemTypes();

// A setter assigns the value when Key holds an item of the matching class; otherwise any item under Key is removed
// and a new item of the matching class is inserted.
void HVFRegSetCoordinate(HVRegistryFolder* Folder, const HVString& Key, HVFCoordinate Value);
void HVFRegSetPoint(HVRegistryFolder* Folder, const HVString& Key, const HVFPoint& Value);
void HVFRegSetRectangle(HVRegistryFolder* Folder, const HVString& Key, const HVFRectangle& Value);

// The stored value when Key holds an item of the matching class, else Default. Nothing is stored.
HVFCoordinate HVFRegGetCoordinate(const HVRegistryFolder* Folder, const HVString& Key, HVFCoordinate Default);
HVFPoint HVFRegGetPoint(const HVRegistryFolder* Folder, const HVString& Key, const HVFPoint& Default);
HVFRectangle HVFRegGetRectangle(const HVRegistryFolder* Folder, const HVString& Key, const HVFRectangle& Default);

// The displays of object slots and object-list slots: a bitmap and a name, read-only. Objects are put into such
// slots through the object tree, so these editors write nothing back.
#pragma once

#include "workbench/TAMGUI_SlotEditor.h"

#include "lib/controls/HVF_ControlGlyph.h"

#include "lib/gdi/HVR_Bitmap.h"

// A bitmap, optionally with the link symbol at its left, then one or two lines of text. The fields are set
// directly; the list-folder rows of the object browser use it too.
class TAMxHVF_SlotManager_BitmapAndStringGlyph : public ControlGlyph
{
public:
    TAMxHVF_SlotManager_BitmapAndStringGlyph() = default;

    void ComputeDesiredSize() override;
    void Draw(HVFCanvas& Canvas) override;

    HVRBitmap Bitmap;
    HVString Text;
    HVString SecondText;
    bool ShowLinkSymbol = false;

private:
    // The bitmap's size, widened by the link symbol when it shows.
    HVFPoint GetBitmapAreaSize() const;
};

// What the two displays share: the glyph, and nothing to write back.
class TAMGUI_ObjectDisplaySlotManager : public TAMxHVF_SlotManager
{
public:
    Glyph* CreateGlyph() override;
    void TransferGlyphToSlot(Glyph* Editor) override;
};

class TAMxHVF_ObjectSlotManager : public TAMGUI_ObjectDisplaySlotManager
{
public:
    ~TAMxHVF_ObjectSlotManager() override;
    // The object's name and its class's bitmap, or "Undefined"; the link symbol for a link slot.
    void TransferSlotToGlyph(Glyph* Editor) override;
};

class TAMxHVF_ObjectListSlotManager : public TAMGUI_ObjectDisplaySlotManager
{
public:
    ~TAMxHVF_ObjectListSlotManager() override;
    // The element class's label and " list" with the copy or link list bitmap, or "(Undefined list)".
    void TransferSlotToGlyph(Glyph* Editor) override;
};

// The node bitmaps a tree list draws left of each element: whether it is open, closed or has no children. Three
// sets: plain outlines whose fill also marks the focus element, boxed plus and minus signs named after Windows 95,
// and subtle grey outlines. Each set is made once, the first time a list asks for its style, and kept until the
// program ends; the cyan inside of its pictures takes the field background of that moment.
#pragma once

#include "lib/controls/HVF_ListGlyphElement.h"

#include "lib/gdi/HVR_TransparentBitmap.h"

class HVFListGlyphNodeBitmapSet
{
public:
    HVFListGlyphNodeBitmapSet() = default;
    HVFListGlyphNodeBitmapSet(const HVFListGlyphNodeBitmapSet&) = delete;
    HVFListGlyphNodeBitmapSet& operator=(const HVFListGlyphNodeBitmapSet&) = delete;
    virtual ~HVFListGlyphNodeBitmapSet() = default;

    virtual const HVRTransparentBitmap& GetNodeBitmap(const ElementDrawState& State) const = 0;

protected:
    // The bitmap resource, see-through where magenta, its cyan pixels in the field background.
    static HVRTransparentBitmap LoadNodeBitmap(const char* ResourceName);
};

// 10 x 10; the focus element of a focused list shows a yellow fill.
class HVFPlainListGlyphNodeBitmapSet : public HVFListGlyphNodeBitmapSet
{
public:
    HVFPlainListGlyphNodeBitmapSet();
    const HVRTransparentBitmap& GetNodeBitmap(const ElementDrawState& State) const override;

private:
    HVRTransparentBitmap NoChildrenNoFocus;
    HVRTransparentBitmap ClosedNoFocus;
    HVRTransparentBitmap OpenNoFocus;
    HVRTransparentBitmap NoChildrenFocus;
    HVRTransparentBitmap ClosedFocus;
    HVRTransparentBitmap OpenFocus;
};

// The sets that do not show the focus: 9 x 9, nothing for a leaf.
class HVFThreeStateListGlyphNodeBitmapSet : public HVFListGlyphNodeBitmapSet
{
public:
    const HVRTransparentBitmap& GetNodeBitmap(const ElementDrawState& State) const override;

protected:
    // The resources of the three pictures, in the order of the fields.
    HVFThreeStateListGlyphNodeBitmapSet(const char* NoChildrenName, const char* ClosedName, const char* OpenName);

private:
    HVRTransparentBitmap NoChildren;
    HVRTransparentBitmap Closed;
    HVRTransparentBitmap Open;
};

// A black square with a plus or minus on the field background.
class HVFWin95ListGlyphNodeBitmapSet : public HVFThreeStateListGlyphNodeBitmapSet
{
public:
    HVFWin95ListGlyphNodeBitmapSet();
};

// Grey outlines of a plus and a bar.
class HVFSubtleListGlyphNodeBitmapSet : public HVFThreeStateListGlyphNodeBitmapSet
{
public:
    HVFSubtleListGlyphNodeBitmapSet();
};

// The shared set of a node bitmap style (1 plain, 2 Win95, 3 subtle), made on first use; null for other styles.
// The sets live until the program ends; lists never destroy them.
HVFListGlyphNodeBitmapSet* HVFGetSharedListGlyphNodeBitmapSet(int Style);

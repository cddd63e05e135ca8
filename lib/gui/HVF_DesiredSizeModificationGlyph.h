// Replaces chosen parts of its child's desired size: to stop a child from stretching, to let it shrink to
// nothing, to make it stretchable, or to give it lengths of the owner's choosing. The child gets the whole box.
//
// Each flag picks where one length comes from; a length whose flags are all clear is the child's. The "own"
// values are those stored with the setters (every length 1 until then). Flags that break
// Minimum <= Natural <= Maximum are not checked here: the parent's reading of the size fails its invariant.
#pragma once

#include "lib/gui/HVF_NullContainerGlyph.h"

class DesiredSizeModificationGlyph : public NullContainerGlyph
{
public:
    // Width flags; the height flags are the same shifted by HeightFlagsShift.
    enum
    {
        KeepOwnMinimumWidth = 0x1,
        MinimumWidthIsChildNatural = 0x2,
        MinimumWidthIsZero = 0x4,
        KeepOwnNaturalWidth = 0x8,
        KeepOwnMaximumWidth = 0x10,
        MaximumWidthIsChildNatural = 0x20,
        MaximumWidthIsUnbounded = 0x40,

        HeightFlagsShift = 7,
        KeepOwnMinimumHeight = KeepOwnMinimumWidth << HeightFlagsShift,
        MinimumHeightIsChildNatural = MinimumWidthIsChildNatural << HeightFlagsShift,
        MinimumHeightIsZero = MinimumWidthIsZero << HeightFlagsShift,
        KeepOwnNaturalHeight = KeepOwnNaturalWidth << HeightFlagsShift,
        KeepOwnMaximumHeight = KeepOwnMaximumWidth << HeightFlagsShift,
        MaximumHeightIsChildNatural = MaximumWidthIsChildNatural << HeightFlagsShift,
        MaximumHeightIsUnbounded = MaximumWidthIsUnbounded << HeightFlagsShift
    };

    DesiredSizeModificationGlyph(Glyph* aChild, int aModificationFlags);

    // Own values. They stay in force through re-layouts; the caller requests the re-layout.
    void SetFixedWidth(int Width);
    void SetWidth(int Natural, int Minimum, int Maximum);
    void SetHeight(int Natural, int Minimum, int Maximum);
    void SetNaturalHeight(int Height);
    void SetMaximumHeight(int Height);

    void ComputeDesiredSize() override;

private:
    int ModificationFlags;
};

/*
 * Computes a desired size by mixing the child's lengths with values stored on this glyph, as the
 * flags direct. The setters change the stored values only; ComputeDesiredSize restores them, reads
 * the child's size and lets ModifyAxis decide each length, once for the width and once for the
 * height.
 */
#include "lib/gui/HVF_DesiredSizeModificationGlyph.h"

#include "lib/gui/HVF_StoredDesiredSize.h"

#include "lib/core/HV_Debug.h"

namespace {

// One axis: Flags holds that axis's seven width-position bits.
void ModifyAxis(int Flags, HVFCoordinate& Natural, HVFCoordinate& Minimum, HVFCoordinate& Maximum,
                HVFCoordinate ChildNatural, HVFCoordinate ChildMinimum, HVFCoordinate ChildMaximum)
{
    using G = DesiredSizeModificationGlyph;
    // The order of the tests settles conflicting flags: the child's natural length wins over zero,
    // and zero over the own value. With 0x2 and 0x4 both set, a child natural of 80 gives a
    // minimum of 80.
    if (Flags & G::MinimumWidthIsChildNatural)
        Minimum = ChildNatural;
    else if (Flags & G::MinimumWidthIsZero)
        Minimum = 0;
    else if (not(Flags & G::KeepOwnMinimumWidth))
        Minimum = ChildMinimum;

    if (not(Flags & G::KeepOwnNaturalWidth))
        Natural = ChildNatural;

    if (Flags & G::MaximumWidthIsChildNatural)
        Maximum = ChildNatural;
    else if (Flags & G::MaximumWidthIsUnbounded)
        Maximum = HVFUnboundedLength;
    else if (not(Flags & G::KeepOwnMaximumWidth))
        Maximum = ChildMaximum;
}

} // namespace

DesiredSizeModificationGlyph::DesiredSizeModificationGlyph(Glyph* aChild, int aModificationFlags)
    : NullContainerGlyph(aChild), ModificationFlags(aModificationFlags)
{
    HVAssert(aChild);
}

void DesiredSizeModificationGlyph::SetFixedWidth(int Width)
{
    // Each of the three values takes effect only where its own-value flag is set. With
    // KeepOwnNaturalWidth alone, a width of 200 becomes the natural width while minimum and
    // maximum still come from the child.
    SetWidth(Width, Width, Width);
}

void DesiredSizeModificationGlyph::SetWidth(int Natural, int Minimum, int Maximum)
{
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) { Size.SetX(Natural, Minimum, Maximum); });
}

void DesiredSizeModificationGlyph::SetHeight(int Natural, int Minimum, int Maximum)
{
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) { Size.SetY(Natural, Minimum, Maximum); });
}

void DesiredSizeModificationGlyph::SetNaturalHeight(int Height)
{
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) { Size.Natural.Y = Height; });
}

void DesiredSizeModificationGlyph::SetMaximumHeight(int Height)
{
    HVFChangeStoredDesiredSize(DesiredSize, [&](HVFDesiredSize& Size) { Size.Maximum.Y = Height; });
}

void DesiredSizeModificationGlyph::ComputeDesiredSize()
{
    // The child can only be missing when someone unlinked it from outside.
    HVAssertText(FirstChild, "Child");
    // Where the assertion does not stop the program, a glyph without a child asks for no space.
    if (not FirstChild)
    {
        DesiredSize = HVFDesiredSize();
        return;
    }
    // The stored size holds the own values; the lengths taken from the child are replaced on every computation.
    HVFRestoreStoredDesiredSize(DesiredSize);
    const HVFDesiredSize& Child = FirstChild->GetDesiredSize();
    // The height bits are still present in the flags here, but ModifyAxis tests only the lowest
    // seven.
    ModifyAxis(ModificationFlags, DesiredSize.Natural.X, DesiredSize.Minimum.X, DesiredSize.Maximum.X,
               Child.Natural.X, Child.Minimum.X, Child.Maximum.X);
    // The shift moves the height bits to the width positions: MinimumHeightIsZero is 0x200, and
    // 0x200 >> 7 is 0x4, MinimumWidthIsZero.
    ModifyAxis(ModificationFlags >> HeightFlagsShift, DesiredSize.Natural.Y, DesiredSize.Minimum.Y,
               DesiredSize.Maximum.Y, Child.Natural.Y, Child.Minimum.Y, Child.Maximum.Y);
}

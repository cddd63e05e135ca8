/*
 * Loads the node pictures from bitmap resources and chooses one for an element from its NodeState
 * and, in the plain set, its FocusState. A set loads its pictures while it is constructed, so
 * GetNodeBitmap merely picks a member and returns a reference that stays good as long as the set
 * does. HVFGetSharedListGlyphNodeBitmapSet turns a style number into one of three sets kept in a
 * function-local static and builds a set at the first request for it.
 */
#include "lib/controls/HVF_ListGlyphNodeBitmapSet.h"

#include "lib/gui/HVF_Metrics.h"

#include <memory>

HVRTransparentBitmap HVFListGlyphNodeBitmapSet::LoadNodeBitmap(const char* ResourceName)
{
    // Cyan is not the see-through colour, so recolouring it before the mask is made gives the same picture as
    // recolouring the finished image.
    HVRBitmap Picture(ResourceName);
    Picture.ReplaceColor(HVRColor::Cyan, HVFGetColorMetric(cmFieldBackground));
    return HVRTransparentBitmap(Picture, HVRColor::TransparentKey);
}

// ---- Plain --------------------------------------------------------------------------------------------------------

HVFPlainListGlyphNodeBitmapSet::HVFPlainListGlyphNodeBitmapSet()
    : NoChildrenNoFocus(LoadNodeBitmap("HVF_Plain_NoChildrenNoFocusBitmap")),
      ClosedNoFocus(LoadNodeBitmap("HVF_Plain_ClosedNoFocusBitmap")),
      OpenNoFocus(LoadNodeBitmap("HVF_Plain_OpenNoFocusBitmap")),
      NoChildrenFocus(LoadNodeBitmap("HVF_Plain_NoChildrenFocusBitmap")),
      ClosedFocus(LoadNodeBitmap("HVF_Plain_ClosedFocusBitmap")),
      OpenFocus(LoadNodeBitmap("HVF_Plain_OpenFocusBitmap"))
{
}

const HVRTransparentBitmap& HVFPlainListGlyphNodeBitmapSet::GetNodeBitmap(const ElementDrawState& State) const
{
    // FocusState 0 alone selects the focus pictures; any other value gives the NoFocus ones.
    const bool Focus = State.FocusState == 0;
    switch (State.NodeState)
    {
    case 0: return Focus ? OpenFocus : OpenNoFocus;
    case 1: return Focus ? ClosedFocus : ClosedNoFocus;
    // A NodeState other than 0 and 1 lands here, so an unexpected value draws as an element
    // without children.
    default: return Focus ? NoChildrenFocus : NoChildrenNoFocus;
    }
}

// ---- Three pictures -----------------------------------------------------------------------------------------------

HVFThreeStateListGlyphNodeBitmapSet::HVFThreeStateListGlyphNodeBitmapSet(const char* NoChildrenName,
                                                                         const char* ClosedName, const char* OpenName)
    : NoChildren(LoadNodeBitmap(NoChildrenName)), Closed(LoadNodeBitmap(ClosedName)), Open(LoadNodeBitmap(OpenName))
{
}

const HVRTransparentBitmap& HVFThreeStateListGlyphNodeBitmapSet::GetNodeBitmap(const ElementDrawState& State) const
{
    // The NodeState numbers mean the same as in the plain set; FocusState is not read.
    switch (State.NodeState)
    {
    case 0: return Open;
    case 1: return Closed;
    default: return NoChildren;
    }
}

// The base takes three plain strings, so the compiler cannot notice swapped names: no children,
// closed, open.
HVFWin95ListGlyphNodeBitmapSet::HVFWin95ListGlyphNodeBitmapSet()
    : HVFThreeStateListGlyphNodeBitmapSet("HVF_Win95_NoChildrenBitmap", "HVF_Win95_ClosedBitmap",
                                          "HVF_Win95_OpenBitmap")
{
}

HVFSubtleListGlyphNodeBitmapSet::HVFSubtleListGlyphNodeBitmapSet()
    : HVFThreeStateListGlyphNodeBitmapSet("HVF_Subtle_NoChildrenBitmap", "HVF_Subtle_ClosedBitmap",
                                          "HVF_Subtle_OpenBitmap")
{
}

// ---- Shared sets --------------------------------------------------------------------------------------------------

namespace {

// One instance of each kind, made on first request; destroyed at program exit in the order subtle, Win95, plain
// (the reverse of the members).
struct SharedNodeBitmapSets
{
    std::unique_ptr<HVFPlainListGlyphNodeBitmapSet> Plain;
    std::unique_ptr<HVFWin95ListGlyphNodeBitmapSet> Win95;
    std::unique_ptr<HVFSubtleListGlyphNodeBitmapSet> Subtle;
};

SharedNodeBitmapSets& SharedSets()
{
    // Constructing this makes three null pointers and loads nothing, so a style that is never
    // requested costs no bitmaps.
    static SharedNodeBitmapSets Sets;
    return Sets;
}

template <class Set>
HVFListGlyphNodeBitmapSet* MadeOnce(std::unique_ptr<Set>& Instance)
{
    if (not Instance)
        Instance = std::make_unique<Set>();
    // The unique_ptr keeps ownership: a caller that deleted the result would leave a dangling
    // pointer for the next request.
    return Instance.get();
}

} // namespace

HVFListGlyphNodeBitmapSet* HVFGetSharedListGlyphNodeBitmapSet(int Style)
{
    SharedNodeBitmapSets& Sets = SharedSets();
    switch (Style)
    {
    case 1: return MadeOnce(Sets.Plain);
    case 2: return MadeOnce(Sets.Win95);
    case 3: return MadeOnce(Sets.Subtle);
    default: return nullptr;
    }
}

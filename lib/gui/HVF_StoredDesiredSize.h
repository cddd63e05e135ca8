// For glyphs whose desired size is fixed by their owner rather than computed from children: the size is kept in
// the glyph's own DesiredSize field. The re-layout protocol marks a size not computed by bit-inverting Natural.X;
// these glyphs undo the mark when asked for their size, and keep it when their owner changes the stored values,
// so that the next computation still runs and finds the new values.
#pragma once

#include "lib/gui/HVF_Geometry.h"

// Undoes the not-computed mark; every other value is kept.
inline void HVFRestoreStoredDesiredSize(HVFDesiredSize& Size)
{
    if (Size.Natural.X < 0)
        Size.Natural.X = ~Size.Natural.X;
}

// Applies Change to the stored size, leaving it marked not computed when it was.
template <class ChangeFunction>
void HVFChangeStoredDesiredSize(HVFDesiredSize& Size, ChangeFunction Change)
{
    const bool WasMarked = Size.Natural.X < 0;
    Change(Size);
    if (WasMarked and Size.Natural.X >= 0)
        Size.Natural.X = ~Size.Natural.X;
}

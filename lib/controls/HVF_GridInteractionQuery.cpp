/*
 * Chooses how each query travels into a cell, keys along the shared focus path and mouse presses
 * through the query's own point router, and tells navigation keys from the rest.
 */
#include "lib/controls/HVF_GridInteractionQuery.h"

#include "lib/gui/HVF_KeyTranslation.h"

HVFMessageRouter& HVFGridGlyph_ContainingGridInteractionQueryKeyMessage::GetDefaultRouter()
{
    return HVFGetFocusPathMessageRouter();
}

HVFMessageRouter& HVFGridGlyph_ContainingGridInteractionQueryMouseMessage::GetDefaultRouter()
{
    return Router;
}

bool IsGridNavigationKey(const HVFKeyMessage& Message)
{
    switch (Message.KeyCode)
    {
    case kcPageUp:
    case kcPageDown:
    case kcHome:
    case kcEnd:
    case kcTab:
    case kcLeft:
    case kcReturn:
    case kcRight:
    case kcUp:
    case kcDown:
        return true;
    default:
        return false;
    }
}

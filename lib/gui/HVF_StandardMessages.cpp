/*
 * Clears answers along with the base state, so reused messages start as refused.
 */
#include "lib/gui/HVF_StandardMessages.h"

void HVFStandardCommandUpdateMessage::Reset()
{
    HVFUpdateMessage::Reset();
    Enabled = false;
}

void HVFStandardToggleCommandUpdateMessage::Reset()
{
    HVFStandardCommandUpdateMessage::Reset();
    Checked = false;
}

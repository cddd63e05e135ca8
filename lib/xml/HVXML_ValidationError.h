// The one program-wide place where element and attribute validation leave the message of their latest refusal.
// The parser reads it right after a false result; it is valid only then.
#pragma once

#include "lib/core/HV_String.h"

// The message of the most recent refusal; empty until the first.
const HVString& HVXML_GetLastValidationErrorMessage();
// The character offset of the most recent refusal inside the text under test; 0 except for text refused in
// element content.
long HVXML_GetLastValidationErrorOffset();

// An element refusal: message and offset.
void HVXML_SetLastValidationError(const HVString& Message, long Offset);
// An attribute refusal: the message only; the offset keeps its value.
void HVXML_SetLastValidationErrorMessage(const HVString& Message);

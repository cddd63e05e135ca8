// Helpers shared by the test programs.
#pragma once

#include "lib/core/HV_String.h"

#include <ostream>

// Lets GoogleTest show HVString values in failure messages.
inline void PrintTo(const HVString& S, std::ostream* Out)
{
    *Out << '"' << S.GetChars() << '"';
}

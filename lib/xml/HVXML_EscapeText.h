// Escaping of the five XML markup characters by their entity references, for every writer of XML text.
#pragma once

#include "lib/core/HV_String.h"

enum HVXML_EscapeFlag : long
{
    esLessThan = 1,      // < as &lt;
    esGreaterThan = 2,   // > as &gt;
    esAmpersand = 4,     // & as &amp;
    esApostrophe = 8,    // ' as &apos;
    esQuote = 16         // " as &quot;
};

// Attribute values and general text escape all five; element content between tags escapes <, > and &.
constexpr long HVXML_EscapeAll = 255;
constexpr long HVXML_EscapeElementContent = esLessThan | esGreaterThan | esAmpersand;

// Text with each character whose flag is set replaced by its entity reference; other characters pass unchanged.
HVString HVXML_EscapeText(const HVString& Text, long EscapeFlags);

/*
 * Classifies and converts single characters by comparing them with fixed ASCII ranges, without
 * tables or state. The wider classes are built from the narrower ones, so a change to the upper
 * case, lower case or digit test also reaches the identifier, number and hexadecimal tests that
 * use it.
 */
#include "lib/core/HVLOW_Char.h"

#include "lib/core/HV_Debug.h"

namespace
{

// Where char is signed, byte 0xE9 would compare as -23; here it becomes 233.
unsigned char Byte(char Ch)
{
    return static_cast<unsigned char>(Ch);
}

bool IsLowerCase(char Ch)
{
    return Byte(Ch) >= 'a' and Byte(Ch) <= 'z';
}

} // namespace

bool HVLOW_IsUpperCase(char Ch)
{
    return Byte(Ch) >= 'A' and Byte(Ch) <= 'Z';
}

bool HVLOW_IsAlphabetic(char Ch)
{
    return HVLOW_IsUpperCase(Ch) or IsLowerCase(Ch);
}

bool HVLOW_IsDigit(char Ch)
{
    return Byte(Ch) >= '0' and Byte(Ch) <= '9';
}

bool HVLOW_IsAlphanumeric(char Ch)
{
    return HVLOW_IsAlphabetic(Ch) or HVLOW_IsDigit(Ch);
}

bool HVLOW_IsIdentifierChar(char Ch)
{
    return HVLOW_IsAlphanumeric(Ch) or Ch == '_';
}

bool HVLOW_IsIdentifierStartChar(char Ch)
{
    return HVLOW_IsAlphabetic(Ch) or Ch == '_';
}

bool HVLOW_IsNumberChar(char Ch)
{
    return HVLOW_IsDigit(Ch) or Ch == '+' or Ch == '-' or Ch == '.' or Ch == 'E' or Ch == 'e';
}

bool HVLOW_IsPrintable(char Ch)
{
    return Byte(Ch) >= 32 and Byte(Ch) <= 126;
}

bool HVLOW_IsWhitespace(char Ch)
{
    return Ch == ' ' or Ch == '\t' or Ch == '\n' or Ch == '\r' or Ch == '\v' or Ch == '\f';
}

bool HVLOW_IsHexDigit(char Ch)
{
    return HVLOW_IsDigit(Ch) or (Byte(Ch) >= 'A' and Byte(Ch) <= 'F') or (Byte(Ch) >= 'a' and Byte(Ch) <= 'f');
}

char HVLOW_ToLowerCase(char Ch)
{
    // 'G' is 71, so 71 - 65 + 97 gives 103, which is 'g'.
    return HVLOW_IsUpperCase(Ch) ? static_cast<char>(Ch - 'A' + 'a') : Ch;
}

char HVLOW_ToUpperCase(char Ch)
{
    return IsLowerCase(Ch) ? static_cast<char>(Ch - 'a' + 'A') : Ch;
}

int HVLOW_GetHexDigitValue(char Ch)
{
    if (HVLOW_IsDigit(Ch))
        return Ch - '0';
    if (Byte(Ch) >= 'A' and Byte(Ch) <= 'F')
        return Ch - 'A' + 10;
    if (Byte(Ch) >= 'a' and Byte(Ch) <= 'f')
        return Ch - 'a' + 10;
    // The digit '0' gives 0 too, so a caller that must tell them apart tests HVLOW_IsHexDigit
    // first.
    return 0;
}

char HVLOW_GetHexDigitChar(int Value)
{
    HVAssert((0 <= Value) and (Value < 16));
    if (Value < 0 or Value >= 16)
        return '0';   // only reached when assertions let execution go on
    return "0123456789ABCDEF"[Value];
}

// The escaped form of URI text: which characters a URI writes as "%" and two hexadecimal digits, and the way
// back. URIs are held escaped; the shell and the readers of files see them unescaped.
#pragma once

#include "lib/core/HV_String.h"

// Bits that select the optional escapes; the characters that are never allowed plainly are always escaped.
enum HVURIEscapeFlags
{
    ueBackslash = 0x1,
    ueSlash = 0x2,
    ueColon = 0x4,
    ueHash = 0x8,
    ueQuestionMark = 0x10,
    uePercent = 0x20,
    uePlus = 0x40,
    ueExclamation = 0x80,
    ueAsterisk = 0x100,
    ueBackslashToSlash = 0x1000,   // the backslash becomes "/" (unless ueBackslash is set)
    ueSpaceToPlus = 0x2000         // a space becomes "+" instead of "%20"
};

// How file names and the current directory become URI text.
constexpr int HVFileNameURIEscapeFlags = ueHash | uePercent | ueBackslashToSlash;

// Letters and digits stay; control characters, bytes above 'z', the blank and ; < = > [ ] ^ ` are always escaped;
// the characters of the flags are escaped when their flag is set; everything else stays.
HVString HVEscapeURIText(const HVString& Text, int EscapeFlags);
// Code-page text escaped as a URI of the web is: each character as its UTF-8 bytes, those outside ASCII escaped.
// A browser reads "%E9" as a byte of UTF-8, not as the code page's character, and would name another file.
HVString HVEscapeURITextInUTF8(const HVString& Text, int EscapeFlags);
// Every "%" followed by at least two characters becomes the byte they give as hexadecimal digits (a character
// that is no hexadecimal digit counts as 0); everything else is copied. There is no further validation.
HVString HVUnescapeURIText(const HVString& Text);

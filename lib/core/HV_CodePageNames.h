// Names that the system gives as wide (UTF-16) text: the command line, a name chosen in a file dialog. The product
// keeps every text, file names included, in 8-bit strings of the system's ANSI code page, and the system's own
// conversion to it maps a character the code page lacks to a "best fit" one (Ω to O, ∞ to 8) or to "?", which
// names another file. Here a wide name is converted only when the code page holds every one of its characters, so
// that the bytes name the same file again; otherwise it is refused with a message that names it exactly.
#pragma once

#include "lib/core/HV_String.h"

#include <string>

// The system's ANSI code page, in which the product keeps its texts (1252 on a western system).
unsigned HVGetCodePage();

// Code-page text as wide text; every code-page text has one.
std::wstring HVWideFromCodePage(const char* Text, int Length);
std::wstring HVWideFromCodePage(const HVString& Text);

// Wide as code-page text in Text, when the code page holds every character of it and the bytes convert back to
// the same wide text; false (Text untouched) when it does not.
bool HVCodePageFromWide(const std::wstring& Wide, HVString& Text);

// Wide as code-page text, each character the code page lacks written as "<U+03A9>": no file name holds '<', so
// the form is never taken for a name.
HVString HVDescribeInCodePage(const std::wstring& Wide);

// The characters of Wide that the code page lacks, each as "U+03A9", separated by ", "; empty when none.
HVString HVListCharactersOutsideCodePage(const std::wstring& Wide);

// Wide as UTF-8, which a terminal shows as typed.
std::string HVUTF8FromWide(const std::wstring& Wide);

// Why Name cannot be used as a file name here: it names the characters the code page lacks, and the name in the
// form of HVDescribeInCodePage.
HVString HVExplainNameOutsideCodePage(const std::wstring& Name);

// Name as code-page text, or an HVException "Name outside the code page" with the explanation above.
HVString HVCodePageNameFromWide(const std::wstring& Name);

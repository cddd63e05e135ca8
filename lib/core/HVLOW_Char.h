// Classes and conversions of single 8-bit characters. Every test works on the unsigned byte value with the ASCII
// classification, so no byte above 127 is a letter, a digit or printable, whatever the locale.
#pragma once

bool HVLOW_IsAlphanumeric(char Ch);
bool HVLOW_IsAlphabetic(char Ch);
// Letter, digit or '_'.
bool HVLOW_IsIdentifierChar(char Ch);
// Letter or '_'.
bool HVLOW_IsIdentifierStartChar(char Ch);
bool HVLOW_IsDigit(char Ch);
// A digit or one of + - . E e: the characters a written number is made of.
bool HVLOW_IsNumberChar(char Ch);
// 32 (blank) to 126.
bool HVLOW_IsPrintable(char Ch);
// Space, tab, line feed, carriage return, vertical tab and form feed.
bool HVLOW_IsWhitespace(char Ch);
bool HVLOW_IsUpperCase(char Ch);
bool HVLOW_IsHexDigit(char Ch);

char HVLOW_ToLowerCase(char Ch);
char HVLOW_ToUpperCase(char Ch);

// 0..15 for a hexadecimal digit of either case, and 0 for every other character.
int HVLOW_GetHexDigitValue(char Ch);
// "0123456789ABCDEF"[Value]; asserts that Value is 0..15.
char HVLOW_GetHexDigitChar(int Value);

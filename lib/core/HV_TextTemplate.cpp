/*
 * Expands a template in one pass from left to right: plain text is copied up to the next brace,
 * the field there is cut into name and parameters, and the subclass's ReplaceSymbol decides
 * whether a replacement or the field as written goes into the result. Replacements are not scanned
 * again, so braces in them stay plain text.
 */
#include "lib/core/HV_TextTemplate.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HVLOW_RunTime.h"

HVAbstractStringSymbolReplacer::~HVAbstractStringSymbolReplacer() = default;

namespace
{

void AppendText(HVString& Result, const char* Begin, const char* End)
{
    Result.ReplaceWithoutShrinking(Result.GetLength(), 0, Begin, static_cast<int>(End - Begin));
}

// The '}' that closes a field whose name ends at p, or null when the text ends first.
const char* FindClosingBrace(const char* p)
{
    // The field's own '{' lies before p and is counted here already. For "{A {x} y}" the depth
    // runs 1, 2, 1, 0, and the last brace is returned.
    int Depth = 1;
    for (; *p != '\0'; ++p)
    {
        if (*p == '{')
            ++Depth;
        else if (*p == '}' and --Depth == 0)
            return p;
    }
    return nullptr;
}

} // namespace

HVString HVAbstractStringSymbolReplacer::ReplaceSymbols(const HVString& Text)
{
    // Fields are read up to the first NUL, as in any text handed to the run time.
    HVString Result;
    const char* p = Text.GetChars();
    while (*p != '\0')
    {
        const char* FieldStart = p;
        while (*p != '\0' and *p != '{')
            ++p;
        AppendText(Result, FieldStart, p);
        if (*p == '\0')
            break;

        FieldStart = p++;
        const char* NameStart = p;
        // The name may be empty, as in "{}"; it is still offered to ReplaceSymbol.
        while (HVLOW_IsAlphanumeric(*p))
            ++p;
        const char* NameEnd = p;
        const char* Close = FindClosingBrace(NameEnd);
        if (Close == nullptr)
        {
            AppendText(Result, FieldStart, FieldStart + HVLOW_StringLength(FieldStart));
            break;
        }
        const char* ParametersStart = NameEnd;
        while (ParametersStart < Close and HVLOW_IsWhitespace(*ParametersStart))
            ++ParametersStart;

        HVString Symbol = HVString(NameStart, static_cast<int>(NameEnd - NameStart)).GetUpperCase();
        const HVString Parameters(ParametersStart, static_cast<int>(Close - ParametersStart));
        if (ReplaceSymbol(Symbol, Parameters))
        {
            const HVString Replacement = TextCallback ? TextCallback(Symbol, Parameters) : Symbol;
            AppendText(Result, Replacement.GetChars(), Replacement.GetChars() + Replacement.GetLength());
        }
        else
            AppendText(Result, FieldStart, Close + 1);
        // Goes on behind the whole field, so a field nested in the parameters reaches
        // ReplaceSymbol unexpanded.
        p = Close + 1;
    }
    return Result;
}

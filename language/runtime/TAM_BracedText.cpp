#include "language/runtime/TAM_BracedText.h"

#include "language/runtime/TAM_ObjectID.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_Type.h"

#include <cstring>
#include <string>

namespace
{
constexpr int EscapeLength = 4;

// The escapes: "\x" and the character's code in two lower-case hexadecimal digits.
struct BracedEscape
{
    char Character;
    const char* Text;
};
constexpr BracedEscape Escapes[] = {
    {'{', "\\x7b"}, {'}', "\\x7d"}, {'\\', "\\x5c"}, {'<', "\\x3c"}, {'?', "\\x3f"}, {'\0', "\\x00"},
};

// The escape that starts at Text, or null when none does.
const BracedEscape* EscapeAt(const char* Text, const char* End)
{
    if (End - Text < EscapeLength or Text[0] != '\\' or Text[1] != 'x')
        return nullptr;
    for (const BracedEscape& E : Escapes)
        if (Text[2] == E.Text[2] and Text[3] == E.Text[3])
            return &E;
    return nullptr;
}

const char* EscapeOf(char Ch)
{
    for (const BracedEscape& E : Escapes)
        if (E.Character == Ch)
            return E.Text;
    return nullptr;
}

bool StartsObjectID(const char* Text, const char* End)
{
    TAMObjectID ID = TAMObjectID::MakeZero();
    return TAMObjectID::ReadText(Text, End, ID) != nullptr;
}

bool HasBrace(const char* Text, const char* End)
{
    for (; Text != End; ++Text)
        if (*Text == '{' or *Text == '}')
            return true;
    return false;
}

// What an escaped text must escape besides its braces, bytes 0 and backslashes that would start an escape.
struct EscapeRules
{
    bool IDs = false;
    bool QuestionMarks = false;
};

// Whether the text can stand as it is: its braces balance (no "}" without an open "{" before it, none left open
// at the end) and it holds nothing else that must be escaped.
bool CanStandAsItIs(const char* Text, const char* End, const EscapeRules& Rules)
{
    long Depth = 0;
    for (const char* At = Text; At != End; ++At)
        if (*At == '{')
            ++Depth;
        else if (*At == '}' and --Depth < 0)
            return false;
        else if (*At == '\0' or (Rules.QuestionMarks and *At == '?') or
                 (Rules.IDs and *At == '<' and StartsObjectID(At, End)))
            return false;
    return Depth == 0;
}

HVString EscapeText(const HVString& Text, const EscapeRules& Rules)
{
    const char* Begin = Text.GetChars();
    const char* End = Begin + Text.GetLength();
    const bool HasBraces = HasBrace(Begin, End);
    const bool AsItIs = CanStandAsItIs(Begin, End, Rules);
    if (AsItIs and (HasBraces or std::memchr(Begin, '\\', static_cast<size_t>(End - Begin)) == nullptr))
        return Text;
    std::string Escaped;
    Escaped.reserve(static_cast<size_t>(End - Begin));
    for (const char* At = Begin; At != End; ++At)
    {
        const bool MustEscape = (*At == '\\' and EscapeAt(At, End)) or *At == '{' or *At == '}' or *At == '\0' or
                            (Rules.QuestionMarks and *At == '?') or
                            (Rules.IDs and *At == '<' and StartsObjectID(At, End));
        if (MustEscape)
            Escaped += EscapeOf(*At);
        else
            Escaped += *At;
    }
    return HVString(Escaped.data(), static_cast<int>(Escaped.size()));
}

bool HoldsReferences(const TAMType& Type)
{
    return Type.IsClassType() or (Type.IsListType() and HoldsReferences(Type.GetFirstTemplateParameter()));
}

TAMBracedTextIDs GetIDsOfValues(const TAMType& Type)
{
    return HoldsReferences(Type) ? TAMBracedTextIDs::AreReferences : TAMBracedTextIDs::AreText;
}
}

HVString TAMEscapeBracedText(const HVString& Text, TAMBracedTextIDs IDs)
{
    EscapeRules Rules;
    Rules.IDs = IDs == TAMBracedTextIDs::AreText;
    return EscapeText(Text, Rules);
}

HVString TAMEscapeBracedValueText(const HVString& Text, const TAMType& Type)
{
    return TAMEscapeBracedText(Text, GetIDsOfValues(Type));
}

HVString TAMEscapeDefinedValueText(const HVString& Text, const TAMType& Type)
{
    // The reader decides on the text as written, so the written text is what must not read as "?".
    const HVString Escaped = TAMEscapeBracedValueText(Text, Type);
    if (not TAMIsUndefinedText(Escaped))
        return Escaped;
    EscapeRules Rules;
    Rules.IDs = GetIDsOfValues(Type) == TAMBracedTextIDs::AreText;
    Rules.QuestionMarks = true;
    return EscapeText(Text, Rules);
}

HVString TAMUnescapeBracedText(const HVString& Text)
{
    const char* Begin = Text.GetChars();
    const char* End = Begin + Text.GetLength();
    if (std::memchr(Begin, '\\', static_cast<size_t>(End - Begin)) == nullptr or HasBrace(Begin, End))
        return Text;
    std::string Plain;
    Plain.reserve(static_cast<size_t>(End - Begin));
    for (const char* At = Begin; At != End; ++At)
        if (const BracedEscape* E = EscapeAt(At, End))
        {
            Plain += E->Character;
            At += EscapeLength - 1;
        }
        else
            Plain += *At;
    return HVString(Plain.data(), static_cast<int>(Plain.size()));
}

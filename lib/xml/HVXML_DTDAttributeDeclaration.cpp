/*
 * Checks and normalizes attribute values against one declared attribute type. ValidateValue brings
 * the value to normal form, compares it with a fixed default and passes it to CheckType, which
 * picks the lexical test for the type. A refusal stores its message through Refuse and returns
 * false; the caller then fetches the text with GetValidationErrorMessage. Default values take the
 * same path through IsLegalDefaultValue, but without the comparison with the fixed value.
 */
#include "lib/xml/HVXML_DTDAttributeDeclaration.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/xml/HVXML_ValidationError.h"

// ---- Character classes and lexical tests -------------------------------------------------------------------

namespace {

// ASCII letters only; a byte above 127 is refused in names whether char is signed or not.
bool IsLetter(char Ch)
{
    return (Ch >= 'A' and Ch <= 'Z') or (Ch >= 'a' and Ch <= 'z');
}

bool IsNameStartChar(char Ch)
{
    return IsLetter(Ch) or Ch == '_' or Ch == ':';
}

bool IsNameChar(char Ch)
{
    return IsNameStartChar(Ch) or (Ch >= '0' and Ch <= '9') or Ch == '-' or Ch == '.';
}

bool IsAttributeWhitespace(char Ch)
{
    return Ch == ' ' or Ch == '\n' or Ch == '\r' or Ch == '\t';
}

} // namespace

bool HVXML_IsNmtoken(const HVString& Text)
{
    if (Text.IsNull())
        return false;
    for (int i = 0; i < Text.GetLength(); ++i)
        if (not IsNameChar(Text[i]))
            return false;
    return true;
}

bool HVXML_IsName(const HVString& Text)
{
    // The Nmtoken test comes first because it refuses a null text, for which there is no first
    // character to read.
    return HVXML_IsNmtoken(Text) and IsNameStartChar(Text[0]);
}

bool HVXML_IsNmtokens(const HVString& Text)
{
    if (Text.IsNull())
        return false;
    // Spaces are accepted in any position, since CheckType hands over values already normalized;
    // one made of spaces alone has become empty by then and is refused above.
    for (int i = 0; i < Text.GetLength(); ++i)
        if (not IsNameChar(Text[i]) and Text[i] != ' ')
            return false;
    return true;
}

bool HVXML_IsNames(const HVString& Text)
{
    if (not HVXML_IsNmtokens(Text))
        return false;
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        // In "a 1b" the digit at index 2 follows a space and cannot start a name, so the text is
        // refused; "a b1" passes. The test for index 0 comes first, so that index -1 is not read.
        const bool StartsToken = i == 0 or Text[i - 1] == ' ';
        if (StartsToken and not IsNameStartChar(Text[i]) and Text[i] != ' ')
            return false;
    }
    return true;
}

// ---- Declaration -------------------------------------------------------------------------------------------

void HVXML_DTDAttributeDeclaration::SetEnumeratedType(HVXML_AttributeType aType, HVReadOnlyIterator<HVString> Values)
{
    // Counting must leave Values at its first element, because the loop walks the same iterator.
    EnumeratedValues.Resize(HVCountElements(Values));
    for (int i = 0; Values.IsValid(); Values.Advance(), ++i)
        EnumeratedValues[i] = *Values;
    Type = aType;
}

void HVXML_DTDAttributeDeclaration::SetDefault(HVXML_AttributeDefaultKind Kind, const HVString& Value)
{
    DefaultKind = Kind;
    DefaultValue = Value;
}

HVString HVXML_DTDAttributeDeclaration::GetDefaultValue() const
{
    // Ask HasDefaultValue first; a declaration without a default has nothing to return.
    HVAssert(HasDefaultValue());
    return DefaultValue;
}

bool HVXML_DTDAttributeDeclaration::IsEnumeratedValue(const HVString& Value) const
{
    for (int i = 0; i < EnumeratedValues.GetLength(); ++i)
        if (EnumeratedValues[i] == Value)
            return true;
    return false;
}

HVString HVXML_DTDAttributeDeclaration::GetValidationErrorMessage() const
{
    // The message is not kept in this declaration but is the last one stored by any refusal, and a
    // successful check does not clear it. Read it directly after a check has returned false.
    return HVXML_GetLastValidationErrorMessage();
}

HVString HVXML_DTDAttributeDeclaration::NormalizeValue(const HVString& Value) const
{
    if (IsNormalized(Value))
        return Value;
    if (Type == atCDATA)
    {
        // Built once, on first use. Deleting the carriage return while turning the line feed into
        // a space makes a CR LF pair one space, not two. Runs of spaces stay, as they count in
        // CDATA.
        static const HVCharacterTranslationTable CDATATable = [] {
            HVCharacterTranslationTable Table;
            Table.SetDeletion('\r');
            Table.SetTranslation('\n', ' ');
            Table.SetTranslation('\t', ' ');
            return Table;
        }();
        return CDATATable.Translate(Value);
    }

    // Tokens separated by single spaces, nothing at either end.
    HVString Result;
    // The result is never longer than the value, as each separator written stands for at least one
    // whitespace character read.
    Result.SetEmptyWithCapacity(Value.GetLength());
    bool PendingSeparator = false;
    for (int i = 0; i < Value.GetLength(); ++i)
    {
        const char Ch = Value[i];
        if (IsAttributeWhitespace(Ch))
        {
            // Stays false while the result is empty, which drops leading whitespace. The separator
            // is written only ahead of a further character, which drops trailing whitespace: "  a
            // b " becomes "a b".
            PendingSeparator = Result.IsNotNull();
            continue;
        }
        if (PendingSeparator)
            Result += ' ';
        PendingSeparator = false;
        Result += Ch;
    }
    return Result;
}

// Has to agree with NormalizeValue, which returns the value untouched when this is true.
bool HVXML_DTDAttributeDeclaration::IsNormalized(const HVString& Value) const
{
    const char* Chars = Value.GetChars();
    const int Length = Value.GetLength();
    if (Type == atCDATA)
    {
        for (int i = 0; i < Length; ++i)
            if (Chars[i] == '\r' or Chars[i] == '\n' or Chars[i] == '\t')
                return false;
        return true;
    }
    for (int i = 0; i < Length; ++i)
    {
        if (not IsAttributeWhitespace(Chars[i]))
            continue;
        // Looking ahead is enough to find a run: in "a  b" the first space fails because another
        // follows. The bounds refuse a space at either end and keep the read of the next character
        // inside the value.
        const bool SingleSpaceBetweenTokens =
            Chars[i] == ' ' and i > 0 and i + 1 < Length and not IsAttributeWhitespace(Chars[i + 1]);
        if (not SingleSpaceBetweenTokens)
            return false;
    }
    return true;
}

namespace {

const char* const NameRules =
    "  The first character in an XML name must be a letter 'A'-'Z''a'-z', an underscore '_', or a colon ':'.  "
    "Each subsequent character must be a letter 'A'-'Z''a'-z', a digit '0'-'9', an underscore '_', a colon ':', "
    "a period '.', or a dash '-'.";

const char* const NmtokenRules =
    "  An Nmtoken is a sequence of one or more characters, with each character either a letter, a digit, a "
    "period '.', a dash '-', an underscore '_', or a colon ':'.";

HVString Quoted(const HVString& Text)
{
    return "\"" + Text + "\"";
}

// Returning false lets callers write a test, "or" and a refusal in one expression; the message is
// then put together only when the test fails.
bool Refuse(const HVString& Message)
{
    HVXML_SetLastValidationErrorMessage(Message);
    return false;
}

} // namespace

bool HVXML_DTDAttributeDeclaration::ValidateValue(HVString& Value) const
{
    // The caller's string is changed in place, and stays normalized even when the value is then
    // refused.
    if (not IsNormalized(Value))
        Value = NormalizeValue(Value);
    if (DefaultKind == adFixed and Value != DefaultValue)
        return Refuse("The XML attribute " + Quoted(Name) + " is declared as #FIXED, and must always have the value of " +
                      Quoted(DefaultValue) + ".");
    return CheckType(Value);
}

bool HVXML_DTDAttributeDeclaration::IsLegalDefaultValue() const
{
    // Needs a declared default, as GetDefaultValue asserts one. The stored text stays as it was
    // given; only a normalized copy is checked.
    return CheckType(NormalizeValue(GetDefaultValue()));
}

bool HVXML_DTDAttributeDeclaration::CheckType(const HVString& Value) const
{
    // The start of several refusals, made only when one is given.
    auto Attribute = [this] { return "The value of attribute " + Quoted(Name); };
    switch (Type)
    {
    case atCDATA:
        return true;
    case atEnumeration:
    case atNotation:
    {
        // The value must match a listed one exactly, including case if the string comparison does,
        // and must also be an Nmtoken.
        if (HVXML_IsNmtoken(Value) and IsEnumeratedValue(Value))
            return true;
        HVString Message = "Invalid XML attribute value.  The value of " + Quoted(Name) + " must be one of the following: ";
        for (int i = 0; i < EnumeratedValues.GetLength(); ++i)
            Message += (i > 0 ? ", " : "") + Quoted(EnumeratedValues[i]);
        return Refuse(Message + ".");
    }
    // Only the form is tested here, not whether an ID is unique or a reference has a target.
    case atID:
    case atIDREF:
    case atENTITY:
        return HVXML_IsName(Value) or Refuse(Attribute() + " must be an XML Name." + NameRules);
    case atIDREFS:
    case atENTITIES:
        return HVXML_IsNames(Value) or
               Refuse(Attribute() + " must be a sequence of one or more XML Names, separated by whitespace." + NameRules);
    case atNMTOKEN:
        return HVXML_IsNmtoken(Value) or Refuse(Attribute() + " must be an XML Nmtoken." + NmtokenRules);
    case atNMTOKENS:
        return HVXML_IsNmtokens(Value) or
               Refuse(Attribute() + " must be a sequence of one or more XML Nmtokens, separated by whitespace." +
                      NmtokenRules);
    }
    return true;
}

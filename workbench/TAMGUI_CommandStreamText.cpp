/*
 * Formats reals so that they read back exactly, refuses texts with characters that would upset the
 * braces or quotes around them, makes new object ids and collects the strings of a result stream.
 * The two checks return silently for a usable text and otherwise throw an HVException that names
 * the field.
 */
#include "workbench/TAMGUI_CommandStreamText.h"

#include "language/runtime/TAM_ObjectID.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_StringSubroutines.h"

namespace {

constexpr int DefaultRealDigits = 6;
// Seventeen significant digits tell every double apart.
constexpr int MostRealDigits = 17;

HVString FormatReal(double Value, int Digits)
{
    HVStringStream Text;
    Text << SetPrecision(Digits) << Value;
    return Text;
}

// A text that cannot be parsed counts as a mismatch, so the caller goes on to more digits.
bool ReadsBackAs(const HVString& Text, double Value)
{
    try
    {
        return HVTextToDouble(Text) == Value;
    }
    catch (const HVException&)
    {
        return false;
    }
}

[[noreturn]] void RefuseText(const HVString& FieldName, const HVString& Reason)
{
    throw HVException("Text cannot be used",
                      "The " + FieldName + " cannot be used: " + Reason + ".  Please change it and try again.",
                      "TAMGUI_CommandStreamText", __LINE__);
}

} // namespace

// Takes the fewest digits, from 6 up, that read back as Value: 0.1234567 gives 0.123457 with 6,
// which differs, and 0.1234567 with 7, which is kept.
HVString TAMGUI_FormatExactReal(double Value)
{
    HVString Text = FormatReal(Value, DefaultRealDigits);
    for (int Digits = DefaultRealDigits + 1; Digits <= MostRealDigits and not ReadsBackAs(Text, Value); Digits++)
        Text = FormatReal(Value, Digits);
    return Text;
}

void TAMGUI_CheckBracedText(const HVString& Text, const HVString& FieldName)
{
    long Open = 0;
    for (int Index = 0; Index < Text.GetLength(); Index++)
    {
        // Stops at the first closing bracket without a partner, so "}{" is refused although its
        // counts match.
        if (Text[Index] == '{')
            Open++;
        else if (Text[Index] == '}' and --Open < 0)
            break;
    }
    if (Open != 0)
        RefuseText(FieldName, "its curly brackets { } do not pair up");
}

void TAMGUI_CheckQuotedText(const HVString& Text, const HVString& FieldName)
{
    // Runs first, so a text with several faults is refused for its brackets.
    TAMGUI_CheckBracedText(Text, FieldName);
    if (Text.Contains("'"))
        RefuseText(FieldName, "it holds a single quote '");
    if (Text.Contains("\n") or Text.Contains("\r"))
        RefuseText(FieldName, "it holds a line break");
}

TAMGUI_ObjectIdSource::~TAMGUI_ObjectIdSource() = default;

HVString TAMGUI_ObjectIdSource::MakeNewObjectId()
{
    return TAMObjectID().GetText();
}

HVList<HVString> TAMGUI_ReadAllSentStrings(HVBinaryStreamParser& Results)
{
    HVList<HVString> Strings;
    // Tested before each read, so an empty source gives an empty list.
    while (Results.GetSource()->IsDataAvailable())
    {
        HVString Text;
        Results >> Text;
        Strings.Append(Text);
    }
    return Strings;
}

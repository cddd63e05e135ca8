#include "language/runtime/TAM_SimpleTypes.h"

#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HVLOW_Char.h"
#include "lib/core/HVLOW_RunTime.h"
#include "lib/core/HV_StringSubroutines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
HVString StripBlanks(const HVString& Text)
{
    return Text.Strip(3, ' ');
}

enum class IntegerReading
{
    Read,
    NotAnInteger,
    OutOfRange
};

// Reads the whole of Text as an integer written in decimal: white space before it (as strtod takes it), an optional
// sign, digits, and an optional exponent of an optional sign and digits, so that 1e3 is 1000. The number must be
// whole exactly: 59e-1 and 1e-5 are no integers, and neither is a text with a decimal point, a hexadecimal number
// or a word. The digits are counted, not converted through a double, so that no fraction is ever rounded away.
IntegerReading ReadWholeInteger(const HVString& Text, int32_t& Value)
{
    const char* At = Text.GetChars();
    const char* const End = At + Text.GetLength();
    while (At != End and HVLOW_IsWhitespace(*At))
        ++At;
    const bool Negative = At != End and *At == '-';
    if (At != End and (*At == '-' or *At == '+'))
        ++At;
    const char* const Digits = At;
    while (At != End and HVLOW_IsDigit(*At))
        ++At;
    const char* DigitsEnd = At;
    if (Digits == DigitsEnd)
        return IntegerReading::NotAnInteger;
    // More than any text has digits: an exponent beyond it only tells whether the number is whole and in range.
    constexpr int64_t ExponentLimit = 1000000000000;
    int64_t Exponent = 0;
    if (At != End and (*At == 'e' or *At == 'E'))
    {
        ++At;
        const bool NegativeExponent = At != End and *At == '-';
        if (At != End and (*At == '-' or *At == '+'))
            ++At;
        if (At == End or not HVLOW_IsDigit(*At))
            return IntegerReading::NotAnInteger;
        for (; At != End and HVLOW_IsDigit(*At); ++At)
            Exponent = std::min(Exponent * 10 + (*At - '0'), ExponentLimit);
        if (NegativeExponent)
            Exponent = -Exponent;
    }
    if (At != End)
        return IntegerReading::NotAnInteger;

    // The significant digits: no leading zeros, and trailing ones moved into the exponent.
    const char* First = Digits;
    while (First != DigitsEnd and *First == '0')
        ++First;
    while (DigitsEnd != First and DigitsEnd[-1] == '0')
    {
        --DigitsEnd;
        ++Exponent;
    }
    if (First == DigitsEnd)
    {
        Value = 0;
        return IntegerReading::Read;
    }
    if (Exponent < 0)
        return IntegerReading::NotAnInteger;
    // The range has ten digits.
    if ((DigitsEnd - First) + Exponent > 10)
        return IntegerReading::OutOfRange;
    int64_t Magnitude = 0;
    for (const char* Digit = First; Digit != DigitsEnd; ++Digit)
        Magnitude = Magnitude * 10 + (*Digit - '0');
    for (; Exponent > 0; --Exponent)
        Magnitude *= 10;
    const int64_t Number = Negative ? -Magnitude : Magnitude;
    if (Number < TAMMinInteger or Number > TAMMaxInteger)
        return IntegerReading::OutOfRange;
    Value = static_cast<int32_t>(Number);
    return IntegerReading::Read;
}

// The least magnitude that rounds to an infinity as a float: the largest float and half of its last unit.
constexpr double FloatOverflowThreshold = 0x1.ffffffp127;

// Whether a decimal number's digits before its exponent are not all zero: such a number is not zero, however
// small it is.
bool HasNonZeroDigit(const HVString& DecimalNumber)
{
    for (const char* At = DecimalNumber.GetChars(); *At and *At != 'e' and *At != 'E'; ++At)
        if (*At >= '1' and *At <= '9')
            return true;
    return false;
}
}

bool AnyTAMTypeClass::GenerateConversion(const TAMType&, int) const
{
    return true;
}

// ---- Shared by every value kind on the stack -------------------------------------------------------------------

template <class V>
void TAMStackValueTypeClass<V>::GenerateWrite(const HVString& Format) const
{
    EXENodeStack.Push(new TAMWriteEXENode<V>(V::TakesFormat ? Format : HVString()));
}

template <class V> void TAMStackValueTypeClass<V>::GenerateEQ() const
{
    EXENodeStack.Push(new TAMComparisonEXENode<V, TAMEqualOperator>);
}
template <class V> void TAMStackValueTypeClass<V>::GenerateNE() const
{
    EXENodeStack.Push(new TAMComparisonEXENode<V, TAMNotEqualOperator>);
}
template <class V> void TAMStackValueTypeClass<V>::GenerateLT() const
{
    EXENodeStack.Push(new TAMComparisonEXENode<V, TAMLessOperator>);
}
template <class V> void TAMStackValueTypeClass<V>::GenerateGT() const
{
    EXENodeStack.Push(new TAMComparisonEXENode<V, TAMGreaterOperator>);
}
template <class V> void TAMStackValueTypeClass<V>::GenerateLE() const
{
    EXENodeStack.Push(new TAMComparisonEXENode<V, TAMLessOrEqualOperator>);
}
template <class V> void TAMStackValueTypeClass<V>::GenerateGE() const
{
    EXENodeStack.Push(new TAMComparisonEXENode<V, TAMGreaterOrEqualOperator>);
}

template <class V>
void TAMStackValueTypeClass<V>::GenerateLoad(const TAMGenericPointer& Pointer) const
{
    switch (Pointer.GetCategory())
    {
    case pcAbsolute: EXENodeStack.Push(new TAMLoadAbsoluteEXENode<V>(Pointer.GetAbsoluteAddress())); break;
    case pcRelative: EXENodeStack.Push(new TAMLoadRelativeEXENode<V>(Pointer.GetOffset())); break;
    case pcNested:
        EXENodeStack.Push(new TAMLoadNestedEXENode<V>(Pointer.GetNestLevel(), Pointer.GetOffset()));
        break;
    default: HVAssert(false); break;
    }
}

template <class V> void TAMStackValueTypeClass<V>::GenerateAssign() const
{
    EXENodeStack.Push(new TAMAssignEXENode<V>);
}

template <class V> void TAMStackValueTypeClass<V>::GenerateConstant(bool) const
{
    EXENodeStack.Push(new TAMConstantEXENode<V>(TAMPop<typename V::Type>()));
}

template <class V> void TAMStackValueTypeClass<V>::PushValue(const void* Value) const
{
    TAMPushBytes(Value, sizeof(typename V::Type));
}

template <class V> void TAMStackValueTypeClass<V>::PopValue(void* Value) const
{
    SP -= sizeof(typename V::Type);
    HVLOW_CopyMemory(Value, SP, sizeof(typename V::Type));
}

template <class V>
HVString TAMStackValueTypeClass<V>::FormatValue(const void* Value, const HVString& Format) const
{
    const auto Stored = TAMReadAt<typename V::Type>(Value);
    return TAMFormatValueText(Format, [&Stored](HVTextStreamFormatter& F) { V::Write(F, Stored); });
}

template class TAMStackValueTypeClass<TAMIntegerValue>;
template class TAMStackValueTypeClass<TAMFloatValue>;
template class TAMStackValueTypeClass<TAMBooleanValue>;
template class TAMStackValueTypeClass<TAMTimeValue>;
template class TAMStackValueTypeClass<TAMDateValue>;

// ---- Integer -------------------------------------------------------------------------------------------------

int IntegerTAMTypeClass::GetLowestValue() const { return TAMMinInteger; }
int IntegerTAMTypeClass::GetHighestValue() const { return TAMMaxInteger; }

void IntegerTAMTypeClass::GeneratePred() const
{
    EXENodeStack.Push(new IntegerPredEXENode(GetLowestValue()));
}

void IntegerTAMTypeClass::GenerateSucc() const
{
    EXENodeStack.Push(new IntegerSuccEXENode(GetHighestValue()));
}

bool IntegerTAMTypeClass::GenerateConversion(const TAMType& Target, int Explicit) const
{
    if (Target == IntegerTAMType or Target == AnyTAMType)
        return true;
    if (Target == FloatTAMType or (Target.IsFloatWithUnitsType() and Explicit))
    {
        EXENodeStack.Push(new IntegerToFloatEXENode);
        return true;
    }
    return false;
}

void IntegerTAMTypeClass::ParseValue(const HVString& Text, void* Value) const
{
    int32_t Number = 0;
    switch (ReadWholeInteger(StripBlanks(Text), Number))
    {
    case IntegerReading::Read: TAMWriteAt(Value, Number); break;
    case IntegerReading::NotAnInteger: TAMRaiseCompilerError(105, TAMNoLine, TAMNoColumn);
    case IntegerReading::OutOfRange: TAMRaiseCompilerError(1, TAMNoLine, TAMNoColumn);
    }
}

// ---- One Of --------------------------------------------------------------------------------------------------

void OneOfTAMTypeClass::AddValue(const HVString& Name)
{
    Names.Append(Name.GetLowerCase());
    ++NumValues;
}

HVString OneOfTAMTypeClass::GetValueName(int Index) const
{
    return Index >= 0 and Index < NumValues ? Names.GetElement(Index) : HVString("?");
}

int OneOfTAMTypeClass::FindValue(const HVString& Name) const
{
    const HVString Key = Name.GetLowerCase();
    return Names.FindLink(Key) ? Names.GetIndexOf(Key) : -1;
}

HVString OneOfTAMTypeClass::FormatValue(const void* Value, const HVString& Format) const
{
    const HVString Name = GetValueName(TAMReadAt<int32_t>(Value));
    return TAMFormatValueText(Format, [&Name](HVTextStreamFormatter& F) { F << Name; });
}

void OneOfTAMTypeClass::ParseValue(const HVString& Text, void* Value) const
{
    const int Index = FindValue(StripBlanks(Text));
    if (Index < 0)
        TAMRaiseCompilerError(111, TAMNoLine, TAMNoColumn);
    TAMWriteAt(Value, static_cast<int32_t>(Index));
}

// ---- Float ---------------------------------------------------------------------------------------------------

bool FloatTAMTypeClass::GenerateConversion(const TAMType& Target, int Explicit) const
{
    if (Target == IntegerTAMType)
    {
        EXENodeStack.Push(new TruncEXENode);
        return true;
    }
    return Target == FloatTAMType or Target == AnyTAMType or (Target.IsFloatWithUnitsType() and Explicit);
}

void FloatTAMTypeClass::ParseValue(const HVString& Text, void* Value) const
{
    const HVString Stripped = StripBlanks(Text);
    // A value that is not finite is written as the number formatter writes it, and reads back from that text only.
    if (Stripped == "+INF" or Stripped == "-INF" or Stripped == "NAN")
    {
        const float Infinity = std::numeric_limits<float>::infinity();
        TAMWriteAt(Value, Stripped == "NAN" ? std::numeric_limits<float>::quiet_NaN()
                                            : Stripped == "+INF" ? Infinity : -Infinity);
        return;
    }
    // Only a decimal number that a Float can hold: one beyond its range would silently become an infinity, and one
    // too small even for its denormal numbers would become 0.
    bool Error = false;
    const double Number = HVTextToDoubleWithoutThrowing(Stripped, Error);
    if (Error or std::fabs(Number) >= FloatOverflowThreshold)
        TAMRaiseCompilerError(106, TAMNoLine, TAMNoColumn);
    const auto Single = static_cast<float>(Number);
    if (Single == 0 and HasNonZeroDigit(Stripped))
        TAMRaiseCompilerError(106, TAMNoLine, TAMNoColumn);
    TAMWriteAt(Value, Single);
}

HVString FloatTAMTypeClass::FormatExactValue(const void* Value) const
{
    const float Number = TAMReadAt<float>(Value);
    // The number text drops the sign of a zero, which a product or quotient can leave.
    if (Number == 0 and std::signbit(Number))
        return "-0";
    using NumberText = TAMStackValueTypeClass<TAMFloatValue>;
    HVString Text = NumberText::FormatValue(Value, HVString());
    // Nine significant digits tell every single-precision number apart.
    for (int Digits = 7; Digits <= 9; ++Digits)
    {
        float Read = 0;
        try
        {
            FloatTAMTypeClass::ParseValue(Text, &Read);
        }
        catch (const TAMCompilerErrorException&)
        {
            Read = Number + 1;
        }
        if (std::memcmp(&Read, &Number, sizeof Number) == 0)
            break;
        Text = NumberText::FormatValue(Value, "#" + HVToString(Digits, HVString()));
    }
    return Text;
}

// ---- Boolean -------------------------------------------------------------------------------------------------

void BooleanTAMTypeClass::ParseValue(const HVString& Text, void* Value) const
{
    const HVString Word = StripBlanks(Text).GetLowerCase();
    if (Word == "t" or Word == "true")
        TAMWriteAt<uint8_t>(Value, 1);
    else if (Word == "f" or Word == "false")
        TAMWriteAt<uint8_t>(Value, 0);
    else
        TAMRaiseCompilerError(108, TAMNoLine, TAMNoColumn);
}

// ---- Time and Date ---------------------------------------------------------------------------------------------

namespace
{
// Stores the value Parse reads from Text; a refused text raises ValueExpectedCode in place of the conversion's
// own error, which names a format rather than the kind of value wanted.
template <class T>
void ParseCalendarText(T (*Parse)(const HVString&, long, long), const HVString& Text, void* Value,
                       long ValueExpectedCode)
{
    T Parsed;
    try
    {
        Parsed = Parse(Text, TAMNoLine, TAMNoColumn);
    }
    catch (const TAMCompilerErrorException&)
    {
        TAMRaiseCompilerError(ValueExpectedCode, TAMNoLine, TAMNoColumn);
    }
    TAMWriteAt(Value, Parsed);
}
}

void TimeTAMTypeClass::ParseValue(const HVString& Text, void* Value) const
{
    ParseCalendarText(&TAMParseTimeText, Text, Value, 109);
}

HVString TimeTAMTypeClass::FormatExactValue(const void* Value) const
{
    const HVTime Time = TAMReadAt<HVTime>(Value);
    const HVTime::HMSRecord HMS = Time.GetHMS();
    if (HMS.Seconds == 0 and HMS.Milliseconds == 0)
        return FormatValue(Value, HVString());
    return Time.Format(HMS.Milliseconds == 0 ? "{12Hour}:{Minute}:{Second} {AMPM}"
                                             : "{12Hour}:{Minute}:{Second}.{Millisecond} {AMPM}");
}

TypeMemberSymbolTable* DateTAMTypeClass::GetMemberSymbolTable() const
{
    static TypeMemberSymbolTable DateMembers;
    return &DateMembers;
}

void DateTAMTypeClass::ParseValue(const HVString& Text, void* Value) const
{
    ParseCalendarText(&TAMParseDateText, Text, Value, 110);
}

/*
 * Formats text, booleans, numbers and pointers into bytes for a sink, steered by attributes such
 * as width, base and precision. The attributes live in a stack of states: a lookup reads just the
 * top state and falls back on a default from one registry shared by all formatters. A push copies
 * the state below it, so a pop brings the earlier settings back. Numbers are first built as digit
 * strings, then grouped where that applies, and padded to the width last. C strings and single
 * characters go out without padding.
 */
#include "lib/core/HV_TextStreamFormatter.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Numeric.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

// ---- The attribute registry --------------------------------------------------------------------------------

namespace {

// The class library takes 16 of these, which leaves 9 keys for attributes registered by other
// modules.
constexpr int MaxNumAttributes = 25;

// What a state block needs to hold a value whose type it does not know: the size to step over it,
// and functions that copy, destroy and assign it through untyped pointers.
struct AttributeDescription
{
    // Points at a value owned elsewhere and is handed out by GetAttribute while no state holds the
    // key, so that value must outlive its use by formatters.
    const void* DefaultValue;
    int TypeSize;
    HVTextStreamFormatter::CopyConstructFunction CopyConstruct;
    HVTextStreamFormatter::DestroyFunction Destroy;
    HVTextStreamFormatter::AssignFunction Assign;
};

// Created on first use, so that a module registering its attribute during static initialisation always finds
// the class library's attributes in place under keys 0..15. Never destroyed: formatters may still write while
// the program's statics are torn down.
class AttributeRegistry
{
public:
    // The order of these calls hands out the keys, so it must match the constants returned by each
    // attribute's Key(). The defaults are members declared below; they are already initialised
    // when this body runs, because members are constructed before the constructor body.
    AttributeRegistry()
    {
        RegisterCore<Widthx>(Width);
        RegisterCore<Justificationx>(Justification);
        RegisterCore<PadCharx>(PadChar);
        RegisterCore<Basex>(Base);
        RegisterCore<Precisionx>(Precision);
        RegisterCore<PrecisionOriginx>(PrecisionOrigin);
        RegisterCore<ExponentSymbolx>(ExponentSymbol);
        RegisterCore<ShowExponentx>(ShowExponent);
        RegisterCore<ShowTrailingPointx>(ShowTrailingPoint);
        RegisterCore<PointSymbolx>(PointSymbol);
        RegisterCore<ShowTrailingZerosx>(ShowTrailingZeros);
        RegisterCore<ShowPlusx>(ShowPlus);
        RegisterCore<GroupSizex>(GroupSize);
        RegisterCore<GroupSymbolx>(GroupSymbol);
        RegisterCore<TrueSymbolx>(TrueSymbol);
        RegisterCore<FalseSymbolx>(FalseSymbol);
    }

    // The key is the index of the table slot, which is why keys run from 0 without gaps and lookup
    // by key needs no search. The description is copied, but not the default value it points to.
    HVAttributeIndexType Register(const AttributeDescription& Description)
    {
        HVAssert(NumRegisteredAttributes < MaxNumAttributes);
        Table[NumRegisteredAttributes] = Description;
        return static_cast<HVAttributeIndexType>(NumRegisteredAttributes++);
    }

    // No range check: Key must have come from Register, and the end marker -1 must never be passed
    // here.
    const AttributeDescription& operator[](HVAttributeIndexType Key) const { return Table[Key]; }

private:
    template <typename Attribute>
    void RegisterCore(const typename Attribute::ValueType& Default)
    {
        using T = typename Attribute::ValueType;
        // The lambdas capture nothing, so they convert to plain function pointers, while T stays
        // fixed inside each of them. The address of the default stays good because the registry is
        // never moved or destroyed.
        AttributeDescription Description{
            &Default, static_cast<int>(sizeof(T)),
            [](void* To, const void* From) { new (To) T(*static_cast<const T*>(From)); },
            [](void* Value) { static_cast<T*>(Value)->~T(); },
            [](void* To, const void* From) { *static_cast<T*>(To) = *static_cast<const T*>(From); }};
        HVAttributeIndexType Key = Register(Description);
        // Catches a registration out of order, which would make one attribute read and write under
        // the key of another.
        HVAssert(Key == Attribute::Key());
    }

    AttributeDescription Table[MaxNumAttributes];
    int NumRegisteredAttributes = 0;

    // The defaults of the class library's attributes.
    const int Width = 0;
    const int Justification = 0;
    const char PadChar = ' ';
    const char Base = 10;
    const int Precision = 6;
    const int PrecisionOrigin = HVPrecisionFromFirstSignificantDigit;
    const HVString ExponentSymbol{"E"};
    const int ShowExponent = HVShowExponentAsNeeded;
    const bool ShowTrailingPoint = false;
    const char PointSymbol = '.';
    const bool ShowTrailingZeros = false;
    const bool ShowPlus = false;
    const char GroupSize = 0;
    const HVString GroupSymbol{","};
    const HVString TrueSymbol{"True"};
    const HVString FalseSymbol{"False"};
};

AttributeRegistry& Registry()
{
    static AttributeRegistry& TheRegistry = *new AttributeRegistry;
    return TheRegistry;
}

} // namespace

HVAttributeIndexType HVTextStreamFormatter::RegisterAttribute(const void* DefaultValue, int TypeSize,
                                                              CopyConstructFunction CopyConstruct,
                                                              DestroyFunction Destroy, AssignFunction Assign)
{
    return Registry().Register({DefaultValue, TypeSize, CopyConstruct, Destroy, Assign});
}

// ---- State blocks ------------------------------------------------------------------------------------------
//
// A state block holds entries packed one after another: a 2-byte key, then the attribute's value constructed in
// place at the next pointer-aligned offset. A key of -1 ends the entries; a key occurs at most once per block.
// The space is sized for a 32-bit build and scales with the pointer size, as the values it holds do.

namespace {

// This comes to 255 bytes with 4-byte pointers and 510 with 8-byte ones, and it has to cover keys,
// alignment gaps, values and the end marker.
constexpr int SpaceForAttributes = static_cast<int>(255 * sizeof(void*) / 4);
constexpr HVAttributeIndexType EndOfEntries = -1;
constexpr int KeySize = static_cast<int>(sizeof(HVAttributeIndexType));

// Rounds the end of the key up to the next multiple of the pointer alignment. With a 2-byte key
// and 8-byte alignment, a key at 0 has its value at 8; if that value takes 4 bytes, the next key
// is at 12 and its value at 16.
int ValueOffsetAfterKey(int KeyOffset)
{
    constexpr int Alignment = static_cast<int>(alignof(void*));
    return (KeyOffset + KeySize + Alignment - 1) / Alignment * Alignment;
}

} // namespace

// One level of the state stack. It has no destructor for its entries: DestroyEntries must run
// before a block is deleted or used again, or the values in it, strings among them, are never
// destroyed.
struct HVTextStreamFormatter::StateBlock
{
    // The offsets are computed relative to the start of Space, so they give aligned addresses only
    // because Space itself is aligned to a pointer.
    alignas(void*) unsigned char Space[SpaceForAttributes];
    StateBlock* Below = nullptr;

    // Without the end marker, a search of a new block would read uninitialised bytes as keys.
    StateBlock() { WriteKey(0, EndOfEntries); }

    // Copied bytewise because a key follows directly on the value before it, whatever its size:
    // after a one-byte value at 8 the next key starts at 9, which is not aligned for its type.
    HVAttributeIndexType ReadKey(int Offset) const
    {
        HVAttributeIndexType Key;
        std::memcpy(&Key, Space + Offset, sizeof Key);
        return Key;
    }
    void WriteKey(int Offset, HVAttributeIndexType Key) { std::memcpy(Space + Offset, &Key, sizeof Key); }

    // Calls Visit(Key, Value) for each entry; returns the offset of the end marker.
    template <typename Visitor>
    int ForEachEntry(Visitor Visit)
    {
        int Offset = 0;
        for (HVAttributeIndexType Key = ReadKey(Offset); Key != EndOfEntries; Key = ReadKey(Offset))
        {
            int ValueOffset = ValueOffsetAfterKey(Offset);
            Visit(Key, Space + ValueOffset);
            // The size comes from the registry and not from the value, so the walk can go on even
            // when Visit has just destroyed the value.
            Offset = ValueOffset + Registry()[Key].TypeSize;
        }
        return Offset;
    }

    // A key occurs at most once: the search ends at it.
    void* Find(HVAttributeIndexType Wanted)
    {
        int Offset = 0;
        for (HVAttributeIndexType Key = ReadKey(Offset); Key != EndOfEntries; Key = ReadKey(Offset))
        {
            int ValueOffset = ValueOffsetAfterKey(Offset);
            if (Key == Wanted)
                return Space + ValueOffset;
            Offset = ValueOffset + Registry()[Key].TypeSize;
        }
        return nullptr;
    }

    // Adds an entry over the old end marker and writes a new marker behind it. The key must not be
    // in the block yet: SetAttribute looks first, and PushState copies into an empty block.
    void Append(HVAttributeIndexType Key, const void* Value)
    {
        int Index = ForEachEntry([](HVAttributeIndexType, void*) {});
        int ValueOffset = ValueOffsetAfterKey(Index);
        // Room is needed for the value and also for the end marker after it, hence the extra
        // KeySize.
        HVAssert(ValueOffset + Registry()[Key].TypeSize + KeySize <= SpaceForAttributes);
        WriteKey(Index, Key);
        Registry()[Key].CopyConstruct(Space + ValueOffset, Value);
        WriteKey(ValueOffset + Registry()[Key].TypeSize, EndOfEntries);
    }

    void DestroyEntries()
    {
        ForEachEntry([](HVAttributeIndexType Key, void* Value) { Registry()[Key].Destroy(Value); });
        // Makes the block empty again, so that it can be refilled and no value is destroyed a
        // second time.
        WriteKey(0, EndOfEntries);
    }
};

// ---- Formatter life and attribute access -------------------------------------------------------------------

HVTextStreamFormatter::HVTextStreamFormatter() : HVStreamFormatter(HVStreamSink()) {}

HVTextStreamFormatter::HVTextStreamFormatter(const HVStreamSink& aSink) : HVStreamFormatter(aSink) {}

// Popping leaves one emptied block behind as the spare, so the spare is deleted after the states,
// not before.
HVTextStreamFormatter::~HVTextStreamFormatter()
{
    PopAllStates();
    delete SpareState;
}

const void* HVTextStreamFormatter::GetAttribute(HVAttributeIndexType Key) const
{
    // The blocks below need no search: a push copies all their entries upwards, so a key missing
    // in the top block has its default.
    if (StateStack)
        if (const void* Value = StateStack->Find(Key))
            return Value;
    return Registry()[Key].DefaultValue;
}

// The first attribute set on an empty stack pushes a state to hold it. Changes touch the top state
// alone, so a later pop undoes them.
void HVTextStreamFormatter::SetAttribute(HVAttributeIndexType Key, const void* Value)
{
    if (StateStackEmpty())
        PushState();
    // A value already there is assigned to, since its object is alive; a new one must be
    // copy-constructed in raw space, which Append does.
    if (void* Held = StateStack->Find(Key))
        Registry()[Key].Assign(Held, Value);
    else
        StateStack->Append(Key, Value);
}

void HVTextStreamFormatter::PushState()
{
    // A value written with its own format pushes and pops a state: the block popped last is used again.
    StateBlock* Block = SpareState ? SpareState : new StateBlock;
    SpareState = nullptr;
    // Copies every entry, so the new state starts with the settings in force. The block is empty
    // here, whether new or spare, as PopState destroys the entries before it keeps a block.
    if (StateStack)
        StateStack->ForEachEntry([Block](HVAttributeIndexType Key, void* Value) { Block->Append(Key, Value); });
    Block->Below = StateStack;
    StateStack = Block;
}

void HVTextStreamFormatter::PopState()
{
    HVAssert(not StateStackEmpty ());
    // Where the assertion lets the program go on, a pop without a matching push does nothing.
    if (StateStackEmpty())
        return;
    StateBlock* Block = StateStack;
    Block->DestroyEntries();
    StateStack = Block->Below;
    Block->Below = nullptr;
    // At most one block is kept as the spare; when several states are popped in a row, the others
    // are deleted.
    if (SpareState)
        delete Block;
    else
        SpareState = Block;
}

// Puts the top level back to the defaults, not to the settings of the level below; the level
// itself stays and still needs its pop.
void HVTextStreamFormatter::ClearState()
{
    HVAssert(not StateStackEmpty ());
    if (StateStack)
        StateStack->DestroyEntries();
}

void HVTextStreamFormatter::PopAllStates()
{
    while (StateStack)
        PopState();
}

// ---- Text ----------------------------------------------------------------------------------------------------

void HVTextStreamFormatter::WritePadded(const char* Text, int Length)
{
    int Width = Get<Widthx>();
    // Width is a minimum: longer text is never cut, and at the default width of 0 all text takes
    // this direct way.
    if (Length >= Width)
    {
        WriteBytes(Text, Length);
        return;
    }
    // The formatter's justification names where the text goes; the string's padding names where the pad goes.
    int PadJustification;
    // Values 0 and 1 change places between the two conventions, while 2 is the same in both. An
    // unknown value still gets its text written, without padding, if the assertion returns.
    switch (Get<Justificationx>())
    {
    case 0: PadJustification = 1; break;
    case 1: PadJustification = 0; break;
    case 2: PadJustification = 2; break;
    default:
        HVAssert(false);
        WriteBytes(Text, Length);
        return;
    }
    HVString Padded(Text, Length);
    Padded.Pad(Width, PadJustification, Get<PadCharx>());
    WriteBytes(Padded.GetChars(), Padded.GetLength());
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(const HVString& Text)
{
    WritePadded(Text.GetChars(), Text.GetLength());
    return *this;
}

// Written as it is, whatever the width, unlike an HVString; this keeps labels and separators
// between padded fields unpadded. Text must end in a null character, as strlen looks for it.
HVTextStreamFormatter& HVTextStreamFormatter::operator<<(const char* Text)
{
    WriteBytes(Text, static_cast<long>(std::strlen(Text)));
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(char Ch)
{
    WriteBytes(&Ch, 1);
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::NewLine()
{
    return *this << '\n';
}

HVTextStreamFormatter& NewLine(HVTextStreamFormatter& Formatter)
{
    return Formatter.NewLine();
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(bool Value)
{
    // Both symbols are HVString values, so a boolean is padded to the width like other such text.
    return *this << (Value ? Get<TrueSymbolx>() : Get<FalseSymbolx>());
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(const HVTextStreamFormatterManipulator& Manipulator)
{
    Manipulator.Apply(*this);
    return *this;
}

// Shared last step for integers and for reals without an exponent. Separators go in before the
// text is padded, so they count towards the width.
void HVTextStreamFormatter::WriteNumberText(const char* Digits, bool NoGrouping)
{
    int GroupSize = Get<GroupSizex>();
    int Length = static_cast<int>(std::strlen(Digits));
    // Shortcut that avoids building a string when there is nothing to group and nothing to pad.
    if (GroupSize == 0 and Length >= Get<Widthx>())
    {
        WriteBytes(Digits, Length);
        return;
    }
    HVString Text(Digits, Length);
    if (GroupSize > 0 and not NoGrouping)
    {
        // Groups are counted leftwards from the point; a separator never goes before a sign or at the start.
        const HVString& Symbol = Get<GroupSymbolx>();
        int n = Text.FindIndexOfFirstOccurence('.');
        if (n == HV_NoMatch)
            n = Text.GetLength();
        int c = 0;
        // Looks at the character to the left of the possible separator, so there is always a digit
        // before one. With groups of 3, 1234567 gets a separator at index 4, then at 1, giving
        // 1,234,567, while -123 stops at its sign. Working leftwards keeps the remaining indices
        // valid after each insertion.
        while (n > 1 and std::isalnum(static_cast<unsigned char>(Text[n - 2])))
        {
            c = (c + 1) % GroupSize;
            --n;
            if (c == 0)
                Text.Replace(n, 0, Symbol.GetChars(), Symbol.GetLength());
        }
    }
    *this << Text;
}

// ---- Integers ------------------------------------------------------------------------------------------------

namespace {

// Digits of Value in Base (2..36) with lower-case letters, written backwards from End; returns the first digit.
char* UnsignedDigits(unsigned long long Value, int Base, char* End)
{
    char* p = End;
    *--p = '\0';
    // The body runs at least once, so that 0 gives the text 0 and not an empty one. In base 16, 26
    // gives first a, then 1 before it: 1a.
    do
    {
        *--p = "0123456789abcdefghijklmnopqrstuvwxyz"[Value % Base];
        Value /= Base;
    } while (Value != 0);
    return p;
}

bool IsUsableBase(int Base) { return 2 <= Base and Base <= 36; }

} // namespace

void HVTextStreamFormatter::WriteSigned(long long Value, int PatternBits)
{
    int Base = Get<Basex>();
    if (Base != 10)
    {
        // Other bases show the two's-complement pattern of the value's width.
        unsigned long long Pattern = static_cast<unsigned long long>(Value);
        // Removes the sign extension above the type's width: an int of -1 shows in base 16 as
        // eight f digits, not sixteen. A width of 64 skips this, because shifting a 64-bit value
        // by 64 is undefined.
        if (PatternBits < 64)
            Pattern &= (1ULL << PatternBits) - 1;
        WriteUnsigned(Pattern);
        return;
    }
    // Must hold the longest case, 64 binary digits, with its null character and a sign.
    char Buffer[72];
    // Negated as an unsigned value, since the most negative long long has no positive counterpart
    // and negating it directly would overflow.
    unsigned long long Magnitude =
        Value < 0 ? 0ULL - static_cast<unsigned long long>(Value) : static_cast<unsigned long long>(Value);
    char* Digits = UnsignedDigits(Magnitude, 10, Buffer + sizeof Buffer);
    if (Value < 0)
        *--Digits = '-';
    WriteNumberText(Digits, false);
}

void HVTextStreamFormatter::WriteUnsigned(unsigned long long Value)
{
    int Base = Get<Basex>();
    char Buffer[72];
    // A base outside 2 to 36 gives an empty text, which still fills the width with padding; a base
    // of 0 would otherwise divide by zero, and one of 1 would never end.
    const char* Digits = IsUsableBase(Base) ? UnsignedDigits(Value, Base, Buffer + sizeof Buffer) : "";
    // Group separators are for base 10 only.
    WriteNumberText(Digits, Base != 10);
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(short Value)
{
    // A short is shown as wide as an int, so -1 in base 16 has eight digits, not four.
    WriteSigned(Value, 32);
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(int Value)
{
    WriteSigned(Value, 32);
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(long Value)
{
    // The size of long differs between platforms: 32 bits on 64-bit Windows, 64 on 64-bit Linux.
    WriteSigned(Value, static_cast<int>(8 * sizeof(long)));
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(long long Value)
{
    WriteSigned(Value, 64);
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(unsigned char Value)
{
    // Goes out as a number: 65 gives the two digits 65, whereas the plain char overload writes the
    // character itself.
    WriteUnsigned(Value);
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(unsigned short Value)
{
    WriteUnsigned(Value);
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(unsigned int Value)
{
    WriteUnsigned(Value);
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(unsigned long Value)
{
    WriteUnsigned(Value);
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(unsigned long long Value)
{
    WriteUnsigned(Value);
    return *this;
}

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(const void* Pointer)
{
    // The base is changed for this one value and then put back; a pointer appears in lower-case
    // hexadecimal without a prefix, padded to the width.
    char OldBase = Get<Basex>();
    Set<Basex>(16);
    WriteUnsigned(reinterpret_cast<uintptr_t>(Pointer));
    Set<Basex>(OldBase);
    return *this;
}

// ---- Reals ---------------------------------------------------------------------------------------------------

namespace {

// At most this many significant digits are generated; further requested places are '0'.
constexpr int MaxSignificantDigits = 19;

// A digit string D without sign and the position Dec of its decimal point: the value is 0.D x 10^Dec.
struct DecimalDigits
{
    HVString Digits;
    int Dec = 1;
};

// Zero has no first significant digit, so it gets its own digits: a 0 before the point and, for a
// Count above 1, zeros after it.
DecimalDigits ZeroDigits(int Count)
{
    return {HVString('0', std::max(Count, 1)), 1};
}

// The first Count significant digits of Magnitude (> 0), rounded, as ecvt gives them.
DecimalDigits SignificantDigits(double Magnitude, int Count)
{
    Count = std::max(Count, 1);
    // Scientific form has one digit before its point, so one place fewer is asked for than digits
    // wanted. For 1234.5 and a Count of 3 the text is 1.23e+03, which gives the digits 123 and Dec
    // 4.
    int Generated = std::min(Count, MaxSignificantDigits);
    char Buffer[64];
    std::to_chars_result End =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude, std::chars_format::scientific, Generated - 1);
    DecimalDigits Result;
    Result.Digits.SetEmptyWithCapacity(Count);
    const char* p = Buffer;
    for (; p < End.ptr and *p != 'e'; ++p)
        if (*p != '.')
            Result.Digits += *p;
    int Exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over. A carry from
    // rounding is already in the exponent: 9.99 to two digits is 1.0e+01, hence Dec 2.
    if (p < End.ptr)
        std::from_chars(p + 1 + (p[1] == '+'), End.ptr, Exponent);
    Result.Dec = Exponent + 1;
    // Only adds zeros when more digits were asked for than the limit allows to be generated.
    Result.Digits.Append('0', Count - Result.Digits.GetLength());
    return Result;
}

// The digits of Magnitude (> 0) rounded to Places after the point, as fcvt gives them.
DecimalDigits DigitsToPlaces(double Magnitude, int Places)
{
    Places = std::max(Places, 0);
    // Made mainly to learn Dec, the size of the number, which shows whether the places asked for
    // lie within the digits that can be generated.
    DecimalDigits Estimate = SignificantDigits(Magnitude, MaxSignificantDigits);
    if (Estimate.Dec + Places > MaxSignificantDigits)
    {
        // Beyond the generated digits everything is '0'.
        Estimate.Digits.Append('0', Estimate.Dec + Places - Estimate.Digits.GetLength());
        return Estimate;
    }
    // Here the integer part has at most 19 digits and Places is at most 19 + 324, so the text fits.
    char Buffer[400];
    std::to_chars_result End =
        std::to_chars(Buffer, Buffer + sizeof Buffer, Magnitude, std::chars_format::fixed, Places);
    DecimalDigits Result;
    int IntegerDigits = 0;
    bool InFraction = false;
    int LeadingFractionZeros = 0;
    for (const char* p = Buffer; p < End.ptr; ++p)
    {
        if (*p == '.')
        {
            InFraction = true;
            continue;
        }
        // Zeros before the first other digit are not significant. Those after the point are
        // counted, as they set Dec: 0.00456 to 4 places is 0.0046, which gives the digits 46 and
        // Dec -2.
        if (Result.Digits.IsNull() and *p == '0')
        {
            if (InFraction)
                ++LeadingFractionZeros;
            continue;
        }
        Result.Digits += *p;
        if (not InFraction)
            ++IntegerDigits;
    }
    // Everything was rounded away, as with 0.0001 to 2 places; the result has the digits of zero,
    // so that the caller can still show 0.00.
    if (Result.Digits.IsNull())
        return ZeroDigits(Places + 1);
    Result.Dec = IntegerDigits > 0 ? IntegerDigits : -LeadingFractionZeros;
    return Result;
}

} // namespace

HVTextStreamFormatter& HVTextStreamFormatter::operator<<(double V)
{
    // These texts are padded to the width but ignore the sign and precision settings; positive
    // infinity has its plus sign whatever ShowPlus says.
    switch (HVClassifyDouble(V))
    {
    case HVDoubleFinite: break;
    case HVDoubleNaN: return *this << HVString("NAN");
    case HVDoublePlusInfinity: return *this << HVString("+INF");
    case HVDoubleMinusInfinity: return *this << HVString("-INF");
    default: HVAssert(false); return *this;
    }

    const int Precision = Get<Precisionx>();
    const bool FromDecimalPoint = Get<PrecisionOriginx>() == HVPrecisionFromDecimalPoint;
    const bool ShowTrailingZeros = Get<ShowTrailingZerosx>();
    const bool ShowTrailingPoint = Get<ShowTrailingPointx>();
    const bool ShowPlus = Get<ShowPlusx>();
    const char PointSymbol = Get<PointSymbolx>();
    const double Magnitude = std::fabs(V);

    bool ExponentForm;
    switch (Get<ShowExponentx>())
    {
    case HVShowExponentAlways: ExponentForm = true; break;
    case HVShowExponentNever: ExponentForm = false; break;
    case HVShowExponentAsNeeded:
    {
        // Number of digits before the point, or 0 and below for values under 0.1. With a precision
        // of 6, 123456 (6) is written out and 1234567 (7) takes an exponent; 0.002 (-2) is written
        // out and 0.0002 (-3) takes one. Zero is set apart because its logarithm is not finite.
        int g = V == 0 ? 0 : static_cast<int>(std::floor(std::log10(Magnitude))) + 1;
        int h = std::max(Precision, 6);
        ExponentForm = g <= -(h / 2) or g > h;
        break;
    }
    default:
        HVAssert(false);
        ExponentForm = false;
        break;
    }

    DecimalDigits Generated;
    // A precision counted from the point needs one more digit in exponent form, for the digit
    // before the point. Zero is handled apart, as both digit functions expect a value above 0.
    if (not FromDecimalPoint)
        Generated = V == 0 ? ZeroDigits(Precision) : SignificantDigits(Magnitude, Precision);
    else if (ExponentForm)
        Generated = V == 0 ? ZeroDigits(Precision + 1) : SignificantDigits(Magnitude, Precision + 1);
    else
        Generated = V == 0 ? ZeroDigits(Precision + 1) : DigitsToPlaces(Magnitude, Precision);
    HVString& D = Generated.Digits;
    int Dec = Generated.Dec;

    if (ExponentForm)
    {
        // The digits stand for 0.D, but one digit goes before the point here, so the exponent is
        // one less than Dec. By default 1234567 gives the digits 123457 and Dec 7, written
        // 1.23457E6.
        int E = Dec - 1;
        if (not ShowTrailingZeros)
        {
            int Kept = D.GetLength();
            while (Kept > 0 and D[Kept - 1] == '0')
                --Kept;
            D = Kept > 0 ? HVString(D.GetChars(), Kept) : HVString("0");
        }
        if (ShowTrailingPoint or D.GetLength() > 1)
            D.Replace(1, 0, &PointSymbol, 1);
        char Buffer[16];
        HVString X(Buffer, static_cast<int>(std::to_chars(Buffer, Buffer + sizeof Buffer, E).ptr - Buffer));
        // The sign goes on after the point has been inserted, since that insertion counts from the
        // first digit. Negative zero gets no minus, as it is not less than 0.
        if (V < 0)
            D.Prepend("-");
        if (ShowPlus)
        {
            if (E >= 0)
                X.Prepend("+");
            if (V >= 0)
                D.Prepend("+");
        }
        // Bypasses WriteNumberText, so the exponent form is padded but never grouped.
        return *this << D + Get<ExponentSymbolx>() + X;
    }

    // The value is below 0.1, so the zeros between point and first digit are made real: 46 with
    // Dec -2 becomes 0046 with Dec 0.
    if (Dec < 1)
    {
        D.Prepend('0', -Dec);
        Dec = 0;
    }
    // Fills the integer part when the precision gave fewer digits than it has: 1234 to 3 digits is
    // 123 with Dec 4, written 1230.
    if (D.GetLength() < Dec)
        D.Append('0', Dec - D.GetLength());
    if (not ShowTrailingZeros)
    {
        int Kept = D.GetLength();
        // Stops at the point, because zeros to its left carry value: 100 keeps both of its zeros.
        while (Kept > Dec and D[Kept - 1] == '0')
            --Kept;
        D = HVString(D.GetChars(), Kept);
    }
    else if (FromDecimalPoint)
        D.Append('0', std::max(0, Dec + Precision - D.GetLength()));
    else
        D.Append('0', std::max(0, Precision - D.GetLength()));
    if (Dec != 0)
    {
        if (Dec == D.GetLength())
        {
            if (ShowTrailingPoint)
                D += PointSymbol;
        }
        else
        {
            HVAssert((Dec > 0) and (Dec < D.GetLength()));
            D.Replace(Dec, 0, &PointSymbol, 1);
        }
    }
    else
    {
        // Without an integer part the point comes first, and then a 0 goes before it, so 5 with
        // Dec 0 reads 0.5.
        D.Prepend(PointSymbol, 1);
        D.Prepend('0', 1);
    }
    if (V < 0)
        D.Prepend("-");
    else if (ShowPlus)
        D.Prepend("+");
    WriteNumberText(D.GetChars(), false);
    return *this;
}

// ---- Manipulators --------------------------------------------------------------------------------------------

void HVSetNumDigitsPastDecimalPoint::Apply(HVTextStreamFormatter& Formatter) const
{
    // The settings go into the formatter's current state and stay in force until changed or
    // popped. With NumDigits 2, 3.14159 becomes 3.14 and 2 becomes 2.00; large values are written
    // out in full, without an exponent.
    Formatter.Set<Precisionx>(NumDigits);
    Formatter.Set<ShowExponentx>(HVShowExponentNever);
    Formatter.Set<ShowTrailingZerosx>(true);
    Formatter.Set<PrecisionOriginx>(HVPrecisionFromDecimalPoint);
}

void HVSetNumDigitsDisplayed::Apply(HVTextStreamFormatter& Formatter) const
{
    // Sets the same four attributes as the manipulator above, so the one applied later wins
    // completely. With NumDigits 4, 3.14159 becomes 3.142, 2 stays 2, and 1234567 becomes 1.235E6.
    Formatter.Set<Precisionx>(NumDigits);
    Formatter.Set<ShowExponentx>(HVShowExponentAsNeeded);
    Formatter.Set<ShowTrailingZerosx>(false);
    Formatter.Set<PrecisionOriginx>(HVPrecisionFromFirstSignificantDigit);
}

// HVTextStreamFormatter: the one text output of the system. It converts values to text under formatting
// attributes and writes the bytes to an HVStreamSink.
//
// Attributes are registered once per program, each with a default. A formatter keeps its own values on a stack of
// states; a value set stays in force for every later item until it is changed or its state is popped.
#pragma once

#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_String.h"

#include <cstdint>
#include <new>

using HVAttributeIndexType = int16_t;

class HVStreamFormatter
{
public:
    explicit HVStreamFormatter(const HVStreamSink& aSink) : Sink(aSink) {}
    void Flush() { Sink->Flush(); }
    const HVStreamSink& GetSink() const { return Sink; }

protected:
    void WriteBytes(const void* Data, long NumBytes) { Sink->Write(Data, NumBytes); }

    HVStreamSink Sink;
};

class HVTextStreamFormatter;

// Base of the small value objects that set attributes when written into a formatter.
class HVTextStreamFormatterManipulator
{
public:
    virtual void Apply(HVTextStreamFormatter& Formatter) const = 0;

protected:
    ~HVTextStreamFormatterManipulator() = default;
};

class HVTextStreamFormatter : public HVStreamFormatter
{
public:
    // The value type's operations, so that values such as HVString live properly inside state blocks.
    using CopyConstructFunction = void (*)(void* To, const void* From);
    using DestroyFunction = void (*)(void* Value);
    using AssignFunction = void (*)(void* To, const void* From);

    // Registers an attribute and returns its key. The class library's own attributes always hold keys 0..15;
    // further ones follow in the order of their registration. A value type may need no more alignment than a
    // pointer.
    static HVAttributeIndexType RegisterAttribute(const void* DefaultValue, int TypeSize,
                                                  CopyConstructFunction CopyConstruct, DestroyFunction Destroy,
                                                  AssignFunction Assign);
    // RegisterAttribute for a value type T with its own copy, destruction and assignment.
    template <typename T>
    static HVAttributeIndexType RegisterAttributeOfType(const T* DefaultValue);

    // Writes to a new null sink.
    HVTextStreamFormatter();
    explicit HVTextStreamFormatter(const HVStreamSink& aSink);
    HVTextStreamFormatter(const HVTextStreamFormatter&) = delete;
    HVTextStreamFormatter& operator=(const HVTextStreamFormatter&) = delete;
    // Pops all states and releases the sink; does not flush.
    ~HVTextStreamFormatter();

    // The value in the top state when it holds Key, else the registered default.
    const void* GetAttribute(HVAttributeIndexType Key) const;
    // Sets Key in the top state, creating the bottom state first when there is none.
    void SetAttribute(HVAttributeIndexType Key, const void* Value);
    template <typename Attribute>
    const typename Attribute::ValueType& Get() const
    {
        return *static_cast<const typename Attribute::ValueType*>(GetAttribute(Attribute::Key()));
    }
    template <typename Attribute>
    void Set(const typename Attribute::ValueType& Value)
    {
        SetAttribute(Attribute::Key(), &Value);
    }

    // A new top state that starts from the current values; the matching PopState undoes later changes.
    void PushState();
    void PopState();
    // Leaves the top state on the stack with no entries, so every attribute reads its default.
    void ClearState();
    void PopAllStates();
    bool StateStackEmpty() const { return StateStack == nullptr; }

    // Padded text: Width, PadChar and Justification apply.
    HVTextStreamFormatter& operator<<(const HVString& Text);
    // The characters as they are, never padded.
    HVTextStreamFormatter& operator<<(const char* Text);
    HVTextStreamFormatter& operator<<(char Ch);
    // One line feed; no layer ever writes a carriage return.
    HVTextStreamFormatter& NewLine();

    // Integers in Base (2..36, lower-case digits above 9); only base 10 shows a sign.
    HVTextStreamFormatter& operator<<(short Value);
    HVTextStreamFormatter& operator<<(int Value);
    HVTextStreamFormatter& operator<<(long Value);
    HVTextStreamFormatter& operator<<(long long Value);
    HVTextStreamFormatter& operator<<(unsigned char Value);
    HVTextStreamFormatter& operator<<(unsigned short Value);
    HVTextStreamFormatter& operator<<(unsigned int Value);
    HVTextStreamFormatter& operator<<(unsigned long Value);
    HVTextStreamFormatter& operator<<(unsigned long long Value);

    // Reals by Precision, PrecisionOrigin, ShowExponent and the other real attributes.
    HVTextStreamFormatter& operator<<(double Value);
    HVTextStreamFormatter& operator<<(float Value) { return *this << static_cast<double>(Value); }
    // TrueSymbol or FalseSymbol, padded.
    HVTextStreamFormatter& operator<<(bool Value);
    // The address in base 16; Base is left as it was.
    HVTextStreamFormatter& operator<<(const void* Pointer);

    HVTextStreamFormatter& operator<<(const HVTextStreamFormatterManipulator& Manipulator);
    // Lets functions such as NewLine be written into the formatter: F << "text" << NewLine.
    HVTextStreamFormatter& operator<<(HVTextStreamFormatter& (*Function)(HVTextStreamFormatter&))
    {
        return Function(*this);
    }

    // Writes digit text, grouped by GroupSize unless NoGrouping, then padded.
    void WriteNumberText(const char* Digits, bool NoGrouping);

private:
    struct StateBlock;

    void WritePadded(const char* Text, int Length);
    void WriteSigned(long long Value, int PatternBits);
    void WriteUnsigned(unsigned long long Value);
    StateBlock* StateStack = nullptr;
    StateBlock* SpareState = nullptr;   // an emptied block kept for the next PushState
};

// Written into a formatter: one line feed.
HVTextStreamFormatter& NewLine(HVTextStreamFormatter& Formatter);

template <typename T>
HVAttributeIndexType HVTextStreamFormatter::RegisterAttributeOfType(const T* DefaultValue)
{
    static_assert(alignof(T) <= alignof(void*), "formatter attribute values are aligned like pointers");
    return RegisterAttribute(
        DefaultValue, static_cast<int>(sizeof(T)),
        [](void* To, const void* From) { new (To) T(*static_cast<const T*>(From)); },
        [](void* Value) { static_cast<T*>(Value)->~T(); },
        [](void* To, const void* From) { *static_cast<T*>(To) = *static_cast<const T*>(From); });
}

// The class library's attributes. Each names its value type and its key; the registry registers them first, in
// this order, before any other module's.
#define HV_DECLARE_FORMATTER_ATTRIBUTE(Name, Type, Index)                 \
    struct Name                                                           \
    {                                                                     \
        using ValueType = Type;                                           \
        static constexpr HVAttributeIndexType Key() { return Index; }     \
    };
HV_DECLARE_FORMATTER_ATTRIBUTE(Widthx, int, 0)                // minimum width of padded items
HV_DECLARE_FORMATTER_ATTRIBUTE(Justificationx, int, 1)        // 0 right-aligned, 1 left-aligned, 2 centred
HV_DECLARE_FORMATTER_ATTRIBUTE(PadCharx, char, 2)
HV_DECLARE_FORMATTER_ATTRIBUTE(Basex, char, 3)                // base of integers, 2 to 36
HV_DECLARE_FORMATTER_ATTRIBUTE(Precisionx, int, 4)            // digit count of reals
HV_DECLARE_FORMATTER_ATTRIBUTE(PrecisionOriginx, int, 5)      // 0 digits after the point, 1 significant digits
HV_DECLARE_FORMATTER_ATTRIBUTE(ExponentSymbolx, HVString, 6)
HV_DECLARE_FORMATTER_ATTRIBUTE(ShowExponentx, int, 7)         // 0 always, 1 never, 2 as needed
HV_DECLARE_FORMATTER_ATTRIBUTE(ShowTrailingPointx, bool, 8)
HV_DECLARE_FORMATTER_ATTRIBUTE(PointSymbolx, char, 9)
HV_DECLARE_FORMATTER_ATTRIBUTE(ShowTrailingZerosx, bool, 10)
HV_DECLARE_FORMATTER_ATTRIBUTE(ShowPlusx, bool, 11)
HV_DECLARE_FORMATTER_ATTRIBUTE(GroupSizex, char, 12)           // digits per group left of the point; 0 none
HV_DECLARE_FORMATTER_ATTRIBUTE(GroupSymbolx, HVString, 13)
HV_DECLARE_FORMATTER_ATTRIBUTE(TrueSymbolx, HVString, 14)
HV_DECLARE_FORMATTER_ATTRIBUTE(FalseSymbolx, HVString, 15)
#undef HV_DECLARE_FORMATTER_ATTRIBUTE

// Values of PrecisionOrigin and ShowExponent.
constexpr int HVPrecisionFromDecimalPoint = 0;
constexpr int HVPrecisionFromFirstSignificantDigit = 1;
constexpr int HVShowExponentAlways = 0;
constexpr int HVShowExponentNever = 1;
constexpr int HVShowExponentAsNeeded = 2;

// Manipulators that set one attribute each.
template <typename Attribute>
class HVSetAttributeManipulator : public HVTextStreamFormatterManipulator
{
public:
    explicit HVSetAttributeManipulator(const typename Attribute::ValueType& aValue) : Value(aValue) {}
    void Apply(HVTextStreamFormatter& Formatter) const override { Formatter.Set<Attribute>(Value); }

private:
    typename Attribute::ValueType Value;
};

#define HV_DECLARE_SET_MANIPULATOR(Name, Attribute)                  \
    class Name : public HVSetAttributeManipulator<Attribute>         \
    {                                                                \
    public:                                                          \
        using HVSetAttributeManipulator::HVSetAttributeManipulator;  \
    };
HV_DECLARE_SET_MANIPULATOR(SetWidth, Widthx)
HV_DECLARE_SET_MANIPULATOR(SetJustification, Justificationx)
HV_DECLARE_SET_MANIPULATOR(SetPadChar, PadCharx)
HV_DECLARE_SET_MANIPULATOR(SetBase, Basex)
HV_DECLARE_SET_MANIPULATOR(SetPrecision, Precisionx)
HV_DECLARE_SET_MANIPULATOR(SetPrecisionOrigin, PrecisionOriginx)
HV_DECLARE_SET_MANIPULATOR(SetShowExponent, ShowExponentx)
HV_DECLARE_SET_MANIPULATOR(SetShowTrailingPoint, ShowTrailingPointx)
HV_DECLARE_SET_MANIPULATOR(SetShowTrailingZeros, ShowTrailingZerosx)
HV_DECLARE_SET_MANIPULATOR(SetShowPlus, ShowPlusx)
HV_DECLARE_SET_MANIPULATOR(SetGroupSize, GroupSizex)
HV_DECLARE_SET_MANIPULATOR(SetGroupSymbol, GroupSymbolx)
HV_DECLARE_SET_MANIPULATOR(SetExponentSymbol, ExponentSymbolx)
#undef HV_DECLARE_SET_MANIPULATOR

// N places after the decimal point, trailing zeros shown, never an exponent.
class HVSetNumDigitsPastDecimalPoint : public HVTextStreamFormatterManipulator
{
public:
    explicit HVSetNumDigitsPastDecimalPoint(int aNumDigits) : NumDigits(aNumDigits) {}
    void Apply(HVTextStreamFormatter& Formatter) const override;

private:
    int NumDigits;
};

// N significant digits, exponent as needed, no trailing zeros.
class HVSetNumDigitsDisplayed : public HVTextStreamFormatterManipulator
{
public:
    explicit HVSetNumDigitsDisplayed(int aNumDigits) : NumDigits(aNumDigits) {}
    void Apply(HVTextStreamFormatter& Formatter) const override;

private:
    int NumDigits;
};

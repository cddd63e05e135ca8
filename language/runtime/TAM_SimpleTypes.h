// The type classes of values that live on the value stack themselves: Void, the Special placeholders and Any,
// Integer, One Of (an enumeration of named values), Float, Boolean, Time and Date.
#pragma once

#include "language/runtime/TAM_StackValues.h"
#include "language/runtime/TAM_Type.h"
#include "lib/core/HV_List.h"

class VoidTAMTypeClass : public TAMTypeReferenceBase
{
public:
    HVString GetName() const override { return "Void"; }
    int GetSize() const override { return 0; }
};

// Placeholders in the signatures of built-in members; each equals only itself.
class SpecialTAMTypeClass : public TAMTypeReferenceBase
{
public:
    HVString GetName() const override { return "Special"; }
    int GetSize() const override { return 0; }
    bool IsSpecialType() const override { return true; }
    bool IsEqual(const TAMTypeReferenceBase* Other) const override { return Other == this; }
};

// The formal parameter type of built-ins that take a value of any type; converts to every type.
class AnyTAMTypeClass : public SpecialTAMTypeClass
{
public:
    HVString GetName() const override { return "Any TAM Type"; }
    bool GenerateConversion(const TAMType& Target, int Explicit) const override;
};

class TAMIntrinsicTypeClass : public TAMTypeReferenceBase
{
};

// What every value kind on the stack shares: its size, comparisons, loads, assignment, constants, writes and
// the copying of values between a buffer and the stack.
template <class V>
class TAMStackValueTypeClass : public TAMIntrinsicTypeClass
{
public:
    int GetSize() const override { return static_cast<int>(sizeof(typename V::Type)); }
    bool CanPerformFormattedIO() const override { return true; }
    bool CanBeEquated() const override { return true; }
    bool CanBeOrdered() const override { return true; }
    void GenerateWrite(const HVString& Format) const override;
    void GenerateEQ() const override;
    void GenerateNE() const override;
    void GenerateLT() const override;
    void GenerateGT() const override;
    void GenerateLE() const override;
    void GenerateGE() const override;
    void GenerateLoad(const TAMGenericPointer& Pointer) const override;
    void GenerateAssign() const override;
    void GenerateConstant(bool Deep) const override;
    void PushValue(const void* Value) const override;
    void PopValue(void* Value) const override;
    // The value as the formatter writes its kind, after the format specification.
    HVString FormatValue(const void* Value, const HVString& Format) const override;
};

class IntegerTAMTypeClass : public TAMStackValueTypeClass<TAMIntegerValue>
{
public:
    HVString GetName() const override { return "Integer"; }
    bool IsNumericType() const override { return true; }
    bool IsIntegerType() const override { return true; }
    bool IsOrdinalType() const override { return true; }
    void GeneratePred() const override;
    void GenerateSucc() const override;
    bool GenerateConversion(const TAMType& Target, int Explicit) const override;
    // A decimal integer, with an optional exponent (1e3 is 1000) but no fraction: error 105 "Integer expected."
    // for any other text, a number that is not whole (59e-1) included, and 1 "Integer constant out of range".
    void ParseValue(const HVString& Text, void* Value) const override;

protected:
    virtual int GetLowestValue() const;
    virtual int GetHighestValue() const;
};

// Values are the 0-based ordinals of lower-cased names; two One Of types are equal only when they are one.
class OneOfTAMTypeClass : public IntegerTAMTypeClass
{
public:
    HVString GetName() const override { return "One Of"; }
    bool IsEqual(const TAMTypeReferenceBase* Other) const override { return Other == this; }
    bool IsNumericType() const override { return false; }
    bool IsIntegerType() const override { return false; }
    bool IsOneOfType() const override { return true; }
    // The name, "?" for an ordinal out of range.
    HVString FormatValue(const void* Value, const HVString& Format) const override;
    // Error 111 "OneOf value expected." for a text that names no value.
    void ParseValue(const HVString& Text, void* Value) const override;

    void AddValue(const HVString& Name);
    int GetNumValues() const { return NumValues; }
    HVString GetValueName(int Index) const;
    // The index of the name, compared lower-cased; -1 when there is none.
    int FindValue(const HVString& Name) const;

protected:
    int GetLowestValue() const override { return 0; }
    int GetHighestValue() const override { return NumValues - 1; }

private:
    HVList<HVString> Names;
    int NumValues = 0;
};

class FloatTAMTypeClass : public TAMStackValueTypeClass<TAMFloatValue>
{
public:
    HVString GetName() const override { return "Float"; }
    bool IsNumericType() const override { return true; }
    bool IsFloatType() const override { return true; }
    bool GenerateConversion(const TAMType& Target, int Explicit) const override;
    // A decimal number, or the formatter's words for the values that are not finite: error 106 "Floating point
    // number expected." for any other text, and for a number that is not zero but beyond the range of a Float,
    // too large or too small even for its denormal numbers.
    void ParseValue(const HVString& Text, void* Value) const override;
    // The fewest significant digits, six or more, that read back as the same single-precision number.
    HVString FormatExactValue(const void* Value) const override;
};

class BooleanTAMTypeClass : public TAMStackValueTypeClass<TAMBooleanValue>
{
public:
    HVString GetName() const override { return "Boolean"; }
    // "t", "true", "f" or "false" in any case; error 108 "Boolean value expected." otherwise.
    void ParseValue(const HVString& Text, void* Value) const override;
};

class TimeTAMTypeClass : public TAMStackValueTypeClass<TAMTimeValue>
{
public:
    HVString GetName() const override { return "Time"; }
    // Error 109 "Time value expected." for a text that is no time.
    void ParseValue(const HVString& Text, void* Value) const override;
    // The unformatted text ("1:05 PM") with the seconds, and the milliseconds, inserted when there are any.
    HVString FormatExactValue(const void* Value) const override;
};

class DateTAMTypeClass : public TAMStackValueTypeClass<TAMDateValue>
{
public:
    HVString GetName() const override { return "Date"; }
    // DayOfWeek, Day, Month and Year.
    TypeMemberSymbolTable* GetMemberSymbolTable() const override;
    // Error 110 "Date value expected." for a text that is no date.
    void ParseValue(const HVString& Text, void* Value) const override;
};

// A new, empty One Of type; its value names are added right after.
class OneOfTAMType : public TAMType
{
public:
    OneOfTAMType() : TAMType(new OneOfTAMTypeClass) {}
};

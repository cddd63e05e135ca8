// The kinds of value that code nodes move on the value stack, as traits for the node templates: the C++ type a
// value is held in, the word that names the kind in node dumps, how the value is written as text, and the key by
// which two values compare.
#pragma once

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_ObjectID.h"
#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdint>

class BackingTAMObjectClass;

struct TAMIntegerValue
{
    using Type = int32_t;
    static constexpr const char* TypeWord = "Integer";
    static constexpr bool TakesFormat = true;   // the write statement's format applies
    static void Write(HVTextStreamFormatter& F, Type Value) { F << static_cast<long>(Value); }
    static Type Key(Type Value) { return Value; }
};

struct TAMFloatValue
{
    using Type = float;
    static constexpr const char* TypeWord = "Float";
    static constexpr bool TakesFormat = true;
    static void Write(HVTextStreamFormatter& F, Type Value) { F << static_cast<double>(Value); }
    static Type Key(Type Value) { return Value; }
};

// 0 false, 1 true; any non-zero byte reads as true. Ordered as unsigned bytes, so false < true.
struct TAMBooleanValue
{
    using Type = uint8_t;
    static constexpr const char* TypeWord = "Boolean";
    static constexpr bool TakesFormat = false;
    static void Write(HVTextStreamFormatter& F, Type Value) { F << (Value != 0); }
    static Type Key(Type Value) { return Value; }
};

struct TAMTimeValue
{
    using Type = HVTime;
    static constexpr const char* TypeWord = "Time";
    static constexpr bool TakesFormat = false;
    static void Write(HVTextStreamFormatter& F, const Type& Value) { F << Value; }
    static Type Key(const Type& Value) { return Value; }
};

struct TAMDateValue
{
    using Type = HVDate;
    static constexpr const char* TypeWord = "Date";
    static constexpr bool TakesFormat = false;
    static void Write(HVTextStreamFormatter& F, const Type& Value) { F << Value; }
    static Type Key(const Type& Value) { return Value; }
};

// A pointer to the backing object that holds a String, List or Object value.
struct TAMBackingValue
{
    using Type = BackingTAMObjectClass*;
    static constexpr const char* TypeWord = "Backing";
    static constexpr bool TakesFormat = false;
};

// Texts compare byte by byte as unsigned characters, the shorter first when one is a prefix of the other.
class TAMTextKey
{
public:
    explicit TAMTextKey(const HVString& aText) : Text(aText) {}
    bool operator==(const TAMTextKey& B) const { return Text == B.Text; }
    bool operator!=(const TAMTextKey& B) const { return !(Text == B.Text); }
    bool operator<(const TAMTextKey& B) const { return Text.Compare(B.Text) < 0; }
    bool operator>(const TAMTextKey& B) const { return Text.Compare(B.Text) > 0; }
    bool operator<=(const TAMTextKey& B) const { return Text.Compare(B.Text) <= 0; }
    bool operator>=(const TAMTextKey& B) const { return Text.Compare(B.Text) >= 0; }

private:
    const HVString& Text;
};

struct TAMStringValue : TAMBackingValue
{
    static constexpr const char* TypeWord = "HVString";
    static HVString& GetText(Type Value) { return static_cast<StringBackingTAMObjectClass*>(Value)->Text; }
    static void Write(HVTextStreamFormatter& F, Type Value) { F << GetText(Value); }
    static TAMTextKey Key(Type Value) { return TAMTextKey(GetText(Value)); }
};

// Two list values are equal only when they share one list body.
class TAMListKey
{
public:
    explicit TAMListKey(const TAMList& aList) : List(aList) {}
    bool operator==(const TAMListKey& B) const { return List.SharesBodyWith(B.List); }

private:
    const TAMList& List;
};

struct TAMListValue : TAMBackingValue
{
    static constexpr const char* TypeWord = "TAM List";
    static TAMListKey Key(Type Value) { return TAMListKey(static_cast<TAMListBackingTAMObjectClass*>(Value)->List); }
};

// Two object values are equal when they refer to the same instance; all undefined objects share one.
struct TAMObjectValue : TAMBackingValue
{
    static constexpr const char* TypeWord = "Object";
    static const InstanceVMT* Key(Type Value)
    {
        return static_cast<TAMObjectBackingTAMObjectClass*>(Value)->Object.GetInstanceVMT();
    }
};

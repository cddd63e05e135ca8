// A value of a type in storage of its own, destroyed on every way out of the scope: for values a routine needs
// only while it runs (a value to compare with, a slot's value being copied, a member's result).
#pragma once

#include "language/runtime/TAM_Type.h"

class TAMTemporaryValue
{
public:
    explicit TAMTemporaryValue(const TAMType& aType) : Type(aType), Storage(aType.ConstructValue(nullptr)) {}
    ~TAMTemporaryValue() { Type.DestroyValue(Storage, true); }
    TAMTemporaryValue(const TAMTemporaryValue&) = delete;
    TAMTemporaryValue& operator=(const TAMTemporaryValue&) = delete;
    void* Get() const { return Storage; }

private:
    TAMType Type;
    void* Storage;
};

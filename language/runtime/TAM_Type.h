// TAMType: a counted handle on a shared, immutable type class. Copying shares the type class; the last handle
// deletes it. Every operation of the type class is forwarded under its own name.
#pragma once

#include "language/runtime/TAM_TypeReferenceBase.h"

class PhysicalUnit;

class TAMType
{
public:
    // A new Void type class of its own (equal to VoidTAMType, but not the same object).
    TAMType();
    TAMType(const TAMType& Other);
    // Takes a type class, usually a new one.
    explicit TAMType(TAMTypeReferenceBase* aRef);
    virtual ~TAMType();
    TAMType& operator=(const TAMType& aType);

    // The same run-time class of type class, and the class's IsEqual agrees.
    bool operator==(const TAMType& aType) const;
    bool operator!=(const TAMType& aType) const { return !(*this == aType); }

    TAMTypeReferenceBase* GetTypeClass() const { return Ref; }

    HVString GetName() const { return Ref->GetName(); }
    int GetSize() const { return Ref->GetSize(); }
    void AddMember(const HVString& Name, IdentifierInfo* Info, int Line, int Column) const
    {
        Ref->AddMember(Name, Info, Line, Column);
    }
    IdentifierInfo* LookupMember(const HVString& Name) const { return Ref->LookupMember(Name); }
    void* ConstructValue(void* Storage) const { return Ref->ConstructValue(Storage); }
    void DestroyValue(void* Storage, bool FreeStorage) const { Ref->DestroyValue(Storage, FreeStorage); }
    bool IsBackingType() const { return Ref->IsBackingType(); }
    PrefixEXENode* CreateTemporaryNode(int Offset) const { return Ref->CreateTemporaryNode(Offset); }
    void GenerateReserveStackSpace(int Offset) const { Ref->GenerateReserveStackSpace(Offset); }
    void GenerateConvertToTemporary(int Offset) const { Ref->GenerateConvertToTemporary(Offset); }
    bool IsNumericType() const { return Ref->IsNumericType(); }
    bool IsIntegerType() const { return Ref->IsIntegerType(); }
    bool IsFloatType() const { return Ref->IsFloatType(); }
    bool IsFloatWithUnitsType() const { return Ref->IsFloatWithUnitsType(); }
    bool IsDimensionless() const { return Ref->IsDimensionless(); }
    bool IsOneOfType() const { return Ref->IsOneOfType(); }
    bool IsOrdinalType() const { return Ref->IsOrdinalType(); }
    bool IsStringType() const { return Ref->IsStringType(); }
    bool IsClassType() const { return Ref->IsClassType(); }
    bool IsTemplateType() const { return Ref->IsTemplateType(); }
    bool IsListType() const { return Ref->IsListType(); }
    int GetNumTemplateParameters() const { return Ref->GetNumTemplateParameters(); }
    TAMType GetFirstTemplateParameter() const;
    TAMType GetSecondTemplateParameter() const;
    void CheckFormattedIO() const { Ref->CheckFormattedIO(); }
    void GenerateWrite(const HVString& Format) const { Ref->GenerateWrite(Format); }
    bool CanBeEquated() const { return Ref->CanBeEquated(); }
    bool CanBeOrdered() const { return Ref->CanBeOrdered(); }
    void GenerateEQ() const { Ref->GenerateEQ(); }
    void GenerateNE() const { Ref->GenerateNE(); }
    void GenerateLT() const { Ref->GenerateLT(); }
    void GenerateGT() const { Ref->GenerateGT(); }
    void GenerateLE() const { Ref->GenerateLE(); }
    void GenerateGE() const { Ref->GenerateGE(); }
    void GeneratePred() const { Ref->GeneratePred(); }
    void GenerateSucc() const { Ref->GenerateSucc(); }
    void GenerateLoad(const TAMGenericPointer& Pointer) const { Ref->GenerateLoad(Pointer); }
    void GenerateLoadAddress(const TAMGenericPointer& Pointer) const { Ref->GenerateLoadAddress(Pointer); }
    void GenerateAssign() const { Ref->GenerateAssign(); }
    void GenerateConstant(bool Deep) const { Ref->GenerateConstant(Deep); }
    bool GenerateConversion(const TAMType& Target, int Explicit) const
    {
        return Ref->GenerateConversion(Target, Explicit);
    }
    bool IsTypeOf(const TAMType& Other) const { return Ref->IsTypeOf(Other.Ref); }
    bool EvaluateEQ() const { return Ref->EvaluateEQ(); }
    bool EvaluateLT() const { return Ref->EvaluateLT(); }
    void PushValue(const void* Value) const { Ref->PushValue(Value); }
    void PopValue(void* Value) const { Ref->PopValue(Value); }
    HVString FormatValue(const void* Value, const HVString& Format) const { return Ref->FormatValue(Value, Format); }
    void ParseValue(const HVString& Text, void* Value) const { Ref->ParseValue(Text, Value); }
    HVString FormatExactValue(const void* Value) const { return Ref->FormatExactValue(Value); }
    TAMClassInfo* GetClassInfo() const { return Ref->GetClassInfo(); }
    InstanceVMT* CreateInstance() const { return Ref->CreateInstance(); }

    // One Of types only (callers ask IsOneOfType first): appends a value name, lower-cased; the count of names;
    // the name of a value, "?" when Index is out of range.
    void AddOneOfValue(const HVString& Name) const;
    int GetNumOneOfValues() const;
    HVString GetOneOfValueName(int Index) const;

    // Float with units types only (callers ask IsFloatWithUnitsType first): the unit of the values.
    const PhysicalUnit& GetPhysicalUnit() const;
    // The types of a product, quotient, power and roots of numeric values: units combine by unit arithmetic,
    // and a plain number leaves the other operand's unit as it is (inverted when the unit is the divisor's).
    // Both types must be numeric (asserted); the roots raise error 54 or 55 when the unit's powers do not divide.
    TAMType GetProductType(const TAMType& aType) const;
    TAMType GetQuotientType(const TAMType& aType) const;
    TAMType GetPowerType(signed char Power) const;
    TAMType GetSquareRootType() const;
    TAMType GetCubeRootType() const;

protected:
    TAMTypeReferenceBase* Ref;

private:
    void AddReference();
    void Release();
};

// The built-in type singletons, created on first use in this order and destroyed in the reverse order.
struct TAMBuiltinTypes
{
    TAMBuiltinTypes();

    TAMType Void;
    TAMType Integer;
    TAMType Float;
    TAMType Boolean;
    TAMType Time;
    TAMType Date;
    TAMType String;
    TAMType ListOfVoid;
    TAMType FirstTemplateParameter;
    TAMType SecondTemplateParameter;
    TAMType Any;
};

const TAMBuiltinTypes& TAMGetBuiltinTypes();

#define VoidTAMType (TAMGetBuiltinTypes().Void)
#define IntegerTAMType (TAMGetBuiltinTypes().Integer)
#define FloatTAMType (TAMGetBuiltinTypes().Float)
#define BooleanTAMType (TAMGetBuiltinTypes().Boolean)
#define TimeTAMType (TAMGetBuiltinTypes().Time)
#define DateTAMType (TAMGetBuiltinTypes().Date)
#define StringTAMType (TAMGetBuiltinTypes().String)
#define ListOfVoidTAMType (TAMGetBuiltinTypes().ListOfVoid)
#define FirstTemplateParameterTAMType (TAMGetBuiltinTypes().FirstTemplateParameter)
#define SecondTemplateParameterTAMType (TAMGetBuiltinTypes().SecondTemplateParameter)
#define AnyTAMType (TAMGetBuiltinTypes().Any)

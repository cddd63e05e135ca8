// The base of every type class: the shared, immutable object behind a TAMType handle that knows, for its type,
// the size of a value, its name, which questions about the type are true, equality and conversions, the code
// nodes that load, store, compare and write its values, and how values move to and from the value stack and
// to and from text. An operation a type does not support fails an assertion; callers ask the matching question
// (CanBeEquated, CanBeOrdered, IsOrdinalType, ...) first.
#pragma once

#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

#include <functional>

class IdentifierInfo;
class InstanceVMT;
class PrefixEXENode;
class TAMClassInfo;
class TAMGenericPointer;
class HVTextStreamFormatter;
class TAMType;

// The built-in members of a type, by lower-cased name. Does not own the identifier information.
class TypeMemberSymbolTable
{
public:
    TypeMemberSymbolTable() : Members(13) {}

    // Raises error 37 at (Line, Column) when the lower-cased name is already there.
    void AddMember(const HVString& Name, IdentifierInfo* Info, int Line, int Column);
    // Null when neither this table nor its parents hold the name.
    IdentifierInfo* LookupMember(const HVString& Name) const;

    TypeMemberSymbolTable* Parent = nullptr;

private:
    HVMap<HVString, IdentifierInfo*> Members;
};

class TAMTypeReferenceBase
{
public:
    TAMTypeReferenceBase() = default;
    TAMTypeReferenceBase(const TAMTypeReferenceBase&) = delete;
    TAMTypeReferenceBase& operator=(const TAMTypeReferenceBase&) = delete;
    virtual ~TAMTypeReferenceBase();

    // Called only when both type classes are of the same run-time class.
    virtual bool IsEqual(const TAMTypeReferenceBase* Other) const;
    virtual HVString GetName() const = 0;
    virtual int GetSize() const = 0;
    virtual TypeMemberSymbolTable* GetMemberSymbolTable() const;
    virtual void AddMember(const HVString& Name, IdentifierInfo* Info, int Line, int Column);
    virtual IdentifierInfo* LookupMember(const HVString& Name) const;
    // Storage of GetSize() bytes (a new block when Storage is null), holding a fresh value.
    virtual void* ConstructValue(void* Storage) const;
    virtual void DestroyValue(void* Storage, bool FreeStorage) const;
    virtual bool IsBackingType() const;
    virtual PrefixEXENode* CreateTemporaryNode(int Offset) const;
    virtual void GenerateReserveStackSpace(int Offset) const;
    virtual void GenerateConvertToTemporary(int Offset) const;
    virtual bool IsNumericType() const;
    virtual bool IsIntegerType() const;
    virtual bool IsFloatType() const;
    virtual bool IsFloatWithUnitsType() const;
    virtual bool IsDimensionless() const;
    virtual bool IsOneOfType() const;
    virtual bool IsOrdinalType() const;
    virtual bool IsStringType() const;
    virtual bool IsClassType() const;
    virtual bool IsTemplateType() const;
    virtual bool IsSpecialType() const;
    virtual bool IsListType() const;
    virtual int GetNumTemplateParameters() const;
    virtual TAMType GetFirstTemplateParameter() const;
    virtual TAMType GetSecondTemplateParameter() const;
    virtual bool CanPerformFormattedIO() const;
    // Raises error 16 when values of the type cannot be written or read as text.
    virtual void CheckFormattedIO() const;
    virtual void GenerateWrite(const HVString& Format) const;
    virtual bool CanBeEquated() const;
    virtual bool CanBeOrdered() const;
    virtual void GenerateEQ() const;
    virtual void GenerateNE() const;
    virtual void GenerateLT() const;
    virtual void GenerateGT() const;
    virtual void GenerateLE() const;
    virtual void GenerateGE() const;
    virtual void GeneratePred() const;
    virtual void GenerateSucc() const;
    virtual void GenerateLoad(const TAMGenericPointer& Pointer) const;
    virtual void GenerateLoadAddress(const TAMGenericPointer& Pointer) const;
    virtual void GenerateAssign() const;
    // Pops the value on top of the value stack into a new constant node.
    virtual void GenerateConstant(bool Deep) const;
    // Whether a value of this type can become one of Target (Explicit 1 when the program asked for it); pushes
    // the converting node over the node of the value when the representation changes.
    virtual bool GenerateConversion(const TAMType& Target, int Explicit) const;
    virtual bool IsTypeOf(const TAMTypeReferenceBase* Other) const;
    // Compare the two values the caller pushed (left first) and pop them.
    virtual bool EvaluateEQ() const;
    virtual bool EvaluateLT() const;
    virtual void PushValue(const void* Value) const;
    virtual void PopValue(void* Value) const;
    virtual HVString FormatValue(const void* Value, const HVString& Format) const;
    virtual void ParseValue(const HVString& Text, void* Value) const;
    // A text that ParseValue reads back as exactly this value, as saved cases hold it: the unformatted text where
    // that is exact, so that such values are saved as they always were.
    virtual HVString FormatExactValue(const void* Value) const;
    virtual TAMClassInfo* GetClassInfo() const;
    virtual InstanceVMT* CreateInstance() const;

    // Handles that refer to this object.
    int NumRefs = 0;
};

// The text that Write gives on a fresh formatter to which the format specification has been applied.
HVString TAMFormatValueText(const HVString& Format, const std::function<void(HVTextStreamFormatter&)>& Write);

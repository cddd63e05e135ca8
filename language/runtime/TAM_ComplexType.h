// The type classes of values held in backing objects, whose value-stack cell is a pointer: the common backing
// base, String, the template bases and List. Class types are built with the classes.
#pragma once

#include "language/runtime/TAM_SimpleTypes.h"
#include "language/runtime/TAM_VirtualMachine.h"

class BackingTAMTypeClass : public TAMIntrinsicTypeClass
{
public:
    HVString GetName() const override { return "Backing Object"; }
    int GetSize() const override { return TAMPointerCellSize; }
    bool IsBackingType() const override { return true; }
    // Each kind of backing value supplies its own temporary.
    PrefixEXENode* CreateTemporaryNode(int Offset) const override;
    void GenerateReserveStackSpace(int Offset) const override;
    void GenerateConvertToTemporary(int Offset) const override;
    void GenerateLoad(const TAMGenericPointer& Pointer) const override;
    // The address of a backing-typed variable is the backing object it holds.
    void GenerateLoadAddress(const TAMGenericPointer& Pointer) const override { GenerateLoad(Pointer); }
    void GenerateAssign() const override;
    void GenerateConstant(bool Deep) const override;
    // Pushes the backing pointer the buffer holds.
    void PushValue(const void* Value) const override;
    // Pops a pointer and assigns its backing object into the one the buffer holds.
    void PopValue(void* Value) const override;
    void DestroyValue(void* Storage, bool FreeStorage) const override;
};

class StringTAMTypeClass : public BackingTAMTypeClass
{
public:
    HVString GetName() const override { return "String"; }
    bool IsStringType() const override { return true; }
    bool CanPerformFormattedIO() const override { return true; }
    bool CanBeEquated() const override { return true; }
    bool CanBeOrdered() const override { return true; }
    TypeMemberSymbolTable* GetMemberSymbolTable() const override;
    void* ConstructValue(void* Storage) const override;
    PrefixEXENode* CreateTemporaryNode(int Offset) const override;
    void GenerateWrite(const HVString& Format) const override;
    void GenerateEQ() const override;
    void GenerateNE() const override;
    void GenerateLT() const override;
    void GenerateGT() const override;
    void GenerateLE() const override;
    void GenerateGE() const override;
    // Only a string constant naming a value of a One Of target converts; nothing else, not even to Any.
    bool GenerateConversion(const TAMType& Target, int Explicit) const override;
    HVString FormatValue(const void* Value, const HVString& Format) const override;
    // The text unchanged, blanks included.
    void ParseValue(const HVString& Text, void* Value) const override;
};

class TemplateTAMTypeClass : public BackingTAMTypeClass
{
public:
    HVString GetName() const override { return "Template"; }
    bool IsTemplateType() const override { return true; }
};

class OneParameterTemplateTAMTypeClass : public TemplateTAMTypeClass
{
public:
    explicit OneParameterTemplateTAMTypeClass(const TAMType& aParameter) : Parameter(aParameter) {}
    HVString GetName() const override { return "One Parameter Template"; }
    // Equal when the parameter types are.
    bool IsEqual(const TAMTypeReferenceBase* Other) const override;
    int GetNumTemplateParameters() const override { return 1; }
    TAMType GetFirstTemplateParameter() const override { return Parameter; }

protected:
    TAMType Parameter;
};

// A list of the element type, the template parameter.
class ListTAMTypeClass : public OneParameterTemplateTAMTypeClass
{
public:
    using OneParameterTemplateTAMTypeClass::OneParameterTemplateTAMTypeClass;
    HVString GetName() const override { return "List of " + Parameter.GetName(); }
    bool IsListType() const override { return true; }
    bool CanBeEquated() const override { return true; }
    TypeMemberSymbolTable* GetMemberSymbolTable() const override;
    void* ConstructValue(void* Storage) const override;
    PrefixEXENode* CreateTemporaryNode(int Offset) const override;
    // Shares the list body; a list's <> is its = negated.
    void GenerateEQ() const override;
    void GenerateNE() const override;
    // The list's "{element}..." text form; asserts "LBO" (the value holds a list backing object).
    HVString FormatValue(const void* Value, const HVString& Format) const override;
    void ParseValue(const HVString& Text, void* Value) const override;
    // The text form with each element's exact text.
    HVString FormatExactValue(const void* Value) const override;
};

class ListTAMType : public TAMType
{
public:
    explicit ListTAMType(const TAMType& ElementType) : TAMType(new ListTAMTypeClass(ElementType)) {}
};

/*
 * Implements the types whose value cell holds a pointer to a heap backing object. The Generate
 * methods run nothing themselves: they push nodes on the shared EXENodeStack, so the order of
 * pushes is the shape of the code. The value methods act at once on a storage cell, which
 * ConstructValue must have filled before the others read it and whose object DestroyValue deletes.
 * String and List build on the common base with their own construction, temporaries, comparisons
 * and text forms.
 */
#include "language/runtime/TAM_ComplexType.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_BuiltinNodes.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_LogicNodes.h"
#include "language/runtime/TAM_PrefixNodes.h"
#include "language/runtime/TAM_VirtualMachine.h"

#include <memory>
#include <new>

namespace
{
// Value is the address of the cell, not of the backing object, so one pointer is read out of it.
BackingTAMObjectClass* GetBacking(const void* Value)
{
    return TAMReadAt<BackingTAMObjectClass*>(Value);
}

// Stores a new backing object in the storage (a new cell when there is none).
void* StoreBacking(void* Storage, BackingTAMObjectClass* Backing)
{
    // A cell allocated here has to be released by DestroyValue with FreeStorage true, which uses
    // the matching ::operator delete.
    if (!Storage)
        Storage = ::operator new(TAMPointerCellSize);
    TAMWriteAt(Storage, Backing);
    return Storage;
}
}

// ---- Backing types ---------------------------------------------------------------------------------------------

PrefixEXENode* BackingTAMTypeClass::CreateTemporaryNode(int) const
{
    // The base has no concrete object to make a temporary for; a derived type that gets here lacks
    // its own override.
    HVAssert(false);
    return nullptr;
}

void BackingTAMTypeClass::GenerateReserveStackSpace(int Offset) const
{
    EXENodeStack.Push(new PushPointerCopyRelativeToBPEXENode(Offset));
}

void BackingTAMTypeClass::GenerateConvertToTemporary(int Offset) const
{
    EXENodeStack.Push(new ConvertBackingToTemporaryEXENode(Offset));
}

void BackingTAMTypeClass::GenerateLoad(const TAMGenericPointer& Pointer) const
{
    // The addressing form is settled while code is generated, so the node that runs needs no test
    // of it. Only the nested form carries a nest level besides the offset.
    switch (Pointer.GetCategory())
    {
    case pcAbsolute: EXENodeStack.Push(new BackingLoadAbsoluteEXENode(Pointer.GetAbsoluteAddress())); break;
    case pcRelative: EXENodeStack.Push(new BackingLoadRelativeEXENode(Pointer.GetOffset())); break;
    case pcNested:
        EXENodeStack.Push(new BackingLoadNestedEXENode(Pointer.GetNestLevel(), Pointer.GetOffset()));
        break;
    default: HVAssert(false); break;
    }
}

void BackingTAMTypeClass::GenerateAssign() const
{
    EXENodeStack.Push(new BackingAssignEXENode);
}

void BackingTAMTypeClass::GenerateConstant(bool Deep) const
{
    EXENodeStack.Push(new BackingConstantEXENode(Deep));
}

void BackingTAMTypeClass::PushValue(const void* Value) const
{
    // Only the pointer goes on the stack. The buffer and the stack cell then name the same object,
    // and the buffer's owner remains responsible for it.
    TAMPush(GetBacking(Value));
}

void BackingTAMTypeClass::PopValue(void* Value) const
{
    BackingTAMObjectClass* Source = TAMPop<BackingTAMObjectClass*>();
    // The contents are assigned, not the pointer: replacing the pointer would lose the buffer's
    // own object and leave two cells naming the source. The buffer must therefore already hold a
    // constructed object.
    GetBacking(Value)->Assign(*Source);
}

void BackingTAMTypeClass::DestroyValue(void* Storage, bool FreeStorage) const
{
    if (!Storage)
        return;
    // The object goes first because its address is read from the cell. With FreeStorage false the
    // cell keeps a stale pointer and must be constructed again before any use.
    delete GetBacking(Storage);
    if (FreeStorage)
        ::operator delete(Storage);
}

// ---- String ------------------------------------------------------------------------------------------------------

TypeMemberSymbolTable* StringTAMTypeClass::GetMemberSymbolTable() const
{
    // One table serves every String type; it is created on the first call and callers must not
    // delete it.
    static TypeMemberSymbolTable StringMembers;
    return &StringMembers;
}

void* StringTAMTypeClass::ConstructValue(void* Storage) const
{
    return StoreBacking(Storage, new StringBackingTAMObjectClass);
}

PrefixEXENode* StringTAMTypeClass::CreateTemporaryNode(int Offset) const
{
    return new StringTemporaryEXENode(Offset);
}

void StringTAMTypeClass::GenerateWrite(const HVString&) const
{
    EXENodeStack.Push(new StringWriteEXENode);
}

void StringTAMTypeClass::GenerateEQ() const { EXENodeStack.Push(new StringEQEXENode); }
void StringTAMTypeClass::GenerateNE() const { EXENodeStack.Push(new StringNEEXENode); }
void StringTAMTypeClass::GenerateLT() const { EXENodeStack.Push(new StringLTEXENode); }
void StringTAMTypeClass::GenerateGT() const { EXENodeStack.Push(new StringGTEXENode); }
void StringTAMTypeClass::GenerateLE() const { EXENodeStack.Push(new StringLEEXENode); }
void StringTAMTypeClass::GenerateGE() const { EXENodeStack.Push(new StringGEEXENode); }

bool StringTAMTypeClass::GenerateConversion(const TAMType& Target, int) const
{
    if (!Target.IsOneOfType())
        return false;
    // The conversion works on generated code, not on a run-time value, so only a constant on top
    // of the node stack qualifies. Nothing is popped until all tests have passed; a false answer
    // leaves the stack as it was.
    auto* Constant = dynamic_cast<StringConstantEXENode*>(EXENodeStack.GetFromTop(0));
    if (!Constant)
        return false;
    auto* OneOf = dynamic_cast<const OneOfTAMTypeClass*>(Target.GetTypeClass());
    HVAssertText(OneOf, "OE");
    const int Index = OneOf ? OneOf->FindValue(Constant->GetText()) : -1;
    if (Index < 0)
        return false;
    // Popping hands the node over, so it is deleted here, and Constant must not be used
    // afterwards. If FindValue gave 2 for the text, the string node is replaced by an integer
    // constant 2.
    delete EXENodeStack.Pop();
    EXENodeStack.Push(new IntegerConstantEXENode(Index));
    return true;
}

HVString StringTAMTypeClass::FormatValue(const void* Value, const HVString& Format) const
{
    const HVString& Text = TAMStringValue::GetText(GetBacking(Value));
    return TAMFormatValueText(Format, [&Text](HVTextStreamFormatter& F) { F << Text; });
}

void StringTAMTypeClass::ParseValue(const HVString& Text, void* Value) const
{
    // GetText yields a reference into the backing object, so this changes the text in place and
    // the cell's pointer stays the same.
    TAMStringValue::GetText(GetBacking(Value)) = Text;
}

// ---- Templates and lists ---------------------------------------------------------------------------------------

bool OneParameterTemplateTAMTypeClass::IsEqual(const TAMTypeReferenceBase* Other) const
{
    // The cast is unchecked: the caller must already know that Other is a one-parameter template.
    return Parameter == static_cast<const OneParameterTemplateTAMTypeClass*>(Other)->Parameter;
}

TypeMemberSymbolTable* ListTAMTypeClass::GetMemberSymbolTable() const
{
    static TypeMemberSymbolTable ListMembers;
    return &ListMembers;
}

void* ListTAMTypeClass::ConstructValue(void* Storage) const
{
    return StoreBacking(Storage, new TAMListBackingTAMObjectClass(TAMList(Parameter)));
}

PrefixEXENode* ListTAMTypeClass::CreateTemporaryNode(int Offset) const
{
    return new TAMListTemporaryEXENode(Parameter, Offset);
}

void ListTAMTypeClass::GenerateEQ() const
{
    EXENodeStack.Push(new TAMListEQEXENode);
}

void ListTAMTypeClass::GenerateNE() const
{
    // The order matters: the negation has to follow the equality whose result it inverts.
    EXENodeStack.Push(new TAMListEQEXENode);
    EXENodeStack.Push(new NotEXENode);
}

namespace
{
TAMList& GetList(const void* Value)
{
    // The checked cast catches a cell that holds another kind of backing object. The reference
    // returned is into that object and ends with it.
    auto* Backing = dynamic_cast<TAMListBackingTAMObjectClass*>(GetBacking(Value));
    HVAssertText(Backing, "LBO");
    return Backing->List;
}
}

HVString ListTAMTypeClass::FormatValue(const void* Value, const HVString& Format) const
{
    return GetList(Value).ToText(Format);
}

void ListTAMTypeClass::ParseValue(const HVString& Text, void* Value) const
{
    GetList(Value).FromText(Text);
}

HVString ListTAMTypeClass::FormatExactValue(const void* Value) const
{
    return GetList(Value).ToExactText();
}

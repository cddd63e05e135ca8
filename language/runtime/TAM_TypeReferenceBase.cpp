/*
 * Supplies what a type class inherits when it does not override an operation. The yes-or-no
 * questions about a type's kind and abilities answer false, so a derived class states only what
 * holds for it, while operations without a usable default assert. Members are found by lower-cased
 * name along a chain of tables. The evaluating comparisons build a node with the type's own
 * generator, run it at once on the value stack and delete it, so they follow the same rules as
 * compiled code.
 */
#include "language/runtime/TAM_TypeReferenceBase.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_Type.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StringStream.h"

#include <cstring>
#include <memory>
#include <new>

// ---- Member tables -----------------------------------------------------------------------------------------

void TypeMemberSymbolTable::AddMember(const HVString& Name, IdentifierInfo* Info, int Line, int Column)
{
    // Lower-casing here and in LookupMember makes names case-insensitive: Width and WIDTH clash.
    // Only this table is checked, so a name that a parent holds can be added and then hides the
    // parent's entry.
    const HVString Key = Name.GetLowerCase();
    if (Members.ContainsKey(Key))
        TAMRaiseCompilerError(37, Line, Column, Key);
    Members.Insert(Key, Info);
}

IdentifierInfo* TypeMemberSymbolTable::LookupMember(const HVString& Name) const
{
    IdentifierInfo* Info = nullptr;
    if (Members.Lookup(Name.GetLowerCase(), Info))
        return Info;
    // The nearest table wins. The chain of parents must end in null, or a search for an unknown
    // name would not end.
    return Parent ? Parent->LookupMember(Name) : nullptr;
}

HVString TAMFormatValueText(const HVString& Format, const std::function<void(HVTextStreamFormatter&)>& Write)
{
    HVStringStream Stream;
    // The format has to be in place before Write runs; a null format leaves the stream's defaults.
    if (Format.IsNotNull())
        Stream << HVSetFormat(Format);
    Write(Stream);
    return Stream;
}

// ---- Defaults of the type classes --------------------------------------------------------------------------

TAMTypeReferenceBase::~TAMTypeReferenceBase() = default;

// Enough for type classes without state of their own, since TAMType::operator== has already
// matched the run-time classes: two separate Void objects are equal. A class whose objects can
// differ, by a parameter for example, must override this.
bool TAMTypeReferenceBase::IsEqual(const TAMTypeReferenceBase*) const { return true; }
TypeMemberSymbolTable* TAMTypeReferenceBase::GetMemberSymbolTable() const { return nullptr; }

void TAMTypeReferenceBase::AddMember(const HVString& Name, IdentifierInfo* Info, int Line, int Column)
{
    TypeMemberSymbolTable* Table = GetMemberSymbolTable();
    // Adding needs a table, whereas LookupMember treats a type without one as having no members.
    HVAssertText(Table, "SymbolTable");
    if (Table)
        Table->AddMember(Name, Info, Line, Column);
}

IdentifierInfo* TAMTypeReferenceBase::LookupMember(const HVString& Name) const
{
    TypeMemberSymbolTable* Table = GetMemberSymbolTable();
    return Table ? Table->LookupMember(Name) : nullptr;
}

// A size of 0 or less counts as 1, so storage passed in must have room for at least one byte even
// then.
void* TAMTypeReferenceBase::ConstructValue(void* Storage) const
{
    // A value held on the value stack starts as all zero bytes: 0, 0.0, false, the first One Of value.
    const size_t Size = static_cast<size_t>(GetSize() > 0 ? GetSize() : 1);
    if (!Storage)
        Storage = ::operator new(Size);
    std::memset(Storage, 0, Size);
    return Storage;
}

void TAMTypeReferenceBase::DestroyValue(void* Storage, bool FreeStorage) const
{
    // Matches the ::operator new in ConstructValue, so FreeStorage must be false for storage
    // obtained in another way. Nothing is released inside the value itself; a type whose values
    // own something must override this.
    if (FreeStorage)
        ::operator delete(Storage);
}

bool TAMTypeReferenceBase::IsBackingType() const { return false; }
PrefixEXENode* TAMTypeReferenceBase::CreateTemporaryNode(int) const { return nullptr; }

void TAMTypeReferenceBase::GenerateReserveStackSpace(int) const
{
    // Pushes a node for the code being compiled; SP itself does not move here.
    EXENodeStack.Push(new IncSPEXENode(GetSize()));
}

void TAMTypeReferenceBase::GenerateConvertToTemporary(int) const {}
bool TAMTypeReferenceBase::IsNumericType() const { return false; }
bool TAMTypeReferenceBase::IsIntegerType() const { return false; }
bool TAMTypeReferenceBase::IsFloatType() const { return false; }
bool TAMTypeReferenceBase::IsFloatWithUnitsType() const { return false; }
bool TAMTypeReferenceBase::IsDimensionless() const { return false; }
bool TAMTypeReferenceBase::IsOneOfType() const { return false; }
bool TAMTypeReferenceBase::IsOrdinalType() const { return false; }
bool TAMTypeReferenceBase::IsStringType() const { return false; }
bool TAMTypeReferenceBase::IsClassType() const { return false; }
bool TAMTypeReferenceBase::IsTemplateType() const { return false; }
bool TAMTypeReferenceBase::IsSpecialType() const { return false; }
bool TAMTypeReferenceBase::IsListType() const { return false; }

int TAMTypeReferenceBase::GetNumTemplateParameters() const
{
    HVAssert(false);
    return 0;
}

TAMType TAMTypeReferenceBase::GetFirstTemplateParameter() const
{
    HVAssert(false);
    return VoidTAMType;
}

TAMType TAMTypeReferenceBase::GetSecondTemplateParameter() const
{
    HVAssert(false);
    return VoidTAMType;
}

bool TAMTypeReferenceBase::CanPerformFormattedIO() const { return false; }

void TAMTypeReferenceBase::CheckFormattedIO() const
{
    // A type class knows no source position, so the error is raised without line and column.
    if (!CanPerformFormattedIO())
        TAMRaiseCompilerError(16, TAMNoLine, TAMNoColumn, GetName());
}

void TAMTypeReferenceBase::GenerateWrite(const HVString&) const { HVAssert(false); }
bool TAMTypeReferenceBase::CanBeEquated() const { return false; }
bool TAMTypeReferenceBase::CanBeOrdered() const { return false; }
void TAMTypeReferenceBase::GenerateEQ() const { HVAssert(false); }
void TAMTypeReferenceBase::GenerateNE() const { HVAssert(false); }
void TAMTypeReferenceBase::GenerateLT() const { HVAssert(false); }
void TAMTypeReferenceBase::GenerateGT() const { HVAssert(false); }
void TAMTypeReferenceBase::GenerateLE() const { HVAssert(false); }
void TAMTypeReferenceBase::GenerateGE() const { HVAssert(false); }
void TAMTypeReferenceBase::GeneratePred() const { HVAssert(false); }
void TAMTypeReferenceBase::GenerateSucc() const { HVAssert(false); }
void TAMTypeReferenceBase::GenerateLoad(const TAMGenericPointer&) const { HVAssert(false); }

void TAMTypeReferenceBase::GenerateLoadAddress(const TAMGenericPointer& Pointer) const
{
    // MakeFrameRelative(8, 0) leads to the relative node with offset 8, and MakeFrameRelative(8,
    // 2) to the nested node with level 2 and offset 8.
    switch (Pointer.GetCategory())
    {
    case pcAbsolute: EXENodeStack.Push(new LoadAbsoluteAddressEXENode(Pointer.GetAbsoluteAddress())); break;
    case pcRelative: EXENodeStack.Push(new LoadRelativeAddressEXENode(Pointer.GetOffset())); break;
    case pcNested:
        EXENodeStack.Push(new LoadNestedAddressEXENode(Pointer.GetNestLevel(), Pointer.GetOffset()));
        break;
    }
}

void TAMTypeReferenceBase::GenerateAssign() const { HVAssert(false); }
void TAMTypeReferenceBase::GenerateConstant(bool) const { HVAssert(false); }

bool TAMTypeReferenceBase::GenerateConversion(const TAMType& Target, int) const
{
    // No converting node is pushed for Any. Any other target is refused, even one equal to this
    // type, unless a derived class overrides this.
    return Target == AnyTAMType;
}

bool TAMTypeReferenceBase::IsTypeOf(const TAMTypeReferenceBase*) const
{
    HVAssert(false);
    return false;
}

namespace
{
// Compares the two values the caller pushed with the comparison node the type generates over two no-ops.
bool EvaluateComparison(const TAMTypeReferenceBase& Type, void (TAMTypeReferenceBase::*Generate)() const)
{
    // The generator expects two operand nodes on the node stack. The operand values already lie on
    // the value stack, so no-ops take the places of the nodes that would have pushed them.
    EXENodeStack.Push(new NoOpEXENode);
    EXENodeStack.Push(new NoOpEXENode);
    (Type.*Generate)();
    // Popping leaves the node stack as it was before the call, and the unique_ptr deletes the
    // comparison even when Execute throws.
    std::unique_ptr<EXENode> Comparison(EXENodeStack.Pop());
    Comparison->Execute();
    // The result is a one-byte Boolean. With the integers 3 and then 5 pushed, EvaluateLT replaces
    // their 8 bytes by one nonzero byte, pops it and returns true, with SP back below both
    // operands.
    return TAMPop<TAMByte>() != 0;
}
}

bool TAMTypeReferenceBase::EvaluateEQ() const
{
    return EvaluateComparison(*this, &TAMTypeReferenceBase::GenerateEQ);
}

bool TAMTypeReferenceBase::EvaluateLT() const
{
    return EvaluateComparison(*this, &TAMTypeReferenceBase::GenerateLT);
}

void TAMTypeReferenceBase::PushValue(const void*) const { HVAssert(false); }
void TAMTypeReferenceBase::PopValue(void*) const { HVAssert(false); }

HVString TAMTypeReferenceBase::FormatValue(const void*, const HVString&) const
{
    HVAssert(false);
    return HVString();
}

void TAMTypeReferenceBase::ParseValue(const HVString&, void*) const { HVAssert(false); }

HVString TAMTypeReferenceBase::FormatExactValue(const void* Value) const
{
    // Right only where the unformatted text loses nothing; a type whose plain text rounds its
    // values must override this.
    return FormatValue(Value, HVString());
}

TAMClassInfo* TAMTypeReferenceBase::GetClassInfo() const
{
    HVAssert(false);
    return nullptr;
}

InstanceVMT* TAMTypeReferenceBase::CreateInstance() const
{
    HVAssert(false);
    return nullptr;
}

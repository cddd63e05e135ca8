// The operations that move a slot entry between its definitions: a user value, the undefined value, a typed text,
// the instance's own source code, the class default; and the copy of an entry into a new instance. Every change
// first invalidates the entry and everything computed from it.
#include "language/runtime/TAM_SlotMember.h"

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CompilerServices.h"
#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_TemporaryValue.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"

bool TAMIsUndefinedText(const HVString& Text)
{
    return TAMGetCompilerServices().IsUndefinedText(Text);
}

void SlotClassMemberInfo::RefuseChangeWhileComputing(const SlotVMTEntry& Entry) const
{
    // The running computation still executes the entry's code and will store its own result.
    if (IsBeingComputed(Entry))
        TAMRaiseCompilerError(138, TAMNoLine, TAMNoColumn, GetQualifiedName());
}

void SlotClassMemberInfo::ReplaceCode(SlotVMTEntry& Entry, EXENode* New)
{
    if (IsBeingComputed(Entry))
    {
        DeleteOwnCode(New);
        RefuseChangeWhileComputing(Entry);
    }
    Invalidate(Entry, nullptr);
    DeleteSlotCache(Entry);
    Entry.Cache = nullptr;
    delete Entry.SourceCode;
    Entry.SourceCode = nullptr;
    DeleteOwnCode(Entry.CompiledMethodCode);
    Entry.CompiledMethodCode = New;
}

void SlotClassMemberInfo::SetSlot(SlotVMTEntry& Entry, bool FromLanguage)
{
    RefuseChangeWhileComputing(Entry);
    HVAssertText(GetTAMType() != VoidTAMType, "SlotType != VoidTAMType");
    EXENode* Value = BuildValueNode(!FromLanguage and ObjectRef == 1);
    ReplaceCode(Entry, Value);
    Entry.Cache = Value;
}

void SlotClassMemberInfo::SetSlotToUndefined(SlotVMTEntry& Entry)
{
    RefuseChangeWhileComputing(Entry);
    EXENode* Undefined = new ThrowUndefinedWithStackFrameRecordedEXENode(ParentDecNode);
    ReplaceCode(Entry, Undefined);
    Entry.Cache = Undefined;
}

void SlotClassMemberInfo::SetSlotFromText(SlotVMTEntry& Entry, const HVString& Text, bool KeepText,
                                          bool FromLanguage)
{
    RefuseChangeWhileComputing(Entry);
    if (TAMIsUndefinedText(Text))
        SetSlotToUndefined(Entry);
    else
    {
        const TAMType SlotType = GetTAMType();
        const TAMTemporaryValue Value(SlotType);
        SlotType.ParseValue(Text, Value.Get());
        const TAMSavedStackPointers Saved;
        const auto RestoreOnFailure = HVOnUnwinding([&Saved] { Saved.Restore(); });
        SlotType.PushValue(Value.Get());
        SetSlot(Entry, FromLanguage);
    }
    HVAssertText(Entry.SourceCode == nullptr, "P->SourceCode == NULL");
    if (KeepText)
        Entry.SourceCode = new HVString(Text);
}

void SlotClassMemberInfo::SetSlotSourceCode(SlotVMTEntry& Entry, const HVString& Source,
                                            TAMClassInfo* ContainingClass)
{
    RefuseChangeWhileComputing(Entry);
    HVAssertText(ContainingClass and DefiningClass and ContainingClass->IsTypeOf(DefiningClass),
                 "ContainingInstanceClass->IsTypeOf (DefiningClass)");
    SetSlotCompiledSource(Entry, TAMGetCompilerServices().CompileSlotSource(Source, ContainingClass, GetTAMType()),
                          Source);
}

void SlotClassMemberInfo::SetSlotCompiledSource(SlotVMTEntry& Entry, EXENode* Code, const HVString& Source)
{
    ReplaceCode(Entry, Code);
    Entry.SourceCode = new HVString(Source);
}

void SlotClassMemberInfo::ResetSlot(SlotVMTEntry& Entry)
{
    EXENode* ClassDefault = GetCompiledBodyHead();
    if (Entry.CompiledMethodCode == ClassDefault)
        return;
    ReplaceCode(Entry, ClassDefault);
}

void SlotClassMemberInfo::CopyVMTEntry(TAMByte* SourcePlace, TAMByte* DestinationPlace,
                                       TAMClassInfo* DestinationClass)
{
    HVAssertText(SourcePlace, "SourceP");
    InitVMTEntry(DestinationPlace);
    if (!SourcePlace)
        return;
    SlotVMTEntry& Source = AsEntry(SourcePlace);
    SlotVMTEntry& Destination = AsEntry(DestinationPlace);
    switch (GetSlotEntryState(Source))
    {
    case 2:
    case 3: SetSlotSourceCode(Destination, *Source.SourceCode, DestinationClass); break;
    case 4:
        if (IsUndefinedNode(Source.CompiledMethodCode))
            SetSlotToUndefined(Destination);
        else
        {
            // The user value's code writes the value into a temporary result location; set again from there,
            // an object of a copy-option slot is copied once more.
            const TAMType SlotType = GetTAMType();
            const TAMTemporaryValue Value(SlotType);
            const TAMSavedStackPointers Saved;
            const auto Restore = HVOnScopeExit([&Saved] { Saved.Restore(); });
            SlotType.PushValue(Value.Get());
            TAMPush<void*>(nullptr);
            BP = SP;
            TAMRunAbsorbingReturn(Source.CompiledMethodCode);
            SP -= TAMPointerCellSize;
            SetSlot(Destination, false);
        }
        break;
    case 5: SetSlotFromText(Destination, *Source.SourceCode, true, false); break;
    default: break;   // the class default; a cached value is not copied
    }
}

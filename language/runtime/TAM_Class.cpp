/*
 * Keeps a class's links in the class tree, its members by index and by name, and a linked list of
 * its instances, and supplies the iterators over them. A member name is lower-cased and looked up
 * in MemberVMTIndexes, and the index found there selects the place in Members. InheritMembers
 * replaces array, map, count and table size together, so it has to come before the class's own
 * AddMember and ReplaceMember calls. The instance iterator takes its classes from a
 * TAMClassInfoIterator, which gathers them through CollectSubclasses when it is built.
 */
#include "language/runtime/TAM_Class.h"

#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Declaration.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_SlotMember.h"
#include "lib/core/HV_Debug.h"

namespace
{
// Members grow their array by this many places at a time.
constexpr int MemberArrayIncrement = 10;
constexpr int MemberNameMapBuckets = 37;
}

// ---- TAMClassInfo ----------------------------------------------------------------------------------------------

TAMClassInfo::TAMClassInfo() : MemberVMTIndexes(MemberNameMapBuckets) {}

TAMClassInfo::~TAMClassInfo() = default;

HVString TAMClassInfo::GetName() const
{
    HVAssert(ParentDecNode);
    return ParentDecNode ? ParentDecNode->GetName() : HVString();
}

const HVString& TAMClassInfo::GetLabel()
{
    if (Label.IsNull())
        Label = GetName();
    return Label;
}

bool TAMClassInfo::IsSuperclassOf(const TAMClassInfo* Other) const
{
    // The walk starts above Other, which keeps a class from being its own superclass. With C below
    // B below A, asking A about C visits B, then A, and answers true. A null Other gives false.
    for (const TAMClassInfo* Class = Other ? Other->Superclass : nullptr; Class; Class = Class->Superclass)
    {
        if (Class == this)
            return true;
    }
    return false;
}

void TAMClassInfo::AddSubclass(TAMClassInfo* Subclass)
{
    Subclasses.Append(Subclass);
    ++NumSubclasses;
    SubclassesSorted = false;
}

void TAMClassInfo::RemoveSubclass(TAMClassInfo* Subclass)
{
    // Without this test an unlisted class would still lower NumSubclasses.
    if (!Subclasses.Contains(Subclass))
        return;
    Subclasses.Remove(Subclass);
    --NumSubclasses;
}

HVReadOnlyIterator<TAMClassInfo*> TAMClassInfo::GetSubclassIterator()
{
    // Sorting waits until the list is walked, so a run of AddSubclass calls costs one sort. Order
    // is read only then and has to be set by that time.
    if (!SubclassesSorted)
    {
        Subclasses.Sort([](TAMClassInfo* A, TAMClassInfo* B) { return A->Order < B->Order; });
        SubclassesSorted = true;
    }
    return Subclasses.GetReadOnlyIterator();
}

void TAMClassInfo::InheritMembers(const TAMClassInfo& Super)
{
    Members = Super.Members;
    MemberVMTIndexes = Super.MemberVMTIndexes;
    NumMembers = Super.NumMembers;
    VMTSize = Super.VMTSize;
}

void TAMClassInfo::InheritClassOptions(const TAMClassInfo& Super)
{
    Icon = Super.Icon;
    Order = Super.Order;
    Root = Super.Root;
    UserLevel = Super.UserLevel;
}

ClassMemberInfo* TAMClassInfo::GetMember(int MemberVMTIndex) const
{
    HVAssert(MemberVMTIndex < GetNumMembers());
    return Members[MemberVMTIndex];
}

ClassMemberInfo* TAMClassInfo::FindMember(const HVString& Name) const
{
    long Index = 0;
    if (!MemberVMTIndexes.Lookup(Name.GetLowerCase(), Index))
        return nullptr;
    return Members[static_cast<int>(Index)];
}

SlotClassMemberInfo* TAMClassInfo::GetSlotMember(const HVString& Name) const
{
    ClassMemberInfo* Member = FindMember(Name);
    auto* SCMI = Member and Member->IsSlotMember() ? static_cast<SlotClassMemberInfo*>(Member) : nullptr;
    HVAssert(SCMI);
    return SCMI;
}

HVString TAMClassInfo::GetMemberName(int MemberVMTIndex) const
{
    HVAssert((0 <= MemberVMTIndex) and (MemberVMTIndex < GetNumMembers()));
    for (auto Pair = MemberVMTIndexes.GetReadOnlyIterator(); Pair.IsValid(); Pair.Advance())
    {
        if (Pair->Value == MemberVMTIndex)
            return Pair->Key;
    }
    HVAssert(false);
    return HVString();
}

int TAMClassInfo::FindMemberIndex(const ClassMemberInfo* Member) const
{
    // Stops at NumMembers, as AddMember leaves spare places after it. A member that this class
    // overrides is not found, because ReplaceMember put another pointer in its place.
    for (int Index = 0; Index < NumMembers; ++Index)
        if (Members[Index] == Member)
            return Index;
    return -1;
}

HVString TAMClassInfo::DescribeSlot(const HVString& Name) const
{
    ClassMemberInfo* Member = FindMember(Name);
    if (!Member)
        return Name;
    // A member whose body is not compiled has no name of its own to stand for a missing label.
    const HVString Label = Member->Label.IsNotNull() or !Member->ParentDecNode ? Member->Label : Member->GetLabel();
    // Case is ignored here: for the name size, the label Size gives "Size", while the label Total
    // size gives "Total size" (size).
    if (Label.IsNull() or Label.Compare(Name, true) == 0)
        return "\"" + (Label.IsNull() ? Name : Label) + "\"";
    return "\"" + Label + "\" (" + Name + ")";
}

HVString TAMClassInfo::GetMemberName(const ClassMemberInfo* Member) const
{
    HVAssert(Member != NULL);
    int Index = FindMemberIndex(Member);
    // A -1 would pass the upper-bound assertion below. With 5 members an unknown one gets 5
    // instead, which fails the assertion and otherwise yields an empty string.
    if (Index < 0)
        Index = NumMembers;
    HVAssert(Index < GetNumMembers());
    return Index < NumMembers ? GetMemberName(Index) : HVString();
}

void TAMClassInfo::AddMember(const HVString& Name, ClassMemberInfo* Member)
{
    const HVString MemberName = Name.GetLowerCase();
    HVAssert(not MemberVMTIndexes.ContainsKey (MemberName));
    // The new member's index is the old count. With 10 places filled, the next member makes the
    // array 20 long and takes index 10.
    if (NumMembers == Members.GetLength())
        Members.Resize(NumMembers + MemberArrayIncrement);
    Members[NumMembers] = Member;
    MemberVMTIndexes.InsertOrReplace(MemberName, NumMembers);
    ++NumMembers;
}

void TAMClassInfo::ReplaceMember(const HVString& Name, ClassMemberInfo* Member)
{
    long Index = 0;
    if (!MemberVMTIndexes.Lookup(Name.GetLowerCase(), Index))
    {
        HVAssert(false);
        return;
    }
    Members[static_cast<int>(Index)] = Member;
}

// Compares NumBytes with the space left, so that no sum can overflow. With a pointer scale of 1
// the limit is 8192: at a VMTSize of 8176 a further 16 bytes still fit, but a slot entry of 24
// raises the error.
void TAMClassInfo::AddToVMTSize(int NumBytes)
{
    // Every member of every class must lie within the default instance's table (TAM_Instance).
    if (NumBytes > TAMMemberTableLimit - VMTSize)
        TAMRaiseCompilerError(76, TAMNoLine, TAMNoColumn);
    VMTSize += NumBytes;
}

InstanceVMT* TAMClassInfo::CreateInstance()
{
    return InstanceVMT::Create(this);
}

InstanceVMT* TAMClassInfo::CreateInstanceWithID(const TAMObjectID& ID)
{
    return InstanceVMT::CreateWithID(this, ID);
}

void TAMClassInfo::AddInstance(InstanceVMT* anInstance)
{
    // A listed instance is either the first or has a predecessor, so membership is known without
    // walking the list.
    HVAssertText(anInstance != FirstInstance and !anInstance->PreviousOfClass, "not Instances.Contains (anInstance)");
    anInstance->PreviousOfClass = LastInstance;
    anInstance->NextOfClass = nullptr;
    (LastInstance ? LastInstance->NextOfClass : FirstInstance) = anInstance;
    LastInstance = anInstance;
    ++NumInstances;
}

void TAMClassInfo::RemoveInstance(InstanceVMT* anInstance)
{
    HVAssertText(anInstance == FirstInstance or anInstance->PreviousOfClass, "LinkToDelete != NULL");
    if (anInstance != FirstInstance and !anInstance->PreviousOfClass)
        return;
    (anInstance->PreviousOfClass ? anInstance->PreviousOfClass->NextOfClass : FirstInstance) = anInstance->NextOfClass;
    (anInstance->NextOfClass ? anInstance->NextOfClass->PreviousOfClass : LastInstance) = anInstance->PreviousOfClass;
    // Has to follow the relinking, which reads both links. A leftover PreviousOfClass would make
    // the instance still look listed to AddInstance and RemoveInstance.
    anInstance->PreviousOfClass = anInstance->NextOfClass = nullptr;
    --NumInstances;
}

// ---- Iterators -------------------------------------------------------------------------------------------------

namespace
{
// Appends the subclasses of Class in subclass order, each followed by its descendants unless DirectOnly; counts
// them when Classes is null.
int CollectSubclasses(TAMClassInfo* Class, bool DirectOnly, HVArray<TAMClassInfo*>* Classes, int Index)
{
    // Index is the next free place and runs on through the recursion. If B has the child D and C
    // follows B, the order is B, D, C and the result 3; with DirectOnly it is B, C and 2.
    for (auto Subclass = Class->GetSubclassIterator(); Subclass.IsValid(); Subclass.Advance())
    {
        if (Classes)
            (*Classes)[Index] = *Subclass;
        ++Index;
        if (!DirectOnly)
            Index = CollectSubclasses(*Subclass, false, Classes, Index);
    }
    return Index;
}
}

TAMClassInfoIterator::TAMClassInfoIterator(TAMClassInfo* Root, bool DirectSubclassesOnly)
    : Classes(CollectSubclasses(Root, DirectSubclassesOnly, nullptr, 0))
{
    // The pass in the initializer only counted, to size the array; this one fills it.
    const int Index = CollectSubclasses(Root, DirectSubclassesOnly, &Classes, 0);
    HVAssert(Index == Classes.GetLength());
}

TAMClassInfo* TAMClassInfoIterator::GetNext()
{
    HVAssert(IsValid());
    return IsValid() ? Classes[Index++] : nullptr;
}

ClassInstanceIterator::ClassInstanceIterator(TAMClassInfo* aClass, bool OwnInstancesOnly)
    : Descendants(aClass, false), IncludeSubclasses(not OwnInstancesOnly), Current(aClass->GetFirstInstance())
{
    // From here on Current is null only when no instance is left to visit, which is all that
    // IsValid tests.
    SkipEmptyClasses();
}

void ClassInstanceIterator::SkipEmptyClasses()
{
    // Repeats because several classes in a row may have no instances. With OwnInstancesOnly the
    // loop never runs, so the walk ends with the class's own list.
    while (!Current and IncludeSubclasses and Descendants.IsValid())
        Current = Descendants.GetNext()->GetFirstInstance();
}

InstanceVMT* ClassInstanceIterator::GetNext()
{
    HVAssert(IsValid());
    if (!IsValid())
        return nullptr;
    InstanceVMT* Instance = Current;
    Current = Current->GetNextOfClass();
    SkipEmptyClasses();
    return Instance;
}

namespace
{
// The user's slot display order; members whose keys are equal are ordered by label, without regard to case.
bool ComesBefore(ClassMemberInfo* A, ClassMemberInfo* B)
{
    int KeyA = 0;
    int KeyB = 0;
    // For order 0, a DisplayOrder of 10 comes before 20, and two members at 9999 are decided by
    // label. Order 1 leaves both keys at 0, so the label alone decides.
    switch (TAMSlotDisplayOrder)
    {
    case 0:
        KeyA = A->DisplayOrder;
        KeyB = B->DisplayOrder;
        break;
    case 1: break;
    case 2:
        KeyA = A->UserLevel;
        KeyB = B->UserLevel;
        break;
    case 3:
        KeyA = A->ValueSource;
        KeyB = B->ValueSource;
        break;
    default: HVAssert(false); break;
    }
    if (KeyA != KeyB)
        return KeyA < KeyB;
    return A->GetLabel().Compare(B->GetLabel(), true) < 0;
}
}

ClassMemberIterator::ClassMemberIterator(const TAMClassInfo* aClass, bool SlotsOnly, int SortMode)
{
    for (int Index = 0; Index < aClass->GetNumMembers(); ++Index)
    {
        ClassMemberInfo* Member = aClass->GetMember(Index);
        if (!SlotsOnly or Member->IsSlotMember())
            Members.Append(Member);
    }
    // The sort puts members that compare equal in the reverse of their member-index order.
    if (SortMode == 0)
        Members.Sort(ComesBefore);
    else
        HVAssert(SortMode == 1);
    Position = Members.GetReadOnlyIterator();
}

ClassMemberInfo* ClassMemberIterator::GetNext()
{
    HVAssert(IsValid());
    if (!IsValid())
        return nullptr;
    ClassMemberInfo* Member = *Position;
    Position.Advance();
    return Member;
}

SlotClassMemberInfo* SlotClassMemberIterator::GetNext()
{
    // The cast holds because the constructor passes SlotsOnly as true, so the list contains only
    // members whose IsSlotMember answered true.
    return static_cast<SlotClassMemberInfo*>(ClassMemberIterator::GetNext());
}

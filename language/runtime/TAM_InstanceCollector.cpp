// The release of instances that only instances keep alive. Handles count references, so two objects whose slots
// refer to each other would outlive everything else that refers to them. The collector finds them the way a
// counted heap finds its cycles: it counts, for every live instance, the references that other instances hold on
// it (the values and cached values of their slot entries, and the lists those hold). An instance holding more
// references than that is kept by something outside (a variable, a host's handle, the value stack, a lock), and
// so is everything it reaches; the rest are kept only by each other and are released. A list body shared with a
// holder outside the instances counts as kept from outside in the same way. The same graph tells which instances
// the references of one such holder keep alone, when that holder's are set apart from the others.
#include "language/runtime/TAM_Instance.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_SlotEntry.h"
#include "language/runtime/TAM_SlotMember.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace
{
// The graph of what instances and list bodies refer to, in flat arrays: node I's references are the node numbers
// Targets[FirstTarget[I] .. FirstTarget[I + 1]). The instances are the first nodes, in the order of the live list;
// list bodies follow as they are found. A reference to an instance that is not live (one being built or copied:
// its maker holds it) is left out.
class InstanceGraph
{
public:
    explicit InstanceGraph(const HVArray<InstanceVMT*>& aLive) : Live(aLive)
    {
        const int NumLive = Live.GetLength();
        InstanceNumbers.reserve(NumLive);
        for (int Index = 0; Index < NumLive; ++Index)
            InstanceNumbers.emplace(Live[Index], Index);
        Nodes.resize(NumLive);
        for (int Index = 0; Index < NumLive; ++Index)
        {
            Nodes[Index].FirstTarget = Targets.size();
            AddInstanceReferences(Live[Index]);
        }
        // Lists reached only now are followed as they are found.
        for (size_t Next = 0; Next < Lists.size(); ++Next)
        {
            Nodes[NumLive + Next].FirstTarget = Targets.size();
            AddListReferences(Lists[Next]);
        }
    }

    // The instances that nothing outside the instances reaches.
    std::vector<InstanceVMT*> FindUnreachable()
    {
        MarkHeldOutside();
        std::vector<InstanceVMT*> Unreachable;
        for (int Index = 0; Index < Live.GetLength(); ++Index)
            if (!Nodes[Index].Reachable)
                Unreachable.push_back(Live[Index]);
        return Unreachable;
    }

    // The instances that nothing outside the instances reaches but the references of Holdings (the instance of
    // each, once per reference), and only through those.
    std::vector<InstanceVMT*> FindReachedOnlyThrough(const std::vector<InstanceVMT*>& Holdings)
    {
        std::vector<int> Held;
        for (InstanceVMT* Instance : Holdings)
        {
            const auto Found = InstanceNumbers.find(Instance);
            if (Found == InstanceNumbers.end())
                continue;
            Held.push_back(Found->second);
            ++Nodes[Found->second].HeldApart;
        }
        MarkHeldOutside();
        std::vector<int> Work;
        for (int Number : Held)
            Mark(Number, Work, &Node::ReachedApart);
        Spread(Work, &Node::ReachedApart);
        std::vector<InstanceVMT*> Reached;
        for (int Index = 0; Index < Live.GetLength(); ++Index)
            if (Nodes[Index].ReachedApart)
                Reached.push_back(Live[Index]);
        return Reached;
    }

private:
    struct Node
    {
        size_t FirstTarget = 0;
        int HeldByInstances = 0;
        // References of a holder outside the instances that FindReachedOnlyThrough sets apart.
        int HeldApart = 0;
        // Held from outside the instances, or reached from there.
        bool Reachable = false;
        // Not Reachable, but reached from the references set apart.
        bool ReachedApart = false;
    };

    // Marks Reachable what a holder outside the instances (other than those set apart) keeps, and what it reaches.
    void MarkHeldOutside()
    {
        const int NumLive = Live.GetLength();
        std::vector<int> Work;
        for (int Index = 0; Index < NumLive; ++Index)
            if (Live[Index]->GetReferenceCount() > Nodes[Index].HeldByInstances + Nodes[Index].HeldApart)
                Mark(Index, Work, &Node::Reachable);
        for (size_t Next = 0; Next < Lists.size(); ++Next)
            if (Lists[Next]->ReferenceCount > Nodes[NumLive + Next].HeldByInstances)
                Mark(NumLive + static_cast<int>(Next), Work, &Node::Reachable);
        Spread(Work, &Node::Reachable);
    }

    // Marks Flag on what the nodes of Work reach, up to the nodes already marked Reachable or Flag.
    void Spread(std::vector<int>& Work, bool Node::*Flag)
    {
        while (!Work.empty())
        {
            const int Number = Work.back();
            Work.pop_back();
            for (size_t Target = Nodes[Number].FirstTarget; Target < EndOfTargets(Number); ++Target)
                Mark(Targets[Target], Work, Flag);
        }
    }

    void Mark(int Number, std::vector<int>& Work, bool Node::*Flag)
    {
        Node& Marked = Nodes[Number];
        if (Marked.Reachable or Marked.*Flag)
            return;
        Marked.*Flag = true;
        Work.push_back(Number);
    }

    size_t EndOfTargets(int Number) const
    {
        return Number + 1 < static_cast<int>(Nodes.size()) ? Nodes[Number + 1].FirstTarget : Targets.size();
    }

    void AddTarget(int Number)
    {
        Targets.push_back(Number);
        ++Nodes[Number].HeldByInstances;
    }

    void AddObject(InstanceVMT* Object)
    {
        const auto Found = InstanceNumbers.find(Object);
        if (Found != InstanceNumbers.end())
            AddTarget(Found->second);
    }

    void AddList(const TAMListReference* Body)
    {
        const auto [Found, IsNew] = ListNumbers.try_emplace(Body, static_cast<int>(Nodes.size()));
        if (IsNew)
        {
            Lists.push_back(Body);
            Nodes.emplace_back();
        }
        AddTarget(Found->second);
    }

    // The exact classes are final, so comparing types is the cheaper equivalent of a dynamic_cast (this runs for
    // every node of every cached value after each action).
    void AddBackingReferences(const BackingTAMObjectClass* Backing)
    {
        if (typeid(*Backing) == typeid(TAMObjectBackingTAMObjectClass))
        {
            const auto* Object = static_cast<const TAMObjectBackingTAMObjectClass*>(Backing);
            if (!Object->Object.IsUndefined())
                AddObject(Object->Object.GetInstanceVMT());
        }
        else if (typeid(*Backing) == typeid(TAMListBackingTAMObjectClass))
            AddList(static_cast<const TAMListBackingTAMObjectClass*>(Backing)->List.GetBody());
    }

    // The values a cached value's tree holds: its constant nodes of objects and lists. Each node is asked by a
    // virtual call: comparing its type with typeid compares the types' names, a call into the C library.
    void AddTreeReferences(EXENode* Head)
    {
        TreeWork.assign(1, Head);
        while (!TreeWork.empty())
        {
            EXENode* Node = TreeWork.back();
            TreeWork.pop_back();
            if (const BackingTAMObjectClass* Held = Node->GetHeldBacking())
                AddBackingReferences(Held);
            for (int Index = 0; Index < Node->GetNumChildren(); ++Index)
                if (EXENode* Child = Node->GetChild(Index))
                    TreeWork.push_back(Child);
        }
    }

    // The slots of a class whose values may be or hold objects. A number, a text or a choice holds none: neither
    // its cached value (a constant of the slot's type) nor code compiled from source (no object can be written in
    // source) can, so their trees, most of a big case's, are not walked.
    const std::vector<ClassMemberInfo*>& SlotsThatMayHoldObjects(TAMClassInfo* Class)
    {
        const auto [Found, IsNew] = ClassSlots.try_emplace(Class);
        if (IsNew)
            for (int Index = 0; Index < Class->GetNumMembers(); ++Index)
            {
                ClassMemberInfo* Member = Class->GetMember(Index);
                if (not Member->IsSlotMember())
                    continue;
                const TAMType Type = Member->GetTAMType();
                if (not(Type.IsNumericType() or Type.IsStringType() or Type.IsOrdinalType()))
                    Found->second.push_back(Member);
            }
        return Found->second;
    }

    // The references of an instance's slot entries; the class's own code belongs to the declarations, not to it.
    void AddInstanceReferences(InstanceVMT* Instance)
    {
        for (ClassMemberInfo* Member : SlotsThatMayHoldObjects(Instance->GetClass()))
        {
            // A value, the user's or a computed one, is held by the entry's cache: a node that assigns a constant
            // (for a user value the cache is the code itself). Code compiled from an instance's own source holds
            // no objects, and code trees may reach routines they call.
            const SlotVMTEntry& Entry = SlotClassMemberInfo::AsEntry(Instance->GetEntry(Member));
            if (Entry.Cache)
                AddTreeReferences(Entry.Cache);
        }
    }

    void AddListReferences(const TAMListReference* Body)
    {
        if (!Body->ElementType.IsClassType() and !Body->ElementType.IsListType())
            return;
        for (TAMListLink* Link = Body->Head; Link; Link = Link->Next)
            AddBackingReferences(*static_cast<BackingTAMObjectClass* const*>(Link->GetValue()));
    }

    const HVArray<InstanceVMT*>& Live;
    std::unordered_map<const InstanceVMT*, int> InstanceNumbers;
    std::unordered_map<const TAMListReference*, int> ListNumbers;
    std::unordered_map<const TAMClassInfo*, std::vector<ClassMemberInfo*>> ClassSlots;
    std::vector<const TAMListReference*> Lists;
    std::vector<Node> Nodes;
    std::vector<int> Targets;
    std::vector<EXENode*> TreeWork;
};
} // namespace

int InstanceVMT::ReleaseUnreachableInstances()
{
    // Running code holds values on the value stack that no count sees; a lock holds everything anyway.
    if (TAMGetCallDepth() > 0 or AreInstancesLocked())
        return 0;
    const HVArray<InstanceVMT*> Live = GetLiveInstances();
    const std::vector<InstanceVMT*> Unreachable = InstanceGraph(Live).FindUnreachable();
    // Each stays alive until all have dropped what they hold, so none is destroyed half-emptied.
    for (InstanceVMT* Instance : Unreachable)
        Instance->AddReference();
    for (InstanceVMT* Instance : Unreachable)
        Instance->ReleaseSlotEntries();
    for (InstanceVMT* Instance : Unreachable)
        Instance->DropReference();
    return static_cast<int>(Unreachable.size());
}

std::vector<InstanceVMT*> InstanceVMT::FindInstancesKeptOnlyBy(const std::vector<InstanceVMT*>& Holdings)
{
    if (Holdings.empty())
        return {};
    const HVArray<InstanceVMT*> Live = GetLiveInstances();
    return InstanceGraph(Live).FindReachedOnlyThrough(Holdings);
}

void InstanceVMT::ReleaseSlotEntries()
{
    for (int Index = 0; Index < Class->GetNumMembers(); ++Index)
    {
        ClassMemberInfo* Member = Class->GetMember(Index);
        if (!Member->IsSlotMember())
            continue;
        Member->DestroyVMTEntry(GetEntry(Member));
        if (Member->FindCompiledBodyHead())
            Member->InitVMTEntry(GetEntry(Member));
    }
}

// The release of instances that only instances keep alive. Handles count references, so two objects whose slots
// refer to each other would outlive everything else that refers to them. The collector finds them the way a
// counted heap finds its cycles: it counts, for every live instance, the references that other instances hold on
// it (the values and cached values of their slot entries, and the lists those hold). An instance holding more
// references than that is kept by something outside (a variable, a host's handle, the value stack, a lock), and
// so is everything it reaches; the rest are kept only by each other and are released. A list body shared with a
// holder outside the instances counts as kept from outside in the same way. The same graph, made over what one
// such holder's references reach, tells which instances they keep alone, when they are set apart from the others.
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
// Targets[Nodes[I].FirstTarget .. Nodes[I + 1].FirstTarget). Over every live instance, the instances are the first
// nodes, in the order of the live list, and list bodies follow as they are found; a reference to an instance that
// is not live (one being built or copied: its maker holds it) is left out. Over what some instances reach, nodes
// are numbered as they are found.
class InstanceGraph
{
public:
    // Every live instance and what they hold.
    explicit InstanceGraph(const HVArray<InstanceVMT*>& Live) : TakesInstancesAsFound(false)
    {
        InstanceNumbers.reserve(Live.GetLength());
        for (int Index = 0; Index < Live.GetLength(); ++Index)
            AddInstanceNode(Live[Index]);
        AddReferencesOfEveryNode();
    }

    // The given instances and what they reach, and nothing else: an instance of it that something else holds too
    // counts as held from outside. Once unreachable instances have been released, that tells as much of them as
    // the graph of every instance, and it is at most as big.
    struct ReachedFromTag
    {
    };
    static constexpr ReachedFromTag ReachedFrom{};
    InstanceGraph(const std::vector<InstanceVMT*>& Instances, ReachedFromTag) : TakesInstancesAsFound(true)
    {
        for (InstanceVMT* Instance : Instances)
            if (InstanceNumbers.find(Instance) == InstanceNumbers.end())
                AddInstanceNode(Instance);
        AddReferencesOfEveryNode();
    }

    // The instances that nothing outside the instances reaches.
    std::vector<InstanceVMT*> FindUnreachable()
    {
        MarkHeldOutside();
        std::vector<InstanceVMT*> Unreachable;
        for (const Node& Each : Nodes)
            if (Each.Instance and !Each.Reachable)
                Unreachable.push_back(Each.Instance);
        return Unreachable;
    }

    // The instances that nothing outside the instances reaches but the references of Holdings (the instance of
    // each, once per reference), and only through those. The graph is the one made from Holdings (ReachedFrom).
    std::vector<InstanceVMT*> FindReachedOnlyThrough(const std::vector<InstanceVMT*>& Holdings)
    {
        std::vector<int> Held;
        for (InstanceVMT* Instance : Holdings)
        {
            Held.push_back(InstanceNumbers.at(Instance));
            ++Nodes[Held.back()].HeldApart;
        }
        MarkHeldOutside();
        std::vector<int> Work;
        for (int Number : Held)
            Mark(Number, Work, &Node::ReachedApart);
        Spread(Work, &Node::ReachedApart);
        std::vector<InstanceVMT*> Reached;
        for (const Node& Each : Nodes)
            if (Each.Instance and Each.ReachedApart)
                Reached.push_back(Each.Instance);
        return Reached;
    }

private:
    // An instance or a list body.
    struct Node
    {
        InstanceVMT* Instance = nullptr;
        const TAMListReference* List = nullptr;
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
        std::vector<int> Work;
        for (size_t Number = 0; Number < Nodes.size(); ++Number)
        {
            const Node& Each = Nodes[Number];
            const int References = Each.Instance ? Each.Instance->GetReferenceCount() : Each.List->ReferenceCount;
            if (References > Each.HeldByInstances + Each.HeldApart)
                Mark(static_cast<int>(Number), Work, &Node::Reachable);
        }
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

    // The new node's number.
    int AddInstanceNode(InstanceVMT* Instance)
    {
        const int Number = static_cast<int>(Nodes.size());
        InstanceNumbers.emplace(Instance, Number);
        Nodes.emplace_back().Instance = Instance;
        return Number;
    }

    // Node by node, in their order: the nodes that their references add on the way come in turn.
    void AddReferencesOfEveryNode()
    {
        for (size_t Number = 0; Number < Nodes.size(); ++Number)
        {
            // Adding references adds nodes, which may move them.
            InstanceVMT* const Instance = Nodes[Number].Instance;
            const TAMListReference* const List = Nodes[Number].List;
            Nodes[Number].FirstTarget = Targets.size();
            if (Instance)
                AddInstanceReferences(Instance);
            else
                AddListReferences(List);
        }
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
        else if (TakesInstancesAsFound)
            AddTarget(AddInstanceNode(Object));
    }

    void AddList(const TAMListReference* Body)
    {
        const auto [Found, IsNew] = ListNumbers.try_emplace(Body, static_cast<int>(Nodes.size()));
        if (IsNew)
            Nodes.emplace_back().List = Body;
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

    // Over what some instances reach: an instance not yet a node becomes one as it is found.
    const bool TakesInstancesAsFound;
    std::unordered_map<const InstanceVMT*, int> InstanceNumbers;
    std::unordered_map<const TAMListReference*, int> ListNumbers;
    std::unordered_map<const TAMClassInfo*, std::vector<ClassMemberInfo*>> ClassSlots;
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
    // Instances the holdings do not reach, they cannot keep: a few holdings need no graph of a whole big case.
    return InstanceGraph(Holdings, InstanceGraph::ReachedFrom).FindReachedOnlyThrough(Holdings);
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

// The release of instances that only instances keep alive. Handles count references, so two objects whose slots
// refer to each other would outlive everything else that refers to them. The collector finds them the way a
// counted heap finds its cycles: it counts, for every live instance, the references that other instances hold on
// it (the values and cached values of their slot entries, and the lists those hold). An instance holding more
// references than that is kept by something outside (a variable, a host's handle, the value stack, a lock), and
// so is everything it reaches; the rest are kept only by each other and are released. A list body shared with a
// holder outside the instances counts as kept from outside in the same way.
#include "language/runtime/TAM_Instance.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_CallNodes.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_SlotEntry.h"
#include "language/runtime/TAM_SlotMember.h"

#include <unordered_map>
#include <vector>

namespace
{
// What one instance or one list body refers to.
struct References
{
    std::vector<InstanceVMT*> Objects;
    std::vector<const TAMListReference*> Lists;
};

void AddBackingReferences(const BackingTAMObjectClass* Backing, References& Found)
{
    if (const auto* Object = dynamic_cast<const TAMObjectBackingTAMObjectClass*>(Backing))
    {
        if (!Object->Object.IsUndefined())
            Found.Objects.push_back(Object->Object.GetInstanceVMT());
    }
    else if (const auto* List = dynamic_cast<const TAMListBackingTAMObjectClass*>(Backing))
        Found.Lists.push_back(List->List.GetBody());
}

// The values a cached value's tree holds: its constant nodes of objects and lists.
void AddTreeReferences(EXENode* Head, References& Found)
{
    std::vector<EXENode*> Work{Head};
    while (!Work.empty())
    {
        EXENode* Node = Work.back();
        Work.pop_back();
        if (const auto* Constant = dynamic_cast<const BackingConstantEXENode*>(Node))
            AddBackingReferences(Constant->GetBacking(), Found);
        for (int Index = 0; Index < Node->GetNumChildren(); ++Index)
            if (EXENode* Child = Node->GetChild(Index))
                Work.push_back(Child);
    }
}

// The references of an instance's slot entries; the class's own code belongs to the declarations, not to it.
References InstanceReferences(InstanceVMT* Instance)
{
    References Found;
    const TAMClassInfo* Class = Instance->GetClass();
    for (int Index = 0; Index < Class->GetNumMembers(); ++Index)
    {
        ClassMemberInfo* Member = Class->GetMember(Index);
        if (!Member->IsSlotMember())
            continue;
        // A value, the user's or a computed one, is held by the entry's cache: a node that assigns a constant
        // (for a user value the cache is the code itself). Code compiled from an instance's own source holds no
        // objects (no object can be written in source), and code trees may reach routines they call.
        const SlotVMTEntry& Entry = SlotClassMemberInfo::AsEntry(Instance->GetEntry(Member));
        if (Entry.Cache)
            AddTreeReferences(Entry.Cache, Found);
    }
    return Found;
}

References ListReferences(const TAMListReference* Body)
{
    References Found;
    if (!Body->ElementType.IsClassType() and !Body->ElementType.IsListType())
        return Found;
    for (TAMListLink* Link = Body->Head; Link; Link = Link->Next)
        AddBackingReferences(*static_cast<BackingTAMObjectClass* const*>(Link->GetValue()), Found);
    return Found;
}

struct GraphNode
{
    References Refers;
    int HeldByInstances = 0;
    bool Reachable = false;
};

class InstanceGraph
{
public:
    explicit InstanceGraph(const HVArray<InstanceVMT*>& aLive) : Live(aLive)
    {
        for (int Index = 0; Index < Live.GetLength(); ++Index)
            Instances[Live[Index]];
        for (auto& [Instance, Node] : Instances)
            Node.Refers = InstanceReferences(Instance);
        for (auto& [Instance, Node] : Instances)
            Count(Node.Refers);
        // Lists reached only now are counted as they are found.
        for (size_t Next = 0; Next < ListOrder.size(); ++Next)
            Count(Lists[ListOrder[Next]].Refers);
    }

    // The instances that nothing outside the instances reaches.
    std::vector<InstanceVMT*> FindUnreachable()
    {
        std::vector<const References*> Work;
        for (auto& [Instance, Node] : Instances)
            if (Instance->GetReferenceCount() > Node.HeldByInstances)
                Mark(Node, Work);
        for (auto& [Body, Node] : Lists)
            if (Body->ReferenceCount > Node.HeldByInstances)
                Mark(Node, Work);
        while (!Work.empty())
        {
            const References* Refers = Work.back();
            Work.pop_back();
            for (InstanceVMT* Object : Refers->Objects)
            {
                const auto Found = Instances.find(Object);
                if (Found != Instances.end())
                    Mark(Found->second, Work);
            }
            for (const TAMListReference* Body : Refers->Lists)
                Mark(Lists[Body], Work);
        }
        std::vector<InstanceVMT*> Unreachable;
        for (int Index = 0; Index < Live.GetLength(); ++Index)
            if (!Instances[Live[Index]].Reachable)
                Unreachable.push_back(Live[Index]);
        return Unreachable;
    }

private:
    void Count(const References& Refers)
    {
        for (InstanceVMT* Object : Refers.Objects)
        {
            // One being built or copied is no candidate: its maker holds it.
            const auto Found = Instances.find(Object);
            if (Found != Instances.end())
                ++Found->second.HeldByInstances;
        }
        for (const TAMListReference* Body : Refers.Lists)
        {
            const auto [Found, IsNew] = Lists.try_emplace(Body);
            if (IsNew)
            {
                Found->second.Refers = ListReferences(Body);
                ListOrder.push_back(Body);
            }
            ++Found->second.HeldByInstances;
        }
    }

    static void Mark(GraphNode& Node, std::vector<const References*>& Work)
    {
        if (Node.Reachable)
            return;
        Node.Reachable = true;
        Work.push_back(&Node.Refers);
    }

    const HVArray<InstanceVMT*>& Live;
    std::unordered_map<InstanceVMT*, GraphNode> Instances;
    std::unordered_map<const TAMListReference*, GraphNode> Lists;
    std::vector<const TAMListReference*> ListOrder;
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

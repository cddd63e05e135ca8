// Selection of nodes along axes. Each axis group is visited in the order that yields document order, and the
// groups are disjoint, so a selection never holds a node twice.
#include "lib/xml/HVXML_Node.h"

#include "lib/core/HV_RegularExpression.h"

#include <optional>

namespace {

// The name test of a selection, compiled once per selection and not at all for "*", which accepts every name,
// nameless nodes included: most selections ask for that, and a node's name is then not even fetched.
class NameTest
{
public:
    explicit NameTest(const HVString& aPattern)
    {
        if (not (aPattern.GetLength() == 1 and aPattern.GetChars()[0] == '*'))
            Pattern.emplace(aPattern, false);
    }

    bool Accepts(const HVXML_Node* Node) const { return not Pattern or Pattern->Matches(Node->GetName()); }

private:
    std::optional<HVRegularExpression> Pattern;   // none when every name is accepted
};

class Selector
{
public:
    Selector(long aKindMask, const HVString& Pattern, HVXML_NodeSequence& aResult)
        : KindMask(aKindMask), Names(Pattern), Result(aResult)
    {
    }

    void Consider(const HVXML_Node* Node)
    {
        if ((Node->GetKind() & KindMask) != 0 and Names.Accepts(Node))
            Result.Append(Node);
    }

    // The node's descendants depth first, each before its children; iterative, so deep trees cost no stack.
    void ConsiderDescendants(const HVXML_Node* Top)
    {
        const HVXML_Node* Node = Top->GetFirstChild();
        while (Node)
        {
            Consider(Node);
            if (Node->GetFirstChild())
            {
                Node = Node->GetFirstChild();
                continue;
            }
            while (Node != Top and not Node->GetNextSibling())
                Node = Node->GetParent();
            Node = Node == Top ? nullptr : Node->GetNextSibling();
        }
    }

    // Each node of the run from First up to (not including) End: the node itself when TakeNodes, then its
    // descendants when TakeDescendants.
    void ConsiderRun(const HVXML_Node* First, const HVXML_Node* End, bool TakeNodes, bool TakeDescendants)
    {
        if (not TakeNodes and not TakeDescendants)
            return;
        for (const HVXML_Node* Node = First; Node != End; Node = Node->GetNextSibling())
        {
            if (TakeNodes)
                Consider(Node);
            if (TakeDescendants)
                ConsiderDescendants(Node);
        }
    }

private:
    long KindMask;
    NameTest Names;
    HVXML_NodeSequence& Result;
};

const HVXML_Node* FirstSibling(const HVXML_Node* Node)
{
    while (Node->GetPrevSibling())
        Node = Node->GetPrevSibling();
    return Node;
}

} // namespace

HVXML_NodeSequence HVXML_Node::Select(long AxisFlags, long NodeKindMask, const HVString& NamePattern) const
{
    HVXML_NodeSequence Result;
    Selector Select(NodeKindMask, NamePattern, Result);
    const HVXML_Node* Parent = GetParent();

    // 1. Ancestors above the parent and what precedes the path to this node, from the root down.
    if ((AxisFlags & (axAncestors | axPreceding)) != 0 and Parent and Parent->GetParent())
    {
        // The path from the root down to the parent; each entry's child on the path is the next entry.
        const long NumAncestors = CountNumberOfAncestors();
        HVArray<const HVXML_Node*> Path(NumAncestors + 1);
        const HVXML_Node* Node = this;
        for (long i = NumAncestors; i >= 0; --i, Node = Node->GetParent())
            Path[i] = Node;
        for (long i = 0; i + 2 <= NumAncestors; ++i)
        {
            if (AxisFlags & axAncestors)
                Select.Consider(Path[i]);
            if (AxisFlags & axPreceding)
                Select.ConsiderRun(Path[i]->GetFirstChild(), Path[i + 1], true, true);
        }
    }

    // 2. The parent.
    if ((AxisFlags & axParent) and Parent)
        Select.Consider(Parent);

    // 3. Earlier siblings, each followed by its descendants. Only looked for when asked for: selecting the
    // attributes of each of many siblings must not walk back over all the earlier ones.
    if (AxisFlags & (axPrecedingSiblings | axPrecedingSiblingDescendants))
        Select.ConsiderRun(FirstSibling(this), this, AxisFlags & axPrecedingSiblings,
                           AxisFlags & axPrecedingSiblingDescendants);

    // 4. The node itself.
    if (AxisFlags & axSelf)
        Select.Consider(this);

    // 5. Children, each followed by its descendants.
    Select.ConsiderRun(GetFirstChild(), nullptr, AxisFlags & axChildren, AxisFlags & axDescendants);

    // 6. Later siblings, each followed by its descendants.
    Select.ConsiderRun(GetNextSibling(), nullptr, AxisFlags & axFollowingSiblings,
                       AxisFlags & axFollowingSiblingDescendants);

    // 7. What follows the parent, the grandparent and so on, nearest ancestor first.
    if (AxisFlags & axFollowing)
        for (const HVXML_Node* Ancestor = Parent; Ancestor; Ancestor = Ancestor->GetParent())
            Select.ConsiderRun(Ancestor->GetNextSibling(), nullptr, true, true);

    return Result;
}

HVXML_NodeSequence HVXML_Node::SelectChildren(long NodeKindMask, const HVString& NamePattern) const
{
    return Select(axChildren, NodeKindMask, NamePattern);
}

HVXML_NodeSequence HVXML_Node::SelectDescendants(long NodeKindMask, const HVString& NamePattern) const
{
    return Select(axChildren | axDescendants, NodeKindMask, NamePattern);
}

HVXML_NodeSequence HVXML_Node::SelectAttributes() const
{
    return Select(axChildren, nkAttribute, "*");
}

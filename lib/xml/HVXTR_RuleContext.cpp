/*
 * Runs the rules of a stylesheet over a document and collects the text they write.
 * ApplyRulesToCurrentNode picks a rule for the current node, and that rule's Apply comes back in
 * through ApplyRulesToChildren, so the walk is a recursion between rules and context that goes
 * only as deep as the rules ask. The output only grows during the walk; ResolveFixupsAndTakeOutput
 * comes last and rebuilds it with the late texts in place.
 */
#include "lib/xml/HVXTR_RuleContext.h"

#include "lib/xml/HVXML_EscapeText.h"
#include "lib/xml/HVXTR_Stylesheet.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"

#include <climits>
#include <utility>

namespace {

// What GetAttributeValue gives for an absent attribute: a text no real value is expected to hold.
const HVString& AbsentAttributeSentinel()
{
    static const HVString Sentinel = "#~|^7qZ!x3Kw@%8vR{}?pL2 - HVXTR Unlikely Value";
    return Sentinel;
}

constexpr long AllFiveCharacters = 255;

// The content nodes of the tree, which a transformation's walk visits at most once each: the measure of its
// progress. Counting them costs little beside the rules applied to each.
int CountContentNodes(const HVXML_Node* Root)
{
    int Count = 0;
    for (const HVXML_Node* Node = Root ? Root->GetFirstChild() : nullptr; Node;)
    {
        if (Node->GetKind() & HVXML_ContentNodeKinds)
            ++Count;
        if (const HVXML_Node* Child = Node->GetFirstChild())
        {
            Node = Child;
            continue;
        }
        // Climbs from a last child until an ancestor has a next sibling, or up to Root, which ends
        // the count. Without recursion, the depth of the document does not matter here.
        while (Node != Root and not Node->GetNextSibling())
            Node = Node->GetParent();
        Node = Node == Root ? nullptr : Node->GetNextSibling();
    }
    return Count;
}

} // namespace

long HVXTR_NewRuleMode()
{
    static long LastMode = 1000;
    return ++LastMode;
}

// ---- Rules -------------------------------------------------------------------------------------------------

bool HVXTR_Rule::Matches(const HVXTR_RuleContext&) const
{
    return false;
}

void HVXTR_Rule::Apply(HVXTR_RuleContext&)
{
}

bool HVXTR_RuleComesBefore(const HVXTR_Rule& A, const HVXTR_Rule& B)
{
    const bool AAnyMode = A.GetMode() == HVXTR_AnyMode;
    const bool BAnyMode = B.GetMode() == HVXTR_AnyMode;
    // Exactly one of the two has mode 0 here, and the other goes first whatever the priorities:
    // mode 1001 with priority 1 precedes mode 0 with priority 50.
    if (AAnyMode != BAnyMode)
        return BAnyMode;
    if (A.GetPriority() != B.GetPriority())
        return A.GetPriority() > B.GetPriority();
    return A.GetInsertionNumber() > B.GetInsertionNumber();
}

// ---- Context -----------------------------------------------------------------------------------------------

HVXTR_RuleContext::HVXTR_RuleContext(const HVXML_Tree& aTree, const HVXTR_StylesheetImp& aStylesheet)
    : Tree(aTree), Stylesheet(aStylesheet),
      Progress("Transforming the document", CountContentNodes(aTree.GetRootNode()))
{
    // This bottom entry gives GetRuleMode and ApplyRulesToCurrentNode a mode to read before a rule
    // pushes one; while it is on top, only rules of mode 0 qualify.
    RuleModeStack.Push(HVXTR_AnyMode);
}

HVXTR_RuleContext::~HVXTR_RuleContext()
{
    while (not AdditionalInfo.empty())
        AdditionalInfo.pop_back();
}

void HVXTR_RuleContext::SetCurrentNode(const HVXML_Node* Node)
{
    CurrentNode = Node;
    // The name has to follow the node, because GetCandidateRules looks rules up by it: a name left
    // over from an element would offer a text node the wrong rules.
    if (Node->GetKind() == nkElement)
        CurrentElementName = static_cast<const HVXML_Node_Element*>(Node)->GetStoredName();
    else if (CurrentElementName.IsNotNull())
        CurrentElementName = HVString();
}

bool HVXTR_RuleContext::IsParentElementNamed(const HVString& Name) const
{
    const HVXML_Node* Parent = CurrentNode->GetParent();
    return Parent and Parent->GetKind() == nkElement and
           static_cast<const HVXML_Node_Element*>(Parent)->GetStoredName() == Name;
}

bool HVXTR_RuleContext::IsParentElementNamed(const char* Name) const
{
    const HVXML_Node* Parent = CurrentNode->GetParent();
    return Parent and Parent->GetKind() == nkElement and
           static_cast<const HVXML_Node_Element*>(Parent)->GetStoredName() == Name;
}

void HVXTR_RuleContext::Output(const HVString& Text)
{
    OutputStream += Text;
}

void HVXTR_RuleContext::Output(const char* Text)
{
    // Measured here rather than by a library call: the texts are short.
    int Length = 0;
    while (Text[Length] != '\0')
        ++Length;
    OutputStream.Replace(OutputStream.GetLength(), 0, Text, Length);
}

void HVXTR_RuleContext::OutputEscapedNodeText()
{
    OutputStream += HVXML_EscapeText(CurrentNode->GetValue(), AllFiveCharacters);
}

void HVXTR_RuleContext::OutputAttribute(const HVString& Name)
{
    OutputAttributeValue(Name, CurrentNode->GetAttributeValue(Name, AbsentAttributeSentinel()));
}

void HVXTR_RuleContext::OutputAttribute(const char* Name)
{
    // The name is made a string only when the attribute is there to be written.
    const HVString Value = CurrentNode->GetAttributeValue(Name, AbsentAttributeSentinel());
    // Comparing references recognises the sentinel without reading its characters; an equal text
    // in another string is still caught by content in OutputAttributeValue.
    if (Value.GetReference() != AbsentAttributeSentinel().GetReference())
        OutputAttributeValue(Name, Value);
}

void HVXTR_RuleContext::OutputAttributeValue(const HVString& Name, const HVString& Value)
{
    if (Value == AbsentAttributeSentinel())
        return;
    // Appended piece by piece: joining them first would make a string per join.
    OutputStream += ' ';
    OutputStream += Name;
    OutputStream += '=';
    OutputStream += '\'';
    OutputStream += HVXML_EscapeText(Value, AllFiveCharacters);
    OutputStream += '\'';
}

// The returned reference stays valid while rules recurse and add lists for other names, since an
// unordered_map does not move its elements when it grows.
const std::vector<HVXTR_Rule*>& HVXTR_RuleContext::GetCandidateRules(const HVString& ElementName)
{
    const auto Known = CandidateRules.find(ElementName);
    if (Known != CandidateRules.end())
        return Known->second;
    std::vector<HVXTR_Rule*> Candidates;
    for (long i = 0; i < Stylesheet.NumMainRules; ++i)
    {
        const HVString& OnlyElement = Stylesheet.MainRules[i]->GetElementName();
        // Rules without an element name go into each list. The lists keep the order of MainRules,
        // so the first rule that qualifies in a list is also the first among all main rules.
        if (OnlyElement.IsNull() or OnlyElement == ElementName)
            Candidates.push_back(Stylesheet.MainRules[i]);
    }
    return CandidateRules.emplace(ElementName, std::move(Candidates)).first->second;
}

// Stops after the first candidate that qualifies. With mode 1001 on top, a matching rule of mode
// 1002 is passed over, and a matching rule of mode 0 further down may still apply. When none
// qualifies, nothing is written and the node's children are not visited.
void HVXTR_RuleContext::ApplyRulesToCurrentNode()
{
    Progress.Step();
    for (HVXTR_Rule* Rule : GetCandidateRules(CurrentElementName))
    {
        if (not Rule->Matches(*this))
            continue;
        if (Rule->GetMode() != HVXTR_AnyMode and Rule->GetMode() != RuleModeStack.Top())
            continue;
        Rule->Apply(*this);
        return;
    }
}

void HVXTR_RuleContext::ApplyRulesToChildrenWhere(const HVFunctor<bool(const HVXML_Node*)>* Predicate)
{
    if (NestingDepth >= MaximumNestingDepth)
    {
        HVStringStream Message;
        Message << "The document nests its elements more than " << MaximumNestingDepth
                << " levels deep, more than can be transformed.\n\n"
                << "This error occurred while attempting to transform a document.";
        throw HVException("Document nested too deeply", Message);
    }
    // Counts down again on every exit, also when a rule throws. The check above lets the 1000th
    // nested call in at depth 999 and refuses the 1001st at depth 1000.
    struct DepthGuard
    {
        long& Depth;
        explicit DepthGuard(long& aDepth) : Depth(aDepth) { ++Depth; }
        ~DepthGuard() { --Depth; }
    } Guard(NestingDepth);

    const HVXML_Node* Remembered = CurrentNode;
    // Selected once, before the first rule runs; the name pattern is made once, as this runs for every element.
    static const HVString AnyName = "*";
    const HVXML_NodeSequence Children = Remembered->SelectChildren(HVXML_ContentNodeKinds, AnyName);
    for (long i = 0; i < Children.GetNumNodes(); ++i)
    {
        if (Predicate and not (*Predicate)(Children[i]))
            continue;
        SetCurrentNode(Children[i]);
        ApplyRulesToCurrentNode();
    }
    // The calling rule goes on after its children, for instance to write a closing tag, and must
    // find its own node and element name current again.
    SetCurrentNode(Remembered);
}

void HVXTR_RuleContext::ApplyRulesToChildren()
{
    ApplyRulesToChildrenWhere(nullptr);
}

void HVXTR_RuleContext::ApplyRulesToChildrenIf(const HVFunctor<bool(const HVXML_Node*)>& Predicate)
{
    ApplyRulesToChildrenWhere(&Predicate);
}

long HVXTR_RuleContext::PopRuleMode()
{
    HVAssertText(not RuleModeStack.IsEmpty(), "not RuleModeStack.IsEmpty()");
    return RuleModeStack.Pop();
}

void HVXTR_RuleContext::PushAdditionalInfo(std::unique_ptr<HVXTR_RuleContextAdditionalInfo> Info)
{
    AdditionalInfo.push_back(std::move(Info));
}

void HVXTR_RuleContext::PopAdditionalInfo()
{
    HVAssertText(not AdditionalInfo.empty(), "NumPushedAdditionalInfo");
    if (AdditionalInfo.empty())
        return;
    AdditionalInfo.pop_back();
}

void HVXTR_RuleContext::AddFixup(std::unique_ptr<HVXTR_RuleContext_Fixup> Fixup)
{
    // Output only appends during the walk, so a fix-up's position is never below that of the one
    // added before it. The resolving pass relies on this order to copy the text in one sweep.
    Fixup->Position = OutputStream.GetLength();
    Fixups.push_back(std::move(Fixup));
}

HVString HVXTR_RuleContext::ResolveFixupsAndTakeOutput()
{
    if (Fixups.empty())
        return OutputStream;
    const HVString Written = OutputStream;
    // Room for the whole output at once (and for the fix-ups' texts, within reason), the pieces copied without
    // copies of their own: the output of a long document is large, and growing it step by step would hold it twice
    // and more.
    const int Length = Written.GetLength();
    // For 8000 characters this asks for 9000; the test keeps the sum from overflowing an int.
    OutputStream.SetEmptyWithCapacity(Length <= INT_MAX - Length / 8 ? Length + Length / 8 : Length);
    long Position = 0;
    // Positions count in Written, not in the output being rebuilt, so the fix-ups' own texts do
    // not shift them. With abcdef written and fix-ups at 2, 2 and 5, the result is ab, first text,
    // second text, cde, third text, f.
    for (const auto& Fixup : Fixups)
    {
        const long FixupPosition = Fixup->Position;
        if (FixupPosition > Position)
            OutputStream.ReplaceWithoutShrinking(OutputStream.GetLength(), 0, Written.GetChars() + Position,
                                                 FixupPosition - Position);
        Fixup->Resolve(OutputStream, *this);
        Position = FixupPosition;
    }
    if (Written.GetLength() > Position)
        OutputStream.ReplaceWithoutShrinking(OutputStream.GetLength(), 0, Written.GetChars() + Position,
                                             Written.GetLength() - Position);
    return OutputStream;
}

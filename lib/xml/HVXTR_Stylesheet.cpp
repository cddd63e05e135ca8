/*
 * Keeps a set of rules in a counted body and runs them over a document. AddRule gives the handle a
 * body of its own before changing it and marks the caches stale; Transform rebuilds them when
 * needed, then runs the start rules and the walk in a fresh context. The caches point at rules
 * owned by the same body, so copying a body clones the rules and leaves the caches to be rebuilt.
 */
#include "lib/xml/HVXTR_Stylesheet.h"

#include <algorithm>

namespace {

constexpr double DefaultRulePriority = -1000000.0;

} // namespace

// ---- Body --------------------------------------------------------------------------------------------------

HVXTR_StylesheetImp::HVXTR_StylesheetImp() = default;

HVXTR_StylesheetImp::HVXTR_StylesheetImp(const HVXTR_StylesheetImp& Other)
    : NextInsertionNumber(Other.NextInsertionNumber)
{
    Rules.reserve(Other.Rules.size());
    for (const auto& Rule : Other.Rules)
        Rules.push_back(std::unique_ptr<HVXTR_Rule>(Rule->Clone()));
}

HVXTR_StylesheetImp::~HVXTR_StylesheetImp()
{
    HVAssert(ReferenceCount == 0);
}

void HVXTR_StylesheetImp::RebuildCaches()
{
    HVAssert(not CachesUpToDate);
    // Insertion numbers differ, so the order is total.
    std::sort(Rules.begin(), Rules.end(),
              [](const std::unique_ptr<HVXTR_Rule>& A, const std::unique_ptr<HVXTR_Rule>& B) {
                  return HVXTR_RuleComesBefore(*A, *B);
              });
    // The arrays may still hold pointers from an earlier rebuild; the counts alone say how many
    // entries are current.
    NumMainRules = 0;
    NumStartRules = 0;
    for (const auto& Rule : Rules)
    {
        if (Rule->GetMode() == HVXTR_StartMode)
            StartRules[NumStartRules++] = Rule.get();
        else
            MainRules[NumMainRules++] = Rule.get();
    }
    CachesUpToDate = true;
}

// ---- Handle ------------------------------------------------------------------------------------------------

HVXTR_Stylesheet::HVXTR_Stylesheet() : Imp(new HVXTR_StylesheetImp)
{
    // These take the numbers 0 to 2, so a rule added later with the same mode and priority is
    // tried before them.
    AddRules<HVXTR_Rule_DefaultRoot, HVXTR_Rule_DefaultText, HVXTR_Rule_DefaultElement>();
}

HVXTR_Stylesheet::HVXTR_Stylesheet(const HVXTR_Stylesheet& Other) : Imp(Other.Imp)
{
    ++Imp->ReferenceCount;
}

HVXTR_Stylesheet& HVXTR_Stylesheet::operator=(const HVXTR_Stylesheet& Other)
{
    ++Other.Imp->ReferenceCount;   // first, so that assigning a stylesheet to itself keeps its body
    Release();
    Imp = Other.Imp;
    return *this;
}

HVXTR_Stylesheet::~HVXTR_Stylesheet()
{
    Release();
}

void HVXTR_Stylesheet::Release()
{
    HVAssert(Imp->ReferenceCount > 0);
    if (--Imp->ReferenceCount == 0)
        delete Imp;
}

void HVXTR_Stylesheet::MakeUnique()
{
    if (Imp->ReferenceCount == 1)
        return;
    // Copied before the release, so the handle still has its old body if cloning throws. The count
    // is above 1 here, so Release does not delete that body.
    auto* Copy = new HVXTR_StylesheetImp(*Imp);
    Release();
    Imp = Copy;
    HVAssert(Imp->GetReferenceCount() == 1);
}

void HVXTR_Stylesheet::AddRule(std::unique_ptr<HVXTR_Rule> Rule)
{
    MakeUnique();
    // Numbered only after MakeUnique, so that the number comes from the body that receives the
    // rule.
    Rule->InsertionNumber = Imp->NextInsertionNumber++;
    Imp->Rules.push_back(std::move(Rule));
    Imp->CachesUpToDate = false;
}

HVString HVXTR_Stylesheet::Transform(const HVXML_Tree& Tree)
{
    if (not Imp->CachesUpToDate)
        Imp->RebuildCaches();
    // The rules run while this handle keeps the body alive, even if a rule copies the stylesheet.
    const HVXTR_Stylesheet KeepAlive(*this);
    HVXTR_RuleContext Context(Tree, *Imp);
    Context.SetCurrentNode(Tree.GetRootNode());
    // Start rules run without a call of Matches and with the root as current node, so what they
    // write comes before the default root rule's XML declaration.
    for (long i = 0; i < Imp->NumStartRules; ++i)
        Imp->StartRules[i]->Apply(Context);
    Context.ApplyRulesToCurrentNode();
    return Context.ResolveFixupsAndTakeOutput();
}

// ---- Default rules -----------------------------------------------------------------------------------------

HVXTR_Rule_DefaultRoot::HVXTR_Rule_DefaultRoot() : HVXTR_Rule(DefaultRulePriority, HVXTR_AnyMode)
{
}

bool HVXTR_Rule_DefaultRoot::Matches(const HVXTR_RuleContext& Context) const
{
    return Context.GetCurrentNode()->GetKind() == nkRoot;
}

void HVXTR_Rule_DefaultRoot::Apply(HVXTR_RuleContext& Context)
{
    // A root rule that is tried earlier replaces this one entirely, so it has to write the
    // declaration itself if the output needs one.
    Context.Output("<?xml version='1.0'?>\n\n");
    Context.ApplyRulesToChildren();
}

HVXTR_Rule_DefaultText::HVXTR_Rule_DefaultText() : HVXTR_Rule(DefaultRulePriority, HVXTR_AnyMode)
{
}

bool HVXTR_Rule_DefaultText::Matches(const HVXTR_RuleContext& Context) const
{
    return Context.GetCurrentNode()->GetKind() == nkText;
}

void HVXTR_Rule_DefaultText::Apply(HVXTR_RuleContext& Context)
{
    Context.OutputEscapedNodeText();
}

HVXTR_Rule_DefaultElement::HVXTR_Rule_DefaultElement() : HVXTR_Rule(DefaultRulePriority, HVXTR_AnyMode)
{
}

bool HVXTR_Rule_DefaultElement::Matches(const HVXTR_RuleContext& Context) const
{
    return Context.GetCurrentNode()->GetKind() == nkElement;
}

void HVXTR_Rule_DefaultElement::Apply(HVXTR_RuleContext& Context)
{
    // No tags are written: an element holding the text x and a child element with the text y comes
    // out as xy.
    Context.ApplyRulesToChildren();
}

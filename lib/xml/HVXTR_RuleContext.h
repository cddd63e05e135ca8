// Transformation rules and the context of one transformation. A rule says whether it applies to the node being
// visited (Matches) and writes output for it (Apply), usually recursing into the node's children; the context
// holds the current node, the output, the rule modes, information objects pushed by rules, and fix-ups resolved
// when the whole output is known. Its operations are the whole interface rules use.
#pragma once

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Functor.h"
#include "lib/core/HV_NameGenerators.h"
#include "lib/core/HV_ProgressReportService.h"
#include "lib/core/HV_Stack.h"
#include "lib/core/HV_StringStream.h"
#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_XMLTree.h"

#include <memory>
#include <unordered_map>
#include <vector>

class HVXTR_RuleContext;
class HVXTR_StylesheetImp;

// Rule modes: 0 applies whatever mode is active; 1 is a start rule, applied once at the start of every
// transformation and never during the walk; any other applies only while it is on top of the mode stack.
constexpr long HVXTR_AnyMode = 0;
constexpr long HVXTR_StartMode = 1;

// The next free mode for a rule set of its own: 1001, 1002, ... in this program.
long HVXTR_NewRuleMode();

class HVXTR_Rule
{
public:
    HVXTR_Rule(double aPriority, long aMode) : Priority(aPriority), Mode(aMode) {}
    // A rule that matches elements named anElementName and no other node: a transformation tries it at those
    // elements alone. Its Matches must hold that promise.
    HVXTR_Rule(double aPriority, long aMode, const HVString& anElementName)
        : Priority(aPriority), Mode(aMode), ElementName(anElementName)
    {
    }
    HVXTR_Rule(const HVXTR_Rule& Other) = default;
    HVXTR_Rule& operator=(const HVXTR_Rule&) = delete;
    virtual ~HVXTR_Rule() = default;

    // A copy with all fields; every rule class overrides it to copy itself.
    virtual HVXTR_Rule* Clone() const { return new HVXTR_Rule(*this); }
    virtual bool Matches(const HVXTR_RuleContext& Context) const;
    virtual void Apply(HVXTR_RuleContext& Context);

    double GetPriority() const { return Priority; }
    long GetMode() const { return Mode; }
    long GetInsertionNumber() const { return InsertionNumber; }
    // The only elements the rule matches; empty for a rule that may match any node.
    const HVString& GetElementName() const { return ElementName; }

private:
    friend class HVXTR_Stylesheet;

    double Priority;
    long InsertionNumber = 0;   // stamped by the stylesheet; later rules get higher numbers
    long Mode;
    HVString ElementName;
};

// Whether A is tried before B: a rule of a particular mode before one of mode 0, then the higher priority, then
// the rule added later.
bool HVXTR_RuleComesBefore(const HVXTR_Rule& A, const HVXTR_Rule& B);

// Information that rules push on the context and find again by their class.
class HVXTR_RuleContextAdditionalInfo
{
public:
    virtual ~HVXTR_RuleContextAdditionalInfo() = default;
};

// A placeholder for text that can only be written when the whole output is known; resolved after the walk,
// exactly where the output stood when it was added.
class HVXTR_RuleContext_Fixup
{
public:
    virtual ~HVXTR_RuleContext_Fixup() = default;
    virtual void Resolve(HVTextStreamFormatter& Stream, HVXTR_RuleContext& Context) = 0;

    long GetPosition() const { return Position; }

private:
    friend class HVXTR_RuleContext;
    long Position = 0;
};

class HVXTR_RuleContext
{
public:
    HVXTR_RuleContext(const HVXML_Tree& aTree, const HVXTR_StylesheetImp& aStylesheet);
    HVXTR_RuleContext(const HVXTR_RuleContext&) = delete;
    HVXTR_RuleContext& operator=(const HVXTR_RuleContext&) = delete;
    // Deletes the information objects still pushed, the innermost first, and every fix-up.
    ~HVXTR_RuleContext();

    const HVXML_Tree& GetTree() const { return Tree; }
    const HVXML_Node* GetCurrentNode() const { return CurrentNode; }
    void SetCurrentNode(const HVXML_Node* Node);
    // True for Name "" on a node that is not an element.
    bool IsCurrentElementNamed(const HVString& Name) const { return CurrentElementName == Name; }
    bool IsParentElementNamed(const HVString& Name) const;
    bool IsParentElementNamed(const char* Name) const;

    // ---- Output ----

    void Output(const HVString& Text);
    // Rules write most of their markup as literals: appended as they are, without a string made of each.
    void Output(const char* Text);
    // The current node's value with all five markup characters escaped.
    void OutputEscapedNodeText();
    // A blank, Name, "='", the escaped value and "'" when the current node has the attribute; nothing otherwise.
    void OutputAttribute(const HVString& Name);
    void OutputAttribute(const char* Name);
    long GetOutputLength() const { return OutputStream.GetLength(); }

    // ---- Walking ----

    // Applies the first qualifying rule to each content child of the current node in turn. Rules that walk into
    // children nest on the native stack, so a document nested deeper than MaximumNestingDepth is refused
    // (HVException "Document nested too deeply") instead of exhausting it.
    static constexpr long MaximumNestingDepth = 1000;
    void ApplyRulesToChildren();
    void ApplyRulesToChildrenIf(const HVFunctor<bool(const HVXML_Node*)>& Predicate);
    // The first rule in rule order that matches and whose mode is 0 or the active one; none may apply.
    void ApplyRulesToCurrentNode();

    // ---- State pushed by rules (a rule pops what it pushed before it returns) ----

    void PushRuleMode(long Mode) { RuleModeStack.Push(Mode); }
    long PopRuleMode();
    long GetRuleMode() const { return RuleModeStack.Top(); }
    void PushAdditionalInfo(std::unique_ptr<HVXTR_RuleContextAdditionalInfo> Info);
    void PopAdditionalInfo();
    // The innermost pushed object of class T; finding none is a programming error.
    template <class T>
    T* FindAdditionalInfo() const
    {
        for (auto Each = AdditionalInfo.rbegin(); Each != AdditionalInfo.rend(); ++Each)
            if (T* Found = dynamic_cast<T*>(Each->get()))
                return Found;
        HVAssertText(false, "an information object of the requested class was pushed");
        return nullptr;
    }

    // The fix-up stands at the current end of the output.
    void AddFixup(std::unique_ptr<HVXTR_RuleContext_Fixup> Fixup);
    // "hvxtr" followed by 1, 2, ... within this transformation.
    HVString GenerateUniqueName() { return NameGenerator.GetNextName(); }

    // Writes every fix-up's text into the output at its position; then returns the whole output.
    HVString ResolveFixupsAndTakeOutput();

private:
    // Writes the attribute Name with Value, unless Value is the mark of an absent attribute.
    void OutputAttributeValue(const HVString& Name, const HVString& Value);
    void ApplyRulesToChildrenWhere(const HVFunctor<bool(const HVXML_Node*)>* Predicate);
    // The main rules, in rule order, that may match at an element named ElementName, or at a node that is no
    // element for the empty name: worked out once per name, as a document has few names and many elements.
    const std::vector<HVXTR_Rule*>& GetCandidateRules(const HVString& ElementName);

    struct NameHash
    {
        size_t operator()(const HVString& Name) const { return Name.GetHashValue(false); }
    };

    const HVXML_Tree& Tree;
    const HVXTR_StylesheetImp& Stylesheet;
    const HVXML_Node* CurrentNode = nullptr;
    HVStringStream OutputStream;
    HVString CurrentElementName;
    HVStack<long, 20> RuleModeStack;
    long NestingDepth = 0;
    std::vector<std::unique_ptr<HVXTR_RuleContextAdditionalInfo>> AdditionalInfo;   // innermost last
    std::vector<std::unique_ptr<HVXTR_RuleContext_Fixup>> Fixups;
    HVUniqueNameGenerator NameGenerator{"hvxtr"};
    std::unordered_map<HVString, std::vector<HVXTR_Rule*>, NameHash> CandidateRules;
    // The nodes the walk has come to, of those in the tree: a long transformation keeps the display of progress,
    // and the windows, alive.
    HV_ProgressReportService_Task Progress;
};

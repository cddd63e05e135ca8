// HVXTR_Stylesheet: turns an HVXML_Tree into text by rules, in the manner of a small XSLT written in code. A
// copy-on-write value: copies share the rules until one of them adds a rule. A transformation walks the tree
// from the root and applies at each node the first rule that qualifies, in a fixed rule order.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/xml/HVXTR_RuleContext.h"

#include <memory>
#include <vector>

// The counted body: the rules in insertion order (owned), and caches of them in rule order.
class HVXTR_StylesheetImp
{
public:
    HVXTR_StylesheetImp();
    // A body with clones of Other's rules, keeping their numbers.
    explicit HVXTR_StylesheetImp(const HVXTR_StylesheetImp& Other);
    HVXTR_StylesheetImp& operator=(const HVXTR_StylesheetImp&) = delete;
    ~HVXTR_StylesheetImp();

    long GetReferenceCount() const { return ReferenceCount; }
    // Sorts the rules into rule order and splits start rules from the others.
    void RebuildCaches();

    long ReferenceCount = 1;
    long NextInsertionNumber = 0;
    bool CachesUpToDate = false;
    std::vector<std::unique_ptr<HVXTR_Rule>> Rules;
    HVAutosizeArray<HVXTR_Rule*> MainRules;
    long NumMainRules = 0;
    HVAutosizeArray<HVXTR_Rule*> StartRules;
    long NumStartRules = 0;
};

class HVXTR_Stylesheet
{
public:
    // Only the default rules: the root writes the XML declaration, text is written escaped, and elements pass
    // their children on.
    HVXTR_Stylesheet();
    HVXTR_Stylesheet(const HVXTR_Stylesheet& Other);
    HVXTR_Stylesheet& operator=(const HVXTR_Stylesheet& Other);
    ~HVXTR_Stylesheet();

    // The rule is numbered after every rule added before it.
    void AddRule(std::unique_ptr<HVXTR_Rule> Rule);
    // Adds a new rule of each class, made without arguments, in the order listed.
    template <class... RuleClasses>
    void AddRules()
    {
        (AddRule(std::make_unique<RuleClasses>()), ...);
    }
    HVString Transform(const HVXML_Tree& Tree);

    long GetReferenceCount() const { return Imp->GetReferenceCount(); }

private:
    void Release();
    void MakeUnique();

    HVXTR_StylesheetImp* Imp;
};

// The default rules, below every rule of a priority above -1,000,000.
class HVXTR_Rule_DefaultRoot : public HVXTR_Rule
{
public:
    HVXTR_Rule_DefaultRoot();
    HVXTR_Rule* Clone() const override { return new HVXTR_Rule_DefaultRoot(*this); }
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;
};

class HVXTR_Rule_DefaultText : public HVXTR_Rule
{
public:
    HVXTR_Rule_DefaultText();
    HVXTR_Rule* Clone() const override { return new HVXTR_Rule_DefaultText(*this); }
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;
};

class HVXTR_Rule_DefaultElement : public HVXTR_Rule
{
public:
    HVXTR_Rule_DefaultElement();
    HVXTR_Rule* Clone() const override { return new HVXTR_Rule_DefaultElement(*this); }
    bool Matches(const HVXTR_RuleContext& Context) const override;
    void Apply(HVXTR_RuleContext& Context) override;
};

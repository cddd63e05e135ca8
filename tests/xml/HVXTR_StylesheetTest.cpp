#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ProgressReportService.h"
#include "lib/xml/HVXML_Reader.h"
#include "lib/xml/HVXTR_Stylesheet.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

HVXML_Tree ReadTree(const char* Text)
{
    HVXML_Reader Reader(Text, HVString());
    return Reader.Read();
}

// Matches elements of one name, which it declares, or any element for ""; writes a label and goes on with the
// children.
class LabelRule : public HVXTR_Rule
{
public:
    LabelRule(const char* aElementName, const char* aLabel, double Priority = 0, long Mode = HVXTR_AnyMode)
        : HVXTR_Rule(Priority, Mode, aElementName), Label(aLabel)
    {
    }
    HVXTR_Rule* Clone() const override { return new LabelRule(*this); }
    bool Matches(const HVXTR_RuleContext& Context) const override
    {
        return Context.GetCurrentNode()->GetKind() == nkElement and
               (GetElementName().IsNull() or Context.IsCurrentElementNamed(GetElementName()));
    }
    void Apply(HVXTR_RuleContext& Context) override
    {
        Context.Output(Label);
        Context.ApplyRulesToChildren();
    }

private:
    HVString Label;
};

// Writes the element as a start tag with its attribute a, its children under Mode, and an end tag.
class CopyRule : public HVXTR_Rule
{
public:
    // NamesAttributeByString: the attribute is named by a string rather than by characters.
    explicit CopyRule(long aChildMode = 0, bool aNamesAttributeByString = false)
        : HVXTR_Rule(0, HVXTR_AnyMode), ChildMode(aChildMode), NamesAttributeByString(aNamesAttributeByString)
    {
    }
    HVXTR_Rule* Clone() const override { return new CopyRule(*this); }
    bool Matches(const HVXTR_RuleContext& Context) const override
    {
        return Context.GetCurrentNode()->GetKind() == nkElement;
    }
    void Apply(HVXTR_RuleContext& Context) override
    {
        const HVString Name = Context.GetCurrentNode()->GetName();
        Context.Output("<" + Name);
        if (NamesAttributeByString)
            Context.OutputAttribute(HVString("a"));
        else
            Context.OutputAttribute("a");
        Context.Output(">");
        if (ChildMode)
            Context.PushRuleMode(ChildMode);
        Context.ApplyRulesToChildren();
        if (ChildMode)
            Context.PopRuleMode();
        Context.Output("</" + Name + ">");
    }

private:
    long ChildMode;
    bool NamesAttributeByString;
};

// Information a start rule pushes; a text of it is written by the element rule and by fix-ups.
struct NoteInfo : HVXTR_RuleContextAdditionalInfo
{
    explicit NoteInfo(const char* aText) : Text(aText) {}
    HVString Text;
    int Count = 0;
};

class StartRule : public HVXTR_Rule
{
public:
    StartRule() : HVXTR_Rule(0, HVXTR_StartMode) {}
    HVXTR_Rule* Clone() const override { return new StartRule(*this); }
    bool Matches(const HVXTR_RuleContext&) const override { return true; }
    void Apply(HVXTR_RuleContext& Context) override { Context.PushAdditionalInfo(std::make_unique<NoteInfo>("note")); }
};

// Writes, where it was added, how many elements the whole walk met.
class CountFixup : public HVXTR_RuleContext_Fixup
{
public:
    explicit CountFixup(const char* aTag) : Tag(aTag) {}
    void Resolve(HVTextStreamFormatter& Stream, HVXTR_RuleContext& Context) override
    {
        Stream << Tag << Context.FindAdditionalInfo<NoteInfo>()->Count;
    }

private:
    const char* Tag;
};

class CountingElementRule : public HVXTR_Rule
{
public:
    CountingElementRule() : HVXTR_Rule(0, HVXTR_AnyMode) {}
    HVXTR_Rule* Clone() const override { return new CountingElementRule(*this); }
    bool Matches(const HVXTR_RuleContext& Context) const override
    {
        return Context.GetCurrentNode()->GetKind() == nkElement;
    }
    void Apply(HVXTR_RuleContext& Context) override
    {
        NoteInfo* Note = Context.FindAdditionalInfo<NoteInfo>();
        ++Note->Count;
        if (Context.IsCurrentElementNamed("doc"))
        {
            Context.AddFixup(std::make_unique<CountFixup>("[A"));
            Context.AddFixup(std::make_unique<CountFixup>("|B"));
            const HVString First = Context.GenerateUniqueName();
            const HVString Second = Context.GenerateUniqueName();
            Context.Output("]" + Note->Text + First + Second);
        }
        Context.ApplyRulesToChildren();
    }
};

const char* const SmallDocument = "<doc><a>x &amp; y</a><!--c--><b>z</b></doc>";

} // namespace

TEST(HVXTR_Stylesheet, DefaultRulesWriteTheDeclarationAndEscapedText)
{
    HVXTR_Stylesheet Sheet;
    EXPECT_EQ(HVString("<?xml version='1.0'?>\n\nx &amp; yz"), Sheet.Transform(ReadTree(SmallDocument)));
}

TEST(HVXTR_Stylesheet, RulesAreChosenByModeThenPriorityThenInsertion)
{
    const HVXML_Tree Tree = ReadTree("<doc><a/></doc>");
    struct Case
    {
        const char* Name;
        std::vector<LabelRule> Rules;
        const char* Expected;
    };
    const long Mode = HVXTR_NewRuleMode();
    Case Cases[] = {
        // Priority 0 and mode 0 comes before every default rule.
        {"over defaults", {LabelRule("", "E")}, "EE"},
        // Equal priority and mode: the later rule applies.
        {"later wins", {LabelRule("a", "1"), LabelRule("a", "2")}, "2"},
        // A higher priority beats a later rule.
        {"priority", {LabelRule("a", "high", 5), LabelRule("a", "low", 1)}, "high"},
        // A rule of a mode that is not active is passed over; the next matching rule applies.
        {"inactive mode", {LabelRule("a", "plain"), LabelRule("a", "moded", 0, Mode)}, "plain"},
        // Rules of one element and rules of any element keep one order between them.
        {"one element's rule later", {LabelRule("", "any"), LabelRule("a", "A")}, "anyA"},
        {"any element's rule later", {LabelRule("a", "A"), LabelRule("", "any")}, "anyany"},
        {"any element's rule later, lower", {LabelRule("a", "A", 5), LabelRule("", "any", 1)}, "anyA"},
        {"other element's rule", {LabelRule("b", "B", 5), LabelRule("", "any", 1)}, "anyany"},
    };
    for (const Case& Each : Cases)
    {
        HVXTR_Stylesheet Sheet;
        for (const LabelRule& Rule : Each.Rules)
            Sheet.AddRule(std::make_unique<LabelRule>(Rule));
        EXPECT_EQ("<?xml version='1.0'?>\n\n" + HVString(Each.Expected), Sheet.Transform(Tree)) << Each.Name;
    }
}

TEST(HVXTR_Stylesheet, AStartRuleAppliesOnceBeforeTheWalkAndNeverDuringIt)
{
    HVXTR_Stylesheet Sheet;
    Sheet.AddRule(std::make_unique<LabelRule>("doc", "start", 9, HVXTR_StartMode));
    Sheet.AddRule(std::make_unique<LabelRule>("a", "A"));
    // At the start the current node is the root, whose children the start rule walks once.
    EXPECT_EQ(HVString("startA<?xml version='1.0'?>\n\nA"), Sheet.Transform(ReadTree("<doc><a/></doc>")));
}

TEST(HVXTR_Stylesheet, AModedRuleComesFirstWhileItsModeIsActive)
{
    const long Mode = HVXTR_NewRuleMode();
    EXPECT_GT(Mode, 1000);
    HVXTR_Stylesheet Sheet;
    Sheet.AddRule(std::make_unique<CopyRule>(Mode));
    // Lower priority than the copy rule, but a nonzero mode comes before every rule of mode 0.
    Sheet.AddRule(std::make_unique<LabelRule>("a", "(a in mode)", -5, Mode));
    EXPECT_EQ(HVString("<?xml version='1.0'?>\n\n<doc>(a in mode)</doc>"), Sheet.Transform(ReadTree("<doc><a/></doc>")));
}

TEST(HVXTR_Stylesheet, OutputAttributeWritesPresentValuesOnly)
{
    HVXML_Tree Tree;
    HVXML_Node* Doc = Tree.AddElement(Tree.GetRootNode(), "doc", "");
    Tree.AddAttribute(Tree.AddElement(Doc, "e", ""), "a", "");
    Tree.AddAttribute(Tree.AddElement(Doc, "f", ""), "a", "<'&'>");
    Tree.AddElement(Doc, "g", "");
    for (const bool NamesAttributeByString : {false, true})
    {
        HVXTR_Stylesheet Sheet;
        Sheet.AddRule(std::make_unique<CopyRule>(0, NamesAttributeByString));
        EXPECT_EQ(
            HVString("<?xml version='1.0'?>\n\n<doc><e a=''></e><f a='&lt;&apos;&amp;&apos;&gt;'></f><g></g></doc>"),
            Sheet.Transform(Tree));
    }
}

TEST(HVXTR_Stylesheet, StartRulesFixupsAndUniqueNames)
{
    HVXTR_Stylesheet Sheet;
    Sheet.AddRule(std::make_unique<StartRule>());
    Sheet.AddRule(std::make_unique<CountingElementRule>());
    const HVXML_Tree Tree = ReadTree(SmallDocument);
    // Both fix-ups stand where the output was when they were added, in the order added, and see the final count.
    const HVString Expected = "<?xml version='1.0'?>\n\n[A3|B3]notehvxtr1hvxtr2x &amp; yz";
    EXPECT_EQ(Expected, Sheet.Transform(Tree));
    // Every transformation counts names from 1 again.
    EXPECT_EQ(Expected, Sheet.Transform(Tree));
}

TEST(HVXTR_Stylesheet, CopiesShareRulesUntilOneAddsARule)
{
    HVXTR_Stylesheet Original;
    Original.AddRule(std::make_unique<LabelRule>("a", "1"));
    HVXTR_Stylesheet Copy(Original);
    EXPECT_EQ(2, Original.GetReferenceCount());
    Copy.AddRule(std::make_unique<LabelRule>("a", "2"));
    EXPECT_EQ(1, Original.GetReferenceCount());
    Original.AddRule(std::make_unique<LabelRule>("a", "3"));

    const HVXML_Tree Tree = ReadTree("<doc><a/></doc>");
    EXPECT_EQ(HVString("<?xml version='1.0'?>\n\n2"), Copy.Transform(Tree));
    EXPECT_EQ(HVString("<?xml version='1.0'?>\n\n3"), Original.Transform(Tree));
}

TEST(HVXTR_Stylesheet, ChildrenCanBeFiltered)
{
    struct OnlyB
    {
        bool Accept(const HVXML_Node* Node) { return Node->GetName() == "b"; }
    } Filter;
    class FilteringRule : public HVXTR_Rule
    {
    public:
        explicit FilteringRule(OnlyB* aFilter) : HVXTR_Rule(0, HVXTR_AnyMode), Filter(aFilter) {}
        HVXTR_Rule* Clone() const override { return new FilteringRule(*this); }
        bool Matches(const HVXTR_RuleContext& Context) const override { return Context.IsCurrentElementNamed("doc"); }
        void Apply(HVXTR_RuleContext& Context) override
        {
            Context.ApplyRulesToChildrenIf(HVFunctor<bool(const HVXML_Node*)>(Filter, &OnlyB::Accept));
        }

    private:
        OnlyB* Filter;
    };
    HVXTR_Stylesheet Sheet;
    Sheet.AddRule(std::make_unique<FilteringRule>(&Filter));
    EXPECT_EQ(HVString("<?xml version='1.0'?>\n\nz"), Sheet.Transform(ReadTree(SmallDocument)));
}

TEST(HVXTR_Stylesheet, ExceptionsOfRulesPassThrough)
{
    class FailingRule : public HVXTR_Rule
    {
    public:
        FailingRule() : HVXTR_Rule(0, HVXTR_AnyMode) {}
        HVXTR_Rule* Clone() const override { return new FailingRule(*this); }
        bool Matches(const HVXTR_RuleContext&) const override { return true; }
        void Apply(HVXTR_RuleContext& Context) override
        {
            Context.PushAdditionalInfo(std::make_unique<NoteInfo>("left"));   // deleted by the context on the way out
            throw HVException("Rule failed", "");
        }
    };
    HVXTR_Stylesheet Sheet;
    Sheet.AddRule(std::make_unique<FailingRule>());
    EXPECT_THROW(Sheet.Transform(ReadTree("<doc/>")), HVException);
}

TEST(HVXTR_Stylesheet, ADocumentNestedTooDeeplyIsRefusedNotOverflowingTheStack)
{
    auto Nested = [](long Depth) {
        std::string Text;
        for (long i = 0; i < Depth; ++i)
            Text += "<e>";
        for (long i = 0; i < Depth; ++i)
            Text += "</e>";
        return ReadTree(Text.c_str());
    };
    HVXTR_Stylesheet Sheet;
    Sheet.AddRule(std::make_unique<LabelRule>("", "."));
    EXPECT_EQ(Sheet.Transform(Nested(HVXTR_RuleContext::MaximumNestingDepth - 1)).GetLength(),
              HVString("<?xml version='1.0'?>\n\n").GetLength() + HVXTR_RuleContext::MaximumNestingDepth - 1);
    try
    {
        Sheet.Transform(Nested(20000));
        FAIL() << "a document 20000 levels deep was transformed";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), "Document nested too deeply");
    }
}

namespace {

// The clock the progress service reads: a millisecond more at every reading, so that a refresh of the display comes
// due after every hundred or so steps of work, however fast the machine.
uint32_t ProgressClock = 1000000;
uint32_t ReadProgressClock() { return ProgressClock++; }

// The tasks the display was shown, with the fraction of each refresh.
class RecordingProgressDisplay : public HV_ProgressReportService_DisplayHook
{
public:
    std::vector<std::pair<std::string, double>> Updates;

    void Show(bool) override {}
    void Hide() override {}
    void Update(const HV_ProgressReportService_Task& Task, bool Determinate, double Fraction) override
    {
        EXPECT_TRUE(Determinate) << Task.GetName().GetChars();
        Updates.emplace_back(Task.GetName().GetChars(), Fraction);
    }

    // The fractions shown for the task, in order.
    std::vector<double> FractionsOf(const std::string& Name) const
    {
        std::vector<double> Fractions;
        for (const auto& [Task, Fraction] : Updates)
            if (Task == Name)
                Fractions.push_back(Fraction);
        return Fractions;
    }
};

} // namespace

// A document of some megabytes takes a while to read from its text and to transform: each reports how far it has
// come all along, not once at its end, so that the display of progress, and the windows, stay alive.
TEST(HVXTR_Stylesheet, ReadingATextAndTransformingItReportProgressAllAlong)
{
    std::string Text = "<doc>";
    for (int Row = 0; Row < 3000; ++Row)
        Text += "<row><cell>" + std::to_string(Row) + "</cell><cell>text</cell></row>";
    Text += "</doc>";
    RecordingProgressDisplay Display;
    const HVTickCountFunction PreviousClock = HVSetTickCountFunction(&ReadProgressClock);
    HV_ProgressReportService_SetEraseDelay(0);
    HV_ProgressReportService_InstallDisplayHook(&Display);
    HVXML_Tree Tree;
    HVString Output;
    try
    {
        // Around both, as around a report built in the workbench: the inner tasks refresh the display as they go.
        const HV_ProgressReportService_Task Work("Building the report", 0);
        Tree = ReadTree(Text.c_str());
        HVXTR_Stylesheet Sheet;
        Sheet.AddRule(std::make_unique<LabelRule>("", "."));
        Output = Sheet.Transform(Tree);
    }
    catch (...)
    {
        ADD_FAILURE() << "the read or the transformation failed";
    }
    HV_ProgressReportService_RemoveDisplayHook();
    HV_ProgressReportService_SetEraseDelay(100);
    HVSetTickCountFunction(PreviousClock);
    // Every element was transformed: a mark each, after the declaration's one.
    EXPECT_EQ(std::count(Output.GetChars(), Output.GetChars() + Output.GetLength(), '.'), 1 + 1 + 3000 * 3);
    std::string Seen;
    for (const auto& [Task, Fraction] : Display.Updates)
        Seen += Task + " " + std::to_string(Fraction) + "\n";

    for (const char* Task : {"Parsing internal XML data", "Transforming the document"})
    {
        const std::vector<double> Fractions = Display.FractionsOf(Task);
        ASSERT_GE(Fractions.size(), 10u) << Task << "\n" << Seen;
        EXPECT_TRUE(std::is_sorted(Fractions.begin(), Fractions.end())) << Task;
        EXPECT_LT(Fractions.front(), 0.2) << Task;
        EXPECT_GT(Fractions.back(), 0.8) << Task;
    }
}

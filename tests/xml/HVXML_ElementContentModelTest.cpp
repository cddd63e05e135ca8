/*
 * Checks the automaton that validates the children of an element. The builder works like a stack:
 * each element name pushes a particle, sequences and choices replace the top ones by a single
 * particle, and finishing needs exactly one particle left, to which it adds the initial state.
 * Matching starts at the initial state and advances by one child name at a time without
 * backtracking; at the end the model is asked whether it may stop there. The tests compare the
 * states one by one, run child lists through models and check the bounds and assertions.
 */
#include "tests/xml/XMLTestSupport.h"

#include "lib/core/HV_Exception.h"
#include "tests/core/FailedAssertion.h"

#include <gtest/gtest.h>

namespace {

// Cuts the list at spaces. An empty string gives no names at all, which is how the table below
// writes an element without children, and repeated spaces give no empty names.
std::vector<std::string> Split(const std::string& Children)
{
    std::vector<std::string> Names;
    size_t Start = 0;
    while (Start < Children.size())
    {
        size_t End = Children.find(' ', Start);
        if (End == std::string::npos)
            End = Children.size();
        if (End > Start)
            Names.push_back(Children.substr(Start, End - Start));
        // After the last name this lies one past the end, which ends the loop: for "a b" Start
        // goes 0, 2, 4 with a size of 3.
        Start = End + 1;
    }
    return Names;
}

TEST(HVXML_ElementContentModel, BuildsTheDocumentedAutomatonForASequenceWithAStarredChoice)
{
    const HVXML_ElementContentModel Model = BuildContentModel("(a, (b | c)*)");
    const struct
    {
        const char* Name;
        // Next states in the order they are tried; -1 is the final state. A state with a name
        // takes one child, a state without one just branches.
        std::vector<long> Next;
    } Expected[] = {{"a", {4}}, {"b", {4}}, {"c", {4}}, {"", {1, 2}}, {"", {3, -1}}, {"", {0}}};
    ASSERT_EQ(Model.GetNumStates(), 6);
    for (long s = 0; s < 6; ++s)
    {
        EXPECT_EQ(Model.GetStateElementName(s), Expected[s].Name) << "state " << s;
        ASSERT_EQ(Model.GetNumNextStates(s), static_cast<long>(Expected[s].Next.size())) << "state " << s;
        for (long k = 0; k < Model.GetNumNextStates(s); ++k)
            EXPECT_EQ(Model.GetNextState(s, k), Expected[s].Next[k]) << "state " << s << " entry " << k;
    }
    EXPECT_EQ(Model.GetInitialState(), 5);

    // From 5 the child a is found in state 0. For c the search goes from 0 to the star in 4, on to
    // the choice in 3 and ends in 2. The end is allowed there because 2 leads back to 4, whose
    // second entry is -1.
    long State = Model.GetInitialState();
    EXPECT_TRUE(Model.AdvanceState("a", State));
    EXPECT_EQ(State, 0);
    EXPECT_TRUE(Model.AdvanceState("c", State));
    EXPECT_EQ(State, 2);
    EXPECT_TRUE(Model.IsEndAllowed(State));
    State = Model.GetInitialState();
    EXPECT_FALSE(Model.AdvanceState("b", State));
    // A refused child leaves the state as it was.
    EXPECT_EQ(State, Model.GetInitialState());
}

TEST(HVXML_ElementContentModel, AcceptsAndRefusesChildSequences)
{
    const struct
    {
        const char* Model;
        const char* Children;
        bool Accepted;
    } Cases[] = {
        {"(a)", "a", true},
        {"(a)", "", false},
        {"(a)", "a a", false},
        {"(a)", "A", false},   // names compare exactly
        {"(a, b)", "a b", true},
        {"(a, b)", "b a", false},
        {"(a | b)", "b", true},
        {"(a | b)", "a b", false},
        {"(a*)", "", true},
        {"(a*)", "a a a", true},
        {"(a+)", "", false},
        {"(a+)", "a", true},
        {"(a+)", "a a a", true},
        {"(a?)", "", true},
        {"(a?)", "a a", false},
        {"(a, b?, c+)", "a c c", true},
        {"(a, b?, c+)", "a b", false},
        // No backtracking: the first alternative that takes a is kept.
        {"((a, b) | (a, c))", "a b", true},
        {"((a, b) | (a, c))", "a c", false},
        // The optional a is taken first, so the mandatory one is still missing at the end.
        {"(a?, a)", "a", false},
        {"(a?, a)", "a a", true},
        // Nullable particles under * and +: every search ends.
        {"(a?)*", "", true},
        {"(a?)*", "a a", true},
        {"(a?)*", "b", false},
        {"(a*)+", "", true},
        {"(a*)+", "a a a", true},
        {"(a*)+", "b", false},
        {"(a | b?)*", "", true},
        {"(a | b?)*", "b a b", true},
        {"(a | b?)*", "c", false},
        {"(a | b?)*", "a c", false},
        {"((a?, b?)*, c)", "c", true},
        {"((a?, b?)*, c)", "b a b c", true},
        {"((a?, b?)*, c)", "b a", false},
        {"((a?)+)*", "", true},
        {"((a?)+)*", "a a", true},
        {"((a?)+)*", "x", false},
        {"((a*)* | b)+", "b a b", true},
        {"((a*)* | b)+", "c", false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(ModelAccepts(BuildContentModel(Case.Model), Split(Case.Children)), Case.Accepted)
            << Case.Model << " with children '" << Case.Children << "'";
}

TEST(HVXML_ElementContentModel, AGroupOfOneParticleAddsNoState)
{
    // Parentheses around a single particle are dropped, so they cost nothing toward the size limit
    // tested further down.
    EXPECT_EQ(BuildContentModel("((a))").GetNumStates(), BuildContentModel("(a)").GetNumStates());
    EXPECT_EQ(BuildContentModel("(a+)").GetNumStates(), 4);   // a, its copy, the star, the initial state
}

TEST(HVXML_ElementContentModel, CopiesShareTheAutomaton)
{
    HVXML_ElementContentModel Model;
    // Unlike a DTD or a node sequence, a copied model does not split off when it is changed: what
    // Builder adds shows up in Model, which ends with the state for a and the initial state.
    HVXML_ElementContentModel Builder = Model;
    Builder.AddElementName("a");
    Builder.Finish();
    EXPECT_EQ(Model.GetNumStates(), 2);
    EXPECT_TRUE(ModelAccepts(Model, {"a"}));
}

TEST(HVXML_ElementContentModel, ModelsThatGrowBeyondBoundsAreRefused)
{
    // Each nested "+" doubles the states: twenty of them would need a million.
    std::string Particle = "a";
    for (int i = 0; i < 20; ++i)
        Particle = "(" + Particle + ")+";
    try
    {
        BuildContentModel(Particle);
        FAIL() << "no exception";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), "XML content model too large");
    }
    std::string Fine = "a";
    // Ten levels stay within the bound: a particle of 1 state grows to 3, 7, 15 and so on up to
    // 2047, and the initial state is added to that.
    for (int i = 0; i < 10; ++i)
        Fine = "(" + Fine + ")+";
    EXPECT_TRUE(ModelAccepts(BuildContentModel(Fine), {"a", "a"}));
}

TEST(HVXML_ElementContentModel, MisuseOfTheBuilderFailsItsAssertions)
{
    HVXML_ElementContentModel Model;
    // Nothing has been pushed yet, so the stack size is 0 and not the required 1.
    EXPECT_EQ(FailedAssertion([&] { Model.Finish(); }), "StateConstructionStackSize == 1");
    Model.AddElementName("a");
    // One particle is on the stack where two are asked for.
    EXPECT_EQ(FailedAssertion([&] { Model.MakeSequence(2); }), "StateConstructionStackSize >= n");
    Model.AddElementName("b");
    // The stack would suffice here; the call is refused because a choice needs at least two
    // alternatives.
    EXPECT_EQ(FailedAssertion([&] { Model.MakeChoice(1); }), "n > 1");
    // The refused calls above left the stack alone, so both names are still there and combine into
    // the one particle that finishing expects.
    Model.MakeChoice(2);
    Model.Finish();
    // The final state is no state of the table, so asking about it is a caller's error and not
    // simply answered with true.
    EXPECT_EQ(FailedAssertion([&] { Model.IsEndAllowed(-1); }), "not (StateIndex == FinalStateIndex)");
}

} // namespace

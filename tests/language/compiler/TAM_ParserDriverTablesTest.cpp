// The driver's form of the parse tables against the generator's own: every action and goto the same, except that
// a shift or goto goes on past the states that reduce by a rule keeping its one symbol whatever the lookahead, and
// carries what the state it leads to does. Every look-up the driver makes stays within its tables.
#include "language/compiler/TAM_ParserDriverTables.h"
#include "language/compiler/TAM_YAC.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The generator's tables read as its own driver reads them.
struct GeneratorTables
{
    const TAMParserTables& T = TAMGetParserTables();

    // The explicit action of State on Symbol, or 0 when the state has none for it.
    int ExplicitAction(int State, int Symbol) const
    {
        if (T.Pact[State] == T.PactNinf)
            return 0;
        const int N = T.Pact[State] + Symbol;
        return N >= 0 and N <= T.Last and T.Check[N] == Symbol ? T.Table[N] : 0;
    }
    int Goto(int Nonterminal, int State) const
    {
        const int N = T.PGoto[Nonterminal] + State;
        return N >= 0 and N <= T.Last and T.Check[N] == State ? T.Table[N] : T.DefGoto[Nonterminal];
    }
    // Whether the state reduces without looking at the lookahead by a rule of one symbol without an action.
    bool Keeps(int State) const
    {
        const int Rule = T.DefAct[State];
        return T.Pact[State] == T.PactNinf and Rule != 0 and T.R2[Rule] == 1 and
               !std::binary_search(T.ActionRules, T.ActionRules + T.NumActionRules, Rule);
    }
    // The state the parse stands in after entering Target above Below and taking those reductions; Steps counts
    // them.
    int PastKeeping(int Target, int Below, int& Steps) const
    {
        for (Steps = 0; Keeps(Target) and Steps <= T.NumStates; ++Steps)
            Target = Goto(T.R1[T.DefAct[Target]] - T.NumTokens, Below);
        return Target;
    }
};
}

TEST(ParserDriverTables, AgreeWithTheGeneratorsTablesPastTheKeepingStates)
{
    const GeneratorTables G;
    const TAMParserTables& T = G.T;
    const ParserDriverTables& D = ParserDriverTables::Get();
    int Shortcuts = 0;
    for (int S = 0; S < T.NumStates; ++S)
    {
        SCOPED_TRACE("state " + std::to_string(S));
        const ParserDriverTables::State& Info = D.States[S];
        ASSERT_EQ(Info.ActionBase < 0, T.Pact[S] == T.PactNinf);
        if (T.DefAct[S] != 0)
        {
            EXPECT_EQ(Info.DefaultReduction, T.DefAct[S]);
        }
        if (Info.ActionBase < 0)
            continue;
        for (int Symbol = 0; Symbol < T.NumTokens; ++Symbol)
        {
            SCOPED_TRACE("symbol " + std::to_string(Symbol));
            const ParserDriverTables::Cell& C = D.ActionCells.at(Info.ActionBase + Symbol);
            const int Expected = G.ExplicitAction(S, Symbol);
            // A reduction by the state's default rule needs no cell: the default makes it.
            const bool ByDefault = Expected < 0 and Expected != T.TableNinf and -Expected == Info.DefaultReduction;
            ASSERT_EQ(C.Check == Symbol, Expected != 0 and not ByDefault);
            if (Expected == 0 or ByDefault)
                continue;
            if (Expected < 0)
            {
                EXPECT_EQ(C.Value, Expected == T.TableNinf ? 0 : Expected);
                continue;
            }
            int Steps;
            ASSERT_GT(C.Value, 0);
            const int Target = C.Value & ParserDriverTables::ShiftState;
            EXPECT_EQ(Target, G.PastKeeping(Expected, S, Steps));
            EXPECT_EQ((C.Value & ParserDriverTables::KeepsShiftedSymbol) != 0, Steps > 0);
            EXPECT_EQ(C.TargetBase, D.States[Target].ActionBase);
            EXPECT_EQ(C.TargetDefault, D.States[Target].DefaultReduction);
            Shortcuts += Steps > 0;
        }
    }
    // The grammar's unit rules make shortcuts on many shifts (of every name and punctuation mark).
    EXPECT_GT(Shortcuts, 50);

    // Every goto, by the nonterminal and by a rule of it.
    for (int Rule = 1; Rule < static_cast<int>(D.Rules.size()); ++Rule)
    {
        const int Nt = T.R1[Rule] - T.NumTokens;
        ASSERT_EQ(D.Rules[Rule].Nonterminal, Nt);
        for (int S = 0; S < T.NumStates; ++S)
        {
            int Steps;
            const int Expected = G.PastKeeping(G.Goto(Nt, S), S, Steps);
            ASSERT_EQ(D.Goto(Nt, S), Expected) << "goto on nonterminal " << Nt << " from state " << S;
            const ParserDriverTables::Cell& Move = ParserDriverTables::Goto(D.GotoCells.data(), D.Rules[Rule], S);
            ASSERT_EQ(Move.Value, Expected) << "goto after rule " << Rule << " from state " << S;
            EXPECT_EQ(Move.TargetBase, D.States[Expected].ActionBase);
            EXPECT_EQ(Move.TargetDefault, D.States[Expected].DefaultReduction);
            EXPECT_LT(D.States[Expected].KeptBy, 0);
        }
    }
}

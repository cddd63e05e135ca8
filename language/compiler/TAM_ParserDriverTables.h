// The parse tables in the form YaccParser runs them, derived once from the generator's tables (TAMParserTables,
// TAM_YAC.h). Each step of the driver reads one state entry and at most one cell; and a parse never stops in a
// state that only reduces by a rule keeping its one symbol, whatever the lookahead (as "expression: primary"):
// a shift or goto into such a state leads straight to the state where the chain of those reductions ends, since
// every state on that chain goes back to the same state below to take its goto.
#pragma once

#include <cstdint>
#include <vector>

struct TAMParserTables;

class ParserDriverTables
{
public:
    // A cell of the packed action rows or goto columns: the cell belongs to the row or column that reaches it
    // with an index equal to Check; any other cell a look-up reaches means "the default". Rows and columns hold
    // only what differs from their default, packed close together so that the cells the driver reads stay few.
    struct Cell
    {
        int16_t Check;
        int16_t Value;
        // For a shift or goto: the ActionBase and DefaultReduction of the state it leads to, so that the next
        // step need not look up that state first.
        int16_t TargetBase;
        int16_t TargetDefault;
    };

    // An action cell's Value: a positive value shifts (to the state in ShiftState, and KeepsShiftedSymbol tells
    // that the shifted symbol was kept on the way there), a negative one reduces by that rule, 0 is a syntax error.
    static constexpr int KeepsShiftedSymbol = 0x4000;
    static constexpr int ShiftState = KeepsShiftedSymbol - 1;

    struct State
    {
        int32_t ActionBase;        // where the state's row starts in ActionCells; -1: the default action only
        int16_t DefaultReduction;  // the rule reduced when the lookahead has no action of its own, as yacc
                                   // chooses it: the state's most frequent reduction, also in states that can
                                   // shift the error token; 0 for none
        int16_t KeptBy;            // when the state reduces, whatever the lookahead, by a rule that keeps its
                                   // one symbol, that rule's left-hand side (counted from the first
                                   // nonterminal); else -1. The shortcuts leave such states only where a default
                                   // goto leads to one.
    };

    struct Rule
    {
        int32_t GotoBase;      // the left-hand side's goto column (see GotoBase below)
        Cell DefaultGoto;      // and its default, as a goto cell
        int16_t Length;        // of the right-hand side
        int16_t Nonterminal;   // the left-hand side, counted from the first nonterminal
        bool KeepsSymbol;      // one symbol and no action: the rule's value is that symbol's as it stands
        bool IsStart;          // the start rule: its reduction ends the parse
    };

    // Derived from the generator's tables of the language grammar, once.
    static const ParserDriverTables& Get();
    // Derived from T, whose rules with an action of their own are T.ActionRules.
    explicit ParserDriverTables(const TAMParserTables& T);

    std::vector<Cell> ActionCells;
    std::vector<Cell> GotoCells;
    std::vector<State> States;
    std::vector<Rule> Rules;   // indexed by the generator's rule number; 0 is none
    // Per nonterminal: where its goto column starts in GotoCells, and the state it goes to by default: the state
    // it reaches from most states, past the keeping states.
    std::vector<int32_t> GotoBase;
    std::vector<int16_t> DefaultGoto;

    // The state reached from State by the nonterminal, past the chain of keeping states.
    int Goto(int Nonterminal, int State) const
    {
        const Cell& C = GotoCells[GotoBase[Nonterminal] + State];
        return C.Check == State ? C.Value : DefaultGoto[Nonterminal];
    }
    // The same for the left-hand side of the rule, given its entry: the goto cell that applies.
    static const Cell& Goto(const Cell* GotoCells, const Rule& R, int State)
    {
        const Cell& C = GotoCells[R.GotoBase + State];
        return C.Check == State ? C : R.DefaultGoto;
    }
};

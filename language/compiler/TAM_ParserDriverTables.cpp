#include "language/compiler/TAM_ParserDriverTables.h"

#include "language/compiler/TAM_YAC.h"
#include "lib/core/HV_Debug.h"

#include <algorithm>

const ParserDriverTables& ParserDriverTables::Get()
{
    static const ParserDriverTables Tables(TAMGetParserTables());
    return Tables;
}

ParserDriverTables::ParserDriverTables(const TAMParserTables& T)
{
    // The grammar's first rule (rule 1 is the generator's own accepting rule) belongs to the start symbol.
    const int StartSymbol = T.R1[2];
    Rules.resize(T.NumRules + 1);
    int Nonterminals = 0;
    for (int R = 1; R < static_cast<int>(Rules.size()); ++R)
    {
        Rule& Info = Rules[R];
        Info.Nonterminal = static_cast<int16_t>(T.R1[R] - T.NumTokens);
        Info.Length = T.R2[R];
        Info.KeepsSymbol = Info.Length == 1 and !std::binary_search(T.ActionRules, T.ActionRules + T.NumActionRules, R);
        Info.IsStart = T.R1[R] == StartSymbol;
        Nonterminals = std::max(Nonterminals, Info.Nonterminal + 1);
    }

    const auto RawAction = [&T](int State, int Symbol) {
        const int N = T.Pact[State] + Symbol;
        return T.Pact[State] == T.PactNinf or N < 0 or N > T.Last or T.Check[N] != Symbol ? 0 : int(T.Table[N]);
    };
    const auto RawGoto = [&T](int Nonterminal, int State) {
        const int N = T.PGoto[Nonterminal] + State;
        return N < 0 or N > T.Last or T.Check[N] != State ? int(T.DefGoto[Nonterminal]) : int(T.Table[N]);
    };

    States.resize(T.NumStates);
    std::vector<int> Counts(Rules.size());
    for (int S = 0; S < T.NumStates; ++S)
    {
        int Default = T.DefAct[S];
        if (Default == 0 and T.Pact[S] != T.PactNinf)
        {
            // Bison gives no default reduction to a state that can shift the error token; yacc does, and the
            // language's syntax errors are reported where yacc reports them.
            std::fill(Counts.begin(), Counts.end(), 0);
            for (int Symbol = 0; Symbol < T.NumTokens; ++Symbol)
                if (const int Action = RawAction(S, Symbol); Action < 0 and Action != T.TableNinf)
                    ++Counts[-Action];
            for (int R = 1; R < static_cast<int>(Counts.size()); ++R)
                if (Counts[R] > Counts[Default])
                    Default = R;
        }
        State& Info = States[S];
        Info.DefaultReduction = static_cast<int16_t>(Default);
        Info.KeptBy = T.Pact[S] == T.PactNinf and Default != 0 and Rules[Default].KeepsSymbol
                          ? Rules[Default].Nonterminal
                          : int16_t(-1);
    }

    // Where a chain of keeping states entered at Target above Below ends. The chain is finite: a grammar whose
    // unit rules went round in a circle would be ambiguous, which the generator refuses.
    const auto PastKeepingStates = [&](int Target, int Below) {
        for (int Steps = 0; States[Target].KeptBy >= 0; ++Steps)
        {
            HVAssert(Steps < T.NumStates);
            Target = RawGoto(States[Target].KeptBy, Below);
        }
        return Target;
    };

    // The cells each kind of look-up can reach: from the lowest index a row or column starts at to the highest.
    int ActionLow = 0, ActionHigh = T.Last;
    for (int S = 0; S < T.NumStates; ++S)
        if (T.Pact[S] != T.PactNinf)
        {
            ActionLow = std::min(ActionLow, static_cast<int>(T.Pact[S]));
            ActionHigh = std::max(ActionHigh, T.Pact[S] + T.NumTokens - 1);
        }
    int GotoLow = 0, GotoHigh = T.Last;
    for (int Nt = 0; Nt < Nonterminals; ++Nt)
    {
        GotoLow = std::min(GotoLow, static_cast<int>(T.PGoto[Nt]));
        GotoHigh = std::max(GotoHigh, T.PGoto[Nt] + T.NumStates - 1);
    }

    // Goto cells: what a goto leads to depends only on the cell, the state it leads to and the state it starts
    // from (its Check).
    GotoCells.assign(GotoHigh - GotoLow + 1, Cell{-1, 0, 0, 0});
    for (int N = 0; N <= T.Last; ++N)
    {
        int Value = T.Table[N];
        if (T.Check[N] >= 0 and T.Check[N] < T.NumStates and Value > 0 and Value < T.NumStates)
            Value = PastKeepingStates(Value, T.Check[N]);
        GotoCells[N - GotoLow] = Cell{T.Check[N], static_cast<int16_t>(Value), 0, 0};
    }
    GotoBase.resize(Nonterminals);
    DefaultGoto.resize(Nonterminals);
    for (int Nt = 0; Nt < Nonterminals; ++Nt)
    {
        GotoBase[Nt] = T.PGoto[Nt] - GotoLow;
        DefaultGoto[Nt] = T.DefGoto[Nt];
        if (States[T.DefGoto[Nt]].KeptBy < 0)
            continue;
        // Where the default leads depends on the state the goto starts from: the column gets a cell for every
        // state, after the packed ones.
        GotoBase[Nt] = static_cast<int32_t>(GotoCells.size());
        for (int S = 0; S < T.NumStates; ++S)
            GotoCells.push_back(
                Cell{static_cast<int16_t>(S), static_cast<int16_t>(PastKeepingStates(RawGoto(Nt, S), S)), 0, 0});
    }

    // Action cells: where a shift leads past keeping states depends on the state it starts from, and states with
    // the same actions share a row. The row stays shared by the states that agree with the first state on it;
    // any other state gets a row of its own, packed after the generator's rows.
    ActionCells.assign(ActionHigh - ActionLow + 1, Cell{-1, 0, 0, 0});
    for (int N = 0; N <= T.Last; ++N)
        ActionCells[N - ActionLow] =
            Cell{T.Check[N], static_cast<int16_t>(T.Table[N] == T.TableNinf ? 0 : T.Table[N]), 0, 0};
    const int SharedCells = static_cast<int>(ActionCells.size());
    std::vector<bool> BaseTaken(SharedCells);
    for (int S = 0; S < T.NumStates; ++S)
        if (T.Pact[S] != T.PactNinf)
            BaseTaken[T.Pact[S] - ActionLow] = true;
    std::vector<int> Folder(SharedCells, -1);   // per row: the state whose shortcuts it holds
    std::vector<Cell> Row;
    for (int S = 0; S < T.NumStates; ++S)
    {
        States[S].ActionBase = T.Pact[S] == T.PactNinf ? -1 : T.Pact[S] - ActionLow;
        if (T.Pact[S] == T.PactNinf)
            continue;
        const int Base = States[S].ActionBase;
        Row.clear();
        bool Agrees = true;
        for (int Symbol = 0; Symbol < T.NumTokens; ++Symbol)
        {
            const Cell& C = ActionCells[Base + Symbol];
            if (C.Check != Symbol)
                continue;
            int Value = C.Value;
            if (Value > 0)
            {
                const int Raw = Folder[Base] < 0 ? Value : RawAction(S, Symbol);
                const int Target = PastKeepingStates(Raw, S);
                Value = Target == Raw ? Target : Target | KeepsShiftedSymbol;
                Agrees = Agrees and (Folder[Base] < 0 or Value == C.Value);
            }
            Row.push_back(Cell{static_cast<int16_t>(Symbol), static_cast<int16_t>(Value), 0, 0});
        }
        if (Folder[Base] < 0)
        {
            Folder[Base] = S;
            for (const Cell& C : Row)
                ActionCells[Base + C.Check].Value = C.Value;
            continue;
        }
        if (Agrees)
            continue;
        // The lowest free place after the shared rows where the row's cells all land on free cells.
        int Own = std::max(0, SharedCells - Row.front().Check);
        for (;; ++Own)
        {
            if (ActionCells.size() < static_cast<std::size_t>(Own + T.NumTokens))
            {
                ActionCells.resize(Own + T.NumTokens, Cell{-1, 0, 0, 0});
                BaseTaken.resize(ActionCells.size());
            }
            if (BaseTaken[Own])
                continue;
            const auto Free = [&](const Cell& C) { return ActionCells[Own + C.Check].Check < 0; };
            if (std::all_of(Row.begin(), Row.end(), Free))
                break;
        }
        for (const Cell& C : Row)
            ActionCells[Own + C.Check] = C;
        BaseTaken[Own] = true;
        States[S].ActionBase = Own;
    }
    static_assert(ShiftState >= 0x3fff);
    HVAssert(T.NumStates <= ShiftState and ActionCells.size() <= 0x7fff);

    // What each shift and goto leads to.
    const auto Aim = [&](Cell& C, int Target) {
        C.TargetBase = static_cast<int16_t>(States[Target].ActionBase);
        C.TargetDefault = States[Target].DefaultReduction;
    };
    for (Cell& C : ActionCells)
        if (C.Check >= 0 and C.Value > 0)
            Aim(C, C.Value & ShiftState);
    for (Cell& C : GotoCells)
        if (C.Check >= 0 and C.Value > 0 and C.Value < T.NumStates)
            Aim(C, C.Value);
    for (std::size_t R = 1; R < Rules.size(); ++R)
    {
        Rules[R].GotoBase = GotoBase[Rules[R].Nonterminal];
        Rules[R].DefaultGoto = Cell{-1, DefaultGoto[Rules[R].Nonterminal], 0, 0};
        Aim(Rules[R].DefaultGoto, Rules[R].DefaultGoto.Value);
    }
}

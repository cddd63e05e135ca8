#include "language/compiler/TAM_ParserDriverTables.h"

#include "language/compiler/TAM_YAC.h"
#include "lib/core/HV_Debug.h"

#include <algorithm>
#include <map>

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

    // Goto columns: per nonterminal, the state reached from every state below, past the keeping states. The
    // state most of them reach becomes the column's default; only the others take cells.
    std::vector<std::vector<Cell>> Columns(Nonterminals);
    DefaultGoto.resize(Nonterminals);
    std::vector<int> Column(T.NumStates);
    std::vector<int> Tally(T.NumStates);
    for (int Nt = 0; Nt < Nonterminals; ++Nt)
    {
        std::fill(Tally.begin(), Tally.end(), 0);
        int Default = T.DefGoto[Nt];
        for (int S = 0; S < T.NumStates; ++S)
        {
            Column[S] = PastKeepingStates(RawGoto(Nt, S), S);
            if (++Tally[Column[S]] > Tally[Default])
                Default = Column[S];
        }
        DefaultGoto[Nt] = static_cast<int16_t>(Default);
        for (int S = 0; S < T.NumStates; ++S)
            if (Column[S] != Default)
                Columns[Nt].push_back(Cell{static_cast<int16_t>(S), static_cast<int16_t>(Column[S]), 0, 0});
    }

    // Action rows: the explicit actions of each state that reads the lookahead, but for the reductions by its
    // default rule, which the default makes anyway; a shift goes on past the keeping states, and an explicit
    // error stays, as a cell whose action is 0. States with the same row share it.
    std::vector<std::vector<Cell>> Rows;
    std::vector<int> RowOfState(T.NumStates, -1);
    std::map<std::vector<int>, int> RowByActions;
    std::vector<int> Actions;
    for (int S = 0; S < T.NumStates; ++S)
    {
        if (T.Pact[S] == T.PactNinf)
            continue;
        std::vector<Cell> Row;
        Actions.clear();
        for (int Symbol = 0; Symbol < T.NumTokens; ++Symbol)
        {
            const int N = T.Pact[S] + Symbol;
            if (N < 0 or N > T.Last or T.Check[N] != Symbol)
                continue;
            int Value = T.Table[N] == T.TableNinf ? 0 : T.Table[N];
            if (Value < 0 and -Value == States[S].DefaultReduction)
                continue;
            if (Value > 0)
            {
                const int Target = PastKeepingStates(Value, S);
                Value = Target == Value ? Target : Target | KeepsShiftedSymbol;
            }
            Row.push_back(Cell{static_cast<int16_t>(Symbol), static_cast<int16_t>(Value), 0, 0});
            Actions.push_back(Symbol);
            Actions.push_back(Value);
        }
        const auto [Found, IsNew] = RowByActions.try_emplace(Actions, static_cast<int>(Rows.size()));
        if (IsNew)
            Rows.push_back(std::move(Row));
        RowOfState[S] = Found->second;
    }

    // Each kind of look-up reads one packed table: rows (or columns) placed at the lowest start where their
    // cells land on free cells and no other starts, widest first. A look-up that finds a cell of another row
    // or column there sees a Check of that one, never its own index, since no two start at the same place.
    // Padding at the end lets every index a look-up can form read a cell.
    const auto Pack = [](const std::vector<std::vector<Cell>>& Vectors, int Indices, std::vector<Cell>& Cells) {
        std::vector<int> Order(Vectors.size());
        for (std::size_t V = 0; V < Order.size(); ++V)
            Order[V] = static_cast<int>(V);
        std::stable_sort(Order.begin(), Order.end(),
                         [&](int A, int B) { return Vectors[A].size() > Vectors[B].size(); });
        std::vector<int> Start(Vectors.size(), 0);
        std::vector<bool> StartTaken;
        int FirstFree = 0;
        for (const int V : Order)
        {
            const std::vector<Cell>& Entries = Vectors[V];
            if (Entries.empty())
                continue;
            const int Low = Entries.front().Check;
            for (int At = std::max(0, FirstFree - Low);; ++At)
            {
                if (Cells.size() < static_cast<std::size_t>(At + Indices))
                    Cells.resize(At + Indices, Cell{-1, 0, 0, 0});
                if (StartTaken.size() < Cells.size())
                    StartTaken.resize(Cells.size());
                const auto Free = [&](const Cell& C) { return Cells[At + C.Check].Check < 0; };
                if (StartTaken[At] or not std::all_of(Entries.begin(), Entries.end(), Free))
                    continue;
                for (const Cell& C : Entries)
                    Cells[At + C.Check] = C;
                StartTaken[At] = true;
                Start[V] = At;
                break;
            }
            while (FirstFree < static_cast<int>(Cells.size()) and Cells[FirstFree].Check >= 0)
                ++FirstFree;
        }
        // An empty vector starts where no index it forms finds a cell of its own.
        for (std::size_t V = 0; V < Vectors.size(); ++V)
            if (Vectors[V].empty())
            {
                int At = 0;
                while (At < static_cast<int>(StartTaken.size()) and StartTaken[At])
                    ++At;
                if (Cells.size() < static_cast<std::size_t>(At + Indices))
                    Cells.resize(At + Indices, Cell{-1, 0, 0, 0});
                StartTaken.resize(std::max(StartTaken.size(), Cells.size()));
                StartTaken[At] = true;
                Start[V] = At;
            }
        return Start;
    };
    const std::vector<int> ColumnStarts = Pack(Columns, T.NumStates, GotoCells);
    GotoBase.assign(ColumnStarts.begin(), ColumnStarts.end());
    const std::vector<int> RowStarts = Pack(Rows, T.NumTokens, ActionCells);
    for (int S = 0; S < T.NumStates; ++S)
        States[S].ActionBase = RowOfState[S] < 0 ? -1 : RowStarts[RowOfState[S]];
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

#include "language/compiler/TAM_YAC.h"

#include "language/compiler/TAM_ExpressionASTNodes.h"
#include "language/compiler/TAM_ParserDriverTables.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_YACTokens.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StringSubroutines.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The tables and the grammar's actions, as bison writes them from the grammar.
#include "language/compiler/TAM_YACGrammar.inc"

namespace
{
// The symbol number of the error token in the tables.
constexpr int ErrorSymbol = 1;
// The symbol number the tables give a token they do not know.
constexpr int UndefinedSymbol = 2;

const int GoalMarkers[] = {tokGoalLanguageUnit, tokGoalDeclaration,  tokGoalProgramList, tokGoalUnitsDatabase,
                           tokGoalUnitExpression, tokGoalExpression, tokGoalStatement,   tokGoalUnitTest};

// The symbol of a token code, by the generator's Translate table of the codes up to MaxUserToken.
int TranslateToken(const int16_t* Translate, int MaxUserToken, int Token)
{
    return Token >= 0 and Token <= MaxUserToken ? Translate[Token] : UndefinedSymbol;
}

// Whether the text holds a carriage return, looked for sixteen or eight characters at a time.
bool ContainsCarriageReturn(const HVString& Text)
{
    const char* Chars = Text.GetChars();
    const int Length = Text.GetLength();
    int i = 0;
#ifdef __SSE2__
    const __m128i CarriageReturns = _mm_set1_epi8('\r');
    for (; i + 16 <= Length; i += 16)
    {
        const __m128i Block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Chars + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(Block, CarriageReturns)) != 0)
            return true;
    }
#endif
    constexpr uint64_t Ones = 0x0101010101010101u;
    constexpr uint64_t Highs = 0x8080808080808080u;
    for (; i + 8 <= Length; i += 8)
    {
        uint64_t Word;
        std::memcpy(&Word, Chars + i, sizeof(Word));
        Word ^= Ones * '\r';   // a carriage return becomes a zero byte
        if (((Word - Ones) & ~Word & Highs) != 0)
            return true;
    }
    for (; i < Length; ++i)
        if (Chars[i] == '\r')
            return true;
    return false;
}
}

YaccParser::YaccParser(const HVString& aSource)
    : Source(ContainsCarriageReturn(aSource) ? HVRemoveCarriageReturns(aSource) : aSource),
      Scanner(Source, TokenValue)
{
}

YaccParser::~YaccParser() { DeleteStackNodes(); }

void YaccParser::RaiseStackOverflow()
{
    int Line, Column;
    Scanner.GetCurrentPosition(Line, Column);
    TAMRaiseCompilerError(4, Line, Column);
}

inline void YaccParser::PushState(int State, const TAMParserValue& Value)
{
    if (Depth >= MaxStackDepth)
        RaiseStackOverflow();
    States[Depth] = static_cast<int16_t>(State);
    new (&Values[Depth]) TAMParserValue(Value);
    ++Depth;
}

inline void YaccParser::KeepSymbol(TAMParserValue& Symbol)
{
    // The symbol's entry stays where it is as the rule's value, with the rule's span, which is its own; only the
    // state changes.
    if (Symbol.Node != nullptr)
        Symbol.Node->SetSourceSpan(Symbol.SourceStart, Symbol.SourceEnd);
    else
        Symbol.SpanGiven = Symbol.PendingToken != 0;
}

void YaccParser::DeleteStackNodes()
{
    while (Depth > 0)
    {
        --Depth;
        DeleteNode(Values[Depth].Node);
        Values[Depth].Node = nullptr;
    }
}

ASTNode* YaccParser::Parse(int Goal)
{
    HVAssert(Goal >= pgLanguageUnit and Goal <= pgUnitTest);
    const TAMParserTables& T = TAMGetParserTables();
    const ParserDriverTables& D = ParserDriverTables::Get();
    // Every node the parse makes, the tree's and those it drops, comes from here.
    const ASTNodeArena Arena;
    const ParserDriverTables::State* const StateInfo = D.States.data();
    const ParserDriverTables::Cell* const ActionCells = D.ActionCells.data();
    const ParserDriverTables::Rule* const Rules = D.Rules.data();
    const ParserDriverTables::Cell* const GotoCells = D.GotoCells.data();
    TAMParserValue* const Values = this->Values;
    // Kept in registers across the scanner's calls, which the compiler cannot see leave the tables alone.
    const int16_t* const Translate = T.Translate;
    const int MaxUserToken = T.MaxUserToken;

    // The scanner writes each lookahead's node and span into the entry above the top of the stack, where its
    // shift finds it in place unless reductions have lowered the top since; the goal marker has none. Lookahead
    // is null once the lookahead is shifted. Symbol stays the last lookahead's after a shift: a state that reads
    // no lookahead has the same action for every symbol.
    int LookaheadToken = GoalMarkers[Goal];
    int Symbol = TranslateToken(Translate, MaxUserToken, LookaheadToken);
    TAMParserValue* Lookahead = &TokenValue;
    ASTNode* Unpushed = nullptr;   // the node of a reduction between the stack and its push

    // A failure leaves no node behind: the lookahead's, the one between a reduction and its push, the stack's.
    HVUnlessDismissed DeleteNodesOnFailure([&] {
        DeleteNode(Unpushed);
        if (Lookahead != nullptr)
            DeleteNode(Lookahead->Node);
        DeleteStackNodes();
    });
    // Before an entry is pushed where the lookahead waits, the lookahead moves up one (unless the push is to
    // fail for want of room).
    const auto MoveLookaheadAbove = [&](int Entry) {
        if (Lookahead == &Values[Entry] and Entry < MaxStackDepth)
        {
            Values[Entry + 1] = *Lookahead;
            Lookahead = &Values[Entry + 1];
        }
    };
    PushState(0, TAMParserValue());
    // The depth, the state on top and what that state does are kept in registers: each step's look-ups start
    // from them at once. The members the clean-up reads are kept in step with every change.
    int Sp = Depth;
    int State = 0;
    int ActionBase = StateInfo[State].ActionBase;
    int DefaultReduction = StateInfo[State].DefaultReduction;
    const auto Enter = [&](const ParserDriverTables::Cell& Move) {
        State = Move.Value & ParserDriverTables::ShiftState;
        ActionBase = Move.TargetBase;
        DefaultReduction = Move.TargetDefault;
    };
    for (;;)
    {
        int Action;
        const ParserDriverTables::Cell* C = nullptr;
        if (ActionBase < 0)
            Action = -DefaultReduction;
        else
        {
            if (Lookahead == nullptr)
            {
                Lookahead = &Values[Sp];
                LookaheadToken = Scanner.ReadToken(*Lookahead);
                if (LookaheadToken == 0)
                    LookaheadToken = tokEndOfInput;
                Symbol = TranslateToken(Translate, MaxUserToken, LookaheadToken);
            }
            C = &ActionCells[ActionBase + Symbol];
            Action = C->Check == Symbol ? C->Value : -DefaultReduction;
        }
        if (Action > 0)
        {
            if (Sp >= MaxStackDepth)
                RaiseStackOverflow();
            Enter(*C);
            States[Sp] = static_cast<int16_t>(State);
            TAMParserValue* const Entry = &Values[Sp];
            if (Lookahead != Entry)
                *Entry = *Lookahead;
            if (Action & ParserDriverTables::KeepsShiftedSymbol)
                KeepSymbol(*Entry);
            Depth = ++Sp;
            Lookahead = nullptr;
            continue;
        }

        if (Action == 0)
        {
            // No action for the lookahead: pop to the innermost state that can shift the error token. The
            // state reached by that shift reduces an error alternative, which raises its error.
            for (;;)
            {
                if (Depth == 0)
                {
                    int Line, Column;
                    Scanner.GetCurrentPosition(Line, Column);
                    TAMRaiseCompilerError(5, Line, Column);
                }
                const int Top = States[Depth - 1];
                const int E = T.Pact[Top] + ErrorSymbol;
                if (T.Pact[Top] != T.PactNinf and E >= 0 and E <= T.Last and T.Check[E] == ErrorSymbol and
                    T.Table[E] > 0)
                {
                    MoveLookaheadAbove(Depth);
                    PushState(T.Table[E], TAMParserValue());
                    break;
                }
                --Depth;
                DeleteNode(Values[Depth].Node);
                Values[Depth].Node = nullptr;
            }
            Sp = Depth;
            State = States[Sp - 1];
            // The error token's shift comes from the generator's tables: it may lead to a state the shortcuts
            // would have gone past.
            for (int Nonterminal; (Nonterminal = StateInfo[State].KeptBy) >= 0;)
            {
                KeepSymbol(Values[Sp - 1]);
                State = D.Goto(Nonterminal, States[Sp - 2]);
                States[Sp - 1] = static_cast<int16_t>(State);
            }
            ActionBase = StateInfo[State].ActionBase;
            DefaultReduction = StateInfo[State].DefaultReduction;
            continue;
        }

        const int Rule = -Action;
        const ParserDriverTables::Rule& R = Rules[Rule];
        if (R.KeepsSymbol)
        {
            KeepSymbol(Values[Sp - 1]);
            Enter(ParserDriverTables::Goto(GotoCells, R, States[Sp - 2]));
            States[Sp - 1] = static_cast<int16_t>(State);
            continue;
        }

        // The result node starts as the first symbol's; the action sees the rule's symbols still on the stack.
        const int Length = R.Length;
        TAMParserValue* const Top = &Values[Sp - 1];
        TAMParserValue* const First = Top + 1 - Length;
        const int SpanEnd = Top->SourceEnd;
        ASTNode* Result = nullptr;
        bool FirstPending = false;
        if (Length > 0)
        {
            Result = First->Node;
            FirstPending = First->Node == nullptr and First->PendingToken != 0;
        }
        RunGrammarAction(Rule, Top, Result);
        ASTNode* Node = Result;
        int PendingToken = 0;
        if (Node == nullptr and FirstPending)
        {
            // The result is the first symbol's, as the action left it: its node if the action made it, still
            // pending if not, nothing if the action dropped it.
            Node = First->Node;
            PendingToken = First->PendingToken;
        }

        if (R.IsStart)
        {
            // The goal's construct is the result; the other entries of the start rule hold no nodes.
            Depth = 0;
            DeleteNodesOnFailure.Dismiss();
            return Node;
        }

        // The symbols of the rule are off the stack; their nodes are in the result's tree or deleted. The
        // result takes the first symbol's entry, which already holds its start and, for a node still to be
        // made, its position; an empty rule pushes an entry of its own.
        Sp -= Length;
        Depth = Sp;
        Enter(ParserDriverTables::Goto(GotoCells, R, States[Sp - 1]));
        if (Length > 0)
        {
            First->Node = Node;
            First->SourceEnd = SpanEnd;
            First->PendingToken = PendingToken;
            First->SpanGiven = PendingToken != 0;
            if (Node != nullptr)
                Node->SetSourceSpan(First->SourceStart, SpanEnd);
            States[Sp] = static_cast<int16_t>(State);
            Depth = ++Sp;
            continue;
        }
        TAMParserValue Empty;
        Empty.Node = Node;
        Empty.SourceStart = Empty.SourceEnd = SpanEnd;
        if (Node != nullptr)
            Node->SetSourceSpan(SpanEnd, SpanEnd);
        Unpushed = Node;
        MoveLookaheadAbove(Sp);
        PushState(State, Empty);
        Unpushed = nullptr;
        Sp = Depth;
    }
}

// ---- Helpers of the grammar actions ----------------------------------------------------------------------------

void YaccParser::RaiseSyntaxError(long Code, const char* Argument)
{
    int Line, Column;
    Scanner.GetCurrentPosition(Line, Column);
    if (Argument != nullptr)
        TAMRaiseCompilerError(Code, Line, Column, Argument);
    TAMRaiseCompilerError(Code, Line, Column);
}

ASTNode* YaccParser::NewAt(ASTNode* Node, const TAMParserValue& Symbol)
{
    if (Symbol.Node != nullptr)
        Node->SetLocation(Symbol.Node->GetLine(), Symbol.Node->GetColumn());
    else
        Node->SetLocation(Symbol.Line, Symbol.Column);
    return Node;
}


namespace
{
// The node as a T when it is one. T is final, so a test of the exact class tells, much faster than a dynamic_cast.
template <class T>
T* NodeAs(ASTNode* Node)
{
    static_assert(std::is_final_v<T>);
    return Node != nullptr and typeid(*Node) == typeid(T) ? static_cast<T*>(Node) : nullptr;
}

bool NamesMatch(ASTNode* A, ASTNode* B)
{
    const bool AIsQualified = NodeAs<PeriodASTNode>(A) != nullptr;
    const bool BIsQualified = NodeAs<PeriodASTNode>(B) != nullptr;
    if (AIsQualified != BIsQualified)
        return false;
    if (AIsQualified)
        return NamesMatch(A->GetChild(0), B->GetChild(0)) and NamesMatch(A->GetChild(1), B->GetChild(1));
    return A->GetText().Compare(B->GetText(), true) == 0;
}

// Where a name begins: a qualified name at its class part.
const ASTNode* FirstToken(const ASTNode* Name)
{
    auto* Mutable = const_cast<ASTNode*>(Name);
    return NodeAs<PeriodASTNode>(Mutable) != nullptr ? Mutable->GetChild(0) : Name;
}
}

void YaccParser::CheckEndName(ASTNode* DeclaredName, ASTNode* EndName)
{
    if (EndName == nullptr or NamesMatch(DeclaredName, EndName))
        return;
    const ASTNode* At = FirstToken(EndName);
    TAMRaiseCompilerError(69, At->GetLine(), At->GetColumn());
}

ASTNode* YaccParser::MakeCall(ASTNode* Name, ASTNode* Arguments)
{
    ASTNode* Call = new CallProcASTNode;
    Call->SetLocation(Name->GetLine(), Name->GetColumn());
    return Adopt(Call, {Name, Arguments});
}

namespace
{
// A call without arguments read as a value: its name, and the call node is deleted. Anything else stays.
ASTNode* ReplaceCallWithoutArguments(ASTNode* Node)
{
    auto* Call = NodeAs<CallProcASTNode>(Node);
    if (Call == nullptr or Call->GetChild(1) != nullptr)
        return Node;
    ASTNode* Name = Call->GetChild(0);
    Call->SetChild(0, nullptr);
    delete Call;
    Name->SetAccessMode(amRValue);
    return Name;
}
}

ASTNode* YaccParser::MakeCallOrAssignment(ASTNode* Designator, ASTNode* Assignment)
{
    auto* MemberAccess = NodeAs<PeriodASTNode>(Designator);
    if (Assignment != nullptr or MemberAccess != nullptr)
    {
        if (MemberAccess == nullptr)
            Designator = ReplaceCallWithoutArguments(Designator);
        else
        {
            // The innermost left part of the chain A.B.C is A's call.
            ASTNode* Parent = MemberAccess;
            while (NodeAs<PeriodASTNode>(Parent->GetChild(0)) != nullptr)
                Parent = Parent->GetChild(0);
            Parent->SetChild(0, ReplaceCallWithoutArguments(Parent->GetChild(0)));
        }
    }
    if (Assignment != nullptr)
    {
        ASTNode* Target = MemberAccess != nullptr ? MemberAccess->GetChild(1) : Designator;
        Target->SetAccessMode(amLValue);
        Assignment->SetChild(0, Designator);
        return Assignment;
    }
    ASTNode* Call = MemberAccess != nullptr ? MemberAccess->GetChild(1) : Designator;
    static_cast<CallProcASTNode*>(Call)->IsFunctionCall = 0;
    return Designator;
}

HVString YaccParser::GetFormatText(ASTNode* FormatCode)
{
    if (auto* Integer = dynamic_cast<IntegerConstantASTNode*>(FormatCode))
    {
        char Digits[16];
        std::snprintf(Digits, sizeof(Digits), "%ld", static_cast<long>(Integer->GetValue()));
        return Digits;
    }
    return FormatCode->GetText();
}

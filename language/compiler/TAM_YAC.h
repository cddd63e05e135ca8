// YaccParser: the one parser of the TAM language. It runs LALR(1) tables built from the grammar
// (TAM_YACGrammar.y) over the tokens of its LexScanner and returns the syntax tree of one goal: a code fragment,
// a declaration, the program list, the units database or a unit text. Syntax errors are numbered language errors
// raised by the grammar's error alternatives; the first error ends the parse and nothing of the partial tree
// survives.
#pragma once

#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_LexScanner.h"
#include "lib/core/HV_String.h"

#include <cstdint>
#include <initializer_list>

// The parse tables as the generator writes them (TAM_YACGrammar.inc).
struct TAMParserTables
{
    const int16_t* Pact;      // per state: where its row starts in Table, or PactNinf for "default action only"
    const int16_t* DefAct;    // per state: the rule reduced by default, 0 for none
    const int16_t* PGoto;     // per nonterminal: where its goto row starts in Table
    const int16_t* DefGoto;   // per nonterminal: the default goto state
    const int16_t* Table;     // positive: shift to that state; negative: reduce by that rule
    const int16_t* Check;     // the symbol (or state) each Table entry belongs to
    const int16_t* R1;        // per rule: its left-hand symbol
    const int16_t* R2;        // per rule: the length of its right-hand side
    const int16_t* Translate; // token code to symbol number
    const int16_t* ActionRules; // the rules that have an action, ascending
    int NumActionRules;
    int NumTokens;
    int NumStates;
    int FinalState;
    int Last;                 // the last index of Table and Check
    int PactNinf;
    int TableNinf;
    int MaxUserToken;
    int NumRules;             // rules are numbered from 1, the generator's accepting rule first
};

const TAMParserTables& TAMGetParserTables();

class YaccParser
{
public:
    // What a parse reads. The first five have entry operations; the last three serve only tests and tools.
    enum ParseGoal
    {
        pgLanguageUnit,     // a statement list as a block: code fragments, slot source texts
        pgDeclaration,      // one global declaration followed by ";"
        pgProgramList,      // the entries of a program-list file
        pgUnitsDatabase,    // the units database
        pgUnitExpression,   // one unit operator in double quotes
        pgExpression,       // one expression
        pgStatement,        // one statement
        pgUnitTest          // a number, a unit operator, "to", a unit operator
    };

    // The parse stacks hold this many states; a deeper parse raises error 4.
    static constexpr int MaxStackDepth = 200;

    // Keeps a copy of Source without carriage returns.
    explicit YaccParser(const HVString& Source);
    YaccParser(const YaccParser&) = delete;
    YaccParser& operator=(const YaccParser&) = delete;
    ~YaccParser();

    // Each returns the root of the goal's tree, which the caller owns; a YaccParser serves one parse.
    ASTNode* ParseLanguageUnit() { return Parse(pgLanguageUnit); }
    ASTNode* ParseDeclaration() { return Parse(pgDeclaration); }
    ASTNode* ParseProgramList() { return Parse(pgProgramList); }
    ASTNode* ParseUnitsDatabase() { return Parse(pgUnitsDatabase); }
    ASTNode* ParseUnitExpression() { return Parse(pgUnitExpression); }
    ASTNode* Parse(int Goal);

    // The text as parsed (carriage returns removed); the offsets of the tree's source spans refer to it.
    const HVString& GetSource() const { return Source; }

    // The text of a formatting code (of a write item or tostring): a string constant's text, or an integer in
    // decimal.
    static HVString GetFormatText(ASTNode* FormatCode);

private:
    // Runs the action of Rule, generated from the grammar. Top is the value entry of the rule's last symbol; the
    // rule's symbols are still on the stack. Result is the rule's node.
    [[gnu::always_inline]] inline void RunGrammarAction(int Rule, TAMParserValue* Top, ASTNode*& Result);

    // ---- Helpers of the grammar actions ----
    // The node of a symbol ($n in the actions): made now when the scanner left it to be made on demand.
    [[gnu::always_inline]] static ASTNode* SymbolNode(TAMParserValue& Symbol)
    {
        return LexScanner::MakePendingNode(Symbol);
    }
    // Raises the error of an error alternative at the offending token.
    [[noreturn]] void RaiseSyntaxError(long Code, const char* Argument = nullptr);
    // Stores the nodes in Parent's child slots 0, 1, ... (a null entry leaves its slot empty) and returns Parent.
    [[gnu::always_inline]] static ASTNode* Adopt(ASTNode* Parent, std::initializer_list<ASTNode*> Nodes)
    {
        int Index = 0;
        for (ASTNode* Node : Nodes)
        {
            if (Node != nullptr)
                Parent->SetChild(Index, Node);
            ++Index;
        }
        return Parent;
    }
    // Gives a node made in place of a symbol the line and column of the symbol's node, made or still pending.
    static ASTNode* NewAt(ASTNode* Node, const TAMParserValue& Symbol);
    // Drops symbols the tree does not keep: deletes their nodes, and forgets the nodes not made yet.
    static void Discard(TAMParserValue& Symbol)
    {
        DeleteNode(Symbol.Node);
        Symbol.Node = nullptr;
        Symbol.PendingToken = 0;
    }
    template <class... Symbols>
    static void Discard(TAMParserValue& First, Symbols&... Rest)
    {
        Discard(First);
        Discard(Rest...);
    }
    static void DeleteNode(ASTNode* Node) { delete Node; }
    // Error 69 at the end name when the name repeated after the closing keywords differs from the declared one.
    void CheckEndName(ASTNode* DeclaredName, ASTNode* EndName);
    // A call of Name with the argument list (or null), at the name's position.
    static ASTNode* MakeCall(ASTNode* Name, ASTNode* Arguments);
    // A statement that starts with a designator: an assignment when Assignment is not null, else a call.
    static ASTNode* MakeCallOrAssignment(ASTNode* Designator, ASTNode* Assignment);

    // ---- The driver ----
    void PushState(int State, const TAMParserValue& Value);
    // Makes the symbol on top the value of a rule that keeps its one symbol.
    static void KeepSymbol(TAMParserValue& Symbol);
    [[noreturn]] void RaiseStackOverflow();
    void DeleteStackNodes();

    HVString Source;
    // The value of the goal marker, where the scanner writes until the parse names the entry for a lookahead.
    TAMParserValue TokenValue;
    LexScanner Scanner;

    int16_t States[MaxStackDepth];
    // The value stack: each entry is made as its state is pushed (or written by the scanner), so that a parser's
    // construction costs nothing per entry. The entry above the top may hold the lookahead, which the scanner
    // writes there.
    alignas(TAMParserValue) unsigned char ValueStorage[(MaxStackDepth + 1) * sizeof(TAMParserValue)];
    TAMParserValue* const Values = reinterpret_cast<TAMParserValue*>(ValueStorage);
    int Depth = 0;
};

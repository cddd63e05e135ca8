#include "language/compiler/TAM_LexScanner.h"

#include "language/compiler/TAM_BinaryOperatorASTNodes.h"
#include "language/compiler/TAM_ControlFlowASTNodes.h"
#include "language/compiler/TAM_DeclarationASTNodes.h"
#include "language/compiler/TAM_ExpressionASTNodes.h"
#include "language/compiler/TAM_ObjectASTNodes.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/compiler/TAM_YACTokens.h"
#include "language/runtime/TAM_CompilerErrorException.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// The work buffer takes the text in chunks of this many characters; a lexeme may not reach this length when a
// refill falls inside it.
constexpr int RefillSize = 1000;
// A refill moves the pending lexeme to the buffer's front once the buffer holds this many characters.
constexpr int CompactThreshold = 999;

bool IsBlank(int Ch) { return Ch == ' ' or Ch == '\t'; }
bool IsDigit(int Ch) { return Ch >= '0' and Ch <= '9'; }
bool IsLetter(int Ch) { return (Ch >= 'A' and Ch <= 'Z') or (Ch >= 'a' and Ch <= 'z'); }
bool IsIdentifierCharacter(int Ch) { return IsLetter(Ch) or IsDigit(Ch) or Ch == '_'; }
// A character of a unit name inside unit quotes; the words sq, cu, per ... are operators only when none follows.
bool IsUnitNameCharacter(int Ch) { return IsLetter(Ch) or Ch == '_' or Ch == '$' or Ch == '.'; }
char ToLower(char Ch) { return Ch >= 'A' and Ch <= 'Z' ? static_cast<char>(Ch - 'A' + 'a') : Ch; }

// ---- Keywords ---------------------------------------------------------------------------------------------------

template <class Node>
ASTNode* Make()
{
    return new Node;
}

ASTNode* MakeProcedure() { return new ProcedureASTNode(false); }

struct Keyword
{
    const char* Word;   // lower case
    int Token;
    ASTNode* (*MakeNode)();
};

// Sorted by word for the binary search.
const Keyword Keywords[] = {
    {"abs", tokAbs, &Make<AbsASTNode>},
    {"action", tokAction, &Make<ActionASTNode>},
    {"and", tokAnd, &Make<AndASTNode>},
    {"baseunits", tokBaseUnits, &Make<BaseUnitsASTNode>},
    {"begin", tokBegin, &Make<BeginASTNode>},
    {"boolean", tokBoolean, &Make<BooleanASTNode>},
    {"case", tokCase, &Make<CaseASTNode>},
    {"cast", tokCast, &Make<CastASTNode>},
    {"catch", tokCatch, &Make<CatchASTNode>},
    {"ceiling", tokCeiling, &Make<CeilingASTNode>},
    {"class", tokClass, &Make<ClassASTNode>},
    {"classoption", tokClassOption, &Make<ClassOptionASTNode>},
    {"clearslot", tokClearSlot, &Make<ClearSlotASTNode>},
    {"const", tokConst, &Make<ConstASTNode>},
    {"conversion", tokConversion, &Make<ConversionASTNode>},
    {"copyinstance", tokCopyInstance, &Make<CopyInstanceASTNode>},
    {"cuberoot", tokCubeRoot, &Make<CubeRootASTNode>},
    {"date", tokDate, &Make<DateASTNode>},
    {"div", tokDiv, &Make<IDivASTNode>},
    {"do", tokDo, &Make<DoASTNode>},
    {"downto", tokDownto, &Make<DowntoASTNode>},
    {"else", tokElse, &Make<ElseASTNode>},
    {"elseif", tokElseIf, &Make<ElseIfASTNode>},
    {"end", tokEnd, &Make<EndASTNode>},
    {"evaluateifpossible", tokEvaluateIfPossible, &Make<EvaluateIfPossibleASTNode>},
    {"false", tokFalse, &Make<FalseASTNode>},
    {"float", tokFloat, &Make<FloatASTNode>},
    {"floor", tokFloor, &Make<FloorASTNode>},
    {"for", tokFor, &Make<ForASTNode>},
    {"foreach", tokForEach, &Make<ForEachASTNode>},
    {"function", tokFunction, &Make<FunctionASTNode>},
    {"if", tokIf, &Make<IfASTNode>},
    {"in", tokIn, &Make<InASTNode>},
    {"integer", tokInteger, &Make<IntegerASTNode>},
    {"is", tokIs, &Make<IsASTNode>},
    {"isdefined", tokIsDefined, &Make<IsDefinedASTNode>},
    {"linkinstance", tokLinkInstance, &Make<LinkInstanceASTNode>},
    {"list", tokList, &Make<ListASTNode>},
    {"max", tokMax, &Make<MaxASTNode>},
    {"measures", tokMeasures, &Make<MeasuresASTNode>},
    {"memberoption", tokMemberOption, &Make<MemberOptionASTNode>},
    {"min", tokMin, &Make<MinASTNode>},
    {"mod", tokMod, &Make<ModASTNode>},
    {"new", tokNew, &Make<NewASTNode>},
    {"not", tokNot, &Make<NotASTNode>},
    {"of", tokOf, &Make<OfASTNode>},
    {"oneof", tokOneOf, &Make<OneOfASTNode>},
    {"or", tokOr, &Make<OrASTNode>},
    {"pred", tokPred, &Make<PredASTNode>},
    {"procedure", tokProcedure, &MakeProcedure},
    {"program", tokProgram, &Make<ProgramASTNode>},
    {"repeat", tokRepeat, &Make<RepeatASTNode>},
    {"resetslot", tokResetSlot, &Make<ResetSlotASTNode>},
    {"return", tokReturn, &Make<ReturnASTNode>},
    {"round", tokRound, &Make<RoundASTNode>},
    {"setslot", tokSetSlot, &Make<SetSlotASTNode>},
    {"slot", tokSlot, &Make<SlotASTNode>},
    {"sqr", tokSqr, &Make<SqrASTNode>},
    {"sqrt", tokSqrt, &Make<SqrtASTNode>},
    {"string", tokString, &Make<StringASTNode>},
    {"succ", tokSucc, &Make<SuccASTNode>},
    {"suchthat", tokSuchThat, &Make<SuchThatASTNode>},
    {"synonyms", tokSynonyms, &Make<SynonymsASTNode>},
    {"throw", tokThrow, &Make<ThrowASTNode>},
    {"time", tokTime, &Make<TimeASTNode>},
    {"to", tokTo, &Make<ToASTNode>},
    {"tofloat", tokToFloat, &Make<ToFloatASTNode>},
    {"tostring", tokToString, &Make<ToStringASTNode>},
    {"true", tokTrue, &Make<TrueASTNode>},
    {"trunc", tokTrunc, &Make<TruncASTNode>},
    {"try", tokTry, &Make<TryASTNode>},
    {"type", tokType, &Make<TypeASTNode>},
    {"typeof", tokTypeof, &Make<TypeofASTNode>},
    {"unitprefixes", tokUnitPrefixes, &Make<UnitPrefixesASTNode>},
    {"until", tokUntil, &Make<UntilASTNode>},
    {"uses", tokUses, &Make<UsesASTNode>},
    {"var", tokVar, &Make<VarASTNode>},
    {"while", tokWhile, &Make<WhileASTNode>},
    {"write", tokWrite, &Make<WriteASTNode>},
    {"writeln", tokWriteln, &Make<WritelnASTNode>},
};

constexpr int LongestKeyword = 18;   // "evaluateifpossible"

// The keyword written as Word (any letter case), or null.
const Keyword* FindKeyword(const char* Word, int Length)
{
    if (Length > LongestKeyword)
        return nullptr;
    char Lower[LongestKeyword + 1];
    for (int i = 0; i < Length; ++i)
        Lower[i] = ToLower(Word[i]);
    Lower[Length] = 0;
    const Keyword* End = Keywords + sizeof(Keywords) / sizeof(Keywords[0]);
    const Keyword* Found = std::lower_bound(Keywords, End, Lower, [](const Keyword& K, const char* W) {
        return std::strcmp(K.Word, W) < 0;
    });
    return Found != End and std::strcmp(Found->Word, Lower) == 0 ? Found : nullptr;
}

// Whether Text[0 .. Length) spells Word (lower case) in any letter case.
bool SpellsWord(const char* Text, int Length, const char* Word)
{
    if (static_cast<int>(std::strlen(Word)) != Length)
        return false;
    for (int i = 0; i < Length; ++i)
        if (ToLower(Text[i]) != Word[i])
            return false;
    return true;
}
}

LexScanner::LexScanner(const HVString& aSource, TAMParserValue& aTokenValue)
    : Source(aSource), Text(Source.GetChars()), Length(Source.GetLength()), TokenValue(aTokenValue)
{
}

bool LexScanner::Refill()
{
    if (BufferedCount >= CompactThreshold)
    {
        const int Pending = ReadPosition - LexemeStart;
        if (Pending >= RefillSize)
            TAMRaiseCompilerError(126, TAMNoLine, TAMNoColumn, "pclex input buffer overflowed");
        BufferedCount = Pending;
    }
    const int N = std::min(RefillSize, Length - ReadPosition);
    if (N <= 0)
        return false;
    ReadPosition += N;
    BufferedCount += N;
    return true;
}

void LexScanner::Consume(int LexemeLength)
{
    Column += LexemeLength;
    TokenValue.SourceStart = Consumed;
    TokenValue.SourceEnd = Consumed + LexemeLength;
    Consumed += LexemeLength;
    LastLexemeLength = LexemeLength;
}

void LexScanner::NewLine()
{
    ++Line;
    Column = 1;
}

int LexScanner::Return(int Token, ASTNode* Node)
{
    Node->SetLocation(Line, Column - LastLexemeLength);
    TokenValue.Node = Node;
    return Token;
}

void LexScanner::RaiseAtLexeme(long Code)
{
    TAMRaiseCompilerError(Code, Line, Column - LastLexemeLength);
}

int LexScanner::GetNextToken()
{
    TokenValue.Node = nullptr;
    if (AtEnd)
        return 0;
    for (;;)
    {
        LexemeStart = Consumed;
        if (CharAt(Consumed) < 0)
        {
            AtEnd = true;
            LastLexemeLength = 0;
            TokenValue.SourceStart = TokenValue.SourceEnd = Consumed;
            if (InComment)
                TAMRaiseCompilerError(3, Line, Column);
            return 0;
        }
        int Token = 0;
        switch (Condition)
        {
        case scNormal: Token = ScanNormal(); break;
        case scBlockComment: Token = ScanBlockComment(); break;
        case scLineComment: Token = ScanLineComment(); break;
        case scStringLiteral: Token = ScanStringLiteral(); break;
        case scUnitOperator: Token = ScanUnitOperator(); break;
        }
        if (Token != 0)
            return Token;
    }
}

int LexScanner::CountBlanks(int Offset)
{
    int N = 0;
    while (IsBlank(CharAt(Offset + N)))
        ++N;
    return N;
}

int LexScanner::CountNameCharacters(int Offset)
{
    int N = 0;
    while (IsUnitNameCharacter(CharAt(Offset + N)))
        ++N;
    return N;
}

// ---- Normal code --------------------------------------------------------------------------------------------

int LexScanner::ScanNormal()
{
    const int Start = Consumed;
    const int Ch = CharAt(Start);
    const int Next = CharAt(Start + 1);
    switch (Ch)
    {
    case ' ':
    case '\t':
        Consume(CountBlanks(Start));
        return 0;
    case '\n':
        Consume(1);
        NewLine();
        return 0;
    case '(':
        if (Next == '*')
        {
            Consume(2);
            InComment = true;
            Condition = scBlockComment;
            return 0;
        }
        Consume(1);
        TokenValue.Node = new PunctuationASTNode('(');
        return '(';
    case ')':
    case ':':
        if (Ch == ':' and Next == '=')
        {
            Consume(2);
            return Return(tokAssign, new AssignASTNode);
        }
        Consume(1);
        TokenValue.Node = new PunctuationASTNode(static_cast<char>(Ch));
        return Ch;
    case '/':
        if (Next == '/')
        {
            Consume(2);
            Condition = scLineComment;
            return 0;
        }
        Consume(1);
        return Return('/', new DivASTNode);
    case '\'':
        Consume(1);
        StringBuffer = HVString();
        Condition = scStringLiteral;
        return 0;
    case '"':
        Consume(1 + CountBlanks(Start + 1));
        Condition = scUnitOperator;
        return Return(tokUnitQuote, new UnitOpASTNode);
    case ',': Consume(1); return Return(',', new CommaASTNode);
    case ';': Consume(1); return Return(';', new SemicolonASTNode);
    case '?': Consume(1); return Return('?', new QuestionMarkASTNode);
    case '*': Consume(1); return Return('*', new MultASTNode);
    case '^': Consume(1); return Return('^', new PowerASTNode);
    case '=': Consume(1); return Return('=', new EQASTNode);
    case '+':
    case '-':
        if (Next == '.' and IsDigit(CharAt(Start + 2)))
            return ScanSignedFloat();
        Consume(1);
        if (Ch == '+')
            return Return('+', new AddASTNode);
        return Return('-', new SubASTNode);
    case '.':
        if (Next == '.')
        {
            Consume(2);
            return Return(tokDotDot, new DotDotASTNode);
        }
        if (IsDigit(Next))
            return ScanSignedFloat();
        Consume(1);
        return Return('.', new PeriodASTNode);
    case '<':
        if (Next == '>')
        {
            Consume(2);
            return Return(tokNotEqual, new NEASTNode);
        }
        if (Next == '=')
        {
            Consume(2);
            return Return(tokLessEqual, new LEASTNode);
        }
        Consume(1);
        return Return('<', new LTASTNode);
    case '>':
        if (Next == '=')
        {
            Consume(2);
            return Return(tokGreaterEqual, new GEASTNode);
        }
        Consume(1);
        return Return('>', new GTASTNode);
    default:
        break;
    }
    if (IsDigit(Ch))
        return ScanNumber();
    if (IsLetter(Ch) or Ch == '_')
        return ScanIdentifierOrKeyword();
    Consume(1);
    RaiseAtLexeme(7);
}

int LexScanner::CountExponent(int Offset)
{
    const int E = CharAt(Offset);
    if (E != 'e' and E != 'E')
        return 0;
    int N = 1;
    if (CharAt(Offset + N) == '+' or CharAt(Offset + N) == '-')
        ++N;
    if (!IsDigit(CharAt(Offset + N)))
        return 0;
    while (IsDigit(CharAt(Offset + N)))
        ++N;
    return N;
}

int LexScanner::ScanNumber()
{
    const int Start = Consumed;
    int N = 0;
    while (IsDigit(CharAt(Start + N)))
        ++N;
    bool IsFloat = false;
    if (CharAt(Start + N) == '.')
    {
        IsFloat = true;
        ++N;
        while (IsDigit(CharAt(Start + N)))
            ++N;
    }
    if (const int Exponent = CountExponent(Start + N))
    {
        N += Exponent;
        IsFloat = true;
    }
    if (IsFloat)
        return ReturnFloat(N);

    Consume(N);
    const double Value = std::strtod(HVString(Text + Start, N).GetChars(), nullptr);
    if (Value - 0.001 > MaxInt or Value + 0.001 < MinInt)
        RaiseAtLexeme(1);
    return Return(tokIntegerConstant, new IntegerConstantASTNode(static_cast<int32_t>(Value)));
}

// An optional sign, ".", digits and an optional exponent.
int LexScanner::ScanSignedFloat()
{
    const int Start = Consumed;
    int N = CharAt(Start) == '.' ? 1 : 2;
    while (IsDigit(CharAt(Start + N)))
        ++N;
    return ReturnFloat(N + CountExponent(Start + N));
}

int LexScanner::ReturnFloat(int LexemeLength)
{
    const int Start = Consumed;
    Consume(LexemeLength);
    const double Value = std::strtod(HVString(Text + Start, LexemeLength).GetChars(), nullptr);
    return Return(tokFloatConstant, new FloatConstantASTNode(static_cast<float>(Value)));
}

int LexScanner::ScanIdentifierOrKeyword()
{
    const int Start = Consumed;
    int N = 1;
    while (IsIdentifierCharacter(CharAt(Start + N)))
        ++N;
    Consume(N);
    if (const Keyword* K = FindKeyword(Text + Start, N))
        return Return(K->Token, K->MakeNode());
    return Return(tokIdentifier, new IdentifierASTNode(HVString(Text + Start, N)));
}

// ---- Comments and string constants ----------------------------------------------------------------------------

int LexScanner::ScanBlockComment()
{
    const int Start = Consumed;
    const int Ch = CharAt(Start);
    if (Ch == '\n')
    {
        Consume(1);
        NewLine();
    }
    else if (Ch == '*')
    {
        if (CharAt(Start + 1) == ')')
        {
            Consume(2);
            InComment = false;
            Condition = scNormal;
        }
        else
            Consume(1);
    }
    else
    {
        int N = 1;
        for (int C = CharAt(Start + N); C >= 0 and C != '*' and C != '\n'; C = CharAt(Start + N))
            ++N;
        Consume(N);
    }
    return 0;
}

int LexScanner::ScanLineComment()
{
    const int Start = Consumed;
    if (CharAt(Start) == '\n')
    {
        Consume(1);
        NewLine();
        Condition = scNormal;
        return 0;
    }
    int N = 1;
    for (int C = CharAt(Start + N); C >= 0 and C != '\n'; C = CharAt(Start + N))
        ++N;
    Consume(N);
    return 0;
}

int LexScanner::ScanStringLiteral()
{
    const int Start = Consumed;
    const int Ch = CharAt(Start);
    if (Ch == '\n')
    {
        Consume(1);
        RaiseAtLexeme(2);
    }
    if (Ch == '\'')
    {
        if (CharAt(Start + 1) == '\'')
        {
            Consume(2);
            StringBuffer += '\'';
            return 0;
        }
        Consume(1);
        Condition = scNormal;
        return Return(tokStringConstant, new StringConstantASTNode(StringBuffer));
    }
    // A run of ordinary characters is one lexeme, taken up to the end of what the work buffer holds: a constant
    // of any length is read in time proportional to its length, and no refill falls inside a lexeme.
    int N = 1;
    while (Start + N < ReadPosition and Text[Start + N] != '\'' and Text[Start + N] != '\n')
        ++N;
    Consume(N);
    StringBuffer += HVString(Text + Start, N);
    return 0;
}

// ---- Unit operators -------------------------------------------------------------------------------------------

int LexScanner::ScanUnitOperator()
{
    const int Start = Consumed;
    const int Blanks = CountBlanks(Start);
    const int Ch = CharAt(Start + Blanks);

    // Lexemes that may begin with blanks: the closing quote, ")", the operator characters, and "per" written
    // with an upper-case E and R after blanks.
    switch (Ch)
    {
    case '"':
        Consume(Blanks + 1);
        Condition = scNormal;
        return Return(tokUnitQuote, new UnitOpASTNode);
    case ')':
        Consume(Blanks + 1);
        TokenValue.Node = new PunctuationASTNode(')');
        return ')';
    case '*':
    case '/':
    case '^':
        Consume(Blanks + 1 + CountBlanks(Start + Blanks + 1));
        if (Ch == '/')
            return Return(tokUnitDiv, new UnitDivASTNode);
        if (Ch == '^')
            return Return(tokUnitPower, new UnitPowerASTNode);
        return Return(tokUnitMult, new UnitMultASTNode);
    case '-':
        // Without blanks, "-" followed by digits is a negative power.
        if (Blanks > 0 or !IsDigit(CharAt(Start + 1)))
        {
            Consume(Blanks + 1 + CountBlanks(Start + Blanks + 1));
            return Return(tokUnitMult, new UnitMultASTNode);
        }
        break;
    case 'p':
    case 'P':
        if (Blanks > 0 and CharAt(Start + Blanks + 1) == 'E' and CharAt(Start + Blanks + 2) == 'R' and
            !IsUnitNameCharacter(CharAt(Start + Blanks + 3)))
        {
            Consume(Blanks + 3 + CountBlanks(Start + Blanks + 3));
            return Return(tokUnitMult, new UnitMultASTNode);
        }
        break;
    default:
        break;
    }
    if (Blanks > 0)
    {
        Consume(Blanks);
        return Return(tokUnitMult, new UnitMultASTNode);
    }

    if (Ch == '(')
    {
        Consume(1 + CountBlanks(Start + 1));
        TokenValue.Node = new PunctuationASTNode('(');
        return '(';
    }
    if (IsDigit(Ch) or ((Ch == '+' or Ch == '-') and IsDigit(CharAt(Start + 1))))
    {
        int N = 1;
        while (IsDigit(CharAt(Start + N)))
            ++N;
        Consume(N);
        const double Value = std::strtod(HVString(Text + Start, N).GetChars(), nullptr);
        if (Value - 0.001 > MaxPower or Value + 0.001 < MinPower)
            RaiseAtLexeme(1);
        return Return(tokIntegerConstant, new IntegerConstantASTNode(static_cast<int32_t>(Value)));
    }
    if (IsUnitNameCharacter(Ch))
    {
        const int N = CountNameCharacters(Start);
        const char* Word = Text + Start;
        const int Trailing = CountBlanks(Start + N);
        if (SpellsWord(Word, N, "per"))
        {
            Consume(N + Trailing);
            return Return(tokUnitMult, new UnitMultASTNode);
        }
        if (SpellsWord(Word, N, "sq") or SpellsWord(Word, N, "square"))
        {
            Consume(N + Trailing);
            return Return(tokUnitSquare, new UnitSquareASTNode);
        }
        if (SpellsWord(Word, N, "cu") or SpellsWord(Word, N, "cubic"))
        {
            Consume(N + Trailing);
            return Return(tokUnitCube, new UnitCubeASTNode);
        }
        // Unit names drop their dots: "lb." is the pound.
        HVString Name;
        for (int i = 0; i < N; ++i)
            if (Word[i] != '.')
                Name += Word[i];
        Consume(N);
        return Return(tokIdentifier, new IdentifierASTNode(Name));
    }
    Consume(1);
    RaiseAtLexeme(Ch == '\n' ? 31 : 7);
}

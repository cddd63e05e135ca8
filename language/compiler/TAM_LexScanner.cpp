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
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_SameChars.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// ---- Character classes ----------------------------------------------------------------------------------------

enum CharacterClass : uint8_t
{
    ccBlank = 1,
    ccDigit = 2,
    ccLetter = 4,
    ccIdentifier = 8,   // a letter, a digit or "_"
    ccUnitName = 16     // a letter, "_", "$" or ".": a character of a unit name inside unit quotes
};

struct CharacterClasses
{
    uint8_t Of[257];   // by character code + 1, so that -1 (past the end of the text) has none
};

constexpr CharacterClasses MakeCharacterClasses()
{
    CharacterClasses C{};
    for (int Ch = 0; Ch < 256; ++Ch)
    {
        uint8_t Class = 0;
        const bool Letter = (Ch >= 'A' and Ch <= 'Z') or (Ch >= 'a' and Ch <= 'z');
        const bool Digit = Ch >= '0' and Ch <= '9';
        if (Ch == ' ' or Ch == '\t')
            Class |= ccBlank;
        if (Digit)
            Class |= ccDigit;
        if (Letter)
            Class |= ccLetter;
        if (Letter or Digit or Ch == '_')
            Class |= ccIdentifier;
        if (Letter or Ch == '_' or Ch == '$' or Ch == '.')
            Class |= ccUnitName;
        C.Of[Ch + 1] = Class;
    }
    return C;
}

constexpr CharacterClasses Classes = MakeCharacterClasses();

bool Is(int Ch, uint8_t Class) { return (Classes.Of[Ch + 1] & Class) != 0; }
bool IsBlank(int Ch) { return Is(Ch, ccBlank); }
bool IsDigit(int Ch) { return Is(Ch, ccDigit); }
bool IsIdentifierCharacter(int Ch) { return Is(Ch, ccIdentifier); }
// A character of a unit name inside unit quotes; the words sq, cu, per ... are operators only when none follows.
bool IsUnitNameCharacter(int Ch) { return Is(Ch, ccUnitName); }
char ToLower(char Ch) { return Ch >= 'A' and Ch <= 'Z' ? static_cast<char>(Ch - 'A' + 'a') : Ch; }

// ---- The words of names ------------------------------------------------------------------------------------

// A name is taken eight characters at a time, each eight as one word (the first character in the lowest byte):
// keywords and interned names are found by a hash of these words, and keywords are told by comparing them.
constexpr int WordSize = 8;
// Set in each byte, bit 5 turns a letter into lower case and leaves a digit as it is; "_" becomes a character that
// is no letter. So two names folded this way are equal exactly when they are spelled alike in any letter case.
constexpr uint64_t CaseBits = 0x2020202020202020u;
// The words compared to tell a keyword: enough for the longest.
constexpr int KeywordWords = 3;
constexpr int LongestKeyword = 18;   // "evaluateifpossible"
static_assert(LongestKeyword <= KeywordWords * WordSize);

constexpr uint64_t LowBytes(int Count) { return Count >= WordSize ? ~uint64_t(0) : (uint64_t(1) << (8 * Count)) - 1; }

// The word of the first Count characters at Chars (all eight when Count is more), read one at a time: for the end
// of a text, where a whole word may not be read, and for the keyword table, made at compile time.
constexpr uint64_t WordOfCharacters(const char* Chars, int Count)
{
    uint64_t Word = 0;
    for (int i = std::min(Count, WordSize) - 1; i >= 0; --i)
        Word = Word << 8 | static_cast<unsigned char>(Chars[i]);
    return Word;
}

// The hash of a name's length and folded words, the same for every letter case.
constexpr uint64_t HashWord(uint64_t Hash, uint64_t Folded) { return (Hash ^ Folded) * 0x9e3779b97f4a7c15u; }
// A product's bit depends only on the factor's bits below it: the high half, shifted down and multiplied again,
// lets every character reach the low bits the tables index by.
constexpr uint32_t FinishHash(uint64_t Hash)
{
    return static_cast<uint32_t>(((Hash ^ (Hash >> 29)) * 0xbf58476d1ce4e5b9u) >> 32);
}

// A name's hash and its first words folded (zero past its end).
struct NameWords
{
    uint64_t Folded[KeywordWords] = {};
    uint32_t Hash = 0;

    // The name of Length characters (at least one) at Chars, where Readable characters may be read, at least
    // Length.
    NameWords(const char* Chars, int Length, int Readable)
    {
        if (Length <= WordSize and Readable >= WordSize)
        {
            // The usual name: one word, read at once.
            uint64_t Word;
            std::memcpy(&Word, Chars, WordSize);
            Folded[0] = (Word | CaseBits) & LowBytes(Length);
            Hash = FinishHash(HashWord(static_cast<uint64_t>(Length), Folded[0]));
            return;
        }
        uint64_t H = static_cast<uint64_t>(Length);
        for (int Offset = 0; Offset < Length; Offset += WordSize)
        {
            const int Count = Length - Offset;
            uint64_t Word;
            if (Readable - Offset >= WordSize)
                std::memcpy(&Word, Chars + Offset, WordSize);
            else
                Word = WordOfCharacters(Chars + Offset, Count);
            const uint64_t FoldedWord = (Word | CaseBits) & LowBytes(Count);
            if (Offset < KeywordWords * WordSize)
                Folded[Offset / WordSize] = FoldedWord;
            H = HashWord(H, FoldedWord);
        }
        Hash = FinishHash(H);
    }
};

// ---- Keywords and the nodes of tokens -----------------------------------------------------------------------

template <class Node>
ASTNode* Make()
{
    return new Node;
}

template <char Character>
ASTNode* MakePunctuation()
{
    return new PunctuationASTNode(Character);
}

ASTNode* MakeProcedure() { return new ProcedureASTNode(false); }

using NodeMaker = ASTNode* (*)();

struct Keyword
{
    const char* Word;   // lower case
    int Token;
    NodeMaker MakeNode;
};

constexpr Keyword Keywords[] = {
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

constexpr int NumKeywords = static_cast<int>(sizeof(Keywords) / sizeof(Keywords[0]));

// The node of each token whose node is made on demand, by token code.
constexpr int MaxToken = tokToString + 1;
struct NodeMakers
{
    NodeMaker OfToken[MaxToken] = {};
};

constexpr NodeMakers MakeNodeMakers()
{
    NodeMakers M{};
    M.OfToken[int('(')] = &MakePunctuation<'('>;
    M.OfToken[int(')')] = &MakePunctuation<')'>;
    M.OfToken[int(':')] = &MakePunctuation<':'>;
    M.OfToken[int(',')] = &Make<CommaASTNode>;
    M.OfToken[int(';')] = &Make<SemicolonASTNode>;
    M.OfToken[int('.')] = &Make<PeriodASTNode>;
    M.OfToken[int('?')] = &Make<QuestionMarkASTNode>;
    M.OfToken[int('+')] = &Make<AddASTNode>;
    M.OfToken[int('-')] = &Make<SubASTNode>;
    M.OfToken[int('*')] = &Make<MultASTNode>;
    M.OfToken[int('/')] = &Make<DivASTNode>;
    M.OfToken[int('^')] = &Make<PowerASTNode>;
    M.OfToken[int('=')] = &Make<EQASTNode>;
    M.OfToken[int('>')] = &Make<GTASTNode>;
    M.OfToken[int('<')] = &Make<LTASTNode>;
    M.OfToken[tokDotDot] = &Make<DotDotASTNode>;
    M.OfToken[tokNotEqual] = &Make<NEASTNode>;
    M.OfToken[tokGreaterEqual] = &Make<GEASTNode>;
    M.OfToken[tokLessEqual] = &Make<LEASTNode>;
    M.OfToken[tokAssign] = &Make<AssignASTNode>;
    M.OfToken[tokUnitQuote] = &Make<UnitOpASTNode>;
    M.OfToken[tokUnitMult] = &Make<UnitMultASTNode>;
    M.OfToken[tokUnitDiv] = &Make<UnitDivASTNode>;
    M.OfToken[tokUnitPower] = &Make<UnitPowerASTNode>;
    M.OfToken[tokUnitSquare] = &Make<UnitSquareASTNode>;
    M.OfToken[tokUnitCube] = &Make<UnitCubeASTNode>;
    for (const Keyword& K : Keywords)
        M.OfToken[K.Token] = K.MakeNode;
    return M;
}

constexpr NodeMakers NodeMakerTable = MakeNodeMakers();

// The keywords by the hash of their words (open addressing, linear probing), with their folded words.
struct KeywordTable
{
    static constexpr unsigned NumSlots = 512;
    int8_t Slots[NumSlots] = {};   // the index in Keywords + 1; 0 for a free slot
    uint64_t Folded[NumKeywords][KeywordWords] = {};
    uint32_t Hash[NumKeywords] = {};

    static constexpr unsigned Home(uint32_t Hash) { return Hash % NumSlots; }

    // The keyword the name of these words is, in any letter case; or null.
    const Keyword* Find(int Length, const NameWords& Name) const
    {
        if (Length > LongestKeyword)
            return nullptr;
        for (unsigned Slot = Home(Name.Hash);; Slot = (Slot + 1) % NumSlots)
        {
            const int Index = Slots[Slot] - 1;
            if (Index < 0)
                return nullptr;
            // No character folds to a zero byte: equal words mean equal lengths.
            if (Hash[Index] == Name.Hash and Folded[Index][0] == Name.Folded[0] and
                Folded[Index][1] == Name.Folded[1] and Folded[Index][2] == Name.Folded[2])
                return &Keywords[Index];
        }
    }
};

constexpr KeywordTable MakeKeywordTable()
{
    KeywordTable T{};
    for (int Index = 0; Index < NumKeywords; ++Index)
    {
        const char* Word = Keywords[Index].Word;
        int Length = 0;
        while (Word[Length] != 0)
            ++Length;
        uint64_t H = static_cast<uint64_t>(Length);
        for (int Offset = 0; Offset < Length; Offset += WordSize)
        {
            // Keywords are written in lower case: their words are folded already.
            const uint64_t Folded = WordOfCharacters(Word + Offset, Length - Offset);
            T.Folded[Index][Offset / WordSize] = Folded;
            H = HashWord(H, Folded);
        }
        T.Hash[Index] = FinishHash(H);
        unsigned Slot = KeywordTable::Home(T.Hash[Index]);
        while (T.Slots[Slot] != 0)
            Slot = (Slot + 1) % KeywordTable::NumSlots;
        T.Slots[Slot] = static_cast<int8_t>(Index + 1);
    }
    return T;
}

constexpr KeywordTable KeywordsByHash = MakeKeywordTable();

// ---- Numbers --------------------------------------------------------------------------------------------------

// The C library's conversion of the lexeme, through a terminated copy.
double ConvertWithLibrary(const char* Chars, int Length)
{
    char Buffer[64];
    if (Length < static_cast<int>(sizeof(Buffer)))
    {
        std::memcpy(Buffer, Chars, Length);
        Buffer[Length] = 0;
        return std::strtod(Buffer, nullptr);
    }
    return std::strtod(HVString(Chars, Length).GetChars(), nullptr);
}

// The value of a float lexeme (an optional sign, digits with a point or an exponent or both), as the C library's
// correctly rounded strtod gives it. Most constants have few digits and a small exponent: their digits form an
// integer that a double holds exactly, and one multiplication or division by an exact power of ten, itself
// correctly rounded, gives the result. The others go to the library.
double FloatValue(const char* Chars, int Length)
{
    static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int MaxExactPower = 22;
    constexpr uint64_t MaxExactInteger = uint64_t(1) << 53;
    constexpr int MaxDigits = 19;   // fit in 64 bits

    int i = 0;
    const bool Negative = Chars[0] == '-';
    if (Chars[0] == '+' or Chars[0] == '-')
        ++i;
    uint64_t Digits = 0;
    int NumDigits = 0;   // counted from the first that is not 0
    int Exponent = 0;
    bool InFraction = false;
    for (; i < Length; ++i)
    {
        const char Ch = Chars[i];
        if (Ch == '.')
        {
            InFraction = true;
            continue;
        }
        if (not IsDigit(static_cast<unsigned char>(Ch)))
            break;
        if (Digits != 0 or Ch != '0')
        {
            if (++NumDigits > MaxDigits)
                return ConvertWithLibrary(Chars, Length);
            Digits = Digits * 10 + static_cast<unsigned>(Ch - '0');
        }
        if (InFraction)
            --Exponent;
    }
    if (i < Length)
    {
        // The exponent: "E" or "e", an optional sign, digits.
        ++i;
        const bool NegativeExponent = Chars[i] == '-';
        if (Chars[i] == '+' or Chars[i] == '-')
            ++i;
        int Written = 0;
        for (; i < Length; ++i)
        {
            Written = Written * 10 + (Chars[i] - '0');
            if (Written > 100000)
                return ConvertWithLibrary(Chars, Length);
        }
        Exponent += NegativeExponent ? -Written : Written;
    }
    if (Digits > MaxExactInteger or Exponent < -MaxExactPower or Exponent > MaxExactPower)
        return Digits == 0 ? (Negative ? -0.0 : 0.0) : ConvertWithLibrary(Chars, Length);
    double Value = static_cast<double>(Digits);
    Value = Exponent < 0 ? Value / PowersOfTen[-Exponent] : Value * PowersOfTen[Exponent];
    return Negative ? -Value : Value;
}

// Whether the integer lexeme (an optional sign, digits) lies in [Min, Max], with its value. Leading zeros aside,
// an integer of more than ten digits is beyond every range the scanner checks.
bool IntegerValue(const char* Chars, int Length, double Min, double Max, int32_t& Value)
{
    int i = 0;
    const bool Negative = Chars[0] == '-';
    if (Chars[0] == '+' or Chars[0] == '-')
        ++i;
    while (i < Length and Chars[i] == '0')
        ++i;
    if (Length - i > 10)
        return false;
    int64_t Magnitude = 0;
    for (; i < Length; ++i)
        Magnitude = Magnitude * 10 + (Chars[i] - '0');
    const int64_t Signed = Negative ? -Magnitude : Magnitude;
    if (Signed > static_cast<int64_t>(Max) or Signed < static_cast<int64_t>(Min))
        return false;
    Value = static_cast<int32_t>(Signed);
    return true;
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

// ---- Names ----------------------------------------------------------------------------------------------------

// The names the scanners of a thread have met, each text held once: the nodes of a name share its text. The table
// forgets everything once it holds MaxNames names (the nodes keep their texts), so that a stream of ever new names
// cannot make it grow without bound.
class TAMNameTable
{
public:
    // The name of Length characters at Chars, with its hash (see NameWords). Made part of the scan that asks, so
    // that a name found costs no call.
    [[gnu::always_inline]] const HVString& Intern(const char* Chars, int Length, uint32_t Hash)
    {
        const uint64_t Key = KeyOf(Length, Hash);
        const size_t Mask = Keys.size() - 1;
        for (size_t Index = Hash & Mask;; Index = (Index + 1) & Mask)
        {
            if (Keys[Index] == 0)
                return Add(Chars, Length, Key, Index);
            if (Keys[Index] == Key and HVSameChars(Names[Index].GetChars(), Chars, Length))
                return Names[Index];
        }
    }

private:
    static constexpr size_t InitialSlots = 1024;
    static constexpr size_t MaxNames = 1 << 16;

    // A probe reads only the keys, a name's length and hash in one word, which lie eight to a slot's name; it
    // reads the name's text only when they match, and the node made for it then reads the same text's header.
    // Names have at least one character, so no key is 0, which marks a free slot.
    static uint64_t KeyOf(int Length, uint32_t Hash) { return uint64_t(uint32_t(Length)) << 32 | Hash; }

    [[gnu::noinline]] const HVString& Add(const char* Chars, int Length, uint64_t Key, size_t Free)
    {
        if (NumNames >= MaxNames)
        {
            std::vector<uint64_t>(InitialSlots).swap(Keys);
            std::vector<HVString>(InitialSlots).swap(Names);
            NumNames = 0;
            return Intern(Chars, Length, static_cast<uint32_t>(Key));
        }
        if (2 * (NumNames + 1) > Keys.size())
        {
            Grow();
            return Intern(Chars, Length, static_cast<uint32_t>(Key));
        }
        ++NumNames;
        Keys[Free] = Key;
        Names[Free] = HVString(Chars, Length);
        return Names[Free];
    }

    void Grow()
    {
        std::vector<uint64_t> OldKeys(2 * Keys.size());
        std::vector<HVString> OldNames(2 * Names.size());
        OldKeys.swap(Keys);
        OldNames.swap(Names);
        const size_t Mask = Keys.size() - 1;
        for (size_t Old = 0; Old < OldKeys.size(); ++Old)
        {
            if (OldKeys[Old] == 0)
                continue;
            size_t Index = static_cast<uint32_t>(OldKeys[Old]) & Mask;
            while (Keys[Index] != 0)
                Index = (Index + 1) & Mask;
            Keys[Index] = OldKeys[Old];
            Names[Index] = std::move(OldNames[Old]);
        }
    }

    std::vector<uint64_t> Keys = std::vector<uint64_t>(InitialSlots);   // 0 for a free slot
    std::vector<HVString> Names = std::vector<HVString>(InitialSlots);
    size_t NumNames = 0;
};

namespace
{
// The names of the running thread, made when it first scans. Every scanner looks up only the plain pointer: the
// table itself, whose making is guarded and whose end is registered with the thread, is reached through the
// thread's own storage only the first time (each such look-up is a call into the runtime on this platform).
TAMNameTable& ThreadNames()
{
    thread_local TAMNameTable* Names = nullptr;
    if (Names == nullptr)
    {
        thread_local TAMNameTable Table;
        Names = &Table;
    }
    return *Names;
}
}

namespace
{
// The members of a token value, each of which the scanner writes for every token: the parser reads the value
// where the scanner wrote it, in an entry of its stack that held another value before.
struct TokenValueMembers
{
    ASTNode* Node;
    int SourceStart, SourceEnd, PendingToken, Line, Column;
    bool SpanGiven;
};
static_assert(sizeof(TAMParserValue) == sizeof(TokenValueMembers), "the scanner writes every member of a token value");
}

LexScanner::LexScanner(const HVString& aSource, TAMParserValue& aTokenValue)
    : Source(aSource), Text(Source.GetChars()), Length(Source.GetLength()), TokenValue(&aTokenValue),
      Names(ThreadNames())
{
}

void LexScanner::Consume(int LexemeLength)
{
    Column += LexemeLength;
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
    const int LexemeColumn = Column - LastLexemeLength;
    Node->SetLocation(Line, LexemeColumn);
    TokenValue->Node = Node;
    TokenValue->SourceStart = Consumed - LastLexemeLength;
    TokenValue->SourceEnd = Consumed;
    TokenValue->Line = Line;
    TokenValue->Column = LexemeColumn;
    return Token;
}

int LexScanner::ReturnPending(int Token, bool Stamped)
{
    TokenValue->PendingToken = Token;
    TokenValue->SourceStart = Consumed - LastLexemeLength;
    TokenValue->SourceEnd = Consumed;
    TokenValue->Line = Stamped ? Line : 0;
    TokenValue->Column = Stamped ? Column - LastLexemeLength : 0;
    return Token;
}

ASTNode* LexScanner::MakeNodeOfToken(TAMParserValue& Value)
{
    const int Token = Value.PendingToken;
    HVAssert(Token > 0 and Token < MaxToken and NodeMakerTable.OfToken[Token] != nullptr);
    ASTNode* Node = NodeMakerTable.OfToken[Token]();
    Node->SetLocation(Value.Line, Value.Column);
    if (Value.SpanGiven)
        Node->SetSourceSpan(Value.SourceStart, Value.SourceEnd);
    Value.Node = Node;
    Value.PendingToken = 0;
    return Node;
}

void LexScanner::RaiseAtLexeme(long Code)
{
    TAMRaiseCompilerError(Code, Line, Column - LastLexemeLength);
}

int LexScanner::GetNextToken()
{
    const int Token = ReadToken();
    MakePendingNode(*TokenValue);
    return Token;
}

int LexScanner::ReadTokenAfterCode()
{
    if (AtEnd)
    {
        TokenValue->SourceStart = TokenValue->SourceEnd = Consumed;
        TokenValue->Line = Line;
        TokenValue->Column = Column;
        return 0;
    }
    for (;;)
    {
        if (CharAt(Consumed) < 0)
        {
            AtEnd = true;
            LastLexemeLength = 0;
            TokenValue->SourceStart = TokenValue->SourceEnd = Consumed;
            TokenValue->Line = Line;
            TokenValue->Column = Column;
            if (InComment)
                TAMRaiseCompilerError(3, Line, Column);
            return 0;
        }
        int Token = 0;
        switch (Condition)
        {
        case scNormal: break;
        case scBlockComment: Token = ScanBlockComment(); break;
        case scLineComment: Token = ScanLineComment(); break;
        case scStringLiteral: Token = ScanStringLiteral(); break;
        case scUnitOperator: Token = ScanUnitOperator(); break;
        }
        if (Token != 0)
            return Token;
        // In code the end of the text is seen as any other character is.
        if (Condition == scNormal)
            if (const int CodeToken = ScanNormal())
                return CodeToken;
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
    // Blanks and line ends are skipped here, one lexeme after the other, without a return for each. Those that
    // end before the text's last character are counted in registers first; the general loop below takes the
    // rest.
    {
        const unsigned char* const Chars = reinterpret_cast<const unsigned char*>(Text);
        const int End = Length;
        int Position = Consumed, Col = Column, Ln = Line, Last = LastLexemeLength;
        while (Position + 1 < End)
        {
            const int C = Chars[Position];
            if (C == '\n')
            {
                ++Position;
                ++Ln;
                Col = 1;
                Last = 1;
                continue;
            }
            if (not IsBlank(C))
                break;
            int BlanksEnd = Position + 1;
            while (BlanksEnd < End and IsBlank(Chars[BlanksEnd]))
                ++BlanksEnd;
            if (BlanksEnd >= End)
                break;
            Last = BlanksEnd - Position;
            Col += Last;
            Position = BlanksEnd;
        }
        Consumed = Position;
        Column = Col;
        Line = Ln;
        LastLexemeLength = Last;
    }
    int Start, Ch, Next;
    for (;;)
    {
        Start = Consumed;
        // The lexeme's first two characters, read at once where both lie within the text.
        if (Start + 1 < Length)
        {
            Ch = static_cast<unsigned char>(Text[Start]);
            Next = static_cast<unsigned char>(Text[Start + 1]);
        }
        else
        {
            Ch = CharAt(Start);
            if (Ch < 0)
                return 0;   // the end of the text, which ReadToken reports
            Next = CharAt(Start + 1);
        }
        if (Ch == ' ' or Ch == '\t')
            Consume(IsBlank(Next) ? 2 + CountBlanks(Start + 2) : 1);
        else if (Ch == '\n')
        {
            Consume(1);
            NewLine();
        }
        else
            break;
    }
    if (Is(Ch, ccLetter) or Ch == '_')
        return ScanIdentifierOrKeyword();
    if (IsDigit(Ch))
        return ScanNumber();
    switch (Ch)
    {
    case '(':
        if (Next == '*')
        {
            Consume(2);
            InComment = true;
            Condition = scBlockComment;
            return 0;
        }
        Consume(1);
        return ReturnPending('(', false);
    case ')':
    case ':':
        if (Ch == ':' and Next == '=')
        {
            Consume(2);
            return ReturnPending(tokAssign);
        }
        Consume(1);
        return ReturnPending(Ch, false);
    case '/':
        if (Next == '/')
        {
            Consume(2);
            Condition = scLineComment;
            return 0;
        }
        Consume(1);
        return ReturnPending('/');
    case '\'':
        Consume(1);
        StringStart = Consumed;
        StringInBuffer = false;
        Condition = scStringLiteral;
        return 0;
    case '"':
        Consume(1 + CountBlanks(Start + 1));
        Condition = scUnitOperator;
        return ReturnPending(tokUnitQuote);
    case ',':
    case ';':
    case '?':
    case '*':
    case '^':
    case '=':
        Consume(1);
        return ReturnPending(Ch);
    case '+':
    case '-':
        if (Next == '.' and IsDigit(CharAt(Start + 2)))
            return ScanSignedFloat();
        Consume(1);
        return ReturnPending(Ch);
    case '.':
        if (Next == '.')
        {
            Consume(2);
            return ReturnPending(tokDotDot);
        }
        if (IsDigit(Next))
            return ScanSignedFloat();
        Consume(1);
        return ReturnPending('.');
    case '<':
        if (Next == '>' or Next == '=')
        {
            Consume(2);
            return ReturnPending(Next == '>' ? tokNotEqual : tokLessEqual);
        }
        Consume(1);
        return ReturnPending('<');
    case '>':
        if (Next == '=')
        {
            Consume(2);
            return ReturnPending(tokGreaterEqual);
        }
        Consume(1);
        return ReturnPending('>');
    default:
        break;
    }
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
    return ReturnInteger(N, MinInt, MaxInt);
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
    const float Value = static_cast<float>(FloatValue(Text + Start, LexemeLength));
    // A constant beyond the float type's range would silently become infinite.
    if (std::isinf(Value))
        RaiseAtLexeme(144);
    return Return(tokFloatConstant, new FloatConstantASTNode(Value));
}

int LexScanner::ReturnInteger(int LexemeLength, double Min, double Max)
{
    const int Start = Consumed;
    Consume(LexemeLength);
    int32_t Value = 0;
    if (not IntegerValue(Text + Start, LexemeLength, Min, Max, Value))
        RaiseAtLexeme(1);
    return Return(tokIntegerConstant, new IntegerConstantASTNode(Value));
}

int LexScanner::ScanIdentifierOrKeyword()
{
    const int Start = Consumed;
    const unsigned char* const Chars = reinterpret_cast<const unsigned char*>(Text);
    int End = Start + 1;
    while (End < Length and IsIdentifierCharacter(Chars[End]))
        ++End;
    const int N = End - Start;
    Consume(N);
    const char* Word = Text + Start;
    // The text ends with a zero character, which may be read.
    const NameWords Name(Word, N, Length + 1 - Start);
    if (const Keyword* K = KeywordsByHash.Find(N, Name))
        return ReturnPending(K->Token);
    return Return(tokIdentifier, new IdentifierASTNode(Names.Intern(Word, N, Name.Hash)));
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
            if (not StringInBuffer)
            {
                StringBuffer = HVString(Text + StringStart, Start - StringStart);
                StringInBuffer = true;
            }
            Consume(2);
            StringBuffer += '\'';
            return 0;
        }
        Consume(1);
        Condition = scNormal;
        return Return(tokStringConstant,
                      new StringConstantASTNode(StringInBuffer ? StringBuffer
                                                               : HVString(Text + StringStart, Start - StringStart)));
    }
    // A run of ordinary characters is one lexeme: a constant of any length is read in time proportional to its
    // length.
    int N = 1;
    while (Start + N < Length and Text[Start + N] != '\'' and Text[Start + N] != '\n')
        ++N;
    Consume(N);
    if (StringInBuffer)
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
        return ReturnPending(tokUnitQuote);
    case ')':
        Consume(Blanks + 1);
        return ReturnPending(')', false);
    case '*':
    case '/':
    case '^':
        Consume(Blanks + 1 + CountBlanks(Start + Blanks + 1));
        return ReturnPending(Ch == '/' ? tokUnitDiv : Ch == '^' ? tokUnitPower : tokUnitMult);
    case '-':
        // Without blanks, "-" followed by digits is a negative power.
        if (Blanks > 0 or !IsDigit(CharAt(Start + 1)))
        {
            Consume(Blanks + 1 + CountBlanks(Start + Blanks + 1));
            return ReturnPending(tokUnitMult);
        }
        break;
    case 'p':
    case 'P':
        if (Blanks > 0 and CharAt(Start + Blanks + 1) == 'E' and CharAt(Start + Blanks + 2) == 'R' and
            !IsUnitNameCharacter(CharAt(Start + Blanks + 3)))
        {
            Consume(Blanks + 3 + CountBlanks(Start + Blanks + 3));
            return ReturnPending(tokUnitMult);
        }
        break;
    default:
        break;
    }
    if (Blanks > 0)
    {
        Consume(Blanks);
        return ReturnPending(tokUnitMult);
    }

    if (Ch == '(')
    {
        Consume(1 + CountBlanks(Start + 1));
        return ReturnPending('(', false);
    }
    if (IsDigit(Ch) or ((Ch == '+' or Ch == '-') and IsDigit(CharAt(Start + 1))))
    {
        int N = 1;
        while (IsDigit(CharAt(Start + N)))
            ++N;
        return ReturnInteger(N, MinPower, MaxPower);
    }
    if (IsUnitNameCharacter(Ch))
    {
        const int N = CountNameCharacters(Start);
        const char* Word = Text + Start;
        const int Trailing = CountBlanks(Start + N);
        if (SpellsWord(Word, N, "per"))
        {
            Consume(N + Trailing);
            return ReturnPending(tokUnitMult);
        }
        if (SpellsWord(Word, N, "sq") or SpellsWord(Word, N, "square"))
        {
            Consume(N + Trailing);
            return ReturnPending(tokUnitSquare);
        }
        if (SpellsWord(Word, N, "cu") or SpellsWord(Word, N, "cubic"))
        {
            Consume(N + Trailing);
            return ReturnPending(tokUnitCube);
        }
        Consume(N);
        if (std::memchr(Word, '.', N) == nullptr)
            return Return(tokIdentifier,
                          new IdentifierASTNode(Names.Intern(Word, N, NameWords(Word, N, Length + 1 - Start).Hash)));
        // Unit names drop their dots: "lb." is the pound.
        HVString Name;
        for (int i = 0; i < N; ++i)
            if (Word[i] != '.')
                Name += Word[i];
        return Return(tokIdentifier, new IdentifierASTNode(Name));
    }
    Consume(1);
    RaiseAtLexeme(Ch == '\n' ? 31 : 7);
}

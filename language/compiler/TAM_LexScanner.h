// The scanner of TAM source text: it turns the text into tokens for the parser, each with the token's line and
// column and its character span. One scanner serves every kind of input of the language: declarations and code
// fragments, the program list, the units database and unit texts.
//
// Start conditions: Normal code; block comments "(*" ... "*)" (not nested); line comments "//"; string
// constants in apostrophes; and unit operators between double quotes, where blanks, "*", "-" and "per" multiply,
// "/" divides, "^" raises to an integer power, and "sq", "square", "cu" and "cubic" square or cube the factor
// that follows. The longest lexeme wins; between lexemes of equal length the rule listed first wins.
//
// Every token but the end of the text has a syntax-tree node. The tokens that carry a value (names, numbers and
// string constants) get theirs as they are read; a keyword's, an operator's or a punctuation mark's node is made
// only when someone asks for it (MakePendingNode), since the parser drops most of them: the token value then
// holds the token's code and the position the node will carry. GetNextToken makes every node at once.
//
// The scanner reads the text where it lies, so a lexeme may have any length: a name, a number, a run of blanks, a
// comment or a string constant of thousands of characters is read like a short one, in time proportional to its
// length. Characters with codes 128 to 255 are accepted inside string constants and comments and refused
// (error 7) elsewhere.
#pragma once

#include "lib/core/HV_String.h"

#include <cstdint>

class ASTNode;
class TAMNameTable;

// A token's node and where the token stands in the text (character offsets, the end exclusive). The parser's
// value stack holds the same entries for the symbols it has recognised.
struct TAMParserValue
{
    ASTNode* Node = nullptr;
    int SourceStart = 0;
    int SourceEnd = 0;
    // While Node is null: the code of the token whose node is still to be made (0 for none), the line and column
    // that node will carry, and whether the parser has given the entry its span (the node then receives it).
    int PendingToken = 0;
    int Line = 0;
    int Column = 0;
    bool SpanGiven = false;
};

class LexScanner
{
public:
    // The range of integer constants, and of the powers in unit operators (a base unit's power is one signed
    // byte).
    static constexpr double MinInt = -2147483648.0;
    static constexpr double MaxInt = 2147483647.0;
    static constexpr double MinPower = -128.0;
    static constexpr double MaxPower = 127.0;

    // Source must already be free of carriage returns. Each token's node and span are written into TokenValue
    // (or the value a later ReadToken names); every member of it is written for each token.
    LexScanner(const HVString& aSource, TAMParserValue& aTokenValue);
    LexScanner(const LexScanner&) = delete;
    LexScanner& operator=(const LexScanner&) = delete;

    // The next token's code; 0 at the end of the text, then 0 on every further call. The node in the token value
    // is the caller's. Raises TAMCompilerErrorException for the scanner's errors: 1 (integer out of range),
    // 2 (string constant across a line end), 3 (comment not closed), 7 (unknown symbol), 31 (unit operator
    // across a line end) and 144 (float constant beyond the range of the float type).
    int GetNextToken();
    // The same, leaving the node of a keyword, operator or punctuation mark unmade (see MakePendingNode).
    int ReadToken()
    {
        TokenValue->Node = nullptr;
        TokenValue->PendingToken = 0;
        TokenValue->SpanGiven = false;
        // Most tokens are read in code: those come without a call beyond the code's own scan.
        if (Condition == scNormal and not AtEnd)
            if (const int Token = ScanNormal())
                return Token;
        return ReadTokenAfterCode();
    }
    // ReadToken into Value, which takes the place of the token value from now on.
    int ReadToken(TAMParserValue& Value)
    {
        TokenValue = &Value;
        return ReadToken();
    }
    // Makes the node a token value still waits for, stamped with the token's position (punctuation marks, whose
    // nodes are never stamped, carry line and column 0), with the span the value has been given, if any; stores
    // it in the value and returns it. Returns the value's node as it is when none is pending.
    static ASTNode* MakePendingNode(TAMParserValue& Value)
    {
        return Value.Node != nullptr or Value.PendingToken == 0 ? Value.Node : MakeNodeOfToken(Value);
    }

    // Where the last lexeme began: the position the parser reports syntax errors at. At the end of the text, the
    // position after its last character.
    void GetCurrentPosition(int& aLine, int& aColumn) const
    {
        aLine = Line;
        aColumn = Column - LastLexemeLength;
    }

private:
    enum StartCondition
    {
        scNormal,
        scBlockComment,
        scLineComment,
        scStringLiteral,
        scUnitOperator
    };

    // The character at Offset, or -1 past the end of the text.
    int CharAt(int Offset) const { return Offset < Length ? static_cast<unsigned char>(Text[Offset]) : -1; }

    // Consumes a lexeme of LexemeLength characters starting at the consumed count: advances the column and the
    // consumed count. The token value receives the span of the last lexeme consumed when a token is handed over.
    void Consume(int LexemeLength);
    void NewLine();
    // Hands the token over with its node, stamped with the position of the lexeme just consumed.
    int Return(int Token, ASTNode* Node);
    // Hands the token over with its node still to be made; Stamped is false for the punctuation marks.
    int ReturnPending(int Token, bool Stamped = true);
    [[noreturn]] void RaiseAtLexeme(long Code);
    // MakePendingNode for a value that waits for its node.
    static ASTNode* MakeNodeOfToken(TAMParserValue& Value);

    // ReadToken past a scan of code that made no token: comments, string constants, unit operators, the end.
    int ReadTokenAfterCode();

    // One rule's action per call: returns a token, or 0 after a lexeme that makes none (blanks, comments, line
    // ends, the opening quote of a string constant).
    int ScanNormal();
    int ScanBlockComment();
    int ScanLineComment();
    int ScanStringLiteral();
    int ScanUnitOperator();

    int ScanNumber();
    int ScanSignedFloat();
    int ScanIdentifierOrKeyword();
    int CountBlanks(int Offset);
    int CountNameCharacters(int Offset);
    // The length of an exponent ("E" or "e", an optional sign, digits) at Offset; 0 when none stands there.
    int CountExponent(int Offset);
    int ReturnFloat(int LexemeLength);
    // The integer constant of LexemeLength characters at the consumed count (an optional sign, digits), refused
    // with error 1 outside [Min, Max].
    int ReturnInteger(int LexemeLength, double Min, double Max);

    HVString Source;
    const char* Text;
    int Length;
    TAMParserValue* TokenValue;
    TAMNameTable& Names;   // this thread's

    int Line = 1;
    int Column = 1;              // of the next character
    int Consumed = 0;            // characters consumed so far: the offset of the next lexeme
    int LastLexemeLength = 0;
    StartCondition Condition = scNormal;
    bool InComment = false;
    bool AtEnd = false;          // the end of the text has been reported
    // The text of the string constant being read: until a doubled apostrophe turns up it is the source from
    // StringStart to the current lexeme, and nothing is copied; from then on it is collected in StringBuffer.
    int StringStart = 0;
    bool StringInBuffer = false;
    HVString StringBuffer;
};

#include "language/runtime/TAM_CurleyBracketStreamParser.h"

#include "language/runtime/TAM_BracedText.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "lib/core/HVLOW_Char.h"

#include <algorithm>

namespace {

// The command-time errors of the format.
constexpr long UnexpectedEndOfCommandStream = 99;
constexpr long LeftCurlyBracketExpected = 100;
constexpr long CommandIdentifierExpected = 101;
constexpr long GUIDExpected = 104;
constexpr long ZeroByteInCommandStream = 143;

// Tokens grow one character at a time and may be as long as the stream. HVString's own one-character append moves
// the text to a block of exactly the new length, which would copy a long token once per character; appending the
// character as text grows the block geometrically instead. Ch is never 0 here: a byte 0 is refused.
void AppendChar(HVString& Text, char Ch)
{
    const char Piece[2] = {Ch, 0};
    Text += Piece;
}

} // namespace

TAMCurleyBracketStreamParser::TAMCurleyBracketStreamParser(const HVSeekableStreamSource& aSource)
    : Source(aSource), Line(1), Column(0), Current(' '), Size(std::max(1L, aSource->GetSize()))
{
    Advance();
}

TAMCurleyBracketStreamParser::~TAMCurleyBracketStreamParser() = default;

bool TAMCurleyBracketStreamParser::FillBuffer()
{
    const long Remaining = Source->GetSize() - Source->GetPosition();
    if (Remaining <= 0)
        return false;
    End = std::min(Remaining, BufferSize);
    Next = 0;
    Source->Read(Buffer, End);
    return true;
}

void TAMCurleyBracketStreamParser::Advance()
{
    if (Current == '\n')
    {
        ++Line;
        Column = 0;
    }
    else
        ++Column;
    if (Next == End and not FillBuffer())
    {
        Current = 0;
        return;
    }
    Current = Buffer[Next++];
    // Text never holds one: a byte 0 is damage, not the end of the stream.
    if (Current == 0)
        RaiseError(ZeroByteInCommandStream);
}

char TAMCurleyBracketStreamParser::GetChar()
{
    const char Ch = Current;
    Advance();
    return Ch;
}

void TAMCurleyBracketStreamParser::SkipWhitespace()
{
    while (Current != 0 and HVLOW_IsWhitespace(Current))
        Advance();
}

double TAMCurleyBracketStreamParser::GetProgressFraction() const
{
    // The bytes still in the buffer have been taken from the source but not read.
    return static_cast<double>(Source->GetPosition() - (End - Next)) / Size;
}

void TAMCurleyBracketStreamParser::RaiseError(long Code) const
{
    TAMRaiseCompilerError(Code, Line, Column);
}

bool TAMCurleyBracketStreamParser::BeginCommand()
{
    SkipWhitespace();
    if (Current == 0)
        return false;
    if (Current != '{')
        RaiseError(LeftCurlyBracketExpected);
    Advance();
    return true;
}

bool TAMCurleyBracketStreamParser::ReadOpenOrClose()
{
    SkipWhitespace();
    if (Current != '{' and Current != '}')
        RaiseError(LeftCurlyBracketExpected);
    return GetChar() == '{';
}

void TAMCurleyBracketStreamParser::ScanToEndOfBlock(HVString* Text)
{
    for (long Depth = 1;; Advance())
    {
        if (Current == 0)
            RaiseError(UnexpectedEndOfCommandStream);
        if (Current == '{')
            ++Depth;
        else if (Current == '}' and --Depth == 0)
            break;
        if (Text)
            AppendChar(*Text, Current);
    }
    Advance();
}

void TAMCurleyBracketStreamParser::SkipBlock()
{
    ScanToEndOfBlock(nullptr);
}

HVString TAMCurleyBracketStreamParser::ReadRestOfBlock()
{
    HVString Text;
    ScanToEndOfBlock(&Text);
    return TAMUnescapeBracedText(Text);
}

HVString TAMCurleyBracketStreamParser::ReadRawBracedText()
{
    SkipWhitespace();
    if (Current != '{')
        RaiseError(LeftCurlyBracketExpected);
    Advance();
    HVString Text;
    ScanToEndOfBlock(&Text);
    return Text;
}

HVString TAMCurleyBracketStreamParser::ReadBracedText()
{
    return TAMUnescapeBracedText(ReadRawBracedText());
}

HVString TAMCurleyBracketStreamParser::ReadIdentifier()
{
    SkipWhitespace();
    if (not HVLOW_IsAlphabetic(Current))
        RaiseError(CommandIdentifierExpected);
    HVString Name;
    while (HVLOW_IsIdentifierChar(Current))
        AppendChar(Name, HVLOW_ToLowerCase(GetChar()));
    return Name;
}

TAMObjectID TAMCurleyBracketStreamParser::ReadGUID()
{
    SkipWhitespace();
    if (Current != '<')
        RaiseError(GUIDExpected);
    const int StartLine = Line;
    const int StartColumn = Column;
    // The characters an id may hold and no further, so that a damaged id never runs on into the next one.
    char Text[TAMObjectID::MaxTextLength];
    int Length = 0;
    Text[Length++] = GetChar();
    while (Length < TAMObjectID::MaxTextLength and (Current == ':' or HVLOW_IsHexDigit(Current)))
        Text[Length++] = GetChar();
    if (Length < TAMObjectID::MaxTextLength and Current == '>')
        Text[Length++] = GetChar();
    TAMObjectID ID = TAMObjectID::MakeZero();
    if (TAMObjectID::ReadText(Text, Text + Length, ID) != Text + Length)
        TAMRaiseCompilerError(GUIDExpected, StartLine, StartColumn);
    return ID;
}

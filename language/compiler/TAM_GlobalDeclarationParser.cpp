#include "language/compiler/TAM_GlobalDeclarationParser.h"

#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_FileScrambling.h"
#include "language/compiler/TAM_LexScanner.h"
#include "language/compiler/TAM_YACTokens.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_StringSubroutines.h"

#include <memory>

namespace
{
// A file is read with plain reads rather than mapped, so that an empty source file declares nothing instead of
// failing.
HVString LoadText(const HVString& FileName)
{
    const HVString Prefix(TAMGlobalDeclarationParser::ResourcePrefix);
    HVString Text = FileName.StartsWith(Prefix)
                        ? HVLoadResourceText(FileName.GetRight(FileName.GetLength() - Prefix.GetLength()),
                                             TAMGlobalDeclarationParser::ResourceEndMarker)
                        : HVReadStreamContents(HVCreateFileStreamSource(FileName, HVFileSourceNotMapped));
    if (IsScrambled(Text))
        UnscrambleText(Text);
    return Text;
}

bool IsBlank(const HVString& Text)
{
    for (int Index = 0; Index < Text.GetLength(); ++Index)
        if (not HVLOW_IsWhitespace(Text[Index]))
            return false;
    return true;
}

bool IsDeclarationKeyword(int Token)
{
    switch (Token)
    {
    case tokAction:
    case tokFunction:
    case tokProcedure:
    case tokType:
    case tokConst:
    case tokVar:
    case tokClass:
    case tokSlot: return true;
    default: return false;
    }
}

// The tokens of a header, one at a time; each token's node is dropped once its text is read.
class HeaderScanner
{
public:
    explicit HeaderScanner(const HVString& Text) : Scanner(Text, TokenValue) {}

    int NextToken()
    {
        const int Token = Scanner.GetNextToken();
        Node.reset(TokenValue.Node);
        TokenValue.Node = nullptr;
        return Token;
    }
    HVString GetTokenText() const { return Node->GetText(); }
    int GetTokenLine() const { return Node->GetLine(); }
    int GetTokenColumn() const { return Node->GetColumn(); }
    [[noreturn]] void RaiseHere(long Code) const
    {
        int Line, Column;
        Scanner.GetCurrentPosition(Line, Column);
        TAMRaiseCompilerError(Code, Line, Column);
    }
    // The text of the next token, which must be an identifier (error 18).
    HVString ReadIdentifier()
    {
        if (NextToken() != tokIdentifier)
            RaiseHere(18);
        return GetTokenText();
    }

private:
    TAMParserValue TokenValue;
    LexScanner Scanner;
    std::unique_ptr<ASTNode> Node;
};
}

TAMGlobalDeclarationParser::TAMGlobalDeclarationParser(const HVString& aFileName)
    : Lines(HVIterateLines(LoadText(aFileName), '\n')), FileName(aFileName)
{
}

bool TAMGlobalDeclarationParser::IsSeparatorLine(const HVString& Line)
{
    return Line.GetLength() >= 5 and Line.StartsWith("-----");
}

bool TAMGlobalDeclarationParser::ReadChunk()
{
    Text = HVString();
    for (; Lines.IsValid(); Lines.Advance())
    {
        ++LineCounter;
        const HVString& Line = *Lines;
        if (IsSeparatorLine(Line))
        {
            Lines.Advance();
            return true;
        }
        // Appended as text, so that the block grows geometrically even over long runs of empty lines.
        Text += Line;
        Text += "\n";
    }
    return false;
}

bool TAMGlobalDeclarationParser::Next()
{
    for (;;)
    {
        StartLine = LineCounter;
        const bool EndedAtSeparator = ReadChunk();
        if (Text.IsNull())
        {
            // A separator on the first line, or two in a row: no declaration stands between them, but the ones
            // after them are still read.
            if (EndedAtSeparator)
                continue;
            return false;
        }
        // Blank lines after the last separator declare nothing: a file may well end with a separator line and
        // a line feed, or with empty lines, and an empty file declares nothing either.
        if (not EndedAtSeparator and IsBlank(Text))
            return false;
        ParseHeader();
        return true;
    }
}

void TAMGlobalDeclarationParser::ParseHeader()
{
    try
    {
        HeaderScanner Header(HVRemoveCarriageReturns(Text));
        if (not IsDeclarationKeyword(Header.NextToken()))
            Header.RaiseHere(22);
        Name = Header.ReadIdentifier();
        NameLine = Header.GetTokenLine();
        NameColumn = Header.GetTokenColumn();
        while (Header.NextToken() == '.')
            Name += "." + Header.ReadIdentifier();
    }
    catch (TAMCompilerErrorException& Error)
    {
        PlaceInFile(Error);
        throw;
    }
}

void TAMGlobalDeclarationParser::RaiseAtName(long Code) const
{
    try
    {
        TAMRaiseCompilerError(Code, NameLine, NameColumn, Name);
    }
    catch (TAMCompilerErrorException& Error)
    {
        PlaceInFile(Error);
        throw;
    }
}

void TAMGlobalDeclarationParser::PlaceInFile(TAMCompilerErrorException& Error) const
{
    if (Error.HasNoDeclarationFileName())
        Error.SetDeclarationFileName(FileName);
    if (Error.IsDeclarationStartLineUnknown())
        Error.SetDeclarationStartLine(StartLine);
}

// The tokenizer of the curly-bracket command-stream format shared by object files, saved state files, generated
// command files and the text form of lists:
//
//     {instance pollutant
//         <:0000002a:4c1d0e8f:00000001:00000007:>
//         {member name {Sulfur dioxide} {formatted}}
//     }
//     {setvar studyyear {2003}}
//
// The stream is 8-bit text; white space (space, tab, line feed, carriage return, vertical tab, form feed) may
// stand between any two tokens. A byte 0 is never part of it: wherever one stands, it is refused, so that a
// damaged file is never read short. Tokens are braces, identifiers (a letter, then letters, digits and
// underscores; returned in lower case, so names are case-insensitive), object ids (exactly as TAMObjectID reads
// them: "<:", four fields of one to eight hexadecimal digits each closed by ":", and ">") and braced text ("{",
// text in which braces balance, the matching "}"). A brace counts wherever it stands, inside quotes too; the
// value is the text between the outer braces, unescaped as TAM_BracedText says (in a text without braces "\x7b",
// "\x7d", "\x5c" and the like stand for a character of the text itself), so that writers can store any text.
//
// The tokenizer keeps the line and column of the character under its cursor for error messages. Lines count from
// 1. The column goes up by one with every character read and drops to 0 after a line feed, so the first character
// of the stream is in column 1 and the first character of any later line in column 0. Errors are command-time
// language errors raised at the position of the character under the cursor: 99 "Unexpected end of command
// stream.", 100 "{ expected.", 101 "Command identifier expected.", 104 "Globally unique ID expected." and 143
// "Unexpected byte 0 in command stream.".
//
// Nothing is recursive and every loop stops at the end of the stream, so unbalanced braces, deep nesting and huge
// tokens end in an error or a result no larger than the stream itself.
#pragma once

#include "language/runtime/TAM_ObjectID.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_String.h"

class TAMCurleyBracketStreamParser
{
public:
    // Reads from the source's present position on; the first character is under the cursor at once. The parser
    // reads ahead of its cursor, so the source is its own while it lives.
    explicit TAMCurleyBracketStreamParser(const HVSeekableStreamSource& aSource);
    virtual ~TAMCurleyBracketStreamParser();
    TAMCurleyBracketStreamParser(const TAMCurleyBracketStreamParser&) = delete;
    TAMCurleyBracketStreamParser& operator=(const TAMCurleyBracketStreamParser&) = delete;

    // Moves to the next character (0 at the end of the stream), counting lines and columns; error 143 at a byte 0.
    void Advance();
    // The character under the cursor; then advances.
    char GetChar();
    void SkipWhitespace();

    // How much of the stream has been read, from 0 to 1; 0 for an empty stream.
    double GetProgressFraction() const;
    // Where the character under the cursor stands, in the count described above.
    int GetLine() const { return Line; }
    int GetColumn() const { return Column; }

    // Skips white space and reads one character: false at the end of the stream, true for "{", error 100 for
    // anything else.
    bool BeginCommand();
    // Skips white space and reads one character: true for "{", false for "}", error 100 for anything else, the end
    // of the stream included.
    bool ReadOpenOrClose();
    // Consumes the rest of the block already open, through its closing "}". Error 99 when the stream ends first.
    void SkipBlock();
    // Skips white space and reads an identifier, lower-cased. Error 101 when no letter stands at the cursor.
    HVString ReadIdentifier();
    // Skips white space and reads an object id, taking no character beyond the first that cannot continue one.
    // Error 104 at the cursor when no "<" stands there, and at the "<" when the text is not an id.
    TAMObjectID ReadGUID();
    // Skips white space and reads "{", the text up to the matching "}", and that "}"; returns the text between,
    // unescaped. Error 100 when no "{" stands at the cursor, 99 when the stream ends first.
    HVString ReadBracedText();
    // The same, with the text as it stands in the stream, escapes and all.
    HVString ReadRawBracedText();
    // The text up to the "}" that closes the block already open, balancing nested braces, unescaped; the brace is
    // consumed, not returned. Error 99 when the stream ends first.
    HVString ReadRestOfBlock();

private:
    // Moves through the "}" that closes the block already open, appending what lies before it to Text when Text
    // is given.
    void ScanToEndOfBlock(HVString* Text);
    [[noreturn]] void RaiseError(long Code) const;
    // Reads the next chunk of the source into the buffer; false when no byte is left.
    bool FillBuffer();

    HVSeekableStreamSource Source;
    int Line;          // of the current character, from 1
    int Column;        // of the current character
    char Current;      // the character under the cursor; 0 at the end of the stream
    double Size;       // the stream's size in bytes, or 1 when it is empty

    // Bytes read from the source but not yet under the cursor: Buffer[Next] to Buffer[End - 1].
    static constexpr long BufferSize = 4096;
    char Buffer[BufferSize];
    long Next = 0;
    long End = 0;
};

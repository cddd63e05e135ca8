// The tokenizer of the curly-bracket command-stream format: object files, state files and the text form of
// lists. Declared here with the operations the runtime core reads list texts with; the command-stream module
// implements it.
#pragma once

#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_String.h"

class TAMCurleyBracketStreamParser
{
public:
    explicit TAMCurleyBracketStreamParser(const HVSeekableStreamSource& aSource);
    virtual ~TAMCurleyBracketStreamParser();

    // Skips white space and reads one character: false at the end of the stream, true for "{", language
    // error 100 for anything else.
    bool BeginCommand();
    // The text up to the "}" that closes the block already open, balancing nested braces; the brace is consumed,
    // not returned. Error 99 when the stream ends first.
    HVString ReadRestOfBlock();

private:
    // Moves to the next character (0 at the end of the stream), counting lines and columns.
    void Advance();
    void SkipWhitespace();

    HVSeekableStreamSource Source;
    int Line;          // of the current character, from 1
    int Column;        // of the current character
    char Current;      // the character under the cursor; 0 at the end of the stream
    double Size;       // the stream's size in bytes, or 1 when it is empty
};

// The declaration splitter: a TAM source file (and the run-time library the executable carries) holds many
// top-level declarations one after another, separated by lines whose first five characters are "-----". The
// splitter reads such a text and yields its declarations one at a time, each with its text, its name from the
// header (a declaration keyword and a name, dotted for a member body) and the number of file lines before it.
// Each declaration is parsed and compiled later, on its own.
#pragma once

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"

class TAMCompilerErrorException;

class TAMGlobalDeclarationParser
{
public:
    // The prefix of the name of a text that is a resource of the executable.
    static constexpr const char* ResourcePrefix = "RESOURCE:";
    // Where the text of a resource ends.
    static constexpr const char* ResourceEndMarker = "END OF RESOURCE";

    // Loads the file, or the resource when the name is "RESOURCE:" and a resource name; a file or resource that
    // cannot be read raises the class library's exception.
    explicit TAMGlobalDeclarationParser(const HVString& aFileName);
    TAMGlobalDeclarationParser(const TAMGlobalDeclarationParser&) = delete;
    TAMGlobalDeclarationParser& operator=(const TAMGlobalDeclarationParser&) = delete;

    // Reads the next declaration; false when there is none. A header without a declaration keyword is error 22,
    // one whose name is missing error 18; both carry the position in the declaration's text, the file name and
    // the declaration's start line.
    bool Next();

    // The declaration's lines, each followed by a line feed, without the separator lines.
    const HVString& GetText() const { return Text; }
    // The header's name as written, with its periods.
    const HVString& GetName() const { return Name; }
    // The number of lines of the file before the declaration's first line.
    int GetStartLine() const { return StartLine; }
    // Raises the error about the declaration, with its name as $1, at the name in its header; it carries the file
    // name and the declaration's start line, as the splitter's own errors do.
    [[noreturn]] void RaiseAtName(long Code) const;

private:
    static bool IsSeparatorLine(const HVString& Line);
    // Reads the lines up to the next separator line or the end into Text; true when a separator ended them.
    bool ReadChunk();
    void ParseHeader();
    // Gives an error raised about the declaration the file name and the start line, where it has none.
    void PlaceInFile(TAMCompilerErrorException& Error) const;

    HVReadOnlyIterator<HVString> Lines;
    HVString FileName;
    HVString Text;
    HVString Name;
    // Where the name stands in the declaration's text.
    int NameLine = 0;
    int NameColumn = 0;
    int StartLine = 0;
    // The lines consumed so far.
    int LineCounter = 0;
};

#include "language/compiler/TAM_ObjectFileSorter.h"

#include "language/runtime/TAM_ObjectID.h"
#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_TextOutputFile.h"

#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
// What follows every section in the sorted text: an empty line.
constexpr char Separator[] = "\n\n";
// What ends the shell of an instance command, after its id.
constexpr char ShellEnd[] = "\n}";

enum SectionKind
{
    skReferring = 1,   // named, with references read after the name
    skOther = 2,       // no name, or references read before the name
    skNamed = 3        // named, without references
};

// A section as a stretch of the text, which is copied only once, into the sorted text. Sorting a whole case touches
// each of its bytes no more than that: memory that a program touches for the first time costs far more than the
// work done in it.
struct Section
{
    size_t Start = 0;   // its "{" in the text
    size_t Length = 0;  // through the matching "}"
    TAMObjectID Name = TAMObjectID::MakeZero();   // the id directly inside the outer braces
    bool Named = false;
    size_t NameEnd = 0;  // where the name's ">" ends, from Start
    // Its references: a run of the sorter's list of references.
    size_t FirstReference = 0;
    size_t ReferenceCount = 0;
    int Kind = 0;
    bool IsInstance = false;   // an instance command
};

struct IDHash
{
    size_t operator()(const TAMObjectID& ID) const { return HVHash(ID); }
};

// The ids of the objects that the sections written so far create.
using IDSet = std::unordered_set<TAMObjectID, IDHash>;

// The command name of a section is "instance", in any case.
bool StartsInstanceCommand(const char* Text, size_t Length)
{
    size_t At = 1;
    while (At < Length and HVLOW_IsWhitespace(Text[At]))
        ++At;
    static const std::string Command = "instance";
    if (Length - At < Command.size())
        return false;
    for (size_t Index = 0; Index < Command.size(); ++Index)
        if (HVLOW_ToLowerCase(Text[At + Index]) != Command[Index])
            return false;
    const size_t After = At + Command.size();
    return After == Length or not HVLOW_IsIdentifierChar(Text[After]);
}

class CommandStream
{
public:
    explicit CommandStream(const HVString& aText) : Text(aText) {}

    // Reads the sections of the text; false when the text ends inside one.
    bool ReadSections();
    TAMSortResult Sort(HVString& Sorted, HVString& Problem);

private:
    // A stretch of the sorted text: a section, the start of one (a shell) or a literal.
    struct Piece
    {
        const char* Chars;
        size_t Length;
    };

    bool CanWrite(const Section& S) const;
    const Section* FindObjectToCreateFirst(const std::deque<const Section*>& Waiting) const;
    void Append(std::vector<Piece>& Out, const Section& S) const;
    void AppendShell(std::vector<Piece>& Out, const Section& S) const;

    const HVString& Text;
    std::vector<Section> Sections;
    // The references of every section, in their order: ids in the one form the writer gives them (the same id
    // however the text spells it).
    std::vector<TAMObjectID> References;
    IDSet Created;
};

bool CommandStream::ReadSections()
{
    const char* Chars = Text.GetChars();
    const size_t Length = static_cast<size_t>(Text.GetLength());
    size_t At = 0;
    while (At < Length)
    {
        if (Chars[At] != '{')
        {
            ++At;
            continue;
        }
        Section S;
        S.Start = At++;
        S.FirstReference = References.size();
        long Depth = 1;
        while (Depth > 0)
        {
            if (At == Length)
                return false;
            const char Ch = Chars[At];
            TAMObjectID ID = TAMObjectID::MakeZero();
            // An id holds no brace; any other "<" is text like every other character.
            if (const char* IDEnd = Ch == '<' ? TAMObjectID::ReadText(Chars + At, Chars + Length, ID) : nullptr)
            {
                At = static_cast<size_t>(IDEnd - Chars);
                if (Depth == 1)
                {
                    S.Name = ID;
                    S.Named = true;
                    S.NameEnd = At - S.Start;
                }
                // The zero id stands for no object: an object value that is not set.
                else if (ID != TAMObjectID::MakeZero())
                {
                    References.push_back(ID);
                    S.Kind = S.Named ? skReferring : skOther;
                }
                continue;
            }
            ++At;
            if (Ch == '{')
                ++Depth;
            else if (Ch == '}')
                --Depth;
        }
        S.Length = At - S.Start;
        S.ReferenceCount = References.size() - S.FirstReference;
        if (S.Kind == 0)
            S.Kind = S.Named ? skNamed : skOther;
        S.IsInstance = StartsInstanceCommand(Chars + S.Start, S.Length);
        Sections.push_back(S);
    }
    return true;
}

bool CommandStream::CanWrite(const Section& S) const
{
    for (size_t Index = 0; Index < S.ReferenceCount; ++Index)
        if (not Created.count(References[S.FirstReference + Index]))
            return false;
    return true;
}

void CommandStream::Append(std::vector<Piece>& Out, const Section& S) const
{
    Out.push_back({Text.GetChars() + S.Start, S.Length});
    Out.push_back({Separator, sizeof Separator - 1});
}

// The instance command cut after its id: creates the object and sets nothing.
void CommandStream::AppendShell(std::vector<Piece>& Out, const Section& S) const
{
    Out.push_back({Text.GetChars() + S.Start, S.NameEnd});
    Out.push_back({ShellEnd, sizeof ShellEnd - 1});
    Out.push_back({Separator, sizeof Separator - 1});
}

// The first waiting instance command that a waiting section refers to; null when the waiting sections refer only
// to ids that no section of the text names.
const Section* CommandStream::FindObjectToCreateFirst(const std::deque<const Section*>& Waiting) const
{
    IDSet Wanted;
    for (const Section* S : Waiting)
        for (size_t Index = 0; Index < S->ReferenceCount; ++Index)
            if (const TAMObjectID& Reference = References[S->FirstReference + Index]; not Created.count(Reference))
                Wanted.insert(Reference);
    for (const Section* S : Waiting)
        if (S->IsInstance and not Created.count(S->Name) and Wanted.count(S->Name))
            return S;
    return nullptr;
}

TAMSortResult CommandStream::Sort(HVString& Sorted, HVString& Problem)
{
    Created.reserve(Sections.size());
    // The objects that cycles need created first go right after the named sections without references, so that
    // sorting the result again gives it back unchanged.
    std::vector<Piece> Named;
    for (const Section& S : Sections)
        if (S.Kind == skNamed)
        {
            Append(Named, S);
            Created.insert(S.Name);
        }

    TAMSortResult Result = srOK;
    std::vector<Piece> Referring;
    std::deque<const Section*> Waiting;
    for (const Section& S : Sections)
        if (S.Kind == skReferring)
            Waiting.push_back(&S);
    size_t PutBack = 0;
    while (not Waiting.empty())
    {
        const Section* S = Waiting.front();
        Waiting.pop_front();
        if (CanWrite(*S))
        {
            Append(Referring, *S);
            Created.insert(S->Name);
            PutBack = 0;
            continue;
        }
        Waiting.push_back(S);
        if (++PutBack < Waiting.size())
            continue;
        // None of the waiting sections can be written.
        PutBack = 0;
        if (const Section* Cyclic = FindObjectToCreateFirst(Waiting))
        {
            AppendShell(Named, *Cyclic);
            Created.insert(Cyclic->Name);
            continue;
        }
        Problem = "Circular ref with " + Waiting.front()->Name.GetText();
        Result = srUnresolvedReference;
        for (const Section* Unresolved : Waiting)
            Append(Referring, *Unresolved);
        Waiting.clear();
    }

    std::vector<Piece> Other;
    for (const Section& S : Sections)
        if (S.Kind == skOther)
            Append(Other, S);

    // The sorted text is as long as the text read, with the shells and the separators: made at its size at once.
    size_t Length = 0;
    for (const std::vector<Piece>* Group : {&Named, &Referring, &Other})
        for (const Piece& P : *Group)
            Length += P.Length;
    Sorted = HVString(static_cast<int>(Length));
    for (const std::vector<Piece>* Group : {&Named, &Referring, &Other})
        for (const Piece& P : *Group)
            Sorted.ReplaceWithoutShrinking(Sorted.GetLength(), 0, P.Chars, static_cast<int>(P.Length));
    return Result;
}
}

TAMSortResult TAMSortCommandStream(const HVString& Text, HVString& Sorted, HVString& Problem)
{
    Sorted = HVString();
    Problem = HVString();
    CommandStream Stream(Text);
    if (not Stream.ReadSections())
        return srSectionNotClosed;
    return Stream.Sort(Sorted, Problem);
}

TAMSortResult SortNAMFile(const HVString& FileName, HVString& Problem)
{
    Problem = HVString();
    if (FileName.IsNull())
        return srNoFileName;
    HVString Text;
    try
    {
        Text = HVReadFileContents(HVFileName(FileName));
    }
    catch (const HVException&)
    {
        return srCannotRead;
    }
    HVString Sorted;
    const TAMSortResult Result = TAMSortCommandStream(Text, Sorted, Problem);
    if (Result == srSectionNotClosed)
        return Result;
    try
    {
        HVWriteFileContents(Sorted, HVFileName(FileName));
    }
    catch (const HVException&)
    {
        return srCannotWrite;
    }
    return Result;
}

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
constexpr const char* Separator = "\n\n";

enum SectionKind
{
    skReferring = 1,   // named, with references read after the name
    skOther = 2,       // no name, or references read before the name
    skNamed = 3        // named, without references
};

struct Section
{
    std::string Text;   // from its "{" through the matching "}"
    // Ids in the one form the writer gives them (TAMObjectID::GetText), however the text spells them.
    std::string Name;   // the id directly inside the outer braces
    size_t NameEnd = 0; // where the name's ">" ends in Text
    std::vector<std::string> References;
    int Kind = 0;
    bool IsInstance = false;   // an instance command

    bool IsNamed() const { return not Name.empty(); }
    // The instance command cut after its id: creates the object and sets nothing.
    std::string GetShell() const { return Text.substr(0, NameEnd) + "\n}"; }
};

// The command name of a section is "instance", in any case.
bool StartsInstanceCommand(const std::string& Text)
{
    size_t At = 1;
    while (At < Text.size() and HVLOW_IsWhitespace(Text[At]))
        ++At;
    static const std::string Command = "instance";
    if (Text.size() - At < Command.size())
        return false;
    for (size_t Index = 0; Index < Command.size(); ++Index)
        if (HVLOW_ToLowerCase(Text[At + Index]) != Command[Index])
            return false;
    const size_t After = At + Command.size();
    return After == Text.size() or not HVLOW_IsIdentifierChar(Text[After]);
}

// Reads the sections of Text; false when the text ends inside one.
bool ReadSections(const HVString& Text, std::vector<Section>& Sections)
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
        const size_t Start = At++;
        Section S;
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
                const HVString Canonical = ID.GetText();
                std::string Name(Canonical.GetChars(), static_cast<size_t>(Canonical.GetLength()));
                if (Depth == 1)
                {
                    S.Name = std::move(Name);
                    S.NameEnd = At - Start;
                }
                // The zero id stands for no object: an object value that is not set.
                else if (ID != TAMObjectID::MakeZero())
                {
                    S.References.push_back(std::move(Name));
                    S.Kind = S.IsNamed() ? skReferring : skOther;
                }
                continue;
            }
            ++At;
            if (Ch == '{')
                ++Depth;
            else if (Ch == '}')
                --Depth;
        }
        S.Text.assign(Chars + Start, At - Start);
        if (S.Kind == 0)
            S.Kind = S.IsNamed() ? skNamed : skOther;
        S.IsInstance = StartsInstanceCommand(S.Text);
        Sections.push_back(std::move(S));
    }
    return true;
}

// The ids of the objects that the sections written so far create.
using CreatedSet = std::unordered_set<std::string>;

bool CanWrite(const Section& S, const CreatedSet& Created)
{
    for (const std::string& Reference : S.References)
        if (not Created.count(Reference))
            return false;
    return true;
}

void Append(std::string& Out, const std::string& Text)
{
    Out += Text;
    Out += Separator;
}

// The first waiting instance command that a waiting section refers to; null when the waiting sections refer only
// to ids that no section of the text names.
const Section* FindObjectToCreateFirst(const std::deque<const Section*>& Waiting, const CreatedSet& Created)
{
    std::unordered_set<std::string> Wanted;
    for (const Section* S : Waiting)
        for (const std::string& Reference : S->References)
            if (not Created.count(Reference))
                Wanted.insert(Reference);
    for (const Section* S : Waiting)
        if (S->IsInstance and not Created.count(S->Name) and Wanted.count(S->Name))
            return S;
    return nullptr;
}
}

TAMSortResult TAMSortCommandStream(const HVString& Text, HVString& Sorted, HVString& Problem)
{
    Sorted = HVString();
    Problem = HVString();
    std::vector<Section> Sections;
    if (not ReadSections(Text, Sections))
        return srSectionNotClosed;

    CreatedSet Created;
    // The objects that cycles need created first go right after the named sections without references, so that
    // sorting the result again gives it back unchanged.
    std::string Named;
    for (const Section& S : Sections)
        if (S.Kind == skNamed)
        {
            Append(Named, S.Text);
            Created.insert(S.Name);
        }

    TAMSortResult Result = srOK;
    std::string Referring;
    std::deque<const Section*> Waiting;
    for (const Section& S : Sections)
        if (S.Kind == skReferring)
            Waiting.push_back(&S);
    size_t PutBack = 0;
    while (not Waiting.empty())
    {
        const Section* S = Waiting.front();
        Waiting.pop_front();
        if (CanWrite(*S, Created))
        {
            Append(Referring, S->Text);
            Created.insert(S->Name);
            PutBack = 0;
            continue;
        }
        Waiting.push_back(S);
        if (++PutBack < Waiting.size())
            continue;
        // None of the waiting sections can be written.
        PutBack = 0;
        if (const Section* Cyclic = FindObjectToCreateFirst(Waiting, Created))
        {
            Append(Named, Cyclic->GetShell());
            Created.insert(Cyclic->Name);
            continue;
        }
        Problem = ("Circular ref with " + Waiting.front()->Name).c_str();
        Result = srUnresolvedReference;
        for (const Section* Unresolved : Waiting)
            Append(Referring, Unresolved->Text);
        Waiting.clear();
    }

    std::string Out = Named + Referring;
    for (const Section& S : Sections)
        if (S.Kind == skOther)
            Append(Out, S.Text);
    Sorted = HVString(Out.data(), static_cast<int>(Out.size()));
    return Result;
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

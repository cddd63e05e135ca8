/*
 * Keeps a path as one string and two indices that cut it in three, so that reading a part takes a
 * substring and changing one replaces a stretch in place. Text loses its double quotes before it
 * is stored. Construction from text, assignment of text and SetBaseNameAndExtension find the
 * indices anew through Split, while the other setters adjust them by hand and must leave them
 * matching the new text. The absolute name is not stored but asked of the system at each call.
 */
#include "lib/core/HV_FileName.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_TextStreamFormatter.h"

namespace {

// Buffer length of the system calls that return a path.
constexpr DWORD PathBufferLength = 1024;

bool IsSeparator(char Ch) { return Ch == '/' or Ch == '\\'; }

HVString WithoutQuotes(const HVString& Text)
{
    if (Text.FindIndexOfFirstOccurence('"') == HV_NoMatch)
        return Text;
    HVString Result(Text.GetLength());
    for (int i = 0; i < Text.GetLength(); ++i)
        if (Text[i] != '"')
            Result += Text[i];
    return Result;
}

} // namespace

HVFileName::HVFileName(const HVString& Text) : Name(WithoutQuotes(Text))
{
    Split();
}

HVFileName::HVFileName(const char* Text) : HVFileName(HVString(Text)) {}

HVFileName& HVFileName::operator=(const HVString& Text)
{
    Name = WithoutQuotes(Text);
    Split();
    return *this;
}

HVFileName& HVFileName::operator=(const char* Text)
{
    return *this = HVString(Text);
}

// Scans from the end, so whichever of '.' and separator is met first decides. "C:\a.b\plant.tam"
// meets '.' at 12, then '\' at 6: Bindex is 7 and Eindex 12. "C:\a.b\plant" meets '\' at 6 first,
// so the folder's dot is never reached and Eindex stays at the length, 12.
void HVFileName::Split()
{
    const int L = Name.GetLength();
    Bindex = 0;
    Eindex = L;
    // Only the last '.' after the last separator starts an extension.
    for (int n = L - 1; n >= 0; --n)
    {
        if (Name[n] == '.')
        {
            Eindex = n;
            for (int s = n; s >= 0; --s)
                if (IsSeparator(Name[s]))
                {
                    Bindex = s + 1;
                    break;
                }
            break;
        }
        if (IsSeparator(Name[n]))
        {
            Bindex = n + 1;
            break;
        }
    }
    CheckInvariants();
}

// An extension holds one '.', its first character: SetExtension with "tar.gz" fails here. The base
// name may hold dots.
void HVFileName::CheckInvariants() const
{
    HVAssert(0 <= Bindex and Bindex <= Eindex and Eindex <= Name.GetLength());
    HVString S(Name(Eindex, Name.GetLength() - Eindex));
    HVAssert(S.FindIndexOfFirstOccurence ('/') == HV_NoMatch and S.FindIndexOfFirstOccurence ('\\') == HV_NoMatch);
    if (Bindex > 0)
        HVAssert(Name [Bindex-1] == '/' or Name [Bindex-1] == '\\');
    if (Eindex < Name.GetLength())
        HVAssert(HVString (Name (Eindex, Name.GetLength()-Eindex)). FindIndexOfLastOccurence ('.') == 0);
}

HVString HVFileName::GetDirectory() const
{
    return Name(0, Bindex);
}

HVString HVFileName::GetBaseName() const
{
    return Name(Bindex, Eindex - Bindex);
}

HVString HVFileName::GetExtension() const
{
    return Name(Eindex, Name.GetLength() - Eindex);
}

HVString HVFileName::GetBaseNameAndExtension() const
{
    return Name(Bindex, Name.GetLength() - Bindex);
}

bool HVFileName::HasExtension(const HVString& Extension) const
{
    HVString Wanted = Extension;
    if (Wanted.IsNotNull() and Wanted[0] != '.')
        Wanted.Prepend(".");
    return Wanted.Compare(GetExtension(), true) == 0;
}

bool HVFileName::IsPathAbsolute() const
{
    // Without a separator there is no directory, so "C:plant.tam" counts as relative in spite of
    // its ':'.
    if (Bindex == 0)
        return false;
    if (IsSeparator(Name[0]))
        return true;
    return GetDirectory().FindIndexOfFirstOccurence(':') != HV_NoMatch;
}

HVString HVFileName::GetAbsoluteName() const
{
    if (Name.IsNull())
        return HVString();
    char Buffer[PathBufferLength];
    DWORD Length = HVLOW_WINBASE::GetFullPathName(Name.GetChars(), PathBufferLength, Buffer, nullptr);
    return HVString(Buffer, static_cast<int>(Length));
}

HVString HVFileName::GetAbsoluteDirectory() const
{
    return HVFileName(GetAbsoluteName()).GetDirectory();
}

unsigned HVFileName::Hash() const
{
    // The hash of a relative name changes with the current directory, so a table keyed by it must
    // not outlive such a change.
    return GetAbsoluteName().GetHashValue(true);
}

void HVFileName::SetDirectory(const HVString& Directory, int Mode)
{
    CheckInvariants();
    if (Mode == ReplaceIfEmpty and Bindex > 0)
        return;
    HVString NewDirectory = WithoutQuotes(Directory);
    // An empty Directory gets no separator: a lone '\' would move the name to the root of the
    // drive.
    if (NewDirectory.IsNotNull() and not IsSeparator(NewDirectory.GetLastChar()))
        NewDirectory += '\\';
    Name.Replace(0, Bindex, NewDirectory.GetChars(), NewDirectory.GetLength());
    // Both indices move by the same amount. With "C:\b" given to "a\plant.tam", the directory
    // grows from 2 to 5 characters, so Bindex goes from 2 to 5 and Eindex from 7 to 10.
    int Change = NewDirectory.GetLength() - Bindex;
    Bindex += Change;
    Eindex += Change;
    CheckInvariants();
}

void HVFileName::SetBaseName(const HVString& BaseName, int Mode)
{
    CheckInvariants();
    if (Mode == ReplaceIfEmpty and Eindex > Bindex)
        return;
    HVString NewBaseName = WithoutQuotes(BaseName);
    Name.Replace(Bindex, Eindex - Bindex, NewBaseName.GetChars(), NewBaseName.GetLength());
    // Calling Split here could cut elsewhere: base name "plant.v2" in a name without extension
    // stays whole, where Split would take ".v2" as the extension.
    Eindex = Bindex + NewBaseName.GetLength();
    CheckInvariants();
}

void HVFileName::SetExtension(const HVString& Extension, int Mode)
{
    CheckInvariants();
    if (Mode == ReplaceIfEmpty and Eindex < Name.GetLength())
        return;
    HVString NewExtension = WithoutQuotes(Extension);
    if (NewExtension.IsNotNull() and NewExtension[0] != '.')
        NewExtension.Prepend(".");
    Name.Replace(Eindex, Name.GetLength() - Eindex, NewExtension.GetChars(), NewExtension.GetLength());
    CheckInvariants();
}

void HVFileName::SetBaseNameAndExtension(const HVString& Text, int Mode)
{
    CheckInvariants();
    if (Mode == ReplaceIfEmpty and Bindex < Name.GetLength())
        return;
    HVString NewText = WithoutQuotes(Text);
    Name.Replace(Bindex, Name.GetLength() - Bindex, NewText.GetChars(), NewText.GetLength());
    Split();
}

HVFileName HVGetExecutableFileName()
{
    char Buffer[PathBufferLength];
    DWORD Length = HVLOW_WINBASE::GetModuleFileName(nullptr, Buffer, PathBufferLength);
    return HVFileName(HVString(Buffer, static_cast<int>(Length)));
}

HVTextStreamFormatter& operator<<(HVTextStreamFormatter& Formatter, const HVFileName& Name)
{
    return Formatter << Name.GetAbsoluteName();
}

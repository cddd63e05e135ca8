/*
 * Builds, resolves and opens URIs, which are kept as escaped text. A relative reference becomes
 * absolute by being joined to the text of a base; a text that still has no scheme then counts as a
 * file. To open a URI, the text before its first colon is looked up in a map of scheme objects,
 * and the object found turns the path into a file or resource name and opens it. A scheme not in
 * the map gets a stand-by object, so the opening functions need no case of their own for it.
 */
#include "lib/core/HV_URI.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_Process.h"

namespace {

const char FileSchemePrefix[] = "file:";

bool IsDriveLetterText(const HVString& Text)
{
    // Text that already starts with "file:" has 'i' here, so the prefix is not put on twice.
    return Text.GetLength() > 1 and Text[1] == ':';
}

// ---- Resolution of references ----

// Base up to the run of as many slashes as Reference starts with, followed by Reference. The scan runs from the
// end of Base back to its scheme and stops at the first run of more slashes, so '/x' stays on the host of
// scheme://host/a while '//other/x' replaces it.
HVString ReplaceFromMatchingSlashes(const HVString& Base, const HVString& Reference)
{
    int NumSlashes = 0;
    while (NumSlashes < Reference.GetLength() and Reference[NumSlashes] == '/')
        ++NumSlashes;

    const int SchemeColon = Base.FindIndexOfFirstOccurence(':');
    int Cut = Base.GetLength();
    int i = Base.GetLength() - 1;
    while (i > SchemeColon)
    {
        if (Base[i] != '/')
        {
            --i;
            continue;
        }
        const int RunEnd = i;
        while (i > SchemeColon and Base[i] == '/')
            --i;
        const int RunStart = i + 1;
        const int RunLength = RunEnd - RunStart + 1;
        // Later matches lie further left and override earlier ones. Shorter runs are passed over,
        // which lets "//other/x" get past the single slashes of the path to the "//" before the
        // host. With no match Cut stays at the end and the reference is appended to the whole
        // base.
        if (RunLength == NumSlashes)
            Cut = RunStart;
        else if (RunLength > NumSlashes)
            break;
    }
    return Base.GetLeft(Cut) + Reference;
}

void RemoveDotSegments(HVString& Text)
{
    // Drops "/." and keeps the slash after it. This must come before the ".." pass: in "/a/./../b"
    // that pass would otherwise take "." for the segment to remove and leave "/a/b" instead of
    // "/b".
    for (int At = Text.FindIndexOfFirstOccurence("/./"); At != HV_NoMatch; At = Text.FindIndexOfFirstOccurence("/./"))
        Text.Replace(At, 2, nullptr, 0);

    for (int At = Text.FindIndexOfFirstOccurence("/../"); At != HV_NoMatch;
         At = Text.FindIndexOfFirstOccurence("/../"))
    {
        // Finds the start of the segment that ".." cancels. In "file:/a/b/../c" At is 9 and
        // Separator stops at 7, so the five characters "b/../" go and "file:/a/c" remains. A colon
        // stops the scan too, which keeps the scheme or drive.
        int Separator = At - 1;
        while (Separator >= 0 and Text[Separator] != '/' and Text[Separator] != ':')
            --Separator;
        if (Separator >= 0 and Separator == At - 1 and Text[Separator] == ':')
        {
            // "file:C:/../x": there is no segment to go up from, so the root stays (dropping the "/" as well
            // would name x relative to the drive's current directory).
            Text.Replace(At + 1, 3, nullptr, 0);
        }
        else
            Text.Replace(Separator + 1, At + 4 - (Separator + 1), nullptr, 0);
    }
}

// ---- Schemes ----

using SchemeMapType = HVMap<HVCaseInsensitiveString, const HV_URI_SchemeImp*>;

// The schemes that can be opened, by name; made on first use so that no static initialiser depends on another.
SchemeMapType& GetSchemeMap()
{
    static HV_URI_SchemeImp_File FileScheme;
    static HV_URI_SchemeImp_IntRes IntResScheme;
    static SchemeMapType Map(37);
    // The initialiser of a static runs once, so later calls find the map filled. The map holds
    // bare pointers; a scheme added here must be a static as well to outlive every lookup.
    static const bool Registered = [] {
        Map.Insert(HVCaseInsensitiveString(FileScheme.GetName()), &FileScheme);
        Map.Insert(HVCaseInsensitiveString(IntResScheme.GetName()), &IntResScheme);
        return true;
    }();
    (void)Registered;
    return Map;
}

} // namespace

// ---- HVURI ---------------------------------------------------------------------------------------------------

HVURI::HVURI()
{
    Text = FileSchemePrefix + HVEscapeURIText(HVGetCurrentDirectory(), HVFileNameURIEscapeFlags);
    // Resolution cuts a base after its last slash, so without a closing slash the directory's own
    // name would be lost.
    if (Text.GetLastChar() != '/')
        Text += '/';
}

HVURI::HVURI(const HVString& aText, int EscapeFlags) : Text(HVEscapeURIText(aText, EscapeFlags))
{
    // The prefix is put on after escaping, so that an escaped colon cannot take the scheme's.
    if (IsDriveLetterText(aText))
        Text.Prepend(FileSchemePrefix);
}

HVString HVURI::GetText(bool Unescape) const
{
    return Unescape ? HVUnescapeURIText(Text) : Text;
}

bool HVURI::HasScheme() const
{
    // A colon anywhere counts, even behind a slash; a relative name that contains one has to carry
    // it escaped.
    return Text.FindIndexOfFirstOccurence(':') != HV_NoMatch;
}

HVString HVURI::GetScheme() const
{
    const int Index = Text.FindIndexOfFirstOccurence(':');
    HVAssert(Index != HV_NoMatch);
    return Index == HV_NoMatch ? HVString() : Text.GetLeft(Index);
}

HVString HVURI::GetPath(bool Unescape) const
{
    const int ColonIndex = Text.FindIndexOfFirstOccurence(':');
    HVAssert(ColonIndex != HV_NoMatch);
    HVString Path = Text.GetRight(Text.GetLength() - ColonIndex - 1);
    // The last '?' decides, and '#' is looked for only when there is no '?': "file:/a?x#y" gives
    // "/a". Cutting comes before unescaping, so an escaped "%3F" stays part of the name.
    int End = Path.FindIndexOfLastOccurence('?');
    if (End == HV_NoMatch)
        End = Path.FindIndexOfLastOccurence('#');
    if (End != HV_NoMatch)
        Path = Path.GetLeft(End);
    return Unescape ? HVUnescapeURIText(Path) : Path;
}

HVAbsoluteURI HVURI::MakeAbsolute(const HVAbsoluteURI& Base) const
{
    // Base plays no part here. A null text has no first character to test below and comes back as
    // the bare file prefix.
    if (HasScheme() or Text.IsNull())
        return HVAbsoluteURI(Text, 0);

    // The texts are joined in escaped form, so that an escaped slash or colon is not mistaken for
    // a separator.
    const HVString BaseText = Base.GetText(false);
    if (Text[0] == '/')
        return HVAbsoluteURI(ReplaceFromMatchingSlashes(BaseText, Text), 0);

    int PrefixEnd = BaseText.FindIndexOfLastOccurence('/');
    if (PrefixEnd == HV_NoMatch)
        PrefixEnd = BaseText.FindIndexOfFirstOccurence(':');
    HVString Combined = BaseText.GetLeft(PrefixEnd + 1) + Text;
    if (Combined.FindIndexOfFirstOccurence('.') != HV_NoMatch)
        RemoveDotSegments(Combined);
    return HVAbsoluteURI(Combined, 0);
}

void HVURI::OpenWithShell() const
{
    HVShellOpen(Text, HVString(), HVString(), HVGetDefaultProcessStartupParameters());
}

bool operator==(const HVURI& A, const HVURI& B)
{
    // Unescaped texts are compared, so spellings that differ only in their escaping are equal.
    return A.GetText(true) == B.GetText(true);
}

void AddToCRC(HVCRCHasher& Hasher, const HVURI& URI)
{
    Hasher.Add(URI.Text);
}

// ---- HVAbsoluteURI -------------------------------------------------------------------------------------------

HVAbsoluteURI::HVAbsoluteURI(const char* aText, int EscapeFlags) : HVAbsoluteURI(HVString(aText), EscapeFlags) {}

HVAbsoluteURI::HVAbsoluteURI(const HVString& aText, int EscapeFlags) : HVURI(aText, EscapeFlags)
{
    // A drive path such as "C:/x" already got its prefix from the base constructor and passes this
    // test; "a/b" gets it here.
    if (not HasScheme())
        Text.Prepend(FileSchemePrefix);
}

HVAbsoluteURI::HVAbsoluteURI(const HVFileName& File)
    : HVAbsoluteURI(File.GetAbsoluteName(), HVFileNameURIEscapeFlags)
{
}

// ---- Schemes -------------------------------------------------------------------------------------------------

HV_URI_SchemeImp::~HV_URI_SchemeImp() = default;

bool HV_URI_SchemeImp::Exists(const HVAbsoluteURI& /*URI*/) const
{
    // A scheme that overrides nothing therefore fails softly in TryOpen, which returns false
    // before calling Open, while a direct Open throws.
    return false;
}

bool HV_URI_SchemeImp::IsRecognized() const
{
    return false;
}

HVSeekableStreamSource HV_URI_SchemeImp::Open(const HVAbsoluteURI& URI) const
{
    const HVString Text = URI.GetText(false);
    throw HVException("Error reading " + Text, Text + " cannot be read.", HVSourceBaseName(__FILE__), __LINE__);
}

bool HV_URI_SchemeImp::TryOpen(const HVAbsoluteURI& URI, HVSeekableStreamSource& Result) const
{
    // False means only that nothing exists there, and Result is then left alone. An exception from
    // Open, as for a file that exists but cannot be read, passes to the caller.
    if (not Exists(URI))
        return false;
    Result = Open(URI);
    return true;
}

HVFileName HV_URI_SchemeImp_File::GetFileName(const HVAbsoluteURI& URI)
{
    // The file system needs the plain name: "file:C:/a%20b" becomes "C:/a b".
    return HVFileName(URI.GetPath(true));
}

bool HV_URI_SchemeImp_File::Exists(const HVAbsoluteURI& URI) const
{
    return HVDoesFileExist(GetFileName(URI));
}

HVSeekableStreamSource HV_URI_SchemeImp_File::Open(const HVAbsoluteURI& URI) const
{
    return HVCreateFileStreamSource(GetFileName(URI), 0);
}

bool HV_URI_SchemeImp_File::TryOpen(const HVAbsoluteURI& URI, HVSeekableStreamSource& Result) const
{
    // Comes before the base method so that the name is checked before Exists or Open uses it.
    HVRefuseDeviceName(GetFileName(URI));
    return HV_URI_SchemeImp::TryOpen(URI, Result);
}

HVString HV_URI_SchemeImp_IntRes::GetResourceName(const HVAbsoluteURI& URI)
{
    const HVString Path = URI.GetPath(true);
    HVString Name(Path.GetLength());
    // Characters that cannot stand in an identifier are dropped, not replaced: the path
    // "//images/logo.png" becomes "imageslogopng". Paths that differ only in such characters name
    // the same resource.
    for (int i = 0; i < Path.GetLength(); ++i)
        if (HVLOW_IsIdentifierChar(Path[i]))
            Name += Path[i];
    return Name;
}

bool HV_URI_SchemeImp_IntRes::Exists(const HVAbsoluteURI& URI) const
{
    return HVIsResourceAvailable(GetResourceName(URI));
}

HVSeekableStreamSource HV_URI_SchemeImp_IntRes::Open(const HVAbsoluteURI& URI) const
{
    return HVCreateResourceStreamSource(GetResourceName(URI), HVString());
}

// ---- Opening -------------------------------------------------------------------------------------------------

const HV_URI_SchemeImp& HVFindURISchemeImplementation(const HVAbsoluteURI& URI)
{
    // Both results are static objects, so the returned reference stays valid after the call.
    static const HV_URI_SchemeImp_Unrecognized Unrecognized;
    const HV_URI_SchemeImp* Scheme = nullptr;
    if (GetSchemeMap().Lookup(HVCaseInsensitiveString(URI.GetScheme()), Scheme))
        return *Scheme;
    return Unrecognized;
}

HVSeekableStreamSource HVOpenURI(const HVAbsoluteURI& URI)
{
    return HVFindURISchemeImplementation(URI).Open(URI);
}

bool HVTryOpenURI(const HVAbsoluteURI& URI, HVSeekableStreamSource& Result)
{
    return HVFindURISchemeImplementation(URI).TryOpen(URI, Result);
}

bool HVReadURIText(const HVAbsoluteURI& URI, HVString& Text)
{
    HVSeekableStreamSource Source;
    // Text keeps its old value when the source does not exist.
    if (not HVTryOpenURI(URI, Source))
        return false;
    Text = HVReadStreamContents(Source);
    return true;
}

HVSeekableStreamSource HVOpenURIOnSearchPath(const HVString& Reference, HVReadOnlyIterator<HVAbsoluteURI> Bases)
{
    const HVURI RelativeURI(Reference, 0);
    // A reference with a scheme is opened as it stands, and a failure throws without any base
    // being tried.
    if (RelativeURI.HasScheme())
        return HVOpenURI(HVAbsoluteURI(Reference, 0));
    for (; Bases.IsValid(); Bases.Advance())
    {
        HVSeekableStreamSource Source;
        // The first base under which the source exists wins. Only a missing source leads on to the
        // next base; an exception ends the search. A base that names a directory must end in a
        // slash, since "file:/lib" and "a" resolve to "file:/a".
        if (HVTryOpenURI(RelativeURI.MakeAbsolute(*Bases), Source))
            return Source;
    }
    throw HVException("Error reading " + Reference, Reference + " could not be found", HVSourceBaseName(__FILE__),
                      __LINE__);
}

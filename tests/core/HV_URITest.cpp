/*
 * Checks URI handling from text to content: escaping and unescaping, the making of relative and
 * absolute URIs, resolving a reference against a base, and opening what a URI names through the
 * implementation of its scheme. Tables of cases cover the pure text rules. The opening tests read
 * a resource of the test program and real files in temporary folders, whose URIs serve as bases
 * for references. Failures are checked down to the title and message of the exception, and some
 * misuse by the text of the failed assertion.
 */
#include "lib/core/HV_Array.h"
#include "lib/core/HV_CodePageNames.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_URI.h"
#include "tests/core/FailedAssertion.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

struct EscapeCase
{
    const char* Text;
    // An or of ue flags; 0 still escapes characters such as the space that depend on no flag.
    int Flags;
    const char* Escaped;
};

struct ResolutionCase
{
    const char* Base;
    const char* Reference;
    const char* Result;
};

// A folder of its own under the system's temporary folder, removed with the files the test put there.
class TemporaryFolder
{
public:
    // The process id keeps simultaneous runs apart, the tag the folders of one test. Path ends
    // with a backslash: Write appends a name to it directly, and GetURI needs it to name a folder.
    explicit TemporaryFolder(const char* Tag)
    {
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        Path = std::string(Temp) + "hv_uri_" + std::to_string(GetCurrentProcessId()) + "_" + Tag + "\\";
        CreateDirectoryA(Path.c_str(), nullptr);
    }
    ~TemporaryFolder()
    {
        // The files go first, because RemoveDirectoryA fails on a folder that is not empty.
        for (const std::string& File : Files)
            DeleteFileA(File.c_str());
        RemoveDirectoryA(Path.c_str());
    }
    // A copy would delete the files in its destructor while the original still needs them.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Creates the file and returns its full path. Binary mode keeps line ends as given, and the
    // stream closes on return, so the caller finds the complete file.
    HVString Write(const char* Name, const std::string& Bytes)
    {
        Files.push_back(Path + Name);
        std::ofstream Out(Files.back(), std::ios::binary | std::ios::trunc);
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        return Files.back().c_str();
    }
    // The closing separator makes references resolve inside the folder; without it the folder's
    // own name would be dropped as the last segment, as "doc.xml" is in the resolution table.
    HVAbsoluteURI GetURI() const { return HVAbsoluteURI(HVFileName(Path.c_str())); }

private:
    std::string Path;
    std::vector<std::string> Files;
};

HVString ReadAll(HVSeekableStreamSource Source)
{
    return HVReadStreamContents(Source);
}

} // namespace

TEST(HVURIEscape, EscapesByTheSystemsRules)
{
    // Flags add escapes to a fixed set. A percent sign stays unless uePercent is given, so "50%"
    // becomes "50%25" only with it. When both backslash flags are set, escaping wins over turning
    // it into a slash. The row with 0xFFFF holds characters that stay plain even with those flags
    // set.
    const EscapeCase Cases[] = {
        {"a b", 0, "a%20b"},
        {"a b", ueSpaceToPlus, "a+b"},
        {"50%", 0, "50%"},
        {"50%", uePercent, "50%25"},
        {"x;y", 0, "x%3By"},
        {"\xE9", 0, "%E9"},
        {"<=>[]^`", 0, "%3C%3D%3E%5B%5D%5E%60"},
        {"{|}~\x7F\t", 0, "%7B%7C%7D%7E%7F%09"},
        {"a\\b", 0, "a\\b"},
        {"a\\b", ueBackslashToSlash, "a/b"},
        {"a\\b", ueBackslash | ueBackslashToSlash, "a%5Cb"},
        {"!#%*+/:?", 0, "!#%*+/:?"},
        {"!#%*+/:?", ueExclamation | ueHash | uePercent | ueAsterisk | uePlus | ueSlash | ueColon | ueQuestionMark,
         "%21%23%25%2A%2B%2F%3A%3F"},
        {"\"$&@'(),-._", 0xFFFF, "\"$&@'(),-._"},
        {"C:\\Data\\my file#1.xml", HVFileNameURIEscapeFlags, "C:/Data/my%20file%231.xml"},
    };
    for (const EscapeCase& Case : Cases)
        EXPECT_EQ(HVEscapeURIText(Case.Text, Case.Flags), Case.Escaped) << Case.Text << " with " << Case.Flags;
}

// A web page names its files in UTF-8: the code page's bytes of a name are escaped as the UTF-8 bytes of its
// characters, whatever the code page.
TEST(HVURIEscape, EscapesCodePageTextInUTF8ForTheWeb)
{
    struct
    {
        const wchar_t* Name;
        const char* Escaped;
    } const Cases[] = {
        {L"Bild \u00E9.jpg", "Bild%20%C3%A9.jpg"},
        {L"\u20AC#1?", "%E2%82%AC%231%3F"},
        {L"plain-name_1.jpg", "plain-name_1.jpg"},
    };
    for (const auto& Case : Cases)
    {
        // The name goes through the code page first, as the function takes code page bytes. U+00E9
        // must come out as its two UTF-8 bytes, %C3%A9, where HVEscapeURIText would turn a byte E9
        // into %E9.
        HVString Name;
        ASSERT_TRUE(HVCodePageFromWide(Case.Name, Name)) << "the test's code page lacks a character of the name";
        EXPECT_EQ(HVEscapeURITextInUTF8(Name, ueHash | ueQuestionMark | uePercent), Case.Escaped);
    }
}

TEST(HVURIEscape, UnescapesEveryPercentWithTwoCharactersAfterIt)
{
    EXPECT_EQ(HVUnescapeURIText("a%41b"), "aAb");
    EXPECT_EQ(HVUnescapeURIText("%e9%E9"), "\xE9\xE9");
    EXPECT_EQ(HVUnescapeURIText("100%"), "100%");
    EXPECT_EQ(HVUnescapeURIText("%4"), "%4");
    // Being hexadecimal is not required of the two characters: "%G1" is still taken as an escape
    // and shrinks to one byte.
    EXPECT_EQ(HVUnescapeURIText("%G1"), "\x01");
    // The explicit length is needed because the result starts with a NUL, which would end a plain
    // literal.
    EXPECT_EQ(HVUnescapeURIText("%00x"), HVString("\0x", 2));
    // The round trip depends on uePercent. Without it the text would become "a%20b%3B%%FF", and
    // unescaping would take "%%F" for one escape.
    EXPECT_EQ(HVUnescapeURIText(HVEscapeURIText("a b;%\xFF", uePercent)), "a b;%\xFF");
}

TEST(HVURI, ConstructionPutsFileInFrontOfDriveLettersAndSchemelessTexts)
{
    // A drive letter looks like a scheme of one letter, so even HVURI puts "file:" before it.
    // Other texts without a scheme stay relative in HVURI and get "file:" in HVAbsoluteURI.
    EXPECT_EQ(HVURI("C:\\x", 0).GetText(), "file:C:\\x");
    EXPECT_EQ(HVURI("C:\\x", HVFileNameURIEscapeFlags).GetText(), "file:C:/x");
    EXPECT_EQ(HVURI("dir/x y", 0).GetText(), "dir/x%20y");
    EXPECT_FALSE(HVURI("dir/x", 0).HasScheme());
    EXPECT_EQ(HVAbsoluteURI("readme.txt", 0).GetText(), "file:readme.txt");
    EXPECT_EQ(HVAbsoluteURI("C:\\x", 0).GetText(), "file:C:\\x");
    EXPECT_EQ(HVAbsoluteURI("intres:HVFO_DocumentDTD", 0).GetText(), "intres:HVFO_DocumentDTD");
    EXPECT_EQ(HVAbsoluteURI(HVFileName("C:\\Data\\my file#1.xml")).GetText(), "file:C:/Data/my%20file%231.xml");
    // An escaped colon cannot leave an absolute URI without its scheme.
    EXPECT_EQ(HVAbsoluteURI("a:b", ueColon).GetText(), "file:a%3Ab");

    HVAbsoluteURI Copy = HVAbsoluteURI("http://host/a%20b", 0);
    EXPECT_EQ(HVAbsoluteURI(Copy).GetText(), "http://host/a%20b");
}

TEST(HVURI, TheDefaultIsTheCurrentDirectory)
{
    const HVString Text = HVAbsoluteURI().GetText();
    EXPECT_TRUE(Text.StartsWith("file:")) << Text.GetChars();
    // The closing slash makes the directory usable as a base: a reference then lands inside it.
    EXPECT_EQ(Text.GetLastChar(), '/');
    EXPECT_EQ(HVURI().GetText(), Text);
    HVString Directory = HVGetCurrentDirectory();
    // GetPath gives slashes, so the system's backslashes are changed before comparing.
    for (int i = 0; i < Directory.GetLength(); ++i)
        if (Directory[i] == '\\')
            Directory[i] = '/';
    EXPECT_EQ(HVAbsoluteURI().GetPath(true), Directory);
}

TEST(HVURI, SchemeAndPath)
{
    // The path runs from the colon to the query or fragment. With several question marks the last
    // one before the fragment starts the query: "sc:a?b?c#d" has the path "a?b".
    const HVAbsoluteURI URI("file:C:/a/b%20c.xml?q#f", 0);
    EXPECT_EQ(URI.GetScheme(), "file");
    EXPECT_EQ(URI.GetPath(false), "C:/a/b%20c.xml");
    EXPECT_EQ(URI.GetPath(true), "C:/a/b c.xml");
    EXPECT_EQ(URI.GetText(true), "file:C:/a/b c.xml?q#f");
    EXPECT_EQ(HVAbsoluteURI("intres:X#y", 0).GetPath(false), "X");
    EXPECT_EQ(HVAbsoluteURI("sc:a?b?c#d", 0).GetPath(false), "a?b");

    const HVURI Relative("x", 0);
    // Both calls require a scheme, so callers holding an HVURI ask HasScheme first. The expected
    // strings are the asserted conditions themselves; renaming a variable in those conditions
    // means changing them here.
    EXPECT_EQ(FailedAssertion([&] { Relative.GetScheme(); }), "Index != HV_NoMatch");
    EXPECT_EQ(FailedAssertion([&] { Relative.GetPath(false); }), "ColonIndex != HV_NoMatch");
}

TEST(HVURI, EqualityIgnoresEscapesButTheCRCDoesNot)
{
    const HVURI Escaped("x%41", 0);
    const HVURI Plain("xA", 0);
    EXPECT_TRUE(Escaped == Plain);
    EXPECT_FALSE(Escaped != Plain);
    EXPECT_FALSE(HVURI("xa", 0) == Plain);

    // The CRC is taken over the text as it stands, escapes included, so "x%41" and "xA" are equal
    // but hash differently. Different CRCs therefore do not prove that two URIs differ.
    HVCRCHasher EscapedCRC, PlainCRC, TextCRC;
    AddToCRC(EscapedCRC, Escaped);
    AddToCRC(PlainCRC, Plain);
    TextCRC.Add(HVString("xA"));
    EXPECT_NE(EscapedCRC.GetCRC(), PlainCRC.GetCRC());
    EXPECT_EQ(PlainCRC.GetCRC(), TextCRC.GetCRC());
}

TEST(HVURI, ResolvesReferencesByTheSystemsRules)
{
    const ResolutionCase Cases[] = {
        {"file:C:/dir/doc.xml", "img/a.bmp", "file:C:/dir/img/a.bmp"},
        {"file:C:/dir/doc.xml", "../b.bmp", "file:C:/b.bmp"},
        {"file:C:/dir/doc.xml", "./a/./b/../c", "file:C:/dir/a/c"},
        {"file:C:/dir/doc.xml", "/x.bmp", "file:C:/x.bmp"},
        {"file:C:/dir/doc.xml", "", "file:"},
        {"file:C:/dir/doc.xml", "#top", "file:C:/dir/#top"},
        {"file:C:/dir/doc.xml", "?q", "file:C:/dir/?q"},
        {"file:C:/dir/doc.xml", "http://host/x", "http://host/x"},
        {"file:C:/dir/doc.xml", "D:\\other.xml", "file:D:\\other.xml"},
        {"intres:HVFO_DocumentDTD", "x", "intres:x"},
        {"scheme://host/a/b", "/x", "scheme://host/x"},
        {"scheme://host/a/b", "//other/x", "scheme://other/x"},
        {"scheme://host/a/b", "c/../../d", "scheme://host/d"},
        {"sc:a/b/c", "../../x", "sc:x"},
        // Going up from the root stays at the root.
        {"file:C:/doc.xml", "../b.bmp", "file:C:/b.bmp"},
        {"file:C:/dir/doc.xml", "../../../b.bmp", "file:C:/b.bmp"},
    };
    for (const ResolutionCase& Case : Cases)
        EXPECT_EQ(HVURI(Case.Reference, 0).MakeAbsolute(HVAbsoluteURI(Case.Base, 0)).GetText(), Case.Result)
            << Case.Reference << " against " << Case.Base;
}

TEST(HVURI, SchemesAreFoundWithoutRegardToCase)
{
    EXPECT_EQ(HVFindURISchemeImplementation(HVAbsoluteURI("INTRES:x", 0)).GetName(), "intres");
    EXPECT_EQ(HVFindURISchemeImplementation(HVAbsoluteURI("File:C:/x", 0)).GetName(), "file");
    // The lookup returns a reference even for an unknown scheme; IsRecognized tells that fallback
    // from a real implementation.
    const HV_URI_SchemeImp& Other = HVFindURISchemeImplementation(HVAbsoluteURI("other:x", 0));
    EXPECT_EQ(Other.GetName(), "unrecognized");
    EXPECT_FALSE(Other.IsRecognized());
    EXPECT_TRUE(HVFindURISchemeImplementation(HVAbsoluteURI("file:x", 0)).IsRecognized());
}

TEST(HVURI, ResourcesOpenThroughIntres)
{
    const HVString Expected = "first line\nsecond line";
    HVString Text;
    // The test program has to carry a resource of this name with exactly these two lines.
    EXPECT_TRUE(HVReadURIText(HVAbsoluteURI("intres:HV_URI_TestText", 0), Text));
    EXPECT_EQ(Text, Expected);
    // Only letters, digits and '_' of the unescaped path name the resource, in any case.
    EXPECT_EQ(ReadAll(HVOpenURI(HVAbsoluteURI("INTRES:/hv_uri_testtext%2E", 0))), Expected);
    // The fragment "#e" is cut off, "%5F" becomes "_", and then "-", "/" and "." are dropped,
    // which leaves "ab_cd".
    EXPECT_EQ(HV_URI_SchemeImp_IntRes::GetResourceName(HVAbsoluteURI("intres:a-b%5F/c.d#e", 0)), "ab_cd");

    const HVAbsoluteURI Missing("intres:HV_URI_NoSuchResource", 0);
    HVSeekableStreamSource Source;
    // A missing resource is reported in two ways: HVTryOpenURI and HVReadURIText return false, the
    // latter leaving Text alone, while HVOpenURI throws.
    EXPECT_FALSE(HVTryOpenURI(Missing, Source));
    Text = "unchanged";
    EXPECT_FALSE(HVReadURIText(Missing, Text));
    EXPECT_EQ(Text, "unchanged");
    ExpectHVException([&] { HVOpenURI(Missing); }, "Function FindResource failed.",
                      "Error loading resource 'HV_URI_NoSuchResource'.");
}

TEST(HVURI, FilesOpenThroughFile)
{
    TemporaryFolder Folder("files");
    const HVString Name = Folder.Write("my file#1.txt", "file text");
    const HVAbsoluteURI URI{HVFileName(Name)};
    // The "#" in the name has to be escaped, or the path would end there and the rest would count
    // as a fragment.
    EXPECT_NE(URI.GetText().FindIndexOfFirstOccurence("my%20file%231.txt"), HV_NoMatch);
    EXPECT_TRUE(HVFindURISchemeImplementation(URI).Exists(URI));
    EXPECT_EQ(ReadAll(HVOpenURI(URI)), "file text");

    const HVAbsoluteURI Missing = HVURI("missing.txt", 0).MakeAbsolute(Folder.GetURI());
    EXPECT_FALSE(HVFindURISchemeImplementation(Missing).Exists(Missing));
    HVString Text = "unchanged";
    EXPECT_FALSE(HVReadURIText(Missing, Text));
    EXPECT_EQ(Text, "unchanged");
    EXPECT_THROW(HVOpenURI(Missing), HVException);
}

TEST(HVURI, OtherSchemesCannotBeRead)
{
    const HVAbsoluteURI URI("other:x%20y", 0);
    HVSeekableStreamSource Source;
    EXPECT_FALSE(HVTryOpenURI(URI, Source));
    // A try block instead of EXPECT_THROW, because the exception's texts are checked too.
    // GetFileName gives the source module here, not the URI.
    try
    {
        HVOpenURI(URI);
        ADD_FAILURE() << "opened an unrecognized scheme";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), "Error reading other:x%20y");
        EXPECT_EQ(E.GetMessage(), "other:x%20y cannot be read.");
        EXPECT_EQ(E.GetFileName(), "HV_URI");
    }
}

TEST(HVURI, SearchPathTriesEachBaseInTurn)
{
    TemporaryFolder Empty("empty");
    TemporaryFolder First("first");
    TemporaryFolder Second("second");
    // Both folders hold "both.txt" with different contents, so the text read shows which base won.
    // The empty folder comes first to prove that a miss moves the search on.
    First.Write("both.txt", "first");
    Second.Write("both.txt", "second");
    Second.Write("my file.txt", "only in the second");

    HVArray<HVAbsoluteURI> Bases(3);
    Bases[0] = Empty.GetURI();
    Bases[1] = First.GetURI();
    Bases[2] = Second.GetURI();
    EXPECT_EQ(ReadAll(HVOpenURIOnSearchPath("both.txt", Bases.GetReadOnlyIterator(3))), "first");
    // The reference is escaped to resolve it and unescaped again to name the file.
    EXPECT_EQ(ReadAll(HVOpenURIOnSearchPath("my file.txt", Bases.GetReadOnlyIterator(3))), "only in the second");
    // A reference with a scheme is opened as it stands.
    EXPECT_EQ(ReadAll(HVOpenURIOnSearchPath("intres:HV_URI_TestText", Bases.GetReadOnlyIterator(3))),
              "first line\nsecond line");

    try
    {
        HVOpenURIOnSearchPath("nowhere.dtd", Bases.GetReadOnlyIterator(3));
        ADD_FAILURE() << "found a file that is nowhere";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), "Error reading nowhere.dtd");
        EXPECT_EQ(E.GetMessage(), "nowhere.dtd could not be found");
        EXPECT_EQ(E.GetFileName(), "HV_URI");
    }
    // A reference with a scheme fails with its own error. With no bases at all, a relative
    // reference also ends in an exception.
    EXPECT_THROW(HVOpenURIOnSearchPath("intres:HV_URI_NoSuchResource", Bases.GetReadOnlyIterator(3)), HVException);
    EXPECT_THROW(HVOpenURIOnSearchPath("x.txt", HVReadOnlyIterator<HVAbsoluteURI>()), HVException);
}

TEST(HVURI, OpeningWithTheShellRefusesWhatCouldStartAProgram)
{
    // Refused before the shell is asked, so nothing is started whatever is installed.
    for (const char* Text : {"file:C:/Windows/notepad.exe", "intres:HV_URI_TestText", "javascript:alert(1)"})
    {
        try
        {
            HVAbsoluteURI(Text, 0).OpenWithShell();
            ADD_FAILURE() << "handed " << Text << " to the shell";
        }
        catch (const HVException& E)
        {
            EXPECT_EQ(E.GetTitle(), "Document not opened");
            // Only the end of the message is compared: the reason before it may differ from case
            // to case, while this closing sentence names the URI.
            const HVString Context = "This error occurred while attempting to open \"" + HVString(Text) + "\".";
            EXPECT_EQ(E.GetMessage().GetRight(Context.GetLength()), Context);
        }
    }
}

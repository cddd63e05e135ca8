// URIs: where every document, DTD, image and data source comes from, so that one reader serves files on disk
// and texts stored as resources of the executable. A URI is held as its escaped text and is not parsed into parts;
// scheme and path are found on demand. Two schemes can be opened: "file" and "intres" (a resource of the
// executable, named by the letters, digits and '_' of the path). Every other scheme is unrecognized and cannot be
// read. Scheme names are matched without regard to case.
#pragma once

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_URIEscape.h"

class HVAbsoluteURI;
class HVCRCHasher;
class HVFileName;

class HVURI
{
public:
    // The current directory as a "file" URI ending in "/".
    HVURI();
    // Text escaped with EscapeFlags; a text whose second character is ':' (a drive letter) gets "file:" in front.
    HVURI(const HVString& Text, int EscapeFlags);

    // The stored, escaped text, or its unescaped form.
    HVString GetText(bool Unescape = false) const;
    bool HasScheme() const;
    // The text before the first ':'; asserts that there is one.
    HVString GetScheme() const;
    // The text after the first ':', without the part from its last '?' (or, when there is none, from its last
    // '#') on; asserts that there is a ':'.
    HVString GetPath(bool Unescape) const;

    // This reference resolved against Base by the system's rules: a reference with a scheme stands as it is; one
    // starting with slashes replaces Base from the matching run of slashes on; any other is put after the last
    // "/" of Base, and "/./" and "segment/../" are removed.
    HVAbsoluteURI MakeAbsolute(const HVAbsoluteURI& Base) const;

    // Asks the system shell to show the URI with the program registered for it, with the default start-up
    // parameters. Only web and mail addresses and document files are handed over; anything that could start a
    // program is refused with an HVException.
    void OpenWithShell() const;

    // Equal when the unescaped texts are byte for byte the same.
    friend bool operator==(const HVURI& A, const HVURI& B);
    friend bool operator!=(const HVURI& A, const HVURI& B) { return !(A == B); }
    // Feeds the escaped text's bytes (no length).
    friend void AddToCRC(HVCRCHasher& Hasher, const HVURI& URI);

protected:
    HVString Text;
};

// A URI that always carries a scheme: a text without any ':' is taken as a file name and gets "file:" in front.
class HVAbsoluteURI : public HVURI
{
public:
    // The current directory as a "file" URI ending in "/".
    HVAbsoluteURI() = default;
    // Stored texts are escaped already, and escaping them again with no flags would change nothing: the text is
    // shared as it is.
    HVAbsoluteURI(const HVAbsoluteURI& Other) = default;
    HVAbsoluteURI& operator=(const HVAbsoluteURI& Other) = default;
    HVAbsoluteURI(const char* Text, int EscapeFlags);
    HVAbsoluteURI(const HVString& Text, int EscapeFlags);
    // The file's absolute name, escaped as file names are: C:\Data\my file#1.xml becomes
    // file:C:/Data/my%20file%231.xml.
    explicit HVAbsoluteURI(const HVFileName& File);
};

// One openable kind of URI. TryOpen opens only what Exists says is there.
class HV_URI_SchemeImp
{
public:
    HV_URI_SchemeImp() = default;
    HV_URI_SchemeImp(const HV_URI_SchemeImp&) = delete;
    HV_URI_SchemeImp& operator=(const HV_URI_SchemeImp&) = delete;
    virtual ~HV_URI_SchemeImp();

    virtual HVString GetName() const = 0;
    virtual bool Exists(const HVAbsoluteURI& URI) const;
    virtual bool IsRecognized() const;
    // The base cannot read anything: "Error reading <URI>", "<URI> cannot be read.".
    virtual HVSeekableStreamSource Open(const HVAbsoluteURI& URI) const;
    virtual bool TryOpen(const HVAbsoluteURI& URI, HVSeekableStreamSource& Result) const;
};

// A file on disk, memory-mapped; the path is unescaped and may use either separator.
class HV_URI_SchemeImp_File : public HV_URI_SchemeImp
{
public:
    HVString GetName() const override { return "file"; }
    bool Exists(const HVAbsoluteURI& URI) const override;
    bool IsRecognized() const override { return true; }
    HVSeekableStreamSource Open(const HVAbsoluteURI& URI) const override;
    // Refuses the name of a device (HVRefuseDeviceName) rather than find it nowhere: it is in every folder.
    bool TryOpen(const HVAbsoluteURI& URI, HVSeekableStreamSource& Result) const override;

    // The file a "file" URI reads: its unescaped path.
    static HVFileName GetFileName(const HVAbsoluteURI& URI);
};

// A resource of the executable, found as RCDATA, BITMAP or STRING.
class HV_URI_SchemeImp_IntRes : public HV_URI_SchemeImp
{
public:
    HVString GetName() const override { return "intres"; }
    bool Exists(const HVAbsoluteURI& URI) const override;
    bool IsRecognized() const override { return true; }
    HVSeekableStreamSource Open(const HVAbsoluteURI& URI) const override;

    // The resource name of an "intres" URI: the unescaped path without any character other than letters,
    // digits and '_'.
    static HVString GetResourceName(const HVAbsoluteURI& URI);
};

// Every scheme that is not known: nothing exists and nothing opens.
class HV_URI_SchemeImp_Unrecognized : public HV_URI_SchemeImp
{
public:
    HVString GetName() const override { return "unrecognized"; }
};

// The implementation of the URI's scheme, or the unrecognized one.
const HV_URI_SchemeImp& HVFindURISchemeImplementation(const HVAbsoluteURI& URI);
// Opens the URI; throws when it cannot be opened.
HVSeekableStreamSource HVOpenURI(const HVAbsoluteURI& URI);
// Opens the URI when it exists; false (and Result untouched) otherwise.
bool HVTryOpenURI(const HVAbsoluteURI& URI, HVSeekableStreamSource& Result);
// The whole content of the URI in Text; false (and Text untouched) when it cannot be opened.
bool HVReadURIText(const HVAbsoluteURI& URI, HVString& Text);
// A Reference with a scheme is opened as it stands (throwing on failure). Any other is resolved against each base
// in turn and the first that opens wins; when none does, throws "Error reading <Reference>", "<Reference> could
// not be found". The iterator is used up.
HVSeekableStreamSource HVOpenURIOnSearchPath(const HVString& Reference, HVReadOnlyIterator<HVAbsoluteURI> Bases);

#include "lib/core/HV_Process.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HVLOW_SHELLAPI.h"
#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_URIEscape.h"

#include <cstring>
#include <memory>

// ---- Start-up parameters -------------------------------------------------------------------------------------

HVProcessStartupParameters& HVGetDefaultProcessStartupParameters()
{
    static HVProcessStartupParameters Defaults;
    return Defaults;
}

WORD HVGetConsoleColourBits(int ColourCode)
{
    constexpr WORD Blue = FOREGROUND_BLUE;
    constexpr WORD Green = FOREGROUND_GREEN;
    constexpr WORD Red = FOREGROUND_RED;
    constexpr WORD Intensity = FOREGROUND_INTENSITY;
    switch (ColourCode)
    {
    case pcBlack: return 0;
    case pcBrightWhite: return Blue | Green | Red | Intensity;
    case pcBlue: return Blue;
    case pcGreen: return Green;
    case pcRed: return Red;
    case pcDarkGrey: return Intensity;
    case pcBrightBlue: return Blue | Intensity;
    case pcBrightGreen: return Green | Intensity;
    case pcBrightRed: return Red | Intensity;
    case pcLightGrey: return Blue | Green | Red;
    default: HVAssert(false); return 0;
    }
}

int HVGetShowCommand(int ShowMode)
{
    switch (ShowMode)
    {
    case psNormal: return SW_SHOWNORMAL;
    case psMaximized: return SW_SHOWMAXIMIZED;
    case psMinimized: return SW_SHOWMINIMIZED;
    case psHidden: return SW_HIDE;
    default: HVAssert(false); return SW_HIDE;
    }
}

STARTUPINFOA HVMakeStartupInfo(const HVProcessStartupParameters& Parameters)
{
    STARTUPINFOA Info;
    std::memset(&Info, 0, sizeof Info);
    Info.cb = sizeof Info;
    if (Parameters.Title.IsNotNull())
        Info.lpTitle = const_cast<char*>(Parameters.Title.GetChars());
    if (Parameters.X != HVProcessValueNotSet)
    {
        Info.dwFlags |= STARTF_USEPOSITION;
        Info.dwX = static_cast<DWORD>(Parameters.X);
        Info.dwY = static_cast<DWORD>(Parameters.Y);
    }
    if (Parameters.XSize != HVProcessValueNotSet)
    {
        Info.dwFlags |= STARTF_USESIZE;
        Info.dwXSize = static_cast<DWORD>(Parameters.XSize);
        Info.dwYSize = static_cast<DWORD>(Parameters.YSize);
    }
    if (Parameters.XCountChars != HVProcessValueNotSet)
    {
        Info.dwFlags |= STARTF_USECOUNTCHARS;
        Info.dwXCountChars = static_cast<DWORD>(Parameters.XCountChars);
        Info.dwYCountChars = static_cast<DWORD>(Parameters.YCountChars);
    }
    if (Parameters.BackgroundColour != pcBlack or Parameters.ForegroundColour != pcBlack)
    {
        Info.dwFlags |= STARTF_USEFILLATTRIBUTE;
        Info.dwFillAttribute = HVGetConsoleColourBits(Parameters.ForegroundColour) |
                               static_cast<WORD>(HVGetConsoleColourBits(Parameters.BackgroundColour) << 4);
    }
    Info.dwFlags |= STARTF_USESHOWWINDOW;
    Info.wShowWindow = static_cast<WORD>(HVGetShowCommand(Parameters.ShowMode));
    return Info;
}

// ---- Process handles -----------------------------------------------------------------------------------------

HVProcessReference::~HVProcessReference()
{
    HVAssert(ReferenceCount == 0);
    if (ProcessHandle != nullptr)
        HVLOW_WINBASE::CloseHandle(ProcessHandle);
    ProcessId = 0;
}

HVProcess::HVProcess(HVProcessReference* aReference) : Reference(aReference)
{
    ++Reference->ReferenceCount;
}

HVProcess::HVProcess(const HVProcess& Other) : Reference(Other.Reference)
{
    ++Reference->ReferenceCount;
}

HVProcess& HVProcess::operator=(const HVProcess& Other)
{
    ++Other.Reference->ReferenceCount;
    Release();
    Reference = Other.Reference;
    return *this;
}

HVProcess::~HVProcess()
{
    Release();
}

void HVProcess::Release()
{
    HVAssert(Reference->ReferenceCount > 0);
    if (--Reference->ReferenceCount == 0)
        delete Reference;
}

// ---- Starting a command line ---------------------------------------------------------------------------------

HVProcess HVStartProcess(const HVString& CommandLine, const HVString& Directory,
                         const HVProcessStartupParameters& Parameters)
{
    STARTUPINFOA StartupInfo = HVMakeStartupInfo(Parameters);
    PROCESS_INFORMATION ProcessInfo;
    std::memset(&ProcessInfo, 0, sizeof ProcessInfo);

    // The system may write into the command line it is given.
    std::unique_ptr<char[]> WritableCommandLine(new char[CommandLine.GetLength() + 1]);
    std::memcpy(WritableCommandLine.get(), CommandLine.GetChars(), CommandLine.GetLength() + 1);
    try
    {
        HVLOW_WINBASE::CreateProcess(nullptr, WritableCommandLine.get(), nullptr, nullptr, FALSE, 0, nullptr,
                                     Directory.IsNull() ? nullptr : Directory.GetChars(), &StartupInfo,
                                     &ProcessInfo);
    }
    catch (HVException& E)
    {
        HVString Context = "This error occurred while attempting to execute the command line ...\n    " +
                           CommandLine + "\n" +
                           (Directory.IsNull() ? HVString("in the current directory")
                                               : "in the directory " + Directory) +
                           ".\n";
        E.AppendMessage(Context);
        throw;
    }
    if (ProcessInfo.hThread != nullptr)
        HVLOW_WINBASE::CloseHandle(ProcessInfo.hThread);
    return HVProcess(new HVProcessReference(ProcessInfo.hProcess, ProcessInfo.dwProcessId));
}

// ---- Opening documents through the shell ---------------------------------------------------------------------

namespace {

// Files of these types are documents the shell hands to a viewer or editor; every other type, and a name without
// a type, is refused, since the shell would run a program or script, or look for one under that name.
const char* const DocumentExtensions[] = {
    "txt", "text", "log", "csv", "rtf", "pdf", "htm", "html", "xml", "bmp", "gif", "jpg", "jpeg",
    "png", "tif", "tiff", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "odt", "ods", "odp",
};

bool IsControlCharacter(char Ch)
{
    const unsigned char Byte = static_cast<unsigned char>(Ch);
    return Byte < 0x20 or Byte == 0x7F;
}

// No control character, double quote or blank: any of them could end the name inside the command line that the
// shell builds for the program showing the document, and start another argument.
bool IsOneWord(const HVString& Text)
{
    for (int i = 0; i < Text.GetLength(); ++i)
        if (IsControlCharacter(Text[i]) or Text[i] == '"' or Text[i] == ' ')
            return false;
    return true;
}

bool HasDocumentExtension(const HVString& Name)
{
    const int Dot = Name.FindIndexOfLastOccurence('.');
    if (Dot == HV_NoMatch)
        return false;
    const HVString Extension = Name.GetRight(Name.GetLength() - Dot - 1);
    for (const char* Allowed : DocumentExtensions)
        if (Extension.Compare(Allowed, true) == 0)
            return true;
    return false;
}

// A colon may only follow a drive letter at the start (after any slashes, as in "///C:/x").
bool IsDriveColon(const HVString& Path, int ColonIndex)
{
    if (ColonIndex < 1 or not HVLOW_IsAlphabetic(Path[ColonIndex - 1]))
        return false;
    for (int i = 0; i < ColonIndex - 1; ++i)
        if (Path[i] != '/' and Path[i] != '\\')
            return false;
    return true;
}

// A path naming one document file: no character that names a stream, a device, a pattern or a fragment, and a
// last component with a document type. A name ending in '.' or ' ' is refused: the system drops those, so
// "x.exe." would open x.exe.
bool IsDocumentPath(const HVString& Path)
{
    for (int i = 0; i < Path.GetLength(); ++i)
    {
        const char Ch = Path[i];
        if (IsControlCharacter(Ch) or std::strchr("<>\"|?*#", Ch) != nullptr)
            return false;
        if (Ch == ':' and not IsDriveColon(Path, i))
            return false;
    }
    int LastSeparator = -1;
    for (int i = 0; i < Path.GetLength(); ++i)
        if (Path[i] == '/' or Path[i] == '\\')
            LastSeparator = i;
    const HVString Name = Path.GetRight(Path.GetLength() - LastSeparator - 1);
    if (Name.IsNull() or Name.GetLastChar() == '.' or Name.GetLastChar() == ' ')
        return false;
    return HasDocumentExtension(Name);
}

// The scheme of a URI text: the letters, digits, '+', '-' and '.' before the first ':' when there are at least two
// of them (one letter is a drive), else empty.
HVString SchemeOf(const HVString& Text)
{
    const int Colon = Text.FindIndexOfFirstOccurence(':');
    if (Colon == HV_NoMatch or Colon < 2)
        return HVString();
    for (int i = 0; i < Colon; ++i)
        if (not HVLOW_IsAlphanumeric(Text[i]) and std::strchr("+-.", Text[i]) == nullptr)
            return HVString();
    return Text.GetLeft(Colon);
}

HVString ShellOpenContext(const HVString& Document, const HVString& Parameters)
{
    HVString Context = "This error occurred while attempting to open \"" + Document + "\"";
    if (Parameters.IsNotNull())
        Context += " with the parameters \"" + Parameters + "\"";
    Context += ".";
    return Context;
}

} // namespace

bool HVMayOpenWithShell(const HVString& Document, const HVString& Parameters)
{
    if (Parameters.IsNotNull() or Document.IsNull() or not IsOneWord(Document))
        return false;
    const HVCaseInsensitiveString Scheme = SchemeOf(Document);
    if (Scheme.IsNull())
        return IsDocumentPath(Document);
    if (Scheme == HVCaseInsensitiveString("http") or Scheme == HVCaseInsensitiveString("https") or
        Scheme == HVCaseInsensitiveString("mailto"))
        return true;
    if (Scheme == HVCaseInsensitiveString("file"))
    {
        // The shell may or may not decode the escapes: both readings must name a document.
        const HVString Path = Document.GetRight(Document.GetLength() - Scheme.GetLength() - 1);
        return IsDocumentPath(Path) and IsDocumentPath(HVUnescapeURIText(Path));
    }
    return false;
}

HINSTANCE HVShellOpen(const HVString& Document, const HVString& Parameters, const HVString& Directory,
                      const HVProcessStartupParameters& StartupParameters)
{
    try
    {
        if (not HVMayOpenWithShell(Document, Parameters))
            throw HVException("Document not opened",
                              "This link or document was not opened, because opening it could start a program. "
                              "Only web addresses (http and https), mail addresses (mailto) and document files "
                              "that are not programs are opened through the system shell.");
        return HVLOW_SHELLAPI::ShellExecute(HVLOW_WIN_GetProgramMainWindowHandle(), nullptr, Document.GetChars(),
                                            Parameters.IsNull() ? nullptr : Parameters.GetChars(),
                                            Directory.IsNull() ? nullptr : Directory.GetChars(),
                                            HVGetShowCommand(StartupParameters.ShowMode));
    }
    catch (HVException& E)
    {
        E.AppendMessage(ShellOpenContext(Document, Parameters));
        throw;
    }
}

// Starting other programs: a document or address opened by the system shell with its associated program, or a
// command line started directly as a new process that the caller holds through a counted handle.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

// Marks an unset window position, size or console size.
constexpr int HVProcessValueNotSet = -9999999;

// Console colour codes (foreground and background alike).
enum HVProcessColour
{
    pcBlack = 0,
    pcBrightWhite = 1,
    pcBlue = 2,
    pcGreen = 3,
    pcRed = 4,
    pcDarkGrey = 5,
    pcBrightBlue = 6,
    pcBrightGreen = 7,
    pcBrightRed = 8,
    pcLightGrey = 9
};

// Show codes of the new program's main window.
enum HVProcessShowMode
{
    psNormal = 0,
    psMaximized = 1,
    psMinimized = 2,
    psHidden = 3
};

// How the new program's window looks. The shell route uses only the show mode.
struct HVProcessStartupParameters
{
    HVString Title;   // console window title; not passed when empty
    int X = HVProcessValueNotSet;
    int Y = HVProcessValueNotSet;
    int XSize = HVProcessValueNotSet;
    int YSize = HVProcessValueNotSet;
    int XCountChars = HVProcessValueNotSet;
    int YCountChars = HVProcessValueNotSet;
    int BackgroundColour = pcBlack;
    int ForegroundColour = pcBlack;
    int ShowMode = psNormal;
};

// The program-wide parameters, created with the defaults on first use.
HVProcessStartupParameters& HVGetDefaultProcessStartupParameters();

// The console attribute bits of a colour code as foreground (0x1 blue, 0x2 green, 0x4 red, 0x8 intensity); the
// background bits are these shifted left by 4. Another code is an assertion failure and gives 0.
WORD HVGetConsoleColourBits(int ColourCode);
// The system show command of a show code; another code is an assertion failure and gives SW_HIDE.
int HVGetShowCommand(int ShowMode);
// The start-up description handed to the new process. It points at Parameters' title, so Parameters must outlive
// its use.
STARTUPINFOA HVMakeStartupInfo(const HVProcessStartupParameters& Parameters);

// The body shared by the handles of one started process.
class HVProcessReference
{
public:
    HVProcessReference(HANDLE aProcessHandle, DWORD aProcessId)
        : ProcessHandle(aProcessHandle), ProcessId(aProcessId)
    {
    }
    HVProcessReference(const HVProcessReference&) = delete;
    HVProcessReference& operator=(const HVProcessReference&) = delete;
    // Closes the process handle; the process itself runs on.
    ~HVProcessReference();

    int ReferenceCount = 0;
    HANDLE ProcessHandle;
    DWORD ProcessId;
};

// A counted handle on a started process. Letting go of the last handle closes the system's handle but does not
// end the process.
class HVProcess
{
public:
    explicit HVProcess(HVProcessReference* aReference);
    HVProcess(const HVProcess& Other);
    HVProcess& operator=(const HVProcess& Other);
    ~HVProcess();

    HANDLE GetProcessHandle() const { return Reference->ProcessHandle; }
    DWORD GetProcessId() const { return Reference->ProcessId; }

private:
    void Release();

    HVProcessReference* Reference;
};

// Starts CommandLine as a new process in Directory (the current directory when empty). A failure is the system's
// report with the command line and the directory added.
HVProcess HVStartProcess(const HVString& CommandLine, const HVString& Directory,
                         const HVProcessStartupParameters& Parameters);

// Whether the shell may be asked to open Document: a link or document opened through the shell must never start
// a program. Web addresses (http, https), mail addresses (mailto) and files or file URIs whose type is a known
// document type are allowed; every other scheme, program and script files, names without a document type, and
// texts that the shell or the opened program could read as more than one name or argument are refused. Parameters
// must be empty: they would reach the program that shows the document.
bool HVMayOpenWithShell(const HVString& Document, const HVString& Parameters);

// Asks the shell to open Document with its associated program, with the main window as owner and the shell's
// default action; empty Parameters and Directory are passed as null. Returns the shell's instance value. A
// document that HVMayOpenWithShell refuses is not handed to the shell: it throws HVException "Document not
// opened". Failures name the document (and the parameters) in a closing context paragraph.
HINSTANCE HVShellOpen(const HVString& Document, const HVString& Parameters, const HVString& Directory,
                      const HVProcessStartupParameters& StartupParameters);

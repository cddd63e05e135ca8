/*
 * Gathers the caller's settings into one OPENFILENAMEW, runs the system's open or save dialog on
 * it and stores the outcome back in the object. Names are wide text at the dialog and code page
 * text everywhere else, so Open repeats the dialog until the chosen name converts. Each run goes
 * through the installed service and, when folders are remembered, inside a scope object that moves
 * the process to the remembered folder and back again. The service and the remembered folder are
 * shared by all query objects of the process. The default tag works both ways: it picks the
 * starting filter and afterwards holds the tag of the chosen one.
 */
#include "lib/framework/HVF_FileNameQueryDialogBox.h"

#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_FileDialogNameGuard.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HVLOW_COMMDLG.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_CodePageNames.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"

#include <algorithm>
#include <cderr.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The size of the name buffer handed to the system dialog.
constexpr int FileBufferSize = 4096;

HVFFileDialogService& SystemFileDialogs()
{
    static HVFFileDialogService Service;
    return Service;
}

// Null stands for the system's dialogs. The pointer is not owned, so an installed service must
// live until another one takes its place.
HVFFileDialogService* InstalledService = nullptr;

HVFFileDialogService& FileDialogs()
{
    return InstalledService ? *InstalledService : SystemFileDialogs();
}

HVString& RememberedFolder()
{
    static HVString Folder;
    return Folder;
}

// Both ends stripped of blanks.
HVString StripBlanks(const HVString& Text)
{
    return Text.Strip(3);
}

// What a failed file dialog means to the user, with its code.
HVString DescribeFailure(DWORD Code)
{
    // This general text stays for every code not singled out below; the number added at the end
    // then tells such failures apart.
    const char* Description = "The file dialog could not be shown.";
    if (Code == FNERR_INVALIDFILENAME)
        Description = "The file name is not valid.";
    else if (Code == FNERR_BUFFERTOOSMALL)
        Description = "The file name is too long.";
    else if (Code == CDERR_MEMALLOCFAILURE or Code == CDERR_MEMLOCKFAILURE)
        Description = "There is not enough memory to show the file dialog.";
    // The fixed text takes 25 characters and a 32-bit code at most 8 hex digits, so 34 with the
    // NUL fit. FNERR_BUFFERTOOSMALL, for one, gives " (common dialog error 0x3003)".
    char CodeText[48];
    std::snprintf(CodeText, sizeof CodeText, " (common dialog error 0x%04lX)", static_cast<unsigned long>(Code));
    return HVString(Description) + CodeText;
}

// Puts the process's current directory back on every way out of the dialog, after remembering where the dialog
// left it.
class RememberedFolderScope
{
public:
    // Saved is read before the directory changes, since the destructor goes back to it. With
    // nothing remembered yet the directory is left alone.
    RememberedFolderScope() : Saved(HVGetCurrentDirectory())
    {
        if (RememberedFolder().IsNull())
            return;
        try
        {
            HVSetCurrentDirectory(RememberedFolder());
        }
        catch (const HVException&)
        {
            // A folder removed since starts the dialog where the process is.
        }
    }
    ~RememberedFolderScope()
    {
        try
        {
            // This must come before the step back to Saved; the other way round, Saved itself
            // would be remembered. It happens after a cancel as well, so browsing without choosing
            // still moves the remembered folder.
            RememberedFolder() = HVGetCurrentDirectory();
        }
        catch (const HVException&)
        {
            // A folder whose name the code page cannot hold is not remembered: the next dialog starts where this
            // one did.
        }
        try
        {
            // A try of its own, so that a failure to remember the folder does not keep the process
            // from getting its directory back.
            HVSetCurrentDirectory(Saved);
        }
        catch (const HVException&)
        {
            // Nothing may escape here; the directory stays where the dialog left it.
        }
    }
    // A copy would record the folder and restore the directory a second time.
    RememberedFolderScope(const RememberedFolderScope&) = delete;
    RememberedFolderScope& operator=(const RememberedFolderScope&) = delete;

private:
    HVString Saved;
};

} // namespace

// ---- The system's dialogs -----------------------------------------------------------------------------------------

HVFFileDialogService::~HVFFileDialogService() = default;

BOOL HVFFileDialogService::GetOpenFileName(OPENFILENAMEW& Arguments)
{
    return HVLOW_COMMDLG::GetOpenFileNameW(&Arguments);
}

BOOL HVFFileDialogService::GetSaveFileName(OPENFILENAMEW& Arguments)
{
    return HVLOW_COMMDLG::GetSaveFileNameW(&Arguments);
}

DWORD HVFFileDialogService::GetExtendedError()
{
    return HVLOW_COMMDLG::CommDlgExtendedError();
}

// Handing the returned pointer back later restores the earlier state, and that holds for null too,
// so temporary installations can nest.
HVFFileDialogService* HVFInstallFileDialogService(HVFFileDialogService* Service)
{
    HVFFileDialogService* Previous = InstalledService;
    InstalledService = Service;
    return Previous;
}

// ---- The query ----------------------------------------------------------------------------------------------------

HVFFileNameQueryDialogBox::HVFFileNameQueryDialogBox() = default;

HVFFileNameQueryDialogBox::~HVFFileNameQueryDialogBox() = default;

const HVString& HVFFileNameQueryDialogBox::GetRememberedFolder()
{
    return RememberedFolder();
}

void HVFFileNameQueryDialogBox::SetRememberedFolder(const HVString& Folder)
{
    RememberedFolder() = Folder;
}

// Splits the text and leaves the dot and the checks to the iterator overload: "nam, wav" becomes
// "nam" and "wav", stored there as ".nam" and ".wav". Text without a comma goes on as it is,
// blanks included.
void HVFFileNameQueryDialogBox::AddFilter(const HVString& Description, const HVString& Extensions, void* Tag,
                                          bool IsDefault)
{
    HVList<HVString> Split;
    if (Extensions.FindIndexOfFirstOccurence(',') == HV_NoMatch)
        Split.Append(Extensions);
    else
        for (HVReadOnlyIterator<HVString> Part = HVIterateLines(Extensions, ','); Part.IsValid(); Part.Advance())
            Split.Append(StripBlanks(*Part));
    AddFilter(Description, Split.GetReadOnlyIterator(), Tag, IsDefault);
}

// The filter is appended even when no extension remains, but BuildFilterText asserts that each
// filter has at least one. Filters keep the order of the calls, and the dialog's filter index
// counts in that order.
void HVFFileNameQueryDialogBox::AddFilter(const HVString& Description, HVReadOnlyIterator<HVString> Iter, void* Tag,
                                          bool IsDefault)
{
    HVFFilterInfoStruct Filter;
    Filter.Description = Description;
    Filter.Tag = Tag;
    for (; Iter.IsValid(); Iter.Advance())
    {
        HVAssertText(not(*Iter).IsNull(), "not (*Iter).IsNull()");
        if ((*Iter).IsNull())
            continue;
        Filter.Extensions.Append((*Iter).GetFirstChar() == '.' ? *Iter : "." + *Iter);
    }
    Filters.Filters.Append(Filter);
    // A later default replaces an earlier one. A null Tag cannot mark a default, because
    // GetDefaultFilterIndex reads null as no default.
    if (IsDefault)
        Filters.DefaultTag = Tag;
}

// Kept without its dot because lpstrDefExt expects it that way: ".nam" has length 4, so the right
// 3 characters, "nam", are stored. An extension of two parts, such as "tar.gz", trips the
// assertion.
void HVFFileNameQueryDialogBox::SetDefaultExtension(const HVString& Extension)
{
    HVString Stripped = Extension.StartsWith(".") ? Extension.GetRight(Extension.GetLength() - 1) : Extension;
    HVAssertText(not Stripped.Contains("."), "not DefaultExtension.Contains (\".\")");
    DefaultExtension = Stripped;
}

// Safe to repeat on each Open: the "*" added here is stored as ".*", which the next call finds, so
// no second "All files" line appears.
void HVFFileNameQueryDialogBox::AddAllFilesFilterWhenMissing()
{
    for (HVReadOnlyIterator<HVFFilterInfoStruct> F = Filters.Filters.GetReadOnlyIterator(); F.IsValid(); F.Advance())
        for (HVReadOnlyIterator<HVString> E = F->Extensions.GetReadOnlyIterator(); E.IsValid(); E.Advance())
        {
            const HVString Stripped = StripBlanks(*E);
            if (Stripped == "*" or Stripped == ".*")
                return;
        }
    AddFilter("All files", "*", nullptr, false);
}

// A filter "Audio" with ".wav" and ".aif" gives "Audio", NUL, "*.wav;*.aif", NUL, and the last NUL
// closes the list. Because of the NULs inside, the result must be passed on with its size, not as
// a C string.
std::string HVFFileNameQueryDialogBox::BuildFilterText() const
{
    std::string Text;
    for (HVReadOnlyIterator<HVFFilterInfoStruct> F = Filters.Filters.GetReadOnlyIterator(); F.IsValid(); F.Advance())
    {
        Text.append(F->Description.GetChars());
        Text.push_back('\0');
        HVReadOnlyIterator<HVString> ExtensionIter = F->Extensions.GetReadOnlyIterator();
        HVAssertText(ExtensionIter.IsValid(), "ExtensionIter");
        for (bool First = true; ExtensionIter.IsValid(); ExtensionIter.Advance(), First = false)
        {
            if (not First)
                Text.push_back(';');
            Text.push_back('*');
            Text.append(ExtensionIter->GetChars());
        }
        Text.push_back('\0');
    }
    Text.push_back('\0');
    return Text;
}

// The dialog counts filters from 1, so the third filter gives 3, and 0 means that none is preset.
// When several filters share the tag, the first one wins.
int HVFFileNameQueryDialogBox::GetDefaultFilterIndex() const
{
    if (Filters.DefaultTag == nullptr)
        return 0;
    int Position = 0;
    for (HVReadOnlyIterator<HVFFilterInfoStruct> F = Filters.Filters.GetReadOnlyIterator(); F.IsValid();
         F.Advance(), ++Position)
        if (F->Tag == Filters.DefaultTag)
            return Position + 1;
    HVAssertText(false, "DefaultFilter");
    return 0;
}

// Stored filter extensions already count their dot while DefaultExtension does not, hence the 1
// added: with "nam" as default and a ".json" filter the result is max(4, 5) = 5. The name guard
// relies on this as an upper bound, so a value too small would let too long a path through.
size_t HVFFileNameQueryDialogBox::GetLongestAddedExtension() const
{
    // The dialog adds the first extension of the filter chosen, or the default one.
    if (DefaultExtension.IsNull())
        return 0;
    size_t Longest = 1 + DefaultExtension.GetLength();
    for (HVReadOnlyIterator<HVFFilterInfoStruct> F = Filters.Filters.GetReadOnlyIterator(); F.IsValid(); F.Advance())
        for (HVReadOnlyIterator<HVString> E = F->Extensions.GetReadOnlyIterator(); E.IsValid(); E.Advance())
            Longest = std::max(Longest, static_cast<size_t>(E->GetLength()));
    return Longest;
}

DWORD HVFFileNameQueryDialogBox::BuildFlags() const
{
    DWORD Flags = OFN_HIDEREADONLY | OFN_LONGNAMES;
    if (FileMustExist)
        Flags |= OFN_FILEMUSTEXIST;
    if (OverwritePrompt)
        Flags |= OFN_OVERWRITEPROMPT;
    // When the folder is to be remembered, the dialog must be free to change the current
    // directory, because RememberedFolderScope learns the folder from it.
    if (not RememberFolder)
        Flags |= OFN_NOCHANGEDIR;
    return Flags;
}

// Query is a plain int, so a value outside the enum can get here; it asserts and counts as not
// confirmed.
BOOL HVFFileNameQueryDialogBox::RunSystemDialog(OPENFILENAMEW& Arguments)
{
    if (Query == qtOpen)
        return FileDialogs().GetOpenFileName(Arguments);
    if (Query == qtSave)
        return FileDialogs().GetSaveFileName(Arguments);
    HVAssertText(false, "false");
    return FALSE;
}

// A zero result means either a cancel or a failure, and only the extended error separates them: 0
// is a cancel. The inner block ends the folder scope first, so the process is back in its own
// directory before anything is thrown.
void HVFFileNameQueryDialogBox::RunDialogUntilConfirmed(OPENFILENAMEW& Arguments)
{
    BOOL Confirmed = FALSE;
    DWORD Failure = 0;
    {
        std::unique_ptr<RememberedFolderScope> Folder;
        if (RememberFolder)
            Folder = std::make_unique<RememberedFolderScope>();
        Confirmed = RunSystemDialog(Arguments);
        // Read directly after the dialog, before another common dialog call can replace the code.
        if (not Confirmed)
            Failure = FileDialogs().GetExtendedError();
    }
    if (Confirmed)
        return;
    if (Failure == 0)
        throw HVCancelCurrentOperationException();
    throw HVException(Query == qtSave ? "Function GetSaveFileName failed." : "Function GetOpenFileName failed.",
                      DescribeFailure(Failure));
}

// When the dialog is cancelled or fails, the exception leaves before FileName and the default tag
// are assigned, so both keep their values from before the call.
void HVFFileNameQueryDialogBox::Open()
{
    // Has to come before the filter text, the filter index and the longest extension are worked
    // out, as all three read the filter list.
    if (not OmitAllFilesFilter)
        AddAllFilesFilterWhenMissing();
    // Arguments stores bare pointers into this text, the title, the default extension and Buffer,
    // so they are locals that live through every turn of the loop.
    const std::string FilterText = BuildFilterText();
    const std::wstring WideFilterText = HVWideFromCodePage(FilterText.data(), static_cast<int>(FilterText.size()));
    const std::wstring WideTitle = HVWideFromCodePage(Title);
    const std::wstring WideDefaultExtension = HVWideFromCodePage(DefaultExtension);
    std::vector<wchar_t> Buffer(FileBufferSize, L'\0');
    if (not FileName.IsNull())
    {
        // The name is made absolute here, while the process is still in its own directory; within
        // the folder scope a relative name could resolve against the remembered folder.
        const std::wstring Start = HVWideFromCodePage(FileName.GetAbsoluteName());
        // At most 4095 of the 4096 characters are copied, so the last one stays NUL.
        Start.copy(Buffer.data(), std::min(Start.size(), Buffer.size() - 1));
    }

    OPENFILENAMEW Arguments;
    std::memset(&Arguments, 0, sizeof Arguments);
    // The size of the structure as this build lays it out: a size the system does not know makes it refuse.
    Arguments.lStructSize = sizeof(OPENFILENAMEW);
    // The window with the focus owns the dialog; without one the main window does, and if there is
    // none either the dialog has no owner.
    Arguments.hwndOwner = HVLOW_WINUSER::GetFocus();
    if (Arguments.hwndOwner == nullptr)
        if (HVFWindow* MainWindow = HVFGetApplicationServices().GetMainWindow())
            Arguments.hwndOwner = MainWindow->GetWindowHandle();
    Arguments.hInstance = HVLOW_WIN_GetProgramInstanceHandle();
    Arguments.lpstrFilter = WideFilterText.c_str();
    Arguments.nFilterIndex = static_cast<DWORD>(GetDefaultFilterIndex());
    Arguments.lpstrFile = Buffer.data();
    Arguments.nMaxFile = FileBufferSize;
    Arguments.lpstrTitle = Title.IsNull() ? nullptr : WideTitle.c_str();
    Arguments.lpstrDefExt = DefaultExtension.IsNull() ? nullptr : WideDefaultExtension.c_str();
    Arguments.Flags = BuildFlags();
    HVFFileDialogNameGuard Guard(GetLongestAddedExtension());
    // Comes after Flags is assigned: a hook is switched on through Flags, and a later assignment
    // would drop it.
    Guard.Install(Arguments);

    HVString Chosen;
    for (;;)
    {
        // Buffer and nFilterIndex are both input and output, which is how a repeated run starts
        // from the user's last choice.
        RunDialogUntilConfirmed(Arguments);
        // Guarantees an end for the wstring built on the next line, whatever the service wrote.
        Buffer[FileBufferSize - 1] = L'\0';
        const std::wstring Name(Buffer.data());
        if (HVCodePageFromWide(Name, Chosen))
            break;
        // The dialog opens again on the refused name, in its folder, with the filter the user ended on.
        HVFShowMessageBox(HVExplainNameOutsideCodePage(Name) + "\n\nPlease choose a name without those characters.",
                          "File name not usable", 3, 0, false);
    }
    FileName = HVFileName(Chosen);
    const int ChosenFilter = static_cast<int>(Arguments.nFilterIndex);
    // Cleared first, so an index of 0 or one beyond the list leaves no tag. The index counts from
    // 1: with three filters, 3 selects element 2. The added "All files" filter also yields null.
    Filters.DefaultTag = nullptr;
    if (ChosenFilter > 0 and ChosenFilter <= Filters.Filters.CountElements())
        Filters.DefaultTag = Filters.Filters.GetElement(ChosenFilter - 1).Tag;
}

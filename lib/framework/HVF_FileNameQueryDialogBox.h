// HVFFileNameQueryDialogBox: asks for a file to open or to save through the system's common file dialog. It builds
// the filter list, the flags and the starting name, runs the dialog and returns the chosen name and the tag of the
// filter the user ended on. Cancel becomes HVCancelCurrentOperationException; a dialog the system could not show
// is an error (HVException) that says so, never a silent cancel.
//
// The dialogs are the system's wide ones: a name whose characters the code page lacks (HV_CodePageNames.h) would
// otherwise come back as another name ("Ωmega.nam" as "Omega.nam"). Such a name is refused with an error box that
// names it, and the dialog opens again on it, for the user to choose another name or cancel.
// A name the system's dialog itself cannot take (too long with its folder, several names) is refused over the
// dialog before the dialog reads it (HVF_FileDialogNameGuard.h).
//
// One folder is remembered across all file dialogs of the program, so each starts where the last one ended, while
// the process's current directory stays as it was.
//
// The system's dialog calls go through HVFFileDialogService, which tests replace to answer the dialog without a
// person.
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <commdlg.h>

#include <string>

class HVFFileDialogService
{
public:
    virtual ~HVFFileDialogService();
    // GetOpenFileNameW and GetSaveFileNameW; nonzero when the user confirmed.
    virtual BOOL GetOpenFileName(OPENFILENAMEW& Arguments);
    virtual BOOL GetSaveFileName(OPENFILENAMEW& Arguments);
    // CommDlgExtendedError: 0 when a zero result was a cancel.
    virtual DWORD GetExtendedError();
};

// Installs Service (not owned; null puts the system's dialogs back) and returns the one in use before.
HVFFileDialogService* HVFInstallFileDialogService(HVFFileDialogService* Service);

// One line of the file-type list.
struct HVFFilterInfoStruct
{
    HVString Description;
    // Each with its leading ".".
    HVList<HVString> Extensions;
    // The caller's mark of the filter; may be null.
    void* Tag = nullptr;
};

struct HVFFilterOptionsInfoStruct
{
    HVList<HVFFilterInfoStruct> Filters;
    void* DefaultTag = nullptr;
};

class HVFFileNameQueryDialogBox
{
public:
    enum QueryType
    {
        qtOpen = 0,
        qtSave = 1
    };

    HVFFileNameQueryDialogBox();
    virtual ~HVFFileNameQueryDialogBox();

    void SetQueryType(int aQueryType) { Query = aQueryType; }
    void SetFileName(const HVFileName& aFileName) { FileName = aFileName; }
    // One extension or several separated by ","; of several, each is stripped of blanks at both ends. Each must
    // not be empty ("not (*Iter).IsNull()") and gets a leading "." when it has none. IsDefault makes Tag the
    // filter the dialog opens on.
    void AddFilter(const HVString& Description, const HVString& Extensions, void* Tag, bool IsDefault);
    void AddFilter(const HVString& Description, HVReadOnlyIterator<HVString> Extensions, void* Tag, bool IsDefault);
    // Empty: the system's caption.
    void SetTitle(const HVString& aTitle) { Title = aTitle; }
    // A leading "." is dropped; the rest holds none ("not DefaultExtension.Contains (\".\")").
    void SetDefaultExtension(const HVString& Extension);
    void SetFileMustExist(bool MustExist) { FileMustExist = MustExist; }
    void SetRememberFolder(bool Remember) { RememberFolder = Remember; }
    void SetOverwritePrompt(bool Prompt) { OverwritePrompt = Prompt; }
    void SetOmitAllFilesFilter(bool Omit) { OmitAllFilesFilter = Omit; }

    // Runs the dialog: HVCancelCurrentOperationException when the user cancels, HVException when the system
    // dialog fails. A name the code page cannot hold is refused in a box, and the dialog asks again.
    void Open();
    // The chosen name after Open, the starting name before.
    const HVFileName& GetFileName() const { return FileName; }
    // The tag of the filter the user ended on; before Open, the default filter's.
    void* GetSelectedFilterTag() const { return Filters.DefaultTag; }
    const HVString& GetDefaultExtension() const { return DefaultExtension; }
    const HVFFilterOptionsInfoStruct& GetFilters() const { return Filters; }

    // The folder every file dialog starts in; empty at first. Tests set it back.
    static const HVString& GetRememberedFolder();
    static void SetRememberedFolder(const HVString& Folder);

private:
    void AddAllFilesFilterWhenMissing();
    // The filter text of the system dialog: descriptions and patterns, NUL after each, one more at the end.
    std::string BuildFilterText() const;
    int GetDefaultFilterIndex() const;
    DWORD BuildFlags() const;
    // The length, with its ".", of the longest extension the system's dialog may add to a name typed without one.
    size_t GetLongestAddedExtension() const;
    // Runs the system dialog of the query type on the arguments; its result.
    BOOL RunSystemDialog(OPENFILENAMEW& Arguments);
    // Runs it in the remembered folder, when that is asked for, and returns once the user confirmed a name: Cancel
    // throws HVCancelCurrentOperationException, a failure of the dialog HVException.
    void RunDialogUntilConfirmed(OPENFILENAMEW& Arguments);

    int Query = qtOpen;
    HVFileName FileName;
    HVFFilterOptionsInfoStruct Filters;
    HVString Title;
    HVString DefaultExtension;
    bool FileMustExist = true;
    bool RememberFolder = true;
    bool OverwritePrompt = true;
    bool OmitAllFilesFilter = false;
};

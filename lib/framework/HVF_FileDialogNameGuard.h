// HVFFileDialogNameGuard: looks at the name typed into the system's file dialog before the dialog takes it, and
// refuses in a box over the dialog a name the dialog cannot take; the dialog stays open for another name.
//
// The system's dialog builds the whole path of a typed name (its folder, the name, and the extension it adds to a
// name without one) in buffers of MAX_PATH characters, and writes past them when the path is longer: the program
// then ends at once. Several names in quotes it takes as a choice of several files and returns their folder as
// the file chosen, which the dialogs of this program never ask for.
//
// The guard needs the dialog's hook: it makes the dialog an explorer-style dialog with a hook, that keeps the
// sizing it has without one.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <commdlg.h>

#include <string>

class HVFFileDialogNameGuard
{
public:
    // The longest whole path, in characters, that the system's dialog takes.
    static constexpr size_t LongestPath = MAX_PATH - 1;

    // AddedExtension: the length, with its ".", of the longest extension the dialog may add to a name without
    // one; 0 when it adds none.
    explicit HVFFileDialogNameGuard(size_t AddedExtension);
    HVFFileDialogNameGuard(const HVFFileDialogNameGuard&) = delete;
    HVFFileDialogNameGuard& operator=(const HVFFileDialogNameGuard&) = delete;

    // Sets the dialog's arguments up for the guard, which must outlive the dialog's run.
    void Install(OPENFILENAMEW& Arguments);

    // Why the dialog must not take Typed, the text of its name field, in the dialog's folder Folder: a message
    // for the user; empty when it may.
    HVString ExplainUnusable(const std::wstring& Folder, const std::wstring& Typed) const;

    // The box's title for a name refused.
    static const char* const RefusalTitle;

private:
    static UINT_PTR CALLBACK HookProcedure(HWND Child, UINT Message, WPARAM WParam, LPARAM LParam);
    static LRESULT CALLBACK DialogProcedure(HWND Dialog, UINT Message, WPARAM WParam, LPARAM LParam);
    void Attach(HWND Dialog);
    // True when the guard showed a box for the dialog's name, which the dialog then must not take.
    bool RefusesTypedName(HWND Dialog) const;

    size_t AddedExtension;
    WNDPROC DialogsOwnProcedure = nullptr;
};

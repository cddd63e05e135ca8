#include "lib/framework/HVF_FileDialogNameGuard.h"

#include "lib/core/HV_CodePageNames.h"

#include <cwctype>
#include <exception>
#include <vector>

namespace {

// Where the dialog keeps its guard while it runs.
const wchar_t* const GuardProperty = L"HVFFileDialogNameGuard";

// The names in the text as the dialog reads them: the text between each pair of quotes (an unclosed quote runs to
// the end), or the whole text when it holds no quote.
std::vector<std::wstring> SplitAsTheDialogDoes(const std::wstring& Typed)
{
    std::vector<std::wstring> Names;
    for (size_t Quote = Typed.find(L'"'); Quote != std::wstring::npos;)
    {
        const size_t End = Typed.find(L'"', Quote + 1);
        Names.push_back(Typed.substr(Quote + 1, End == std::wstring::npos ? std::wstring::npos : End - Quote - 1));
        Quote = End == std::wstring::npos ? End : Typed.find(L'"', End + 1);
    }
    if (Names.empty())
        Names.push_back(Typed);
    return Names;
}

// The length of the path the dialog builds for Name in Folder before it reads it: a name with a drive stands for
// itself (one whose drive is not a letter keeps two characters of the folder before it), a name from the root
// keeps the folder's drive, and any other name follows the folder and a backslash.
size_t WholePathLength(const std::wstring& Folder, const std::wstring& Name)
{
    if (Name.size() >= 2 and Name[1] == L':')
        return (std::iswalpha(Name[0]) ? 0 : 2) + Name.size();
    if (not Name.empty() and Name[0] == L'\\')
        return 2 + Name.size();
    const bool EndsInBackslash = not Folder.empty() and Folder.back() == L'\\';
    return Folder.size() + (EndsInBackslash ? 0 : 1) + Name.size();
}

// Whether the last part of the name has an extension, to which the dialog adds none: a "." after its last
// backslash and blank.
bool HasExtension(const std::wstring& Name)
{
    const size_t Last = Name.find_last_of(L".\\ ");
    return Last != std::wstring::npos and Name[Last] == L'.';
}

HVString NumberText(size_t Number)
{
    return HVString(std::to_string(Number).c_str());
}

// The dialog's folder as it names it to its hook; where it cannot, the current folder, which it then takes too.
std::wstring FolderOf(HWND Dialog)
{
    std::vector<wchar_t> Buffer(MAX_PATH + 1, L'\0');
    if (SendMessageW(Dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(Buffer.data())) <= 0 or
        Buffer[0] == L'\0')
    {
        Buffer.assign(MAX_PATH + 1, L'\0');
        GetCurrentDirectoryW(MAX_PATH, Buffer.data());
    }
    Buffer[MAX_PATH] = L'\0';
    return std::wstring(Buffer.data());
}

// The text of the dialog's name field.
std::wstring TypedNameOf(HWND Dialog)
{
    const LRESULT Size = SendMessageW(Dialog, CDM_GETSPEC, 0, 0);
    if (Size <= 1)
        return std::wstring();
    std::vector<wchar_t> Buffer(static_cast<size_t>(Size) + 1, L'\0');
    SendMessageW(Dialog, CDM_GETSPEC, static_cast<WPARAM>(Size), reinterpret_cast<LPARAM>(Buffer.data()));
    Buffer.back() = L'\0';
    return std::wstring(Buffer.data());
}

} // namespace

const char* const HVFFileDialogNameGuard::RefusalTitle = "File name not usable";

HVFFileDialogNameGuard::HVFFileDialogNameGuard(size_t anAddedExtension) : AddedExtension(anAddedExtension) {}

void HVFFileDialogNameGuard::Install(OPENFILENAMEW& Arguments)
{
    // With a hook an explorer-style dialog must be asked for, and so must the sizing it has without one.
    Arguments.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    Arguments.lpfnHook = &HookProcedure;
    Arguments.lCustData = reinterpret_cast<LPARAM>(this);
}

HVString HVFFileDialogNameGuard::ExplainUnusable(const std::wstring& Folder, const std::wstring& Typed) const
{
    if (Typed.empty())
        return HVString();
    const std::vector<std::wstring> Names = SplitAsTheDialogDoes(Typed);
    if (Names.size() > 1)
        return "Only one file can be chosen here, and the name holds " + NumberText(Names.size()) +
               " names in quotes.\n\nPlease choose one file.";
    const std::wstring& Name = Names.front();
    const bool ExtensionAdded = AddedExtension > 0 and not HasExtension(Name);
    const size_t Length = WholePathLength(Folder, Name) + (ExtensionAdded ? AddedExtension : 0);
    if (Length <= LongestPath)
        return HVString();
    return HVString("The name is too long: with its folder") + (ExtensionAdded ? " and extension" : "") +
           ", the file's path would have " + NumberText(Length) + " characters, and a file dialog takes at most " +
           NumberText(LongestPath) + ".\n\nPlease choose a shorter name, or a folder with a shorter path.";
}

UINT_PTR CALLBACK HVFFileDialogNameGuard::HookProcedure(HWND Child, UINT Message, WPARAM, LPARAM LParam)
{
    // The hook is a child dialog of the file dialog: it attaches the guard to the file dialog itself, which has
    // made its controls by now.
    if (Message == WM_INITDIALOG)
    {
        const auto* Arguments = reinterpret_cast<const OPENFILENAMEW*>(LParam);
        if (Arguments and Arguments->lCustData)
            reinterpret_cast<HVFFileDialogNameGuard*>(Arguments->lCustData)->Attach(GetParent(Child));
    }
    return 0;
}

void HVFFileDialogNameGuard::Attach(HWND Dialog)
{
    if (Dialog == nullptr or not SetPropW(Dialog, GuardProperty, this))
        return;
    DialogsOwnProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogProcedure)));
}

LRESULT CALLBACK HVFFileDialogNameGuard::DialogProcedure(HWND Dialog, UINT Message, WPARAM WParam, LPARAM LParam)
{
    const auto* Guard = static_cast<const HVFFileDialogNameGuard*>(GetPropW(Dialog, GuardProperty));
    if (Guard == nullptr)
        return DefDlgProcW(Dialog, Message, WParam, LParam);
    const WNDPROC OwnProcedure = Guard->DialogsOwnProcedure;
    // OK, by its button, the Return key or a double click on a file, is where the dialog reads the name.
    if (Message == WM_COMMAND and LOWORD(WParam) == IDOK and Guard->RefusesTypedName(Dialog))
        return 0;
    if (Message == WM_NCDESTROY)
    {
        SetWindowLongPtrW(Dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnProcedure));
        RemovePropW(Dialog, GuardProperty);
    }
    return CallWindowProcW(OwnProcedure, Dialog, Message, WParam, LParam);
}

bool HVFFileDialogNameGuard::RefusesTypedName(HWND Dialog) const
{
    // Nothing may unwind through the system's dialog. A name that could not be looked at (memory ran short) is
    // kept from the dialog too: OK, pressed again, looks again.
    try
    {
        const HVString Reason = ExplainUnusable(FolderOf(Dialog), TypedNameOf(Dialog));
        if (Reason.IsNull())
            return false;
        MessageBoxW(Dialog, HVWideFromCodePage(Reason).c_str(), HVWideFromCodePage(RefusalTitle).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
        return true;
    }
    catch (...)
    {
        return true;
    }
}

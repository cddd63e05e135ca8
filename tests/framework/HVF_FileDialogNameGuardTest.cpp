// The names the file dialogs' guard keeps from the system's dialog: a whole path longer than the dialog's buffers,
// counted as the dialog builds it (the folder before a relative name, the drive before a name from the root, the
// extension it adds to a name without one), and several names in quotes.
#include "lib/framework/HVF_FileDialogNameGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Refuses(const HVFFileDialogNameGuard& Guard, const std::wstring& Folder, const std::wstring& Typed,
             const char* Reason)
{
    const HVString Explanation = Guard.ExplainUnusable(Folder, Typed);
    return Explanation.IsNotNull() and Explanation.Contains(Reason);
}

TEST(FileDialogNameGuardTest, RefusesAWholePathLongerThanTheDialogTakesAsTheDialogBuildsIt)
{
    const size_t Longest = HVFFileDialogNameGuard::LongestPath;
    const std::wstring Folder = L"C:\\cases";
    // The folder, a backslash and the name.
    const size_t RelativeRoom = Longest - Folder.size() - 1;
    const HVFFileDialogNameGuard Guard(4);
    const HVFFileDialogNameGuard NoExtensionAdded(0);
    const struct
    {
        const HVFFileDialogNameGuard& Guard;
        std::wstring Folder;
        std::wstring Typed;
        bool Refused;
    } Cases[] = {
        {Guard, Folder, std::wstring(RelativeRoom - 4, L'n') + L".nam", false},
        {Guard, Folder, std::wstring(RelativeRoom - 3, L'n') + L".nam", true},
        {Guard, Folder + L"\\", std::wstring(RelativeRoom - 4, L'n') + L".nam", false},
        // The dialog adds ".nam" to a name without an extension.
        {Guard, Folder, std::wstring(RelativeRoom - 4, L'n'), false},
        {Guard, Folder, std::wstring(RelativeRoom - 3, L'n'), true},
        {NoExtensionAdded, Folder, std::wstring(RelativeRoom, L'n'), false},
        {NoExtensionAdded, Folder, std::wstring(RelativeRoom + 1, L'n'), true},
        // A name with a drive stands for itself; one from the root keeps the folder's drive.
        {Guard, std::wstring(200, L'f'), L"D:\\" + std::wstring(Longest - 7, L'n') + L".nam", false},
        {Guard, std::wstring(200, L'f'), L"D:\\" + std::wstring(Longest - 6, L'n') + L".nam", true},
        {Guard, std::wstring(200, L'f'), L"\\" + std::wstring(Longest - 7, L'n') + L".nam", false},
        {Guard, std::wstring(200, L'f'), L"\\" + std::wstring(Longest - 6, L'n') + L".nam", true},
        // One name in quotes is read without them.
        {Guard, Folder, L"\"" + std::wstring(RelativeRoom - 4, L'n') + L".nam\"", false},
        {Guard, Folder, L"\"" + std::wstring(RelativeRoom - 3, L'n') + L".nam\"", true},
        {Guard, Folder, std::wstring(5000, L'n'), true},
        {Guard, Folder, L"", false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(Refuses(Case.Guard, Case.Folder, Case.Typed, "too long"), Case.Refused)
            << Case.Folder.size() << " + " << Case.Typed.size();
}

TEST(FileDialogNameGuardTest, RefusesSeveralNamesInQuotes)
{
    const HVFFileDialogNameGuard Guard(4);
    EXPECT_TRUE(Refuses(Guard, L"C:\\cases", L"\"a.nam\" \"b.nam\"", "Only one file"));
    EXPECT_TRUE(Refuses(Guard, L"C:\\cases", L"\"a.nam\" \"b.nam", "Only one file"));
    EXPECT_TRUE(Guard.ExplainUnusable(L"C:\\cases", L"\"a.nam\"").IsNull());
}

} // namespace

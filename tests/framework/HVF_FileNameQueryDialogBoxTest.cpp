// The file-name query against a stand-in for the system's file dialogs, which records what it is handed and
// answers as the user would: the structure's size, the filter text and index, the flags, the starting name, the
// remembered folder, Cancel told from a failure, and a name the code page cannot hold refused.
#include "lib/framework/HVF_FileNameQueryDialogBox.h"

#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_CodePageNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

namespace {

// The test's texts handed to the dialog are ASCII.
std::string Narrow(const wchar_t* Begin, const wchar_t* End)
{
    std::string Text;
    for (; Begin != End; ++Begin)
        Text.push_back(static_cast<char>(*Begin));
    return Text;
}

std::string Narrow(const wchar_t* Text)
{
    return Narrow(Text, Text + std::wcslen(Text));
}

class FakeFileDialogs : public HVFFileDialogService
{
public:
    // What the last call was handed.
    std::string Function;
    DWORD StructSize = 0;
    std::string FilterText;
    DWORD FilterIndex = 0;
    DWORD Flags = 0;
    std::wstring StartName;
    std::string DefaultExtension;
    std::string CurrentDirectoryAtCall;
    // The user's part: fills the arguments and returns the dialog's result.
    std::function<BOOL(OPENFILENAMEW&)> User = [](OPENFILENAMEW&) { return FALSE; };
    DWORD ExtendedError = 0;

    BOOL GetOpenFileName(OPENFILENAMEW& Arguments) override { return Record("open", Arguments); }
    BOOL GetSaveFileName(OPENFILENAMEW& Arguments) override { return Record("save", Arguments); }
    DWORD GetExtendedError() override { return ExtendedError; }

private:
    BOOL Record(const char* Name, OPENFILENAMEW& Arguments)
    {
        Function = Name;
        StructSize = Arguments.lStructSize;
        // The text ends with two NULs.
        const wchar_t* End = Arguments.lpstrFilter;
        while (*End or *(End + 1))
            ++End;
        FilterText = Narrow(Arguments.lpstrFilter, End + 2);
        FilterIndex = Arguments.nFilterIndex;
        Flags = Arguments.Flags;
        StartName = Arguments.lpstrFile;
        DefaultExtension = Arguments.lpstrDefExt ? Narrow(Arguments.lpstrDefExt) : "";
        CurrentDirectoryAtCall = HVGetCurrentDirectory().GetChars();
        return User(Arguments);
    }
};

// Chooses a file and the filter of the (1-based) index.
std::function<BOOL(OPENFILENAMEW&)> Choose(const wchar_t* Name, DWORD FilterIndex)
{
    return [=](OPENFILENAMEW& Arguments) {
        std::wcsncpy(Arguments.lpstrFile, Name, Arguments.nMaxFile - 1);
        Arguments.nFilterIndex = FilterIndex;
        return TRUE;
    };
}

class FileNameQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Previous = HVFInstallFileDialogService(&Dialogs);
        StartDirectory = HVGetCurrentDirectory();
        HVFFileNameQueryDialogBox::SetRememberedFolder(HVString());
    }
    void TearDown() override
    {
        HVFInstallFileDialogService(Previous);
        HVFFileNameQueryDialogBox::SetRememberedFolder(HVString());
        HVSetCurrentDirectory(StartDirectory);
    }

    FakeFileDialogs Dialogs;
    HVFFileDialogService* Previous = nullptr;
    HVString StartDirectory;
    int ObjectTag = 1;
    int ReportTag = 2;
};

TEST_F(FileNameQueryTest, TheSystemDialogGetsItsStructureFiltersFlagsAndStartingName)
{
    HVFFileNameQueryDialogBox Query;
    Query.AddFilter("Object files", "nam", &ObjectTag, false);
    Query.AddFilter("Report files", "yam , xml", &ReportTag, true);
    Query.SetDefaultExtension(".nam");
    Query.SetFileName(HVFileName("C:\\cases\\first.nam"));
    Dialogs.User = Choose(L"C:\\cases\\second.nam", 1);
    Query.Open();

    EXPECT_EQ(Dialogs.Function, "open");
    // The size this build lays the structure out with: the system refuses any other.
    EXPECT_EQ(Dialogs.StructSize, sizeof(OPENFILENAMEW));
    const char Filters[] = "Object files\0*.nam\0Report files\0*.yam;*.xml\0All files\0*.*\0";
    EXPECT_EQ(Dialogs.FilterText, std::string(Filters, sizeof Filters));
    // The default filter, the second, counted from 1.
    EXPECT_EQ(Dialogs.FilterIndex, 2u);
    // The names typed are looked at before the dialog takes them, through its hook.
    const DWORD Guarded = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    EXPECT_EQ(Dialogs.Flags,
              DWORD(OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT | Guarded));
    EXPECT_EQ(Dialogs.StartName, L"C:\\cases\\first.nam");
    EXPECT_EQ(Dialogs.DefaultExtension, "nam");
    EXPECT_EQ(Query.GetDefaultExtension(), "nam");

    // The user's choice: the name, and the filter the user ended on.
    EXPECT_EQ(Query.GetFileName().GetAbsoluteName(), "C:\\cases\\second.nam");
    EXPECT_EQ(Query.GetSelectedFilterTag(), &ObjectTag);
    // The next opening starts on it, and adds "All files" no second time.
    Query.SetQueryType(HVFFileNameQueryDialogBox::qtSave);
    Query.SetFileMustExist(false);
    Query.SetRememberFolder(false);
    Query.SetOverwritePrompt(false);
    Query.Open();
    EXPECT_EQ(Dialogs.Function, "save");
    EXPECT_EQ(Dialogs.FilterIndex, 1u);
    EXPECT_EQ(Query.GetFilters().Filters.CountElements(), 3);
    EXPECT_EQ(Dialogs.Flags, DWORD(OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_NOCHANGEDIR | Guarded));
}

TEST_F(FileNameQueryTest, AFilterOfEverythingLeavesOutAllFiles)
{
    for (const char* Everything : {"*", ".*", " * ,nam"})
    {
        HVFFileNameQueryDialogBox Query;
        Query.AddFilter("Anything", Everything, nullptr, false);
        Dialogs.User = Choose(L"C:\\a.nam", 0);
        Query.Open();
        EXPECT_EQ(Dialogs.FilterText.find("All files"), std::string::npos) << Everything;
        EXPECT_EQ(Query.GetSelectedFilterTag(), nullptr);
    }
}

TEST_F(FileNameQueryTest, CancelIsTheCancelExceptionAndAFailureAnError)
{
    HVFFileNameQueryDialogBox Query;
    Query.AddFilter("Object files", "nam", &ObjectTag, true);
    Query.SetFileName(HVFileName("C:\\cases\\first.nam"));
    EXPECT_THROW(Query.Open(), HVCancelCurrentOperationException);
    Dialogs.ExtendedError = 0x3002;
    EXPECT_THROW(Query.Open(), HVException);
    // Neither changed the name or the filter.
    EXPECT_EQ(Query.GetFileName().GetAbsoluteName(), "C:\\cases\\first.nam");
    EXPECT_EQ(Query.GetSelectedFilterTag(), &ObjectTag);
}

TEST_F(FileNameQueryTest, TheFolderWhereADialogEndedIsWhereTheNextStartsAndTheProcessStaysWhereItWas)
{
    const HVString Elsewhere = HVGetTempDirectory();
    ASSERT_NE(Elsewhere, StartDirectory);
    HVFFileNameQueryDialogBox Query;
    // The user walks to another folder and cancels there.
    Dialogs.User = [&](OPENFILENAMEW&) {
        HVSetCurrentDirectory(Elsewhere);
        return FALSE;
    };
    EXPECT_THROW(Query.Open(), HVCancelCurrentOperationException);
    EXPECT_EQ(HVGetCurrentDirectory(), StartDirectory);
    EXPECT_EQ(HVFFileNameQueryDialogBox::GetRememberedFolder(), Elsewhere);

    Dialogs.User = Choose(L"C:\\a.nam", 1);
    HVFFileNameQueryDialogBox Next;
    Next.Open();
    EXPECT_EQ(Dialogs.CurrentDirectoryAtCall, Elsewhere.GetChars());
    EXPECT_EQ(HVGetCurrentDirectory(), StartDirectory);

    // Without remembering, the dialog starts where the process is and leaves the remembered folder alone.
    HVFFileNameQueryDialogBox Forgetful;
    Forgetful.SetRememberFolder(false);
    Forgetful.Open();
    EXPECT_EQ(Dialogs.CurrentDirectoryAtCall, StartDirectory.GetChars());
    EXPECT_EQ(HVFFileNameQueryDialogBox::GetRememberedFolder(), Elsewhere);
}

// "Ωmega.nam" would come back from the 8-bit dialog as "Omega.nam", another file. The name is refused in a box,
// and the dialog opens again on it, where the user chooses another name, or cancels.
TEST_F(FileNameQueryTest, ANameTheCodePageCannotHoldIsRefusedAndTheUserAskedAgain)
{
    const std::wstring Refused = L"C:\\cases\\\u03A9mega.nam";
    HVFSetUnattendedMode(true);
    for (const bool ThenCancels : {false, true})
    {
        HVFFileNameQueryDialogBox Query;
        Query.SetQueryType(HVFFileNameQueryDialogBox::qtSave);
        Query.AddFilter("Object files", "nam", &ObjectTag, false);
        Query.SetFileName(HVFileName("C:\\cases\\first.nam"));
        int NumAsked = 0;
        Dialogs.User = [&](OPENFILENAMEW& Arguments) {
            if (++NumAsked == 1)
                return Choose(Refused.c_str(), 1)(Arguments);
            return ThenCancels ? FALSE : Choose(L"C:\\cases\\second.nam", 1)(Arguments);
        };
        if (ThenCancels)
            EXPECT_THROW(Query.Open(), HVCancelCurrentOperationException);
        else
            Query.Open();
        EXPECT_EQ(NumAsked, 2);
        EXPECT_EQ(Dialogs.StartName, Refused);
        EXPECT_EQ(Query.GetFileName().GetName(), ThenCancels ? "C:\\cases\\first.nam" : "C:\\cases\\second.nam");
    }
    HVFSetUnattendedMode(false);
}

// The user walks to a folder whose name the code page cannot hold and cancels there: that folder is not remembered
// (its 8-bit name would be another folder's), and the process is back where it was.
TEST_F(FileNameQueryTest, AFolderTheCodePageCannotNameIsNotRememberedAndTheProcessLeavesIt)
{
    const std::wstring Outside = HVWideFromCodePage(HVGetTempDirectory()) + L"\u03A9folder";
    CreateDirectoryW(Outside.c_str(), nullptr);
    HVFFileNameQueryDialogBox Query;
    Dialogs.User = [&](OPENFILENAMEW&) {
        SetCurrentDirectoryW(Outside.c_str());
        return FALSE;
    };
    EXPECT_THROW(Query.Open(), HVCancelCurrentOperationException);
    EXPECT_EQ(HVGetCurrentDirectory(), StartDirectory);
    EXPECT_EQ(HVFFileNameQueryDialogBox::GetRememberedFolder(), "");
    RemoveDirectoryW(Outside.c_str());
}

// A name whose characters the code page holds comes back as it was typed, not only ASCII.
TEST_F(FileNameQueryTest, ANameOfTheCodePagesCharactersIsTakenExactly)
{
    HVFFileNameQueryDialogBox Query;
    Dialogs.User = Choose(L"C:\\cases\\caf\u00E9 \u00C6.nam", 0);
    Query.Open();
    EXPECT_EQ(Query.GetFileName().GetName(), "C:\\cases\\caf\xE9 \xC6.nam");
}

} // namespace

/*
 * Runs the wrapped kernel calls for files, resources, paths and global memory against the real
 * system. A failing call must throw an exception titled with the function's name, while a result
 * that only resembles a failure must pass through. Preparation is mostly done with direct system
 * calls, so that a fault in a wrapper shows up in the call under test. Tests that need file
 * contents work on an OpenTemporaryFile.
 */
#include "lib/core/HVLOW_WINBASE.h"
#include "tests/core/HVLOW_WIN_TestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// An open read-write handle on a temporary file, closed with the object.
class OpenTemporaryFile
{
public:
    // A failed open does not throw: it leaves INVALID_HANDLE_VALUE in Handle, so each user checks
    // the handle first. Share mode 0 keeps the file from being opened a second time meanwhile.
    OpenTemporaryFile()
        : Handle(::CreateFileA(File.GetPath(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    // This body runs before the File member is destroyed, so the handle is already closed by then.
    ~OpenTemporaryFile() { ::CloseHandle(Handle); }

    // Must stay declared before Handle: members are initialised in this order, and opening the
    // handle needs the path.
    HVLOW_TemporaryFile File;
    HANDLE Handle;
};

// Just a number that was never obtained from the system. The cast through intptr_t widens it to
// pointer size first.
const HANDLE BogusHandle = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x5ea0));

} // namespace

TEST(HVLOW_WINBASE, FailuresAreReportedUnderTheFunctionName)
{
    struct Case
    {
        const char* Title;
        std::function<void()> Call;
    } Cases[] = {
        {"Function CreateFile failed.",
         [] {
             HVLOW_WINBASE::CreateFile("Z:\\no such folder\\no such file.txt", GENERIC_READ, FILE_SHARE_READ,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         }},
        {"Function CloseHandle failed.", [] { HVLOW_WINBASE::CloseHandle(BogusHandle); }},
        {"Function GetFileSize failed.", [] { HVLOW_WINBASE::GetFileSize(BogusHandle, nullptr); }},
        {"Function SetCurrentDirectory failed.",
         [] { HVLOW_WINBASE::SetCurrentDirectory("Z:\\no such folder\\at all"); }},
        {"Function FindResource failed.",
         [] { HVLOW_WINBASE::FindResource(nullptr, "NO_SUCH_RESOURCE", MAKEINTRESOURCEA(10)); }},
        {"Function GetModuleHandle failed.", [] { HVLOW_WINBASE::GetModuleHandle("no-such-module.dll"); }},
    };
    // ThrownTitle gives an empty text when nothing is thrown, so a call that unexpectedly succeeds
    // fails the comparison too.
    for (const Case& C : Cases)
        EXPECT_EQ(ThrownTitle(C.Call), C.Title);
}

// The names ending in A return the system's own failure value, INVALID_HANDLE_VALUE or null, and
// leave the check to the caller.
TEST(HVLOW_WINBASE, UncheckedFormsPassFailuresBack)
{
    HANDLE Handle = HVLOW_WINBASE::CreateFileA("Z:\\no such folder\\no such file.txt", GENERIC_READ,
                                               FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(Handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(HVLOW_WINBASE::FindResourceA(nullptr, "NO_SUCH_RESOURCE", MAKEINTRESOURCEA(10)), nullptr);
}

TEST(HVLOW_WINBASE, ResourcesOfTheExecutableAreFound)
{
    // A null module means the running executable, so the marker resource has to be linked into the
    // test program.
    HRSRC Info = HVLOW_WINBASE::FindResource(nullptr, "CORE_TESTS_MARKER", MAKEINTRESOURCEA(10));
    HGLOBAL Data = HVLOW_WINBASE::LoadResource(nullptr, Info);
    // Ten characters of text and the terminating zero make 11 bytes. That zero is what lets the
    // data be compared as a C string below.
    EXPECT_EQ(HVLOW_WINBASE::SizeofResource(nullptr, Info), 11u);
    EXPECT_STREQ(static_cast<const char*>(HVLOW_WINBASE::LockResource(Data)), "core tests");
}

// A size or position whose low word is 0xFFFFFFFF looks like the failure value but is none. The file is grown
// by moving its end, so the system keeps it sparse and nothing of its 4 GB is written.
TEST(HVLOW_WINBASE, LowWordOfAllOnesIsNoFailure)
{
    OpenTemporaryFile F;
    ASSERT_NE(F.Handle, INVALID_HANDLE_VALUE);

    ::SetLastError(ERROR_ACCESS_DENIED);   // a stale error code must not turn the result into a failure
    // With a pointer to the high word the distance is a 64-bit number: high 0 and low 0xFFFFFFFF
    // mean 4294967295. With a null pointer the same low word would mean -1, a move before the
    // start of the file.
    LONG High = 0;
    EXPECT_EQ(HVLOW_WINBASE::SetFilePointer(F.Handle, static_cast<LONG>(0xFFFFFFFF), &High, FILE_BEGIN),
              0xFFFFFFFFu);
    EXPECT_EQ(High, 0);
    // The end of the file is set at the current position, so the size becomes 0xFFFFFFFF as well
    // and GetFileSize meets the same ambiguity.
    ASSERT_TRUE(::SetEndOfFile(F.Handle));

    ::SetLastError(ERROR_ACCESS_DENIED);
    // Starts at 1 so that the check for 0 proves the high word was written.
    DWORD SizeHigh = 1;
    EXPECT_EQ(HVLOW_WINBASE::GetFileSize(F.Handle, &SizeHigh), 0xFFFFFFFFu);
    EXPECT_EQ(SizeHigh, 0u);

    ::SetFilePointer(F.Handle, 0, nullptr, FILE_BEGIN);
    ::SetEndOfFile(F.Handle);   // give the space back at once

    // A real failure of the same call is still one: moving before the start of the file.
    EXPECT_EQ(ThrownTitle([&] { HVLOW_WINBASE::SetFilePointer(F.Handle, -10, nullptr, FILE_BEGIN); }),
              "Function SetFilePointer failed.");
}

TEST(HVLOW_WINBASE, ShortReadIsAFailure)
{
    OpenTemporaryFile F;
    ASSERT_NE(F.Handle, INVALID_HANDLE_VALUE);
    DWORD Written = 0;
    HVLOW_WINBASE::WriteFile(F.Handle, "0123456789", 10, &Written, nullptr);
    EXPECT_EQ(Written, 10u);

    char Buffer[20] = {};
    DWORD Read = 0;
    // Writing left the position at 10, the end of the file; reading has to start from 0 again.
    HVLOW_WINBASE::SetFilePointer(F.Handle, 0, nullptr, FILE_BEGIN);
    // Asking for 4 of the 10 bytes is met in full, so this is a success. It leaves the position at
    // 4.
    EXPECT_TRUE(HVLOW_WINBASE::ReadFile(F.Handle, Buffer, 4, &Read, nullptr));
    EXPECT_EQ(std::string(Buffer, Read), "0123");

    // Capturing starts only now, so that the log holds nothing but the report of the short read.
    HVLOW_DebugLogCapture Log;
    // Six bytes remain but 20 are asked for. The system itself calls that a success with a count
    // of 6, so the exception rests on comparing the two counts.
    std::optional<HVException> E =
        CaughtException([&] { HVLOW_WINBASE::ReadFile(F.Handle, Buffer, sizeof Buffer, &Read, nullptr); });
    ASSERT_TRUE(E);
    EXPECT_EQ(E->GetTitle(), "Function ReadFile failed.");
    EXPECT_EQ(E->GetMessage(), "Attempt to read beyond end of file");
    // The bytes that could be read and their count still reach the caller although the call
    // throws: Read is 6 here.
    EXPECT_EQ(std::string(Buffer, Read), "456789");
    EXPECT_EQ(Log.Finish(), HVLOW_FailureLogBlock("Function ReadFile failed.", "Attempt to read beyond end of file"));
}

TEST(HVLOW_WINBASE, FullPathNameThatDoesNotFitIsAFailure)
{
    char Buffer[MAX_PATH];
    EXPECT_GT(HVLOW_WINBASE::GetFullPathName("C:\\folder\\file.txt", sizeof Buffer, Buffer, nullptr), 0u);
    EXPECT_STREQ(Buffer, "C:\\folder\\file.txt");

    // The path has 18 characters and needs 19 bytes with its zero. For a buffer of 5 the system
    // returns that needed size, which is not 0, so a test for zero alone would take it for
    // success.
    std::optional<HVException> E =
        CaughtException([&] { HVLOW_WINBASE::GetFullPathName("C:\\folder\\file.txt", 5, Buffer, nullptr); });
    ASSERT_TRUE(E);
    EXPECT_EQ(E->GetTitle(), "Function GetFullPathName failed.");
    EXPECT_EQ(E->GetMessage(), "Buffer too small");
}

// In a folder with a character the code page lacks, the 8-bit calls would give its best fit ("Ofolder" for
// "\u03A9folder"), another folder. The wrappers give a path of the code page exactly, or fail naming the path.
TEST(HVLOW_WINBASE, APathOutsideTheCodePageIsAFailureThatNamesIt)
{
    wchar_t Temp[MAX_PATH];
    wchar_t Original[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, Temp), 0u);
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, Original), 0u);
    // One name for each outcome: the expected byte E9 is the accented letter in code page 1252,
    // which has no omega. The folders are made with the wide calls, which keep both names exact.
    for (const wchar_t* Name : {L"caf\u00E9 folder", L"\u03A9folder"})
    {
        const std::wstring Folder = std::wstring(Temp) + Name;
        // The result is not checked, because a folder that already exists will do. If there is
        // none, the next line fails.
        CreateDirectoryW(Folder.c_str(), nullptr);
        ASSERT_TRUE(SetCurrentDirectoryW(Folder.c_str()));
        char Buffer[MAX_PATH];
        // Only the end is compared, since the temporary folder differs between machines. The size
        // test comes first because the subtraction would wrap around for a path shorter than the
        // suffix.
        const auto EndsWith = [&](const std::string& Suffix) {
            const std::string Path(Buffer);
            return Path.size() >= Suffix.size() and
                   Path.compare(Path.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
        };
        const bool InCodePage = Name[0] == L'c';
        if (InCodePage)
        {
            EXPECT_GT(HVLOW_WINBASE::GetCurrentDirectory(sizeof Buffer, Buffer), 0u);
            EXPECT_TRUE(EndsWith("\\caf\xE9 folder")) << Buffer;
            // A relative name is completed with the current folder, so the folder's characters
            // matter even though the argument is plain ASCII.
            EXPECT_GT(HVLOW_WINBASE::GetFullPathName("case.nam", sizeof Buffer, Buffer, nullptr), 0u);
            EXPECT_TRUE(EndsWith("\\caf\xE9 folder\\case.nam")) << Buffer;
        }
        else
        {
            std::optional<HVException> E =
                CaughtException([&] { HVLOW_WINBASE::GetCurrentDirectory(sizeof Buffer, Buffer); });
            ASSERT_TRUE(E);
            EXPECT_EQ(E->GetTitle(), "Function GetCurrentDirectory failed.");
            EXPECT_TRUE(E->GetMessage().Contains("\\<U+03A9>folder' holds characters")) << E->GetMessage().GetChars();
            // Here the argument itself fits the code page; the failure comes from the current
            // folder that is put in front of it.
            E = CaughtException([&] { HVLOW_WINBASE::GetFullPathName("case.nam", sizeof Buffer, Buffer, nullptr); });
            ASSERT_TRUE(E);
            EXPECT_EQ(E->GetTitle(), "Function GetFullPathName failed.");
            EXPECT_TRUE(E->GetMessage().Contains("\\<U+03A9>folder\\case.nam' holds characters"))
                << E->GetMessage().GetChars();
        }
        // The system does not remove a folder that is a process's current one, so the original
        // folder is set again first.
        SetCurrentDirectoryW(Original);
        RemoveDirectoryW(Folder.c_str());
    }
}

TEST(HVLOW_WINBASE, GlobalMemoryRules)
{
    // A movable block is known by a handle, not an address. GlobalLock gives the address and
    // raises the lock count to 1, which the first unlock takes back to 0.
    HGLOBAL Block = HVLOW_WINBASE::GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(HVLOW_WINBASE::GlobalLock(Block), nullptr);
    // 0 without an error code: the block is now unlocked.
    EXPECT_EQ(HVLOW_WINBASE::GlobalUnlock(Block), 0);
    // Unlocking it once more sets an error code.
    EXPECT_EQ(ThrownTitle([&] { HVLOW_WINBASE::GlobalUnlock(Block); }), "Function GlobalUnlock failed.");
    // For GlobalFree null means success; on failure the system returns the handle itself.
    EXPECT_EQ(HVLOW_WINBASE::GlobalFree(Block), nullptr);
}

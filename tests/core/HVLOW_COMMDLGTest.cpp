/*
 * Provokes failures in the wrapped common-dialog and shell calls and checks the title and message
 * of the exception that comes out. No test waits for a user: the dialog structures are malformed
 * or ask for silent defaults, and the shell is given a path that does not exist.
 */
#include "lib/core/HVLOW_COMMDLG.h"
#include "lib/core/HVLOW_SHELLAPI.h"
#include "tests/core/HVLOW_WIN_TestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cderr.h>

// A dialog that fails with an extended error must not stop the program: it is an exception the user can read.
TEST(HVLOW_COMMDLG, DialogFailureIsAReadableException)
{
    PRINTDLGA Print = {};   // no structure size
    std::optional<HVException> E = CaughtException([&] { HVLOW_COMMDLG::PrintDlg(&Print); });
    ASSERT_TRUE(E);
    EXPECT_EQ(E->GetTitle(), "Function PrintDlg failed.");
    // 0x0001 is CDERR_STRUCTSIZE. Only the code is searched for, so the wording around it may
    // change.
    EXPECT_NE(std::string(E->GetMessage().GetChars()).find("(common dialog error 0x0001)"), std::string::npos);

    PAGESETUPDLGA PageSetup = {};
    E = CaughtException([&] { HVLOW_COMMDLG::PageSetupDlg(&PageSetup); });
    ASSERT_TRUE(E);
    EXPECT_EQ(E->GetTitle(), "Function PageSetupDlg failed.");
    EXPECT_NE(std::string(E->GetMessage().GetChars()).find("(common dialog error 0x0001)"), std::string::npos);
}

// The silent default-printer request on a machine without printers.
TEST(HVLOW_COMMDLG, NoPrinterIsSaidInWords)
{
    PRINTDLGA Print = {};
    Print.lStructSize = sizeof Print;
    // PD_RETURNDEFAULT fills in the default printer without showing a dialog. It needs hDevMode
    // and hDevNames to be null on entry, which the zeroed structure gives.
    Print.Flags = PD_RETURNDEFAULT | PD_NOSELECTION | PD_NOPAGENUMS;
    std::optional<HVException> E = CaughtException([&] { HVLOW_COMMDLG::PrintDlg(&Print); });
    // On success the two global memory blocks belong to the caller, so they are freed before the
    // test is skipped.
    if (not E)
    {
        ::GlobalFree(Print.hDevMode);
        ::GlobalFree(Print.hDevNames);
        GTEST_SKIP() << "a printer is installed";
    }
    EXPECT_EQ(E->GetTitle(), "Function PrintDlg failed.");
    EXPECT_EQ(E->GetMessage(), "No printer is installed, or none is chosen as the default printer. "
                               "(common dialog error 0x1008)");
}

TEST(HVLOW_SHELLAPI, ShellErrorCodesAreFailures)
{
    // ShellExecute signals failure by a value of 32 or less, so a test for zero alone would miss
    // codes such as 2, file not found.
    EXPECT_EQ(ThrownTitle([] {
                  HVLOW_SHELLAPI::ShellExecute(nullptr, "open", "Z:\\no such folder\\no such document.txt", nullptr,
                                               nullptr, SW_SHOWNORMAL);
              }),
              "Function ShellExecute failed.");
}

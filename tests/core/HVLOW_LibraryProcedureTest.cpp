#include "lib/core/HVLOW_LibraryProcedure.h"
#include "tests/core/HVLOW_WIN_TestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <commdlg.h>

// A procedure looked up at its first call is the system's own, and stays the one found.
TEST(HVLOW_LibraryProcedure, FindsTheSystemsProcedureOnce)
{
    HVLOW_LibraryProcedure<decltype(::CommDlgExtendedError)> Procedure("comdlg32.dll", "CommDlgExtendedError");
    auto* Found = Procedure();
    HMODULE Library = ::GetModuleHandleA("comdlg32.dll");
    ASSERT_NE(Library, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(Found),
              reinterpret_cast<void*>(::GetProcAddress(Library, "CommDlgExtendedError")));
    EXPECT_EQ(Procedure(), Found);
}

// A library or procedure that is not there is an error the user can read, never a call through a null pointer.
TEST(HVLOW_LibraryProcedure, MissingLibraryOrProcedureIsReported)
{
    struct Case
    {
        const char* Library;
        const char* Procedure;
        const char* Message;
    } Cases[] = {
        {"no such library.dll", "Anything", "The system library no such library.dll could not be loaded."},
        {"comdlg32.dll", "NoSuchProcedure", "The system library comdlg32.dll has no procedure NoSuchProcedure."},
    };
    for (const Case& C : Cases)
    {
        std::optional<HVException> E = CaughtException([&] { HVLOW_GetLibraryProcedure(C.Library, C.Procedure); });
        ASSERT_TRUE(E) << C.Library << " " << C.Procedure;
        EXPECT_EQ(E->GetTitle(), HVString("Function ") + C.Procedure + " failed.");
        EXPECT_EQ(E->GetMessage(), C.Message);
    }
}

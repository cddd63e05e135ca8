/*
 * Checks who answers the library's application-wide questions. With nothing installed, built-in
 * defaults reply and message boxes turn into error reports; an installed object replies until the
 * earlier pointer is put back. The installed application and the report function are both global
 * state, so each test that swaps one keeps the returned previous value and restores it before it
 * ends.
 */
#include "lib/gui/HVF_ApplicationServices.h"

#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_HelpTopics.h"

#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared between RecordReport, which appends, and the test, which clears it first and compares it
// afterwards.
std::vector<std::string> Reports;

void RecordReport(const HVException& E, ReportErrorLevelType Level)
{
    Reports.push_back(std::string(Level == rlError ? "error: " : "warning: ") + E.GetTitle().GetChars() + " / " +
                      E.GetMessage().GetChars());
}

class NamedApplication : public HVFApplicationServices
{
public:
    HVString GetApplicationName() override { return "Workbench"; }
    bool IsHelpAvailable() override { return true; }
};

TEST(ApplicationServicesTest, WithoutAnApplicationTheLibraryDefaultsServe)
{
    HVFApplicationServices& Services = HVFGetApplicationServices();
    EXPECT_EQ(HVFGetApplicationName(), HVString("Generic Application"));
    EXPECT_EQ(Services.GetMainIconName(), HVString("HVF_DefaultMainIcon"));
    EXPECT_EQ(Services.GetMainWindow(), nullptr);
    EXPECT_FALSE(Services.IsHelpAvailable());
    EXPECT_FALSE(Services.RouteMenuCommand(1));
    // The defaults have no message loop to run, so the call must fail an assertion; a non-empty
    // text shows that it did.
    EXPECT_NE(FailedAssertion([&] { Services.RunModalMessageLoop(); }), "");

    // Message boxes become reports, answered with the initially selected button.
    Reports.clear();
    const HVReportErrorFunction Previous = HVSetReportErrorFunction(RecordReport);
    // With an empty title the report carries the application name alone. A given title is appended
    // after a colon, as in "Generic Application: Bad value".
    EXPECT_EQ(Services.ShowMessageBox("Saved.", "", 1, 0, false), 0);
    Services.ShowErrorMessageBox("Bad value", "Type a number.", HVReadOnlyIterator<Glyph*>(), 3, 0);
    HVSetReportErrorFunction(Previous);
    EXPECT_EQ(Reports, (std::vector<std::string>{"warning: Generic Application / Saved.",
                                                 "error: Generic Application: Bad value / Type a number."}));
}

TEST(ApplicationServicesTest, AnInstalledApplicationAnswersUntilRemoved)
{
    NamedApplication Application;
    HVFApplicationServices* Previous = HVFInstallApplicationServices(&Application);
    EXPECT_EQ(HVFGetApplicationName(), HVString("Workbench"));
    EXPECT_TRUE(HVFGetApplicationServices().IsHelpAvailable());
    // Installing hands back the object being replaced. This has to happen before Application, a
    // local, goes out of scope.
    EXPECT_EQ(HVFInstallApplicationServices(Previous), &Application);
    EXPECT_EQ(HVFGetApplicationName(), HVString("Generic Application"));
}

} // namespace

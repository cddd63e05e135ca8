// The Reports menu's list read from the example model: every report the model sends, whatever its name, since the
// list is read to the end of what the fragment sent and no name marks its end.
#include "tests/wizarddata/ExampleModelSupport.h"

#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ReportListOnTheExampleModel = ExampleModelTest;

TEST_F(ReportListOnTheExampleModel, AReportNamedLikeAnEndMarkEndsNothing)
{
    // The second of the library's four reports.
    ProcessTAMCommandStream("{instance ControlOptionsReport <:a9c0de01:00000015:00000000:00000002:>\n"
                            "    {member Name {!-END-!}}\n"
                            "}\n",
                            false);
    std::vector<std::string> List;
    for (HVReadOnlyIterator<HVString> Text = TAMGUI_GetLibraryReportList(); Text.IsValid(); Text.Advance())
        List.push_back(Text->GetChars());
    ASSERT_EQ(List.size(), 8u);
    EXPECT_EQ(List[1], "0");
    EXPECT_EQ(List[2], "!-END-!");
    EXPECT_EQ(List[3], "1");
    EXPECT_EQ(List[7], "3");
}

} // namespace

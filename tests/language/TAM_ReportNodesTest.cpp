#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Report.h"
#include "language/runtime/TAM_ReportNodes.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/language/TAM_TestSupport.h"

#include <vector>

namespace
{
// Pushes a statement that writes Text to the language's output.
void WriteText(const char* Text)
{
    Str(Text);
    Make<StringWriteEXENode>();
    Make<SequenceEXENode>(2);
}

// A report as the report module hands it to the host.
struct FinishedReport
{
    HVString Title;
    HVString Text;
};

std::vector<FinishedReport>& FinishedReports()
{
    static std::vector<FinishedReport> Reports;
    return Reports;
}

void KeepFinishedReport(const HVString& Title, const HVString& Text)
{
    FinishedReports().push_back({Title, Text});
}

// Pushes a built-in call of one String argument.
template <class Node>
void CallWithText(const char* Text)
{
    Str(Text);
    Make<Node>();
}
}

// The language's output goes to a text of the test's own; its formatting state is restored afterwards. Finished
// reports are written to a file of the test's own and kept.
class TAMReportNodesTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        SavedSink = TAMGetOutputFormatter().GetSink();
        TAMSetOutputSink(HVCreateStringStreamSink(Output));
        TAMGetOutputFormatter().PushState();
        FinishedReports().clear();
        TAMSetReportWrittenCallback(&KeepFinishedReport);
    }
    void TearDown() override
    {
        TAMGetOutputFormatter().PopState();
        TAMSetOutputSink(SavedSink);
        TAMSetReportWrittenCallback(TAMReportCallback());
        RuntimeTest::TearDown();
    }

    HVString Output;
    HVStreamSink SavedSink;
    HVTemporaryFile ReportFile{"report_nodes"};
};

TEST_F(TAMReportNodesTest, WritesBetweenBeginAndEndBecomeTheReportHandedToTheHost)
{
    WriteText("before ");
    Make<BeginReportEXENode>();
    WriteText("discarded");
    Make<BeginReportEXENode>();   // starts the capture again
    WriteText("Emissions of 3 sources");
    CallWithText<SetReportTitleEXENode>("Emission Summary");
    CallWithText<SetReportFileNameEXENode>(ReportFile.GetPath().c_str());
    Make<EndReportEXENode>();
    WriteText("after");
    Make<SequenceEXENode>(9);
    Run();

    EXPECT_EQ(Output, "before after");
    const char* const Expected = "<section>\n<title> Emission Summary </title>\nEmissions of 3 sources\n</section>\n";
    ASSERT_EQ(FinishedReports().size(), 1u);
    EXPECT_EQ(FinishedReports().back().Title, "Emission Summary");
    EXPECT_EQ(FinishedReports().back().Text, Expected);
    EXPECT_EQ(ReportFile.ReadAll(), std::string(Expected) + "\n");

    // Without a running capture EndReport does nothing.
    Make<EndReportEXENode>();
    Run();
    EXPECT_EQ(FinishedReports().size(), 1u);
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMReportNodesTest, FormatOptionsOutlastTheReport)
{
    Make<BeginReportEXENode>();
    CallWithText<SetReportFileNameEXENode>(ReportFile.GetPath().c_str());
    CallWithText<SetReportFormatOptionsEXENode>("[WIDTH=5][PADCHAR=*]");
    WriteText("ab");
    Make<EndReportEXENode>();
    WriteText("cd");
    Make<SequenceEXENode>(6);
    Run();
    ASSERT_EQ(FinishedReports().size(), 1u);
    EXPECT_TRUE(FinishedReports().back().Text.Contains("\n***ab\n")) << FinishedReports().back().Text.GetChars();
    EXPECT_EQ(Output, "***cd");
}

TEST_F(TAMReportNodesTest, DumpTexts)
{
    EXPECT_EQ(DumpOfNode<BeginReportEXENode>(0), "Begin Report");
    EXPECT_EQ(DumpOfNode<EndReportEXENode>(0), "End Report");
    EXPECT_EQ(DumpOfNode<SetReportTitleEXENode>(1), "Set Report Title");
    EXPECT_EQ(DumpOfNode<SetReportFileNameEXENode>(1), "Set Report File Name");
    EXPECT_EQ(DumpOfNode<SetReportFormatOptionsEXENode>(1), "Set Report Format Options");
}

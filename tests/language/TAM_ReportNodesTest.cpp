#include "language/runtime/TAM_ControlNodes.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_ReportNodes.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/language/fakes/TAM_FakeHostServices.h"

namespace
{
// Pushes a statement that writes Text to the language's output.
void WriteText(const char* Text)
{
    Str(Text);
    Make<StringWriteEXENode>();
    Make<SequenceEXENode>(2);
}

// Pushes a built-in call of one String argument.
template <class Node>
void CallWithText(const char* Text)
{
    Str(Text);
    Make<Node>();
}
}

// The language's output goes to a text of the test's own; its formatting state is restored afterwards.
class TAMReportNodesTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        SavedSink = TAMGetOutputFormatter().GetSink();
        TAMSetOutputSink(HVCreateStringStreamSink(Output));
        TAMGetOutputFormatter().PushState();
    }
    void TearDown() override
    {
        TAMGetOutputFormatter().PopState();
        TAMSetOutputSink(SavedSink);
        RuntimeTest::TearDown();
    }

    HVString Output;
    HVStreamSink SavedSink;
};

TEST_F(TAMReportNodesTest, WritesBetweenBeginAndEndBecomeTheReportHandedToTheHost)
{
    const size_t Before = FakeGetFinishedReports().size();
    WriteText("before ");
    Make<BeginReportEXENode>();
    WriteText("discarded");
    Make<BeginReportEXENode>();   // starts the capture again
    WriteText("Emissions of 3 sources");
    CallWithText<SetReportTitleEXENode>("Emission Summary");
    CallWithText<SetReportFileNameEXENode>("summary.yam");
    Make<EndReportEXENode>();
    WriteText("after");
    Make<SequenceEXENode>(9);
    Run();

    EXPECT_EQ(Output, "before after");
    ASSERT_EQ(FakeGetFinishedReports().size(), Before + 1);
    const FakeReport& Report = FakeGetFinishedReports().back();
    EXPECT_EQ(Report.Title, "Emission Summary");
    EXPECT_EQ(Report.FileName, "summary.yam");
    EXPECT_EQ(Report.Text, "<section>\n<title> Emission Summary </title>\nEmissions of 3 sources\n</section>\n");

    // Without a running capture EndReport does nothing.
    Make<EndReportEXENode>();
    Run();
    EXPECT_EQ(FakeGetFinishedReports().size(), Before + 1);
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMReportNodesTest, FormatOptionsOutlastTheReport)
{
    Make<BeginReportEXENode>();
    CallWithText<SetReportFormatOptionsEXENode>("[WIDTH=5][PADCHAR=*]");
    WriteText("ab");
    Make<EndReportEXENode>();
    WriteText("cd");
    Make<SequenceEXENode>(5);
    Run();
    EXPECT_TRUE(FakeGetFinishedReports().back().Text.Contains("\n***ab\n")) << FakeGetFinishedReports().back().Text.GetChars();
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

// Program report output: capturing the language's output, the wrapped report section, report files with their
// generated names, the dialog display method with its hook, and failures to write.
#include "language/runtime/TAM_Report.h"

#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_SystemHooks.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/core/HV_Win32.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct HostReport
{
    std::string Title;
    std::string Text;
};

// Kept outside the fixture because the callbacks are free functions and have no test object to
// write to. SetUp empties both lists for each test.
std::vector<HostReport> WrittenReports;
std::vector<HostReport> DialogReports;

void KeepWrittenReport(const HVString& Title, const HVString& Text)
{
    WrittenReports.push_back({Title.GetChars(), Text.GetChars()});
}

void KeepDialogReport(const HVString& Title, const HVString& Text)
{
    DialogReports.push_back({Title.GetChars(), Text.GetChars()});
}

// Binary mode keeps line ends as they were written, so the comparisons are exact. A file that is
// missing reads as an empty text, which fails a comparison with expected contents.
std::string ReadFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// The names of the files in the current folder that match Pattern.
std::vector<std::string> FilesMatching(const char* Pattern)
{
    std::vector<std::string> Names;
    WIN32_FIND_DATAA Found;
    HANDLE Search = FindFirstFileA(Pattern, &Found);
    if (Search == INVALID_HANDLE_VALUE)
        return Names;
    // The first match comes with the search handle itself, so it is stored before the next one is
    // asked for.
    do
        Names.push_back(Found.cFileName);
    while (FindNextFileA(Search, &Found));
    FindClose(Search);
    return Names;
}

// Goes through the language's formatter, so the text lands in the capture while a report is open
// and in Log otherwise.
void Write(const char* Text)
{
    TAMGetOutputFormatter() << Text;
}
} // namespace

// Each test runs in an empty folder of its own, which is the current folder, with the language's output going to
// a text standing for the log and with the host's callbacks installed.
class TAMReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        // The process number keeps test programs that run at the same time out of each other's
        // folder.
        Folder = std::string(Temp) + "tam_report_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(Folder.c_str(), nullptr);
        GetCurrentDirectoryA(MAX_PATH, Temp);
        SavedFolder = Temp;
        SetCurrentDirectoryA(Folder.c_str());

        // Must be read before the sink is replaced, or TearDown would have nothing to restore.
        SavedSink = TAMGetOutputFormatter().GetSink();
        TAMSetOutputSink(HVCreateStringStreamSink(Log));
        WrittenReports.clear();
        DialogReports.clear();
        TAMSetReportWrittenCallback(&KeepWrittenReport);
        TAMSetReportDialogCallback(&KeepDialogReport);
    }
    // The order matters. A report still open is ended while the test folder is current, so that a
    // file it writes is removed with the others. The process then leaves the folder, since Windows
    // does not remove a current folder, and the files go first because RemoveDirectoryA takes only
    // an empty one.
    void TearDown() override
    {
        TAMEndReport();   // in case a test left a capture running
        TAMSetReportWrittenCallback(TAMReportCallback());
        TAMSetReportDialogCallback(TAMReportCallback());
        TAMSetOutputSink(SavedSink);
        SetCurrentDirectoryA(SavedFolder.c_str());
        for (const std::string& Name : FilesMatching((Folder + "\\*.*").c_str()))
            DeleteFileA((Folder + "\\" + Name).c_str());
        RemoveDirectoryA(Folder.c_str());
    }

    // The number N of the one "ReportN.yam" in the folder; 0 when there is none or more than one.
    static long OnlyGeneratedReportNumber()
    {
        const std::vector<std::string> Names = FilesMatching("Report*.yam");
        if (Names.size() != 1)
            return 0;
        // Skips the six letters of Report, and the conversion stops at the dot, so Report12.yam
        // gives 12.
        return std::stol(Names[0].substr(6));
    }

    std::string Folder;
    std::string SavedFolder;
    HVString Log;
    HVStreamSink SavedSink;
};

TEST_F(TAMReportTest, AReportWithoutANameGoesToTheNextNumberedFileAndToTheHost)
{
    Write("before\n");
    TAMBeginReport();
    Write("Emissions of 3 sources\n");
    TAMEndReport();
    Write("after\n");

    // SetUp does not reset the counter, so the number depends on the tests that ran before. It is
    // read from the folder, and later names are checked relative to it.
    const long First = OnlyGeneratedReportNumber();
    ASSERT_GT(First, 0);
    // A line end is added after the captured text even when it has one already, hence the blank
    // line before the closing tag. The file gets one more line end than the text given to the
    // host.
    const std::string Expected = "<section>\n<title> Untitled </title>\nEmissions of 3 sources\n\n</section>\n";
    EXPECT_EQ(ReadFile("Report" + std::to_string(First) + ".yam"), Expected + "\n");
    ASSERT_EQ(WrittenReports.size(), 1u);
    EXPECT_EQ(WrittenReports[0].Title, "Untitled");
    EXPECT_EQ(WrittenReports[0].Text, Expected);
    EXPECT_EQ(Log, "before\nafter\n");

    // A named report leaves the counter alone; the next unnamed one takes the next number.
    TAMBeginReport();
    TAMSetReportFileName("named.yam");
    TAMSetReportTitle("Costs");
    Write("total");
    TAMEndReport();
    EXPECT_EQ(ReadFile("named.yam"), "<section>\n<title> Costs </title>\ntotal\n</section>\n\n");
    // A report with no output at all still writes its file and takes a number.
    TAMBeginReport();
    TAMEndReport();
    EXPECT_EQ(ReadFile("Report" + std::to_string(First + 1) + ".yam"),
              "<section>\n<title> Untitled </title>\n\n</section>\n\n");
    EXPECT_EQ(FilesMatching("Report*.yam").size(), 2u);
    EXPECT_EQ(WrittenReports.size(), 3u);
    EXPECT_TRUE(DialogReports.empty());
}

// The gap at First + 3 is the point: the generator must take the first free number, not the one
// after the highest in the folder, which would be First + 5.
TEST_F(TAMReportTest, GeneratedNamesPassOverReportFilesThatAreThereAlready)
{
    TAMBeginReport();
    TAMEndReport();
    const long First = OnlyGeneratedReportNumber();
    ASSERT_GT(First, 0);
    // Files of an earlier run, and one the user keeps under such a name.
    for (long Number : {First + 1, First + 2, First + 4})
        std::ofstream("Report" + std::to_string(Number) + ".yam") << "kept";

    TAMBeginReport();
    Write("new");
    TAMEndReport();
    EXPECT_EQ(ReadFile("Report" + std::to_string(First + 3) + ".yam"),
              "<section>\n<title> Untitled </title>\nnew\n</section>\n\n");
    for (long Number : {First + 1, First + 2, First + 4})
        EXPECT_EQ(ReadFile("Report" + std::to_string(Number) + ".yam"), "kept");

    // A name the program gives is used as it is, over a file that is there.
    TAMBeginReport();
    TAMSetReportFileName("Report" + HVToString(First + 4, HVString()) + ".yam");
    TAMEndReport();
    EXPECT_NE(ReadFile("Report" + std::to_string(First + 4) + ".yam"), "kept");
}

TEST_F(TAMReportTest, TheTitleIsEscapedSoTheReportStaysWellFormed)
{
    TAMBeginReport();
    TAMSetReportTitle("Costs & <Savings>");
    TAMSetReportFileName("escaped.yam");
    TAMEndReport();
    EXPECT_EQ(ReadFile("escaped.yam"), "<section>\n<title> Costs &amp; &lt;Savings&gt; </title>\n\n</section>\n\n");
    ASSERT_EQ(WrittenReports.size(), 1u);
    // The host receives the title as the program set it; only the text of the report carries the
    // escaped form.
    EXPECT_EQ(WrittenReports[0].Title, "Costs & <Savings>");
}

// A second begin drops the title, the file name, the display method and the text gathered so far.
// The discarded text does not go to the log either, and just one report reaches the host.
TEST_F(TAMReportTest, BeginningAgainDiscardsTheCaptureAndRestoresTheDefaults)
{
    TAMBeginReport();
    TAMSetReportTitle("First");
    TAMSetReportFileName("first.yam");
    EXPECT_EQ(TAMReportDisplayMethodHook(1), 1);
    Write("discarded");
    TAMBeginReport();
    TAMSetReportFileName("second.yam");
    Write("kept");
    TAMEndReport();

    EXPECT_TRUE(FilesMatching("first.yam").empty());
    EXPECT_EQ(ReadFile("second.yam"), "<section>\n<title> Untitled </title>\nkept\n</section>\n\n");
    // A negative value asks for the current method without setting it, and 0 shows that the dialog
    // method chosen before the second begin is gone.
    EXPECT_EQ(TAMReportDisplayMethodHook(-1), 0);
    EXPECT_EQ(Log, "");

    // Ending again, or ending without a report, changes nothing.
    TAMEndReport();
    Write("log");
    EXPECT_EQ(Log, "log");
    EXPECT_EQ(WrittenReports.size(), 1u);
}

TEST_F(TAMReportTest, AnEmptyTitleGivesTheGenericTitle)
{
    TAMBeginReport();
    TAMSetReportTitle("");
    TAMSetReportFileName("empty.yam");
    TAMEndReport();
    EXPECT_EQ(ReadFile("empty.yam"), "<section>\n<title>Report</title>\n\n</section>\n\n");
    ASSERT_EQ(WrittenReports.size(), 1u);
    EXPECT_EQ(WrittenReports[0].Title, "");
}

// In this mode the title goes to the host separately, and the text holds the generic title
// instead. The file name is set here to show that it has no effect while a dialog callback is
// installed.
TEST_F(TAMReportTest, TheDialogMethodShowsTheReportAndWritesNoFile)
{
    TAMBeginReport();
    EXPECT_EQ(TAMReportDisplayMethodHook(1), 1);
    TAMSetReportTitle("Stack Summary");
    TAMSetReportFileName("dialog.yam");
    Write("3 stacks\n");
    TAMEndReport();

    ASSERT_EQ(DialogReports.size(), 1u);
    EXPECT_EQ(DialogReports[0].Title, "Stack Summary");
    EXPECT_EQ(DialogReports[0].Text, "<section>\n<title>Report</title>\n3 stacks\n\n</section>\n");
    EXPECT_TRUE(WrittenReports.empty());
    EXPECT_TRUE(FilesMatching("*.yam").empty());
}

TEST_F(TAMReportTest, WithoutADialogTheDialogMethodWritesTheFileSoNothingIsLost)
{
    // An empty callback stands for a host without a dialog. The report then goes to the named file
    // and to the other callback, but its text keeps the generic title of the dialog method.
    TAMSetReportDialogCallback(TAMReportCallback());
    TAMBeginReport();
    TAMReportDisplayMethodHook(1);
    TAMSetReportFileName("batch.yam");
    Write("text");
    TAMEndReport();
    EXPECT_EQ(ReadFile("batch.yam"), "<section>\n<title>Report</title>\ntext\n</section>\n\n");
    EXPECT_EQ(WrittenReports.size(), 1u);
}

TEST_F(TAMReportTest, TheDisplayMethodHookQueriesSetsAndRefuses)
{
    struct Row
    {
        long Value;
        long Result;
    };
    // The rows share one state, so their order counts. 1 selects the dialog method, and 2 is
    // refused and leaves it at 1. 0 goes back to files, and the large value is refused and leaves
    // it at 0. Negative values just report the current method.
    const Row Rows[] = {{1, 1}, {-1, 1}, {2, 1}, {-7, 1}, {0, 0}, {3320395, 0}, {-1, 0}};
    for (const Row& R : Rows)
        EXPECT_EQ(TAMReportDisplayMethodHook(R.Value), R.Result) << R.Value;

    // Registered with the system hooks at stage 3 only.
    TAMUnregisterSystemHook(TAMReportDisplayMethodHookKey);
    TAMReportStageCallback(2);
    EXPECT_EQ(TAMFindSystemHook(TAMReportDisplayMethodHookKey), nullptr);
    TAMReportStageCallback(3);
    EXPECT_EQ(TAMFindSystemHook(TAMReportDisplayMethodHookKey), &TAMReportDisplayMethodHook);
    TAMUnregisterSystemHook(TAMReportDisplayMethodHookKey);
}

TEST_F(TAMReportTest, AFileThatCannotBeWrittenFailsWithTheCaptureEnded)
{
    TAMBeginReport();
    // The folder named missing is not created, so the file cannot be opened.
    TAMSetReportFileName(HVString((Folder + "\\missing\\report.yam").c_str()));
    Write("lost");
    EXPECT_THROW(TAMEndReport(), HVException);
    EXPECT_TRUE(WrittenReports.empty());
    // The capture must be closed although the write failed. Otherwise this text would vanish into
    // the failed report, and Log would stay empty.
    Write("log");
    EXPECT_EQ(Log, "log");
}

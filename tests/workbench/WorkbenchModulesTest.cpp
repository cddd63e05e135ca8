// The workbench's modules in process: what the command line names at start-up, the shell's screen check, the about
// box's texts, the units conversion dialog's calculation and its errors, the CRC that decides when the Reports
// menu is rebuilt, and the stamp that tells when the case's file was changed by another program.
#include "workbench/TAMGUI_Application.h"
#include "workbench/TAMGUI_CaseFileStamp.h"
#include "workbench/TAMGUI_ProcessCommandStreamProgressDialogBox.h"
#include "workbench/TAMGUI_UnitsConversionDialogBox.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_CoreServices.h"

#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"
#include "lib/controls/HVF_StoredAttributeTextEditGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"

#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WorkbenchStartup, TheFinalArgumentIsTheProgramListUnlessItIsAReport)
{
    struct Case
    {
        const char* Argument;
        bool OpenAsReport;
        const char* ProgramList;
        const char* Report;
    };
    const Case Cases[] = {
        {"tamgui.gam", false, "tamgui.gam", ""},
        {"Plant.gam", false, "Plant.gam", ""},
        {"Case.yam", false, "tamgui.gam", "Case.yam"},
        // The extension test is case-sensitive.
        {"Case.YAM", false, "Case.YAM", ""},
        {"Case.txt", true, "tamgui.gam", "Case.txt"},
        {"reports\\Case.yam", false, "tamgui.gam", "reports\\Case.yam"},
    };
    for (const Case& C : Cases)
    {
        const TAMGUI_StartupFiles Files = TAMGUI_ChooseProgramListOrReport(C.Argument, C.OpenAsReport);
        EXPECT_EQ(Files.ProgramListFileName, HVString(C.ProgramList)) << C.Argument;
        EXPECT_EQ(Files.ReportFileName.GetName(), HVString(C.Report)) << C.Argument;
    }
}

// What the about box says, by what the model has set of its texts: its own short name titles the box; with a
// version, the heading and a line of its own name it; the workbench's own line always ends the box.
TEST(WorkbenchShell, TheAboutBoxTakesTheTextsTheModelHasSet)
{
    HVFRefreshMetrics();
    // Metrics of the test's own, so that no default metrics object comes to stay for the tests after it.
    HVFApplicationMetrics Metrics;
    const std::string Name = Metrics.GetApplicationName().GetChars();
    const std::string WorkbenchLine = Name + " : Version " + Metrics.GetVersionText().GetChars() + ", Build " +
                                      std::to_string(Metrics.GetBuildNumber());
    const std::string FrameworkHeading = Name + " " + Metrics.GetVersionText().GetChars();
    struct Case
    {
        const char* ShortName;
        const char* LongName;
        const char* Version;
        const char* Build;
        std::string Title;
        std::string Heading;
        std::string Description;
        std::vector<std::string> Lines;
    };
    const Case Cases[] = {
        {"", "", "", "", "About " + Name, FrameworkHeading, Metrics.GetShortDescription().GetChars(),
         {"", WorkbenchLine}},
        {"Kiln", "", "", "", "About Kiln", FrameworkHeading, Metrics.GetShortDescription().GetChars(),
         {"", WorkbenchLine}},
        {"Kiln", "Kiln Adviser", "3.1", "", "About Kiln", "Kiln 3.1", "Kiln Adviser",
         {"", "Kiln : Version 3.1", WorkbenchLine}},
        {"Kiln", "Kiln Adviser", "3.1", "77", "About Kiln", "Kiln 3.1", "Kiln Adviser",
         {"", "Kiln : Version 3.1, Build 77", WorkbenchLine}},
    };
    for (const Case& C : Cases)
    {
        TAMApplicationShortName = C.ShortName;
        TAMApplicationLongName = C.LongName;
        TAMApplicationVersion = C.Version;
        TAMApplicationBuild = C.Build;
        TAMGUIAboutDialogBox About;
        About.Cust_PrepareToOpen();
        EXPECT_EQ(About.GetTitle().GetChars(), C.Title) << C.ShortName;
        EXPECT_EQ(About.GetTitleText().GetChars(), C.Heading) << C.ShortName;
        EXPECT_EQ(About.GetDescriptionText().GetChars(), C.Description) << C.ShortName;
        ColumnGlyph Column(HVFAlignStart);
        About.AddInformationLines(&Column);
        std::vector<std::string> Lines;
        for (Glyph* Line = Column.GetFirstChild(); Line; Line = Line->GetNextSibling())
            if (auto* Label = dynamic_cast<StoredLabelGlyph*>(Line))
                Lines.push_back(Label->GetText().GetChars());
        EXPECT_EQ(Lines, C.Lines) << C.ShortName;
    }
    TAMApplicationShortName = TAMApplicationLongName = TAMApplicationVersion = TAMApplicationBuild = HVString();
}

TEST(WorkbenchShell, TheScreenCheckNamesTheActualSize)
{
    const std::string Message = TAMGUI_ScreenTooSmallMessage(799, 600).GetChars();
    EXPECT_EQ(Message.rfind("Your current screen size of 799 x 600 pixels is too small.  The minimum screen size "
                            "necessary to run the DRO is 800 x 600 pixels.",
                            0),
              0u);
}

TEST(WorkbenchReportsMenu, TheListCRCCoversEveryStringInOrder)
{
    auto List = [](std::initializer_list<const char*> Strings) {
        auto* Reference = new HVAccumulatingIteratorReference<HVString>;
        for (const char* S : Strings)
            Reference->Append(S);
        return HVReadOnlyIterator<HVString>(Reference);
    };
    EXPECT_EQ(TAMGUI_GetReportListCRC(List({})), 0u);
    HVCRCHasher Hasher;
    Hasher.Add(HVString("A0B1"));
    EXPECT_EQ(TAMGUI_GetReportListCRC(List({"A", "0", "B", "1"})), Hasher.GetCRC());
    EXPECT_NE(TAMGUI_GetReportListCRC(List({"A", "0", "B", "1"})), TAMGUI_GetReportListCRC(List({"B", "0", "A", "1"})));
}

class UnitsConversionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TAMLoadUnitsDatabase(); }
    void SetUp() override
    {
        HVFRefreshMetrics();
        HVFSetUnattendedMode(true);
        TAMGUI_GetRememberedUnitsTexts() = TAMGUI_RememberedUnitsTexts();
    }
    void TearDown() override { HVFSetUnattendedMode(false); }

    // The error boxes are logged in the application's name: metrics of the test's own, so that no default metrics
    // object comes to stay for the tests after it.
    HVFApplicationMetrics Metrics;

    static HVString Convert(const char* Amount, const char* Top, const char* Bottom)
    {
        UnitsConversionDialogBox Dialog;
        Dialog.GetAmountField()->SetText(Amount);
        Dialog.GetTopUnitsField()->SetText(Top);
        Dialog.GetBottomUnitsField()->SetText(Bottom);
        Dialog.Convert();
        return Dialog.GetResultField()->GetText();
    }
};

TEST_F(UnitsConversionTest, ConvertsTheAmountAndRemembersTheTexts)
{
    EXPECT_EQ(Convert("2", "meters", "feet"), HVString("6.56168"));
    const TAMGUI_RememberedUnitsTexts& Texts = TAMGUI_GetRememberedUnitsTexts();
    EXPECT_EQ(Texts.Amount, HVString("2"));
    EXPECT_EQ(Texts.TopUnits, HVString("meters"));
    EXPECT_EQ(Texts.Result, HVString("6.56168"));
    EXPECT_EQ(Texts.BottomUnits, HVString("feet"));
    // The next opening starts where this one ended.
    UnitsConversionDialogBox Next;
    EXPECT_EQ(Next.GetResultField()->GetText(), HVString("6.56168"));
}

TEST_F(UnitsConversionTest, TextsThatCannotBeConvertedLeaveTheResultAsItWas)
{
    // Each error shows its box (logged, unattended) and changes nothing.
    struct Case
    {
        const char* Amount;
        const char* Top;
        const char* Bottom;
    };
    const Case Cases[] = {{"", "meters", "feet"},
                          {"1.0x", "meters", "feet"},
                          {"1.0", "meters", "seconds"},
                          {"1.0", "no such unit", "feet"},
                          {"1.0", "meters", "no such unit"}};
    for (const Case& C : Cases)
        EXPECT_EQ(Convert(C.Amount, C.Top, C.Bottom), HVString("3.28084")) << C.Amount << " " << C.Top;
    EXPECT_EQ(TAMGUI_GetRememberedUnitsTexts().Amount, HVString("1.0"));
}

// Sets the file's last write time, as a program that writes the file within one tick of the clock would leave it.
void SetLastWriteTime(const std::string& Path, const FILETIME& Time)
{
    HANDLE File = CreateFileA(Path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(File, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(File, nullptr, nullptr, &Time));
    CloseHandle(File);
}

// The stamp of the case's file tells every change another program makes of the file's bytes: of the bytes alone
// (the size and the time as they were), of the size; and none where there is none. A file only touched, or put back
// as a copy of itself at another time, is the file that was read. A file that is gone has the stamp of no file.
TEST(CaseFileStamp, TellsEveryChangeOfTheFilesBytesAndNoneOfItsTimeAlone)
{
    // A name of this run's own: two runs of the tests side by side share the folder.
    const std::string Path = "stamped-case-" + std::to_string(GetCurrentProcessId()) + ".nam";
    const std::string Original = "{setvar PlantName {Old Works}}\n";
    WriteFile(Path, Original);
    const HVFileName Name(Path.c_str());
    const TAMGUI_CaseFileStamp Read = TAMGUI_CaseFileStamp::Take(Name);
    ASSERT_TRUE(Read.IsOfAFile());
    EXPECT_TRUE(TAMGUI_CaseFileStamp::Take(Name) == Read);
    WIN32_FILE_ATTRIBUTE_DATA Attributes;
    ASSERT_TRUE(GetFileAttributesExA(Path.c_str(), GetFileExInfoStandard, &Attributes));
    const FILETIME Written = Attributes.ftLastWriteTime;
    FILETIME Later = Written;
    Later.dwLowDateTime += 10000000;
    if (Later.dwLowDateTime < Written.dwLowDateTime)
        ++Later.dwHighDateTime;

    struct Change
    {
        const char* What;
        std::string Bytes;
        FILETIME Time;
        bool Changed;
    };
    const Change Changes[] = {{"the bytes alone", "{setvar PlantName {New Works}}\n", Written, true},
                              {"the size", "{setvar PlantName {Newer Works}}\n", Written, true},
                              {"the time alone", Original, Later, false}};
    for (const Change& C : Changes)
    {
        WriteFile(Path, C.Bytes);
        SetLastWriteTime(Path, C.Time);
        EXPECT_EQ(TAMGUI_CaseFileStamp::Take(Name) != Read, C.Changed) << C.What;
        // Put back as it was, it is the file that was read.
        WriteFile(Path, Original);
        SetLastWriteTime(Path, Written);
        EXPECT_TRUE(TAMGUI_CaseFileStamp::Take(Name) == Read) << C.What;
    }

    // Read whole once, as a case is opened: the bytes, and the stamp of those very bytes.
    HVString Bytes;
    EXPECT_TRUE(TAMGUI_CaseFileStamp::Read(Name, Bytes) == Read);
    EXPECT_EQ(Bytes, HVString(Original.c_str()));

    // A file larger than a text holds is refused before it is read, not read short.
    HANDLE File = CreateFileA(Path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(File, INVALID_HANDLE_VALUE);
    LARGE_INTEGER Size;
    Size.QuadPart = 1LL << 31;
    EXPECT_TRUE(SetFilePointerEx(File, Size, nullptr, FILE_BEGIN) and SetEndOfFile(File));
    CloseHandle(File);
    try
    {
        TAMGUI_CaseFileStamp::Read(Name, Bytes);
        ADD_FAILURE() << "a file of 2 GB was read";
    }
    catch (const HVException& Refusal)
    {
        EXPECT_EQ(Refusal.GetTitle(), HVString("File too large"));
    }

    ASSERT_TRUE(DeleteFileA(Path.c_str()));
    EXPECT_FALSE(TAMGUI_CaseFileStamp::Take(Name).IsOfAFile());
    EXPECT_THROW(TAMGUI_CaseFileStamp::Read(Name, Bytes), HVException);
}

} // namespace

/*
 * Checks which sheets a page choice yields and that a range chosen in the print dialog reaches the
 * printer. The table test passes page numbers counted from 1 through Sheets and expects indices
 * counted from 0. The printer test prints five one-page paragraphs while a PageRangeUser answers
 * the dialog, then inspects the PostScript job that arrives, and is skipped without a test print
 * server.
 */
#include "lib/documents/HVFO_PrintDocument.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Printer.h"

#include "tests/support/PrintServerTestSupport.h"

#include "HVFO_LayoutTestSupport.h"

#include <string>
#include <vector>

namespace
{
HVArray<long> Numbers(std::initializer_list<long> Values)
{
    HVArray<long> Array(static_cast<int>(Values.size()));
    int i = 0;
    for (long Value : Values)
        Array[i++] = Value;
    return Array;
}

std::vector<long> Sheets(int RangeChoice, int First, int Last, const HVArray<long>& Selected, int NumPages)
{
    return HVFO_GetPagesToPrint(RangeChoice, First, Last, Selected.GetReadOnlyIterator(Selected.GetLength()),
                                NumPages);
}

// A user who chooses pages From to To of the default printer in the Print dialog.
class PageRangeUser : public ScriptedPrintUser
{
public:
    // From and To are captured by value, so the scripted answer does not depend on the
    // constructor's parameters still existing.
    PageRangeUser(int From, int To)
        : ScriptedPrintUser([From, To](PRINTDLGA& Dialog) {
              EXPECT_TRUE(Dialog.Flags & PD_RETURNDC);
              EXPECT_FALSE(Dialog.Flags & PD_NOPAGENUMS) << "the dialog offers page ranges";
              EXPECT_TRUE(Dialog.Flags & PD_NOSELECTION) << "a document without selected pages offers no selection";
              // Without this flag the dialog's answer would not stand for a page range, and the
              // two page fields would not count.
              Dialog.Flags |= PD_PAGENUMS;
              Dialog.nFromPage = static_cast<WORD>(From);
              Dialog.nToPage = static_cast<WORD>(To);
          })
    {
    }
};

} // namespace

TEST(HVFO_PrintDocument, SheetsShowTheChosenPagesInOrder)
{
    struct Case
    {
        const char* What;
        int RangeChoice;
        int First;
        int Last;
        HVArray<long> Selected;
        int NumPages;
        std::vector<long> Pages;
    };
    // For example, 9 to 3 of 7 pages is turned into 3 to 9, cut to 3 to 7, and comes out as
    // indices 2 to 6.
    const Case Cases[] = {
        {"all pages", rcAllPages, -1, -1, Numbers({}), 7, {0, 1, 2, 3, 4, 5, 6}},
        {"a range beyond the end is clamped", rcPageRange, 5, 20, Numbers({}), 7, {4, 5, 6}},
        {"a range backwards is put in order", rcPageRange, 9, 3, Numbers({}), 7, {2, 3, 4, 5, 6}},
        {"a range before the start", rcPageRange, -3, 2, Numbers({}), 7, {0, 1}},
        // A selected page beyond the document prints as a blank sheet.
        {"a selection in its own order", rcSelection, -1, -1, Numbers({4, 2, 9}), 5, {3, 1, 8}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Sheets(C.RangeChoice, C.First, C.Last, C.Selected, C.NumPages), C.Pages) << C.What;
}

// Needs the test print server (scripts/print-server.sh), whose default queue writes each job to a file.
TEST(HVFO_PrintDocument, APageRangeArrivesAtThePrinterAsThoseSheets)
{
    const char* Output = GetTestPrintOutput();
    if (Output == nullptr)
        GTEST_SKIP() << "no test print server: scripts/print-server.sh starts one";
    // Must come before printing, or a job left from an earlier run could be taken for this one.
    ForgetPrintedJob(Output);

    // Five pages, each paragraph on a page of its own.
    std::string Blocks;
    for (int Page = 1; Page <= 5; ++Page)
        Blocks += "<hvfo_para block_break_before='page'>Page " + std::to_string(Page) + "</hvfo_para>";
    HVFreeStoredPrinterSettings();
    {
        // The scripted user has to be in scope while the document prints.
        PageRangeUser User(2, 3);
        HVFO_PrintDocument(MakeDocument(OneSection(Blocks), "Printed range"), HVFO_PrintDocumentOptions());
        EXPECT_EQ(User.PagesStarted, 2);
    }
    HVFreeStoredPrinterSettings();

    const std::string Printed = WaitForPrintedJob(Output);
    ASSERT_NE(Printed.find("%%EOF"), std::string::npos) << "no complete print job arrived in " << Output;
    EXPECT_NE(Printed.find("%%Title: Printed range"), std::string::npos);
    // The colon in the prefix keeps the "%%Pages:" line out of the count.
    EXPECT_EQ(CountLinesStartingWith(Printed, "%%Page: "), 2);
    EXPECT_NE(Printed.find("%%Pages: 2"), std::string::npos);
}

/*
 * Checks page layout, print jobs and the printer dialogs, first as plain arithmetic, then against
 * a fake printer, and last against the system's own printing. The fixture installs the fake
 * through HVSetPrintingServices and clears the stored printer settings around each test, since
 * printer and margins otherwise carry over from one call to the next. The fake appends the job and
 * context calls it receives to one string, so a test can compare their exact order. A job ends
 * when its last HVPrinterDocument goes away, which is why many tests put it in an inner scope. The
 * two system tests skip themselves when the machine does not suit them.
 */
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Printer.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/PrintServerTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace {

// A letter-sized page at 600 dots per inch whose printable area starts a quarter inch in.
HVPrinterDeviceFigures LetterAt600Dpi()
{
    // The sizes are whole millimetres, so 8 inches is 203 rather than 203.2. One horizontal unit
    // is therefore 203 / 4800 mm, and the expected paper width is 5100 x 203 / 4800 = 215.6875 mm,
    // not 215.9.
    HVPrinterDeviceFigures Figures;
    Figures.HorizontalSize = 203;
    Figures.VerticalSize = 267;
    Figures.HorizontalResolution = 4800;
    Figures.VerticalResolution = 6300;
    Figures.PhysicalWidth = 5100;
    Figures.PhysicalHeight = 6600;
    Figures.PhysicalOffsetX = 150;
    Figures.PhysicalOffsetY = 150;
    return Figures;
}

// The order is left, right, top, bottom, unlike a Windows RECT, which has left, top, right,
// bottom. In these tests Units is 4 for thousandths of an inch and 8 for hundredths of a
// millimetre.
HVPrinterMargins Margins(int Left, int Right, int Top, int Bottom, int Units)
{
    HVPrinterMargins M;
    M.Left = Left;
    M.Right = Right;
    M.Top = Top;
    M.Bottom = Bottom;
    M.Units = Units;
    return M;
}

// Device units are whole numbers and must match exactly; the overload for doubles allows a small
// difference.
void ExpectRectangle(const HVRectangleInt32& R, long X, long Y, long Width, long Height)
{
    EXPECT_EQ(R, HVRectangleInt32(X, Y, Width, Height))
        << "(" << R.Origin.X << ", " << R.Origin.Y << ", " << R.Extent.X << ", " << R.Extent.Y << ")";
}

void ExpectRectangle(const HVRectangleDouble& R, double X, double Y, double Width, double Height)
{
    // The expected millimetres are written as rounded decimals, so an exact comparison would fail.
    EXPECT_NEAR(R.Origin.X, X, 1e-6);
    EXPECT_NEAR(R.Origin.Y, Y, 1e-6);
    EXPECT_NEAR(R.Extent.X, Width, 1e-6);
    EXPECT_NEAR(R.Extent.Y, Height, 1e-6);
}

// The HVException that Action throws, if any.
template <class Action> std::optional<HVException> Thrown(Action&& Run)
{
    // An exception of an unrelated type is not caught here and fails the calling test.
    try
    {
        Run();
    }
    catch (const HVException& E)
    {
        // Returns a copy, so the caller can examine the exception after the handler has ended.
        return E;
    }
    return std::nullopt;
}

// Tells a cancelled operation from one that finished; an unrelated exception passes through and
// fails the test.
template <class Action> bool Cancels(Action&& Run)
{
    try
    {
        Run();
    }
    catch (const HVCancelCurrentOperationException&)
    {
        return true;
    }
    return false;
}

} // namespace

// ---- The page arithmetic ------------------------------------------------------------------------------------------

TEST(HVPrinterPageMetrics, AreasInsideTheMargins)
{
    // Margins in thousandths of an inch: left 1000 gives ceil(1000 x 4800 x 0.0254 / 203) = 601 device units,
    // 451 from the printable area's edge.
    const HVCurrentPrinterInfoType Info =
        HVComputePrinterPageMetrics(LetterAt600Dpi(), Margins(1000, 500, 750, 1000, 4));
    // Paper size is the physical units times the millimetres per unit of the printable area, so it
    // carries the rounding of the device's millimetre sizes.
    EXPECT_NEAR(Info.PageSize.X, 215.6875, 1e-9);
    EXPECT_NEAR(Info.PageSize.Y, 279.7142857, 1e-6);
    // Margins round up to whole units: right 301, top 450, bottom 600. The width is 5100 - 601 -
    // 301 - 1 = 4197 and the height 6600 - 450 - 600 - 1 = 5549; the top is 450 - 150 = 300 from
    // the printable edge.
    ExpectRectangle(Info.OddPageAreaInDeviceUnits, 451, 300, 4197, 5549);
    // On even pages left and right change places: 301 - 150 = 151, with the same width.
    ExpectRectangle(Info.EvenPageAreaInDeviceUnits, 151, 300, 4197, 5549);
    // Millimetres, Y up from the bottom of the paper.
    ExpectRectangle(Info.OddPageAreaInMillimetres, 25.417291667, 25.470952381, 177.498125, 235.171904762);
    // X is measured from the paper's edge, not the printable one: 301 x 203 / 4800 = 12.73. Y is
    // the distance from the paper's bottom to the area's lower edge, 601 x 267 / 6300 = 25.47.
    ExpectRectangle(Info.EvenPageAreaInMillimetres, 12.729791667, 25.470952381, 177.498125, 235.171904762);

    // The same left margin in hundredths of a millimetre.
    EXPECT_EQ(HVComputePrinterPageMetrics(LetterAt600Dpi(), Margins(2540, 0, 0, 0, 8)).OddPageAreaInDeviceUnits
                  .Origin.X,
              451);
}

TEST(HVPrinterPageMetrics, AreasStayOnThePrintableArea)
{
    // Margins never set: the paper less one unit, cut to the printable area.
    const HVCurrentPrinterInfoType Info = HVComputePrinterPageMetrics(LetterAt600Dpi(), HVPrinterMargins());
    // Without margins the area starts at -150 and is 5099 wide, so it ends at 4949; cutting it to
    // the printable area leaves 0 to 4800.
    ExpectRectangle(Info.OddPageAreaInDeviceUnits, 0, 0, 4800, 6300);
    ExpectRectangle(Info.EvenPageAreaInDeviceUnits, 0, 0, 4800, 6300);
    // 6450 is the printable area's lower edge measured from the top of the paper, 150 + 6300;
    // taking it from the paper height turns Y upwards.
    ExpectRectangle(Info.OddPageAreaInMillimetres, 150 * 203.0 / 4800, 279.7142857142857 - 6450 * 267.0 / 6300,
                    203, 267);

    // Exchanging the margins can push the even area off the printable area's edge.
    const HVCurrentPrinterInfoType Mirrored =
        HVComputePrinterPageMetrics(LetterAt600Dpi(), Margins(1000, 0, 0, 0, 4));
    // The right edge, 4949, is cut to 4800, leaving 4800 - 451 = 4349.
    ExpectRectangle(Mirrored.OddPageAreaInDeviceUnits, 451, 0, 4349, 6300);
    // With the margins exchanged the area runs from -150 to 4348; only the left is cut, so the
    // width is one unit less than on odd pages.
    ExpectRectangle(Mirrored.EvenPageAreaInDeviceUnits, 0, 0, 4348, 6300);
}

TEST(HVPrinterPageMetrics, DeviceWithoutPrintableSizeIsAnError)
{
    HVPrinterDeviceFigures Figures = LetterAt600Dpi();
    // The conversion from margins to device units divides by this size, so zero has to be refused
    // first.
    Figures.HorizontalSize = 0;
    std::optional<HVException> E = Thrown([&] { HVComputePrinterPageMetrics(Figures, HVPrinterMargins()); });
    // Stops the test here when nothing was thrown, because the next line dereferences E.
    ASSERT_TRUE(E);
    EXPECT_EQ(E->GetTitle(), "Cannot use printer");
}

TEST(HVPrinterPrintOptions, Defaults)
{
    // Each call returns the same object, so a change made here would be seen by later users of the
    // defaults; the test only reads it.
    HVPrinterPrintOptions& Options = HVGetDefaultPrintOptions();
    EXPECT_EQ(&Options, &HVGetDefaultPrintOptions());
    EXPECT_EQ(Options.GetRangeChoice(), rcAllPages);
    EXPECT_FALSE(Options.IsSelectionAllowed());
    EXPECT_FALSE(Options.IsPageRangeAllowed());
    EXPECT_FALSE(Options.IsMirrorMargins());
    // -1 stands for a page that is not set; the Print dialog then shows 1 for the first and 9999
    // for the last.
    EXPECT_EQ(Options.GetFirstPage(), -1);
    EXPECT_EQ(Options.GetLastPage(), -1);
}

// ---- Jobs and dialogs, on a printer of the test's own ------------------------------------------------------------

namespace {

// What the user does in a dialog: the dialog structure is filled as the user leaves it; false cancels.
using PrintDialogAnswer = std::function<bool(PRINTDLGA&)>;
using PageSetupAnswer = std::function<bool(PAGESETUPDLGA&)>;

// A printer on a memory device context, with fixed device figures; it records what the module asks of it.
class FakePrinter : public HVPrintingServices
{
public:
    bool IsAnyPrinterInstalled() override { return Installed; }

    BOOL PrintDlg(PRINTDLGA& Dialog) override
    {
        ++NumPrintDialogs;
        // Copied before the answer changes the structure, so tests see what the module passed in,
        // not what the user left. Handles are copied as values, not the memory behind them.
        PrintDialogSeen = Dialog;
        // An empty function means that the user accepts the dialog as it stands.
        if (PrintDialog and not PrintDialog(Dialog))
            return FALSE;
        ChoosePrinter(Dialog.hDevMode, Dialog.hDevNames);
        // A context is handed back only on request. Jobs started through the dialog therefore show
        // no CreateDC in Calls, while silent requests for the default printer do.
        if (Dialog.Flags & PD_RETURNDC)
            Dialog.hDC = NewContext();
        return TRUE;
    }

    BOOL PageSetupDlg(PAGESETUPDLGA& Dialog) override
    {
        ++NumPageSetupDialogs;
        // As with the Print dialog, this keeps the structure as it was on entry.
        PageSetupSeen = Dialog;
        if (PageSetup and not PageSetup(Dialog))
            return FALSE;
        ChoosePrinter(Dialog.hDevMode, Dialog.hDevNames);
        return TRUE;
    }

    HDC CreateDC(const char* Driver, const char* Device, const DEVMODEA* Settings) override
    {
        // Records whether settings were passed, not what they hold.
        Calls += std::string("CreateDC(") + Driver + ", " + Device + (Settings ? ", settings) " : ") ");
        return NewContext();
    }
    HDC CreateIC(const char* Driver, const char* Device, const DEVMODEA* Settings) override
    {
        Calls += std::string("CreateIC(") + Driver + ", " + Device + (Settings ? ", settings) " : ") ");
        return NewContext();
    }
    void DeleteDC(HDC hDC) override
    {
        // The call is recorded first; the global function is then named with its scope, since an
        // unqualified DeleteDC would call this method again.
        Calls += "DeleteDC ";
        ::DeleteDC(hDC);
    }
    // Ignores the context, so a test can change the layout by assigning to Figures beforehand.
    HVPrinterDeviceFigures GetDeviceFigures(HDC) override { return Figures; }
    void StartDoc(HDC, const DOCINFOA& Document) override
    {
        // Throws before anything is recorded, so a failed start leaves no StartDoc in Calls.
        if (FailStartDoc)
            throw HVException("Function StartDoc failed.", "The spooler is not running.");
        EXPECT_EQ(Document.cbSize, static_cast<int>(sizeof(DOCINFOA)));
        EXPECT_EQ(Document.lpszOutput, nullptr);
        Calls += std::string("StartDoc(") + Document.lpszDocName + ") ";
    }
    void StartPage(HDC) override { Calls += "StartPage "; }
    void EndPage(HDC) override { Calls += "EndPage "; }
    void EndDoc(HDC) override { Calls += "EndDoc "; }
    void AbortDoc(HDC) override { Calls += "AbortDoc "; }

    // The defaults describe a working printer whose dialogs are accepted unchanged; a test sets
    // just what it wants to differ.
    bool Installed = true;
    bool FailStartDoc = false;
    HVPrinterDeviceFigures Figures = LetterAt600Dpi();
    PrintDialogAnswer PrintDialog;
    PageSetupAnswer PageSetup;
    int NumPrintDialogs = 0;
    int NumPageSetupDialogs = 0;
    PRINTDLGA PrintDialogSeen = {};
    PAGESETUPDLGA PageSetupSeen = {};
    // Each entry ends with a space, so the expected strings do too.
    std::string Calls;

private:
    // A memory context needs no printer or driver. It is a real context that the module has to
    // give back through DeleteDC.
    static HDC NewContext() { return ::CreateCompatibleDC(nullptr); }

    // A dialog that comes back without a printer chose the test printer.
    static void ChoosePrinter(HGLOBAL& DevMode, HGLOBAL& DevNames)
    {
        // A printer passed in is kept, as a real dialog would keep the current choice; allocating
        // again would lose the handle.
        if (DevNames != nullptr)
            return;
        const char Driver[] = "TestDriver";
        const char Device[] = "Test Printer";
        const char Port[] = "FILE:";
        // The block is a DEVNAMES header followed by three strings, each sizeof including the
        // closing zero.
        const size_t Size = sizeof(DEVNAMES) + sizeof Driver + sizeof Device + sizeof Port;
        DevNames = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, Size);
        auto* Names = static_cast<DEVNAMES*>(::GlobalLock(DevNames));
        char* Text = reinterpret_cast<char*>(Names);
        Names->wDriverOffset = sizeof(DEVNAMES);
        // Offsets count characters from the start of the block. With an 8-byte header the driver
        // is at 8, the device at 8 + 11 = 19 and the port at 19 + 13 = 32.
        Names->wDeviceOffset = static_cast<WORD>(Names->wDriverOffset + sizeof Driver);
        Names->wOutputOffset = static_cast<WORD>(Names->wDeviceOffset + sizeof Device);
        std::memcpy(Text + Names->wDriverOffset, Driver, sizeof Driver);
        std::memcpy(Text + Names->wDeviceOffset, Device, sizeof Device);
        std::memcpy(Text + Names->wOutputOffset, Port, sizeof Port);
        ::GlobalUnlock(DevNames);
        // An all-zero DEVMODEA is enough here: its presence is what makes the recorded calls say
        // "settings".
        DevMode = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    }
};

// Gives each test a fresh fake printer and no stored printer or margins. Jobs local to a test body
// end before TearDown, so their last calls still reach the fake.
class HVPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Previous = HVSetPrintingServices(&Printer);
        HVFreeStoredPrinterSettings();
    }
    void TearDown() override
    {
        // The stored settings go first, while the fake is still installed. The services must then
        // be put back before Printer, a member of this fixture, is destroyed, or the module would
        // keep a dangling pointer.
        HVFreeStoredPrinterSettings();
        HVSetPrintingServices(Previous);
    }

    // Page Setup answered with these margins, in thousandths of an inch.
    void SetMargins(int Left, int Right, int Top, int Bottom)
    {
        // Captures by value because the answer stays in Printer after this method has returned.
        Printer.PageSetup = [=](PAGESETUPDLGA& Dialog) {
            // RECT takes left, top, right, bottom, so the middle two parameters change places.
            Dialog.rtMargin = {Left, Top, Right, Bottom};
            Dialog.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
            return true;
        };
        // Goes through the real dialog path, so the margins are stored as a user's would be.
        HVShowPageSetupDialog();
    }

    FakePrinter Printer;
    HVPrintingServices* Previous = nullptr;
    // Shared by the jobs of one test, which shows how a dialog's answer carries over to the next
    // job.
    HVPrinterPrintOptions Options;
};

} // namespace

TEST_F(HVPrinterTest, PagesAlternateBetweenOddAndEvenAreas)
{
    // Page Setup has to come before the job: it is refused while one is in progress.
    SetMargins(1000, 500, 750, 1000);
    Options.SetMirrorMargins(true);
    {
        HVPrinterDocument Job = HVBeginPrintJob("Report", Options, pcAskUser);
        EXPECT_NE(Job.GetHDC(), nullptr);
        // Before the first StartPage the rectangle is already that of page 1.
        ExpectRectangle(Job.GetPageRectangle(), 451, 300, 4197, 5549);
        Job.StartPage();
        ExpectRectangle(Job.GetPageRectangle(), 451, 300, 4197, 5549);
        Job.EndPage();
        Job.StartPage();
        // Page 2 is even and mirrored margins are on, so the area starts at 151 instead of 451.
        ExpectRectangle(Job.GetPageRectangle(), 151, 300, 4197, 5549);
        Job.EndPage();
        // A copy is a second handle on the same job, not a new one: the page it starts is number
        // 3, and the original reports that page's area.
        HVPrinterDocument Copy = Job;
        Copy.StartPage();
        EXPECT_EQ(Copy.GetPageCount(), 3);
        ExpectRectangle(Job.GetPageRectangle(), 451, 300, 4197, 5549);
        Copy.EndPage();
        // Both handles are still alive, so EndDoc must not have been called yet.
        EXPECT_EQ(Printer.Calls, "StartDoc(Report) StartPage EndPage StartPage EndPage StartPage EndPage ");
    }
    // The job ended once, although two handles went away, and the context was deleted after
    // EndDoc.
    EXPECT_EQ(Printer.Calls,
              "StartDoc(Report) StartPage EndPage StartPage EndPage StartPage EndPage EndDoc DeleteDC ");

    // Without mirrored margins every page has the odd area, though left and right differ.
    Options.SetMirrorMargins(false);
    HVPrinterDocument Job = HVBeginPrintJob("Report", Options, pcAskUser);
    Job.StartPage();
    Job.EndPage();
    Job.StartPage();
    ExpectRectangle(Job.GetPageRectangle(), 451, 300, 4197, 5549);
    Job.EndPage();
}

// Until Page Setup has run, what prints and what the preview lays out keeps the margins the dialog shows then: an
// inch on every side. The dialog is asked for its own defaults.
TEST_F(HVPrinterTest, UntilPageSetupHasRunThePagesKeepAnInchOnEverySide)
{
    const HVCurrentPrinterInfoType Inch =
        HVComputePrinterPageMetrics(LetterAt600Dpi(), Margins(1000, 1000, 1000, 1000, 4));
    // Each inch rounds up to 601 units across and 600 down: 5100 - 601 - 601 - 1 = 3897 and 6600 -
    // 600 - 600 - 1 = 5399.
    ExpectRectangle(Inch.OddPageAreaInDeviceUnits, 451, 450, 3897, 5399);
    const HVCurrentPrinterInfoType Info = HVGetCurrentPrinterInfo();
    EXPECT_EQ(Info.OddPageAreaInDeviceUnits, Inch.OddPageAreaInDeviceUnits);
    ExpectRectangle(Info.OddPageAreaInMillimetres, Inch.OddPageAreaInMillimetres.Origin.X,
                    Inch.OddPageAreaInMillimetres.Origin.Y, Inch.OddPageAreaInMillimetres.Extent.X,
                    Inch.OddPageAreaInMillimetres.Extent.Y);
    {
        HVPrinterDocument Job = HVBeginPrintJob("Report", Options, pcAskUser);
        Job.StartPage();
        EXPECT_EQ(Job.GetPageRectangle(), Inch.OddPageAreaInDeviceUnits);
        Job.EndPage();
    }
    Printer.PageSetup = [](PAGESETUPDLGA& Dialog) {
        Dialog.Flags = PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES;
        Dialog.rtMargin = {1000, 1000, 1000, 1000};
        return true;
    };
    HVShowPageSetupDialog();
    // With no stored margins the flag must be off, or the dialog would show the passed rectangle
    // instead of its own defaults.
    EXPECT_EQ(Printer.PageSetupSeen.Flags & PSD_MARGINS, 0u);
    // Accepting the inch that was already assumed leaves the layout as it was.
    EXPECT_EQ(HVGetCurrentPrinterInfo().OddPageAreaInDeviceUnits, Inch.OddPageAreaInDeviceUnits);
}

TEST_F(HVPrinterTest, PrintDialogOffersWhatTheOptionsAllow)
{
    // The first five fields set up the options; From, To and Flags are what the dialog must then
    // receive.
    struct Case
    {
        bool PageRangeAllowed;
        bool SelectionAllowed;
        int RangeChoice;
        int FirstPage;
        int LastPage;
        WORD From;
        WORD To;
        DWORD Flags;
    };
    const DWORD Base = PD_USEDEVMODECOPIESANDCOLLATE | PD_RETURNDC;
    // Where pages may be chosen, a first page of -1 or 0 becomes 1, a last page of -1 becomes
    // 9999, and reversed pages are put in order: 7 and 3 arrive as 3 and 7. Where they may not,
    // both are 0 whatever was set, as for pages 4 and 5.
    const Case Cases[] = {
        {true, false, rcAllPages, -1, -1, 1, 9999, Base | PD_NOSELECTION},
        {true, false, rcPageRange, 0, 12, 1, 12, Base | PD_NOSELECTION | PD_PAGENUMS},
        {true, true, rcAllPages, 7, 3, 3, 7, Base},
        {true, true, rcSelection, 2, -1, 2, 9999, Base | PD_SELECTION},
        {false, false, rcAllPages, 4, 5, 0, 0, Base | PD_NOPAGENUMS | PD_NOSELECTION},
        // A choice that the options do not allow is dropped before the dialog opens.
        {false, false, rcSelection, -1, -1, 0, 0, Base | PD_NOPAGENUMS | PD_NOSELECTION},
        {false, true, rcPageRange, -1, -1, 0, 0, Base | PD_NOPAGENUMS},
    };
    for (const Case& Each : Cases)
    {
        SCOPED_TRACE(testing::Message() << "range choice " << Each.RangeChoice << ", pages " << Each.FirstPage
                                        << " to " << Each.LastPage);
        // Hides the fixture's member so that each case starts from fresh options; the dialog's
        // answers would otherwise carry over.
        HVPrinterPrintOptions Options;
        Options.SetPageRangeAllowed(Each.PageRangeAllowed);
        Options.SetSelectionAllowed(Each.SelectionAllowed);
        Options.SetRangeChoice(Each.RangeChoice);
        Options.SetPageRange(Each.FirstPage, Each.LastPage);
        // The returned job is destroyed at the end of this statement, which lets the next case
        // start one.
        HVBeginPrintJob("Doc", Options, pcAskUser);
        const PRINTDLGA& Seen = Printer.PrintDialogSeen;
        EXPECT_EQ(Seen.lStructSize, sizeof(PRINTDLGA));
        EXPECT_EQ(Seen.Flags, Each.Flags);
        EXPECT_EQ(Seen.nFromPage, Each.From);
        // The lowest page the user may enter equals the first page offered, and the highest equals
        // the last, so a dialog cannot go beyond the given range.
        EXPECT_EQ(Seen.nMinPage, Each.From);
        EXPECT_EQ(Seen.nToPage, Each.To);
        EXPECT_EQ(Seen.nMaxPage, Each.To);
        EXPECT_EQ(Seen.nCopies, 1);
    }
}

TEST_F(HVPrinterTest, PrintDialogAnswersUpdateTheOptions)
{
    Options.SetPageRangeAllowed(true);
    Options.SetSelectionAllowed(true);

    // "Pages" 3 to 5.
    Printer.PrintDialog = [](PRINTDLGA& Dialog) {
        // Adds to the flags the dialog was opened with, as the system does when the user picks a
        // range.
        Dialog.Flags |= PD_PAGENUMS;
        Dialog.nFromPage = 3;
        Dialog.nToPage = 5;
        return true;
    };
    {
        HVPrinterDocument Job = HVBeginPrintJob("Doc", Options, pcAskUser);
        // The answer is visible both in the job and in the options passed by the caller, which are
        // updated in place.
        EXPECT_EQ(Job.GetRangeChoice(), rcPageRange);
        EXPECT_EQ(Job.GetFirstPage(), 3);
        EXPECT_EQ(Job.GetLastPage(), 5);
    }
    EXPECT_EQ(Options.GetRangeChoice(), rcPageRange);

    // "Selection".
    Printer.PrintDialog = [](PRINTDLGA& Dialog) {
        // The page flag has to be cleared as well, because the dialog opens with the range chosen
        // last time.
        Dialog.Flags = (Dialog.Flags & ~PD_PAGENUMS) | PD_SELECTION;
        return true;
    };
    HVBeginPrintJob("Doc", Options, pcAskUser);
    EXPECT_EQ(Options.GetRangeChoice(), rcSelection);
    // Shows that the earlier choice of pages was offered again before the user changed it.
    EXPECT_EQ(Printer.PrintDialogSeen.Flags & PD_PAGENUMS, static_cast<DWORD>(PD_PAGENUMS));

    // "All".
    Printer.PrintDialog = [](PRINTDLGA& Dialog) {
        Dialog.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
        return true;
    };
    HVBeginPrintJob("Doc", Options, pcAskUser);
    EXPECT_EQ(Options.GetRangeChoice(), rcAllPages);

    // Cancel: no job, and the next one may start.
    Printer.PrintDialog = [](PRINTDLGA&) { return false; };
    // Cancelling is reported by an exception of its own rather than by a job that does nothing.
    EXPECT_TRUE(Cancels([&] { HVBeginPrintJob("Doc", Options, pcAskUser); }));
    Printer.PrintDialog = nullptr;
    // Would fail an assertion if the cancelled attempt had left a job marked as in progress.
    HVBeginPrintJob("Doc", Options, pcAskUser);
}

TEST_F(HVPrinterTest, CurrentPrinterIsUsedWithoutADialog)
{
    // The first time, the default printer is asked for silently.
    {
        HVPrinterDocument Job = HVBeginPrintJob("Doc", Options, pcCurrentPrinter);
        EXPECT_EQ(Printer.NumPrintDialogs, 1);
        // The flags ask for the default printer without showing a dialog and do not ask for a
        // context, so one is created separately by CreateDC.
        EXPECT_EQ(Printer.PrintDialogSeen.Flags,
                  static_cast<DWORD>(PD_USEDEVMODECOPIESANDCOLLATE | PD_NOPAGENUMS | PD_NOSELECTION |
                                     PD_RETURNDEFAULT));
        EXPECT_EQ(Printer.Calls, "CreateDC(TestDriver, Test Printer, settings) StartDoc(Doc) ");
    }
    // Then the stored printer is used as it is.
    Printer.Calls.clear();
    // The count of dialogs stays at 1: the printer stored by the first job is enough.
    HVBeginPrintJob("Doc", Options, pcCurrentPrinter);
    EXPECT_EQ(Printer.NumPrintDialogs, 1);
    EXPECT_EQ(Printer.Calls, "CreateDC(TestDriver, Test Printer, settings) StartDoc(Doc) EndDoc DeleteDC ");

    // Stage 12 forgets it.
    HVFreeStoredPrinterSettings();
    HVBeginPrintJob("Doc", Options, pcCurrentPrinter);
    // Once the settings are freed, the default printer has to be asked for again.
    EXPECT_EQ(Printer.NumPrintDialogs, 2);
}

TEST_F(HVPrinterTest, OpenPageAbortsTheJob)
{
    {
        HVPrinterDocument Job = HVBeginPrintJob("Doc", Options, pcAskUser);
        Job.StartPage();
    }
    // A page left open turns EndDoc into AbortDoc, so no half-drawn document is printed; the
    // context is deleted either way.
    EXPECT_EQ(Printer.Calls, "StartDoc(Doc) StartPage AbortDoc DeleteDC ");
}

TEST_F(HVPrinterTest, FailedStartLeavesNoJob)
{
    Printer.FailStartDoc = true;
    std::optional<HVException> E = Thrown([&] { HVBeginPrintJob("Doc", Options, pcAskUser); });
    ASSERT_TRUE(E);
    EXPECT_EQ(E->GetTitle(), "Function StartDoc failed.");
    // The dialog had already handed over a context when StartDoc threw, so it must still be
    // deleted; there is no document to end or abort.
    EXPECT_EQ(Printer.Calls, "DeleteDC ");
    Printer.FailStartDoc = false;
    // A new job can start, so the failure did not leave one marked as in progress.
    HVBeginPrintJob("Doc", Options, pcAskUser);
}

TEST_F(HVPrinterTest, MisuseFailsItsAssertion)
{
    // The expected strings are the texts of the failed conditions, so renaming a flag in the
    // module changes them. Each refusal leaves the job usable: the calls after it still work on
    // the same one.
    HVPrinterDocument Job = HVBeginPrintJob("Doc", Options, pcAskUser);
    EXPECT_EQ(FailedAssertion([&] { HVBeginPrintJob("Second", Options, pcAskUser); }), "not PrintJobInProgress");
    EXPECT_EQ(FailedAssertion([] { HVShowPageSetupDialog(); }), "not PrintJobInProgress");
    EXPECT_EQ(FailedAssertion([&] { Job.EndPage(); }), "PageInProgress");
    Job.StartPage();
    EXPECT_EQ(FailedAssertion([&] { Job.StartPage(); }), "not PageInProgress");
    // Closing the page lets the job end normally instead of being aborted.
    Job.EndPage();
}

TEST_F(HVPrinterTest, PageSetupKeepsPrinterAndMargins)
{
    // The first time the dialog uses its own margins.
    Printer.PageSetup = [](PAGESETUPDLGA& Dialog) {
        // In RECT order: left 1000, top 750, right 500, bottom 1000.
        Dialog.rtMargin = {1000, 750, 500, 1000};
        Dialog.Flags |= PSD_INTHOUSANDTHSOFINCHES;
        return true;
    };
    HVShowPageSetupDialog();
    EXPECT_EQ(Printer.PageSetupSeen.lStructSize, sizeof(PAGESETUPDLGA));
    // Nothing is stored yet, so the dialog gets neither margins nor a printer and falls back on
    // its own defaults.
    EXPECT_EQ(Printer.PageSetupSeen.Flags, 0u);
    EXPECT_EQ(Printer.PageSetupSeen.hDevNames, nullptr);

    // Then it is given the margins chosen before, with their unit, and the printer chosen before.
    Printer.PageSetup = nullptr;
    HVShowPageSetupDialog();
    // PSD_MARGINS is set by the module here: the first answer gave only the unit.
    EXPECT_EQ(Printer.PageSetupSeen.Flags, static_cast<DWORD>(PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES));
    EXPECT_EQ(Printer.PageSetupSeen.rtMargin.left, 1000);
    EXPECT_EQ(Printer.PageSetupSeen.rtMargin.top, 750);
    EXPECT_EQ(Printer.PageSetupSeen.rtMargin.right, 500);
    EXPECT_EQ(Printer.PageSetupSeen.rtMargin.bottom, 1000);
    // The printer chosen in the first dialog is passed on, so the user does not have to choose it
    // again.
    EXPECT_NE(Printer.PageSetupSeen.hDevNames, nullptr);

    // The printer information takes both.
    const HVCurrentPrinterInfoType Info = HVGetCurrentPrinterInfo();
    ExpectRectangle(Info.OddPageAreaInDeviceUnits, 451, 300, 4197, 5549);
    ExpectRectangle(Info.EvenPageAreaInDeviceUnits, 151, 300, 4197, 5549);
    // Reading the layout needs no output, so an information context is created and then released
    // at once.
    EXPECT_EQ(Printer.Calls, "CreateIC(TestDriver, Test Printer, settings) DeleteDC ");
    // Page Setup has already supplied a printer, so the default one is not asked for.
    EXPECT_EQ(Printer.NumPrintDialogs, 0);

    Printer.PageSetup = [](PAGESETUPDLGA&) { return false; };
    EXPECT_TRUE(Cancels([] { HVShowPageSetupDialog(); }));

    // Margins must come back with their unit.
    Printer.PageSetup = [](PAGESETUPDLGA& Dialog) {
        // Overwrites the flags, unit included; without a unit the margin numbers cannot be
        // converted.
        Dialog.Flags = PSD_MARGINS;
        return true;
    };
    EXPECT_EQ(FailedAssertion([] { HVShowPageSetupDialog(); }), "MarginUnits");
    // A normal answer is accepted again after the failed assertion.
    SetMargins(0, 0, 0, 0);
}

TEST_F(HVPrinterTest, CurrentPrinterInfoAsksForTheDefaultPrinter)
{
    const HVCurrentPrinterInfoType Info = HVGetCurrentPrinterInfo();
    EXPECT_EQ(Printer.NumPrintDialogs, 1);
    EXPECT_EQ(Printer.PrintDialogSeen.Flags, 0x4040Cu);
    EXPECT_EQ(Printer.Calls, "CreateIC(TestDriver, Test Printer, settings) DeleteDC ");
    EXPECT_NEAR(Info.PageSize.X, 215.6875, 1e-9);

    // A device that cannot be laid out is reported, and its context is not kept.
    Printer.Calls.clear();
    // A height of zero units leaves no scale between units and millimetres.
    Printer.Figures.VerticalResolution = 0;
    EXPECT_TRUE(Thrown([] { HVGetCurrentPrinterInfo(); }));
    // The context is deleted although the computation threw.
    EXPECT_EQ(Printer.Calls, "CreateIC(TestDriver, Test Printer, settings) DeleteDC ");
}

TEST_F(HVPrinterTest, NoPrinterIsAClearError)
{
    Printer.Installed = false;
    // Returns nothing because ASSERT_TRUE leaves the lambda with a plain return.
    const auto ExpectNoPrinter = [](std::optional<HVException> E) {
        ASSERT_TRUE(E);
        EXPECT_EQ(E->GetTitle(), "No printer");
        EXPECT_EQ(E->GetMessage(), "No printer is installed, or none is chosen as the default printer. Install a "
                                   "printer or choose a default printer in the system's printer settings, and try "
                                   "again.");
    };
    ExpectNoPrinter(Thrown([] { HVGetCurrentPrinterInfo(); }));
    ExpectNoPrinter(Thrown([] { HVShowPageSetupDialog(); }));
    ExpectNoPrinter(Thrown([&] { HVBeginPrintJob("Doc", Options, pcAskUser); }));
    ExpectNoPrinter(Thrown([&] { HVBeginPrintJob("Doc", Options, pcCurrentPrinter); }));
    // The check for a printer comes before any dialog or context, so nothing may have been
    // recorded.
    EXPECT_EQ(Printer.NumPrintDialogs, 0);
    EXPECT_EQ(Printer.NumPageSetupDialogs, 0);
    EXPECT_EQ(Printer.Calls, "");

    // Installed, but the silent request finds no default printer.
    Printer.Installed = true;
    // The same refusal that means cancel in a visible dialog means here that there is no default
    // printer, and it must be reported as such.
    Printer.PrintDialog = [](PRINTDLGA&) { return false; };
    ExpectNoPrinter(Thrown([] { HVGetCurrentPrinterInfo(); }));
}

// ---- The system's printer ---------------------------------------------------------------------------------------

// Wine without a printer server has no printer at all; every path then reports it without using a printer.
TEST(HVPrinterSystem, NoPrinterIsAClearError)
{
    DWORD NumBytesNeeded = 0;
    DWORD NumPrinters = 0;
    ::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &NumBytesNeeded,
                    &NumPrinters);
    // The call with no buffer asks only for the size needed; zero means that there is no printer
    // to list.
    if (NumBytesNeeded > 0)
        GTEST_SKIP() << "a printer is installed";
    // A printer stored by an earlier call would be used without looking for one.
    HVFreeStoredPrinterSettings();
    HVPrinterPrintOptions Options;
    // The list is built before the loop starts, so all four calls have run when the first result
    // is checked.
    for (std::optional<HVException> E : {Thrown([] { HVGetCurrentPrinterInfo(); }),
                                         Thrown([] { HVShowPageSetupDialog(); }),
                                         Thrown([&] { HVBeginPrintJob("Doc", Options, pcCurrentPrinter); }),
                                         Thrown([&] { HVBeginPrintJob("Doc", Options, pcAskUser); })})
    {
        ASSERT_TRUE(E);
        EXPECT_EQ(E->GetTitle(), "No printer");
    }
}

// Needs the test print server (scripts/print-server.sh), whose default queue writes each job to a file.
TEST(HVPrinterSystem, PrintsTwoPagesOnTheTestPrinter)
{
    const char* Output = GetTestPrintOutput();
    if (Output == nullptr)
        GTEST_SKIP() << "no test print server: scripts/print-server.sh starts one";
    DWORD NumBytesNeeded = 0;
    DWORD NumPrinters = 0;
    ::EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &NumBytesNeeded,
                    &NumPrinters);
    // The test command started the server: a printer that does not show is a failure, not a reason to skip.
    ASSERT_GT(NumBytesNeeded, 0u) << "the test print server is not reachable (is CUPS_SERVER set?)";
    // Comes before the job starts, so that the wait at the end does not take an earlier job's
    // output for this one.
    ForgetPrintedJob(Output);

    HVFreeStoredPrinterSettings();
    const HVCurrentPrinterInfoType Info = HVGetCurrentPrinterInfo();
    // The real paper size is not known here, so this only asks for a plausible one: over 100 mm
    // wide and higher than wide.
    EXPECT_GT(Info.PageSize.X, 100);
    EXPECT_GT(Info.PageSize.Y, Info.PageSize.X);
    {
        HVPrinterPrintOptions Options;
        // The scope ends the job before the output is awaited; a job still open would not be
        // complete.
        HVPrinterDocument Job = HVBeginPrintJob("Two test pages", Options, pcCurrentPrinter);
        for (int Page = 1; Page <= 2; ++Page)
        {
            Job.StartPage();
            const HVRectangleInt32 Area = Job.GetPageRectangle();
            // Mirrored margins were not turned on, so page 2 has the same area as page 1.
            EXPECT_EQ(Area, Info.OddPageAreaInDeviceUnits);
            const std::string Text = "Page " + std::to_string(Page);
            ::TextOutA(Job.GetHDC(), Area.Origin.X + 100, Area.Origin.Y + 100, Text.c_str(),
                       static_cast<int>(Text.size()));
            ::Rectangle(Job.GetHDC(), Area.Origin.X, Area.Origin.Y, Area.Origin.X + Area.Extent.X,
                        Area.Origin.Y + Area.Extent.Y);
            Job.EndPage();
        }
    }
    HVFreeStoredPrinterSettings();

    const std::string Printed = WaitForPrintedJob(Output);
    // %%EOF closes a PostScript document, so finding it shows that the job arrived whole; the
    // checks below would mean little on a partial file.
    ASSERT_NE(Printed.find("%%EOF"), std::string::npos) << "no complete print job arrived in " << Output;
    EXPECT_EQ(Printed.compare(0, 4, "%!PS"), 0);
    EXPECT_NE(Printed.find("%%Title: Two test pages"), std::string::npos);
    // The colon and space keep the %%Pages line out of the count, leaving one line for each page.
    EXPECT_EQ(CountLinesStartingWith(Printed, "%%Page: "), 2);
    EXPECT_NE(Printed.find("%%Pages: 2"), std::string::npos);
}

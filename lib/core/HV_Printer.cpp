/*
 * Keeps the chosen printer and the page margins for the run, works out page areas from the
 * device's figures, and runs print jobs one at a time. Printing calls go through a replaceable
 * services object. The first request for metrics or the first job fetches a printer, and the
 * stored settings and margins then feed the metrics and the jobs that follow. Counted handles
 * share a job: StartPage and EndPage alternate, and the release of the last handle ends the
 * document, or aborts it when a page is still open.
 */
#include "lib/core/HV_Printer.h"

#include "lib/core/HVLOW_COMMDLG.h"
#include "lib/core/HVLOW_LibraryProcedure.h"
#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HVLOW_WINGDI_Utils.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_ScopeGuard.h"

#include <cderr.h>
#include <winspool.h>

#include <cmath>
#include <utility>

// ---- The system's printer ----------------------------------------------------------------------------------------

namespace {

// The spooler loads when the printers are first asked for (HVLOW_LibraryProcedure.h).
HVLOW_LibraryProcedure<decltype(::EnumPrintersA)> EnumPrintersProcedure("winspool.drv", "EnumPrintersA");

[[noreturn]] void ThrowNoPrinter()
{
    throw HVException("No printer",
                      "No printer is installed, or none is chosen as the default printer. Install a printer or "
                      "choose a default printer in the system's printer settings, and try again.");
}

// A dialog that is shown needs an owner: the window with the focus, else the main window. The silent request for
// the default printer shows nothing.
HWND DialogOwner(bool ShowsDialog)
{
    HWND Focus = HVLOW_WINUSER::GetFocus();
    // A silent request takes the focus window as it is, null included; only a visible dialog falls
    // back to the main window.
    if (Focus != nullptr or not ShowsDialog)
        return Focus;
    return HVLOW_WIN_GetProgramMainWindowHandle();
}

// Runs a common dialog; its report of a missing printer becomes the "No printer" error.
template <class Run> BOOL RunPrinterDialog(Run&& Dialog)
{
    try
    {
        return Dialog();
    }
    catch (const HVException&)
    {
        // The common dialogs keep the code of their last failure, so it is read before another
        // dialog can replace it. A plain return of 0 does not come here; the callers handle it.
        const DWORD Code = HVLOW_COMMDLG::CommDlgExtendedError();
        if (Code == PDERR_NODEFAULTPRN or Code == PDERR_NODEVICES)
            ThrowNoPrinter();
        throw;
    }
}

class SystemPrintingServices : public HVPrintingServices
{
public:
    bool IsAnyPrinterInstalled() override
    {
        DWORD NumBytesNeeded = 0;
        DWORD NumPrinters = 0;
        // With no buffer the call can only report the size it needs. When printers exist it fails
        // for want of room but sets NumBytesNeeded, so the outcome is read from the two counts and
        // not from the return value.
        EnumPrintersProcedure()(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0,
                                &NumBytesNeeded, &NumPrinters);
        return NumBytesNeeded > 0 or NumPrinters > 0;
    }
    // The owner is set here for each call, so callers leave hwndOwner alone.
    BOOL PrintDlg(PRINTDLGA& Dialog) override
    {
        Dialog.hwndOwner = DialogOwner((Dialog.Flags & PD_RETURNDEFAULT) == 0);
        return RunPrinterDialog([&] { return HVLOW_COMMDLG::PrintDlg(&Dialog); });
    }
    BOOL PageSetupDlg(PAGESETUPDLGA& Dialog) override
    {
        Dialog.hwndOwner = DialogOwner(true);
        return RunPrinterDialog([&] { return HVLOW_COMMDLG::PageSetupDlg(&Dialog); });
    }
    HDC CreateDC(const char* Driver, const char* Device, const DEVMODEA* Settings) override
    {
        return HVLOW_WINGDI::CreateDC(Driver, Device, nullptr, Settings);
    }
    HDC CreateIC(const char* Driver, const char* Device, const DEVMODEA* Settings) override
    {
        return HVLOW_WINGDI::CreateIC(Driver, Device, nullptr, Settings);
    }
    void DeleteDC(HDC hDC) override { HVLOW_WINGDI::DeleteDC(hDC); }
    // HORZSIZE and VERTSIZE are millimetres, the other figures device units.
    // HVComputePrinterPageMetrics derives its scales from that mix.
    HVPrinterDeviceFigures GetDeviceFigures(HDC hDC) override
    {
        HVAssert(hDC);
        HVPrinterDeviceFigures Figures;
        Figures.HorizontalSize = HVLOW_WINGDI::GetDeviceCaps(hDC, HORZSIZE);
        Figures.VerticalSize = HVLOW_WINGDI::GetDeviceCaps(hDC, VERTSIZE);
        Figures.HorizontalResolution = HVLOW_WINGDI::GetDeviceCaps(hDC, HORZRES);
        Figures.VerticalResolution = HVLOW_WINGDI::GetDeviceCaps(hDC, VERTRES);
        Figures.PhysicalWidth = HVLOW_WINGDI::GetDeviceCaps(hDC, PHYSICALWIDTH);
        Figures.PhysicalHeight = HVLOW_WINGDI::GetDeviceCaps(hDC, PHYSICALHEIGHT);
        Figures.PhysicalOffsetX = HVLOW_WINGDI::GetDeviceCaps(hDC, PHYSICALOFFSETX);
        Figures.PhysicalOffsetY = HVLOW_WINGDI::GetDeviceCaps(hDC, PHYSICALOFFSETY);
        return Figures;
    }
    void StartDoc(HDC hDC, const DOCINFOA& Document) override { HVLOW_WINGDI::StartDoc(hDC, &Document); }
    void StartPage(HDC hDC) override { HVLOW_WINGDI::StartPage(hDC); }
    void EndPage(HDC hDC) override { HVLOW_WINGDI::EndPage(hDC); }
    void EndDoc(HDC hDC) override { HVLOW_WINGDI::EndDoc(hDC); }
    void AbortDoc(HDC hDC) override { HVLOW_WINGDI::AbortDoc(hDC); }
};

SystemPrintingServices TheSystemPrintingServices;
// Not owned and never null, since HVSetPrintingServices puts the system's object in place of a
// null.
HVPrintingServices* CurrentServices = &TheSystemPrintingServices;

HVPrintingServices& Services()
{
    return *CurrentServices;
}

// ---- What the module keeps for the run ---------------------------------------------------------------------------

bool PrintJobInProgress = false;
// Both handles come from the dialogs, which get them back as input the next time, and
// HVFreeStoredPrinterSettings frees them. A null hDevNames means that no printer has been fetched
// yet.
HGLOBAL hDevMode = nullptr;    // the current printer's settings
HGLOBAL hDevNames = nullptr;   // its driver, device and port names
int LeftMargin = 0;
int RightMargin = 0;
int TopMargin = 0;
int BottomMargin = 0;
int MarginUnits = 0;           // the Page Setup dialog's unit flag; 0 until it has run
// Tells margins that were chosen as 0 from margins that were never chosen.
bool MarginsSet = false;

HVPrinterMargins StoredMargins()
{
    HVPrinterMargins Margins;
    // Before the Page Setup dialog has run, the pages keep the margins it shows then: an inch on every side.
    if (not MarginsSet)
    {
        Margins.Left = Margins.Right = Margins.Top = Margins.Bottom = HVDefaultPageMarginThousandthsOfAnInch;
        Margins.Units = PSD_INTHOUSANDTHSOFINCHES;
        return Margins;
    }
    Margins.Left = LeftMargin;
    Margins.Right = RightMargin;
    Margins.Top = TopMargin;
    Margins.Bottom = BottomMargin;
    Margins.Units = MarginUnits;
    return Margins;
}

// Keeps a global memory block locked while it lives.
class GlobalBlockLock
{
public:
    explicit GlobalBlockLock(HGLOBAL aBlock) : Block(aBlock), Data(Block ? HVLOW_WINBASE::GlobalLock(Block) : nullptr)
    {
    }
    ~GlobalBlockLock()
    {
        // Only a lock that was taken is given back; a null handle leaves Data null.
        if (Data != nullptr)
            ::GlobalUnlock(Block);
    }
    // A copy would unlock the same block a second time.
    GlobalBlockLock(const GlobalBlockLock&) = delete;
    GlobalBlockLock& operator=(const GlobalBlockLock&) = delete;

    const void* GetData() const { return Data; }

private:
    // Must stay declared before Data, whose initialiser reads it.
    HGLOBAL Block;
    void* Data;
};

// A device context, or an information context when InformationOnly, for the stored printer.
HDC CreateContextForStoredPrinter(bool InformationOnly)
{
    // The pointers below lead into the locked blocks, so both locks have to live until CreateIC or
    // CreateDC has returned. hDevNames must not be null here, as Names is dereferenced; a null
    // hDevMode merely gives null Settings.
    GlobalBlockLock NamesLock(hDevNames);
    GlobalBlockLock SettingsLock(hDevMode);
    const auto* Names = static_cast<const DEVNAMES*>(NamesLock.GetData());
    const char* NamesText = static_cast<const char*>(NamesLock.GetData());
    // DEVNAMES holds offsets in characters from its own start. The characters are single bytes
    // here, so adding an offset to a char pointer gives the string.
    const char* Driver = NamesText + Names->wDriverOffset;
    const char* Device = NamesText + Names->wDeviceOffset;
    const auto* Settings = static_cast<const DEVMODEA*>(SettingsLock.GetData());
    return InformationOnly ? Services().CreateIC(Driver, Device, Settings)
                           : Services().CreateDC(Driver, Device, Settings);
}

void PrinterStageCallback(unsigned Stage)
{
    if (Stage == stDeinitializeDefinition)
        HVFreeStoredPrinterSettings();
}

// Initialising this constant registers the callback; without it PrinterStageCallback would not be
// called.
const int PrinterStageCallbackIndex = HVRegisterInitializationCallback(&PrinterStageCallback);

} // namespace

// Returns the services used until now, so that the caller can put them back later; null selects
// the system's. Only the pointer is kept, so the object must live as long as it is set.
HVPrintingServices* HVSetPrintingServices(HVPrintingServices* Services)
{
    return std::exchange(CurrentServices, Services ? Services : &TheSystemPrintingServices);
}

// Null handles are skipped, so repeated calls do no harm. Afterwards HVGetCurrentPrinterInfo asks
// for the default printer again and StoredMargins returns its defaults.
void HVFreeStoredPrinterSettings()
{
    if (hDevMode != nullptr)
        ::GlobalFree(hDevMode);
    if (hDevNames != nullptr)
        ::GlobalFree(hDevNames);
    hDevMode = nullptr;
    hDevNames = nullptr;
    LeftMargin = RightMargin = TopMargin = BottomMargin = 0;
    MarginUnits = 0;
    MarginsSet = false;
}

// Built on the first call and shared by all callers. A job started with this object writes the
// user's range choice back into it, where the next job finds it.
HVPrinterPrintOptions& HVGetDefaultPrintOptions()
{
    static HVPrinterPrintOptions DefaultOptions;
    return DefaultOptions;
}

// ---- Page metrics ------------------------------------------------------------------------------------------------

HVCurrentPrinterInfoType HVComputePrinterPageMetrics(const HVPrinterDeviceFigures& Figures,
                                                     const HVPrinterMargins& Margins)
{
    // Each of these four figures is a divisor below.
    if (Figures.HorizontalSize <= 0 or Figures.VerticalSize <= 0 or Figures.HorizontalResolution <= 0 or
        Figures.VerticalResolution <= 0)
        throw HVException("Cannot use printer",
                          "The printer does not report the size of its printable area, so no page can be laid out "
                          "for it.");

    // Millimetres per device unit, and device units per margin unit.
    const double mx = static_cast<double>(Figures.HorizontalSize) / Figures.HorizontalResolution;
    const double my = static_cast<double>(Figures.VerticalSize) / Figures.VerticalResolution;
    // 4 is PSD_INTHOUSANDTHSOFINCHES, whose unit is 0.0254 mm. Any other value is taken as
    // hundredths of a millimetre.
    const double MillimetresPerMarginUnit = Margins.Units == 4 ? 0.0254 : 0.01;
    // With 4800 units across 200 mm and margins in thousandths of an inch, ux is 4800 x 0.0254 /
    // 200 = 0.6096 units. A margin of 1000 is then 609.6 units.
    const double ux = Figures.HorizontalResolution * MillimetresPerMarginUnit / Figures.HorizontalSize;
    const double uy = Figures.VerticalResolution * MillimetresPerMarginUnit / Figures.VerticalSize;
    // Rounded up to whole device units, so that rounding does not make a margin narrower than
    // asked: 609.6 becomes 610.
    const long L = static_cast<long>(std::ceil(Margins.Left * ux));
    const long R = static_cast<long>(std::ceil(Margins.Right * ux));
    const long T = static_cast<long>(std::ceil(Margins.Top * uy));
    const long B = static_cast<long>(std::ceil(Margins.Bottom * uy));

    HVCurrentPrinterInfoType Info;
    // The physical size covers the whole paper, unprintable edges included. It is counted in the
    // same device units, so the scales of the printable area apply to it.
    Info.PageSize = HVPoint2DDouble(Figures.PhysicalWidth * mx, Figures.PhysicalHeight * my);
    const HVRectangleInt32 Printable(0, 0, Figures.HorizontalResolution, Figures.VerticalResolution);

    // In device units, the device context's origin being the printable area's corner.
    HVRectangleInt32 Odd(L - Figures.PhysicalOffsetX, T - Figures.PhysicalOffsetY, Figures.PhysicalWidth - L - R - 1,
                         Figures.PhysicalHeight - T - B - 1);
    // Margins count from the paper's edge, hence the offset taken off above. With a paper width of
    // 5000, an offset of 100 and L = R = 610, the area starts at 510 and is 3779 wide. A margin of
    // 50 would start at -50, and the intersection cuts it to 0. Margins that use up the paper give
    // a size of 0, not a negative one.
    Odd = HVRectangleInt32::GetIntersection(Odd, Printable);
    HVRectangleInt32 Even = Odd;
    // Even pages swap the left and right margins. The width is computed afresh because the copied
    // one may already be cut to the printable area; the vertical values are kept.
    Even.Origin.X = R - Figures.PhysicalOffsetX;
    Even.Extent.X = Figures.PhysicalWidth - R - L - 1;
    Even = HVRectangleInt32::GetIntersection(Even, Printable);
    Info.OddPageAreaInDeviceUnits = Odd;
    Info.EvenPageAreaInDeviceUnits = Even;

    // In millimetres from the paper's lower left corner.
    const double Height = Odd.Extent.Y * my;
    // Device Y grows downwards and the millimetre Y upwards, so this is the lower edge of the
    // area. On paper 280 mm high, an area 230 mm high that starts 25 mm from the top gives 280 -
    // 25 - 230 = 25. Both areas share it, as their vertical values are equal.
    const double Y = Info.PageSize.Y - (Odd.Origin.Y + Figures.PhysicalOffsetY) * my - Height;
    Info.OddPageAreaInMillimetres =
        HVRectangleDouble((Odd.Origin.X + Figures.PhysicalOffsetX) * mx, Y, Odd.Extent.X * mx, Height);
    Info.EvenPageAreaInMillimetres =
        HVRectangleDouble((Even.Origin.X + Figures.PhysicalOffsetX) * mx, Y, Even.Extent.X * mx, Height);
    return Info;
}

// Fetches the default printer only when none is stored. The metrics are computed anew on each
// call, so they follow a change of printer or margins.
HVCurrentPrinterInfoType HVGetCurrentPrinterInfo()
{
    if (hDevNames == nullptr)
    {
        if (not Services().IsAnyPrinterInstalled())
            ThrowNoPrinter();
        // PrintDlg refuses PD_RETURNDEFAULT unless both handles are null on entry.
        HVAssert(hDevMode == NULL);
        HVAssert(hDevNames == NULL);
        PRINTDLGA pd = {};
        pd.lStructSize = sizeof pd;
        pd.hInstance = HVLOW_WIN_GetProgramInstanceHandle();
        pd.Flags = PD_RETURNDEFAULT | PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
        pd.nCopies = 1;
        // Nobody can cancel a request that shows nothing: a refusal means there is no default printer.
        if (Services().PrintDlg(pd) == 0)
            ThrowNoPrinter();
        hDevMode = pd.hDevMode;
        hDevNames = pd.hDevNames;
        // Neither PD_RETURNDC nor PD_RETURNIC was asked for, so there is no context to delete.
        HVAssert(pd.hDC == NULL);
    }
    HDC InformationContext = CreateContextForStoredPrinter(true);
    // Deletes the context also when the metrics throw for a printer without usable figures.
    const auto Delete = HVOnScopeExit([InformationContext] { Services().DeleteDC(InformationContext); });
    return HVComputePrinterPageMetrics(Services().GetDeviceFigures(InformationContext), StoredMargins());
}

void HVShowPageSetupDialog()
{
    HVAssert(not PrintJobInProgress);
    if (not Services().IsAnyPrinterInstalled())
        ThrowNoPrinter();
    PAGESETUPDLGA psd = {};
    psd.lStructSize = sizeof psd;
    psd.hInstance = HVLOW_WIN_GetProgramInstanceHandle();
    psd.hDevMode = hDevMode;
    psd.hDevNames = hDevNames;
    // Without PSD_MARGINS the dialog ignores rtMargin and shows its own default margins.
    if (MarginsSet)
    {
        // RECT's order is left, top, right, bottom. The unit flag goes along with the numbers, so
        // that the dialog reads them in the unit in which it returned them.
        psd.rtMargin = {LeftMargin, TopMargin, RightMargin, BottomMargin};
        psd.Flags = PSD_MARGINS | static_cast<DWORD>(MarginUnits);
    }
    // Leaves before the assignments below, so a cancelled dialog keeps the stored margins and
    // their unit.
    if (Services().PageSetupDlg(psd) == 0)
        throw HVCancelCurrentOperationException();
    hDevMode = psd.hDevMode;
    hDevNames = psd.hDevNames;
    LeftMargin = psd.rtMargin.left;
    TopMargin = psd.rtMargin.top;
    RightMargin = psd.rtMargin.right;
    BottomMargin = psd.rtMargin.bottom;
    // The returned flags tell the unit of the new margins, which StoredMargins passes on for the
    // conversion.
    MarginUnits = (psd.Flags & PSD_INTHOUSANDTHSOFINCHES) ? PSD_INTHOUSANDTHSOFINCHES
                  : (psd.Flags & PSD_INHUNDREDTHSOFMILLIMETERS) ? PSD_INHUNDREDTHSOFMILLIMETERS
                                                                 : 0;
    HVAssert(MarginUnits);
    MarginsSet = true;
}

// ---- Print jobs --------------------------------------------------------------------------------------------------

class HVPrinterDocumentImp
{
public:
    HVPrinterDocumentImp(const HVString& aDocumentName, HVPrinterPrintOptions& anOptions, int aPrinterChoice);
    ~HVPrinterDocumentImp();
    HVPrinterDocumentImp(const HVPrinterDocumentImp&) = delete;
    HVPrinterDocumentImp& operator=(const HVPrinterDocumentImp&) = delete;

    // The count starts at 0, so the first handle must add itself; the HVPrinterDocument
    // constructor does so.
    void AddReference() { ++ReferenceCount; }
    // Ends the job when the last handle goes.
    void RemoveReference();

    void StartPage();
    void EndPage();
    HDC GetHDC() const;
    HVRectangleInt32 GetPageRectangle() const;
    const HVPrinterPrintOptions& GetOptions() const { return *Options; }
    int GetPageCount() const { return PageCount; }

private:
    void RunPrintDialog();

    int ReferenceCount = 0;
    HVString DocumentName;
    // Written as well as read, and consulted by the handles throughout the job, so the caller's
    // object must outlive them.
    HVPrinterPrintOptions* Options;   // the caller's
    int PrinterChoice;
    HDC hDC = nullptr;                // owned
    // True from StartPage to EndPage. Its value when the last handle goes decides between AbortDoc
    // and EndDoc.
    bool PageInProgress = false;
    // Pages started so far, thus the 1-based number of the current page.
    int PageCount = 0;
    HVRectangleInt32 OddPageArea;
    HVRectangleInt32 EvenPageArea;
    HVLOW_WINGDI_Utils_DeviceContextClippingRegionState ClippingState;
};

HVPrinterDocumentImp::HVPrinterDocumentImp(const HVString& aDocumentName, HVPrinterPrintOptions& anOptions,
                                           int aPrinterChoice)
    : DocumentName(aDocumentName), Options(&anOptions), PrinterChoice(aPrinterChoice)
{
    HVAssert(not PrintJobInProgress);
    // A choice that the options do not allow becomes all pages before the dialog is preset from
    // it.
    if ((Options->GetRangeChoice() == rcSelection and not Options->IsSelectionAllowed()) or
        (Options->GetRangeChoice() == rcPageRange and not Options->IsPageRangeAllowed()))
        Options->SetRangeChoice(rcAllPages);
    RunPrintDialog();
    // The destructor does not run for a constructor that throws, so this guard deletes the context
    // when a later step fails.
    const auto DeleteOnFailure = HVOnUnwinding([this] {
        if (hDC != nullptr)
            Services().DeleteDC(hDC);
    });
    // With pcAskUser the dialog has already supplied hDC.
    if (PrinterChoice == pcCurrentPrinter)
    {
        HVAssert(hDevNames);
        hDC = CreateContextForStoredPrinter(false);
    }
    HVAssert(hDC);
    const HVCurrentPrinterInfoType Metrics =
        HVComputePrinterPageMetrics(Services().GetDeviceFigures(hDC), StoredMargins());
    OddPageArea = Metrics.OddPageAreaInDeviceUnits;
    // Without mirrored margins the even pages use the odd area too.
    EvenPageArea = Options->IsMirrorMargins() ? Metrics.EvenPageAreaInDeviceUnits : OddPageArea;
    DOCINFOA Document = {};
    Document.cbSize = sizeof Document;
    Document.lpszDocName = DocumentName.GetChars();
    Services().StartDoc(hDC, Document);
    // Set only once StartDoc has returned. If it throws, the flag stays false and another job can
    // be tried.
    PrintJobInProgress = true;
}

void HVPrinterDocumentImp::RunPrintDialog()
{
    // A stored printer needs no dialog, and the range in Options stays as the caller set it.
    if (PrinterChoice == pcCurrentPrinter and hDevNames != nullptr)
        return;
    HVAssert(not PrintJobInProgress);
    HVAssert(hDC == NULL);
    if (not Services().IsAnyPrinterInstalled())
        ThrowNoPrinter();

    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    pd.hDevMode = hDevMode;
    pd.hDevNames = hDevNames;
    pd.nCopies = 1;
    pd.hInstance = HVLOW_WIN_GetProgramInstanceHandle();
    pd.Flags = PD_USEDEVMODECOPIESANDCOLLATE;
    if (Options->IsPageRangeAllowed())
    {
        // A page number of 0 or less counts as not set and becomes 1 or 9999. A reversed range is
        // swapped: 12 to 5 becomes 5 to 12.
        int From = Options->GetFirstPage() > 0 ? Options->GetFirstPage() : 1;
        int To = Options->GetLastPage() > 0 ? Options->GetLastPage() : 9999;
        if (From > To)
            std::swap(From, To);
        // The limits equal the preset range, so the user can narrow it but not go beyond it.
        pd.nFromPage = pd.nMinPage = static_cast<WORD>(From);
        pd.nToPage = pd.nMaxPage = static_cast<WORD>(To);
        if (Options->GetRangeChoice() == rcPageRange)
            pd.Flags |= PD_PAGENUMS;
    }
    else
        pd.Flags |= PD_NOPAGENUMS;
    // When neither PD_PAGENUMS nor PD_SELECTION is set, the dialog starts with all pages chosen.
    if (not Options->IsSelectionAllowed())
        pd.Flags |= PD_NOSELECTION;
    else if (Options->GetRangeChoice() == rcSelection)
        pd.Flags |= PD_SELECTION;
    if (PrinterChoice == pcAskUser)
        pd.Flags |= PD_RETURNDC;
    else if (PrinterChoice == pcCurrentPrinter)
    {
        // Reached only while no printer is stored, because of the early return above;
        // PD_RETURNDEFAULT needs both handles null.
        pd.Flags |= PD_RETURNDEFAULT;
        HVAssert(hDevMode == NULL);
        HVAssert(hDevNames == NULL);
    }
    else
        HVAssert(false);

    if (Services().PrintDlg(pd) == 0)
        throw HVCancelCurrentOperationException();
    // The printer picked for this job becomes the current one for later jobs and metrics.
    hDevMode = pd.hDevMode;
    hDevNames = pd.hDevNames;
    if (PrinterChoice == pcAskUser)
        hDC = pd.hDC;

    // The returned flags hold the user's choice, which goes back into the caller's options. The
    // page numbers are stored only for a page range; otherwise the earlier ones stay.
    if (Options->IsPageRangeAllowed() and (pd.Flags & PD_PAGENUMS))
    {
        Options->SetPageRange(pd.nFromPage, pd.nToPage);
        Options->SetRangeChoice(rcPageRange);
    }
    else if (Options->IsSelectionAllowed() and (pd.Flags & PD_SELECTION))
        Options->SetRangeChoice(rcSelection);
    else
        Options->SetRangeChoice(rcAllPages);
}

HVPrinterDocumentImp::~HVPrinterDocumentImp()
{
    // A failure to end the job is reported here: nothing may escape a release.
    try
    {
        HVAssert(ReferenceCount == 0);
        HVAssert(PrintJobInProgress);
        HVAssert(hDC);
        // A page still open means that the job was left midway, for example by an exception while
        // drawing, so the document is dropped instead of ended.
        if (PageInProgress)
        {
            PageInProgress = false;
            Services().AbortDoc(hDC);
        }
        else
            Services().EndDoc(hDC);
    }
    catch (const HVException& E)
    {
        HVReportError(E, rlError);
    }
    catch (...)
    {
    }
    // A separate try block, so that the context is deleted even when ending the document has
    // failed.
    try
    {
        Services().DeleteDC(hDC);
    }
    catch (const HVException& E)
    {
        HVReportError(E, rlError);
    }
    catch (...)
    {
    }
    // Reached whatever failed above, so that the next job can start.
    PrintJobInProgress = false;
}

void HVPrinterDocumentImp::RemoveReference()
{
    HVAssert(ReferenceCount > 0);
    // The object must come from new, as in HVBeginPrintJob, and must not be touched after this.
    if (--ReferenceCount == 0)
        delete this;
}

void HVPrinterDocumentImp::StartPage()
{
    HVAssert(PrintJobInProgress);
    HVAssert(not PageInProgress);
    HVAssert(hDC);
    // Counted first, so that GetPageRectangle already answers for the new page: 1 takes the odd
    // area, 2 the even one.
    ++PageCount;
    ClippingState.Save(hDC);
    // Set before the call, so that the destructor aborts the document if StartPage throws.
    PageInProgress = true;
    Services().StartPage(hDC);
}

void HVPrinterDocumentImp::EndPage()
{
    HVAssert(PrintJobInProgress);
    HVAssert(PageInProgress);
    HVAssert(hDC);
    // Cleared before the call, so after a failure here the destructor takes the EndDoc path.
    PageInProgress = false;
    Services().EndPage(hDC);
    ClippingState.Restore(hDC);
}

HDC HVPrinterDocumentImp::GetHDC() const
{
    HVAssert(PrintJobInProgress);
    HVAssert(hDC);
    return hDC;
}

HVRectangleInt32 HVPrinterDocumentImp::GetPageRectangle() const
{
    HVAssert(PrintJobInProgress);
    HVAssert(hDC);
    // Before the first page the odd area is returned, as page 1 will use it. Between pages the
    // answer is still that of the page just finished.
    return (PageCount % 2 == 1 or PageCount == 0) ? OddPageArea : EvenPageArea;
}

HVPrinterDocument HVBeginPrintJob(const HVString& DocumentName, HVPrinterPrintOptions& Options, int PrinterChoice)
{
    // If the constructor throws, its memory is freed and no handle comes into being.
    return HVPrinterDocument(new HVPrinterDocumentImp(DocumentName, Options, PrinterChoice));
}

HVPrinterDocument::HVPrinterDocument(HVPrinterDocumentImp* anImp) : Imp(anImp)
{
    Imp->AddReference();
}

HVPrinterDocument::HVPrinterDocument(const HVPrinterDocument& Other) : Imp(Other.Imp)
{
    Imp->AddReference();
}

HVPrinterDocument& HVPrinterDocument::operator=(const HVPrinterDocument& Other)
{
    Other.Imp->AddReference();
    Release();
    Imp = Other.Imp;
    return *this;
}

HVPrinterDocument::~HVPrinterDocument()
{
    Release();
}

void HVPrinterDocument::Release()
{
    // The pointer is cleared before the count drops, since the drop may delete the job and run its
    // whole ending.
    HVPrinterDocumentImp* Released = std::exchange(Imp, nullptr);
    Released->RemoveReference();
}

void HVPrinterDocument::StartPage()
{
    Imp->StartPage();
}

void HVPrinterDocument::EndPage()
{
    Imp->EndPage();
}

HDC HVPrinterDocument::GetHDC() const
{
    return Imp->GetHDC();
}

HVRectangleInt32 HVPrinterDocument::GetPageRectangle() const
{
    return Imp->GetPageRectangle();
}

int HVPrinterDocument::GetRangeChoice() const
{
    // Read from the caller's options object at each call, so it shows what the print dialog stored
    // there.
    return Imp->GetOptions().GetRangeChoice();
}

int HVPrinterDocument::GetFirstPage() const
{
    // Tells the pages to print only when the range choice is rcPageRange; otherwise it may be an
    // earlier or unset number.
    return Imp->GetOptions().GetFirstPage();
}

int HVPrinterDocument::GetLastPage() const
{
    return Imp->GetOptions().GetLastPage();
}

int HVPrinterDocument::GetPageCount() const
{
    // Includes a page still in progress.
    return Imp->GetPageCount();
}

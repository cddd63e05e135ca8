// Printing: the system's print and page-setup dialogs, the program's current printer and page margins (kept for
// the whole run), one print job at a time, and the printable page area of a printer in device units (for drawing)
// and in millimetres measured up from the bottom of the paper (for layout), for odd and for even pages.
//
// A machine without any printer is an ordinary situation: every path that needs a printer then throws an
// HVException titled "No printer" instead of going on without one. Cancel in a dialog throws
// HVCancelCurrentOperationException.
#pragma once

#include "lib/core/HVLOW_COMMDLG.h"   // the dialog structures, without the dialogs' name macros
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

// What the print dialog offers and what the user chose in it.
enum HVPrintRangeChoice
{
    rcAllPages = 0,
    rcSelection = 1,
    rcPageRange = 2
};

class HVPrinterPrintOptions
{
public:
    HVPrinterPrintOptions() = default;

    int GetRangeChoice() const { return RangeChoice; }
    void SetRangeChoice(int aRangeChoice) { RangeChoice = aRangeChoice; }
    bool IsSelectionAllowed() const { return SelectionAllowed; }
    void SetSelectionAllowed(bool Allowed) { SelectionAllowed = Allowed; }
    bool IsPageRangeAllowed() const { return PageRangeAllowed; }
    void SetPageRangeAllowed(bool Allowed) { PageRangeAllowed = Allowed; }
    // Even pages use the margins with left and right exchanged.
    bool IsMirrorMargins() const { return MirrorMargins; }
    void SetMirrorMargins(bool Mirror) { MirrorMargins = Mirror; }

    // Pages counted from 1; -1 when not set.
    int GetFirstPage() const { return FirstPage; }
    int GetLastPage() const { return LastPage; }
    void SetPageRange(int aFirstPage, int aLastPage)
    {
        FirstPage = aFirstPage;
        LastPage = aLastPage;
    }
    void ResetPageRange() { SetPageRange(-1, -1); }

private:
    int RangeChoice = rcAllPages;
    bool SelectionAllowed = false;
    bool PageRangeAllowed = false;
    bool MirrorMargins = false;
    int FirstPage = -1;
    int LastPage = -1;
};

// The program-wide options that document printing uses, created on first use with the defaults.
HVPrinterPrintOptions& HVGetDefaultPrintOptions();

// The page metrics of a printer. The millimetre areas have X from the left paper edge and Y from the bottom paper
// edge up to the area's lower side; the device areas are relative to the printable area's origin (the device
// context's origin). Even pages have the left and right margins exchanged.
struct HVCurrentPrinterInfoType
{
    HVPoint2DDouble PageSize;   // paper width and height in millimetres
    HVRectangleDouble OddPageAreaInMillimetres;
    HVRectangleInt32 OddPageAreaInDeviceUnits;
    HVRectangleDouble EvenPageAreaInMillimetres;
    HVRectangleInt32 EvenPageAreaInDeviceUnits;
};

// The margins of every page until the Page Setup dialog has run: those the dialog shows then, an inch on each side.
constexpr int HVDefaultPageMarginThousandthsOfAnInch = 1000;

// The current printer's page metrics inside the Page Setup margins; the system's default printer becomes the
// current printer when none has been chosen. Needs no print job.
HVCurrentPrinterInfoType HVGetCurrentPrinterInfo();

// Runs the Page Setup dialog and keeps the printer and margins chosen in it.
void HVShowPageSetupDialog();

// ---- Print jobs --------------------------------------------------------------------------------------------------

enum HVPrinterChoice
{
    pcAskUser = 0,        // the print dialog
    pcCurrentPrinter = 1  // the current printer (the system's default when none is chosen), without a dialog
};

class HVPrinterDocumentImp;

// A counted handle to the one running print job. A caller prints each page between StartPage and EndPage,
// drawing on GetHDC inside GetPageRectangle. Releasing the last handle ends the job, or aborts it when a page is
// still open, so that nothing half-drawn is printed.
class HVPrinterDocument
{
public:
    explicit HVPrinterDocument(HVPrinterDocumentImp* anImp);
    HVPrinterDocument(const HVPrinterDocument& Other);
    HVPrinterDocument& operator=(const HVPrinterDocument& Other);
    ~HVPrinterDocument();

    void StartPage();
    void EndPage();
    HDC GetHDC() const;
    // The area inside the margins of the current page, in device units: the odd page area for odd pages and
    // before the first page, the even page area for even pages.
    HVRectangleInt32 GetPageRectangle() const;
    // The job's options as the print dialog left them.
    int GetRangeChoice() const;
    int GetFirstPage() const;
    int GetLastPage() const;
    int GetPageCount() const;

private:
    void Release();

    HVPrinterDocumentImp* Imp;
};

// Starts a print job named DocumentName after asking the user (pcAskUser, which updates Options) or for the current
// printer (pcCurrentPrinter). Options must outlive the job. Only one job may exist at a time.
HVPrinterDocument HVBeginPrintJob(const HVString& DocumentName, HVPrinterPrintOptions& Options, int PrinterChoice);

// Frees the stored printer settings and forgets the margins, as the last initialization stage does.
void HVFreeStoredPrinterSettings();

// ---- The page arithmetic and the system behind it -----------------------------------------------------------

// The device capabilities the page arithmetic reads.
struct HVPrinterDeviceFigures
{
    int HorizontalSize = 0;        // HORZSIZE: millimetres of the printable area
    int VerticalSize = 0;          // VERTSIZE
    int HorizontalResolution = 0;  // HORZRES: device units of the printable area
    int VerticalResolution = 0;    // VERTRES
    int PhysicalWidth = 0;         // PHYSICALWIDTH: device units of the paper
    int PhysicalHeight = 0;        // PHYSICALHEIGHT
    int PhysicalOffsetX = 0;       // PHYSICALOFFSETX: device units from the paper edge to the printable area
    int PhysicalOffsetY = 0;       // PHYSICALOFFSETY
};

// Margins as the Page Setup dialog gives them: distances from the paper edges in Units, the dialog's unit flag
// (4 thousandths of an inch, 8 hundredths of a millimetre, 0 never set, taken as hundredths of a millimetre).
struct HVPrinterMargins
{
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    int Units = 0;
};

// The page metrics of a device with these figures and margins. A device without a printable size is an error.
HVCurrentPrinterInfoType HVComputePrinterPageMetrics(const HVPrinterDeviceFigures& Figures,
                                                     const HVPrinterMargins& Margins);

// The printer as the module reaches it: the common dialogs, printer device contexts and the document calls.
// Every failure is an HVException; a dialog returns 0 when the user cancels. Tests put a printer of their own in
// the system's place.
class HVPrintingServices
{
public:
    virtual ~HVPrintingServices() = default;

    virtual bool IsAnyPrinterInstalled() = 0;
    // The dialogs choose their owner window themselves.
    virtual BOOL PrintDlg(PRINTDLGA& Dialog) = 0;
    virtual BOOL PageSetupDlg(PAGESETUPDLGA& Dialog) = 0;
    virtual HDC CreateDC(const char* Driver, const char* Device, const DEVMODEA* Settings) = 0;
    virtual HDC CreateIC(const char* Driver, const char* Device, const DEVMODEA* Settings) = 0;
    virtual void DeleteDC(HDC hDC) = 0;
    virtual HVPrinterDeviceFigures GetDeviceFigures(HDC hDC) = 0;
    virtual void StartDoc(HDC hDC, const DOCINFOA& Document) = 0;
    virtual void StartPage(HDC hDC) = 0;
    virtual void EndPage(HDC hDC) = 0;
    virtual void EndDoc(HDC hDC) = 0;
    virtual void AbortDoc(HDC hDC) = 0;
};

// Installs Services (null puts the system's back) and returns the ones in use before.
HVPrintingServices* HVSetPrintingServices(HVPrintingServices* Services);

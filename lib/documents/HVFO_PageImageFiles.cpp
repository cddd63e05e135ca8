#include "lib/documents/HVFO_PageImageFiles.h"

#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/core/HV_Win32.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVFO_ImageCanvas.h"
#include "lib/documents/HVFO_ImageDocumentRenderer.h"
#include "lib/graphics/HVIMGIO_ImageFileQueue.h"
#include "lib/graphics/HVPIC_Canvas.h"

namespace
{
void MakeFolder(const HVString& Folder)
{
    // The pages would go to files inside the device, which the system refuses without saying why.
    HVRefuseDeviceName(HVFileName(Folder));
    const DWORD Attributes = ::GetFileAttributesA(Folder.GetChars());
    if (Attributes != INVALID_FILE_ATTRIBUTES and (Attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    if (not ::CreateDirectoryA(Folder.GetChars(), nullptr))
        throw HVException("Could not create folder",
                          "The folder \"" + Folder + "\" for the page images does not exist and could not be made.");
}

// The number of the page whose file Name is, as HVFO_GetPageImageFileName names it; 0 for any other name.
int GetPageNumberOfFile(const HVString& Name, HVFO_PageImageFormat Format)
{
    long Number = 0;
    for (int i = 5; i < Name.GetLength() and Name[i] >= '0' and Name[i] <= '9' and Number < 100000000; ++i)
        Number = Number * 10 + (Name[i] - '0');
    const int Page = static_cast<int>(Number);
    return Page > 0 and HVFO_GetPageImageFileName(Page, Format) == Name ? Page : 0;
}

// Asks the queue to remove the files of an earlier set in Folder that have a higher number than NumPages.
void RemoveLaterPages(const HVString& Folder, int NumPages, HVFO_PageImageFormat Format,
                      HVIMGIO_ImageFileQueue& Files)
{
    HVFileName File;
    File.SetDirectory(Folder);
    File.SetBaseNameAndExtension("page-*" + HVFileName(HVFO_GetPageImageFileName(1, Format)).GetExtension());
    WIN32_FIND_DATAA Found;
    const HANDLE Search = ::FindFirstFileA(File.GetName().GetChars(), &Found);
    if (Search == INVALID_HANDLE_VALUE)
        return;
    const auto EndSearch = HVOnScopeExit([&] { ::FindClose(Search); });
    do
    {
        const HVString Name(Found.cFileName);
        if (not(Found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) and GetPageNumberOfFile(Name, Format) > NumPages)
        {
            File.SetBaseNameAndExtension(Name);
            Files.Remove(File);
        }
    } while (::FindNextFileA(Search, &Found));
}

} // namespace

HVString HVFO_GetPageImageFileName(int PageNumber, HVFO_PageImageFormat Format)
{
    HVString Digits = HVToString(static_cast<long>(PageNumber), HVString());
    while (Digits.GetLength() < 3)
        Digits = "0" + Digits;
    return "page-" + Digits + (Format == HVFO_PageImageFormat::PNG ? ".png" : ".jpg");
}

int HVFO_WritePageImageFiles(const HVFO_Document& Document, const HVString& Folder,
                             const HVFO_PageImageFileOptions& Options)
{
    const HVPoint2DInt32 Pixels(static_cast<long>(Round(Options.PageSize.X * Options.DotsPerInch / 25.4)),
                                static_cast<long>(Round(Options.PageSize.Y * Options.DotsPerInch / 25.4)));
    HVFO_DocumentRenderer Renderer(Document);
    Renderer.SetPageMargins(Options.Margin, Options.Margin, Options.Margin, Options.Margin);
    {
        HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 1), HVRectangleInt32(0, 0, Pixels.X, Pixels.Y),
                                   HVPICCanvas::dkMemoryBitmap, Options.PageSize);
        Renderer.Repaginate(Measuring.GetCanvas(), Options.PageSize.X, Options.PageSize.Y);
    }
    MakeFolder(Folder);
    HVFO_ImageDocumentRenderer Images(Document, Pixels, Options.PageSize, Options.OversampleFactor);
    Images.SetDocumentRenderer(&Renderer);
    HVFileName File;
    File.SetDirectory(Folder);
    const int NumPages = Images.GetNumPages();
    HVIMGIO_ImageFileQueue Files(Options.Format == HVFO_PageImageFormat::PNG ? HVIMGIO_ImageFileQueue::PNG()
                                                                            : HVIMGIO_ImageFileQueue::JPEG(Options.Quality),
                                 Options.NumThreads);
    for (int Page = 0; Page < NumPages; ++Page)
    {
        File.SetBaseNameAndExtension(HVFO_GetPageImageFileName(Page + 1, Options.Format));
        Files.Add(Images.GetPageImage(Page), File);
    }
    RemoveLaterPages(Folder, NumPages, Options.Format, Files);
    Files.Finish();
    return NumPages;
}

/*
 * Writes the pages of a document as numbered PNG or JPEG files into a folder. The document is laid
 * out once with the wanted margins, and an image renderer then draws from that shared layout. File
 * names, leftovers of an earlier set and the caller's checks are all settled before the folder is
 * made or a file is queued. Only then are pages drawn one by one and handed to the queue, followed
 * by the removals.
 */
#include "lib/documents/HVFO_PageImageFiles.h"

#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_NumberedFileNames.h"
#include "lib/core/HV_Win32.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVFO_ImageCanvas.h"
#include "lib/documents/HVFO_ImageDocumentRenderer.h"
#include "lib/graphics/HVIMGIO_ImageFileQueue.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include <vector>

namespace
{
// An existing folder is accepted as it is. A plain file of the same name does not pass the
// attribute test, and creating the folder then fails and throws. CreateDirectory makes only the
// last part of a path, so a missing parent throws too.
void MakeFolder(const HVString& Folder)
{
    const DWORD Attributes = ::GetFileAttributesA(Folder.GetChars());
    if (Attributes != INVALID_FILE_ATTRIBUTES and (Attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    if (not ::CreateDirectoryA(Folder.GetChars(), nullptr))
        throw HVException("Could not create folder",
                          "The folder \"" + Folder + "\" for the page images does not exist and could not be made.");
}

// The names of the pages of a set: "page-", the number with at least three digits, and the format's extension.
HVNumberedFileNames PageFileNames(HVFO_PageImageFormat Format)
{
    return HVNumberedFileNames("page-", Format == HVFO_PageImageFormat::PNG ? ".png" : ".jpg", 3);
}

} // namespace

HVString HVFO_GetPageImageFileName(int PageNumber, HVFO_PageImageFormat Format)
{
    // Uses the same name rule as the writer, so both agree: page 7 as PNG is "page-007.png".
    return PageFileNames(Format).GetName(PageNumber);
}

int HVFO_WritePageImageFiles(const HVFO_Document& Document, const HVString& Folder,
                             const HVFO_PageImageFileOptions& Options)
{
    // Millimetres become pixels at 25.4 mm to the inch: 210 by 297 mm at 96 dots per inch is 793.7
    // by 1122.5, rounded to 794 by 1123.
    const HVPoint2DInt32 Pixels(static_cast<long>(Round(Options.PageSize.X * Options.DotsPerInch / 25.4)),
                                static_cast<long>(Round(Options.PageSize.Y * Options.DotsPerInch / 25.4)));
    // Declared before Images, which keeps a pointer to it, so that it is destroyed after Images.
    // It must be laid out here, because the image renderer does not lay out a renderer it was
    // given.
    HVFO_DocumentRenderer Renderer(Document);
    Renderer.SetPageMargins(Options.Margin, Options.Margin, Options.Margin, Options.Margin);
    {
        HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 1), HVRectangleInt32(0, 0, Pixels.X, Pixels.Y),
                                   HVPICCanvas::dkMemoryBitmap, Options.PageSize);
        Renderer.Repaginate(Measuring.GetCanvas(), Options.PageSize.X, Options.PageSize.Y);
    }
    HVFO_ImageDocumentRenderer Images(Document, Pixels, Options.PageSize, Options.OversampleFactor);
    Images.SetDocumentRenderer(&Renderer);
    const int NumPages = Images.GetNumPages();

    // The pages would go to files inside the device, which the system refuses without saying why.
    HVRefuseDeviceName(HVFileName(Folder));
    const HVNumberedFileNames Names = PageFileNames(Options.Format);
    HVFileName File;
    if (Folder.GetLength() > 0)
        File.SetDirectory(Folder);
    std::vector<HVFileName> LaterPages;
    // If an earlier run left five pages and this one has three, pages 4 and 5 are collected.
    for (const HVNumberedFileNames::NumberedFile& Earlier : Names.FindIn(Folder))
        if (Earlier.Number > NumPages)
            LaterPages.push_back(Earlier.Name);
    // Every write and removal is put to the caller first, so an exception from CheckFile ends the
    // export with the folder untouched.
    if (Options.CheckFile)
    {
        for (int Page = 1; Page <= NumPages; ++Page)
        {
            File.SetBaseNameAndExtension(Names.GetName(Page));
            Options.CheckFile(File, HVFileSetChange::Write);
        }
        for (const HVFileName& Later : LaterPages)
            Options.CheckFile(Later, HVFileSetChange::Remove);
    }

    MakeFolder(Folder);
    // Quality applies to JPEG only.
    HVIMGIO_ImageFileQueue Files(Options.Format == HVFO_PageImageFormat::PNG ? HVIMGIO_ImageFileQueue::PNG()
                                                                            : HVIMGIO_ImageFileQueue::JPEG(Options.Quality),
                                 Options.NumThreads);
    for (int Page = 1; Page <= NumPages; ++Page)
    {
        File.SetBaseNameAndExtension(Names.GetName(Page));
        // File names count pages from 1, the renderer from 0. No target time is set, so the
        // oversampling factor stays as given unless an image proves too large to make.
        Files.Add(Images.GetPageImage(Page - 1), File);
    }
    // What an earlier, longer set left goes with it.
    for (const HVFileName& Later : LaterPages)
        Files.Remove(Later);
    Files.Finish();
    return NumPages;
}

// Page images as files: the pages of a formatted document laid out on paper of a given size and written as one
// JPEG or PNG file per page, for looking at a report's pages without a printer.
#pragma once

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/graphics/HVIMGIO_ImageFileQueue.h"

class HVFO_Document;

enum class HVFO_PageImageFormat
{
    JPEG,
    PNG
};

struct HVFO_PageImageFileOptions
{
    // A4, in millimetres, with the same margin on every side.
    HVPoint2DDouble PageSize = HVPoint2DDouble(210, 297);
    double Margin = 20;
    // The pixels of the images, as a screen shows the page at its actual size.
    int DotsPerInch = 96;
    // Pages are drawn this many times larger and scaled down, so that small text stays legible.
    int OversampleFactor = 1;
    HVFO_PageImageFormat Format = HVFO_PageImageFormat::JPEG;
    // JPEG only.
    int Quality = 90;
    // Threads that encode and write the files while the next pages are drawn; 0 does it all on the caller's
    // thread. The files are the same either way.
    int NumThreads = HVIMGIO_ImageFileQueue::GetDefaultNumThreads();
    // Asked about each page the set writes and each earlier page it removes, before any file is written; it
    // throws to refuse the set (a tool refuses a page that is one of its inputs).
    HVFileSetCheck CheckFile;
};

// The name of the file of page PageNumber (from 1): "page-" and the number, at least three digits, then ".jpg" or
// ".png".
HVString HVFO_GetPageImageFileName(int PageNumber, HVFO_PageImageFormat Format = HVFO_PageImageFormat::JPEG);

// Lays the document out and writes each page as an image file in Folder, which is made when it does not exist. The
// pages replace an earlier set of the format in the folder as a whole: its pages that the new set has no page for
// are removed (only files named as the set names its pages), and a set that fails leaves the earlier one as it was
// (HVFileSetWriter). Returns the number of pages. A layout that fails, or a page that Options.CheckFile refuses,
// throws before any file is written.
int HVFO_WritePageImageFiles(const HVFO_Document& Document, const HVString& Folder,
                             const HVFO_PageImageFileOptions& Options);

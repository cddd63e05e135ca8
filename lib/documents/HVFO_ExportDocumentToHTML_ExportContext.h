// HVFO_ExportDocumentToHTML_ExportContext: what every block, paragraph, table and flow object of a document writes
// its HTML markup through during one export: the output of the page, the JPEG files written beside it for the
// document's images, the size an image gets in the page, and the anchors already written.
//
// The page is collected in memory, and the page and its image files replace earlier files of their names together,
// only when Finish is called, which also removes the image files of an earlier export of that name that this one
// does not write: an export that fails leaves an earlier export of that name as it was.
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_NumberedFileNames.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/documents/HVFO_Document.h"
#include "lib/graphics/HVIMG_Image.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

class HVFO_DistributionContext;
struct HVFO_BoxSize;

class HVFO_ExportDocumentToHTML_ExportContext
{
public:
    // The width an image is given when its size leaves the choice open: 6.25 inches.
    static constexpr double PreferredImageWidth = 158.75;
    // The JPEG quality of the image files.
    static constexpr int ImageQuality = 90;

    // Context: the layout run the document was read in, for its canvas and its image cache; not owned. CheckFile
    // (which may be empty) is asked about the page at once, and about each image file before it is written or
    // removed.
    HVFO_ExportDocumentToHTML_ExportContext(const HVFO_Document& aDocument, const HVFileName& anExportFileName,
                                            HVFO_DistributionContext* aContext,
                                            const HVFileSetCheck& aCheckFile = HVFileSetCheck());
    HVFO_ExportDocumentToHTML_ExportContext(const HVFO_ExportDocumentToHTML_ExportContext&) = delete;
    HVFO_ExportDocumentToHTML_ExportContext& operator=(const HVFO_ExportDocumentToHTML_ExportContext&) = delete;

    // Writes what Output holds as the HTML file, and puts it and the image files in place of earlier ones, removing
    // the image files of the earlier export beyond those written.
    void Finish();

    // The name of the JPEG file of the image, beside the HTML file: its base name, "_Image_", a running number and
    // ".jpg". The file is written beside the one it replaces the first time an image (by its shared body) is asked
    // for.
    HVString GetImageFileName(const HVIMG_Image& Image);
    // The size of an image, picture or stand-in of that box size in the page, in millimetres and in pixels of the
    // export's measuring canvas.
    void ComputeImageSize(const HVFO_BoxSize& BoxSize, HVPoint2DDouble& SizeInMillimeters,
                          HVPoint2DInt32& SizeInPixels) const;
    // Writes the image element of an image shown at that pixel size, writing the image's file when it is new.
    void WriteImage(const HVIMG_Image& Image, const HVPoint2DInt32& SizeInPixels);
    // Records the anchor name; true when it had been recorded before, and is thus already in the page.
    bool MarkAnchorWritten(const HVString& Name);

    HVFO_DistributionContext* GetContext() const { return Context; }

    const HVFO_Document Document;
    const HVFileName ExportFileName;
    // Where all markup goes.
    HVStringStream Output;

private:
    struct ImageHash
    {
        size_t operator()(const HVIMG_Image& Image) const { return Image.Hash(); }
    };

    // The page's own naming of its image files.
    HVNumberedFileNames ImageFileNaming() const;

    HVFO_DistributionContext* Context;
    HVFileSetCheck CheckFile;
    int ImageCount = 0;
    std::unordered_map<HVIMG_Image, HVString, ImageHash> ImageFileNames;
    std::unordered_set<std::string> WrittenAnchors;
    // The image files and, at the end, the page.
    HVFileSetWriter Files;
};

// Text of the document in an attribute value between double quotes: the markup characters and the double quote
// become entity references.
HVString HVFO_EscapeHTMLAttribute(const HVString& Text);

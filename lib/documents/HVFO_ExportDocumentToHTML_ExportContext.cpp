#include "lib/documents/HVFO_ExportDocumentToHTML_ExportContext.h"

#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_URIEscape.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_ParseDocument_StandardOptions.h"
#include "lib/graphics/HVIMGIO_JPG.h"
#include "lib/graphics/HVPIC_Canvas.h"
#include "lib/xml/HVXML_EscapeText.h"

#include <algorithm>

HVString HVFO_EscapeHTMLAttribute(const HVString& Text)
{
    return HVXML_EscapeText(Text, esLessThan | esGreaterThan | esAmpersand | esQuote);
}

HVFO_ExportDocumentToHTML_ExportContext::HVFO_ExportDocumentToHTML_ExportContext(const HVFO_Document& aDocument,
                                                                                 const HVFileName& anExportFileName,
                                                                                 HVFO_DistributionContext* aContext,
                                                                                 const HVFileSetCheck& aCheckFile)
    : Document(aDocument), ExportFileName(anExportFileName), Context(aContext), CheckFile(aCheckFile)
{
    if (CheckFile)
        CheckFile(ExportFileName, HVFileSetChange::Write);
}

HVNumberedFileNames HVFO_ExportDocumentToHTML_ExportContext::ImageFileNaming() const
{
    return HVNumberedFileNames(ExportFileName.GetBaseName() + "_Image_", ".jpg");
}

void HVFO_ExportDocumentToHTML_ExportContext::Finish()
{
    // An earlier export with more images leaves them beside the page otherwise, where nothing refers to them.
    for (const HVNumberedFileNames::NumberedFile& Earlier : ImageFileNaming().FindIn(ExportFileName.GetDirectory()))
        if (Earlier.Number > ImageCount)
        {
            if (CheckFile)
                CheckFile(Earlier.Name, HVFileSetChange::Remove);
            Files.Remove(Earlier.Name);
        }
    Files.Write(Output, ExportFileName);
    Files.Commit();
}

HVString HVFO_ExportDocumentToHTML_ExportContext::GetImageFileName(const HVIMG_Image& Image)
{
    const auto Known = ImageFileNames.find(Image);
    if (Known != ImageFileNames.end())
        return Known->second;
    const HVString Name = ImageFileNaming().GetName(++ImageCount);
    const HVFileName File(ExportFileName.GetDirectory() + Name);
    if (CheckFile)
        CheckFile(File, HVFileSetChange::Write);
    // The page gives the size the image is shown at: one longer than a JPEG file holds is written reduced.
    HVIMGIO_SaveJPGFile(HVIMGIO_FitJPGSize(Image), File, ImageQuality, Files);
    // Recorded once written: an image whose file failed has no file to refer to.
    ImageFileNames.emplace(Image, Name);
    return Name;
}

void HVFO_ExportDocumentToHTML_ExportContext::ComputeImageSize(const HVFO_BoxSize& BoxSize,
                                                               HVPoint2DDouble& SizeInMillimeters,
                                                               HVPoint2DInt32& SizeInPixels) const
{
    const double Width = std::max(BoxSize.MinSize.X, std::min(BoxSize.MaxSize.X, PreferredImageWidth));
    const double Height = BoxSize.AspectRatio > 0
                              ? Width / BoxSize.AspectRatio
                              : std::max(BoxSize.MinSize.Y, std::min(BoxSize.MaxSize.Y, PreferredImageWidth));
    SizeInMillimeters = HVPoint2DDouble(Width, Height);
    const HVPoint2DDouble UnitsPerMillimeter = Context->GetCanvas().GetDeviceUnitsPerMillimeter();
    SizeInPixels = HVPoint2DInt32(static_cast<long>(Round(Width * UnitsPerMillimeter.X)),
                                  static_cast<long>(Round(Height * UnitsPerMillimeter.Y)));
}

void HVFO_ExportDocumentToHTML_ExportContext::WriteImage(const HVIMG_Image& Image, const HVPoint2DInt32& SizeInPixels)
{
    // The page refers to the file relative to itself: characters that would end or redirect the path are escaped,
    // and the name's characters are written in UTF-8, as browsers read the path of a URL.
    const HVString Source = HVEscapeURITextInUTF8(GetImageFileName(Image), ueHash | ueQuestionMark | uePercent);
    Output << "<img src=\"" << HVFO_EscapeHTMLAttribute(Source) << "\" width=\"" << SizeInPixels.X
           << "\" height=\"" << SizeInPixels.Y << "\">";
}

bool HVFO_ExportDocumentToHTML_ExportContext::MarkAnchorWritten(const HVString& Name)
{
    return not WrittenAnchors.insert(std::string(Name.GetChars(), static_cast<size_t>(Name.GetLength()))).second;
}

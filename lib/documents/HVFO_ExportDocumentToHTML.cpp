/*
 * Parses the document against a small off-screen canvas, lets the parsed blocks write their markup
 * and image files through one export context, then commits all files together.
 */
#include "lib/documents/HVFO_ExportDocumentToHTML.h"

#include "lib/core/HV_CountedPtr.h"
#include "lib/core/HV_Numeric.h"
#include "lib/documents/HVFO_Cache.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVFO_ExportDocumentToHTML_ExportContext.h"
#include "lib/documents/HVFO_ImageCanvas.h"
#include "lib/documents/HVFO_ParseDocument.h"
#include "lib/graphics/HVPIC_Canvas.h"

void HVFO_ExportDocumentToHTML(const HVFO_Document& Document, const HVFileName& FileName,
                               const HVFileSetCheck& CheckFile)
{
    // Text is measured as on a screen of 400 x 600 pixels at about 2.83 pixels per millimetre.
    constexpr double MillimetersPerPixel = 0.35336;
    // Round gives whole millimetres: 400 * 0.35336 = 141.344 becomes 141, and 600 * 0.35336 =
    // 212.016 becomes 212.
    HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 24), HVRectangleInt32(0, 0, 400, 600), HVPICCanvas::dkScreen,
                               HVPoint2DDouble(Round(400 * MillimetersPerPixel), Round(600 * MillimetersPerPixel)));
    const HV_CountedPtr<HVFO_Cache> Cache(new HVFO_Cache);
    // Not paginated: no pages and no page references.
    HVFO_DistributionContext Context(Measuring.GetCanvas(), Document.GetExternalContext(), Cache, false,
                                     Document.GetTitle(), nullptr);
    const HVFO_ParsedDocument Parsed = HVFO_ParseDocument(Document.GetXMLTree(), Context);
    // Keeps a bare pointer to Context, which must therefore outlive it.
    HVFO_ExportDocumentToHTML_ExportContext Export(Document, FileName, &Context, CheckFile);
    Parsed.WriteHTMLPage(Export);
    // Must follow the writing of the page: only then is the image count final, and with 3 images
    // written, earlier ones numbered from 4 up are removed.
    Export.Finish();
}

#include "lib/documents/HVFO_ImageCanvas.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/graphics/HVPIC_DeviceContextCanvas.h"

HVFO_ImageCanvas::SelectedImage::SelectedImage(const HVIMG_Image& Image)
    : DC(HVLOW_WINGDI::CreateCompatibleDC(nullptr))
{
    const auto DeleteOnFailure = HVOnUnwinding([this] { ::DeleteDC(DC); });
    PreviousBitmap = HVLOW_WINGDI::SelectObject(DC, Image.GetBitmapHandle());
}

HVFO_ImageCanvas::SelectedImage::~SelectedImage()
{
    // Nothing may escape a destructor: a failure to give the DC back leaves nothing to repair.
    ::SelectObject(DC, PreviousBitmap);
    ::DeleteDC(DC);
}

HVFO_ImageCanvas::HVFO_ImageCanvas(const HVIMG_Image& anImage, const HVRectangleInt32& DeviceArea, int DeviceKind,
                                   const HVPoint2DDouble& ExtentInMillimeters)
    : Image(anImage),
      Selection(Image),
      Canvas(std::make_unique<HVPICDeviceContextCanvas>(Selection.DC, DeviceArea, DeviceKind, ExtentInMillimeters))
{
    Canvas->SetBackingImage(&Image);
    Canvas->Initialize();
}

// The canvas gives the device context back its state before the bitmap is reselected.
HVFO_ImageCanvas::~HVFO_ImageCanvas() = default;

HVPICCanvas& HVFO_ImageCanvas::GetCanvas()
{
    return *Canvas;
}

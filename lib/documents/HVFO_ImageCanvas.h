// HVFO_ImageCanvas: a device-context canvas that draws into an image: the image's bitmap selected into a memory
// device context compatible with the screen, and the canvas over a rectangle of it. The exports measure their
// layouts on a tiny one; page images and the pictures of the HTML export are drawn on one of their own size. The
// device context gets its bitmap back and is deleted when the canvas goes, also when drawing threw.
#pragma once

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_Win32.h"
#include "lib/graphics/HVIMG_Image.h"

#include <memory>

class HVPICCanvas;
class HVPICDeviceContextCanvas;

class HVFO_ImageCanvas
{
public:
    // A canvas of DeviceKind over DeviceArea of the image, ExtentInMillimeters wide and high, initialised. The
    // image is the canvas's backing image; the canvas draws into the handle's body.
    HVFO_ImageCanvas(const HVIMG_Image& anImage, const HVRectangleInt32& DeviceArea, int DeviceKind,
                     const HVPoint2DDouble& ExtentInMillimeters);
    HVFO_ImageCanvas(const HVFO_ImageCanvas&) = delete;
    HVFO_ImageCanvas& operator=(const HVFO_ImageCanvas&) = delete;
    ~HVFO_ImageCanvas();

    HVPICCanvas& GetCanvas();
    // What has been drawn so far.
    const HVIMG_Image& GetImage() const { return Image; }

private:
    // The device context and the bitmap it had; given back before the image can go.
    struct SelectedImage
    {
        explicit SelectedImage(const HVIMG_Image& Image);
        SelectedImage(const SelectedImage&) = delete;
        SelectedImage& operator=(const SelectedImage&) = delete;
        ~SelectedImage();

        HDC DC;
        HGDIOBJ PreviousBitmap;
    };

    HVIMG_Image Image;
    SelectedImage Selection;
    std::unique_ptr<HVPICDeviceContextCanvas> Canvas;
};

// HVPICPicture: a drawing that knows its own coordinate system (its natural area) and places itself on any canvas
// area: Draw fits the natural area, rotated, into the canvas area and installs that map as the canvas's user
// transformation, so that the drawing code can work in natural coordinates. Pictures are immutable and shared as
// HV_CountedPtr<const HVPICPicture>; one picture may be drawn on many canvases. The base class draws a placeholder
// frame, which is what a document shows for a picture that supplies no drawing of its own.
#pragma once

#include "lib/graphics/HVCG_AffineTransformation.h"

#include "lib/core/HV_PointsAndRectangles.h"

class HVPICCanvas;

class HVPICPicture
{
public:
    virtual ~HVPICPicture();

    // The picture's own coordinate area.
    virtual HVRectangleDouble GetNaturalArea() const;
    // Degrees counter-clockwise.
    virtual double GetRotation() const;
    // From natural coordinates to canvas millimetres: the natural area, rotated about its centre, as large as fits
    // and centred on the canvas area.
    virtual HVCGAffineTransformation ComputeTransformation(HVPICCanvas& Canvas) const;
    // The drawing, in the canvas's user coordinates (the natural ones while Draw runs).
    virtual void DrawContent(HVPICCanvas& Canvas) const;

    // Installs ComputeTransformation as the canvas's user transformation, which stays installed afterwards, and
    // draws the content. Callers bracket it with PushGraphicsState and PopGraphicsState.
    void Draw(HVPICCanvas& Canvas) const;

    // The map that puts the natural area, turned by Angle degrees about its centre, on the centre of a canvas area
    // of the extent (at least 1 mm inside the margins): as large as fits inside the margins with the aspect ratio
    // kept, or, with UseScale, at Scale natural units per millimetre.
    static HVCGAffineTransformation ComputeFitTransformation(HVPoint2DDouble CanvasAreaExtent,
                                                             const HVRectangleDouble& NaturalArea, bool UseScale,
                                                             double Scale, double Angle, HVPoint2DDouble Margin);
};

// HVFO_RenderObject: one thing to draw at a fixed place of a formatted document's page, the end product of laying
// out. Blocks and flow objects make render objects when they are placed in a content area, which keeps them in a
// list linked through NextSibling. Drawing a page asks each object to draw itself at the content area's offset;
// the text export asks each for its words.
//
// Every position is fixed when the object is made, so drawing does no layout and changes nothing in the object:
// pages are redrawn whenever a view scrolls, on screens and printers alike. Objects hold shared references to
// their style, images and pictures, so they outlive the layout run that made them.
//
// The base class is also the placeholder drawn for a block that makes nothing of its own: a box with a cross and
// an inner frame.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_FormattingOptions.h"

#include <cstdint>

class HVPICCanvas;

// One word (or one line of preformatted text) for the text export, at the lower-left corner of its object on the
// page, in page millimetres with Y upwards.
struct HVFO_ExportDocumentToText_WordInfo
{
    HVString Text;
    double X = 0;
    double Y = 0;

    // Reading order: top to bottom, then left to right.
    bool operator<(const HVFO_ExportDocumentToText_WordInfo& Other) const
    {
        return Y > Other.Y or (Y == Other.Y and X < Other.X);
    }
};

// The words of a page, grown as they are added; a count beside it says how many are in use.
using HVFO_ExportDocumentToText_WordInfoTable = HVAutosizeArray<HVFO_ExportDocumentToText_WordInfo>;

class HVFO_RenderObject
{
public:
    // Area: X and Y the lower-left corner relative to the content area, then width and height, millimetres.
    HVFO_RenderObject(const HVFO_FormattingOptions& anOptions, const HVRectangleDouble& anArea);
    HVFO_RenderObject(const HVFO_RenderObject&) = delete;
    HVFO_RenderObject& operator=(const HVFO_RenderObject&) = delete;
    virtual ~HVFO_RenderObject();

    // Draws the object with its area moved by the offset, which places it on the page.
    virtual void Draw(HVPICCanvas& Canvas, double OffsetX, double OffsetY) const;
    // Adds the object's words at Words[Count], Count onwards; the base has none.
    virtual void CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count, double OffsetX,
                                  double OffsetY) const;

    const HVFO_FormattingOptions& GetOptions() const { return Options; }
    const HVFO_FormattingOptions::OptionsRef1Type& GetStyle() const { return Options.GetStyle(); }
    const HVRectangleDouble& GetArea() const { return Area; }
    // The content area that takes the object moves it from its free area's coordinates into its own.
    void MoveBy(double DX, double DY)
    {
        Area.Origin.X += DX;
        Area.Origin.Y += DY;
    }

    // The next object of the same content-area list; the content area links it.
    HVFO_RenderObject* NextSibling = nullptr;

protected:
    // The area moved by the offset: where the object lies on the page.
    HVRectangleDouble GetPlacedArea(double OffsetX, double OffsetY) const;
    // For objects that draw text: sets the style's font and text colour on the canvas.
    void ApplyTextStyle(HVPICCanvas& Canvas) const;
    // The top of a text that stands on the placed area's lower edge: the style's font height above it.
    double GetTextTop(const HVRectangleDouble& PlacedArea) const;

    // Pops a graphics state an object pushed, from a scope guard, so that what an object sets inside stays inside
    // also when drawing throws:
    //     const auto Restore = HVOnScopeExit([&Canvas, State = Canvas.PushGraphicsState()] {
    //         PopGraphicsStateQuietly(Canvas, State); });
    // A failing pop is not passed on: the canvas's device reports its own failures when it is next used.
    static void PopGraphicsStateQuietly(HVPICCanvas& Canvas, int32_t StateIndex) noexcept;

private:
    HVFO_FormattingOptions Options;
    HVRectangleDouble Area;
};

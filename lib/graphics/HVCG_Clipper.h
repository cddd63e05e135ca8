// HVCGClipper: cuts lines and polygons down to a clipping area and answers whether a point lies in it. A
// counted handle over one of four implementations: pass-through, a general polygon area, an axis-aligned
// rectangle and a rotated rectangle. A clipper made from a polygon picks the cheapest one its shape allows.
#pragma once

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/graphics/HVCG_AffineTransformation.h"
#include "lib/graphics/HVCG_PolygonClassifier.h"

#include <climits>
#include <cstdint>

class HVCGClipper
{
public:
    // Info values reserved for clippers: no caller puts them on its points.
    static constexpr int32_t DefaultTag = INT32_MIN;       // marks the points of a clipper's own outline
    static constexpr int32_t LineMarker = INT32_MIN + 1;   // marks the points of a line without infos

    // The base implementation is also the pass-through clipper: everything lies inside.
    class ClipperImp
    {
    public:
        virtual ~ClipperImp() = default;
        // Results are new lines and polygons, or the input itself (shared) when nothing is cut.
        virtual HVCGLine ClipLine(const HVCGLine& Line);
        virtual HVCGPolygon ClipPolygon(const HVCGPolygon& Polygon);
        virtual bool IsInside(double X, double Y);
        virtual void SetTag(int32_t aTag) { Tag = aTag; }

        int32_t ReferenceCount = 0;
        int32_t Tag = DefaultTag;
    };

    // The pass-through clipper.
    HVCGClipper();
    // Chooses the implementation for the polygon's shape; an Inverted polygon always gets the general one.
    explicit HVCGClipper(const HVCGPolygon& Area);
    HVCGClipper(const HVCGClipper& Other);
    HVCGClipper& operator=(const HVCGClipper& Other);
    HVCGClipper& operator=(const HVRectangleDouble& Rectangle);
    ~HVCGClipper();

    HVCGLine ClipLine(const HVCGLine& Line) const { return Imp->ClipLine(Line); }
    HVCGPolygon ClipPolygon(const HVCGPolygon& Polygon) const { return Imp->ClipPolygon(Polygon); }
    bool IsInside(double X, double Y) const { return Imp->IsInside(X, Y); }
    void SetTag(int32_t Tag) { Imp->SetTag(Tag); }

private:
    void Take(ClipperImp* NewImp);
    void Release();

    ClipperImp* Imp = nullptr;
};

// A general polygon area, possibly Inverted: clipping is a polygon intersection.
class HVCGPolygonClippingAreaClipperImp : public HVCGClipper::ClipperImp
{
public:
    explicit HVCGPolygonClippingAreaClipperImp(const HVCGPolygon& aPolygon);

    HVCGLine ClipLine(const HVCGLine& Line) override;
    HVCGPolygon ClipPolygon(const HVCGPolygon& Polygon) override;
    bool IsInside(double X, double Y) override;
    void SetTag(int32_t aTag) override;

protected:
    HVCGPolygon Polygon;   // every point carries Tag as its info
};

class HVCGAxisAlignedRectangleClippingAreaClipperImp : public HVCGPolygonClippingAreaClipperImp
{
public:
    explicit HVCGAxisAlignedRectangleClippingAreaClipperImp(const HVRectangleDouble& aRectangle);

    HVCGLine ClipLine(const HVCGLine& Line) override;
    HVCGPolygon ClipPolygon(const HVCGPolygon& Polygon) override;
    // All four edges belong to the rectangle.
    bool IsInside(double X, double Y) override;

private:
    HVCGLine ClipLineByRegions(const HVCGLine& Line) const;
    int GetRegionCode(double X, double Y) const;
    // Clips the edge P'Q' by the action table; returns 1 (only Q' moved), 2 (only P' moved), 3 (both) or
    // 4 (rejected).
    int ClipEdge(HVPoint2DDouble& P, int CodeP, HVPoint2DDouble& Q, int CodeQ) const;
    bool MovePoint(int Action, const HVPoint2DDouble& P, const HVPoint2DDouble& Q, HVPoint2DDouble& Moved) const;
    bool CrossHorizontalEdge(double E, const HVPoint2DDouble& P, const HVPoint2DDouble& Q,
                             HVPoint2DDouble& Moved) const;
    bool CrossVerticalEdge(double E, const HVPoint2DDouble& P, const HVPoint2DDouble& Q,
                           HVPoint2DDouble& Moved) const;

    double XMin, YMin;
    double XMax, YMax;
    HVRectangleDouble Rectangle;
};

class HVCGRotatedRectangleClippingAreaClipperImp : public HVCGPolygonClippingAreaClipperImp
{
public:
    explicit HVCGRotatedRectangleClippingAreaClipperImp(const HVCGRotatedRectangle& aRectangle);

    HVCGLine ClipLine(const HVCGLine& Line) override;
    bool IsInside(double X, double Y) override;

private:
    HVCGAxisAlignedRectangleClippingAreaClipperImp LocalRectangle;   // the rectangle in its own frame
    HVCGAffineTransformation ToLocal;
    HVCGAffineTransformation ToWorld;
};

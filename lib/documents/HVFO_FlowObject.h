// HVFO_FlowObject: one inline item of a paragraph: a word, a field, a page reference, an image, a picture, a fixed
// space, an inline table, or the stand-in for an image that cannot be read. A paragraph holds its flow objects as
// a chain through Next, in reading order. The line builder measures them, packs them into lines and places them;
// each then makes the render objects that draw it.
//
// Two codes, set by the reader, say how an object joins the next: BreakAfter whether a line may, must or must not
// end after it, SpaceAfter whether a word space follows and whether full justification may widen it.
#pragma once

#include "lib/core/HV_CountedPtr.h"
#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_URI.h"
#include "lib/documents/HVFO_FormattingOptions.h"
#include "lib/documents/HVFO_ParseDocument_StandardOptions.h"
#include "lib/documents/HVFO_Range.h"
#include "lib/graphics/HVPIC_Picture.h"

#include <cstdint>
#include <memory>

class HVFO_Block;
class HVFO_ContentArea;
class HVFO_DistributionContext;
class HVFO_FlowObject_Text;
class HVFO_TextFixupDictionary;
class HVFO_ExportDocumentToHTML_ExportContext;

class HVFO_FlowObject
{
public:
    enum BreakAfterType
    {
        BreakAfter_AsNeeded = 0,   // a line may end here when the next object does not fit
        BreakAfter_Never = 1,      // this object and the next form one unbreakable run
        BreakAfter_Always = 2      // a line ends here
    };
    enum SpaceAfterType
    {
        SpaceAfter_Stretchable = 0,   // a word space that full justification widens
        SpaceAfter_Fixed = 1,         // a word space that stays as it is
        SpaceAfter_None = 2
    };

    // BreakAfter starts as the style's word break, SpaceAfter as a stretchable space.
    HVFO_FlowObject(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions);
    HVFO_FlowObject(const HVFO_FlowObject&) = delete;
    HVFO_FlowObject& operator=(const HVFO_FlowObject&) = delete;
    virtual ~HVFO_FlowObject();

    // Height is the height the object will be given, or -1 while it is not settled.
    virtual HVFO_Range GetWidthRange(double Height);
    virtual HVFO_Range GetHeightRange(double MinWidth, double MaxWidth);
    // The parts of the object's height above and below the baseline.
    virtual double GetAscentFraction();
    virtual double GetDescentFraction();
    // Rect is in the coordinates of the area's free part.
    virtual void CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect);
    // Whether CreateRenderObjects does nothing but add render objects on layer 0, so that the line may give the
    // object its own area's place in the line's area instead of an area of its own. Not so for an inline table,
    // which lays itself out in a child area.
    virtual bool MakesOnlyRenderObjects() const { return true; }
    // The object as a word that may break between its characters where it is longer than a whole line of a width
    // the content must keep within; null for any other kind, and for fields, whose text comes later.
    virtual HVFO_FlowObject_Text* AsBreakableWord() { return nullptr; }
    // Whether the object can be laid out narrower than its narrowest width, taking no more than its line where the
    // content must keep within its width: an inline table, which then divides its columns.
    virtual bool CanBeNarrowed() const { return false; }
    // Writes the object as HTML; the HTML export gives the kinds their markup.
    virtual void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext);
    virtual void CollectFormattingOptions(HVFO_FormattingOptionsCollector& Collector);
    virtual void ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary);

    // The gap after the object on its line: none when SpaceAfter is none, otherwise the smaller of the space
    // widths of its font and of the next object's.
    double GetTrailingEscapement() const;
    double GetExternalLeading() const;

    const HVFO_FormattingOptions& GetOptions() const { return Options; }
    const HVFO_FormattingOptions::OptionsRef1Type& GetStyle() const { return Options.GetStyle(); }

    HVFO_FlowObject* Next = nullptr;
    int32_t BreakAfter;
    int32_t SpaceAfter = SpaceAfter_Stretchable;

protected:
    HVFO_DistributionContext* Context;

private:
    HVFO_FormattingOptions Options;
};

// A word, or a line of preformatted text, in the style's font.
class HVFO_FlowObject_Text : public HVFO_FlowObject
{
public:
    HVFO_FlowObject_Text(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions,
                         const HVString& aText);

    // The measured width, both minimum and maximum.
    HVFO_Range GetWidthRange(double Height) override;
    HVFO_Range GetHeightRange(double MinWidth, double MaxWidth) override;
    double GetAscentFraction() override;
    double GetDescentFraction() override;
    void CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect) override;
    // The text, its markup characters escaped.
    void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) override;
    HVFO_FlowObject_Text* AsBreakableWord() override { return this; }

    const HVString& GetText() const { return Text; }
    void SetText(const HVString& aText);

    // A piece of the word is its characters From to To (before To); ToEnd stands for the text's length.
    static constexpr int ToEnd = -1;
    // The width of the piece.
    double MeasurePiece(int From, int To);
    // The end of the longest piece from From, at most to To, no wider than Width: one character at least.
    int FitPiece(int From, int To, double Width);
    void CreatePieceRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect, int From, int To);

private:
    HVString Text;
    // The text's width on the layout's canvas, measured once per text; negative until then.
    double MeasuredWidth = -1;
};

// A field of a running header or footer ("Page", "ChapterName" and the like): its text is the field's current
// value. A field nobody sets shows nothing.
class HVFO_FlowObject_FixupText : public HVFO_FlowObject_Text
{
public:
    HVFO_FlowObject_FixupText(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions,
                              const HVString& aFixupName);

    void ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary) override;
    HVFO_FlowObject_Text* AsBreakableWord() override { return nullptr; }
    const HVString& GetFixupName() const { return FixupName; }

private:
    HVString FixupName;
};

// The page number of the block with a page id. The line reserves the width of ReservedText; the number is set once
// every page is made.
class HVFO_FlowObject_PageRefFixupText : public HVFO_FlowObject_Text
{
public:
    static const char* const ReservedText;

    HVFO_FlowObject_PageRefFixupText(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions,
                                     const HVString& aTargetPageId);

    void CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect) override;
    // A page without pages has no page numbers: nothing.
    void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) override;
    HVFO_FlowObject_Text* AsBreakableWord() override { return nullptr; }
    const HVString& GetTargetPageId() const { return TargetPageId; }

private:
    HVString TargetPageId;
};

// What images, pictures and their stand-ins share: a box size within which they are sized, keeping their
// proportions when only widths were given. They stand on the baseline.
class HVFO_FlowObject_Box : public HVFO_FlowObject
{
public:
    HVFO_FlowObject_Box(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions,
                        const HVFO_BoxSize& aBoxSize);

    HVFO_Range GetWidthRange(double Height) override;
    HVFO_Range GetHeightRange(double MinWidth, double MaxWidth) override;
    double GetAscentFraction() override;
    double GetDescentFraction() override;

    const HVFO_BoxSize& GetBoxSize() const { return BoxSize; }

protected:
    // The sizes the object is shown with in an HTML page: millimetres and the page's pixels.
    void ComputeHTMLSize(HVFO_ExportDocumentToHTML_ExportContext& ExportContext, HVPoint2DDouble& Millimeters,
                         HVPoint2DInt32& Pixels) const;

private:
    HVFO_BoxSize BoxSize;
};

// An image file of the document, read through the layout's image cache.
class HVFO_FlowObject_Img : public HVFO_FlowObject_Box
{
public:
    HVFO_FlowObject_Img(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions,
                        const HVAbsoluteURI& aSource, const HVFO_BoxSize& aBoxSize, bool aResample);

    void CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect) override;
    // The image, as the cache has it at the page's size, in a JPEG file beside the page.
    void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) override;

    // The pixel size to draw the image with in an area of Width x Height millimetres: the device's pixels when
    // resampling and the image is more than 1 % larger than needed, else (0, 0) for the natural size.
    HVPoint2DInt32 GetPixelSize(double Width, double Height) const;
    const HVAbsoluteURI& GetSource() const { return Source; }

private:
    HVAbsoluteURI Source;
    bool Resample;
};

// A named picture of the document's external context.
class HVFO_FlowObject_Picture : public HVFO_FlowObject_Box
{
public:
    HVFO_FlowObject_Picture(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions,
                            const HV_CountedPtr<const HVPICPicture>& aPicture, const HVFO_BoxSize& aBoxSize);

    void CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect) override;
    // The picture drawn into an image of the page's size, in a JPEG file beside the page.
    void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) override;
    const HV_CountedPtr<const HVPICPicture>& GetPicture() const { return Picture; }

    // The largest image width or height a picture is drawn into for an HTML page; the page scales it up.
    static constexpr long LargestHTMLImageSide = 4096;

private:
    HV_CountedPtr<const HVPICPicture> Picture;
};

// What stands for an image that cannot be read or a picture that the external context lacks: a frame with the
// error image.
class HVFO_FlowObject_Error : public HVFO_FlowObject_Box
{
public:
    using HVFO_FlowObject_Box::HVFO_FlowObject_Box;

    void CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect) override;
    // The error image, in a JPEG file beside the page like any image: the page refers to no file that is not there.
    void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) override;
};

// A space of fixed width, such as those that place a list item's mark; it draws nothing.
class HVFO_FlowObject_Space : public HVFO_FlowObject
{
public:
    HVFO_FlowObject_Space(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions,
                          double aWidth);

    HVFO_Range GetWidthRange(double Height) override;
    HVFO_Range GetHeightRange(double MinWidth, double MaxWidth) override;
    void CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect) override;
    void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) override;

    double GetWidth() const { return Width; }

private:
    double Width;
};

// An inline table: a block laid out in a child area of the line.
class HVFO_FlowObject_Block : public HVFO_FlowObject
{
public:
    HVFO_FlowObject_Block(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions,
                          std::unique_ptr<HVFO_Block> aBlock);
    ~HVFO_FlowObject_Block() override;

    HVFO_Range GetWidthRange(double Height) override;
    HVFO_Range GetHeightRange(double MinWidth, double MaxWidth) override;
    double GetAscentFraction() override;
    double GetDescentFraction() override;
    void CreateRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect) override;
    bool MakesOnlyRenderObjects() const override { return false; }
    bool CanBeNarrowed() const override { return true; }
    void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) override;
    void CollectFormattingOptions(HVFO_FormattingOptionsCollector& Collector) override;
    void ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary) override;

    HVFO_Block* GetBlock() const { return Block.get(); }

private:
    std::unique_ptr<HVFO_Block> Block;
};

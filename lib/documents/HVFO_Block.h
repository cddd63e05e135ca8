// HVFO_Block: one unit of a block stream, a paragraph or a table, stacked vertically in the content areas of pages.
// The base holds what every block shares (its layout run, formatting options, table-of-contents names and page id)
// and the cached results of measuring it, so that the layout work is done once per width. Around the virtual
// operations that the kinds implement sit those the rest of the layout calls: measure, lay out, render into a
// content area, try to split.
#pragma once

#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_FormattingOptions.h"
#include "lib/documents/HVFO_Range.h"
#include "lib/documents/HVFO_TOCNames.h"

#include <memory>
#include <vector>

class HVFO_ContentArea;
class HVFO_DistributionContext;
class HVFO_TextFixupDictionary;
class HVFO_ExportDocumentToHTML_ExportContext;

class HVFO_Block
{
public:
    // Takes a copy of the context's current table-of-contents names.
    HVFO_Block(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions);
    HVFO_Block& operator=(const HVFO_Block&) = delete;
    virtual ~HVFO_Block();

    // Field texts take their current values; the caches are dropped, since the content's widths change.
    virtual void ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary);
    // Writes the block's content as HTML; the HTML export gives the kinds their markup.
    virtual void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext);
    // Adds the options of the block and of everything in it, for the anchors of the HTML export.
    virtual void CollectFormattingOptions(HVFO_FormattingOptionsCollector& Collector);

    // The range of content widths (indents not included), computed once after each change.
    HVFO_Range GetWidthRange();
    // The height range when the block is given Width, indents included.
    HVFO_Range GetHeightRange(double Width);
    // The width, indents included, that the block takes of an area AvailableWidth wide where text wraps at
    // WrapWidth (0: at the area's width): no narrower than the block can be laid out, no wider than the area.
    double GetWrappedWidth(double AvailableWidth, double WrapWidth);
    // Lays the content out for the width, unless it already is; never wider than the content can use.
    void Layout(double ContentWidth);
    // Lays out for the area's free width and makes the render objects in it.
    void Render(HVFO_ContentArea& Area);
    // Splits into a part of at most Height and the rest, unless the block keeps together. Forced, for a block
    // that fits no area whole, keeps only one line or row on each side and ignores keeping together.
    bool TrySplit(double Width, double Height, HVFO_Block*& First, HVFO_Block*& Second, bool Forced = false);
    // Divides a block wider at its narrowest than ContentWidth into blocks that fit it, to be placed one after the
    // other in its stead, the first taking the block's page id; false when the kind cannot or it already fits.
    bool DivideToWidth(double ContentWidth, std::vector<std::unique_ptr<HVFO_Block>>& Parts);
    void CollectOptions(HVFO_FormattingOptionsCollector& Collector) { CollectFormattingOptions(Collector); }
    // Writes the block as HTML on a new line, its left indent shown as levels of quotation.
    void WriteHTMLBlock(HVFO_ExportDocumentToHTML_ExportContext& ExportContext);
    // Writes a named anchor for every id of the block and its content that the page does not hold yet.
    void WriteHTMLAnchors(HVFO_ExportDocumentToHTML_ExportContext& ExportContext);

    const HVFO_FormattingOptions& GetOptions() const { return Options; }
    const HVFO_FormattingOptions::OptionsRef1Type& GetStyle() const { return Options.GetStyle(); }
    const HVString& GetPageId() const { return PageId; }
    void SetPageId(const HVString& aPageId) { PageId = aPageId; }
    const TOCNameInfoType& GetTOCNames() const { return TOCNames; }
    HVFO_DistributionContext* GetContext() const { return Context; }

protected:
    // The parts of a split: the caches and names are copied, the page id is not.
    HVFO_Block(const HVFO_Block& Other);

    virtual HVFO_Range ComputeWidthRange();
    virtual HVFO_Range ComputeHeightRange();
    virtual void CreateRenderObjects(HVFO_ContentArea& Area);
    virtual bool Split(double Height, bool Forced, HVFO_Block*& First, HVFO_Block*& Second);
    virtual void LayoutForWidth(double ContentWidth);
    // The parts of DivideToWidth; the base cannot divide.
    virtual bool DivideWidth(double ContentWidth, std::vector<std::unique_ptr<HVFO_Block>>& Parts);
    // Lets go of what the layout for the current width holds, once the block is measured or rendered, when the
    // kind can make it again the same; true when it did. The next Layout for that width makes it again, for the
    // width it had. A long document is measured whole before any of it is placed: its blocks need not hold their
    // layouts all at once.
    virtual bool ReleaseLayout();

    // The content changed: widths and heights are measured again.
    void InvalidateMeasurements()
    {
        WidthRangeValid = false;
        HeightRangeWidth = -1;
    }

    HVFO_DistributionContext* Context;

private:
    HVFO_FormattingOptions Options;
    double LaidOutWidth = -9999;
    // The layout for LaidOutWidth was let go and is made again when next asked for.
    bool LayoutReleased = false;
    bool WidthRangeValid = false;
    HVFO_Range WidthRange;
    double HeightRangeWidth = -1;
    HVFO_Range HeightRange;
    TOCNameInfoType TOCNames;
    HVString PageId;
};

/*
 * Drives the measuring, layout, splitting, rendering and HTML output of a block around virtual
 * steps whose base versions do little or nothing. Height measuring, splitting and rendering go
 * through Layout, which runs LayoutForWidth only when the width has changed or the earlier layout
 * was released. Measuring and rendering then offer the layout for release, while the measured
 * ranges stay cached until they are invalidated.
 */
#include "lib/documents/HVFO_Block.h"

#include "lib/core/HV_Numeric.h"
#include "lib/documents/HVFO_ContentArea.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_ExportDocumentToHTML_ExportContext.h"
#include "lib/documents/HVFO_RenderObject.h"

#include <algorithm>

// The context is dereferenced here, so it must not be null.
HVFO_Block::HVFO_Block(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions)
    : Context(aContext), Options(anOptions), TOCNames(aContext->CurrentTOCNames)
{
}

// LayoutReleased starts false in the copy although LaidOutWidth is taken over: Layout for that
// same width returns at once, so a derived copy has to bring its laid-out content along.
HVFO_Block::HVFO_Block(const HVFO_Block& Other)
    : Context(Other.Context),
      Options(Other.Options),
      LaidOutWidth(Other.LaidOutWidth),
      WidthRangeValid(Other.WidthRangeValid),
      WidthRange(Other.WidthRange),
      HeightRangeWidth(Other.HeightRangeWidth),
      HeightRange(Other.HeightRange),
      TOCNames(Other.TOCNames)
{
}

HVFO_Block::~HVFO_Block() = default;

void HVFO_Block::ResolveFixupText(const HVFO_TextFixupDictionary&)
{
    // InvalidateMeasurements leaves LaidOutWidth alone; without this reset, Layout for an
    // unchanged width would keep the lines of the old texts.
    LaidOutWidth = -9999;
    LayoutReleased = false;
    InvalidateMeasurements();
}

void HVFO_Block::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext&)
{
}

void HVFO_Block::CollectFormattingOptions(HVFO_FormattingOptionsCollector&)
{
}

HVFO_Range HVFO_Block::ComputeWidthRange()
{
    return HVFO_Range(10, 100);
}

HVFO_Range HVFO_Block::ComputeHeightRange()
{
    return HVFO_Range(10, HVFO_Unbounded);
}

void HVFO_Block::CreateRenderObjects(HVFO_ContentArea& Area)
{
    Area.AddRenderObject(std::make_unique<HVFO_RenderObject>(
                             Options, HVRectangleDouble(0, 0, Area.GetFreeWidth(), Area.GetFreeHeight())),
                         0);
}

bool HVFO_Block::Split(double, bool, HVFO_Block*&, HVFO_Block*&)
{
    return false;
}

void HVFO_Block::LayoutForWidth(double)
{
}

bool HVFO_Block::DivideWidth(double, std::vector<std::unique_ptr<HVFO_Block>>&)
{
    return false;
}

// False keeps the layout in place, so the next Layout for the same width has nothing to do.
bool HVFO_Block::ReleaseLayout()
{
    return false;
}

bool HVFO_Block::DivideToWidth(double ContentWidth, std::vector<std::unique_ptr<HVFO_Block>>& Parts)
{
    Parts.clear();
    // DivideWidth runs only when the block is too wide: with a minimum of 120 and a ContentWidth
    // of 100 it is asked, with a minimum of 100 it is not. Parts it left behind on failure are
    // dropped, so false comes with an empty list.
    if (GetWidthRange().Min <= ContentWidth + 1e-6 or not DivideWidth(ContentWidth, Parts) or Parts.empty())
    {
        Parts.clear();
        return false;
    }
    // The parts stand where the block stood: a page they begin shows its chapter.
    for (const auto& Part : Parts)
        Part->TOCNames = TOCNames;
    Parts.front()->SetPageId(PageId);
    return true;
}

HVFO_Range HVFO_Block::GetWidthRange()
{
    if (not WidthRangeValid)
    {
        WidthRange = ComputeWidthRange();
        WidthRangeValid = true;
    }
    return WidthRange;
}

HVFO_Range HVFO_Block::GetHeightRange(double Width)
{
    if (IsApproximatelyEqual(Width, HeightRangeWidth, 1e-6))
        return HeightRange;
    // Layout takes a content width: a Width of 100 with indents of 10 and 5 lays out for 85. It
    // also resets HeightRangeWidth, so the cache key can be set only afterwards, and the range has
    // to be computed before the layout is released.
    Layout(Width - GetStyle().BlockLeftIndent - GetStyle().BlockRightIndent);
    HeightRange = ComputeHeightRange();
    HeightRangeWidth = Width;
    LayoutReleased = ReleaseLayout();
    return HeightRange;
}

double HVFO_Block::GetWrappedWidth(double AvailableWidth, double WrapWidth)
{
    if (WrapWidth <= 0 or WrapWidth >= AvailableWidth)
        return AvailableWidth;
    // With 200 available, a WrapWidth of 80, a minimum of 90 and indents of 10 in sum, the result
    // is 100. A minimum of 250 would give 200, since the available width has the last word.
    const double Narrowest = GetWidthRange().Min + GetStyle().BlockLeftIndent + GetStyle().BlockRightIndent;
    return std::min(AvailableWidth, std::max(WrapWidth, Narrowest));
}

void HVFO_Block::Layout(double ContentWidth)
{
    // Dropped even when the layout is kept, so a height asked for after a Render or TrySplit is
    // measured again.
    HeightRangeWidth = -1;
    // Widths beyond the maximum share one layout: with a maximum of 200, both 300 and 500 give
    // 200.000001. The tolerance below is slightly wider than the added 1e-6, so a layout made for
    // exactly 200 serves them too.
    const double W = std::min(ContentWidth, GetWidthRange().Max + 1e-6);
    if (not IsApproximatelyEqual(LaidOutWidth, W, 1.1e-6))
        LaidOutWidth = W;
    else if (not LayoutReleased)
        return;
    // A released layout is made again for the stored LaidOutWidth, not for the nearly equal W, so
    // that it comes out as it was measured.
    LayoutReleased = false;
    LayoutForWidth(LaidOutWidth);
}

void HVFO_Block::Render(HVFO_ContentArea& Area)
{
    Layout(Area.GetFreeWidth());
    CreateRenderObjects(Area);
    // Released only after the render objects have been made from it.
    LayoutReleased = ReleaseLayout();
}

bool HVFO_Block::TrySplit(double Width, double Height, HVFO_Block*& First, HVFO_Block*& Second, bool Forced)
{
    if (GetStyle().BlockKeepTogether and not Forced)
        return false;
    // The height measurement may have released the layout; Split needs it present. It is not
    // released here afterwards.
    Layout(Width - GetStyle().BlockLeftIndent - GetStyle().BlockRightIndent);
    if (not Split(Height, Forced, First, Second))
        return false;
    // Parts made by the copy constructor carry the ranges of the whole block, which no longer fit
    // them. Split must have set both pointers when it returns true.
    First->InvalidateMeasurements();
    Second->InvalidateMeasurements();
    return true;
}

void HVFO_Block::WriteHTMLBlock(HVFO_ExportDocumentToHTML_ExportContext& ExportContext)
{
    static const double LevelStarts[] = {4.9, 17.7, 30.4, 43.1};
    const double Indent = GetStyle().BlockLeftIndent;
    int Levels = 0;
    // The bound is tested first, so the table is not read past its end. An indent of 20 reaches
    // 4.9 and 17.7 but not 30.4 and gives two levels; four is the most.
    while (Levels < 4 and Indent >= LevelStarts[Levels])
        ++Levels;
    HVTextStreamFormatter& Out = ExportContext.Output;
    Out.NewLine();
    for (int i = 0; i < Levels; ++i)
        Out << "<blockquote>";
    WriteHTML(ExportContext);
    for (int i = 0; i < Levels; ++i)
        Out << "</blockquote>";
}

void HVFO_Block::WriteHTMLAnchors(HVFO_ExportDocumentToHTML_ExportContext& ExportContext)
{
    HVFO_FormattingOptionsCollector Collector;
    CollectFormattingOptions(Collector);
    HVTextStreamFormatter& Out = ExportContext.Output;
    for (HVReadOnlyIterator<HVFO_FormattingOptions> Each = Collector.GetReadOnlyIterator(); Each.IsValid();
         Each.Advance())
    {
        // The id path is "{" + id + "}" for each enclosing id: the names are the runs between the braces.
        const HVString& Path = (*Each).GetIdPath().IdPath;
        const char* const Chars = Path.GetChars();
        const int Length = Path.GetLength();
        // For "{a}{b}" the first pass skips "{" and takes "a", the second skips "}{" and takes
        // "b", and a third skips the last "}" and ends with an empty run. Name is tested before
        // MarkAnchorWritten, so a rejected run is not marked.
        for (int i = 0; i < Length;)
        {
            while (i < Length and (Chars[i] == '{' or Chars[i] == '}'))
                ++i;
            const int Start = i;
            while (i < Length and Chars[i] != '{' and Chars[i] != '}')
                ++i;
            const HVString Name(Chars + Start, i - Start);
            // Closed at once: an anchor left open would take in the text after it.
            if (Name.IsNotNull() and not ExportContext.MarkAnchorWritten(Name))
                Out << "<a name=\"" << HVFO_EscapeHTMLAttribute(Name) << "\"></a>" << NewLine;
        }
    }
}

/*
 * Breaks a paragraph's linked list of flow objects into lines, splits the lines between areas,
 * renders them and writes the paragraph as HTML. LayoutForWidth builds a line distribution, which
 * gathers unbreakable runs and puts them on lines; each line measures its height once, and
 * rendering repeats the same width allocation. Split hands the lines over to two new distributions
 * and leaves the old one empty, so the split paragraph has nothing to render until it is laid out
 * again. The parts point into the flow objects of the whole paragraph, which alone deletes them
 * and so must outlive its parts.
 */
#include "lib/documents/HVFO_Block_Paragraph.h"

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Debug.h"
#include "lib/documents/HVFO_ContentArea.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_ExportDocumentToHTML_ExportContext.h"
#include "lib/documents/HVFO_FlowObject.h"
#include "lib/documents/HVFO_RenderObject_Line.h"
#include "lib/graphics/HVCG_Line.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <vector>

namespace
{
// Where an underline runs above the bottom of its line, and how thick it is.
constexpr double UnderlineOffset = 0.1;
constexpr double UnderlineThickness = 0.2;

// The style that no document has: the first flow object of a paragraph always opens its tags.
const HVFO_FormattingOptions& GetSentinelOptions()
{
    static const HVFO_FormattingOptions Sentinel = HVFO_FormattingOptions::MakeHTMLSentinel();
    return Sentinel;
}

// A link of the exported page leads within it, to a file or to a web or mail address: a page that someone opens in
// a browser must not run what a document names (a "javascript:" or "data:" link, for one).
bool IsExportedLinkTarget(const HVString& Target)
{
    const char* const Chars = Target.GetChars();
    const int Length = Target.GetLength();
    int Colon = 0;
    // The cast matters for text beyond ASCII: isalnum is undefined for a negative char.
    while (Colon < Length and (std::isalnum(static_cast<unsigned char>(Chars[Colon])) or Chars[Colon] == '+' or
                               Chars[Colon] == '-' or Chars[Colon] == '.'))
        ++Colon;
    // No scheme: a place in the page or a file relative to it. One letter: a drive.
    if (Colon == Length or Chars[Colon] != ':' or Colon <= 1)
        return Length > 0;
    static const char* const Schemes[] = {"http", "https", "mailto", "ftp", "file"};
    const HVCaseInsensitiveString Scheme(HVString(Chars, Colon));
    for (const char* Allowed : Schemes)
        if (Scheme == HVCaseInsensitiveString(Allowed))
            return true;
    return false;
}

// The HTML font size of a font of that many points.
int HTMLFontSize(double Points)
{
    // The limits are tried from the largest down while the size falls from 7, and each limit is
    // exclusive: 31 points give 7, 30 give 6, 12 pass four limits and give 3, 9 give 2 and 8 give
    // 1.
    static const double Above[] = {30, 21, 16, 13, 11, 8.99};
    int Size = 7;
    for (double Limit : Above)
    {
        if (Points > Limit)
            return Size;
        --Size;
    }
    return Size;
}

// Wraps the flow objects of a paragraph in the inline tags of their styles; objects of the same style share one
// set of tags. Finish closes the tags still open: a destructor must not write, since writing may run out of memory.
class HTMLFlowObjectFormatter
{
public:
    explicit HTMLFlowObjectFormatter(HVTextStreamFormatter& anOut) : Out(&anOut), Current(GetSentinelOptions()) {}
    HTMLFlowObjectFormatter(const HTMLFlowObjectFormatter&) = delete;
    HTMLFlowObjectFormatter& operator=(const HTMLFlowObjectFormatter&) = delete;

    void SetOptions(const HVFO_FormattingOptions& Options)
    {
        if (not Differs(Options))
            return;
        // Any difference closes all the tags and opens a full new set, instead of changing one tag
        // in the middle. That keeps the nesting proper: an outer tag cannot be closed while inner
        // ones are still open.
        CloseAll();
        Open(Options);
        Current = Options;
    }

    void Finish() { CloseAll(); }

private:
    // Compares just the style values that Open writes, so objects that differ in something else go
    // on sharing their tags. A value newly written by Open has to be compared here too, or a
    // change in it alone would go unnoticed.
    bool Differs(const HVFO_FormattingOptions& Options) const
    {
        const auto& New = Options.GetStyle();
        const auto& Old = Current.GetStyle();
        return New.LinkTarget != Old.LinkTarget or New.Font.GetFaceName() != Old.Font.GetFaceName() or
               New.Font.GetPoints() != Old.Font.GetPoints() or New.Font.GetWeight() != Old.Font.GetWeight() or
               New.Font.GetItalic() != Old.Font.GetItalic() or New.FontUnderline != Old.FontUnderline or
               New.LineVerticalAlignment != Old.LineVerticalAlignment or New.TextColor != Old.TextColor;
    }

    void Open(const HVFO_FormattingOptions& Options)
    {
        const auto& Style = Options.GetStyle();
        // A target that is turned down leaves LinkOpen false, so CloseAll writes no closing tag
        // for a link that was never opened. The link is the outermost tag and CloseAll has to
        // close in the exact reverse of the order used here.
        if (IsExportedLinkTarget(Style.LinkTarget))
        {
            *Out << "<a href=\"" << HVFO_EscapeHTMLAttribute(Style.LinkTarget) << "\">";
            LinkOpen = true;
        }
        *Out << "<font size=\"" << HTMLFontSize(Style.Font.GetPoints()) << "\" face=\""
             << HVFO_EscapeHTMLAttribute(Style.Font.GetFaceName()) << "\" color=\"" << HVRColor::ToText(Style.TextColor)
             << "\">";
        FontOpen = true;
        Open(Style.Font.GetItalic(), "<i>", ItalicOpen);
        // Only weights above 400 become bold: 400 writes no tag, 700 does. Weights finer than that
        // are lost in the HTML.
        Open(Style.Font.GetWeight() > 400, "<b>", BoldOpen);
        Open(Style.FontUnderline == 1, "<u>", UnderlineOpen);
        Open(Style.LineVerticalAlignment == 2, "<sub>", SubscriptOpen);
        Open(Style.LineVerticalAlignment == 1, "<sup>", SuperscriptOpen);
    }

    void Open(bool When, const char* Tag, bool& IsOpen)
    {
        if (When)
        {
            *Out << Tag;
            IsOpen = true;
        }
    }

    void Close(const char* Tag, bool& IsOpen)
    {
        // The flag makes closing harmless when nothing is open, as for the first object of a
        // paragraph, or in Finish when the paragraph has no objects.
        if (IsOpen)
        {
            *Out << Tag;
            IsOpen = false;
        }
    }

    void CloseAll()
    {
        Close("</sup>", SuperscriptOpen);
        Close("</sub>", SubscriptOpen);
        Close("</u>", UnderlineOpen);
        Close("</b>", BoldOpen);
        Close("</i>", ItalicOpen);
        Close("</font>", FontOpen);
        Close("</a>", LinkOpen);
    }

    HVTextStreamFormatter* Out;
    HVFO_FormattingOptions Current;
    bool LinkOpen = false;
    bool FontOpen = false;
    bool ItalicOpen = false;
    bool BoldOpen = false;
    bool UnderlineOpen = false;
    bool SubscriptOpen = false;
    bool SuperscriptOpen = false;
};

// The alignment word of a paragraph's opening tag.
const char* HTMLAlignment(const HVFO_FormattingOptions::OptionsRef1Type& Style)
{
    // BlockJustification decides first: 1 or 2 wins over whatever LineJustification says, and the
    // switch is reached for other values only.
    if (Style.BlockJustification == 1)
        return "center";
    if (Style.BlockJustification == 2)
        return "right";
    switch (Style.LineJustification)
    {
    case 0:
    // Lines that Justify would stretch to both edges are written as left-aligned.
    case 3:
        return "left";
    case 1:
        return "center";
    case 2:
        return "right";
    default:
        HVAssertText(false, "false");
        return "left";
    }
}
} // namespace

// ---- Lines ------------------------------------------------------------------------------------------------------

namespace
{
// False for any piece of a broken word, the final one included: that one has To at ToEnd but From
// above 0.
bool IsWhole(const HVFO_Line::FlowObjectInfoType& Info)
{
    return Info.From == 0 and Info.To == HVFO_FlowObject_Text::ToEnd;
}

void CreateObjectRenderObjects(HVFO_ContentArea& Area, const HVRectangleDouble& Rect,
                               const HVFO_Line::FlowObjectInfoType& Info)
{
    // Only AddRunWithinWidth cuts objects into pieces, and only those for which AsBreakableWord
    // gives a text object. A range that is not whole therefore implies a breakable word, and the
    // result is used without a null test.
    if (IsWhole(Info))
        Info.FlowObject->CreateRenderObjects(Area, Rect);
    else
        Info.FlowObject->AsBreakableWord()->CreatePieceRenderObjects(Area, Rect, Info.From, Info.To);
}
} // namespace

HVFO_Line::HVFO_Line(const HVFO_FormattingOptions& anOptions, double Width, int aKind, bool aKeepsWithinWidth)
    : Options(anOptions), KeepsWithinWidth(aKeepsWithinWidth), Kind(aKind)
{
    // The room is worked out once, from the kind given here. BuildLines later changes kinds only
    // from FirstLine to OnlyLine or from MiddleLine to LastLine, which keep the same indent, so
    // the room stays right. A width of 100 with an indent of 20 leaves 80.
    AvailableWidth = Width - GetIndent();
    RemainingWidth = AvailableWidth;
}

double HVFO_Line::GetIndent() const
{
    return Kind == FirstLine or Kind == OnlyLine ? Options.GetStyle().LineFirstIndent
                                                 : Options.GetStyle().LineSubsequentIndent;
}

HVFO_Range HVFO_Line::GetWidthRange(HVFO_FlowObject* Object, int From, int To) const
{
    // A piece is as wide as its characters, minimum and maximum alike, so it has no flex to give
    // to AllocateWidths.
    if (From > 0 or To != HVFO_FlowObject_Text::ToEnd)
    {
        const double Width = Object->AsBreakableWord()->MeasurePiece(From, To);
        return HVFO_Range(Width, Width);
    }
    HVFO_Range Range = Object->GetWidthRange(-1);
    if (KeepsWithinWidth and Object->CanBeNarrowed() and Range.Min > AvailableWidth)
    {
        // Wider than the whole line, it takes the line and lays itself out within it.
        Range.Min = std::max(0.0, AvailableWidth);
        // Equal ends take away the object's flex. With 80 available, an object that may be
        // narrowed and has a minimum of 120 counts as 80 to 80.
        Range.Max = Range.Min;
    }
    return Range;
}

int HVFO_Line::FromOn(const HVFO_FlowObject* Object) const
{
    // Only the first object of a line can start inside a word and only the last can end inside
    // one; those between are whole. When a line holds nothing but a middle piece of a word, the
    // same object is First and Last, and both bounds apply to it.
    return Object == First ? FirstFrom : 0;
}

int HVFO_Line::ToOn(const HVFO_FlowObject* Object) const
{
    return Object == Last ? LastTo : HVFO_FlowObject_Text::ToEnd;
}

HVFO_Range HVFO_Line::GetWidthRangeOn(HVFO_FlowObject* Object) const
{
    return GetWidthRange(Object, FromOn(Object), ToOn(Object));
}

double HVFO_Line::GetWidth(HVFO_FlowObject* Object, int From, int To) const
{
    // Lines are filled by minimum widths. What an object may take beyond its minimum is handed out
    // only when the line is complete, in AllocateWidths.
    return GetWidthRange(Object, From, To).Min;
}

void HVFO_Line::Add(HVFO_FlowObject* Object, int From, int To)
{
    // The space after an object is charged only once another object follows it, so the space at
    // the end of a line costs nothing. With 100 available and two words of 30 that have 5 after
    // them, 70 remain after the first and 70 - 5 - 30 = 35 after the second.
    if (Last)
        RemainingWidth -= Last->GetTrailingEscapement();
    RemainingWidth -= GetWidth(Object, From, To);
    if (not First)
    {
        First = Object;
        FirstFrom = From;
    }
    Last = Object;
    LastTo = To;
    ++NumFlowObjects;
}

bool HVFO_Line::CanFit(double RunWidth, HVFO_FlowObject* RunEnd) const
{
    // An empty line accepts a run of any width. Otherwise a run wider than every line would find
    // no place at all.
    return IsEmpty() or RunWidth <= RemainingWidth - RunEnd->GetTrailingEscapement();
}

void HVFO_Line::AllocateWidths(FlowObjectInfos& FlowObjects) const
{
    // Walks the list from First for as many entries as the caller made, so FlowObjects must be
    // sized to NumFlowObjects. More entries would run on into the objects of the next line or past
    // the end of the list.
    HVFO_FlowObject* Object = First;
    for (FlowObjectInfoType& Info : FlowObjects)
    {
        Info.FlowObject = Object;
        Info.From = FromOn(Object);
        Info.To = ToOn(Object);
        Info.WidthRange = GetWidthRange(Object, Info.From, Info.To);
        Object = Object->Next;
    }
    double TotalFlex = 0;
    for (FlowObjectInfoType& Info : FlowObjects)
    {
        Info.AllocatedWidth = Info.WidthRange.Min;
        Info.Flex = Info.WidthRange.Max - Info.WidthRange.Min;
        TotalFlex += Info.Flex;
    }
    // Only objects whose width may vary, images of free proportions, grow into the room left.
    if (TotalFlex > 0.00001 and RemainingWidth > 0.00001)
    {
        // The extra is shared in proportion to flex and capped at the total flex, so no object
        // grows beyond its maximum. With 30 left and flexes of 40 and 20, the objects gain 20 and
        // 10. The thresholds above keep the division away from a total near zero.
        const double Extra = std::min(RemainingWidth, TotalFlex);
        for (FlowObjectInfoType& Info : FlowObjects)
            Info.AllocatedWidth += Info.Flex * Extra / TotalFlex;
    }
}

HVFO_Range HVFO_Line::GetHeightRange()
{
    // The result is kept for good and Add does not reset it, so a line must have all its objects
    // before its height is first asked for.
    if (HeightRangeValid)
        return HeightRange;
    HVAssertText(not IsEmpty(), "not IsEmpty()");
    FlowObjectInfos FlowObjects(static_cast<size_t>(NumFlowObjects));
    AllocateWidths(FlowObjects);
    MaxDescent = HVFO_Range(0, 0);
    MaxAscent = HVFO_Range(0, 0);
    for (FlowObjectInfoType& Info : FlowObjects)
    {
        const double D = Info.FlowObject->GetDescentFraction();
        Info.HeightRange = Info.FlowObject->GetHeightRange(Info.WidthRange.Min, Info.AllocatedWidth);
        // Each height is divided at the baseline and the two sides are maximised apart, so a line
        // can be taller than its tallest object. Text 10 high with a descent fraction of 0.2 gives
        // 2 below and 8 above; an image 20 high with a fraction of 0 gives 0 and 20; the line
        // takes 2 + 20 = 22.
        MaxDescent.Min = std::max(MaxDescent.Min, D * Info.HeightRange.Min);
        MaxDescent.Max = std::max(MaxDescent.Max, D * Info.HeightRange.Max);
        MaxAscent.Min = std::max(MaxAscent.Min, (1 - D) * Info.HeightRange.Min);
        MaxAscent.Max = std::max(MaxAscent.Max, (1 - D) * Info.HeightRange.Max);
    }
    HeightRange = HVFO_Range(MaxDescent.Min + MaxAscent.Min, MaxDescent.Max + MaxAscent.Max);
    HeightRangeValid = true;
    return HeightRange;
}

double HVFO_Line::GetMaxExternalLeading()
{
    // A negative value means not yet computed, since zero is a valid result.
    if (MaxExternalLeading < 0)
    {
        MaxExternalLeading = 0;
        // The list goes on into the following lines, so the walk has to stop at Last and not at
        // the end of the list.
        for (HVFO_FlowObject* Object = First; Object; Object = Object == Last ? nullptr : Object->Next)
            MaxExternalLeading = std::max(MaxExternalLeading, Object->GetExternalLeading());
    }
    return MaxExternalLeading;
}

void HVFO_Line::Justify(FlowObjectInfos& FlowObjects) const
{
    // The space after the last object is left out, as it is when the line is filled; counting it
    // would keep right-aligned text short of the edge.
    double Used = 0;
    for (size_t i = 0; i < FlowObjects.size(); ++i)
    {
        FlowObjects[i].LeadingSpace = 0;
        Used += FlowObjects[i].AllocatedWidth;
        if (i + 1 < FlowObjects.size())
            Used += FlowObjects[i].FlowObject->GetTrailingEscapement();
    }
    const double Slack = AvailableWidth - Used;
    // Alignment is expressed as space before objects, which CreateRenderObjects cuts off ahead of
    // each. A line that overflows has negative slack, which centring and right alignment pass on
    // as a negative space.
    switch (Options.GetStyle().LineJustification)
    {
    case 1: FlowObjects.front().LeadingSpace = Slack / 2; break;
    case 2: FlowObjects.front().LeadingSpace = Slack; break;
    case 3:
    {
        // The last line of a paragraph, and a line ended by a forced break, stay left-aligned.
        if (Slack <= 0 or Kind == LastLine or Kind == OnlyLine)
            break;
        // Only gaps between objects count, so the space after the last one takes no share. If no
        // gap can stretch, the line stays left-aligned, which also avoids dividing by zero.
        int N = 0;
        for (size_t i = 0; i + 1 < FlowObjects.size(); ++i)
            if (FlowObjects[i].FlowObject->SpaceAfter == HVFO_FlowObject::SpaceAfter_Stretchable)
                ++N;
        if (N == 0)
            break;
        // The share of a gap is stored with the object after it: a slack of 12 over three
        // stretchable gaps puts 4 before each object that follows such a gap, on top of the gap's
        // own space.
        for (size_t i = 0; i + 1 < FlowObjects.size(); ++i)
            if (FlowObjects[i].FlowObject->SpaceAfter == HVFO_FlowObject::SpaceAfter_Stretchable)
                FlowObjects[i + 1].LeadingSpace = Slack / N;
        break;
    }
    default: break;
    }
}

void HVFO_Line::Underline(HVFO_ContentArea& Area, const HVFO_FlowObject& Object) const
{
    // The line spans the whole free width of the area handed in, so the caller chooses what is
    // underlined by passing an object's area or the area of a gap.
    const double Width = Area.GetFreeWidth();
    // A segment prefix and two points.
    HVCGLine Stroke(3);
    Stroke.BeginSegment();
    Stroke.AddPoint(HVPoint2DDouble(0, UnderlineOffset));
    Stroke.AddPoint(HVPoint2DDouble(Width, UnderlineOffset));
    Stroke.EndSegment();
    Area.AddRenderObject(std::make_unique<HVFO_RenderObject_Line>(
                             Options, HVRectangleDouble(0, 0, Width, Area.GetFreeHeight()), Stroke, UnderlineThickness,
                             Object.GetStyle().TextColor),
                         0);
}

bool HVFO_Line::NeedsObjectAreas(FlowObjectInfos& FlowObjects, const HVFO_ContentArea& LineArea) const
{
    const HVString& LineIds = LineArea.GetIdPath();
    double FreeWidth = LineArea.GetFreeWidth();
    // Whether the strip cut off the free width is as wide as asked, to within a rounding error: then the object's
    // area would lie inside the line's.
    constexpr double Rounding = 1e-6;
    // A negative width fails as well as one that is too large. The captured FreeWidth shrinks with
    // each strip, so each test sees the room that the earlier cuts have left.
    const auto CutsWhole = [&FreeWidth](double Width) {
        if (not(Width >= -Rounding and Width <= FreeWidth + Rounding))
            return false;
        FreeWidth = std::max(0.0, FreeWidth - Width);
        return true;
    };
    for (size_t i = 0; i < FlowObjects.size(); ++i)
    {
        const HVFO_FlowObject& Object = *FlowObjects[i].FlowObject;
        const auto& Style = Object.GetStyle();
        const HVString& Ids = Object.GetOptions().GetIdPath().IdPath;
        // Links are found and ids located by area; underlines are drawn in their areas.
        if (Style.LinkTarget.IsNotNull() or Style.FontUnderline == 1 or (Ids.IsNotNull() and Ids != LineIds) or
            not Object.MakesOnlyRenderObjects())
            return true;
        // These are the cuts that CreateRenderObjects will make, in the same order, and the two
        // must be kept in step. The space after the last object is not tested, since nothing is
        // placed behind it.
        if (not CutsWhole(FlowObjects[i].LeadingSpace) or not CutsWhole(FlowObjects[i].AllocatedWidth) or
            (i + 1 < FlowObjects.size() and not CutsWhole(Object.GetTrailingEscapement())))
            return true;
    }
    return false;
}

void HVFO_Line::CreateRenderObjects(HVFO_ContentArea& LineArea)
{
    // Has to come first: it fills MaxDescent and MaxAscent, which the baseline below is computed
    // from.
    const HVFO_Range LineHeight = GetHeightRange();
    const double AH = LineArea.GetFreeHeight();
    LineArea.CutLeft(GetIndent());

    // The baseline rises with the room above the line's minimum height, in proportion to how much the descents
    // can grow against the ascents.
    const double DF = MaxDescent.Max - MaxDescent.Min;
    const double AF = MaxAscent.Max - MaxAscent.Min;
    // If the descents can grow by 1 and the ascents by 3, the share is 0.25, and 4 of extra height
    // raise the baseline by 1. If only the ascents can grow, the share is 0 and the baseline stays
    // at the minimum descent. The threshold avoids dividing by zero when nothing can grow.
    const double Share = DF + AF >= 1e-6 ? DF / (DF + AF) : 0;
    const double Baseline = std::max(AH - LineHeight.Min, 0.0) * Share + MaxDescent.Min;
    const double AscentRoom = AH - Baseline;

    // The widths as the height was measured with.
    FlowObjectInfos FlowObjects(static_cast<size_t>(NumFlowObjects));
    // Allocated afresh, because GetHeightRange keeps only heights and not the widths they came
    // from.
    AllocateWidths(FlowObjects);
    for (FlowObjectInfoType& Info : FlowObjects)
    {
        const double D = Info.FlowObject->GetDescentFraction();
        const HVFO_Range Height = Info.FlowObject->GetHeightRange(Info.AllocatedWidth, Info.AllocatedWidth);
        // The tallest height whose part below the baseline fits under it and whose part above fits
        // in the room above. With a baseline at 2, 8 above it and a fraction of 0.25, the limits
        // are 2 / 0.25 = 8 and 8 / 0.75 = 10.67, so 8 holds. A fraction near 0 or 1 puts no limit
        // on the side it does not use.
        double Limit = D > 1e-6 ? Baseline / D : 9.9e99;
        if (1 - D > 1e-6)
            Limit = std::min(Limit, AscentRoom / (1 - D));
        Info.RenderHeight = std::min(Limit, Height.Max);
    }
    // An object may need less width at this line height than it was allocated. Pieces of words
    // keep their measured width. This has to precede Justify, which counts the slack from the
    // final widths.
    for (FlowObjectInfoType& Info : FlowObjects)
        if (IsWhole(Info))
            Info.AllocatedWidth = std::min(Info.AllocatedWidth, Info.FlowObject->GetWidthRange(AH).Max);
    Justify(FlowObjects);
    // Asked only after Justify, because the leading spaces are among the widths it checks.
    const bool OwnAreas = NeedsObjectAreas(FlowObjects, LineArea);

    bool PreviousUnderlined = false;
    double PreviousBottom = 0;
    HVFO_ContentArea* PreviousGapArea = nullptr;
    const FlowObjectInfoType* Previous = nullptr;
    for (FlowObjectInfoType& Info : FlowObjects)
    {
        HVFO_FlowObject& Object = *Info.FlowObject;
        const HVString& Link = Object.GetStyle().LinkTarget;
        const bool Underlined = Object.GetStyle().FontUnderline == 1;

        // Links are clickable over the gaps between linked words, and underlines run on across the gaps between
        // underlined ones.
        if (Link.IsNotNull() or (PreviousUnderlined and Underlined))
        {
            HVFO_ContentArea* GapArea = LineArea.AddLeftArea(Info.LeadingSpace);
            GapArea->SetLinkTarget(Link);
            if (PreviousUnderlined and Underlined)
            {
                // A gap can have two parts: the space after the previous object, which already has
                // its area, and the leading space added by justification. Both get a stroke, so
                // that the underline has no hole. An underlined object leaves its gap area in
                // PreviousGapArea at the end of its turn.
                HVAssertText(PreviousGapArea, "PreviousFlowObjectTrailingEscapementContentArea");
                if (PreviousGapArea)
                    Underline(*PreviousGapArea, Object);
                Underline(*GapArea, Object);
            }
        }
        else
            LineArea.CutLeft(Info.LeadingSpace);

        const double D = Object.GetDescentFraction();
        double Y = Baseline;
        double Below = D * Info.RenderHeight;
        // The first object on a line has nothing to be raised or lowered against, so it stands on
        // the baseline whatever its style says.
        switch (Previous ? Object.GetStyle().LineVerticalAlignment : 0)
        {
        case 1:
            // Raised: the top of its ascent meets the top of the previous object. With the
            // previous one at 0 and 10 high, and this one 6 high with a descent of 0.2 and an
            // ascent of 0.6, the bottom lies at 10 - 0.8 * 6 = 5.2.
            Y = PreviousBottom + Previous->RenderHeight;
            Below = (D + Object.GetAscentFraction()) * Info.RenderHeight;
            break;
        case 2:
            // Lowered: half of its ascent hangs below the previous object's baseline. With the
            // previous one at 0, 10 high and a descent fraction of 0.2, that baseline is at 2, and
            // an object 6 high with fractions 0.2 and 0.6 gets its bottom at 2 - 0.5 * 6 = -1.
            Y = PreviousBottom + Previous->FlowObject->GetDescentFraction() * Previous->RenderHeight;
            Below = (D + 0.5 * Object.GetAscentFraction()) * Info.RenderHeight;
            break;
        default: break;
        }
        const double Bottom = Y - Below;
        // This is the shifted bottom, so a raised object that follows another raised one is placed
        // against that one and not against the line's baseline.
        PreviousBottom = Bottom;
        const HVRectangleDouble ObjectRect(0, Bottom, Info.AllocatedWidth, Info.RenderHeight);
        HVFO_ContentArea* ObjectArea = nullptr;
        if (OwnAreas)
        {
            ObjectArea = LineArea.AddLeftArea(Info.AllocatedWidth);
            ObjectArea->SetIdPath(Object.GetOptions().GetIdPath().IdPath);
            CreateObjectRenderObjects(*ObjectArea, ObjectRect, Info);
        }
        else
        {
            // The line's free area starts where the object's area would: its objects land where they would in it.
            CreateObjectRenderObjects(LineArea, ObjectRect, Info);
            LineArea.CutLeft(Info.AllocatedWidth);
        }

        if (Link.IsNull() and not Underlined)
        {
            LineArea.CutLeft(Object.GetTrailingEscapement());
            PreviousGapArea = nullptr;
        }
        else
        {
            // ObjectArea is set whenever this branch is reached: NeedsObjectAreas answers true as
            // soon as an object on the line has a link or an underline.
            if (Underlined)
                Underline(*ObjectArea, Object);
            ObjectArea->SetLinkTarget(Link);
            PreviousGapArea = LineArea.AddLeftArea(Object.GetTrailingEscapement());
            PreviousGapArea->SetLinkTarget(Link);
        }
        PreviousUnderlined = Underlined;
        Previous = &Info;
    }
}

// ---- Line distributions -----------------------------------------------------------------------------------------

HVFO_LineDistribution::HVFO_LineDistribution(HVFO_DistributionContext* aContext,
                                             const HVFO_FormattingOptions& anOptions, double aWidth,
                                             HVFO_FlowObject* aFirst, HVFO_FlowObject* aLast, int aStartKind,
                                             bool LinesGiven, const TextBounds& aBounds)
    : Context(aContext),
      Options(anOptions),
      FirstFlowObject(aFirst),
      LastFlowObject(aLast),
      Width(aWidth),
      StartKind(aStartKind),
      Bounds(aBounds),
      HeightRange(0, 0)
{
    // Split passes LinesGiven and then fills in the lines and the height itself. Any other
    // distribution breaks its lines and measures them right here, for the width it was given.
    if (not LinesGiven)
    {
        BuildLines();
        ComputeHeightRange();
    }
}

HVFO_Line* HVFO_LineDistribution::NewLine()
{
    // A continuation starts with a middle line, since the first-line indent belongs to the start
    // of the paragraph and must not appear again after a split.
    const int Kind = StartKind == Continuation or not Lines.empty() ? HVFO_Line::MiddleLine : HVFO_Line::FirstLine;
    Lines.push_back(std::make_unique<HVFO_Line>(Options, Width, Kind, Context->KeepsWithinWidth()));
    // The pointer stays good while further lines are added: the vector may move its unique_ptrs,
    // but the lines themselves stay where they are.
    return Lines.back().get();
}

double HVFO_LineDistribution::GetRunWidth(const HVFO_Line& Line, HVFO_FlowObject* RunStart,
                                          HVFO_FlowObject* RunEnd) const
{
    double RunWidth = 0;
    for (HVFO_FlowObject* Object = RunStart;; Object = Object->Next)
    {
        // Counts the spaces inside the run but not the one after its last object: words of 30 and
        // 20 with 5 between them make 55. The line matters as well, because an object that can be
        // narrowed is measured against that line's room.
        RunWidth += Line.GetWidth(Object, StartOf(Object), EndOf(Object));
        if (Object == RunEnd or not Object->Next)
            break;
        RunWidth += Object->GetTrailingEscapement();
    }
    return RunWidth;
}

void HVFO_LineDistribution::AddRun(HVFO_Line& Line, HVFO_FlowObject* RunStart, HVFO_FlowObject* RunEnd) const
{
    for (HVFO_FlowObject* Object = RunStart;; Object = Object->Next)
    {
        Line.Add(Object, StartOf(Object), EndOf(Object));
        if (Object == RunEnd or not Object->Next)
            break;
    }
}

HVFO_Line* HVFO_LineDistribution::AddRunWithinWidth(HVFO_Line* Current, HVFO_FlowObject* RunStart,
                                                    HVFO_FlowObject* RunEnd)
{
    // Here a run is broken between its objects although they are joined by "never" breaks, because
    // staying within the width comes first. The line on which the run ends is returned, so that
    // BuildLines goes on filling that one.
    for (HVFO_FlowObject* Object = RunStart;; Object = Object->Next)
    {
        int From = StartOf(Object);
        const int To = EndOf(Object);
        if (not Current->CanFit(Current->GetWidth(Object, From, To), Object))
            Current = NewLine();
        if (HVFO_FlowObject_Text* Word = Object->AsBreakableWord())
        {
            // Each line the word does not fit takes as many of its characters as it holds, one at least; a last
            // character wider than a line stays on its own.
            const int Length = To == HVFO_FlowObject_Text::ToEnd ? Word->GetText().GetLength() : To;
            // If 4 characters of a 10-character word fit a line, the lines take 0 to 4 and 4 to 8,
            // and the loop leaves 8 to the end for the Add below. A line that already holds
            // something is not tested here: the word passed CanFit on it.
            while (Current->IsEmpty() and Current->GetWidth(Object, From, To) > Current->GetAvailableWidth() and
                   From + 1 < Length)
            {
                const int End = Word->FitPiece(From, To, Current->GetAvailableWidth());
                Current->Add(Object, From, End);
                Current = NewLine();
                From = End;
            }
        }
        // The last piece keeps the original To, normally ToEnd, which tells ComputeRestWidths that
        // the word ends on this line.
        Current->Add(Object, From, To);
        if (Object == RunEnd or not Object->Next)
            break;
    }
    return Current;
}

void HVFO_LineDistribution::BuildLines()
{
    // An empty paragraph gets no lines at all, so the code after the loop can count on having a
    // current line.
    if (not FirstFlowObject)
        return;
    HVFO_Line* Current = NewLine();
    HVFO_FlowObject* F = FirstFlowObject;
    HVFO_FlowObject* Previous = nullptr;
    for (;;)
    {
        // A run: objects joined by "never" breaks; lines break only between runs.
        HVFO_FlowObject* RunStart = F;
        while (F != LastFlowObject and F->BreakAfter == HVFO_FlowObject::BreakAfter_Never and F->Next)
            F = F->Next;
        if (not Current->IsEmpty())
        {
            // Previous is set whenever the line holds something: it is the last object of the run
            // before this one. A forced break ends the line however much room is left, and the new
            // kind keeps Justify from stretching it.
            if (Previous->BreakAfter == HVFO_FlowObject::BreakAfter_Always)
            {
                Current->SetKind(Current->GetKind() == HVFO_Line::FirstLine ? HVFO_Line::OnlyLine : HVFO_Line::LastLine);
                Current = NewLine();
            }
            else if (not Current->CanFit(GetRunWidth(*Current, RunStart, F), F))
                Current = NewLine();
        }
        // Asked after the line may have been replaced, so the run is measured against the line it
        // will stand on.
        if (Context->KeepsWithinWidth() and Current->IsEmpty() and
            GetRunWidth(*Current, RunStart, F) > Current->GetAvailableWidth())
            Current = AddRunWithinWidth(Current, RunStart, F);
        else
            // Elsewhere a run wider than an empty line still goes on it, overflowing to the right.
            AddRun(*Current, RunStart, F);
        if (F == LastFlowObject or not F->Next)
            break;
        Previous = F;
        F = F->Next;
    }
    // The last line of a first part keeps its kind, because the paragraph goes on after it and the
    // line may still be stretched to both edges.
    if (StartKind == WholeParagraph)
        Current->SetKind(Lines.size() == 1 ? HVFO_Line::OnlyLine : HVFO_Line::LastLine);
    else if (StartKind == Continuation)
        Current->SetKind(HVFO_Line::LastLine);
}

void HVFO_LineDistribution::ComputeHeightRange()
{
    HeightRange = HVFO_Range(0, 0);
    const double Spacing = Options.GetStyle().LineSpacing;
    const int N = GetNumLines();
    for (int i = 0; i < N; ++i)
    {
        HVFO_Line& Line = GetLine(i);
        const HVFO_Range Height = Line.GetHeightRange();
        // The last line counts with its bare height, without leading or line spacing. Two lines of
        // height 10 with a leading of 2 and a spacing of 1.5 take (10 + 2) * 1.5 + 10 = 28.
        if (i + 1 == N)
        {
            HeightRange.Min += Height.Min;
            HeightRange.Max += Height.Max;
        }
        else
        {
            const double Leading = Line.GetMaxExternalLeading();
            HeightRange.Min += (Height.Min + Leading) * Spacing;
            HeightRange.Max += (Height.Max + Leading) * Spacing;
        }
    }
}

// Works out, for each line, how wide the paragraph would be if it began there. One pass measures
// every line and a second, from the bottom up, accumulates what follows. Split needs this only
// once: the second part inherits the table, and later splits just read further down.
void HVFO_LineDistribution::ComputeRestWidths()
{
    const size_t N = Lines.size();
    // Indexed like Lines, with unused entries for the slots before FirstLine, so the same index
    // serves both vectors.
    RestWidths.assign(N, RestWidthsType());
    // Each line's runs and its part of the unbroken runs, left to right as the paragraph measures them.
    std::vector<double> LineWidths(N, 0.0);
    for (size_t j = FirstLine; j < N; ++j)
    {
        HVFO_Line& Line = *Lines[j];
        RestWidthsType& Rest = RestWidths[j];
        double Run = 0;
        bool FirstRun = true;
        for (HVFO_FlowObject* Object = Line.GetFirstFlowObject();; Object = Object->Next)
        {
            const HVFO_Range Width = Line.GetWidthRangeOn(Object);
            const bool LineEnds = Object == Line.GetLastFlowObject();
            Run += Width.Min;
            if (LineEnds or Object->BreakAfter != HVFO_FlowObject::BreakAfter_Never)
            {
                if (FirstRun)
                    Rest.FirstRun = Run;
                else
                    Rest.OtherRuns = std::max(Rest.OtherRuns, Run);
                FirstRun = false;
                Run = 0;
            }
            else
                Run += Object->GetTrailingEscapement();
            // The sum uses maximum widths, since it describes text that breaks only where it must,
            // while Run above uses minimum widths for the widest unbreakable run.
            LineWidths[j] += Width.Max + (LineEnds ? 0 : Object->GetTrailingEscapement());
            if (LineEnds)
                break;
        }
        HVFO_FlowObject* Last = Line.GetLastFlowObject();
        // A line that ends within a word ends no run: the word goes on.
        Rest.EndsUnbrokenRun = Line.GetLastTo() == HVFO_FlowObject_Text::ToEnd and
                               (Last == LastFlowObject or not Last->Next or
                                Last->BreakAfter == HVFO_FlowObject::BreakAfter_Always);
    }
    // Then what follows each line, from the last line up.
    constexpr double None = -1e300;
    double RunsBelow = 0;
    double RestBelow = 0;
    double RunsAfterBelow = None;
    double UnbrokenRunsFromBelow = None;
    // The decrement sits in the test so that an unsigned index can run down to FirstLine, even
    // when that is 0, without wrapping inside the body.
    for (size_t j = N; j-- > FirstLine;)
    {
        RestWidthsType& Rest = RestWidths[j];
        Rest.RunsFromHere = std::max({RunsBelow, Rest.FirstRun, Rest.OtherRuns});
        // If lines of 100 and 60 belong to one unbroken run with a space of 5 between them, the
        // rest is 60 from the second line and 100 + 5 + 60 = 165 from the first. With a forced
        // break between them, it is 100 from the first.
        Rest.RestOfUnbrokenRun =
            LineWidths[j] +
            (Rest.EndsUnbrokenRun ? 0 : Lines[j]->GetLastFlowObject()->GetTrailingEscapement() + RestBelow);
        // Read before this line's own run is added below. If the line ends its unbroken run, all
        // runs starting further down count; otherwise the run goes on into the next line, and only
        // those after that run do.
        Rest.UnbrokenRunsAfter = Rest.EndsUnbrokenRun ? UnbrokenRunsFromBelow : RunsAfterBelow;
        const bool StartsUnbrokenRun = j == FirstLine or RestWidths[j - 1].EndsUnbrokenRun;
        // Only a line that begins an unbroken run offers a candidate. From any other line the
        // value is just the tail of a run that is counted where it starts.
        if (StartsUnbrokenRun)
            UnbrokenRunsFromBelow = std::max(UnbrokenRunsFromBelow, Rest.RestOfUnbrokenRun);
        RunsBelow = Rest.RunsFromHere;
        RestBelow = Rest.RestOfUnbrokenRun;
        RunsAfterBelow = Rest.UnbrokenRunsAfter;
    }
    RestWidthsKnown = true;
}

bool HVFO_LineDistribution::GetWidthRangeOfRest(double SubsequentIndent, HVFO_Range& Range) const
{
    // On false, Range is left untouched. The number of lines is tested too, because Split empties
    // the lines and the table but leaves RestWidthsKnown set.
    if (not RestWidthsKnown or GetNumLines() == 0)
        return false;
    // Every run of a continuation starts at the subsequent indent.
    const RestWidthsType& Rest = RestWidths[FirstLine];
    // With an indent of 10, a widest run of 40 and 200 for the longest unbroken text, the range is
    // 50 to 210. A negative indent cannot push it below zero.
    Range.Min = std::max(0.0, SubsequentIndent + Rest.RunsFromHere);
    Range.Max = std::max(0.0, SubsequentIndent + std::max(Rest.RestOfUnbrokenRun, Rest.UnbrokenRunsAfter));
    return true;
}

void HVFO_LineDistribution::CreateRenderObjects(HVFO_ContentArea& Area)
{
    const int N = GetNumLines();
    const double Spacing = Options.GetStyle().LineSpacing;
    const double Spare = Area.GetFreeHeight() - HeightRange.Min;
    double TotalFlex = 0;
    for (int i = 0; i < N; ++i)
        TotalFlex += GetLine(i).GetHeightRange().Max - GetLine(i).GetHeightRange().Min;
    // Height beyond what the lines can absorb stays empty at the bottom of the area.
    const double Used = Spare < 0.00001 or TotalFlex < 0.00001 ? 0 : std::min(Spare, TotalFlex);

    for (int i = 0; i < N; ++i)
    {
        HVFO_Line& Line = GetLine(i);
        const HVFO_Range Height = Line.GetHeightRange();
        // Spare height goes to the lines by their flex: 12 spare over flexes of 6 and 18 adds 3
        // and 9.
        const double Extra = Used > 0 ? Used * (Height.Max - Height.Min) / TotalFlex : 0;
        const double H = Extra + Height.Min;
        HVFO_ContentArea* LineArea = Area.AddTopArea(H);
        LineArea->SetIdPath(Options.GetIdPath().IdPath);
        Line.CreateRenderObjects(*LineArea);
        // Together with the line's own area this makes a step of Spacing * (H + leading), as
        // ComputeHeightRange counts it. For H = 10, a leading of 2 and a spacing of 1.5, the cut
        // is 3 + 5 = 8 and the step is 18.
        if (i + 1 < N)
            Area.CutTop(Spacing * Line.GetMaxExternalLeading() + (Spacing - 1) * H);
    }
}

bool HVFO_LineDistribution::Split(double Height, bool Forced, std::unique_ptr<HVFO_LineDistribution>& First,
                                  std::unique_ptr<HVFO_LineDistribution>& Second)
{
    const int NumLines = GetNumLines();
    const double Spacing = Options.GetStyle().LineSpacing;
    int K = 0;
    double Used = 0;
    double Pending = 0;
    for (; K < NumLines; ++K)
    {
        HVFO_Line& Line = GetLine(K);
        const double LineHeight = Line.GetHeightRange().Min;
        // Pending is the spacing after the previous line, charged only when another line follows,
        // so the last line of an area needs no room for it. With lines of 10, a leading of 2, a
        // spacing of 1.5 and a height of 40, two lines use 10 + 18 = 28; a third would reach 46,
        // so K is 2.
        if (Used + LineHeight + Pending > Height)
            break;
        Used += LineHeight + Pending;
        Pending = (Spacing - 1) * LineHeight + Spacing * Line.GetMaxExternalLeading();
    }
    HVAssertText(0 <= K and K <= NumLines, "0 <= NumThisArea and NumThisArea <= NumLines");
    int Rest = NumLines - K;
    // Either nothing fits or everything does. Each return of false comes before any line is moved,
    // so the distribution can still be rendered as it is.
    if (K == 0 or Rest == 0)
        return false;
    if (not Forced)
    {
        // A single last line is never carried over alone, and a single first line never left alone.
        if (Rest == 1)
        {
            // With 5 lines of which 4 fit, the split becomes 3 and 2. With 3 lines of which 2 fit,
            // moving one over would leave a single first line, so the paragraph is not split.
            if (K < 3)
                return false;
            --K;
            Rest = 2;
        }
        if (K == 1)
            return false;
    }
    // Must run while all the lines are still here. A part that came from an earlier split already
    // has the table.
    if (not RestWidthsKnown)
        ComputeRestWidths();
    const HVFO_Line& LastOfFirst = GetLine(K - 1);
    const HVFO_Line& FirstOfSecond = GetLine(K);
    // When the split falls inside a word, both parts name the same flow object, as the last of one
    // and the first of the other. The text bounds then say which characters belong to which part.
    First = std::make_unique<HVFO_LineDistribution>(
        Context, Options, Width, FirstFlowObject, LastOfFirst.GetLastFlowObject(),
        StartKind == Continuation ? Continuation : FirstPart, true, TextBounds{Bounds.FirstFrom, LastOfFirst.GetLastTo()});
    Second = std::make_unique<HVFO_LineDistribution>(Context, Options, Width, FirstOfSecond.GetFirstFlowObject(),
                                                     LastFlowObject, Continuation, true,
                                                     TextBounds{FirstOfSecond.GetFirstFrom(), Bounds.LastTo});
    // The first part takes its lines; the second takes over the rest where they stand.
    First->Lines.reserve(static_cast<size_t>(K));
    std::move(Lines.begin() + static_cast<std::ptrdiff_t>(FirstLine),
              Lines.begin() + static_cast<std::ptrdiff_t>(FirstLine + static_cast<size_t>(K)),
              std::back_inserter(First->Lines));
    // Cheap, since the lines moved over still have their heights cached.
    First->ComputeHeightRange();
    // The rest is what the whole takes beyond the first part and the spacing after its last line.
    HVFO_Line& Junction = *First->Lines.back();
    const HVFO_Range JunctionHeight = Junction.GetHeightRange();
    const double JunctionLeading = Junction.GetMaxExternalLeading();
    // Three lines of 10 with a leading of 2 and a spacing of 1.5 take 46. Split after two, the
    // first part takes 28 and the spacing after its last line is 12 * 1.5 - 10 = 8, which leaves
    // 46 - 28 - 8 = 10 for the second. No remaining line is asked for its height again.
    Second->HeightRange =
        HVFO_Range(HeightRange.Min - First->HeightRange.Min - ((JunctionHeight.Min + JunctionLeading) * Spacing -
                                                               JunctionHeight.Min),
                   HeightRange.Max - First->HeightRange.Max - ((JunctionHeight.Max + JunctionLeading) * Spacing -
                                                               JunctionHeight.Max));
    // The vector still has the emptied slots of the first part at its front, and FirstLine skips
    // them. Nothing is shifted, so splitting a long paragraph page after page does not move the
    // remaining lines each time, and the indexes into RestWidths stay valid.
    Second->Lines = std::move(Lines);
    Second->RestWidths = std::move(RestWidths);
    Second->FirstLine = FirstLine + static_cast<size_t>(K);
    Second->RestWidthsKnown = true;
    // A vector that was moved from is in an unspecified state, so both are emptied explicitly.
    Lines.clear();
    RestWidths.clear();
    FirstLine = 0;
    return true;
}

// ---- Paragraphs -------------------------------------------------------------------------------------------------

HVFO_Block_Paragraph::HVFO_Block_Paragraph(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions)
    : HVFO_Block(aContext, anOptions)
{
}

// The end pointers are read from Part before it is moved into Lines. Members are initialised in
// the order of their declaration, so Lines must stay declared after them.
HVFO_Block_Paragraph::HVFO_Block_Paragraph(const HVFO_Block_Paragraph& Whole,
                                           std::unique_ptr<HVFO_LineDistribution> Part)
    : HVFO_Block(Whole),
      FirstFlowObject(Part->GetFirstFlowObject()),
      LastFlowObject(Part->GetLastFlowObject()),
      OwnsFlowObjects(false),
      Lines(std::move(Part))
{
}

HVFO_Block_Paragraph::~HVFO_Block_Paragraph()
{
    if (not OwnsFlowObjects)
        return;
    for (HVFO_FlowObject* Object = FirstFlowObject; Object;)
    {
        // Next lives in the object itself, so it has to be read before the object is deleted.
        HVFO_FlowObject* Next = Object->Next;
        delete Object;
        Object = Next;
    }
}

void HVFO_Block_Paragraph::AppendFlowObject(HVFO_FlowObject* Object)
{
    // The link is part of the object, so an object can stand in only one paragraph at a time; its
    // old link is overwritten here.
    Object->Next = nullptr;
    if (LastFlowObject)
        LastFlowObject->Next = Object;
    else
        FirstFlowObject = Object;
    LastFlowObject = Object;
    InvalidateMeasurements();
}

void HVFO_Block_Paragraph::InsertFlowObjectAfter(HVFO_FlowObject* Object, HVFO_FlowObject* After)
{
    // This also catches a null After in an empty paragraph, where LastFlowObject is null too. The
    // code below can thus rely on a list with at least one object and never has to update
    // LastFlowObject.
    if (After == LastFlowObject)
    {
        AppendFlowObject(Object);
        return;
    }
    // A null After puts the object in front of all the others.
    if (not After)
    {
        Object->Next = FirstFlowObject;
        FirstFlowObject = Object;
    }
    else
    {
        Object->Next = After->Next;
        After->Next = Object;
    }
    InvalidateMeasurements();
}

HVFO_FlowObject* HVFO_Block_Paragraph::GetLastFlowObject()
{
    // The caller receives an object it may change, so the measurements are dropped beforehand,
    // although this call changes nothing itself.
    InvalidateMeasurements();
    return LastFlowObject;
}

HVReadOnlyIterator<HVFO_FlowObject*> HVFO_Block_Paragraph::GetFlowObjectsAfter(HVFO_FlowObject* After)
{
    InvalidateMeasurements();
    // The pointers are gathered now, so objects inserted during the iteration are not visited.
    auto* Objects = new HVAccumulatingIteratorReference<HVFO_FlowObject*>;
    for (HVFO_FlowObject* Object = After ? After->Next : FirstFlowObject; Object; Object = Object->Next)
        Objects->Append(Object);
    return HVReadOnlyIterator<HVFO_FlowObject*>(Objects);
}

void HVFO_Block_Paragraph::ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary)
{
    HVFO_Block::ResolveFixupText(Dictionary);
    // New text may have other widths, so the table left by a split no longer holds;
    // ComputeWidthRange then measures the flow objects again.
    if (Lines)
        Lines->ForgetRestWidths();
    for (HVFO_FlowObject* Object = FirstFlowObject; Object; Object = Object->Next)
    {
        Object->ResolveFixupText(Dictionary);
        // In a part, the list runs on into objects that belong to the rest of the paragraph, so
        // the end of the list is not the end of the part.
        if (Object == LastFlowObject)
            break;
    }
}

void HVFO_Block_Paragraph::WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext)
{
    WriteHTMLAnchors(ExportContext);
    HVTextStreamFormatter& Out = ExportContext.Output;
    const bool Preformatted = GetStyle().LinePreformatted;
    if (Preformatted)
        Out << "<pre>";
    else
        Out << "<p align=\"" << HTMLAlignment(GetStyle()) << "\"> ";
    // The parts of a split write only their tags: the export reads whole paragraphs.
    if (OwnsFlowObjects)
    {
        HTMLFlowObjectFormatter Formatter(Out);
        for (HVFO_FlowObject* Object = FirstFlowObject; Object; Object = Object->Next)
        {
            // Comes before the object's own output, so that its tags are open by then. The space
            // or break written after the object still falls inside them, so a link or an underline
            // covers the gap between two words of the same style.
            Formatter.SetOptions(Object->GetOptions());
            Object->WriteHTML(ExportContext);
            switch (Object->BreakAfter)
            {
            case HVFO_FlowObject::BreakAfter_AsNeeded:
                if (Object->SpaceAfter != HVFO_FlowObject::SpaceAfter_None)
                    Out << " ";
                break;
            case HVFO_FlowObject::BreakAfter_Never:
                // A no-break space keeps the browser from breaking the line where the layout would
                // not.
                if (Object->SpaceAfter != HVFO_FlowObject::SpaceAfter_None)
                    Out << "&nbsp;";
                break;
            case HVFO_FlowObject::BreakAfter_Always:
                // Within preformatted text a plain new line already breaks the line.
                if (Preformatted)
                    Out.NewLine();
                else
                    Out << "<BR>";
                break;
            default:
                HVAssertText(false, "false");
            }
        }
        // Has to happen before the paragraph's closing tag, or the inline tags would be closed
        // outside it.
        Formatter.Finish();
    }
    Out << (Preformatted ? "</pre>" : "</p>") << NewLine;
}

void HVFO_Block_Paragraph::CollectFormattingOptions(HVFO_FormattingOptionsCollector& Collector)
{
    Collector.Add(GetOptions());
    for (HVFO_FlowObject* Object = FirstFlowObject; Object; Object = Object->Next)
    {
        Object->CollectFormattingOptions(Collector);
        if (Object == LastFlowObject)
            break;
    }
}

HVFO_Range HVFO_Block_Paragraph::ComputeWidthRange()
{
    const auto& Style = GetStyle();
    // The part after a split knows its widths from its lines: a long paragraph split page after page is not
    // measured again for every page.
    HVFO_Range Rest;
    if (Lines and Lines->GetWidthRangeOfRest(Style.LineSubsequentIndent, Rest))
        return Rest;
    // A continuation can get here without a table, for one after its text was fixed up. It still
    // starts at the subsequent indent.
    const double Start =
        Lines and Lines->GetStartKind() == HVFO_LineDistribution::Continuation ? Style.LineSubsequentIndent
                                                                              : Style.LineFirstIndent;
    double RunMin = Start;
    double RunMax = Start;
    double BestMin = 0;
    double BestMax = 0;
    for (HVFO_FlowObject* F = FirstFlowObject; F; F = F->Next)
    {
        const HVFO_Range Width = F->GetWidthRange(-1);
        const bool Last = F == LastFlowObject or not F->Next;
        // The minimum is the widest unbreakable run.
        RunMin += Width.Min;
        // Each run is measured with an indent, as if it stood first on a line. With a first indent
        // of 10, a subsequent one of 0 and words of 30 and 50 that may break at the space of 5
        // between them, the minimum is max(10 + 30, 50) = 50 and the maximum is 10 + 30 + 5 + 50 =
        // 95.
        if (Last or F->BreakAfter != HVFO_FlowObject::BreakAfter_Never)
        {
            BestMin = std::max(BestMin, RunMin);
            RunMin = Style.LineSubsequentIndent;
        }
        else
            RunMin += F->GetTrailingEscapement();
        // The maximum is the widest line when lines break only where they must.
        RunMax += Width.Max;
        if (Last or F->BreakAfter == HVFO_FlowObject::BreakAfter_Always)
        {
            BestMax = std::max(BestMax, RunMax);
            RunMax = Style.LineSubsequentIndent;
        }
        else
            RunMax += F->GetTrailingEscapement();
        if (Last)
            break;
    }
    return HVFO_Range(BestMin, BestMax);
}

HVFO_Range HVFO_Block_Paragraph::ComputeHeightRange()
{
    // Without a layout there are no lines to measure and the height counts as zero, so
    // LayoutForWidth has to come first.
    return Lines ? Lines->GetHeightRange() : HVFO_Range(0, 0);
}

void HVFO_Block_Paragraph::CreateRenderObjects(HVFO_ContentArea& Area)
{
    if (Lines)
        Lines->CreateRenderObjects(Area);
}

void HVFO_Block_Paragraph::LayoutForWidth(double ContentWidth)
{
    // A part keeps its kind across layouts: a continuation its subsequent indent, a first part its justified end.
    const int StartKind = Lines ? Lines->GetStartKind() : HVFO_LineDistribution::WholeParagraph;
    // And a part that starts or ends within a word keeps to its characters.
    const HVFO_LineDistribution::TextBounds Bounds = Lines ? Lines->GetBounds() : HVFO_LineDistribution::TextBounds{};
    // The lines are broken and measured at once, and the new distribution replaces the old one
    // along with the widths it had from a split.
    Lines = std::make_unique<HVFO_LineDistribution>(Context, GetOptions(), ContentWidth, FirstFlowObject,
                                                    LastFlowObject, StartKind, false, Bounds);
}

bool HVFO_Block_Paragraph::ReleaseLayout()
{
    // The start kind and text bounds of a part are stored nowhere but in its lines. Dropping them
    // would make the next LayoutForWidth treat the part as a whole paragraph.
    if (not Lines or Lines->GetStartKind() != HVFO_LineDistribution::WholeParagraph)
        return false;
    Lines.reset();
    return true;
}

bool HVFO_Block_Paragraph::Split(double Height, bool Forced, HVFO_Block*& First, HVFO_Block*& Second)
{
    std::unique_ptr<HVFO_LineDistribution> FirstLines;
    std::unique_ptr<HVFO_LineDistribution> SecondLines;
    if (not Lines or not Lines->Split(Height, Forced, FirstLines, SecondLines))
        return false;
    // The outputs are set only on success, as plain pointers that the caller has to take over.
    // Both parts refer to flow objects they do not own, so the paragraph that owns them must be
    // kept until the parts are gone.
    First = new HVFO_Block_Paragraph(*this, std::move(FirstLines));
    Second = new HVFO_Block_Paragraph(*this, std::move(SecondLines));
    return true;
}

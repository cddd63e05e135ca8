// HVFO_Block_Paragraph: a paragraph turns its chain of flow objects into lines. It breaks them greedily at the
// allowed break points, measures each line's height from the objects' heights and baselines, places the objects
// on each line with indentation and justification, stacks the lines in a content area with line spacing, and
// splits its lines between two areas keeping at least two on each side. Where the content keeps within its width
// (paper), a run wider than a whole line also breaks between its objects, and a word longer than a line between
// its characters.
//
// HVFO_Line is one line; HVFO_LineDistribution the lines of a paragraph, or of one part of a split paragraph, for
// one width.
#pragma once

#include "lib/core/HV_Iterator.h"
#include "lib/documents/HVFO_Block.h"
#include "lib/documents/HVFO_FormattingOptions.h"
#include "lib/documents/HVFO_Range.h"

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

class HVFO_ContentArea;
class HVFO_DistributionContext;
class HVFO_FlowObject;

class HVFO_Line
{
public:
    enum KindType
    {
        FirstLine = 0,    // first, not last
        MiddleLine = 1,
        LastLine = 2,     // last, not first
        OnlyLine = 3      // first and last
    };

    // What placing an object on the line works out, while the line is measured or rendered; the line itself keeps
    // only its first and last objects, so that the lines of a long document take little memory between the two.
    struct FlowObjectInfoType
    {
        HVFO_FlowObject* FlowObject = nullptr;
        // The piece of a word on the line: its characters From to To (HVFO_FlowObject_Text::ToEnd: to its end).
        int From = 0;
        int To = -1;
        HVFO_Range WidthRange;
        HVFO_Range HeightRange;
        double AllocatedWidth = 0;
        double RenderHeight = 0;
        double Flex = 0;
        double LeadingSpace = 0;   // put before the object by justification
    };

    // Width: the distribution's; the line's indent comes off it. KeepsWithinWidth: an object that can be narrowed
    // takes no more than the line's width (HVFO_FlowObject::CanBeNarrowed).
    HVFO_Line(const HVFO_FormattingOptions& anOptions, double Width, int aKind, bool aKeepsWithinWidth);

    bool IsEmpty() const { return NumFlowObjects == 0; }
    int GetKind() const { return Kind; }
    void SetKind(int aKind) { Kind = aKind; }
    // The narrowest width the characters From to To of the object take on the line (all of them: 0 to ToEnd).
    double GetWidth(HVFO_FlowObject* Object, int From, int To) const;
    // Whether a run (objects joined by "never" breaks) RunWidth wide and ending with RunEnd fits after what the
    // line holds; always on an empty line.
    bool CanFit(double RunWidth, HVFO_FlowObject* RunEnd) const;
    // Adds the characters From to To of the object (all of them: 0 to ToEnd) after what the line holds.
    void Add(HVFO_FlowObject* Object, int From, int To);

    HVFO_Range GetHeightRange();
    double GetMaxExternalLeading();
    // Places the objects in the line's area: baseline, heights, justification, links and underlines.
    void CreateRenderObjects(HVFO_ContentArea& LineArea);

    // The objects from the first to the last, in the paragraph's chain; the first from its character FirstFrom
    // on, the last up to its character LastTo (ToEnd: its end), where a word longer than a line breaks.
    int GetNumFlowObjects() const { return NumFlowObjects; }
    HVFO_FlowObject* GetFirstFlowObject() const { return First; }
    HVFO_FlowObject* GetLastFlowObject() const { return Last; }
    int GetFirstFrom() const { return FirstFrom; }
    int GetLastTo() const { return LastTo; }
    // The width range of one of the line's objects, or of its piece, on the line.
    HVFO_Range GetWidthRangeOn(HVFO_FlowObject* Object) const;
    double GetAvailableWidth() const { return AvailableWidth; }
    double GetRemainingWidth() const { return RemainingWidth; }
    double GetIndent() const;

private:
    // The line's objects with what placing them works out, held on the stack for lines of usual length: a line is
    // worked out each time it is measured or rendered.
    class FlowObjectInfos
    {
    public:
        explicit FlowObjectInfos(size_t aSize) : Size(aSize)
        {
            static_assert(std::is_trivially_destructible<FlowObjectInfoType>::value, "nothing to destroy");
            if (Size > InlineCount)
            {
                Heap.resize(Size);
                Data = Heap.data();
            }
            else
            {
                Data = reinterpret_cast<FlowObjectInfoType*>(Inline);
                for (size_t Index = 0; Index < Size; ++Index)
                    new (Data + Index) FlowObjectInfoType();
            }
        }
        FlowObjectInfos(const FlowObjectInfos&) = delete;
        FlowObjectInfos& operator=(const FlowObjectInfos&) = delete;

        size_t size() const { return Size; }
        FlowObjectInfoType* begin() { return Data; }
        FlowObjectInfoType* end() { return Data + Size; }
        FlowObjectInfoType& operator[](size_t Index) { return Data[Index]; }
        FlowObjectInfoType& front() { return Data[0]; }

    private:
        static constexpr size_t InlineCount = 16;
        // Only the elements in use are made.
        alignas(FlowObjectInfoType) unsigned char Inline[InlineCount * sizeof(FlowObjectInfoType)];
        std::vector<FlowObjectInfoType> Heap;
        FlowObjectInfoType* Data;
        size_t Size;
    };

    // The objects with their widths and the widths the room on the line gives them.
    void AllocateWidths(FlowObjectInfos& FlowObjects) const;
    void Justify(FlowObjectInfos& FlowObjects) const;
    // Whether the objects need areas of their own in the line's area: for their links, underlines or ids of their
    // own, for an inline table, or because they do not all fit inside the line's area. Otherwise each object makes
    // its render objects straight into the line's area at the place its own area would have had: a long document's
    // words are many, and an area for each would cost more memory than the words themselves.
    bool NeedsObjectAreas(FlowObjectInfos& FlowObjects, const HVFO_ContentArea& LineArea) const;
    void Underline(HVFO_ContentArea& Area, const HVFO_FlowObject& Object) const;

    HVFO_Range GetWidthRange(HVFO_FlowObject* Object, int From, int To) const;
    // The characters of one of the line's objects that lie on the line: all of it but at a broken word's ends.
    int FromOn(const HVFO_FlowObject* Object) const;
    int ToOn(const HVFO_FlowObject* Object) const;

    HVFO_FlowObject* First = nullptr;
    HVFO_FlowObject* Last = nullptr;
    int32_t FirstFrom = 0;
    int32_t LastTo = -1;
    int32_t NumFlowObjects = 0;
    HVFO_FormattingOptions Options;
    bool KeepsWithinWidth;
    double AvailableWidth;
    double RemainingWidth;
    int32_t Kind;
    HVFO_Range MaxDescent;
    HVFO_Range MaxAscent;
    double MaxExternalLeading = -1;
    HVFO_Range HeightRange;
    bool HeightRangeValid = false;
};

class HVFO_LineDistribution
{
public:
    enum StartKindType
    {
        WholeParagraph = 0,
        FirstPart = 1,     // the paragraph goes on in the next part
        Continuation = 2   // the part after a split
    };

    // Where the text distributed starts and ends: a part split off within a word begins or ends at one of its
    // characters (HVFO_FlowObject_Text::ToEnd: at its end).
    struct TextBounds
    {
        int FirstFrom = 0;
        int LastTo = -1;
    };

    // Builds the lines of First .. Last for Width unless LinesGiven: a split fills them itself.
    HVFO_LineDistribution(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions, double aWidth,
                          HVFO_FlowObject* aFirst, HVFO_FlowObject* aLast, int aStartKind, bool LinesGiven,
                          const TextBounds& aBounds);
    HVFO_LineDistribution(const HVFO_LineDistribution&) = delete;
    HVFO_LineDistribution& operator=(const HVFO_LineDistribution&) = delete;

    const HVFO_Range& GetHeightRange() const { return HeightRange; }
    void CreateRenderObjects(HVFO_ContentArea& Area);
    // Parts of at most Height and the rest, keeping two lines on each side (one when Forced); this distribution
    // keeps no line afterwards.
    bool Split(double Height, bool Forced, std::unique_ptr<HVFO_LineDistribution>& First,
               std::unique_ptr<HVFO_LineDistribution>& Second);

    int GetStartKind() const { return StartKind; }
    const TextBounds& GetBounds() const { return Bounds; }
    int GetNumLines() const { return static_cast<int>(Lines.size() - FirstLine); }
    HVFO_Line& GetLine(int Index) const { return *Lines.at(FirstLine + static_cast<size_t>(Index)); }
    HVFO_FlowObject* GetFirstFlowObject() const { return FirstFlowObject; }
    HVFO_FlowObject* GetLastFlowObject() const { return LastFlowObject; }
    // The width range of a part split off a distribution, known from the lines without measuring the part's
    // flow objects again; false when it is not known (the first part of a split, a whole paragraph).
    bool GetWidthRangeOfRest(double SubsequentIndent, HVFO_Range& Range) const;
    // The lines no longer tell the part's widths: its content changed.
    void ForgetRestWidths() { RestWidthsKnown = false; }

private:
    // What a part split off before a line measures its width with, when it runs to the end of the lines: the
    // line's unbreakable runs (their minimum widths, without indent) and its share of the lines that run unbroken
    // to the next forced break (their maximum widths). Worked out only when a distribution splits, beside the lines.
    struct RestWidthsType
    {
        double FirstRun = 0;          // the first unbreakable run of the line
        double OtherRuns = 0;         // the widest of its other runs
        double RunsFromHere = 0;      // the widest run of this line and every line after it
        bool EndsUnbrokenRun = false; // a forced break, or the end of the lines, follows the line
        double RestOfUnbrokenRun = 0; // from the line's start to the end of its unbroken run
        double UnbrokenRunsAfter = 0; // the widest unbroken run that starts after this line's one
    };

    void BuildLines();
    // The characters of the object that the distribution holds: all of them but at its bounds.
    int StartOf(const HVFO_FlowObject* Object) const { return Object == FirstFlowObject ? Bounds.FirstFrom : 0; }
    int EndOf(const HVFO_FlowObject* Object) const { return Object == LastFlowObject ? Bounds.LastTo : -1; }
    double GetRunWidth(const HVFO_Line& Line, HVFO_FlowObject* RunStart, HVFO_FlowObject* RunEnd) const;
    void AddRun(HVFO_Line& Line, HVFO_FlowObject* RunStart, HVFO_FlowObject* RunEnd) const;
    // Adds a run wider than a whole line, where the content keeps within its width: it breaks between its objects
    // as between words, and a word longer than a line between its characters. Returns the line it ends on.
    HVFO_Line* AddRunWithinWidth(HVFO_Line* Current, HVFO_FlowObject* RunStart, HVFO_FlowObject* RunEnd);
    void ComputeHeightRange();
    void ComputeRestWidths();
    HVFO_Line* NewLine();

    HVFO_DistributionContext* Context;
    HVFO_FormattingOptions Options;
    HVFO_FlowObject* FirstFlowObject;
    HVFO_FlowObject* LastFlowObject;
    double Width;
    int32_t StartKind;
    TextBounds Bounds;
    // The lines, top to bottom, from FirstLine on: a part split off takes over the lines of the whole, so that
    // a split costs time in proportion to the lines placed, not to those that remain.
    std::vector<std::unique_ptr<HVFO_Line>> Lines;
    size_t FirstLine = 0;
    HVFO_Range HeightRange;
    // Of each line, as Lines, once known.
    std::vector<RestWidthsType> RestWidths;
    bool RestWidthsKnown = false;
};

class HVFO_Block_Paragraph : public HVFO_Block
{
public:
    HVFO_Block_Paragraph(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions);
    // A paragraph made by the reader deletes its flow objects; the parts of a split do not.
    ~HVFO_Block_Paragraph() override;

    // Filling, by the reader; each drops the measurements, since the caller may change the objects' codes.
    void AppendFlowObject(HVFO_FlowObject* Object);
    // After null puts Object first.
    void InsertFlowObjectAfter(HVFO_FlowObject* Object, HVFO_FlowObject* After);
    HVFO_FlowObject* GetLastFlowObject();
    HVFO_FlowObject* PeekLastFlowObject() const { return LastFlowObject; }
    HVFO_FlowObject* GetFirstFlowObject() const { return FirstFlowObject; }
    // The objects after After (from the first when null) to the end of the chain, as they are now.
    HVReadOnlyIterator<HVFO_FlowObject*> GetFlowObjectsAfter(HVFO_FlowObject* After);

    // The current lines; null before the first layout, and once a whole paragraph has been measured or rendered
    // until it is laid out again.
    const HVFO_LineDistribution* GetLines() const { return Lines.get(); }

    void ResolveFixupText(const HVFO_TextFixupDictionary& Dictionary) override;
    // One HTML paragraph, or a preformatted block, its flow objects wrapped in the inline tags of their styles.
    void WriteHTML(HVFO_ExportDocumentToHTML_ExportContext& ExportContext) override;
    void CollectFormattingOptions(HVFO_FormattingOptionsCollector& Collector) override;

protected:
    HVFO_Range ComputeWidthRange() override;
    HVFO_Range ComputeHeightRange() override;
    void CreateRenderObjects(HVFO_ContentArea& Area) override;
    bool Split(double Height, bool Forced, HVFO_Block*& First, HVFO_Block*& Second) override;
    void LayoutForWidth(double ContentWidth) override;
    // A whole paragraph's lines are made again the same from its flow objects; a part keeps the lines it took
    // over from the paragraph it was split from.
    bool ReleaseLayout() override;

private:
    // A part of Whole with the lines of Part.
    HVFO_Block_Paragraph(const HVFO_Block_Paragraph& Whole, std::unique_ptr<HVFO_LineDistribution> Part);

    HVFO_FlowObject* FirstFlowObject = nullptr;
    HVFO_FlowObject* LastFlowObject = nullptr;
    bool OwnsFlowObjects = true;
    std::unique_ptr<HVFO_LineDistribution> Lines;
};

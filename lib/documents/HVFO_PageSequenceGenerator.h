// HVFO_PageSequenceGenerator: makes the pages of one section of a formatted document. It numbers them (decimal or
// lower-case Roman), chooses each page's frames (the running headers and footers of the first, even, odd and other
// pages), places them in the page's margins and fills their fields with the page number, the chapter names and the
// document name. The frames themselves are HVFO_PageSequenceFrame: a block stream and whether it stands at the top
// or the bottom; HVFO_PageSequenceFrameSet holds the frames of one page kind.
#pragma once

#include "lib/core/HV_CountedPtr.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_BlockStream.h"
#include "lib/documents/HVFO_FormattingOptions.h"
#include "lib/documents/HVFO_TOCNames.h"
#include "lib/documents/HVFO_TextFixup.h"

#include <cstdint>

class HVFO_ContentArea;
class HVFO_DistributionContext;
class HVFO_FormattedDocument;
class HVFO_Page;

class HVFO_PageSequenceFrame
{
public:
    enum LocationType
    {
        TopMargin = 0,
        BottomMargin = 1
    };

    HVFO_PageSequenceFrame(int aLocation, const HVFO_BlockStream& aBlockStream)
        : Location(aLocation), BlockStream(aBlockStream)
    {
    }

    int GetLocation() const { return Location; }
    HVFO_BlockStream GetBlockStream() const { return BlockStream; }
    // Every field text of the frame takes its current value from the dictionary.
    void ApplyFixups(const HVFO_TextFixupDictionary& Dictionary) { BlockStream.ResolveFixupText(Dictionary); }

private:
    int32_t Location;
    HVFO_BlockStream BlockStream;
};

class HVFO_PageSequenceFrameSet
{
public:
    void AddFrame(const HV_CountedPtr<HVFO_PageSequenceFrame>& Frame) { Frames.Append(Frame); }
    HVReadOnlyIterator<HV_CountedPtr<HVFO_PageSequenceFrame>> GetFrames() const
    {
        return Frames.GetReadOnlyIterator();
    }

private:
    HVList<HV_CountedPtr<HVFO_PageSequenceFrame>> Frames;
};

class HVFO_PageSequenceGenerator
{
public:
    enum PageNumberFormatType
    {
        PageNumberFormat_Decimal = 0,
        PageNumberFormat_Roman = 1
    };
    // The initial page number that continues the previous section's numbering.
    static constexpr int32_t ContinueNumbering = -9999999;

    // Options: those of the section element, before its own attributes.
    HVFO_PageSequenceGenerator(HVFO_DistributionContext* aContext, const HVFO_FormattingOptions& anOptions);
    HVFO_PageSequenceGenerator(const HVFO_PageSequenceGenerator&) = delete;
    HVFO_PageSequenceGenerator& operator=(const HVFO_PageSequenceGenerator&) = delete;

    const HVFO_FormattingOptions& GetOptions() const { return Options; }

    void SetFirstPageFrames(const HV_CountedPtr<HVFO_PageSequenceFrameSet>& Frames) { FirstPageFrames = Frames; }
    void SetEvenPageFrames(const HV_CountedPtr<HVFO_PageSequenceFrameSet>& Frames) { EvenPageFrames = Frames; }
    void SetOddPageFrames(const HV_CountedPtr<HVFO_PageSequenceFrameSet>& Frames) { OddPageFrames = Frames; }
    void SetOtherPageFrames(const HV_CountedPtr<HVFO_PageSequenceFrameSet>& Frames) { OtherPageFrames = Frames; }
    void SetPageNumberFormat(int Format) { PageNumberFormat = Format; }
    int GetPageNumberFormat() const { return PageNumberFormat; }
    // ContinueNumbering, or the number (above 0) of the section's first page.
    void SetInitialPageNumber(int32_t InitialPageNumber);
    int32_t GetPageNumber() const { return PageNumber; }
    // Set once, when the formatted document first makes this generator current.
    void SetContainingDocument(HVFO_FormattedDocument* Document);

    // A new page, owned by the caller, for the block (named by Names) that needs it: numbered, with its default
    // area and, in a paginated run, its frames placed.
    HVFO_Page* NewPage(const TOCNameInfoType& Names);

    // The text of a page number in the generator's format.
    HVString FormatPageNumber(int32_t Number) const;

private:
    const HV_CountedPtr<HVFO_PageSequenceFrameSet>& ChooseFrameSet() const;
    void UpdateFixupDictionary();
    void PlaceFrames(HVFO_ContentArea& DefaultArea);

    HVFO_FormattingOptions Options;
    HVFO_DistributionContext* Context;
    HVFO_FormattedDocument* ContainingDocument = nullptr;
    HV_CountedPtr<HVFO_PageSequenceFrameSet> FirstPageFrames;
    HV_CountedPtr<HVFO_PageSequenceFrameSet> EvenPageFrames;
    HV_CountedPtr<HVFO_PageSequenceFrameSet> OddPageFrames;
    HV_CountedPtr<HVFO_PageSequenceFrameSet> OtherPageFrames;
    HVFO_TextFixupDictionary FixupDictionary;
    int32_t PageNumberFormat = PageNumberFormat_Decimal;
    int32_t PagesInSequence = 0;
    int32_t PageNumber = 0;
    HVString TocName;
    HVString ChapterName;
    HVString ChapterTypeName;
    HVString ChapterNumber;
};

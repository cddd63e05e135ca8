/*
 * Makes the pages of one section one at a time and lays the running headers and footers into them.
 * NewPage advances the section's own counters and those in the shared HVFO_DistributionContext,
 * builds the page with its default area and, in a paginated run, has PlaceFrames pick a frame set,
 * fill in its fields and lay each frame into a strip at the top or bottom. The context carries the
 * last page number from one generator to the next, so sections must make their pages in document
 * order. SetContainingDocument has to be called before the first NewPage.
 */
#include "lib/documents/HVFO_PageSequenceGenerator.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_NameGenerators.h"
#include "lib/documents/HVFO_DistributeBlockStream.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_FormattedDocument.h"
#include "lib/documents/HVFO_Page.h"

#include <memory>

HVFO_PageSequenceGenerator::HVFO_PageSequenceGenerator(HVFO_DistributionContext* aContext,
                                                       const HVFO_FormattingOptions& anOptions)
    : Options(anOptions), Context(aContext)
{
}

// PageNumber holds the number of the last page made, so the start is stored one lower: a start of
// 5 is kept as 4, and NewPage raises it to 5. Any other number below 1 asserts and leaves
// PageNumber as it was.
void HVFO_PageSequenceGenerator::SetInitialPageNumber(int32_t InitialPageNumber)
{
    if (InitialPageNumber == ContinueNumbering)
    {
        PageNumber = ContinueNumbering;
        return;
    }
    HVAssertText(InitialPageNumber > 0, "InitialPageNumber > 0");
    if (InitialPageNumber > 0)
        PageNumber = InitialPageNumber - 1;
}

void HVFO_PageSequenceGenerator::SetContainingDocument(HVFO_FormattedDocument* Document)
{
    HVAssertText(ContainingDocument == nullptr, "ContainingDocument == NULL");
    ContainingDocument = Document;
}

// The name sequences are indexed from one below the page number, so page 4 asks for index 3. An
// unknown format asserts and falls back to decimal.
HVString HVFO_PageSequenceGenerator::FormatPageNumber(int32_t Number) const
{
    switch (PageNumberFormat)
    {
    case PageNumberFormat_Decimal: return HVNumberSequenceNames.GetName(Number - 1);
    case PageNumberFormat_Roman: return HVLowerCaseRomanNumberSequenceNames.GetName(Number - 1);
    default: HVAssertText(false, "false"); return HVNumberSequenceNames.GetName(Number - 1);
    }
}

HVFO_Page* HVFO_PageSequenceGenerator::NewPage(const TOCNameInfoType& Names)
{
    HVAssertText(ContainingDocument, "ContainingDocument");
    // A page for a block outside every table-of-contents group, or a blank page, keeps the chapter before it.
    if (Names.SectionName.IsNotNull())
    {
        TocName = Names.TocName;
        ChapterName = Names.SectionName;
        ChapterTypeName = Names.SectionTypeName;
        ChapterNumber = Names.SectionNumber;
    }
    // The marker is resolved at the section's first page and not when it is set, because the
    // sections before it may not have been laid out by then. If the last page was 7, PageNumber
    // becomes 7 here and 8 below.
    if (PageNumber == ContinueNumbering)
        PageNumber = Context->LastPageNumber;
    ++Context->PagesMade;
    Context->Progress.Step();
    ++PageNumber;
    ++PagesInSequence;
    Context->LastPageNumber = PageNumber;
    // This text must be set before PlaceFrames runs, since UpdateFixupDictionary copies it into
    // the field "Page".
    Context->PageNumberText = FormatPageNumber(PageNumber);

    HVFO_Page* Page = new HVFO_Page(ContainingDocument, *this);
    auto OwnedArea = std::make_unique<HVFO_ContentArea>(Page, ContainingDocument->GetPageArea(),
                                                        HVFO_ContentArea::DefaultAreaFlags);
    // The plain pointer is taken before the move below, which leaves OwnedArea empty; PlaceFrames
    // still needs the area.
    HVFO_ContentArea* const DefaultArea = OwnedArea.get();
    Page->AddTopLevelContentArea(std::move(OwnedArea), HVString());
    if (Context->IsPaginated())
        PlaceFrames(*DefaultArea);
    return Page;
}

// NewPage has already counted the page being made, so a count of 1 means the section's first page.
// A missing set for the first, odd or even pages falls back to the next choice; if OtherPageFrames
// is null too, the page gets no frames.
const HV_CountedPtr<HVFO_PageSequenceFrameSet>& HVFO_PageSequenceGenerator::ChooseFrameSet() const
{
    if (PagesInSequence == 1 and not FirstPageFrames.IsNull())
        return FirstPageFrames;
    // The parity of the physical page, counted over the whole run, not of the printed number.
    const HV_CountedPtr<HVFO_PageSequenceFrameSet>& ByParity =
        Context->PagesMade % 2 != 0 ? OddPageFrames : EvenPageFrames;
    return ByParity.IsNull() ? OtherPageFrames : ByParity;
}

void HVFO_PageSequenceGenerator::UpdateFixupDictionary()
{
    FixupDictionary.SetValue("Page", Context->PageNumberText);
    FixupDictionary.SetValue("ChapterName", ChapterName);
    FixupDictionary.SetValue("ChapterTypeName", ChapterTypeName);
    FixupDictionary.SetValue("ChapterNumber", ChapterNumber);
    FixupDictionary.SetValue("DocumentName", Context->GetDocumentName());
}

void HVFO_PageSequenceGenerator::PlaceFrames(HVFO_ContentArea& DefaultArea)
{
    const HV_CountedPtr<HVFO_PageSequenceFrameSet>& Frames = ChooseFrameSet();
    if (Frames.IsNull())
        return;
    UpdateFixupDictionary();
    for (HVReadOnlyIterator<HV_CountedPtr<HVFO_PageSequenceFrame>> Each = Frames->GetFrames(); Each.IsValid();
         Each.Advance())
    {
        HVFO_PageSequenceFrame& Frame = **Each;
        // The field values first: they change the width of the frame's texts and so its height.
        Frame.ApplyFixups(FixupDictionary);
        const double Height = Frame.GetBlockStream().GetHeightRange(DefaultArea.GetFreeWidth(), true, true).Min;
        HVFO_ContentArea* Strip = nullptr;
        switch (Frame.GetLocation())
        {
        case HVFO_PageSequenceFrame::TopMargin: Strip = DefaultArea.AddTopArea(Height); break;
        case HVFO_PageSequenceFrame::BottomMargin: Strip = DefaultArea.AddBottomArea(Height); break;
        // The continue goes on with the next frame of the loop, so a frame with an unknown
        // location is skipped and the null Strip is not used.
        default: HVAssertText(false, "false"); continue;
        }
        HVFO_DistributeBlockStream_Options FrameOptions;
        FrameOptions.SetVerticalAllocation(HVFO_DistributeBlockStream_Options::VerticalAllocation_Minimize);
        FrameOptions.SetVerticalJustification(0);
        FrameOptions.SetIncludeFirstSpaceBefore(true);
        HVFO_DistributeBlockStream(Context, Frame.GetBlockStream(), Strip, FrameOptions);
    }
}

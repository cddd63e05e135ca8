/*
 * Keeps the list of laid-out pages and answers drawing, link, id and text requests by passing them
 * on to those pages. Layout starts with Reset and then calls NewPage repeatedly; the first call
 * after Reset must bring a generator, because Reset clears the current one. The document owns its
 * pages, so a pointer from NewPage or GetPage is good only until the next Reset.
 */
#include "lib/documents/HVFO_FormattedDocument.h"

#include "lib/core/HV_Debug.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_Page.h"
#include "lib/documents/HVFO_PageSequenceGenerator.h"

#include <cstdlib>

HVFO_FormattedDocument::~HVFO_FormattedDocument()
{
    DeletePages();
}

void HVFO_FormattedDocument::DeletePages()
{
    for (HVFO_Page* Page : Pages)
        delete Page;
    Pages.clear();
}

void HVFO_FormattedDocument::Reset(const HVRectangleDouble& aPageArea)
{
    PageArea = aPageArea;
    CurrentGenerator = nullptr;
    DeletePages();
}

void HVFO_FormattedDocument::MakeCurrent(HVFO_PageSequenceGenerator* Generator)
{
    // NewPage may pass one generator twice in a call, before and after the blank page; the second
    // time ends here.
    if (Generator == CurrentGenerator)
        return;
    CurrentGenerator = Generator;
    Generator->SetContainingDocument(this);
}

HVFO_Page* HVFO_FormattedDocument::NewPage(HVFO_DistributionContext* Context, const TOCNameInfoType& Names,
                                           int BreakCode, HVFO_PageSequenceGenerator* NewGenerator)
{
    HVAssertText((PageArea.Extent.X >= 0) and (PageArea.Extent.Y >= 0),
                 "(PageArea.Extent.X >= 0) and (PageArea.Extent.Y >= 0)");
    if (not CurrentGenerator)
    {
        HVAssertText(NewGenerator, "NewPageSequenceGenerator");
        MakeCurrent(NewGenerator);
    }
    // Parity is read before a page is added. With PagesMade at 2, an even break adds a blank third
    // page and the block gets the fourth; at 3 it adds none. The abs keeps the remainder at 0 or
    // 1, since -3 % 2 is -1.
    const int Parity = std::abs(Context->PagesMade) % 2;
    if ((BreakCode == bbEvenPage and Parity == 0) or (BreakCode == bbOddPage and Parity == 1))
        // Made by the generator current before the new one takes over: the blank page ends the previous section.
        Pages.push_back(CurrentGenerator->NewPage(TOCNameInfoType()));
    if (NewGenerator)
        MakeCurrent(NewGenerator);
    Pages.push_back(CurrentGenerator->NewPage(Names));
    return Pages.back();
}

HVFO_Page* HVFO_FormattedDocument::GetPage(int PageIndex) const
{
    HVAssertText(PageIndex >= 0 and PageIndex < GetNumPages(), "PageIndex < NumPages");
    return Pages.at(static_cast<size_t>(PageIndex));
}

void HVFO_FormattedDocument::DrawPage(HVPICCanvas& Canvas, int PageIndex, double X, double Y) const
{
    GetPage(PageIndex)->Draw(Canvas, X, Y);
}

HVString HVFO_FormattedDocument::GetLinkTargetAt(double X, double Y, int PageIndex) const
{
    return GetPage(PageIndex)->GetLinkTargetAt(X, Y);
}

void HVFO_FormattedDocument::LocateId(const HVString& Id, HVFO_LocateIdResult& Result) const
{
    for (const HVFO_Page* Page : Pages)
    {
        Page->LocateId(Id, Result);
        if (Result.Found)
            return;
    }
}

void HVFO_FormattedDocument::CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count) const
{
    // Words and Count go through the pages in order, each page receiving them as the one before
    // left them.
    for (const HVFO_Page* Page : Pages)
        Page->CollectTextWords(Words, Count);
}

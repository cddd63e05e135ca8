// HVFO_FormattedDocument: the laid-out pages of one layout run and the page area they share. It hands out new
// pages on demand, made by the current section's page sequence generator; it switches generators when a new
// section starts, and inserts a blank page when a section or a block must start on an even or an odd page.
#pragma once

#include "lib/core/HV_PointsAndRectangles.h"
#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_ContentArea.h"
#include "lib/documents/HVFO_TOCNames.h"

#include <vector>

class HVPICCanvas;
class HVFO_DistributionContext;
class HVFO_Page;
class HVFO_PageSequenceGenerator;

class HVFO_FormattedDocument
{
public:
    HVFO_FormattedDocument() = default;
    HVFO_FormattedDocument(const HVFO_FormattedDocument&) = delete;
    HVFO_FormattedDocument& operator=(const HVFO_FormattedDocument&) = delete;
    ~HVFO_FormattedDocument();

    // Deletes every page and forgets the generator; PageArea is the rectangle inside the page margins.
    void Reset(const HVRectangleDouble& aPageArea);
    const HVRectangleDouble& GetPageArea() const { return PageArea; }
    // After a layout run: its generators are gone with the parsed document.
    void ForgetPageSequenceGenerator() { CurrentGenerator = nullptr; }

    // A new page for the block named by Names. BreakCode "evenpage" or "oddpage" first adds a blank page when the
    // count of pages made has the wrong parity; NewGenerator (may be null) takes over from the current one.
    HVFO_Page* NewPage(HVFO_DistributionContext* Context, const TOCNameInfoType& Names, int BreakCode,
                       HVFO_PageSequenceGenerator* NewGenerator);

    int GetNumPages() const { return static_cast<int>(Pages.size()); }
    HVFO_Page* GetPage(int PageIndex) const;
    void DrawPage(HVPICCanvas& Canvas, int PageIndex, double X, double Y) const;
    HVString GetLinkTargetAt(double X, double Y, int PageIndex) const;
    // Stops after the first page that holds the id.
    void LocateId(const HVString& Id, HVFO_LocateIdResult& Result) const;
    void CollectTextWords(HVFO_ExportDocumentToText_WordInfoTable& Words, int& Count) const;

private:
    void MakeCurrent(HVFO_PageSequenceGenerator* Generator);
    void DeletePages();

    HVRectangleDouble PageArea;
    std::vector<HVFO_Page*> Pages;
    HVFO_PageSequenceGenerator* CurrentGenerator = nullptr;
};

// HVFWizardDialogBox: the base of the data-entry wizards. Its client shows one page at a time beside a wizard
// image, with "&Back", "&Next" (which reads "&Finish" on the last page) and Cancel. Pages are objects of classes
// derived from HVFWizardDialogBoxPage: each builds its controls, loads and stores its data, says whether the user
// may go on and names the page that follows. The visited pages are kept on a history stack, so Back returns along
// the path the user took; each page is built anew every time it is shown, and keeps its data in its own members.
//
// Next validates the page's controls and the page's own rules before it takes the page's data; a refused input
// shows the error box and the page stays. Finish does the same, then the dialog's OK, then Cust_FinishWizard once.
//
// The wizard is as large as the largest page of the run: at each opening the pages the stored answers lead through
// are built once and measured, and the page area takes the room of the largest, so the wizard opens as large as
// that page needs (larger when the user left it larger, never smaller) and keeps its size and its buttons their
// place from page to page. A page that needs more than that room (answers changed since the opening: another path,
// a longer name in a text) scrolls in it; the wizard does not grow.
#pragma once

#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/core/HV_Stack.h"

class ChangeableClientNullContainerGlyph;
class HVIMG_Image;
class ImageDisplayGlyph;
class StandardTextButtonGlyph;

class HVFWizardDialogBoxPage
{
public:
    explicit HVFWizardDialogBoxPage(bool aIsLastPage);
    HVFWizardDialogBoxPage(const HVFWizardDialogBoxPage&) = delete;
    HVFWizardDialogBoxPage& operator=(const HVFWizardDialogBoxPage&) = delete;

    virtual ~HVFWizardDialogBoxPage();
    // Appends the page's controls; nothing here.
    virtual void Cust_CreatePageGlyphs(ColumnGlyph* Page);
    // Loads the page's data into its controls once they exist; nothing here.
    virtual void Cust_TransferDataToControls();
    // Stores the controls' values when the user goes on; nothing here.
    virtual void Cust_TransferDataFromControls();
    // A new page to follow this one; every page but the last returns one. Null here.
    virtual HVFWizardDialogBoxPage* Cust_GetNextPage();
    // The notifications of the page area, and a blank one after each build; nothing here.
    virtual void Cust_HandleNotificationMessage(HVFNotificationMessage& Message);
    // False disables Next; true here.
    virtual bool Cust_CanProceedToNextPage();
    // Checks beyond the controls' own validation, reported with ReportInvalidInput; nothing here.
    virtual void Cust_ValidatePage();
    // An image to show instead of the wizard's; null here.
    virtual const HVIMG_Image* Cust_GetWizardImage();

    bool IsLastPage() const { return LastPage; }

    // The error box with the title, the message and the invalid glyphs tinted, then the cancel exception.
    [[noreturn]] static void ReportInvalidInput(const HVString& Title, const HVString& Message, Glyph* InvalidGlyph,
                                                Glyph* SecondInvalidGlyph = nullptr);

private:
    bool LastPage;
};

class HVFWizardDialogBox : public HVFStandardDialogBox
{
public:
    explicit HVFWizardDialogBox(const HVString& Title);
    // Destroys the pages still on the history.
    ~HVFWizardDialogBox() override;

    // The page on top of the history, or null.
    HVFWizardDialogBoxPage* GetCurrentPage();
    int GetNumberOfPages() const { return History.CountElements(); }
    // Pushes the page (taking it over) and shows it.
    void PushPage(HVFWizardDialogBoxPage* Page);
    // The actions of Back and Next.
    void GoBack();
    void GoNext();
    // The current page's image, else the default one ("Cust_DisplayWizardImage()").
    HVIMG_Image GetWizardImage();
    ButtonGlyph* GetBackButton() const;
    ButtonGlyph* GetNextButton() const;
    // Next enabled when the current page may proceed, captioned "&Finish" on the last page.
    void UpdateNextButton();

    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override;
    // "&Back", "&Next" (the default) and Cancel.
    void Cust_CreateButtons() override;
    // Cust_FinishWizard.
    void Cust_ChangesApplied() override;

    // ---- Virtual operations of the wizard ----

    // A new first page.
    virtual HVFWizardDialogBoxPage* Cust_GetFirstPage() = 0;
    // Acts on the collected answers after Finish.
    virtual void Cust_FinishWizard() = 0;
    // An image left of the pages; true here.
    virtual bool Cust_DisplayWizardImage();
    // The bitmap resource "HVF_StandardWizardImage", decoded once.
    virtual HVIMG_Image Cust_GetDefaultWizardImage();

private:
    // Builds the current page's glyphs, puts them in the page area and brings the buttons up to date.
    void ShowCurrentPage();
    // The page's glyphs, built and loaded with its data.
    ColumnGlyph* BuildPageColumn(HVFWizardDialogBoxPage* Page);
    // The largest natural size of the page and the pages that follow it as the answers stand now, each no larger
    // than the work area.
    HVFPoint MeasurePagesFrom(HVFWizardDialogBoxPage* First);
    void DeletePages();

    // The page area, as large as the largest page measured at the opening, scrolls the container of the current
    // page.
    ScrollingContainerGlyph* PageScroller = nullptr;
    ChangeableClientNullContainerGlyph* PageContainer = nullptr;
    HVStack<HVFWizardDialogBoxPage*, 20> History;
    StandardTextButtonGlyph* BackButton = nullptr;
    StandardTextButtonGlyph* NextButton = nullptr;
    ImageDisplayGlyph* ImageDisplay = nullptr;
};

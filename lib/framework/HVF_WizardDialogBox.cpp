#include "lib/framework/HVF_WizardDialogBox.h"

#include "lib/framework/HVF_MessageDialogBoxes.h"

#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_Validator.h"

#include "lib/gui/HVF_BorderGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_DesiredSizeModificationGlyph.h"
#include "lib/gui/HVF_HorizontalSeparatorLineGlyph.h"
#include "lib/gui/HVF_ImageDisplayGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/graphics/HVIMG_BMP.h"
#include "lib/graphics/HVIMG_Image.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>
#include <memory>

// The row of the image and the page container: the page hears of every change its controls announce, and Next
// follows what the page then says.
class HVFWizardDialogBoxPrimaryOrganizerGlyph : public RowGlyph
{
public:
    explicit HVFWizardDialogBoxPrimaryOrganizerGlyph(HVFWizardDialogBox* aWizard)
        : RowGlyph(HVFAlignStart), Wizard(aWizard)
    {
    }

    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        RowGlyph::HandleNotificationMessage(Message, Phase);
        if (Phase or Message.IsHandled())
            return;
        if (HVFWizardDialogBoxPage* Page = Wizard->GetCurrentPage())
        {
            Page->Cust_HandleNotificationMessage(Message);
            Wizard->UpdateNextButton();
        }
    }

private:
    HVFWizardDialogBox* Wizard;
};

namespace {

// Handed to a page after its glyphs are built, so that it sets up the states that depend on its controls.
HVFNotificationMessage& BlankNotification()
{
    static HVFNotificationMessage Blank;
    Blank.Reset();
    return Blank;
}

} // namespace

// ---- Pages --------------------------------------------------------------------------------------------------------

HVFWizardDialogBoxPage::HVFWizardDialogBoxPage(bool aIsLastPage) : LastPage(aIsLastPage)
{
}

HVFWizardDialogBoxPage::~HVFWizardDialogBoxPage() = default;

void HVFWizardDialogBoxPage::Cust_CreatePageGlyphs(ColumnGlyph* /*Page*/)
{
}

void HVFWizardDialogBoxPage::Cust_TransferDataToControls()
{
}

void HVFWizardDialogBoxPage::Cust_TransferDataFromControls()
{
}

HVFWizardDialogBoxPage* HVFWizardDialogBoxPage::Cust_GetNextPage()
{
    return nullptr;
}

void HVFWizardDialogBoxPage::Cust_HandleNotificationMessage(HVFNotificationMessage& /*Message*/)
{
}

bool HVFWizardDialogBoxPage::Cust_CanProceedToNextPage()
{
    return true;
}

void HVFWizardDialogBoxPage::Cust_ValidatePage()
{
}

const HVIMG_Image* HVFWizardDialogBoxPage::Cust_GetWizardImage()
{
    return nullptr;
}

void HVFWizardDialogBoxPage::ReportInvalidInput(const HVString& Title, const HVString& Message, Glyph* InvalidGlyph,
                                                Glyph* SecondInvalidGlyph)
{
    HVFErrorMessageDialogBox Box(Title, Message, InvalidGlyph, HVFSimpleMessageDialogBox::itError);
    if (SecondInvalidGlyph)
        Box.AddInvalidGlyph(SecondInvalidGlyph);
    Box.Open();
    throw HVCancelCurrentOperationException();
}

// ---- The wizard ---------------------------------------------------------------------------------------------------

HVFWizardDialogBox::HVFWizardDialogBox(const HVString& Title)
    : HVFStandardDialogBox(dmModal, Title, bpBelowRight, false)
{
}

HVFWizardDialogBox::~HVFWizardDialogBox()
{
    DeletePages();
}

void HVFWizardDialogBox::DeletePages()
{
    while (not History.IsEmpty())
        delete History.Pop();
}

HVFWizardDialogBoxPage* HVFWizardDialogBox::GetCurrentPage()
{
    return History.IsEmpty() ? nullptr : History.Top();
}

ButtonGlyph* HVFWizardDialogBox::GetBackButton() const
{
    return BackButton;
}

ButtonGlyph* HVFWizardDialogBox::GetNextButton() const
{
    return NextButton;
}

void HVFWizardDialogBox::Cust_CreateButtons()
{
    BackButton = new StandardTextButtonGlyph("&Back", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    AddButton(BackButton, false, Functor0(this, &HVFWizardDialogBox::GoBack));
    NextButton = new StandardTextButtonGlyph("&Next", ButtonGlyph::tmOneState, ButtonGlyph::stUp);
    AddButton(NextButton, true, Functor0(this, &HVFWizardDialogBox::GoNext));
    AddCancelButton();
}

void HVFWizardDialogBox::Cust_CreateClientGlyphs(ColumnGlyph* Client)
{
    // Each opening starts again at the first page.
    DeletePages();
    using Modifier = DesiredSizeModificationGlyph;
    auto* Outer = new ColumnGlyph(HVFAlignCenter);
    auto* Organizer = new HVFWizardDialogBoxPrimaryOrganizerGlyph(this);
    Organizer->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing24).X));
    // The image would hold the row to its height: a wizard made taller gives the height to the page area, and the
    // buttons stay at the bottom.
    Outer->Append(new Modifier(Organizer, Modifier::MaximumHeightIsUnbounded));
    ImageDisplay = nullptr;
    if (Cust_DisplayWizardImage())
    {
        ImageDisplay = new ImageDisplayGlyph(GetWizardImage(), 0);
        Organizer->Append(new BorderGlyph(ImageDisplay, HVString(), BorderGlyph::lpTopLeft, 0, 0, 2));
    }
    PageContainer = new ChangeableClientNullContainerGlyph();
    PageScroller = CreateClientControlScroller(PageContainer);
    // A page is laid out with the whole window, not alone in the scroller: the first comes before the window has
    // any room, and laid out in none its fields would count as hidden, so that none would take the focus.
    PageScroller->SetLayoutRootMode(false);
    // The room of the largest page, measured below; the user may make it larger, not smaller.
    auto* PageArea = new Modifier(PageScroller, Modifier::KeepOwnNaturalWidth | Modifier::KeepOwnMinimumWidth |
                                                    Modifier::MaximumWidthIsUnbounded |
                                                    Modifier::KeepOwnNaturalHeight | Modifier::KeepOwnMinimumHeight |
                                                    Modifier::MaximumHeightIsUnbounded);
    Organizer->Append(PageArea);
    // Tab onto a field of a page that scrolls brings the field into view.
    GetDialogBoxManager()->SetClientControlScroller(PageScroller);
    Outer->Append(new HorizontalSeparatorLineGlyph(3, static_cast<int>(HVFGetSizeMetric(smSpacing12).Y), 0,
                                                   HVFGetColorMetric(cmDefaultBackground)));
    Client->Append(new MarginGlyph(Outer, HVFGetSizeMetric(smSpacing8)));
    std::unique_ptr<HVFWizardDialogBoxPage> First(Cust_GetFirstPage());
    const HVFPoint Room = MeasurePagesFrom(First.get());
    PageArea->SetWidth(static_cast<int>(Room.X), static_cast<int>(Room.X), HVFUnboundedLength);
    PageArea->SetHeight(static_cast<int>(Room.Y), static_cast<int>(Room.Y), HVFUnboundedLength);
    PushPage(First.release());
}

HVFPoint HVFWizardDialogBox::MeasurePagesFrom(HVFWizardDialogBoxPage* First)
{
    // No wizard has more pages; a chain that does not end stops here.
    constexpr int MaximumPages = 64;
    // A page that would take any length (a stretchable field without a size) gets no more than the screen.
    const HVFPoint Screen = HVFGetAreaMetric(amWorkArea).Extent;
    HVFPoint Largest(0, 0);
    std::unique_ptr<HVFWizardDialogBoxPage> Following;
    HVFWizardDialogBoxPage* Page = First;
    for (int Count = 0; Page and Count < MaximumPages; ++Count)
    {
        const std::unique_ptr<ColumnGlyph> Column(BuildPageColumn(Page));
        Column->ComputeDesiredSizes();
        const HVFPoint Natural = Column->GetDesiredSize().Natural;
        Largest = HVFPoint(std::max(Largest.X, std::min(Natural.X, Screen.X)),
                           std::max(Largest.Y, std::min(Natural.Y, Screen.Y)));
        if (Page->IsLastPage())
            break;
        Following.reset(Page->Cust_GetNextPage());
        Page = Following.get();
    }
    return Largest;
}

void HVFWizardDialogBox::PushPage(HVFWizardDialogBoxPage* Page)
{
    HVAssertText(Page, "Page");
    if (Page == nullptr)
        return;
    History.Push(Page);
    // The page that could not be shown goes; the one before stays on screen.
    const auto DropOnFailure = HVOnUnwinding([this] { delete History.Pop(); });
    ShowCurrentPage();
}

ColumnGlyph* HVFWizardDialogBox::BuildPageColumn(HVFWizardDialogBoxPage* Page)
{
    std::unique_ptr<ColumnGlyph> Column(new ColumnGlyph(HVFAlignStart));
    Page->Cust_CreatePageGlyphs(Column.get());
    Column->EnsureInitialized();
    Page->Cust_TransferDataToControls();
    return Column.release();
}

void HVFWizardDialogBox::ShowCurrentPage()
{
    HVFWizardDialogBoxPage* Page = GetCurrentPage();
    std::unique_ptr<ColumnGlyph> Column(BuildPageColumn(Page));
    Page->Cust_HandleNotificationMessage(BlankNotification());
    // The page area keeps the room it opened with: a page that needs more (answers changed since the opening)
    // scrolls in it, and the wizard keeps its size and its buttons their place. A new page shows from its top.
    PageContainer->SetClient(Column.release(), ChangeableClientNullContainerGlyph::ocDelete);
    if (IsOpen())
        PageScroller->MakeChildVisible(PageContainer->GetClient(), 0, 0);
    // The focus went with the page before: the new page's first field takes the keys, as the first page's did when
    // the wizard opened.
    if (DialogBoxManagerGlyph* Manager = GetDialogBoxManager())
        if (ControlGlyph* Initial = Cust_GetInitialFocusGlyph())
            Manager->FocusControl(Initial);
    BackButton->SetEnabled(History.CountElements() > 1);
    UpdateNextButton();
    if (Cust_DisplayWizardImage())
    {
        HVAssertText(ImageDisplay, "ImageDisplay");
        if (ImageDisplay)
            ImageDisplay->SetImage(GetWizardImage());
    }
}

void HVFWizardDialogBox::UpdateNextButton()
{
    HVFWizardDialogBoxPage* Page = GetCurrentPage();
    if (Page == nullptr or NextButton == nullptr)
        return;
    NextButton->SetEnabled(Page->Cust_CanProceedToNextPage());
    const char* Caption = Page->IsLastPage() ? "&Finish" : "&Next";
    if (NextButton->GetText() != Caption)
        NextButton->SetText(Caption);
}

void HVFWizardDialogBox::GoNext()
{
    HVFWizardDialogBoxPage* Page = GetCurrentPage();
    HVAssertText(Page and Page->Cust_CanProceedToNextPage(), "GetCurrentPage()->Cust_CanProceedToNextPage()");
    if (Page == nullptr or not Page->Cust_CanProceedToNextPage())
        return;
    HVFValidateGlyph(PageContainer);
    Page->Cust_ValidatePage();
    Page->Cust_TransferDataFromControls();
    if (Page->IsLastPage())
        PerformOK();
    else
        PushPage(Page->Cust_GetNextPage());
}

void HVFWizardDialogBox::GoBack()
{
    if (History.CountElements() <= 1)
        return;
    delete History.Pop();
    ShowCurrentPage();
}

HVIMG_Image HVFWizardDialogBox::GetWizardImage()
{
    HVAssertText(Cust_DisplayWizardImage(), "Cust_DisplayWizardImage()");
    if (HVFWizardDialogBoxPage* Page = GetCurrentPage())
        if (const HVIMG_Image* Image = Page->Cust_GetWizardImage())
            return *Image;
    return Cust_GetDefaultWizardImage();
}

void HVFWizardDialogBox::Cust_ChangesApplied()
{
    Cust_FinishWizard();
}

bool HVFWizardDialogBox::Cust_DisplayWizardImage()
{
    return true;
}

HVIMG_Image HVFWizardDialogBox::Cust_GetDefaultWizardImage()
{
    // Decoded on first use and kept until the program ends.
    static const HVIMG_Image Standard = HVIMG_LoadBMPImageFromResource("HVF_StandardWizardImage");
    return Standard;
}

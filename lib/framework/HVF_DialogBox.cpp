#include "lib/framework/HVF_DialogBox.h"

#include "lib/framework/HVF_Application.h"

#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/gui/HVF_ApplicationServices.h"
#include "lib/gui/HVF_GeometryRegistryItems.h"
#include "lib/gui/HVF_HelpTopics.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_MouseCapture.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_ScopeGuard.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

const char* const LayoutKey = "InitialDialogBoxWindowLayout";

// Columns and rows of the grid of origins the least-overlap search tries.
constexpr int SearchColumns = 80;
constexpr int SearchRows = 60;
// One pixel of overlap costs as much as this many pixels of distance.
constexpr long long OverlapWeight = 100;

long long OverlapArea(const HVFRectangle& A, const HVFRectangle& B)
{
    if (not A.Overlaps(B))
        return 0;
    const HVFRectangle Common = HVFRectangle::GetIntersection(A, B);
    return static_cast<long long>(Common.Extent.X) * Common.Extent.Y;
}

// The length along one axis: the natural one when it fits the available length; otherwise the available length,
// unless the minimum needs more, then the minimum up to the whole work area.
HVFCoordinate FittedLength(HVFCoordinate Natural, HVFCoordinate Minimum, HVFCoordinate Available,
                           HVFCoordinate WorkArea)
{
    if (Natural <= Available)
        return Natural;
    if (Minimum > Available)
        return std::min(WorkArea, Minimum);
    return Available;
}

// The sizes the placement works with: the width the caption needs to show whole, up to the work area's width,
// counts as a minimum, so a dialog narrower than its title still shows it and only a title wider than the screen is
// cut. The window lays the extra width out like any widening.
HVFDesiredSize WithCaptionShown(HVFDesiredSize Size, HVFCoordinate CaptionWidth, HVFCoordinate WorkAreaWidth)
{
    const HVFCoordinate Needed = std::min(CaptionWidth, WorkAreaWidth);
    Size.SetX(std::max(Size.Natural.X, Needed), std::max(Size.Minimum.X, Needed), std::max(Size.Maximum.X, Needed));
    return Size;
}

// A dialog's window, owned by the main window when there is one, so that it stays in front of it; a dialog shown
// before the main window exists (a start-up error) has no owner.
class DialogBoxWindow : public HVFSecondaryWindow
{
public:
    using HVFSecondaryWindow::HVFSecondaryWindow;

    HWND GetParentWindowHandle() override
    {
        HVFWindow* MainWindow = HVFGetApplicationServices().GetMainWindow();
        return MainWindow ? MainWindow->GetWindowHandle() : nullptr;
    }
};

} // namespace

// ---- The top-level glyph ------------------------------------------------------------------------------------------

DialogBoxTopLevelGlyph::DialogBoxTopLevelGlyph(Glyph* aFrame, HVFDialogBox* aDialog)
    : SecondaryTopLevelGlyph(aFrame), Dialog(aDialog)
{
}

DialogBoxTopLevelGlyph::~DialogBoxTopLevelGlyph()
{
    Dialog->DetachContent();
}

void DialogBoxTopLevelGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    if (Phase and not Message.IsHandled() and dynamic_cast<HVFCloseWindowCommandMessage*>(&Message))
    {
        // Cancelling destroys this tree: nothing of it is used afterwards.
        Message.SetHandled();
        Dialog->Cancel();
        return;
    }
    SecondaryTopLevelGlyph::HandleCommandMessage(Message, Phase);
}

// ---- Life ---------------------------------------------------------------------------------------------------------

HVFDialogBox::HVFDialogBox(int aMode, const HVString& aTitle) : Mode(aMode), Title(aTitle), DisabledWindows(37)
{
    HVF_Help_AppendTopic(HelpTopics, "Resizable-Dialog-Boxes", 0);
}

HVFDialogBox::~HVFDialogBox()
{
    try
    {
        CloseDialog();
    }
    catch (...)
    {
        // A destructor lets nothing escape; the window is gone in any case.
    }
    delete ContentGlyph;
}

void HVFDialogBox::SetUserConfigurationFolder(HVRegistryFolder* aUserConfigurationFolder)
{
    HVAssertText(UserConfigurationFolder == nullptr, "UserConfigurationFolder == NULL");
    HVAssertText(aUserConfigurationFolder != nullptr, "aUserConfigurationFolder != NULL");
    if (UserConfigurationFolder == nullptr)
        UserConfigurationFolder = aUserConfigurationFolder;
}

void HVFDialogBox::AddHelpTopic(const HVString& Topic, int Number)
{
    if (TopLevel)
        TopLevel->AddHelpTopic(Topic, Number);
    else
        HVF_Help_AppendTopic(HelpTopics, Topic, Number);
}

HVFDialogBox* HVFDialogBox::GetDialogOfWindow(HVFWindow* aWindow)
{
    auto* Top = dynamic_cast<DialogBoxTopLevelGlyph*>(aWindow->GetTopLevelGlyph());
    return Top ? Top->GetDialog() : nullptr;
}

// ---- Opening ------------------------------------------------------------------------------------------------------

void HVFDialogBox::Open()
{
    PreviousFocusWindow = HVLOW_WINUSER::GetFocus();
    CreateAndShowWindow();
    Cancelled = false;
    if (Mode == dmModal or Mode == dmModalWithoutLoop)
        DisableOtherWindows();
    if (Mode == dmModal)
    {
        RunningModalLoop = true;
        {
            const auto Reset = HVOnScopeExit([this] { RunningModalLoop = false; });
            HVFGetApplicationServices().RunModalMessageLoop();
        }
        // The quit message ends the loop without closing the dialog: nobody answered it, so it did not succeed.
        if (IsOpen())
        {
            Cancelled = true;
            CloseDialog();
        }
    }
    if (Cancelled)
        throw HVCancelCurrentOperationException();
}

void HVFDialogBox::CreateAndShowWindow()
{
    Cust_PrepareToOpen();
    delete ContentGlyph;
    ContentGlyph = nullptr;
    // The tree belongs to this function until the window takes it, and the window until it exists on screen.
    std::unique_ptr<Glyph> Root;
    {
        const auto DismantleOnFailure = HVOnUnwinding([this] {
            // The content stays the dialog's; the rest of the tree goes.
            DetachContent();
            if (Window and Window->GetWindowHandle())
                Window->Destroy();
            else
                delete Window;
            Window = nullptr;
            TopLevel = nullptr;
        });
        ContentGlyph = CreateContentGlyph();
        Root.reset(CreateBorderGlyph(ContentGlyph));
        Root.reset(TopLevel = new DialogBoxTopLevelGlyph(Root.release(), this));
        TopLevel->AddHelpTopics(HelpTopics);
        TopLevel->EnsureInitialized();
        Cust_ContentsCreated();
        Window = CreateDialogWindow(std::unique_ptr<TopLevelGlyph>(static_cast<TopLevelGlyph*>(Root.release())));
        Window->Create(ComputeInitialRectangle());
        // The border draws the caption; the system's title is what task lists and other programs see.
        Window->SetTitle(Title);
    }
    // The window appears first and takes the focus afterwards: a window activated as it appears is left to the
    // desktop's window manager, and where there is none (a virtual display) each closing would then wait two
    // seconds for its answer, with the dialog still on the screen and the keys typed meanwhile lost.
    Window->Show(SW_SHOWNA);
    Window->SetFocus();
    Window->Update();
    if (HVFApplication* TheApplication = HVFGetApplication())
        TheApplication->NoteWindowShown(Window);
}

void HVFDialogBox::DetachContent()
{
    if (ContentGlyph and ContentGlyph->GetParent())
        ContentGlyph->GetParent()->RemoveChild(ContentGlyph);
}

void HVFDialogBox::DisableOtherWindows()
{
    DisabledWindows.Clear();
    for (HVReadOnlyIterator<HVFWindow*> Windows = HVFGetWindowIterator(); Windows.IsValid(); Windows.Advance())
    {
        HVFWindow* Other = *Windows;
        if (Other == Window or Other->GetWindowHandle() == nullptr)
            continue;
        if (HVFDialogBox* OtherDialog = GetDialogOfWindow(Other); OtherDialog and OtherDialog->Mode == dmModeless)
            continue;
        Other->Disable();
        DisabledWindows.InsertOrReplace(Other, true);
    }
}

void HVFDialogBox::EnableDisabledWindows()
{
    // Windows destroyed meanwhile have left the list.
    for (HVReadOnlyIterator<HVFWindow*> Windows = HVFGetWindowIterator(); Windows.IsValid(); Windows.Advance())
        if (DisabledWindows.ContainsKey(*Windows))
            (*Windows)->Enable();
    DisabledWindows.Clear();
}

// ---- Closing ------------------------------------------------------------------------------------------------------

void HVFDialogBox::Close()
{
    CloseDialog();
}

void HVFDialogBox::Cancel()
{
    Cancelled = true;
    Close();
}

void HVFDialogBox::CloseDialog()
{
    if (Window == nullptr)
        return;
    if (UserConfigurationFolder and Cust_IsResizable())
        HVFRegSetRectangle(UserConfigurationFolder, LayoutKey, Window->GetWindowRectangle());
    if (Mode == dmModal and RunningModalLoop)
    {
        RunningModalLoop = false;
        HVFGetApplicationServices().ExitMessageLoop();
    }
    if (Mode != dmModeless)
        EnableDisabledWindows();
    Glyph* Capture = HVFGetCaptureGlyph();
    if (Capture and (Capture == TopLevel or IsIndirectChildOf(Capture, TopLevel)))
        HVFReleaseMouse();
    // The content outlives the window: the dialog reads its controls after closing.
    DetachContent();
    HVFWindow* Closing = Window;
    Window = nullptr;
    TopLevel = nullptr;
    // The window that had the focus takes it back before this one goes, so that keys typed from now on reach it.
    if (Mode == dmModal and PreviousFocusWindow and ::IsWindow(PreviousFocusWindow))
        HVLOW_WINUSER::SetFocus(PreviousFocusWindow);
    Closing->Destroy();
}

// ---- The steps ----------------------------------------------------------------------------------------------------

void HVFDialogBox::Cust_SetupBorderOptions(HVFWindowBorderGlyphOptionsSet& Options)
{
    Options.SetShowCaption(true);
    Options.SetCaptionText(Title);
    Options.SetShowCloseButton(true);
    Options.SetAllowMoving(not Maximized);
    Options.SetAllowResizing(not Maximized);
    if (Maximized)
        Options.SetFrameStyle(0);
}

void HVFDialogBox::Cust_PrepareToOpen()
{
}

Glyph* HVFDialogBox::CreateBorderGlyph(Glyph* Content)
{
    auto Options = std::make_unique<HVFWindowBorderGlyphOptionsSet>();
    Cust_SetupBorderOptions(*Options);
    return new WindowBorderGlyph(Content, Options.release());
}

HVFWindow* HVFDialogBox::CreateDialogWindow(std::unique_ptr<TopLevelGlyph> Top)
{
    return new DialogBoxWindow(std::move(Top));
}

void HVFDialogBox::Cust_ContentsCreated()
{
}

bool HVFDialogBox::Cust_IsResizable()
{
    return true;
}

bool HVFDialogBox::Cust_UseReturnAndEscapeKeys()
{
    return true;
}

bool HVFDialogBox::Cust_HandleButtonPress(Glyph* /*Button*/)
{
    return false;
}

// ---- Placement ----------------------------------------------------------------------------------------------------

HVFRectangle HVFDialogBox::ComputeInitialRectangle()
{
    TopLevel->ComputeDesiredSizes();
    const HVFRectangle& WorkArea = HVFGetAreaMetric(amWorkArea);
    if (Maximized)
        return WorkArea;
    auto* Border = dynamic_cast<WindowBorderGlyph*>(TopLevel->GetFirstChild());
    const HVFDesiredSize Size = WithCaptionShown(TopLevel->GetDesiredSize(),
                                                 Border ? Border->ComputeCaptionWidth() : 0, WorkArea.Extent.X);
    HVFRectangle Result(0, 0, 0, 0);
    if (UserConfigurationFolder and Cust_IsResizable())
        Result = HVFRegGetRectangle(UserConfigurationFolder, LayoutKey, Result);
    if (Result.Extent.X == 0 or Result.Extent.Y == 0)
    {
        const HVFPoint Margin = HVFGetSizeMetric(smSpacing24);
        const HVFPoint Available(WorkArea.Extent.X - 2 * Margin.X, WorkArea.Extent.Y - 2 * Margin.Y);
        Result.Extent.X = FittedLength(Size.Natural.X, Size.Minimum.X, Available.X, WorkArea.Extent.X);
        Result.Extent.Y = FittedLength(Size.Natural.Y, Size.Minimum.Y, Available.Y, WorkArea.Extent.Y);
        HVFWindow* MainWindow = HVFGetApplicationServices().GetMainWindow();
        const HVFRectangle Over =
            MainWindow and MainWindow->GetWindowHandle() ? MainWindow->GetWindowRectangle() : WorkArea;
        Result.CenterOn(Over);
    }
    else
    {
        Result.Extent.X = std::max(Result.Extent.X, Size.Minimum.X);
        Result.Extent.Y = std::max(Result.Extent.Y, Size.Minimum.Y);
    }
    Result.FitInside(WorkArea);
    if (not AvoidRectangles.IsEmpty())
        Result.Origin = FindLeastOverlappingPosition(WorkArea, Result.Origin, Result.Extent,
                                                     AvoidRectangles.GetReadOnlyIterator());
    return Result;
}

HVFPoint HVFDialogBox::FindLeastOverlappingPosition(const HVFRectangle& WorkArea, const HVFPoint& Preferred,
                                                    const HVFPoint& Size, HVReadOnlyIterator<HVFRectangle> Avoid)
{
    const HVFCoordinate FreeWidth = std::max<HVFCoordinate>(WorkArea.Extent.X - Size.X, 0);
    const HVFCoordinate FreeHeight = std::max<HVFCoordinate>(WorkArea.Extent.Y - Size.Y, 0);
    long long BestCost = LLONG_MAX;
    HVFPoint Best = Preferred;
    for (int Column = 0; Column <= SearchColumns; ++Column)
        for (int Row = 0; Row <= SearchRows; ++Row)
        {
            const HVFPoint Candidate(WorkArea.Origin.X + HVMulDiv(FreeWidth, Column, SearchColumns),
                                     WorkArea.Origin.Y + HVMulDiv(FreeHeight, Row, SearchRows));
            long long Cost = std::llabs(static_cast<long long>(Candidate.X) - Preferred.X) +
                             std::llabs(static_cast<long long>(Candidate.Y) - Preferred.Y);
            const HVFRectangle Placed(Candidate.X, Candidate.Y, Size.X, Size.Y);
            for (Avoid.Restart(); Avoid.IsValid(); Avoid.Advance())
                Cost += OverlapWeight * OverlapArea(Placed, *Avoid);
            if (Cost < BestCost)
            {
                BestCost = Cost;
                Best = Candidate;
            }
        }
    return Best;
}

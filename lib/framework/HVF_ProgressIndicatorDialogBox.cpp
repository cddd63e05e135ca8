/*
 * Shows the progress of work that runs on the same thread between calls to the box. The caller
 * reports a fraction, which sets the bar and the percentage, and ProcessMessages handles waiting
 * window messages at a limited rate and turns a cancel into an exception. The glyph pointers are
 * filled in while the client is built, so progress is reported after Open. ShowCancelButton
 * governs the button, the border's close button, the keys and Cancel itself together.
 */
#include "lib/framework/HVF_ProgressIndicatorDialogBox.h"

#include "lib/framework/HVF_Application.h"

#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_LEDBarGraphGlyph.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StringStream.h"

#include <algorithm>
#include <cmath>

namespace {

// Serves twice: as the least time between two refreshes, and as the longest single sleep while
// Close waits.
constexpr double RefreshSeconds = 0.075;

// Products such as 0.07 x 100 come out a hair above the whole number; they must not round up past it.
constexpr double PercentTolerance = 1e-9;

} // namespace

HVFProgressIndicatorDialogBox::HVFProgressIndicatorDialogBox(const HVString& Title, bool aShowCancelButton)
    : HVFStandardDialogBox(dmModalWithoutLoop, Title, bpBelowCentered, false), ShowCancelButton(aShowCancelButton),
      RefreshInterval(RefreshSeconds)
{
}

void HVFProgressIndicatorDialogBox::SetPrimaryLabel(const HVString& Text)
{
    HVAssertText(PrimaryLabel, "PrimaryLabel");
    if (PrimaryLabel)
        PrimaryLabel->SetText(Text);
}

// Fractions outside the range are clamped, so 1.2 shows as 100 %. The bar and the percentage are
// each optional; the assertion fails only when a subclass has left out both.
void HVFProgressIndicatorDialogBox::SetFractionDone(double Fraction)
{
    HVAssertText(PrimaryLEDBarGraph != nullptr or PrimaryPercentDisplay != nullptr,
                 "(PrimaryLEDBarGraph != NULL) or (PrimaryPercentDisplay != NULL)");
    const double Clamped = std::clamp(Fraction, 0.0, 1.0);
    if (PrimaryLEDBarGraph)
    {
        // Undoes an earlier SetFractionUnknown, which disabled the bar.
        PrimaryLEDBarGraph->SetEnabled(true);
        PrimaryLEDBarGraph->SetFraction(Clamped);
    }
    if (PrimaryPercentDisplay)
    {
        HVStringStream Text(16);
        // Rounding up makes the first bit of work visible: 0.001 gives 0.1 and shows as 1 %. For
        // 0.07 the product is 7.000000000000001, which the tolerance brings below 7, so it shows
        // as 7 % and not 8 %. Zero stays 0 %.
        Text << static_cast<int>(std::ceil(Clamped * 100 - PercentTolerance)) << " %";
        PrimaryPercentDisplay->SetText(Text);
    }
}

void HVFProgressIndicatorDialogBox::SetFractionUnknown()
{
    HVAssertText(PrimaryLEDBarGraph != nullptr or PrimaryPercentDisplay != nullptr,
                 "(PrimaryLEDBarGraph != NULL) or (PrimaryPercentDisplay != NULL)");
    // A disabled bar shows its frame alone.
    if (PrimaryLEDBarGraph)
        PrimaryLEDBarGraph->SetEnabled(false);
    if (PrimaryPercentDisplay)
        PrimaryPercentDisplay->SetText(HVString());
}

bool HVFProgressIndicatorDialogBox::IsRefreshDue() const
{
    return RefreshInterval.HasElapsed();
}

// Between refreshes this returns at once, without looking for a cancel either, so a cancel can
// surface up to one interval late.
void HVFProgressIndicatorDialogBox::ProcessMessages()
{
    if (not IsRefreshDue())
        return;
    // Restarted before the messages are handled, so the time spent on them counts towards the next
    // interval.
    RefreshInterval.Restart();
    // A cancelled box has closed its window already: nothing of it is left to handle.
    if (HVFWindow* Window = GetWindow())
    {
        HVFApplication* Application = HVFGetApplication();
        HVAssertText(Application, "Application");
        if (Application)
            Application->ProcessPendingMessages(Window);
    }
    // Checked outside the window test and after the messages: a cancel among those just handled
    // throws now, and an already cancelled box, which has no window left, still throws.
    if (IsCancelled())
        throw HVCancelCurrentOperationException();
}

void HVFProgressIndicatorDialogBox::Open()
{
    // A fresh stopwatch drops the time of an earlier opening. It starts before the base class
    // opens the window, so the opening itself counts towards the minimum display time.
    Stopwatch = HVStopwatch();
    Stopwatch.Start();
    HVFStandardDialogBox::Open();
}

void HVFProgressIndicatorDialogBox::Close()
{
    // Makes a second Close, or a Close after the user cancelled, do nothing; SetFractionDone below
    // needs the glyphs of an open box.
    if (not IsOpen())
        return;
    SetFractionDone(1.0);
    try
    {
        // Between refreshes the wait sleeps until a message comes: it keeps the window live without spinning.
        for (double Left = MinimumDisplayTime - Stopwatch.GetElapsedSeconds(); not IsCancelled() and Left > 0;
             Left = MinimumDisplayTime - Stopwatch.GetElapsedSeconds())
        {
            ProcessMessages();
            // Sleeps for the shorter of the two times: with 0.6 seconds left at most 0.075, with
            // 0.03 left at most 0.03, so the box does not overstay by a whole interval. With the
            // default minimum of 0 the loop body does not run.
            HVFApplication::WaitForMessage(std::min(Left, RefreshSeconds));
        }
    }
    catch (const HVCancelCurrentOperationException&)
    {
        // Cancelled while it waited: the box closes all the same, and the caller learns of the cancel at its next
        // ProcessMessages.
    }
    HVFStandardDialogBox::Close();
}

void HVFProgressIndicatorDialogBox::Cancel()
{
    if (ShowCancelButton)
        HVFStandardDialogBox::Cancel();
}

void HVFProgressIndicatorDialogBox::Cust_SetupBorderOptions(HVFWindowBorderGlyphOptionsSet& Options)
{
    // The base class goes first, so the settings below override its choices.
    HVFStandardDialogBox::Cust_SetupBorderOptions(Options);
    Options.SetShowCloseButton(ShowCancelButton);
    Options.SetAllowResizing(false);
    Options.SetAllowMoving(false);
    Options.SetShowHelpButton(false);
}

bool HVFProgressIndicatorDialogBox::Cust_UseReturnAndEscapeKeys()
{
    return ShowCancelButton;
}

void HVFProgressIndicatorDialogBox::Cust_CreateButtons()
{
    if (ShowCancelButton)
        AddCancelButton();
}

void HVFProgressIndicatorDialogBox::Cust_CreateClientGlyphs(ColumnGlyph* Client)
{
    const int Spacing8 = static_cast<int>(HVFGetSizeMetric(smSpacing8).Y);
    Client->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing12).Y));
    Client->Append(new VerticalGlueGlyph(Spacing8));
    CreateProgressArea(Client);
    Client->Append(new VerticalGlueGlyph(Spacing8));
}

void HVFProgressIndicatorDialogBox::CreateProgressArea(ColumnGlyph* Column)
{
    CreatePrimaryRow(Column);
    CreateProgressRow(Column);
}

void HVFProgressIndicatorDialogBox::CreatePrimaryRow(ColumnGlyph* Column)
{
    auto* Row = new RowGlyph(HVFAlignCenter);
    AddPrimaryLabel(Row);
    Column->Append(Row);
}

// Stores the pointer that SetPrimaryLabel writes through. An override that adds no label leaves it
// null, and SetPrimaryLabel then asserts and changes nothing.
void HVFProgressIndicatorDialogBox::AddPrimaryLabel(RowGlyph* Row)
{
    PrimaryLabel = CreatePrimaryLabel();
    Row->Append(PrimaryLabel);
}

StoredLabelGlyph* HVFProgressIndicatorDialogBox::CreatePrimaryLabel()
{
    return new StoredLabelGlyph(GetInitialPrimaryLabelText());
}

HVString HVFProgressIndicatorDialogBox::GetInitialPrimaryLabelText()
{
    return HVString();
}

void HVFProgressIndicatorDialogBox::CreateProgressRow(ColumnGlyph* Column)
{
    auto* Row = new RowGlyph(HVFAlignCenter);
    Row->SetSeparation(static_cast<int>(HVFGetSizeMetric(smSpacing8).X));
    AddPercentDisplay(Row);
    AddLEDBarGraph(Row);
    Column->Append(Row);
}

// An override may leave out the percentage, as AddLEDBarGraph may leave out the bar: the pointer
// stays null, and SetFractionDone and SetFractionUnknown update just the other one.
void HVFProgressIndicatorDialogBox::AddPercentDisplay(RowGlyph* Row)
{
    PrimaryPercentDisplay = CreatePercentDisplay();
    Row->Append(PrimaryPercentDisplay);
}

StoredLabelGlyph* HVFProgressIndicatorDialogBox::CreatePercentDisplay()
{
    // The blanks keep room for three digits.
    return new StoredLabelGlyph("0 %     ");
}

void HVFProgressIndicatorDialogBox::AddLEDBarGraph(RowGlyph* Row)
{
    PrimaryLEDBarGraph = CreateLEDBarGraph();
    Row->Append(PrimaryLEDBarGraph);
}

LEDBarGraphGlyph* HVFProgressIndicatorDialogBox::CreateLEDBarGraph()
{
    return new LEDBarGraphGlyph();
}

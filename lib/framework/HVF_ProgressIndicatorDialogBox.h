// HVFProgressIndicatorDialogBox: the progress of a long operation that runs on the one GUI thread - a label, a bar
// of LED segments and a percentage. It is modal without a loop of its own: Open disables the other windows and
// returns; the caller does the work, updates the box now and then and lets it handle its window's messages with
// ProcessMessages, which throws HVCancelCurrentOperationException once the user cancelled (when Cancel is offered).
//
// The caller's protocol:
//
//     HVFProgressIndicatorDialogBox Progress("Loading Objects", false);
//     Progress.SetMinimumDisplayTime(1.0);
//     Progress.Open();
//     for (each step)
//     {
//         ... work ...
//         if (Progress.IsRefreshDue())
//         {
//             Progress.SetFractionDone(Done / Total);
//             Progress.ProcessMessages();
//         }
//     }
//     Progress.Close();
//
// A refresh is due at most every 75 milliseconds, so a tight loop of millions of steps costs one tick comparison
// per step. A minimum display time keeps the box up, full, for that long after it opened, so that it does not flash;
// a cancelled box closes at once, also while it waits.
#pragma once

#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/core/HV_DateAndTime.h"

class LEDBarGraphGlyph;
class RowGlyph;
class StoredLabelGlyph;

class HVFProgressIndicatorDialogBox : public HVFStandardDialogBox
{
public:
    HVFProgressIndicatorDialogBox(const HVString& Title, bool ShowCancelButton);

    void SetMinimumDisplayTime(double Seconds) { MinimumDisplayTime = Seconds; }
    // Replaces the label's text and repaints it; its size stays ("PrimaryLabel": the box must be open).
    void SetPrimaryLabel(const HVString& Text);
    // The bar at the fraction, 0 to 1, and the percentage rounded up
    // ("(PrimaryLEDBarGraph != NULL) or (PrimaryPercentDisplay != NULL)").
    void SetFractionDone(double Fraction);
    // Work whose extent nobody knows: the bar shows no segments and no percentage, rather than a "0 %" that never
    // moves; the next SetFractionDone shows them again (the same assertion).
    void SetFractionUnknown();
    // More than 75 milliseconds passed since the last refresh.
    bool IsRefreshDue() const;
    // When a refresh is due: handles the messages waiting for the box's window, then throws
    // HVCancelCurrentOperationException when the box was cancelled. Otherwise nothing.
    void ProcessMessages();

    StoredLabelGlyph* GetPrimaryLabel() const { return PrimaryLabel; }
    StoredLabelGlyph* GetPercentDisplay() const { return PrimaryPercentDisplay; }
    LEDBarGraphGlyph* GetLEDBarGraph() const { return PrimaryLEDBarGraph; }

    // Starts the stopwatch of the minimum display time.
    void Open() override;
    // The bar full, the rest of the minimum display time waited out (unless cancelled), then closed.
    void Close() override;
    // Only when Cancel is offered: without it the operation cannot be cancelled, not even by Alt+F4.
    void Cancel() override;
    // Only with Cancel: the close button; neither moving nor resizing.
    void Cust_SetupBorderOptions(HVFWindowBorderGlyphOptionsSet& Options) override;
    // Without Cancel, Return and Escape do nothing.
    bool Cust_UseReturnAndEscapeKeys() override;
    void Cust_CreateButtons() override;
    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override;

    // ---- The pieces, each replaceable ----

    virtual void CreateProgressArea(ColumnGlyph* Column);
    virtual void CreatePrimaryRow(ColumnGlyph* Column);
    virtual void AddPrimaryLabel(RowGlyph* Row);
    virtual StoredLabelGlyph* CreatePrimaryLabel();
    virtual HVString GetInitialPrimaryLabelText();
    virtual void CreateProgressRow(ColumnGlyph* Column);
    virtual void AddPercentDisplay(RowGlyph* Row);
    virtual StoredLabelGlyph* CreatePercentDisplay();
    virtual void AddLEDBarGraph(RowGlyph* Row);
    virtual LEDBarGraphGlyph* CreateLEDBarGraph();

private:
    bool ShowCancelButton;
    HVIntervalCheck RefreshInterval;
    StoredLabelGlyph* PrimaryLabel = nullptr;
    LEDBarGraphGlyph* PrimaryLEDBarGraph = nullptr;
    StoredLabelGlyph* PrimaryPercentDisplay = nullptr;
    HVStopwatch Stopwatch;
    double MinimumDisplayTime = 0.0;
};

/*
 * Builds a page of buttons whose handlers each open one framework dialog and write its answer to
 * the label in Result. Most handlers pass their work as a lambda to Run, so an exception out of a
 * dialog skips the rest of the lambda and ends as text on that label. The wizard's pages share one
 * ScrubberAnswers, owned by the ScrubberWizard: each page copies its controls into it and creates
 * the page that follows. The answers therefore outlast any page's controls and can be read once
 * the wizard's Open has returned.
 */
#include "tools/gallery/GalleryDialogs.h"
#include "tools/gallery/GalleryOutcome.h"

#include "lib/framework/HVF_Debug.h"
#include "lib/framework/HVF_FileNameQueryDialogBox.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"
#include "lib/framework/HVF_PLUGIN_AboutDialogBox.h"
#include "lib/framework/HVF_ProgressIndicatorDialogBox.h"
#include "lib/framework/HVF_SimpleDialogBoxes.h"
#include "lib/framework/HVF_WizardDialogBox.h"

#include "lib/controls/HVF_FloatInputGlyph.h"
#include "lib/controls/HVF_IntegerInputGlyph.h"
#include "lib/controls/HVF_StandardButtonGlyph.h"
#include "lib/controls/HVF_TextEditGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ClientLabelGlyph.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_NullContainerGlyph.h"
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace {

// ---- A wizard of three pages -----------------------------------------------------------------------------------

// The answers the pages share, kept across the rebuilds of their glyphs.
struct ScrubberAnswers
{
    HVString Name;
    // Must lie within the 1 to 20 that NamePage's input is given as its bounds.
    int Units = 2;
    // Flow and Capacity start as a pair that passes FlowPage's check, 1.5 being less than 4.0.
    double Flow = 1.5;
    double Capacity = 4.0;
};

// The end of the chain: it passes true to the base where the other pages pass false, and it
// supplies no next page.
class SummaryPage : public HVFWizardDialogBoxPage
{
public:
    explicit SummaryPage(ScrubberAnswers& anAnswers) : HVFWizardDialogBoxPage(true), Answers(anAnswers) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        // The text is composed when the glyphs are created, so it holds the answers of that
        // moment; NamePage and FlowPage must have transferred theirs before.
        HVStringStream Text(200);
        Text << "Finish adds the scrubber \"" << Answers.Name << "\" with " << Answers.Units
             << " units, for a flow of " << Answers.Flow << " m3/s.";
        Page->Append(new SimpleBreakingTextDisplayGlyph(Text));
    }

private:
    // A reference into the wizard, here and in the other pages, so a page must not outlive the
    // ScrubberWizard that owns the answers.
    ScrubberAnswers& Answers;
};

// The flow must stay below the capacity: a rule across two fields that only the page can check.
class FlowPage : public HVFWizardDialogBoxPage
{
public:
    explicit FlowPage(ScrubberAnswers& anAnswers) : HVFWizardDialogBoxPage(false), Answers(anAnswers) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        // Both inputs start from Answers, so values transferred earlier reappear when the page's
        // glyphs are built again.
        Flow = new FloatInputGlyph(Answers.Flow, 6, 0, 1000, false);
        Capacity = new FloatInputGlyph(Answers.Capacity, 6, 0, 1000, false);
        Page->SetSeparation(12);
        Page->Append(new StoredTextClientLabelGlyph(Flow, "&Flow in m3/s:", ClientLabelGlyph::plLeftCentered));
        Page->Append(
            new StoredTextClientLabelGlyph(Capacity, "C&apacity in m3/s:", ClientLabelGlyph::plLeftCentered));
    }
    void Cust_ValidatePage() override
    {
        // Equal values are refused too: a flow of 4.0 with a capacity of 4.0 fails, 1.5 with 4.0
        // passes. The controls are read here, not Answers, which still holds the values of the
        // last transfer. Both fields are handed on, since either can be changed to satisfy the
        // rule.
        if (Flow->GetValue() >= Capacity->GetValue())
            ReportInvalidInput("Flow Too Large", "The flow must be less than the capacity.", Flow, Capacity);
    }
    void Cust_TransferDataFromControls() override
    {
        Answers.Flow = Flow->GetValue();
        Answers.Capacity = Capacity->GetValue();
    }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override { return new SummaryPage(Answers); }

private:
    ScrubberAnswers& Answers;
    // Null until Cust_CreatePageGlyphs has run; validation and transfer use both pointers without
    // a test and so need the glyphs to exist.
    FloatInputGlyph* Flow = nullptr;
    FloatInputGlyph* Capacity = nullptr;
};

// Next stays disabled until the scrubber has a name.
class NamePage : public HVFWizardDialogBoxPage
{
public:
    explicit NamePage(ScrubberAnswers& anAnswers) : HVFWizardDialogBoxPage(false), Answers(anAnswers) {}

    void Cust_CreatePageGlyphs(ColumnGlyph* Page) override
    {
        // Created empty, and filled by Cust_TransferDataToControls; Units below takes its starting
        // value in its constructor and needs no such step.
        Name = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Name->SetDesiredSizeInCharacters(30, 1, false, true);
        Units = new IntegerInputGlyph(Answers.Units, 1, 20, 2);
        Page->SetSeparation(12);
        Page->Append(new StoredTextClientLabelGlyph(Name, "Scrubber &name:", ClientLabelGlyph::plAboveIndented));
        Page->Append(new StoredTextClientLabelGlyph(Units, "&Units (1 to 20):", ClientLabelGlyph::plAboveIndented));
    }
    void Cust_TransferDataToControls() override { Name->SetText(Answers.Name); }
    void Cust_TransferDataFromControls() override
    {
        Answers.Name = Name->GetText();
        Answers.Units = Units->GetValue();
    }
    // The pointer is tested first, so the question can be asked before the glyphs exist and is
    // then answered with no.
    bool Cust_CanProceedToNextPage() override { return Name and Name->GetText().IsNotNull(); }
    HVFWizardDialogBoxPage* Cust_GetNextPage() override { return new FlowPage(Answers); }

private:
    ScrubberAnswers& Answers;
    TextEditGlyph* Name = nullptr;
    IntegerInputGlyph* Units = nullptr;
};

// Owns the answers and hands every page a reference to them, starting with NamePage, which leads
// to FlowPage and then SummaryPage.
class ScrubberWizard : public HVFWizardDialogBox
{
public:
    ScrubberWizard() : HVFWizardDialogBox("Add a Wet Scrubber") {}
    ScrubberAnswers Answers;
    bool Finished = false;

    HVFWizardDialogBoxPage* Cust_GetFirstPage() override { return new NamePage(Answers); }
    void Cust_FinishWizard() override { Finished = true; }
};

// ---- The page --------------------------------------------------------------------------------------------------

class DialogsPageGlyph : public NullContainerGlyph
{
public:
    DialogsPageGlyph() : NullContainerGlyph(nullptr)
    {
        Result = new StoredLabelGlyph("Each button opens a dialog; what it answers shows here.");
        // Each inner list becomes one row of buttons, here five, five and three. A new dialog
        // needs one entry and a member function without parameters.
        const std::vector<GalleryButtons<DialogsPageGlyph>> Rows = {
            {{"Message box", &DialogsPageGlyph::ShowMessage},
             {"Yes or no", &DialogsPageGlyph::AskYesOrNo},
             {"Error box", &DialogsPageGlyph::ShowError},
             {"String query", &DialogsPageGlyph::QueryString},
             {"String choice", &DialogsPageGlyph::ChooseString}},
            {{"Text report", &DialogsPageGlyph::ShowReport},
             {"Open a file", &DialogsPageGlyph::OpenFile},
             {"Save a file", &DialogsPageGlyph::SaveFile},
             {"Progress", &DialogsPageGlyph::ShowProgress},
             {"Wizard", &DialogsPageGlyph::RunWizard}},
            {{"About box", &DialogsPageGlyph::ShowAbout},
             {"Glyph browser", &DialogsPageGlyph::BrowseGlyphs},
             {"System information", &DialogsPageGlyph::ShowSystemInformation}},
        };
        auto* Column = new ColumnGlyph(HVFAlignStart);
        Column->SetSeparation(8);
        // The button rows go in first, so the result line ends up below them.
        for (const auto& Buttons : Rows)
            Column->Append(GalleryButtonRow(this, Buttons));
        Column->Append(Result);
        AddChild(new MarginGlyph(Column, HVFPoint(8, 8)));
    }

private:
    void Tell(const HVString& Text) { Result->SetText(Text); }
    // Runs a dialog; a cancel is told, not thrown on.
    template <class Function>
    void Run(Function Body)
    {
        // Only HVCancelCurrentOperationException and HVException are turned into text; an
        // exception of another type passes through to the button's caller.
        GalleryRunAndTell(Result, Body);
    }

    void ShowMessage()
    {
        Run([&] {
            HVFMessageDialogBox Box("The scrubber removes 95 % of the particles.", HVString(), 1, 0, true);
            Box.Open();
            // Reached only when Open returns normally; after an exception the label gets its text
            // from GalleryRunAndTell instead.
            Tell("The message box was answered with OK.");
        });
    }
    void AskYesOrNo()
    {
        Run([&] {
            HVFYesOrNoDialogBox Box("Replace the existing scrubber?", "Replace", HVFYesOrNoDialogBox::sbNo, true);
            Box.Open();
            // A refusal is an ordinary answer here, told as "No." and not as a cancel.
            Tell(Box.IsYes() ? "Yes." : "No.");
        });
    }
    void ShowError()
    {
        // Result is passed as the glyph the error refers to. This handler writes to the label
        // directly, without Run around it.
        HVFErrorMessageDialogBox Box("Invalid Input", "The result line shows in red while this box is open.", Result);
        Box.Open();
        Tell("The error box was closed.");
    }
    void QueryString()
    {
        Run([&] {
            HVFSimpleStringQueryDialogBox Query("Rename", "&New name:", "Wet scrubber 3");
            Query.Open();
            // The string is read after Open has returned and while Query still exists.
            Tell("New name: " + Query.GetString());
        });
    }
    void ChooseString()
    {
        Run([&] {
            // "SO2" is named here and added again below, so that it matches one of the choices;
            // the list is filled before the dialog opens.
            HVFSimpleStringSelectionDialogBox Choice("Pollutant", "SO2");
            for (const char* Pollutant : {"SO2", "NOx", "PM10", "Mercury"})
                Choice.AddString(Pollutant);
            Choice.Open();
            Tell("Chosen: " + Choice.GetSelectedString());
        });
    }
    void ShowReport()
    {
        Run([&] {
            HVStringStream Text(2000);
            // Counts from 1 to 40 inclusive; each line has a tab after its number and ends in a
            // carriage return and line feed.
            for (int Line = 1; Line <= 40; ++Line)
                Text << "Line " << Line << "\tof a report long enough to scroll\r\n";
            HVFSimpleTextReportDialogBox Report(Text, "Report", true);
            Report.Open();
            Tell("The report was closed.");
        });
    }
    // Serves both OpenFile and SaveFile, with Query being qtOpen or qtSave. It only tells the
    // chosen name; no file is read or written.
    void QueryFile(int Query)
    {
        Run([&] {
            HVFFileNameQueryDialogBox Files;
            Files.SetQueryType(Query);
            Files.AddFilter("Object files", "nam", nullptr, true);
            Files.AddFilter("Report files", "yam, xml", nullptr, false);
            Files.SetDefaultExtension("nam");
            // True for qtOpen only, since a file to be saved may be a new one.
            Files.SetFileMustExist(Query == HVFFileNameQueryDialogBox::qtOpen);
            Files.Open();
            Tell("File: " + Files.GetFileName().GetAbsoluteName());
        });
    }
    void OpenFile() { QueryFile(HVFFileNameQueryDialogBox::qtOpen); }
    void SaveFile() { QueryFile(HVFFileNameQueryDialogBox::qtSave); }
    // Three seconds of pretend work, with Cancel.
    void ShowProgress()
    {
        Run([&] {
            HVFProgressIndicatorDialogBox Progress("Compiling TAM Program", true);
            Progress.Open();
            // Milliseconds in an unsigned counter that wraps round. The unsigned subtraction in
            // the loop stays right across the wrap: from 0xFFFFFF00 to 0x00000100 gives 512.
            const DWORD Start = GetTickCount();
            constexpr DWORD Duration = 3000;
            for (DWORD Elapsed = 0; Elapsed < Duration; Elapsed = GetTickCount() - Start)
            {
                // The continue still runs the loop's last clause, which reads the clock again, so
                // the loop ends on time even if no refresh falls due.
                if (not Progress.IsRefreshDue())
                    continue;
                Progress.SetPrimaryLabel(Elapsed < Duration / 2 ? "Reading the sources" : "Compiling");
                // The cast keeps this from being an integer division, which would give 0
                // throughout. After 750 ms the fraction is 0.25, and the loop condition keeps it
                // below 1.
                Progress.SetFractionDone(static_cast<double>(Elapsed) / Duration);
                // The loop does not return to the message loop, so without this call a click on
                // Cancel would go unseen until the work was over.
                Progress.ProcessMessages();
            }
            Progress.Close();
            Tell("The work was done.");
        });
    }
    void RunWizard()
    {
        Run([&] {
            // Lives on the stack, so its answers are read below before the lambda ends. With the
            // name "A" and the default units the line reads: Added "A", 2 units.
            ScrubberWizard Wizard;
            Wizard.Open();
            HVStringStream Text(200);
            Text << "Added \"" << Wizard.Answers.Name << "\", " << Wizard.Answers.Units << " units.";
            Tell(Text);
        });
    }
    void ShowAbout()
    {
        // Nothing is told after a normal close, so the label keeps its former text; a cancel or
        // failure still replaces it.
        Run([&] {
            HVF_PLUGIN_AboutDialogBox About;
            About.Open();
        });
    }
    void BrowseGlyphs()
    {
        Run([&] { HVF_Debug_ShowGlyphBrowser(nullptr); });
    }
    void ShowSystemInformation() { HVF_Debug_ShowSystemInformation(); }

    // Set in the constructor and placed in the page's column; kept here so that the handlers can
    // write to it.
    StoredLabelGlyph* Result;
};

} // namespace

Glyph* CreateGalleryDialogsPage()
{
    return new DialogsPageGlyph();
}

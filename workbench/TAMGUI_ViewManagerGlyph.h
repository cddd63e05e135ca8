// TAMGUI_ViewManagerGlyph: the workbench's main window content and the hub of its user interface. One exists,
// created at stage 3 around the application's client. It builds the workbench's menus and toolbar, handles the
// commands that are not tied to a view (file commands, TAM actions and reports, user options, help topics), keeps
// the current case's changed mark, and holds the active control: the one editor whose input has not yet been
// written into its slot.
//
// Every change to the case ends in NotifyCaseChanged. Every command that changes the case or runs an action
// commits the active control first, so a value typed into a slot editor is stored before the command runs.
//
// The views live in the workspace, which the view manager wraps; the view manager keeps the list of open views in
// opening order and owns the view types.
#pragma once

#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

#include <cstdint>
#include <functional>

class HVFMenuElement;
class TAMGUI_ViewGlyph;
class TAMGUI_ViewType;

class TAMGUI_ViewManagerGlyph : public NullContainerGlyph
{
public:
    // An editor that can hold uncommitted input derives from this besides its glyph class.
    class ActiveControlInterface
    {
    public:
        virtual ~ActiveControlInterface();
        // Checks the input; throws when it is invalid.
        virtual void ValidateEdit() = 0;
        // Writes the input into its slot.
        virtual void CommitEdit() = 0;
    };

    // Records itself as the one view manager ("TAMGUI_ViewManagerInstance == NULL") and queues the repeating
    // refresh of the Reports menu.
    TAMGUI_ViewManagerGlyph();
    ~TAMGUI_ViewManagerGlyph() override;

    // "TAMGUI_ViewManagerInstance".
    static TAMGUI_ViewManagerGlyph* GetInstance();

    // The menus and the language's report callback; "not IsInitialized()".
    void Initialize() override;
    // Builds the toolbar and docks it in the application's edge container (TAMGUI_Menus.cpp).
    void CreateToolbar();

    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;

    // ---- Views ----
    // Makes a view of the type, initializes it and shows it in the workspace ("ViewType", "Workspace").
    void OpenView(TAMGUI_ViewType* Type);
    // OpenView with the object browser's view type.
    void OpenStandardView();
    // Initializes a view made elsewhere and shows it in the workspace.
    void AddView(TAMGUI_ViewGlyph* View);
    // Removes the view from the workspace and deletes it, committing the active control first.
    void RemoveView(TAMGUI_ViewGlyph* View);
    void CloseView(TAMGUI_ViewGlyph* View);
    HVReadOnlyIterator<TAMGUI_ViewGlyph*> GetViewIterator() const;

    // ---- The case ----
    // Marks the case changed and queues one rebuild of every view (ScheduleRefresh).
    void NotifyCaseChanged();
    // Queues one rebuild of every view for the next idle step, the active view first; any number of calls before
    // it rebuild each view once.
    void ScheduleRefresh();
    bool IsCaseChanged() const { return CaseChanged; }

    // ---- Active control ----
    void SetActiveControl(ActiveControlInterface* Control);
    bool IsActiveControl(ActiveControlInterface* PotentialActiveControl) const;
    ActiveControlInterface* GetActiveControl() const { return ActiveControl; }
    void CommitActiveControl();
    void DiscardActiveControl();

    // ---- Reports and help ----
    // Opens a new report view on the text.
    void ShowReportView(const HVString& Title, const HVString& ReportText, const HVString& ElementId);
    void ShowTextView(const HVString& Title, const HVString& ReportText);
    // Reads the report file (its errors propagate) and shows it titled with its base name; nothing for an empty
    // name.
    void OpenReportFile(const HVFileName& Name, const HVString& ElementId);
    void ShowHelpTopic(const HVString& Topic);
    // "Globals.dat" beside the executable; every failure is swallowed.
    void ShowGlobalDeclarations();

    // ---- File commands (TAMGUI_FileCommands.cpp) ----
    void NewCase();
    void OpenFile();
    void SaveCase();
    void SaveCaseAs();
    // Saves the case into the file, which becomes the case's file, and marks the case unchanged. Over the case's
    // file when another program has changed it since, asks first. A refusal (the file, the disk) is reported and
    // ends the command with the cancel exception, the case's file and changed mark as they were.
    void WriteCaseFile(const HVFileName& Name);
    // Runs the file's commands; the case counts as changed, or as before when the file fails and is undone. Its
    // stages show in the box of the work that calls it (TAMGUI_WorkProgress).
    void LoadObjectFile(const HVFileName& Name);
    // The same for a load of the file Name that Load runs (its text read already, say).
    void LoadObjects(const HVFileName& Name, const std::function<void()>& Load);
    // Asks "Save?" when the case has unsaved changes; throws the cancel exception when the window must stay open.
    void AskToSaveOnClose();
    // Asks "Save?" before the command (its words: "closing this application", ...) replaces or adds to a case with
    // unsaved changes. Yes saves, No goes on; Cancel, and a save that did not happen (a "Save as" cancelled, a
    // refusal), throw the cancel exception, and the command does nothing.
    void AskToSaveChanges(const HVString& Before);

    // ---- Actions and reports (TAMGUI_Actions.cpp) ----
    void RunActionWithWaitCursor(const HVString& Name);
    void RunMenuAction(const HVString& Name);
    void RunUserSpecifiedAction();
    void CreateLibraryReport(const HVString& Index);
    void RefreshReportsMenu();
    // Replaces the report items by the (Name, Index) pairs of the list.
    void RebuildReportsMenu(HVReadOnlyIterator<HVString> ReportList);
    bool IsReportsMenuRefreshStopped() const { return ReportsMenuRefreshStopped; }
    // Once the model has compiled and initialized itself: the Reports menu refreshes (it asks the model, which
    // the idle steps of start-up's progress boxes must not do earlier) and the standard view opens.
    void FinishStartup();

private:
    // TAMGUI_Menus.cpp.
    void CreateMenus();
    void CreateViewTypes();
    void QueueRefresh(TAMGUI_ViewGlyph* View);
    void ClearRefreshScheduled();
    void SetUserOption(long& Option, int Value);
    // Carries out one of the view manager's commands; false for any other message.
    bool PerformCommand(HVFCommandMessage& Message);

    ActiveControlInterface* ActiveControl = nullptr;
    HVList<TAMGUI_ViewType*> ViewTypes;
    HVList<TAMGUI_ViewGlyph*> Views;
    bool CaseChanged = false;
    bool RefreshScheduled = false;
    HVFMenuElement* ReportsGroup = nullptr;
    std::uint32_t ReportsCRC = 1234567;
    bool ReportsMenuRefreshStopped = true;
};

// Stage 3: creates the view manager around the application's client and initializes it.
void TAMGUI_ViewManagerStage(unsigned Stage);

// The file of the current case; "Unnamed.nam" until one is opened or saved.
const HVFileName& TAMGUI_GetCaseFileName();
void TAMGUI_SetCaseFileName(const HVFileName& Name);
// The case file's name without its directory is "Unnamed.nam", in any letter case.
bool TAMGUI_IsUnnamedCase();

// The (Name, Index) strings of the library's reports, from the model: empty without the class "ReportObject".
HVReadOnlyIterator<HVString> TAMGUI_GetLibraryReportList();
// The CRC-32 of the list's strings, one after the other.
std::uint32_t TAMGUI_GetReportListCRC(HVReadOnlyIterator<HVString> ReportList);

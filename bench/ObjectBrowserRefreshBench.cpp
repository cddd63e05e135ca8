// The object browser's rebuild after an edit, on the example model with 100, 1,000 and 10,000 more emission units
// in the facility's list. Every committed edit rebuilds every open view: the view saves the user's place, rebuilds
// its tree and its slot pane from the model, puts the place back and is laid out again. Timed in two places:
//   facility  the tree open on the facility and its list of units, the pane on the facility's slots;
//   units     the pane on the list itself: one row per unit.
// Each figure is the median of several edit-and-rebuild rounds, in milliseconds. It judges nothing.
// Run from a copy of examples/ (bench/object-browser-bench.sh does so).
#include "workbench/TAMGUI_ObjectBrowser.h"
#include "workbench/TAMGUI_ObjectTree.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "BenchGlyphHost.h"

#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_Report.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_ProgramServices.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_VirtualMachine.h"

#include "lib/framework/HVF_ErrorBoxes.h"

#include "lib/controls/HVF_ListGlyph.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_ErrorReport.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Timer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1000;
constexpr int Height = 700;
constexpr int Rounds = 7;

void LoadExampleModel()
{
    TAMLoadUnitsDatabase();
    TAMInitRuntimeLibrary();
    TAMRegisterUserOptionHooks();
    TAMReportStageCallback(3);
    TAMProgram& Program = TAMGetProgram();
    Program.SetProgramListFile("tamgui.gam");
    Program.CompileProgram();
    Program.ExecuteAction("InitializeGUI");
}

TAMObjectHandle FirstInstanceOf(const char* ClassName)
{
    return TAMObjectHandle(TAMGetProgram().FindClass(ClassName)->GetFirstInstance());
}

// Appends Count new emission units to the facility's list.
void AddUnits(int Count)
{
    TAMObjectHandle Facility = FirstInstanceOf("InstallationObject");
    SlotClassMemberInfo* Units = Facility.GetSlotMember("EmissionUnits");
    TAMClassInfo* UnitClass = TAMGetProgram().FindClass("EmissionUnit");
    std::unique_ptr<TAMClassListIterator> List(Facility.GetObjectListSlotValue(Units));
    for (int Index = 0; Index < Count; ++Index)
    {
        TAMObjectBackingTAMObjectClass Unit{TAMObjectHandle(UnitClass->CreateInstance())};
        TAMPush<BackingTAMObjectClass*>(&Unit);
        List->Add();
    }
    Facility.InvalidateSlotDependants(Units);
}

TAMGUIObjectBrowser_ObjectListElement_Abstract* TopElement(ListGlyph& Tree, const char* ClassName)
{
    for (HVFListGlyphElement* E = Tree.GetFirstElement(); E; E = E->GetNextSibling())
        if (auto* Object = dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Object*>(E))
            if (Object->GetObject().GetClassInfo()->GetName().Compare(ClassName, true) == 0)
                return Object;
    return nullptr;
}

// One edit and the rebuild that follows it; the median in milliseconds.
double TimeEditAndRebuild(TAMGUI_ObjectBrowserViewGlyph& View, BenchGlyphHost& Host)
{
    TAMObjectHandle Facility = FirstInstanceOf("InstallationObject");
    SlotClassMemberInfo* Address = Facility.GetSlotMember("Address");
    std::vector<double> Times;
    for (int Round = 0; Round < Rounds; ++Round)
    {
        const auto Start = std::chrono::steady_clock::now();
        Facility.SetSlotFromText(Address, ("Round " + std::to_string(Round)).c_str(), true);
        TAMGUI_ViewManagerGlyph::GetInstance()->NotifyCaseChanged();
        View.Refresh();
        Host.LayOut(Width, Height);
        Times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
    }
    std::sort(Times.begin(), Times.end());
    return Times[Times.size() / 2];
}

} // namespace

int main()
{
    HVSetBadAssertMode(3);
    HVSetReportErrorFunction(HVLogReport);
    HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));
    HVFSetUnattendedMode(true);
    HVFRefreshMetrics();
    HVTimerStage(1);
    HVFInitializeActionQueue();
    try
    {
        LoadExampleModel();
        auto* Manager = new TAMGUI_ViewManagerGlyph;
        TAMGUI_ObjectBrowserViewType Type;
        std::printf("%8s %14s %14s\n", "units", "facility (ms)", "units (ms)");
        int Added = 0;
        for (int Count : {100, 1000, 10000})
        {
            AddUnits(Count - Added);
            Added = Count;
            auto* View = static_cast<TAMGUI_ObjectBrowserViewGlyph*>(Type.CreateViewGlyph(Manager));
            View->EnsureInitialized();
            BenchGlyphHost Host(View);
            Host.LayOut(Width, Height);
            ListGlyph& Tree = *View->GetObjectTree();
            TAMGUIObjectBrowser_ObjectListElement_Abstract* Facility = TopElement(Tree, "InstallationObject");
            Facility->EnsureChildrenCreated();
            TAMGUIObjectBrowser_ObjectListElement_Abstract* Units =
                Facility->FindChildForSlot(FirstInstanceOf("InstallationObject").GetSlotMember("EmissionUnits"));
            View->RevealElement(Units);
            Tree.OpenElement(Units);
            View->RevealElement(Facility);
            View->ShowElement(Facility);
            const double OnFacility = TimeEditAndRebuild(*View, Host);
            View->RevealElement(
                TopElement(Tree, "InstallationObject")
                    ->FindChildForSlot(FirstInstanceOf("InstallationObject").GetSlotMember("EmissionUnits")));
            View->ShowElement(View->GetFocusedObjectElement());
            const double OnUnits = TimeEditAndRebuild(*View, Host);
            std::printf("%8d %14.1f %14.1f\n", Count, OnFacility, OnUnits);
            std::fflush(stdout);
            Host.RemoveChild(View);
            delete View;
        }
        delete Manager;
    }
    catch (const HVException& E)
    {
        std::printf("failed: %s: %s\n", E.GetTitle().GetChars(), E.GetMessage().GetChars());
        return 1;
    }
    HVFFreeActionQueue();
    return 0;
}

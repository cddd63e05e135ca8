// The object browser's rebuild after an edit, on the example model with 100, 1,000, 10,000 and 100,000 more
// emission units in the facility's list. Every committed edit rebuilds every open view: the view saves the user's
// place, rebuilds its tree and its slot pane from the model, puts the place back and is laid out again. Timed:
//   facility  an edit and its rebuild with the tree open on the facility and its list of units, the pane on the
//             facility's slots;
//   units     the same with the pane on the list itself: one row per unit;
//   open      the pane moving from the facility to the list, laid out.
// The units first have no name, so the example model names each by its place in the list ("Emission unit 4"),
// numbering the list in one walk after each change: that part of the cost is the model's. Then every unit is given
// a name, as a user gives them, and the list grows on to 100,000 with named units: what remains is the workbench's
// own.
// Each figure is the median of several rounds, in milliseconds. It judges nothing.
// Run from a copy of examples/ (bench/object-browser-bench.sh does so). Arguments, when given, replace the counts
// of unnamed and named units: "-" separates the two, as in 100 1000 - 10000.
#include "workbench/TAMGUI_ObjectBrowser.h"
#include "workbench/TAMGUI_ObjectTree.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "BenchGlyphHost.h"

#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_ProgramServices.h"
#include "language/runtime/TAM_Report.h"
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
#include <cstdlib>
#include <cstring>
#include <functional>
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

SlotClassMemberInfo* NameSlot(const TAMObjectHandle& Object)
{
    return Object.GetSlotMember("Name");
}

// Appends Count new emission units to the facility's list, named "Unit N" when Named.
void AddUnits(int Count, bool Named)
{
    TAMObjectHandle Facility = FirstInstanceOf("InstallationObject");
    SlotClassMemberInfo* Units = Facility.GetSlotMember("EmissionUnits");
    TAMClassInfo* UnitClass = TAMGetProgram().FindClass("EmissionUnit");
    std::unique_ptr<TAMClassListIterator> List(Facility.GetObjectListSlotValue(Units));
    for (int Index = 0; Index < Count; ++Index)
    {
        TAMObjectBackingTAMObjectClass Unit{TAMObjectHandle(UnitClass->CreateInstance())};
        if (Named)
            Unit.Object.SetStringSlot(NameSlot(Unit.Object), ("Unit " + std::to_string(Index)).c_str());
        TAMPush<BackingTAMObjectClass*>(&Unit);
        List->Add();
    }
    Facility.InvalidateSlotDependants(Units);
}

// Gives every unit of the facility's list that has none a name.
void NameUnits()
{
    TAMObjectHandle Facility = FirstInstanceOf("InstallationObject");
    std::unique_ptr<TAMClassListIterator> List(Facility.GetObjectListSlotValue(Facility.GetSlotMember("EmissionUnits")));
    int Index = 0;
    for (List->Restart(); List->IsValid(); ++Index)
    {
        TAMObjectHandle Unit(List->GetNext());
        if (not Unit.IsSlotSetToUserValue(NameSlot(Unit)))
            Unit.SetStringSlot(NameSlot(Unit), ("Unit " + std::to_string(Index)).c_str());
    }
}

TAMGUIObjectBrowser_ObjectListElement_Abstract* TopElement(ListGlyph& Tree, const char* ClassName)
{
    for (HVFListGlyphElement* E = Tree.GetFirstElement(); E; E = E->GetNextSibling())
        if (auto* Object = dynamic_cast<TAMGUIObjectBrowser_ObjectListElement_Object*>(E))
            if (Object->GetObject().GetClassInfo()->GetName().Compare(ClassName, true) == 0)
                return Object;
    return nullptr;
}

// The median in milliseconds of Rounds runs of Timed, each after Prepare.
double MedianTime(const std::function<void(int Round)>& Prepare, const std::function<void(int Round)>& Timed)
{
    std::vector<double> Times;
    for (int Round = 0; Round < Rounds; ++Round)
    {
        Prepare(Round);
        const auto Start = std::chrono::steady_clock::now();
        Timed(Round);
        Times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count());
    }
    std::sort(Times.begin(), Times.end());
    return Times[Times.size() / 2];
}

// One edit and the rebuild that follows it.
double TimeEditAndRebuild(TAMGUI_ObjectBrowserViewGlyph& View, BenchGlyphHost& Host)
{
    TAMObjectHandle Facility = FirstInstanceOf("InstallationObject");
    SlotClassMemberInfo* Address = Facility.GetSlotMember("Address");
    return MedianTime([](int) {},
                      [&](int Round) {
                          Facility.SetSlotFromText(Address, ("Round " + std::to_string(Round)).c_str(), true);
                          TAMGUI_ViewManagerGlyph::GetInstance()->NotifyCaseChanged();
                          View.Refresh();
                          Host.LayOut(Width, Height);
                      });
}

TAMGUIObjectBrowser_ObjectListElement_Abstract* UnitsElement(ListGlyph& Tree)
{
    return TopElement(Tree, "InstallationObject")
        ->FindChildForSlot(FirstInstanceOf("InstallationObject").GetSlotMember("EmissionUnits"));
}

// The times at Count units: an edit with the pane on the facility, an edit with the pane on the list, and the
// pane moving from the facility to the list.
void MeasureAt(TAMGUI_ViewManagerGlyph* Manager, int Count, const char* Naming)
{
    TAMGUI_ObjectBrowserViewType Type;
    auto* View = static_cast<TAMGUI_ObjectBrowserViewGlyph*>(Type.CreateViewGlyph(Manager));
    View->EnsureInitialized();
    BenchGlyphHost Host(View);
    Host.LayOut(Width, Height);
    ListGlyph& Tree = *View->GetObjectTree();
    TAMGUIObjectBrowser_ObjectListElement_Abstract* Facility = TopElement(Tree, "InstallationObject");
    Facility->EnsureChildrenCreated();
    TAMGUIObjectBrowser_ObjectListElement_Abstract* Units = UnitsElement(Tree);
    View->RevealElement(Units);
    Tree.OpenElement(Units);
    View->RevealElement(Facility);
    View->ShowElement(Facility);
    const double OnFacility = TimeEditAndRebuild(*View, Host);
    const double Open = MedianTime(
        [&](int) {
            View->ShowElement(TopElement(Tree, "InstallationObject"));
            Host.LayOut(Width, Height);
        },
        [&](int) {
            View->ShowElement(UnitsElement(Tree));
            Host.LayOut(Width, Height);
        });
    View->RevealElement(UnitsElement(Tree));
    View->ShowElement(View->GetFocusedObjectElement());
    const double OnUnits = TimeEditAndRebuild(*View, Host);
    std::printf("%8d %-6s %14.1f %14.1f %14.1f\n", Count, Naming, OnFacility, OnUnits, Open);
    std::fflush(stdout);
    Host.RemoveChild(View);
    delete View;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> Unnamed{100, 1000, 10000};
    std::vector<int> Named{10000, 100000};
    if (argc > 1)
    {
        Unnamed.clear();
        Named.clear();
        bool AfterDash = false;
        for (int Index = 1; Index < argc; ++Index)
            if (std::strcmp(argv[Index], "-") == 0)
                AfterDash = true;
            else
                (AfterDash ? Named : Unnamed).push_back(std::atoi(argv[Index]));
    }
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
        std::printf("%8s %-6s %14s %14s %14s\n", "units", "names", "facility (ms)", "units (ms)", "open (ms)");
        int Added = 0;
        for (int Count : Unnamed)
        {
            AddUnits(Count - Added, false);
            Added = std::max(Added, Count);
            MeasureAt(Manager, Added, "model");
        }
        NameUnits();
        for (int Count : Named)
        {
            AddUnits(Count - Added, true);
            Added = std::max(Added, Count);
            MeasureAt(Manager, Added, "given");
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

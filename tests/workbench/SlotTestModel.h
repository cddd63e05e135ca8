// A small model for the tests of the slot editors and the pickers: the class Part has a slot of every kind the
// editors handle, with the options they read, and refers to Components, whose subclasses sit at different user
// levels; the action BuildPlant makes the global Plant, whose list Members holds two components. The program is compiled once per test program.
#pragma once

#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_VirtualMachine.h"

#include "lib/core/HV_Win32.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace SlotTestModel {

// The model's source in the TAM language. Compile writes it to a file and compiles it at run time,
// so a mistake in it shows as a failed test, not as an error of the C++ build. The helpers below
// find classes, slots, the action and the global by name, so a name changed here must change in
// the tests too. Two choices matter: Spares returns a list that nothing is added to, so
// ChosenFromNothing has no object to choose from; and SimpleControlValve is Novice below the
// Expert ControlValve, so a class can have a lower user level than its parent.
inline const char* const Source = R"TAM(
type PhaseType = OneOf ('Gas', 'Liquid', 'Solid');
-----
class Component;
    ClassOption <Label, 'Component'>;
    slot Name: string;
    function GetName: string;
    procedure Rename (NewName: string);
end class Component;
-----
slot Component.Name: string;
    return ?;
end slot Component.Name;
-----
function Component.GetName: string;
    if (isdefined (Name))
        return Name;
    end if;
    return '';
end function Component.GetName;
-----
procedure Component.Rename (NewName: string);
    SetSlot (Name, NewName);
end procedure Component.Rename;
-----
class Part;
    ClassOption <Label, 'Part'>;
    ClassOption <Icon, 'NoSuchBitmapResource'>;
    slot Name: string;
    slot Count: integer;
    slot Rate: float "lb/hr";
    slot Ratio: float;
    slot Doubled: float;
    slot Started: date;
    slot StartTime: time;
    slot Active: boolean;
    slot Phase: PhaseType;
    slot Phases: list of PhaseType;
    slot Numbers: list of integer;
    slot Linked: Component;
    slot Copied: Component;
    slot Members: list of Component;
    slot Spares: list of Component;
    slot Chosen: Component;
    slot ChosenOrNew: Component;
    slot ChosenFromNothing: Component;
    function GetName: string;
    procedure Fill (NewName: string; NewMembers: list of Component; NewLinked: Component);
end class Part;
-----
slot Part.Name: string;
    return ?;
end slot Part.Name;
-----
slot Part.Count: integer;
    return 3;
end slot Part.Count;
-----
slot Part.Rate: float "lb/hr";
    return ?;
end slot Part.Rate;
-----
slot Part.Ratio: float;
    return ?;
end slot Part.Ratio;
-----
slot Part.Doubled: float;
    MemberOption <Source, Calculation>;
    return 2.0 * Ratio;
end slot Part.Doubled;
-----
slot Part.Started: date;
    return date ('November 15 1990');
end slot Part.Started;
-----
slot Part.StartTime: time;
    return ?;
end slot Part.StartTime;
-----
slot Part.Active: boolean;
    MemberOption <Source, External>;
    return true;
end slot Part.Active;
-----
slot Part.Phase: PhaseType;
    return ?;
end slot Part.Phase;
-----
slot Part.Phases: list of PhaseType;
    return ?;
end slot Part.Phases;
-----
slot Part.Numbers: list of integer;
    return ?;
end slot Part.Numbers;
-----
slot Part.Linked: Component;
    MemberOption <ObjectRef, Link>;
    return ?;
end slot Part.Linked;
-----
slot Part.Copied: Component;
    MemberOption <ObjectRef, Copy>;
    return ?;
end slot Part.Copied;
-----
slot Part.Members: list of Component;
    MemberOption <ObjectRef, Copy>;
    return ?;
end slot Part.Members;
-----
slot Part.Spares: list of Component;
    var NoSpares: list of Component;
    MemberOption <ObjectRef, Link>;
    return NoSpares;
end slot Part.Spares;
-----
slot Part.Chosen: Component;
    MemberOption <AddFrom, Members>;
    MemberOption <AddFrom_AllowNew, false>;
    return ?;
end slot Part.Chosen;
-----
slot Part.ChosenOrNew: Component;
    MemberOption <AddFrom, Members>;
    MemberOption <AddFrom_AllowNew, true>;
    return ?;
end slot Part.ChosenOrNew;
-----
slot Part.ChosenFromNothing: Component;
    MemberOption <AddFrom, Spares>;
    MemberOption <AddFrom_AllowNew, true>;
    return ?;
end slot Part.ChosenFromNothing;
-----
function Part.GetName: string;
    if (isdefined (Name))
        return Name;
    end if;
    return '';
end function Part.GetName;
-----
procedure Part.Fill (NewName: string; NewMembers: list of Component; NewLinked: Component);
    SetSlot (Name, NewName);
    SetSlot (Members, NewMembers);
    SetSlot (Linked, NewLinked);
end procedure Part.Fill;
-----
class Pump (Component);
    ClassOption <Label, 'Pump'>;
    ClassOption <Order, 1>;
end class Pump;
-----
class Valve (Component);
    ClassOption <Label, 'Valve'>;
    ClassOption <Order, 2>;
    ClassOption <UserLevel, Intermediate>;
end class Valve;
-----
class ControlValve (Valve);
    ClassOption <Label, 'Control Valve'>;
    ClassOption <UserLevel, Expert>;
end class ControlValve;
-----
class SimpleControlValve (ControlValve);
    ClassOption <Label, 'Simple Control Valve'>;
    ClassOption <UserLevel, Novice>;
end class SimpleControlValve;
-----
var Plant: Part;
-----
action BuildPlant;
    var NewMembers: list of Component;
    var Member: Component;
    Plant := new Part;
    Member := new Pump;
    Member.Rename ('Feed pump');
    NewMembers.Add (Member);
    Member := new Valve;
    Member.Rename ('Outlet valve');
    NewMembers.Add (Member);
    Plant.Fill ('Plant', NewMembers, Member);
end action BuildPlant;
)TAM";

// The folder of the model's files, under the temporary folder.
inline std::string Folder()
{
    // GetTempPathA ends the path with a backslash, so the folder's name can follow it directly.
    char Temp[MAX_PATH];
    GetTempPathA(MAX_PATH, Temp);
    // The process id keeps test programs that run at the same time out of each other's files, and
    // gives the same folder on every call within one program: process 1234 gets
    // "tam_slot_editors_1234\". The closing backslash lets callers append a file name as it is.
    return std::string(Temp) + "tam_slot_editors_" + std::to_string(GetCurrentProcessId()) + "\\";
}

// Within this namespace the unqualified name means this function and hides the Win32 function of
// the same name.
inline void WriteFile(const std::string& Path, const std::string& Text)
{
    // Binary mode keeps each "\n" a single byte, and trunc drops what an earlier compile left in
    // the file. The stream closes on return, so the text is written out before the compiler reads
    // it.
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out << Text;
}

// Compiles the model unless it is the program already: a test program may compile another model between its
// tests.
inline void Compile()
{
    const std::string ProgramList = Folder() + "model.gam";
    // The program is recognised by the name of its list file alone. After a test has set another
    // list file the names differ, and the model is compiled again.
    if (TAMGetProgram().GetProgramListFileName() == HVString(ProgramList.c_str()))
        return;
    // The files go when the test program ends.
    static struct FolderRemover
    {
        // Runs once, at the program's exit, because Remover is a static local made on the first
        // compile; later compiles reuse it.
        ~FolderRemover()
        {
            for (const char* File : {"Model.tam", "model.gam"})
                DeleteFileA((Folder() + File).c_str());
            // Only an empty folder can be removed, so the files are deleted first.
            RemoveDirectoryA(Folder().c_str());
        }
    } Remover;
    // The comma operator runs the two calls from left to right, and the static makes them run once
    // per program, however often the model is compiled. They come before the first compile, whose
    // source already names a unit, "lb/hr" in the slot Rate.
    static const bool RuntimeReady = (TAMLoadUnitsDatabase(), TAMInitRuntimeLibrary(), true);
    (void)RuntimeReady;
    // On a later compile the folder exists already; the call then fails without harm, and the
    // files are written anew.
    CreateDirectoryA(Folder().c_str(), nullptr);
    WriteFile(Folder() + "Model.tam", Source);
    // The list names Model.tam without a path; both files lie in the same folder.
    WriteFile(ProgramList, "program SlotEditorsTest;\nuses 'Model.tam';\n");
    TAMGetProgram().SetProgramListFile(ProgramList.c_str());
    try
    {
        TAMGetProgram().CompileProgram();
    }
    catch (const TAMCompilerErrorException& E)
    {
        // FAIL records a fatal failure and returns from Compile only. The calling test goes on
        // unless it checks HasFatalFailure, and the helpers below need a compiled model.
        FAIL() << "the test model does not compile: " << E.GetMessage().GetChars() << " at line " << E.GetLine()
               << ", column " << E.GetColumn() << " of " << E.GetDeclarationFileName().GetChars();
    }
}

// Looks in the program compiled last, so Compile comes first, and again after a test has compiled
// another model.
inline TAMClassInfo* Class(const char* Name)
{
    return TAMGetProgram().GetClassByName(Name);
}

// A new object of the class, by default Part.
inline TAMObjectHandle NewObject(const char* ClassName = "Part")
{
    // The class is used without a check for null: ClassName must name a class of the compiled
    // model.
    return TAMObjectHandle(Class(ClassName)->CreateInstance());
}

inline SlotClassMemberInfo* Slot(const TAMObjectHandle& Object, const char* Name)
{
    return Object.GetSlotMember(Name);
}

// The global Plant as BuildPlant makes it anew: Members holds "Feed pump" and "Outlet valve", and Linked refers
// to the valve.
inline TAMObjectHandle BuildPlant()
{
    // Each call runs the action again, which assigns a new Part to Plant. The action reuses its
    // variable Member, which holds the valve by the time Fill is called; that is why Linked gets
    // the valve and not the pump.
    TAMGetProgram().ExecuteAction("BuildPlant");
    DecNode* Declaration = TAMGetProgram().FindDeclaration("Plant");
    // The address of the global variable itself, not of the object: the variable holds a pointer,
    // read in the next step. It is read after the action has run, so that it is the new Plant's.
    void* Storage = Declaration->GetIdInfo()->GetAddress().GetAbsoluteAddress();
    // The cast to the derived backing class is not checked at run time; it rests on Plant being
    // declared as a Part, a class of the model. Its member Object is the handle the tests work
    // with.
    return static_cast<TAMObjectBackingTAMObjectClass*>(TAMReadAt<BackingTAMObjectClass*>(Storage))->Object;
}

} // namespace SlotTestModel

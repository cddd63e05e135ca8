// A small model compiled once for the tests of the workbench's object modules: parts that own parts through copy
// slots (one object, one list), refer to a supplier through a link slot, and have a value to sort by; and globals
// of every kind. The program is the one program object of the process.
#pragma once

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_TemporaryValue.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

inline const char* PartsModel()
{
    return R"(class Item;
end class Item;
-----
class Part (Item);
    slot Name: string;
    slot Size: float;
    slot Count: integer;
    slot Inner: Item;
    slot Parts: list of Item;
    slot Supplier: Item;
    slot Words: list of string;
end class Part;
-----
slot Part.Name: string;
    MemberOption <Order, 1>;
    MemberOption <Label, 'Name'>;
    return 'unnamed';
end slot Part.Name;
-----
slot Part.Size: float;
    MemberOption <Order, 2>;
    MemberOption <Label, 'Size'>;
    return ?;
end slot Part.Size;
-----
slot Part.Count: integer;
    MemberOption <Order, 3>;
    MemberOption <Label, 'Size'>;
    MemberOption <Help, 'How many of the part there are.'>;
    return 0;
end slot Part.Count;
-----
slot Part.Inner: Item;
    var Nobody: Item;
    MemberOption <Order, 4>;
    MemberOption <ObjectRef, Copy>;
    return Nobody;
end slot Part.Inner;
-----
slot Part.Parts: list of Item;
    var None: list of Item;
    MemberOption <Order, 5>;
    MemberOption <ObjectRef, Copy>;
    return None;
end slot Part.Parts;
-----
slot Part.Supplier: Item;
    var Nobody: Item;
    MemberOption <Order, 6>;
    MemberOption <ObjectRef, Link>;
    return Nobody;
end slot Part.Supplier;
-----
slot Part.Words: list of string;
    var None: list of string;
    MemberOption <Order, 7>;
    return None;
end slot Part.Words;
-----
class Holder;
    slot Contents: list of Part;
end class Holder;
-----
slot Holder.Contents: list of Part;
    var None: list of Part;
    MemberOption <ObjectRef, Copy>;
    return None;
end slot Holder.Contents;
-----
var Kept: list of Part;
-----
const Zeta = 3;
-----
const alpha = 2;
-----
var Counter: integer;
-----
var Beta: integer;
-----
type Colour = OneOf ('Red', 'Green');
-----
function Twice (X: integer): integer;
	return X * 2;
end function Twice;
-----
procedure Reset;
    Counter := 0;
end procedure Reset;
-----
action Bump;
    Counter := Counter + 1;
end action Bump;
)";
}

// Compiles the parts model once per test program.
class PartsModelTest : public ::testing::Test
{
protected:
    // This run's own folder, with its trailing separator: the model's files and those the tests write.
    static std::string ScratchFolder()
    {
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        return std::string(Temp) + "tamgui_parts_" + std::to_string(GetCurrentProcessId()) + "\\";
    }

    static void SetUpTestSuite()
    {
        static bool Compiled = false;
        if (Compiled)
            return;
        TAMLoadUnitsDatabase();
        TAMInitRuntimeLibrary();
        const std::string Folder = ScratchFolder();
        CreateDirectoryA(Folder.c_str(), nullptr);
        WriteFile(Folder + "Parts.tam", PartsModel());
        WriteFile(Folder + "parts.gam", "program Parts;\nuses 'Parts.tam';\n");
        TAMGetProgram().SetProgramListFile((Folder + "parts.gam").c_str());
        try
        {
            TAMGetProgram().CompileProgram();
        }
        catch (const HVException& Error)
        {
            FAIL() << "the parts model does not compile: " << Error.GetMessage().GetChars();
        }
        Compiled = true;
    }

    static TAMClassInfo* PartClass() { return TAMGetProgram().FindClass("Part"); }

    // Loads a case (a command stream) whose objects the global Kept holds.
    static void LoadCase(const std::string& CommandStream) { ProcessTAMCommandStream(CommandStream.c_str(), false); }

    // The live object of that identifier text, or the undefined handle.
    static TAMObjectHandle Find(const HVString& IDText)
    {
        bool Failed = false;
        InstanceVMT* Instance = InstanceVMT::FindInstanceByID(TAMObjectID::ParseText(IDText, Failed));
        return Instance ? TAMObjectHandle(Instance) : TAMObjectHandle();
    }

    // The text of a slot's value: an object's identifier text, a list's elements in braces.
    static std::string SlotText(const TAMObjectHandle& Object, const char* Slot)
    {
        SlotClassMemberInfo* Member = Object.GetSlotMember(Slot);
        const TAMType Type = Member->GetTAMType();
        const TAMTemporaryValue Value(Type);
        Object.GetSlotValue(Member, Value.Get());
        return Type.FormatValue(Value.Get(), "").GetChars();
    }

    static TAMObjectHandle Slot(const TAMObjectHandle& Object, const char* Name)
    {
        return Object.GetObjectSlotValue(Object.GetSlotMember(Name));
    }
};

// Cases: command streams run against a compiled program (objects made or reset by id, members set from text or
// source, global variables, code, comments), their errors with file and line, damaged files that apply nothing
// half-way, saving a case that reloads to the same file, and saves that fail leaving the previous file.
#include "tests/language/program/TAM_ProgramTestSupport.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_StateSaver.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_TemporaryValue.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

namespace
{
// Doubled computes its default from Size, which tells an override from the default: with Size
// 1234567 the default gives 2469134 and RichCase's source gives 3703701. Save and Load name their
// file without a folder, so it lands in the current directory; the blanks around the name in Save
// are not part of it.
const char* const Things = R"(class Item;
end class Item;
-----
class Thing (Item);
    slot Name: string;
    slot Size: float;
    slot Tiny: float;
    slot When: time;
    slot Day: date;
    slot Count: integer;
    slot Flag: boolean;
    slot Length: float "m";
    slot Friend: Item;
    slot Others: list of Item;
    slot Words: list of string;
    slot Doubled: float;
    slot Partner: Other;
    function Describe: string;
end class Thing;
-----
slot Thing.Name: string;
    return 'nameless';
end slot Thing.Name;
-----
slot Thing.Size: float;
    return 1.0;
end slot Thing.Size;
-----
slot Thing.Tiny: float;
    return 0.0;
end slot Thing.Tiny;
-----
slot Thing.When: time;
    return Now;
end slot Thing.When;
-----
slot Thing.Day: date;
    return Today;
end slot Thing.Day;
-----
slot Thing.Count: integer;
    return 0;
end slot Thing.Count;
-----
slot Thing.Flag: boolean;
    return false;
end slot Thing.Flag;
-----
slot Thing.Length: float "m";
    return 1.0 "m";
end slot Thing.Length;
-----
slot Thing.Friend: Item;
    var Nobody: Item;
    return Nobody;
end slot Thing.Friend;
-----
slot Thing.Others: list of Item;
    var None: list of Item;
    return None;
end slot Thing.Others;
-----
slot Thing.Words: list of string;
    var None: list of string;
    return None;
end slot Thing.Words;
-----
slot Thing.Doubled: float;
    return Size * 2.0;
end slot Thing.Doubled;
-----
slot Thing.Partner: Other;
    var Nobody: Other;
    return Nobody;
end slot Thing.Partner;
-----
function Thing.Describe: string;
    return Name;
end function Thing.Describe;
-----
(* Thing, a subclass of Item, depends on Other, which depends on Item. *)
class Other;
    slot Weight: float;
    slot Owner: Item;
end class Other;
-----
slot Other.Weight: float;
    return 0.0;
end slot Other.Weight;
-----
slot Other.Owner: Item;
    var Nobody: Item;
    return Nobody;
end slot Other.Owner;
-----
var Everything: list of Thing;
-----
var Title: string;
-----
var Ratio: float;
-----
var Nobody: Thing;
-----
action Save;
    SaveStateToFile ('  builtin.nam  ');
end action Save;
-----
action Load;
    LoadStateFromFile ('builtin.nam');
    writeln (Title);
end action Load;
)";

// Eight hexadecimal digits to a field is the form in which ids are written out, so these texts can
// be compared directly with what SlotText returns. <:a:1:2:3:> is a shorter spelling of IDA.
const char* const IDA = "<:0000000a:00000001:00000002:00000003:>";
const char* const IDB = "<:0000000b:00000001:00000002:00000003:>";
const char* const IDC = "<:0000000c:00000001:00000002:00000003:>";
const char* const IDOther = "<:000000ff:00000001:00000002:00000003:>";

// A case with every kind of value, strings that hold braces, "<{" and quotes, and objects that refer to each
// other: A and B to each other (B through an object of another class too), C to itself. A and C are made first so
// that the cycles can be set.
const char* const RichCase = R"({comment A case of three things}
{instance thing <:0000000a:00000001:00000002:00000003:>}
{instance thing <:0000000c:00000001:00000002:00000003:>}
{instance other <:000000ee:00000001:00000002:00000003:> {member Owner {<:0000000a:00000001:00000002:00000003:>}}}
{instance thing <:0000000b:00000001:00000002:00000003:>
    {member Name {He said "hi" \x7band 'bye'}}
    {member Size {1234567}}
    {member Tiny {1.1754944E-38}}
    {member When {1:05:09 PM}}
    {member Day {March 5 2003}}
    {member Count {0012} {formatted}}
    {member Flag {true} {comment checked}}
    {member Length {2.5 "km"}}
    {member Friend {<:0000000a:00000001:00000002:00000003:>}}
    {member Words {{a\x7db\x7bc}{x<\x7by}{<:12\x7d}{}}}
    {member Doubled {return Size * 3.0; (* '\x7b' *)} {function}}
    {member Partner {<:000000ee:00000001:00000002:00000003:>}}
}
{instance thing <:0000000a:00000001:00000002:00000003:>
    {member Name {a {balanced} name}}
    {member Size {0.1}}
    {member Tiny {?}}
    {member When {12:00:00.250 AM}}
    {member Friend {<:0000000b:00000001:00000002:00000003:>}}
    {member Others {{<:0000000b:00000001:00000002:00000003:>}{<:0000000c:00000001:00000002:00000003:>}}}
}
{instance thing <:0000000c:00000001:00000002:00000003:> {member Friend {<:0000000c:00000001:00000002:00000003:>}}}
{setvar everything {{<:0000000a:00000001:00000002:00000003:>}{<:0000000b:00000001:00000002:00000003:>}}}
{setvar title {Case <1> of \x7b3}}
{setvar ratio {0.33333334}}
{execute writeln ('loaded');}
)";

// A file sink that fails after a number of bytes, as a full disk would.
class FailingSink : public HVStreamSinkReference
{
public:
    FailingSink(const HVStreamSink& aFile, long aBytesLeft) : File(aFile), BytesLeft(aBytesLeft) {}
    void Write(const void* Data, long NumBytes) override
    {
        // What still fits is written before the exception, so the file really is cut short. With 1
        // byte left and 10 to write, 1 reaches the file, BytesLeft becomes 0 and the write throws.
        // Data that ends exactly at the limit passes.
        const long Written = std::min(NumBytes, BytesLeft);
        File->Write(Data, Written);
        BytesLeft -= Written;
        if (Written < NumBytes)
            throw HVException("Error writing to file", "The disk is full.");
    }
    void Flush() override { File->Flush(); }

private:
    HVStreamSink File;
    long BytesLeft;
};

// The progress calls of the host, as a list of words.
std::vector<std::string> ProgressCalls;
void ProgressStart() { ProgressCalls.push_back("start"); }
void ProgressUpdate(double Fraction) { ProgressCalls.push_back(Fraction == 0 ? "0" : Fraction == 1 ? "1" : "part"); }
void ProgressStop() { ProgressCalls.push_back("stop"); }

class CaseFileTest : public CaseTest
{
protected:
    CaseFileTest() : CaseTest("things.tam", Things) {}

    // Null when no object has the id, which is what the ASSERT_TRUE lines check. Failed goes
    // unread because the ids passed are well-formed constants.
    static InstanceVMT* Find(const char* ID)
    {
        bool Failed = false;
        return InstanceVMT::FindInstanceByID(TAMObjectID::ParseText(ID, Failed));
    }
    static std::string Global(const char* Name)
    {
        auto* Variable = static_cast<GlobalVarIdInfo*>(TAMGetProgram().FindDeclaration(Name)->GetIdInfo());
        return Variable->FormatValue(HVString()).GetChars();
    }
    static std::string SlotText(InstanceVMT* Object, const char* Slot)
    {
        SlotClassMemberInfo* Member = Object->GetClass()->GetSlotMember(Slot);
        // An undefined slot is reported as "?" before its value is asked for, since reading an
        // undefined value raises an error instead of giving a text.
        if (Object->IsSlotSetToUndefined(Member))
            return "?";
        const TAMTemporaryValue Value(Member->GetTAMType());
        Object->GetSlotValue(Member, Value.Get());
        return Member->GetTAMType().FormatExactValue(Value.Get()).GetChars();
    }

    // Runs the text as a file of the test's folder; the file's absolute name.
    std::string RunFile(const std::string& Name, const std::string& Text)
    {
        const std::string Path = Write(Name, Text);
        // Cleared first, so that Output holds what this run alone printed. When the stream raises
        // an error, neither the flush nor the return is reached: a caller that looks at Output
        // then has to flush itself, and builds the path from Folder.
        Output = HVString();
        ProcessTAMCommandsFromFile(HVFileName(Path.c_str()), false);
        TAMGetOutputFormatter().Flush();
        return Path;
    }

};
} // namespace

// The rich case is read and saved, that file is read into a program without objects, then over the
// existing objects, and each time the save has to match the first one exactly. Comparing saves
// with each other, not with RichCase, leaves the first save free to order and spell the commands
// its own way.
TEST_F(CaseFileTest, ACaseSavedReadAndSavedAgainIsTheSameFile)
{
    RunFile("rich.nam", RichCase);
    EXPECT_EQ(Output, "loaded\n");

    InstanceVMT* A = Find(IDA);
    InstanceVMT* B = Find(IDB);
    InstanceVMT* C = Find(IDC);
    ASSERT_TRUE(A and B and C);
    EXPECT_EQ(SlotText(B, "Name"), "He said \"hi\" {and 'bye'");
    EXPECT_EQ(SlotText(B, "Size"), "1234567");
    EXPECT_EQ(SlotText(B, "Tiny"), "1.1754944E-38");
    EXPECT_EQ(SlotText(B, "When"), "1:05:09 PM");
    // The slot's unit is m, so 2.5 km comes back as 2500 m.
    EXPECT_EQ(SlotText(B, "Length"), "2500 \"m\"");
    // In the text of a list the braces within an element stay escaped, since bare braces mark
    // where elements begin and end. A string slot on its own shows the plain brace, as Name does
    // above.
    EXPECT_EQ(SlotText(B, "Words"), "{a\\x7db\\x7bc}{x<\\x7by}{<:12\\x7d}{}");
    EXPECT_EQ(SlotText(B, "Doubled"), "3703701");
    EXPECT_EQ(SlotText(A, "Tiny"), "?");
    EXPECT_EQ(SlotText(A, "When"), "12:00:00.250 AM");
    EXPECT_EQ(SlotText(A, "Friend"), IDB);
    EXPECT_EQ(SlotText(C, "Friend"), IDC);
    EXPECT_EQ(Global("title"), "Case <1> of {3");

    const std::string First = Save("first.nam");
    // Texts that must come through a save as they were: 0012 with its formatted mark instead of
    // 12, braces left alone where they balance and written as \x7b where they do not, and the
    // all-zero id for a variable that refers to no object.
    for (const char* Saved : {"{member Size {1234567}}", "{member Size {0.1}}", "{member Tiny {1.1754944E-38}}",
                              "{member Tiny {?}}", "{member When {1:05:09 PM}}", "{member Count {0012} {formatted}}",
                              "{member Name {He said \"hi\" \\x7band 'bye'}}", "{member Name {a {balanced} name}}",
                              "{member Doubled {return Size * 3.0; (* '\\x7b' *)} {function}}",
                              "{setvar title {Case <1> of \\x7b3}}", "{setvar ratio {0.33333334}}",
                              "{setvar nobody {<:00000000:00000000:00000000:00000000:>}}"})
        EXPECT_NE(First.find(Saved), std::string::npos) << Saved << "\n" << First;

    // A program without objects reads the file and saves the same file.
    ForgetObjects();
    ASSERT_EQ(InstanceVMT::GetNumInstancesOfClasses(), 0);
    RunFile("first.nam", First);
    // The execute command is not part of the saved state, so nothing is printed this time.
    EXPECT_EQ(Output, "");
    EXPECT_EQ(Save("second.nam"), First);
    // Read over the objects that are there, it gives the same file too.
    RunFile("first.nam", First);
    EXPECT_EQ(Save("third.nam"), First);
}

TEST_F(CaseFileTest, TheBuiltInsSaveAndLoadTheCase)
{
    RunFile("rich.nam", RichCase);
    const std::string Saved = Folder + "builtin.nam";
    const std::string CurrentDirectory = HVGetCurrentDirectory().GetChars();
    // The actions use a name without a folder, so the current directory of the whole process is
    // moved to the test's folder, and moved back before the test ends.
    SetCurrentDirectoryA(Folder.c_str());
    Run("Save");
    const std::string Text = ReadFile(Saved);
    EXPECT_NE(Text.find("{setvar title {Case <1> of \\x7b3}}"), std::string::npos);
    // Changed after the save, so the title that Load prints can only come from the file.
    TAMGetProgram().SetGlobalVariable("title", "changed");
    EXPECT_EQ(Run("Load"), "Case <1> of {3\n");
    SetCurrentDirectoryA(CurrentDirectory.c_str());
    DeleteFileA(Saved.c_str());
}

TEST_F(CaseFileTest, ASaveThatFailsAnywhereLeavesThePreviousFile)
{
    RunFile("rich.nam", RichCase);
    const std::string Path = Folder + "kept.nam";
    std::ofstream(Path, std::ios::binary) << "{comment the previous case}\n";
    // A save that succeeds gives the exact length, from which the points of failure follow: for
    // 900 bytes they would be 0, 1, 300, 450 and 899, that is before the first byte, within the
    // text, and one byte short of the end.
    const std::string Complete = Save("complete.nam");
    const long Length = static_cast<long>(Complete.size());

    for (long FailAt : {0L, 1L, Length / 3, Length / 2, Length - 1})
    {
        const auto FailingFile = [FailAt](const HVFileName& NewFile) {
            return HVStreamSink(new FailingSink(HVCreateFileStreamSink(NewFile), FailAt));
        };
        EXPECT_THROW(TAMSaveStateToFile(TAMGetProgram(), HVFileName(Path.c_str()), FailingFile), HVException)
            << FailAt;
        EXPECT_EQ(ReadFile(Path), "{comment the previous case}\n") << FailAt;
    }
    // Nothing is left beside the file.
    std::set<std::string> Names;
    WIN32_FIND_DATAA Found;
    HANDLE Search = FindFirstFileA((Folder + "*").c_str(), &Found);
    do
        Names.insert(Found.cFileName);
    while (FindNextFileA(Search, &Found));
    FindClose(Search);
    // Compared as the exact set, so a partial or temporary file left by one of the five failed
    // saves makes the test fail, whatever its name.
    EXPECT_EQ(Names, (std::set<std::string>{".", "..", "complete.nam", "kept.nam", "program.gam", "rich.nam",
                                            "things.tam"}));

    // A limit of exactly the file's length must let the save through. That shows that the earlier
    // errors came from the limit, and that a successful save does replace the previous file.
    const auto WholeFile = [Length](const HVFileName& NewFile) {
        return HVStreamSink(new FailingSink(HVCreateFileStreamSink(NewFile), Length));
    };
    TAMSaveStateToFile(TAMGetProgram(), HVFileName(Path.c_str()), WholeFile);
    EXPECT_EQ(ReadFile(Path), Complete);
    DeleteFileA(Path.c_str());
    DeleteFileA((Folder + "complete.nam").c_str());
}

TEST_F(CaseFileTest, DamagedCommandsAreErrorsWithTheirFileAndLine)
{
    bool Failed = false;
    // An object of class Other has to exist beforehand for two cases: naming its id for a thing is
    // error 114, and giving it to Friend, which takes an Item, is error 123.
    Held.emplace_back(TAMGetProgram().FindClass("Other")->CreateInstanceWithID(TAMObjectID::ParseText(IDOther, Failed)));
    const std::string Thing = std::string("{instance thing ") + IDA + "\n";
    const struct
    {
        // The two texts with a byte 0 are built with an explicit length, because a string made
        // from the literal alone would end at that byte.
        std::string Text;
        long Code;
        long Line;
    } Cases[] = {
        {"x{instance", 100, 1},
        {"{}", 102, 1},
        {"{frobnicate}", 96, 1},
        {"\n{instance nothing " + std::string(IDA) + "}", 113, 2},
        {"{instance thing <1234>}", 104, 1},
        {"{instance thing " + std::string(IDOther) + "}", 114, 1},
        {Thing + "{{", 103, 2},
        {Thing + "{member}", 101, 2},
        {Thing + "{member nosuch {1}}}", 115, 2},
        {Thing + "{member describe {1}}}", 117, 2},
        {Thing + "\n{member count {abc}}}", 105, 3},
        {Thing + "{member friend {" + IDOther + "}}}", 123, 2},
        {Thing + "{member friend {<:1:2:3:4:>}}}", 112, 2},
        {Thing + "{member name {x} {bogus}}}", 97, 2},
        {Thing + "{frobnicate}}", 97, 2},
        {Thing + "{member count {5}}", 100, 2},
        {Thing + "{member count {5", 99, 2},
        {Thing + "{member doubled {\n\n   return Size *;} {function}}}", 0, 4},
        {"{setvar nosuch {1}}", 98, 1},
        {"{setvar title {x} {member}}", 97, 1},
        {"{setvar ratio {1.5x}}", 106, 1},
        {"{comment\n{unclosed}", 99, 2},
        {"{execute\n  writeln (;}", 0, 2},
        // Ids in their one form only, and no byte 0 anywhere.
        {"{instance thing <:0000000a:00000001:00000002:0000000Z:>}", 104, 1},
        {"{instance thing <:0000000a:00000001:00000002:00000003\n{member name {x}}}", 104, 1},
        {Thing + "{member friend {<: 0:0:0:1 this is not an id>}}}", 104, 2},
        {Thing + "{member others {{<:0000000a:00000001:00000002:00000003:>x}}}}", 104, 2},
        {Thing + std::string("{member name {a\0}}}", 20), 143, 2},
        {std::string("{comment a}\n\0", 13), 143, 2},
    };
    for (const auto& Case : Cases)
    {
        std::string Path;
        const ProgramError Error = ErrorOf([&] { Path = RunFile("damaged.nam", Case.Text); });
        if (Case.Code != 0)
        {
            EXPECT_EQ(Error.Code, Case.Code) << Case.Text;
        }
        EXPECT_EQ(Error.Line, Case.Line) << Case.Text;
        EXPECT_EQ(Error.File, Folder + "damaged.nam") << Case.Text;
    }
    const ProgramError Missing = ErrorOf([] { ProcessTAMCommandsFromFile(HVFileName("no such case.nam"), false); });
    EXPECT_EQ(Missing.Code, 118);
    EXPECT_NE(Missing.Title.find("no such case.nam"), std::string::npos);
}

// An instance command for an object whose members the same stream set already is refused at its id before it
// resets them. One without members may make an object first, as the sorter writes one for a cycle, and an object
// of an earlier stream is reset and defined anew.
TEST_F(CaseFileTest, AnObjectIsDefinedOnceInAStream)
{
    for (const char* ID : {IDA, IDB, IDC})
    {
        bool Failed = false;
        Held.emplace_back(TAMGetProgram().FindClass("Thing")->CreateInstanceWithID(TAMObjectID::ParseText(ID, Failed)));
    }
    const std::string A = std::string("{instance thing ") + IDA;
    RunFile("first.nam", A + " {member Name {first}} {member Count {3}}}");
    RunFile("second.nam", A + " {member Name {second}}}");
    EXPECT_EQ(SlotText(Find(IDA), "Name"), "second");
    // The second stream does not mention Count. 0 is the class default, so the instance command
    // has reset the 3.
    EXPECT_EQ(SlotText(Find(IDA), "Count"), "0");

    // B is first made without members so that C can refer to it, and B's members follow once C
    // exists. Its second command is allowed because the first set nothing.
    RunFile("cycle.nam", std::string("{instance thing ") + IDB + "}\n{instance thing " + IDC + " {member Friend {" +
                             IDB + "}}}\n{instance thing " + IDB + " {member Name {b}} {member Friend {" + IDC + "}}}");
    EXPECT_EQ(SlotText(Find(IDB), "Name"), "b");
    EXPECT_EQ(SlotText(Find(IDB), "Friend"), IDC);
    EXPECT_EQ(SlotText(Find(IDC), "Friend"), IDB);

    const std::string Defined = A + " {member Name {one}} {member Count {7}}}\n";
    const struct
    {
        std::string Text;
        long Line;
        // Columns count from 0 and point at the id. In the first case two blanks and the 16
        // characters of the command before the id give 18; in the others the command starts its
        // line, giving 16. The third case spells the id briefly and still means the same object.
        long Column;
    } Cases[] = {
        {Defined + "\n  " + A + " {member Name {two}}}", 3, 18},
        // Without members it would reset them just the same.
        {Defined + A + "}", 2, 16},
        {A + "}\n" + Defined + "{instance Thing <:a:1:2:3:>\n{member Name {three}}}", 3, 16},
    };
    for (const auto& Case : Cases)
    {
        const ProgramError Error = ErrorOf([&] { RunFile("twice.nam", Case.Text); });
        EXPECT_EQ(Error.Code, 145) << Case.Text;
        EXPECT_EQ(Error.Line, Case.Line) << Case.Text;
        EXPECT_EQ(Error.Column, Case.Column) << Case.Text;
        EXPECT_EQ(Error.File, Folder + "twice.nam");
        EXPECT_NE(Error.Title.find(std::string("Object ") + IDA + " is defined more than once."), std::string::npos)
            << Error.Title;
        // Each case sets "one" and 7 before the offending command, so these values show that the
        // refused command reset nothing.
        EXPECT_EQ(SlotText(Find(IDA), "Name"), "one") << Case.Text;
        EXPECT_EQ(SlotText(Find(IDA), "Count"), "7") << Case.Text;
    }
}

TEST_F(CaseFileTest, ACaseCutOffAnywhereAppliesExactlyTheCommandsAndMembersItHolds)
{
    // Every command and option; the objects are there already, so that what a cut file set can be seen.
    const std::string Sample = std::string("{comment a {nested} comment}\n"
                                           "{instance Thing ") + IDA + " {comment made by hand}\n"
                               "    {member Name {Sulfur {dioxide}}}\n"
                               "    {member Count {0012} {formatted}}\n"
                               "    {member Doubled {return 5.0;} {function} {comment own}}\n"
                               "    {member Friend {" + IDB + "}}\n"
                               "}\n"
                               "{setvar Title {done} {comment last}}\n"
                               "{execute writeln ('ran');}\n";
    struct Effect
    {
        const char* What;
        size_t AppliedWith;   // the length of text from which on it is applied
        std::function<bool()> IsApplied;
    };
    const auto Overridden = [](const char* Slot) {
        // Slot is copied into the returned function, which outlives this call, and the object is
        // looked up anew at each check.
        return [Slot] {
            InstanceVMT* A = Find(IDA);
            return A->IsSlotOverridden(A->GetClass()->GetSlotMember(Slot));
        };
    };
    // One past the end of the first place where Text occurs, which is the shortest length that
    // contains it. A member counts from the brace that closes its command, so a cut after
    // "dioxide}}" still leaves Name alone. Title counts from the end of its value, before its
    // comment option has been read.
    const auto After = [&](const std::string& Text) { return Sample.find(Text) + Text.size(); };
    const std::vector<Effect> Effects = {
        {"Name", After("dioxide}}}"), Overridden("Name")},
        {"Count", After("{formatted}}"), Overridden("Count")},
        {"Doubled", After("{comment own}}"), Overridden("Doubled")},
        {"Friend", After(std::string(IDB) + "}}"), Overridden("Friend")},
        {"Title", After("{done}"), [] { return Global("title") == "done"; }},
        {"execute", After("('ran');}"), [this] { return Output == "ran\n"; }},
    };
    for (const char* ID : {IDA, IDB})
    {
        bool Failed = false;
        Held.emplace_back(TAMGetProgram().FindClass("Thing")->CreateInstanceWithID(TAMObjectID::ParseText(ID, Failed)));
    }

    for (size_t Length = 0; Length <= Sample.size(); ++Length)
    {
        // The same objects serve for every length; without the reset, an override from the
        // preceding cut would look like an effect of this one.
        for (const TAMObjectHandle& Object : Held)
            Object.GetInstanceVMT()->ResetAllSlots();
        TAMGetProgram().SetGlobalVariable("title", "start");
        const std::string Cut = Sample.substr(0, Length);
        try
        {
            RunFile("cut.nam", Cut);
        }
        catch (const TAMCompilerErrorException& Error)
        {
            // A cut need not raise an error, as one between two commands leaves a valid file. If
            // it does, only these codes are accepted. Code 105, which a Count of "abc" gives, is
            // not among them, because half a value must never reach the conversion.
            static const std::set<long> CutErrors = {96, 97, 99, 100, 101, 102, 103, 104, 113, 115};
            EXPECT_TRUE(CutErrors.count(Error.GetErrorCode())) << Error.GetErrorCode() << " at " << Length;
            EXPECT_GT(Error.GetLine(), 0);
            EXPECT_EQ(Error.GetDeclarationFileName(), HVString((Folder + "cut.nam").c_str()));
        }
        TAMGetOutputFormatter().Flush();
        // Equality checks both directions: nothing may be applied too early, and nothing
        // completely read may be lost through an error further on.
        for (const Effect& E : Effects)
            EXPECT_EQ(E.IsApplied(), Length >= E.AppliedWith) << E.What << " cut at " << Length << ": " << Cut;
    }
}

TEST_F(CaseFileTest, ProgressIsShownAndClosedOnEveryWayOut)
{
    TAMProcessCommandStreamProgressStartCallback = &ProgressStart;
    TAMProcessCommandStreamProgressUpdateCallback = &ProgressUpdate;
    TAMProcessCommandStreamProgressStopCallback = &ProgressStop;
    ProgressCalls.clear();
    ProcessTAMCommandStream(" \n ", true);
    EXPECT_EQ(ProgressCalls, (std::vector<std::string>{"start", "0", "1", "stop"}));

    ProgressCalls.clear();
    // The unknown variable raises an error within the stream, yet the progress has to reach 1 and
    // be stopped.
    EXPECT_THROW(ProcessTAMCommandStream("{comment x} {setvar nosuch {1}}", true), TAMCompilerErrorException);
    EXPECT_EQ(ProgressCalls, (std::vector<std::string>{"start", "0", "part", "part", "1", "stop"}));
    // An error must not leave the caching of slot values switched off for whatever runs next.
    EXPECT_FALSE(SlotClassMemberInfo::IsCachingDisabled());

    ProgressCalls.clear();
    ProcessTAMCommandStream("{comment x}", false);
    EXPECT_TRUE(ProgressCalls.empty());
    // The callbacks are global, so they are emptied again for the tests that follow.
    TAMProcessCommandStreamProgressStartCallback = HVFunctor<void()>();
    TAMProcessCommandStreamProgressUpdateCallback = HVFunctor<void(double)>();
    TAMProcessCommandStreamProgressStopCallback = HVFunctor<void()>();
}

// Files written before texts were escaped read as they did: "?" and a text that begins with it are the undefined
// value, ids in strings are text, white space around an object's id is layout, short id fields are the same id;
// escaped texts read as the texts they stand for.
TEST_F(CaseFileTest, OldFilesReadAsTheyDidAndEscapedTextsAsWritten)
{
    // The first command makes A under its short id, so that C can refer to it; A's members come in
    // a later command with the full id. Setting everything gives all three objects a reference
    // that lasts beyond the stream, so A, B and C can be used again after the next file.
    RunFile("old.nam", std::string("{instance thing <:a:1:2:3:>}\n"
                                   "{instance thing ") + IDB + " {member Name {? not known}}}\n"
                                   "{instance thing " + IDC + "\n"
                                   "    {member Name {" + IDA + "}}\n"
                                   "    {member Friend { " + IDA + "\n}}\n"
                                   "    {member Words {{?}{" + IDB + "}{<:12}}}\n"
                                   "}\n"
                                   "{instance thing " + IDA + " {member Name {?}} {member Tiny {\n  ?  }}}\n"
                                   "{setvar title {<:1:2:3:4:>}}\n"
                                   "{setvar everything {{" + IDA + "}{" + IDB + "}{" + IDC + "}}}\n");
    InstanceVMT* A = Find(IDA);
    InstanceVMT* B = Find(IDB);
    InstanceVMT* C = Find(IDC);
    ASSERT_TRUE(A and B and C);
    EXPECT_EQ(SlotText(A, "Name"), "?");
    EXPECT_EQ(SlotText(A, "Tiny"), "?");
    EXPECT_EQ(SlotText(B, "Name"), "?");
    EXPECT_EQ(SlotText(C, "Name"), IDA);
    EXPECT_EQ(C->GetObjectSlotValue(C->GetClass()->GetSlotMember("Friend")).GetInstanceVMT(), A);
    // A string that is a complete id is written with its "<" escaped, so it does not read as a
    // reference to an object; "<:12" is no id and stays as it is.
    EXPECT_EQ(SlotText(C, "Words"), "{?}{\\x3c:0000000b:00000001:00000002:00000003:>}{<:12}");
    EXPECT_EQ(Global("title"), "<:1:2:3:4:>");

    // \x3f stands for the question mark, so A's name is the string "?abc", while a bare "?abc"
    // would be the undefined value. With formatted the text counts as typed, so C's name is
    // undefined and its source is kept as written.
    RunFile("new.nam", std::string("{instance thing ") + IDA + " {member Name {\\x3fabc}}}\n"
                       "{instance thing " + IDB + " {member Name {\\x3f}}}\n"
                       "{instance thing " + IDC + " {member Name {?abc} {formatted}}}\n");
    EXPECT_EQ(SlotText(A, "Name"), "?abc");
    EXPECT_EQ(SlotText(B, "Name"), "?");
    // A typed text means what it meant when it was typed: "?abc" typed is the undefined value.
    EXPECT_EQ(SlotText(C, "Name"), "?");
    EXPECT_EQ(C->GetSlotSourceCode(C->GetClass()->GetSlotMember("Name")), "?abc");
}

// Generated cases saved, reopened and saved again: every slot type and kind of definition (class default, value,
// undefined, typed text, own source), texts of every awkward kind, numbers at their limits, dates and times, lists
// of lists, object references and reference cycles, and global variables. Each case must reopen with equal values
// and save to the same bytes.
//
// The environment variables TAM_CASES_SEED and TAM_CASES_COUNT choose the first seed and the number of cases; the
// soak (scripts/soak-cases.sh) runs tens of thousands through them.
#include "tests/language/program/TAM_ProgramTestSupport.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/runtime/TAM_ComplexType.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_PhysicalUnits.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_TemporaryValue.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Turns a seed into a set of objects and global variables, sends them through saving and
// reopening, and compares text digests taken before and after. Model supplies the types and class
// defaults. CaseGenerator draws its choices from one random engine, creates the objects first and
// only then defines their slots and the globals. DigestCase reads the live program, not the
// generator's choices, so the same code measures the made and the reopened case. RoundTrip must
// empty the program between saving and reopening, and the test loop stops at the first seed that
// fails.
const char* const Model = R"(type Grade = oneof ('low', 'High', 'very high');
-----
class Node;
end class Node;
-----
class Item (Node);
    slot Text: string;
    slot Count: integer;
    slot Ratio: float;
    slot Speed: float "km/hr";
    slot Force: float "kg*m/s^2";
    slot Share: float "m/km";
    slot Flag: boolean;
    slot When: time;
    slot Day: date;
    slot Level: Grade;
    slot Next: Node;
    slot Words: list of string;
    slot Numbers: list of integer;
    slot Speeds: list of float "km/hr";
    slot Days: list of date;
    slot Links: list of Node;
    slot Groups: list of list of string;
end class Item;
-----
slot Item.Text: string;
    return 'plain';
end slot Item.Text;
-----
slot Item.Count: integer;
    return 1;
end slot Item.Count;
-----
slot Item.Ratio: float;
    return 0.5;
end slot Item.Ratio;
-----
slot Item.Speed: float "km/hr";
    return 1.0 "km/hr";
end slot Item.Speed;
-----
slot Item.Force: float "kg*m/s^2";
    return 2.0 "kg" * 3.0 "m" / (5.0 "s" * 5.0 "s");
end slot Item.Force;
-----
slot Item.Share: float "m/km";
    return 1.0 "m/km";
end slot Item.Share;
-----
slot Item.Flag: boolean;
    return false;
end slot Item.Flag;
-----
slot Item.When: time;
    return Now;
end slot Item.When;
-----
slot Item.Day: date;
    return Today;
end slot Item.Day;
-----
slot Item.Level: Grade;
    return 'low';
end slot Item.Level;
-----
slot Item.Next: Node;
    return ?;
end slot Item.Next;
-----
slot Item.Words: list of string;
    var None: list of string;
    return None;
end slot Item.Words;
-----
slot Item.Numbers: list of integer;
    var None: list of integer;
    return None;
end slot Item.Numbers;
-----
slot Item.Speeds: list of float "km/hr";
    var None: list of float "km/hr";
    return None;
end slot Item.Speeds;
-----
slot Item.Days: list of date;
    var None: list of date;
    return None;
end slot Item.Days;
-----
slot Item.Links: list of Node;
    var None: list of Node;
    return None;
end slot Item.Links;
-----
slot Item.Groups: list of list of string;
    var None: list of list of string;
    return None;
end slot Item.Groups;
-----
class Tag (Node);
    slot Name: string;
    slot Owner: Node;
end class Tag;
-----
slot Tag.Name: string;
    return 'tag';
end slot Tag.Name;
-----
slot Tag.Owner: Node;
    return ?;
end slot Tag.Owner;
-----
var Everything: list of Node;
-----
var Title: string;
-----
var Limit: integer;
-----
var Pace: float "km/hr";
-----
var Favourite: Node;
-----
var Chosen: list of Node;
-----
var Shelves: list of list of string;
)";

// These names are looked up in class Item, so each must match a slot in Model. A slot added to
// Model but not here keeps its class default in the generated cases.
const char* const ItemSlots[] = {"Text",  "Count", "Ratio",   "Speed",  "Force", "Share",
                                 "Flag",  "When",  "Day",     "Level",  "Next",  "Words",
                                 "Numbers", "Speeds", "Days", "Links", "Groups"};
const char* const TagSlots[] = {"Name", "Owner"};
// The global variables a case sets, Everything (which holds every object, so that a reopened case keeps them all)
// aside.
const char* const Globals[] = {"Title", "Limit", "Pace", "Favourite", "Chosen", "Shelves"};

// Pieces of texts that a case file must carry exactly.
const std::vector<std::string> TextPieces = {
    "a", " ", "?", "??", "{", "}", "{}", "\\", "\\x7b", "\\x3c", "\\x3f", "\\x00", "\\x", "'", "\"", "''",
    "<", ":", ">", "<:", "<:0000000a:00000001:00000002:00000003:>", "<:1:2:3:4:>", "<:a9c0de01:0:0:1:>",
    "(*", "*)", "//", "\n", "\r\n", "\t", std::string(1, '\0'), "\x80", "\xe9", "\xff", "RESET", "0.5", "true",
};

// One object as the digest sees it: its class name and, by slot name, the text DigestSlot made of
// each slot.
struct ObjectDigest
{
    std::string Class;
    std::map<std::string, std::string> Slots;
    bool operator==(const ObjectDigest& Other) const { return Class == Other.Class and Slots == Other.Slots; }
};

// Everything a case holds, in a form that tells every two different values apart: texts by their bytes, floats by
// their bits, objects by their ids.
struct CaseDigest
{
    // Keyed by id, so an object that reopened under another id counts as a difference even if its
    // slots are equal.
    std::map<std::string, ObjectDigest> Objects;   // by id text
    std::map<std::string, std::string> Globals;
    bool operator==(const CaseDigest& Other) const { return Objects == Other.Objects and Globals == Other.Globals; }
};

// The storage of a string, object or list value holds a pointer to a backing object, and this
// reads that pointer. Use it for those three kinds only: a number or date holds its value in
// place, and its bytes would be taken for an address.
BackingTAMObjectClass* BackingOf(void* Value)
{
    return TAMReadAt<BackingTAMObjectClass*>(Value);
}

// Picks the form by type and calls itself for list elements, so a list of lists nests its
// brackets. Two empty strings give ['','',] and an empty list gives [].
std::string DigestValue(const TAMType& Type, void* Value)
{
    if (Type.IsStringType())
    {
        // Built from the stored length, because a text may contain a zero byte and would be cut
        // short there if read as a C string.
        const HVString& Text = static_cast<StringBackingTAMObjectClass*>(BackingOf(Value))->Text;
        return "'" + std::string(Text.GetChars(), static_cast<size_t>(Text.GetLength())) + "'";
    }
    // Comparing bits separates values that == calls equal: 0.0f gives "float 0" and -0.0f gives
    // "float 2147483648".
    if (Type.IsFloatType() or Type.IsFloatWithUnitsType())
    {
        uint32_t Bits = 0;
        std::memcpy(&Bits, Value, sizeof Bits);
        return "float " + std::to_string(Bits);
    }
    // A reference is digested as the id alone, without entering the object. That is what lets the
    // digest end when objects refer to each other in a cycle; their contents are compared through
    // their own entries.
    if (Type.IsClassType())
        return static_cast<TAMObjectBackingTAMObjectClass*>(BackingOf(Value))->Object.GetObjectID().GetText().GetChars();
    if (Type.IsListType())
    {
        const TAMList& List = static_cast<TAMListBackingTAMObjectClass*>(BackingOf(Value))->List;
        const TAMType Element = Type.GetFirstTemplateParameter();
        std::string Digest = "[";
        const std::unique_ptr<TAMContainerIterator> Elements(List.GetContainerIterator());
        while (Elements->IsValid())
        {
            // GetNext writes the element into storage of the element type, so each pass supplies a
            // temporary of that type.
            const TAMTemporaryValue Each(Element);
            Elements->GetNext(Each.Get());
            Digest += DigestValue(Element, Each.Get()) + ",";
        }
        return Digest + "]";
    }
    // What is left of the Model's types is integer, boolean, time, date and the one-of type.
    return Type.FormatExactValue(Value).GetChars();
}

// The order of the tests matters: a slot left to its class or given its own source is described
// without being evaluated. The defaults of When and Day return Now and Today, so evaluating them
// could give different digests before and after reopening.
std::string DigestSlot(InstanceVMT* Object, SlotClassMemberInfo* Member)
{
    if (not Object->IsSlotOverridden(Member))
        return "default";
    if (Object->IsSlotSetToUserFunction(Member))
        return "source " + std::string(Object->GetSlotSourceCode(Member).GetChars());
    std::string Digest;
    // Typed text is recorded along with the value it led to, so a slot that reopens with the right
    // value but has lost or tidied the user's text still fails the comparison.
    if (Object->HasSlotSourceCode(Member))
    {
        const HVString Typed = Object->GetSlotSourceCode(Member);
        Digest = "typed " + std::string(Typed.GetChars(), static_cast<size_t>(Typed.GetLength())) + " as ";
    }
    // Tested before the value is read, so an undefined slot ends in "?", after its typed text if
    // it has one.
    if (Object->IsSlotSetToUndefined(Member))
        return Digest + "?";
    const TAMTemporaryValue Value(Member->GetTAMType());
    Object->GetSlotValue(Member, Value.Get());
    return Digest + DigestValue(Member->GetTAMType(), Value.Get());
}

// The name must be that of a variable declared in Model: the result of the lookup is used at once
// and cast without a check.
GlobalVarIdInfo* GetGlobal(const char* Name)
{
    return static_cast<GlobalVarIdInfo*>(TAMGetProgram().FindDeclaration(Name)->GetIdInfo());
}

// Walks all registered instances, not just those reachable from the globals. An object left over
// from an earlier case would therefore show up here, which is why RoundTrip insists on a count of
// zero first.
CaseDigest DigestCase()
{
    CaseDigest Digest;
    const HVArray<InstanceVMT*> Objects = InstanceVMT::GetRegisteredInstances();
    for (int Index = 0; Index < Objects.GetLength(); ++Index)
    {
        InstanceVMT* Object = Objects[Index];
        ObjectDigest& Entry = Digest.Objects[Object->GetID().GetText().GetChars()];
        Entry.Class = Object->GetClass()->GetName().GetChars();
        for (SlotClassMemberIterator Slots(Object->GetClass(), 1); Slots.IsValid();)
        {
            SlotClassMemberInfo* Member = Slots.GetNext();
            Entry.Slots[Member->GetName().GetChars()] = DigestSlot(Object, Member);
        }
    }
    for (const char* Name : Globals)
    {
        GlobalVarIdInfo* Variable = GetGlobal(Name);
        Digest.Globals[Name] = DigestValue(Variable->GetTAMType(), Variable->GetAddress().GetAbsoluteAddress());
    }
    return Digest;
}

// Readable form for failure messages. The maps are sorted by key, so the made and reopened texts
// list objects and slots in the same order and can be compared line by line.
std::string Describe(const CaseDigest& Digest)
{
    std::string Text;
    for (const auto& [ID, Object] : Digest.Objects)
    {
        Text += ID + " " + Object.Class + "\n";
        for (const auto& [Slot, Value] : Object.Slots)
            Text += "  " + Slot + ": " + Value + "\n";
    }
    for (const auto& [Name, Value] : Digest.Globals)
        Text += Name + " = " + Value + "\n";
    return Text;
}

// Builds one case from a seed: objects of both classes, each slot given a definition of a random kind.
class CaseGenerator
{
public:
    // The seed is the only input to the random engine. Adding, removing or reordering a draw
    // anywhere in this class changes the later choices, so a seed noted from a failure would then
    // build a different case.
    explicit CaseGenerator(uint32_t Seed) : Random(Seed) {}

    // Works in two passes: all objects exist before the first slot is defined, so a slot of the
    // first object can refer to the last. Returns a copy of the handles, which the caller keeps
    // after the generator is gone.
    std::vector<TAMObjectHandle> MakeCase()
    {
        // Gives 1 to 6 objects. It must not be 0, because PickObject draws an index below the
        // number of objects.
        const int NumObjects = 1 + Below(6);
        for (int Index = 0; Index < NumObjects; ++Index)
            Objects.emplace_back(TAMGetProgram().FindClass(Below(4) == 0 ? "Tag" : "Item")->CreateInstance());
        for (const TAMObjectHandle& Object : Objects)
        {
            if (Object.GetClassInfo() == TAMGetProgram().FindClass("Item"))
                for (const char* Slot : ItemSlots)
                    Define(Object.GetInstanceVMT(), Slot);
            else
                for (const char* Slot : TagSlots)
                    Define(Object.GetInstanceVMT(), Slot);
        }
        SetGlobal("Everything", [this](void* Value) { FillObjectList(Value, Objects); });
        for (const char* Name : Globals)
            SetGlobal(Name, [this, Name](void* Value) { Fill(GetGlobal(Name)->GetTAMType(), Value); });
        return Objects;
    }

private:
    // Gives 0 to N - 1, so N must be positive. With a draw of 17 and N = 6 the result is 5.
    int Below(int N) { return static_cast<int>(Random() % static_cast<uint32_t>(N)); }

    // Joins 0 to 6 pieces. Neighbours can form a mark that neither holds alone: "<" followed by
    // ":" gives "<:", and a backslash before "\\x7b" doubles the one that starts it.
    std::string MakeText()
    {
        std::string Text;
        for (int Count = Below(7); Count > 0; --Count)
            Text += TextPieces[static_cast<size_t>(Below(static_cast<int>(TextPieces.size())))];
        return Text;
    }

    // One draw in three takes a listed value; the others are random bit patterns, which spread
    // over the whole range of exponents. Some listed values are not exact as floats: 16777217
    // needs 25 significant bits and is held as 16777216.
    float MakeFloat()
    {
        const float Special[] = {0.0f, -0.0f, 1.0f / 3.0f, FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, -FLT_TRUE_MIN,
                                 1e-38f, 3.4e38f, 123456789.0f, 0.1f, 1e-45f, 16777217.0f, -2.5f};
        if (Below(3) == 0)
            return Special[Below(static_cast<int>(std::size(Special)))];
        // Starting from NAN makes the loop run at least once. Patterns for infinity and NaN are
        // drawn again; they are 1 in 256 of all patterns, so repeats are rare.
        float Number = NAN;
        while (not std::isfinite(Number))
        {
            const uint32_t Bits = Random();
            std::memcpy(&Number, &Bits, sizeof Number);
        }
        return Number;
    }

    // Half the draws come from the limits and their neighbours. The others reuse all 32 random
    // bits as a signed number, so 4294967295 becomes -1.
    int32_t MakeInteger()
    {
        const int32_t Special[] = {0, -1, 1, INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1, 1000000};
        return Below(2) == 0 ? Special[Below(static_cast<int>(std::size(Special)))] : static_cast<int32_t>(Random());
    }

    // Appends to the list in Value, so the caller hands in an empty one.
    void FillObjectList(void* Value, const std::vector<TAMObjectHandle>& Elements)
    {
        TAMList& List = static_cast<TAMListBackingTAMObjectClass*>(BackingOf(Value))->List;
        for (const TAMObjectHandle& Element : Elements)
        {
            // Add has no argument and takes the element pushed just before it. The push passes the
            // address of this local object, which must therefore live until Add has returned.
            TAMObjectBackingTAMObjectClass Backing(Element);
            TAMPush<BackingTAMObjectClass*>(&Backing);
            List.Add();
        }
    }

    // A random value of the type in Value, storage of the type.
    void Fill(const TAMType& Type, void* Value)
    {
        // Value must already be initialised storage: strings, objects and lists are filled through
        // the backing pointer found in it. A one-of value is written as a 32-bit index from 0, so
        // Grade gets 0, 1 or 2. For times, each of the last two arguments is multiplied by 0 or 1,
        // so about half the times have a zero there.
        if (Type.IsStringType())
            static_cast<StringBackingTAMObjectClass*>(BackingOf(Value))->Text = AsHVString(MakeText());
        else if (Type.IsFloatType() or Type.IsFloatWithUnitsType())
            TAMWriteAt(Value, MakeFloat());
        else if (Type.IsOneOfType())
            TAMWriteAt(Value, static_cast<int32_t>(Below(Type.GetNumOneOfValues())));
        else if (Type.IsIntegerType())
            TAMWriteAt(Value, MakeInteger());
        else if (Type == BooleanTAMType)
            TAMWriteAt<uint8_t>(Value, static_cast<uint8_t>(Below(2)));
        else if (Type == TimeTAMType)
            TAMWriteAt(Value, HVTime(Below(24), Below(60), Below(2) * Below(60), Below(2) * Below(1000)));
        else if (Type == DateTAMType)
        {
            // Below leaves out its upper bound, so the day number runs from the earliest legal day
            // up to, but not including, the latest.
            HVDate Date;
            Date.SetDayNumber(HVDate::EarliestLegalDayNumber +
                              Below(static_cast<int>(HVDate::LatestLegalDayNumber - HVDate::EarliestLegalDayNumber)));
            TAMWriteAt(Value, Date);
        }
        else if (Type.IsClassType())
            static_cast<TAMObjectBackingTAMObjectClass*>(BackingOf(Value))->Object = PickObject();
        else if (Type.IsListType())
        {
            // Adds 0 to 3 elements. For a list of lists, Fill calls itself with the inner type,
            // and the depth is bounded by the nesting of the type.
            TAMList& List = static_cast<TAMListBackingTAMObjectClass*>(BackingOf(Value))->List;
            const TAMType Element = Type.GetFirstTemplateParameter();
            for (int Count = Below(4); Count > 0; --Count)
            {
                // Each element is filled in a temporary of its own, then pushed, then added; Add
                // must directly follow its push.
                const TAMTemporaryValue Each(Element);
                Fill(Element, Each.Get());
                Element.PushValue(Each.Get());
                List.Add();
            }
        }
        else
            FAIL() << Type.GetName().GetChars();
    }

    // Any object of the case, itself included, so that references form cycles; now and then none.
    TAMObjectHandle PickObject()
    {
        if (Below(6) == 0)
            return TAMObjectHandle();
        return Objects[static_cast<size_t>(Below(static_cast<int>(Objects.size())))];
    }

    // Passes the length along, so zero bytes within the text survive the conversion.
    static HVString AsHVString(const std::string& Text) { return HVString(Text.data(), static_cast<int>(Text.size())); }

    // A text the user could type for a value of the type.
    std::string MakeTypedText(const TAMType& Type)
    {
        // One text in eight is a question mark, alone or with words after it, whatever the type.
        if (Below(8) == 0)
            return Below(2) == 0 ? "?" : " ? typed later";
        // The texts below have stray blanks, leading zeros or short forms on purpose. Since the
        // digest includes typed text, " 0042" has to come back with its blank and zeros, not as
        // 42.
        if (Type.IsStringType())
            return MakeText();
        if (Type.IsOneOfType())
            return Below(2) == 0 ? " High" : "very high ";
        if (Type.IsIntegerType())
            return Below(2) == 0 ? " 0042" : "-7 ";
        if (Type == BooleanTAMType)
            return Below(2) == 0 ? "T" : "false ";
        if (Type == TimeTAMType)
            return "1:05 PM";
        if (Type == DateTAMType)
            return "March 5 2003";
        if (Type.IsFloatWithUnitsType())
        {
            // The unit comes from the slot's type, so the text suits whichever unit Model gives
            // the slot. One form puts a blank between number and unit, the other none.
            const HVString Unit = Type.GetPhysicalUnit().GetName();
            return (Below(2) == 0 ? "2.50 " : "1e3") + std::string(Unit.GetChars());
        }
        // Only plain floats arrive here, because Define asks CanBeTyped first and so keeps classes
        // and lists out.
        return Below(2) == 0 ? "1.50" : " 2e-3";
    }

    // Own source of a slot of the type: constants with texts that look like ids, escapes and stray braces.
    std::string MakeSource(const TAMType& Type)
    {
        // Half the sources get a trailing comment with braces, an id look-alike and an escape
        // look-alike, which must come back as plain source text.
        const char* Comment = Below(2) == 0 ? "" : " (* } { <:0000000a:00000001:00000002:00000003:> \\x7b *)";
        if (Type.IsStringType())
            return std::string("return '<:a9c0de01:0:0:1:> {?';") + Comment;
        if (Type.IsOneOfType())
            return std::string("return 'very high';") + Comment;
        if (Type.IsIntegerType())
            return std::string("return 7;") + Comment;
        if (Type == BooleanTAMType)
            return std::string("return true;") + Comment;
        if (Type.IsFloatWithUnitsType())
            return "return 2.0 " + std::string(Type.GetPhysicalUnit().GetName().GetChars()) + ";" + Comment;
        if (Type.IsFloatType())
            return std::string("return 1.5;") + Comment;
        // Times, dates, object references and lists all return undefined, which fits any type and
        // needs no constant of that type.
        return std::string("return ?;") + Comment;
    }

    // Object references and lists get no typed text; Define gives them a source instead.
    static bool CanBeTyped(const TAMType& Type) { return not Type.IsClassType() and not Type.IsListType(); }

    void Define(InstanceVMT* Object, const char* Slot)
    {
        SlotClassMemberInfo* Member = Object->GetClass()->GetSlotMember(Slot);
        const TAMType Type = Member->GetTAMType();
        // Each number stands for one kind of definition, and 4 and 5 both reach the default
        // branch, so a random value is twice as likely as any other kind. For classes and lists, 2
        // falls through to 3, which makes a source as likely as a value. A new kind needs a larger
        // bound here.
        switch (Below(6))
        {
        case 0: break;   // the class default
        case 1: Object->SetSlotToUndefined(Member); break;
        case 2:
            if (CanBeTyped(Type))
            {
                Object->SetSlotFromText(Member, AsHVString(MakeTypedText(Type)), true, true);
                break;
            }
            [[fallthrough]];
        case 3: Object->SetSlotSourceCode(Member, AsHVString(MakeSource(Type))); break;
        default:
        {
            // SetSlot takes the value from where PushValue put it, so nothing else may be pushed
            // between the two calls.
            const TAMTemporaryValue Value(Type);
            Fill(Type, Value.Get());
            Type.PushValue(Value.Get());
            Object->SetSlot(Member, true);
        }
        }
    }

    // Fills a fresh temporary and then exchanges its bytes with the variable's storage. The
    // variable takes over the new backing object and the temporary takes the old one. Copying the
    // bytes one way would leave both pointing to the same backing object.
    template <class F> void SetGlobal(const char* Name, F FillValue)
    {
        GlobalVarIdInfo* Variable = GetGlobal(Name);
        const TAMType Type = Variable->GetTAMType();
        const TAMTemporaryValue Value(Type);
        FillValue(Value.Get());
        auto* Stored = static_cast<char*>(Variable->GetAddress().GetAbsoluteAddress());
        std::swap_ranges(Stored, Stored + Type.GetSize(), static_cast<char*>(Value.Get()));
    }

    std::mt19937 Random;
    // Filled completely before any slot or global is defined; PickObject draws from it.
    std::vector<TAMObjectHandle> Objects;
};

// An unset or empty variable gives the default. Otherwise the leading decimal digits count, so
// "12x" reads as 12 and a text without digits as 0.
uint32_t GetSetting(const char* Name, uint32_t Default)
{
    const char* Text = std::getenv(Name);
    return Text and *Text ? static_cast<uint32_t>(std::strtoul(Text, nullptr, 10)) : Default;
}

// Starts each test with Model as the program, saved under the name model.tam. Saving, forgetting
// objects and the case folder come from CaseTest.
class CaseRoundTripTest : public CaseTest
{
protected:
    CaseRoundTripTest() : CaseTest("model.tam", Model) {}

    // Makes, saves, reopens and saves again the case of the seed.
    void RoundTrip(uint32_t Seed)
    {
        // Held keeps the objects alive until ForgetObjects. The digest has to be taken before that
        // call, while they still exist.
        Held = CaseGenerator(Seed).MakeCase();
        const CaseDigest Made = DigestCase();
        const std::string First = Save("first.nam");
        ForgetObjects();
        // Without this check, objects that survived could enter the second digest and hide
        // something the file failed to carry. It also shows that reference cycles did not keep
        // objects alive.
        ASSERT_EQ(InstanceVMT::GetNumInstancesOfClasses(), 0) << "seed " << Seed;
        // An error while reading the file is caught here and not in the test loop, because the
        // line number is useful only next to the text of the saved file.
        try
        {
            ProcessTAMCommandsFromFile(HVFileName((Folder + "first.nam").c_str()), false);
        }
        catch (const TAMCompilerErrorException& Error)
        {
            FAIL() << "seed " << Seed << ": " << Error.GetTitle().GetChars() << " at line " << Error.GetLine()
                   << "\n" << First;
        }
        const CaseDigest Reopened = DigestCase();
        // The descriptions are streamed into the assertion, so they are built only when it fails,
        // which keeps long runs quick.
        ASSERT_TRUE(Reopened == Made) << "seed " << Seed << "\nmade:\n" << Describe(Made) << "reopened:\n"
                                      << Describe(Reopened) << "file:\n" << First;
        // The second save is made from the reopened objects. Equal values alone would not reveal a
        // file that changes its form each time it is saved.
        ASSERT_EQ(Save("second.nam"), First) << "seed " << Seed;
        // Leaves the program without objects, as the count check of the next seed requires.
        ForgetObjects();
    }
};
} // namespace

TEST_F(CaseRoundTripTest, GeneratedCasesReopenEqualAndSaveToTheSameBytes)
{
    const uint32_t First = GetSetting("TAM_CASES_SEED", 1);
    const uint32_t Count = GetSetting("TAM_CASES_COUNT", 200);
    // Counts by the unsigned difference, which stays right when Seed wraps: from 4294967295 with a
    // count of 3 it runs 4294967295, 0 and 1. Comparing with First + Count would stop at once
    // there.
    for (uint32_t Seed = First; Seed - First < Count; ++Seed)
    {
        // Catches what RoundTrip lets through, such as a compile error while a slot is being
        // defined, so that the failure names its seed.
        try
        {
            RoundTrip(Seed);
        }
        catch (const TAMCompilerErrorException& Error)
        {
            FAIL() << "seed " << Seed << ": " << Error.GetTitle().GetChars();
        }
        catch (const HVException& Error)
        {
            FAIL() << "seed " << Seed << ": " << Error.GetTitle().GetChars() << "\n" << Error.GetMessage().GetChars()
                   << "\n" << ReadFile(Folder + "first.nam");
        }
        // A failed ASSERT in RoundTrip only returns from RoundTrip. Without this test the loop
        // would go on to the next seed with the failed case's objects still present.
        if (HasFatalFailure())
            return;
    }
}

// The object export file and the object clipboard on a small model: the file's layout byte for byte, owned objects
// before their owners and each once, imports under new identifiers into the same and into another case, damaged and
// hostile files refused before anything is created, the file commands' dialogs and errors, and copy and paste
// between two processes through the clipboard file.
#include "tests/framework/AnsweringFileDialogs.h"
#include "tests/workbench_objects/ObjectExportTestSupport.h"

#include "workbench/TAMGUI_ObjectClipboard.h"
#include "workbench/TAMGUI_ObjectExport.h"

#include "language/runtime/TAM_CoreServices.h"

#include "lib/framework/HVF_FileNameQueryDialogBox.h"
#include "lib/gui/HVF_Hook.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const IDFirst = "<:0000aaaa:0000bbbb:0000cccc:00000001:>";
const char* const IDSecond = "<:0000aaaa:0000bbbb:0000cccc:00000002:>";
const char* const IDThird = "<:0000aaaa:0000bbbb:0000cccc:00000003:>";
const char* const IDSupplier = "<:0000aaaa:0000bbbb:0000cccc:00000004:>";

// First owns second through Inner, second owns third; first links to the supplier, which the export leaves out.
std::string NestedCase()
{
    return std::string("{instance part ") + IDThird + " {member Name {third}} {member Size {3}}}\n" +
           "{instance part " + IDSupplier + " {member Name {supplier}}}\n" + "{instance part " + IDSecond +
           " {member Name {second}} {member Inner {" + IDThird + "}}}\n" + "{instance part " + IDFirst +
           " {member Name {first}} {member Inner {" + IDSecond + "}} {member Supplier {" + IDSupplier + "}}}\n" +
           "{setvar kept {{" + IDFirst + "}{" + IDSupplier + "}}}\n";
}

std::string Int32(int32_t Value)
{
    std::string Bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        Bytes[i] = static_cast<char>(static_cast<uint32_t>(Value) >> (8 * i));
    return Bytes;
}

std::string Counted(const std::string& Text)
{
    return Int32(static_cast<int32_t>(Text.size())) + Text;
}

std::string IDBytes(const TAMObjectID& ID)
{
    std::string Bytes;
    for (int Word = 0; Word < 4; ++Word)
        Bytes += Int32(static_cast<int32_t>(ID.GetWord(Word)));
    return Bytes;
}

TAMObjectID ParseID(const char* Text)
{
    bool Failed = false;
    return TAMObjectID::ParseText(Text, Failed);
}

std::string CommandStreamOf(const TAMObjectHandle& Object)
{
    HVString Text;
    {
        HVTextStreamFormatter F(HVCreateStringStreamSink(Text));
        Object.WriteCommandStream(F);
        F.Flush();
    }
    return Text.GetChars();
}

// The fields of an export file, to compose damaged and hostile ones.
struct FileFields
{
    std::string Header = "TAMGUI Object Export File";
    int32_t Version = 1;
    std::string RootClass = "part";
    std::string RootID = IDBytes(ParseID(IDFirst));
    std::string Objects;
    // When set, stands for the counted objects text as it is.
    std::string RawObjects;
    int32_t Count = 1;
    std::string IDs = IDBytes(ParseID(IDFirst));
    // When set, the whole file instead of the fields.
    std::string Whole;

    HVString Compose() const
    {
        if (not Whole.empty())
            return HVString(Whole.data(), static_cast<int>(Whole.size()));
        const std::string Bytes =
            Counted(Header) + Int32(Version) + Counted(RootClass) + RootID +
                                  (RawObjects.empty() ? Counted(Objects) : RawObjects) + Int32(Count) + IDs;
        return HVString(Bytes.data(), static_cast<int>(Bytes.size()));
    }
};

struct Refusal
{
    std::string Title;
    std::string Message;
};

Refusal RefusalOf(const HVString& Data)
{
    try
    {
        TAMGUI_ReadObjectExportData(Data);
    }
    catch (const HVException& E)
    {
        return {E.GetTitle().GetChars(), E.GetMessage().GetChars()};
    }
    return {"", "accepted"};
}

bool StartsWith(const std::string& Text, const std::string& Prefix)
{
    return Text.compare(0, Prefix.size(), Prefix) == 0;
}

class ObjectExportTest : public PartsModelTest
{
protected:
    void SetUp() override
    {
        LoadCase(NestedCase());
        First = Find(IDFirst);
        ASSERT_FALSE(First.IsUndefined());
    }
    void TearDown() override
    {
        First.SetUndefined();
        LoadCase("{setvar kept {}}");
    }

    // Parts alive now: every import that is refused must leave this as it was.
    static int NumParts() { return PartClass()->GetNumInstances(); }

    static long Counter()
    {
        HVBinaryStreamParser Results = TAMGetProgram().ExecuteCodeFragment("__SendInteger (Counter);");
        long Value = 0;
        Results >> Value;
        return Value;
    }

    TAMObjectHandle First;
};

TEST_F(ObjectExportTest, TheFileHoldsTheLayoutsFieldsByteForByte)
{
    const HVString Data = TAMGUI_WriteObjectExportData(First);
    const std::string Bytes(Data.GetChars(), static_cast<size_t>(Data.GetLength()));

    // Owned objects stand before their owners: third, second, first; the linked supplier is not written.
    const TAMObjectHandle Second = Find(IDSecond);
    const TAMObjectHandle Third = Find(IDThird);
    const std::string Objects = CommandStreamOf(Third) + CommandStreamOf(Second) + CommandStreamOf(First);
    const std::string Expected = Counted("TAMGUI Object Export File") + Int32(1) + Counted("part") +
                                 IDBytes(First.GetObjectID()) + Counted(Objects) + Int32(3);
    ASSERT_EQ(Bytes.size(), Expected.size() + 3 * 16);
    EXPECT_EQ(Bytes.substr(0, Expected.size()), Expected);

    // The identifiers follow in no particular order, and nothing after them.
    std::set<std::string> Listed;
    for (size_t At = Expected.size(); At < Bytes.size(); At += 16)
        Listed.insert(Bytes.substr(At, 16));
    EXPECT_EQ(Listed, (std::set<std::string>{IDBytes(ParseID(IDFirst)), IDBytes(ParseID(IDSecond)),
                                             IDBytes(ParseID(IDThird))}));
    EXPECT_EQ(Objects.find(IDSupplier) != std::string::npos, true) << "the link stays a reference";
    EXPECT_EQ(Objects.find(std::string("{instance\n    part\n    ") + IDSupplier), std::string::npos);
}

TEST_F(ObjectExportTest, AnObjectReachedTwiceIsWrittenOnce)
{
    LoadCase(std::string("{instance part ") + IDFirst + " {member Parts {{" + IDSecond + "}{" + IDThird + "}{" +
             IDSecond + "}}}}");
    const HVString Data = TAMGUI_WriteObjectExportData(First);
    const std::string Bytes(Data.GetChars(), static_cast<size_t>(Data.GetLength()));
    size_t Blocks = 0;
    for (size_t At = Bytes.find("{instance"); At != std::string::npos; At = Bytes.find("{instance", At + 1))
        ++Blocks;
    // First, second (once, though listed twice) and third, which second also owns.
    EXPECT_EQ(Blocks, 3u);
}

TEST_F(ObjectExportTest, ImportsGetNewIdentifiersAndLeaveTheExportedObjectsAlone)
{
    const HVString Data = TAMGUI_WriteObjectExportData(First);
    const std::string FirstBefore = CommandStreamOf(First);
    const TAMObjectHandle A = TAMGUI_ReadObjectExportData(Data);
    const TAMObjectHandle B = TAMGUI_ReadObjectExportData(Data);

    std::set<std::string> IDs{IDFirst, IDSecond, IDThird};
    for (const TAMObjectHandle& Copy : {A, B})
    {
        ASSERT_EQ(SlotText(Copy, "Name"), "first");
        const TAMObjectHandle Second = Slot(Copy, "Inner");
        const TAMObjectHandle Third = Slot(Second, "Inner");
        EXPECT_EQ(SlotText(Second, "Name"), "second");
        EXPECT_EQ(SlotText(Third, "Name"), "third");
        EXPECT_EQ(SlotText(Third, "Size"), "3");
        // The linked supplier is the case's own.
        EXPECT_EQ(SlotText(Copy, "Supplier"), IDSupplier);
        for (const TAMObjectHandle& Object : {Copy, Second, Third})
            EXPECT_TRUE(IDs.insert(Object.GetObjectID().GetText().GetChars()).second) << "identifier used twice";
    }
    EXPECT_EQ(CommandStreamOf(First), FirstBefore);
}

TEST_F(ObjectExportTest, AnImportIntoAnotherCaseRemapsEveryIdentifier)
{
    const std::string File = ScratchFolder() + "nested.zam";
    TAMGUI_WriteObjectExportFile(First, HVFileName(File.c_str()));

    // Another case: the exported objects are gone, others stand in their place. The supplier, which the first
    // links to, is in both, as library objects are.
    First.SetUndefined();
    LoadCase("{setvar kept {}}");
    ASSERT_TRUE(Find(IDFirst).IsUndefined());
    ASSERT_TRUE(Find(IDThird).IsUndefined());
    const char* const IDOther = "<:0000aaaa:0000bbbb:0000cccc:00000009:>";
    LoadCase(std::string("{instance part ") + IDOther + " {member Name {other}}}{instance part " + IDSupplier +
             " {member Name {supplier}}}{setvar kept {{" + IDOther + "}{" + IDSupplier + "}}}");

    const TAMObjectHandle Imported = TAMGUI_ReadObjectExportFile(HVFileName(File.c_str()));
    DeleteFileA(File.c_str());
    const TAMObjectHandle Second = Slot(Imported, "Inner");
    const TAMObjectHandle Third = Slot(Second, "Inner");
    EXPECT_EQ(SlotText(Imported, "Name"), "first");
    EXPECT_EQ(SlotText(Second, "Name"), "second");
    EXPECT_EQ(SlotText(Third, "Name"), "third");
    for (const char* Old : {IDFirst, IDSecond, IDThird})
        EXPECT_TRUE(Find(Old).IsUndefined()) << Old;
    EXPECT_EQ(SlotText(Find(IDOther), "Name"), "other");
    EXPECT_EQ(SlotText(Imported, "Supplier"), IDSupplier);
}

TEST_F(ObjectExportTest, AFileCutAtAnyByteIsRefusedBeforeAnythingIsCreated)
{
    const HVString Data = TAMGUI_WriteObjectExportData(First);
    const int Before = NumParts();
    for (int Length = 0; Length < Data.GetLength(); ++Length)
    {
        const Refusal R = RefusalOf(Data.GetLeft(Length));
        EXPECT_EQ(R.Title, "Error in Object Export File") << Length;
        // Without its whole header the data is no export file at all.
        const bool WholeHeader = Length >= 4 + 25;
        EXPECT_TRUE(StartsWith(R.Message, WholeHeader ? "The object export file is damaged: "
                                                      : "This is not a valid object export file"))
            << Length << ": " << R.Message;
        EXPECT_EQ(NumParts(), Before) << Length;
    }
}

TEST_F(ObjectExportTest, DamagedAndHostileFilesAreRefusedWithAClearError)
{
    const std::string Objects = CommandStreamOf(First);
    struct Case
    {
        const char* What;
        FileFields Fields;
        const char* Title;
        const char* Message;
    };
    auto With = [&](auto Change) {
        FileFields Fields;
        Fields.Objects = Objects;
        Change(Fields);
        return Fields;
    };
    const char* const Damaged = "The object export file is damaged: ";
    FileFields Text;
    Text.Whole = "hello, this is a text file and no export file at all";
    const Case Cases[] = {
        {"a text file", Text, "Error in Object Export File", "This is not a valid object export file"},
        {"another header", With([](FileFields& F) { F.Header = "TAMGUI Object Export Filf"; }),
         "Error in Object Export File", "This is not a valid object export file"},
        {"version 2", With([](FileFields& F) { F.Version = 2; }), "Can't Read Object Export File",
         "Unsupported Object Export File Version"},
        {"a huge count", With([](FileFields& F) { F.Count = 0x7fffffff; }), "Error in Object Export File", Damaged},
        {"a negative count", With([](FileFields& F) { F.Count = -1; }), "Error in Object Export File", Damaged},
        {"a huge objects text", With([](FileFields& F) { F.RawObjects = Int32(0x7fffffff) + "{}"; }),
         "Error in Object Export File", Damaged},
        {"a byte after the identifiers", With([](FileFields& F) { F.IDs += "x"; }), "Error in Object Export File",
         Damaged},
        {"no identifiers", With([](FileFields& F) { F.Count = 0, F.IDs.clear(); }), "Error in Object Export File",
         Damaged},
        {"a root that is not listed", With([](FileFields& F) { F.IDs = IDBytes(ParseID(IDSecond)); }),
         "Error in Object Export File", Damaged},
        {"an unbalanced objects text", With([](FileFields& F) { F.Objects = "{instance part " + std::string(IDFirst); }),
         "", ""},
        {"an unknown class", With([](FileFields& F) { F.RootClass = "Gear"; }), "Error in Object Export File",
         "TAM class \"Gear\" does not exist."},
        // The import would otherwise make an empty object of the root class.
        {"a root that is listed but not held", With([](FileFields& F) { F.Objects = "{comment nothing}"; }),
         "Error in Object Export File",
         "The object export file is damaged: its root object is listed, but the exported objects do not hold it."},
        {"a root held as an object of another class", With([](FileFields& F) { F.RootClass = "Item"; }),
         "Error in Object Export File",
         "The object export file is damaged: its root object is of the class \"Item\", but the objects hold it as one "
         "of the class \"part\"."},
        // The second would reset what the first set.
        {"a root held twice",
         With([](FileFields& F) { F.Objects += std::string("{instance part ") + IDFirst + " {member Name {again}}}"; }),
         "Error in Object Export File",
         "The object export file is damaged: the exported objects hold one object twice, the second time in line "},
    };
    const int Before = NumParts();
    for (const Case& C : Cases)
    {
        const Refusal R = RefusalOf(C.Fields.Compose());
        EXPECT_NE(R.Message, "accepted") << C.What;
        if (*C.Title)
        {
            EXPECT_EQ(R.Title, C.Title) << C.What;
            EXPECT_TRUE(StartsWith(R.Message, C.Message)) << C.What << ": " << R.Message;
        }
        EXPECT_EQ(NumParts(), Before) << C.What;
    }

    // Versions below 2 are read.
    for (int32_t Version : {0, 1})
    {
        FileFields Fields = With([&](FileFields& F) { F.Version = Version; });
        EXPECT_EQ(SlotText(TAMGUI_ReadObjectExportData(Fields.Compose()), "Name"), "first") << Version;
    }
}

TEST_F(ObjectExportTest, ObjectsThatWouldRunCodeSetVariablesOrChangeTheCaseAreRefused)
{
    HVString Output;
    const HVStreamSink SavedSink = TAMGetOutputFormatter().GetSink();
    TAMSetOutputSink(HVCreateStringStreamSink(Output));
    const long CounterBefore = Counter();
    const std::string Own = std::string("{instance part ") + IDFirst + " {member Name {copy}}}";
    struct Case
    {
        const char* What;
        std::string Objects;
        const char* Message;
    };
    const Case Cases[] = {
        {"code", Own + "{execute writeln ('ran'); Bump;}", "The exported objects hold the command \"execute\"."},
        {"code first", "{execute Bump;}" + Own, "The exported objects hold the command \"execute\"."},
        {"a global variable", Own + "{setvar counter {41}}", "The exported objects hold the command \"setvar\"."},
        // The supplier is an object of the case, not listed in the file.
        {"an object of the case", Own + "{instance part " + IDSupplier + " {member Name {taken}}}",
         "The exported objects would change an object that is not part of the export."},
    };
    const int Before = NumParts();
    for (const Case& C : Cases)
    {
        FileFields Fields;
        Fields.Objects = C.Objects;
        const Refusal R = RefusalOf(Fields.Compose());
        EXPECT_EQ(R.Title, "Error in Object Export File") << C.What;
        EXPECT_TRUE(StartsWith(R.Message, C.Message)) << C.What << ": " << R.Message;
        EXPECT_EQ(NumParts(), Before) << C.What;
    }
    // A listed identifier spelt in capitals keeps its old identifier, which is the case's supplier.
    FileFields Capitals;
    Capitals.RootID = Capitals.IDs = IDBytes(ParseID(IDSupplier));
    Capitals.Objects = "{instance part <:0000AAAA:0000BBBB:0000CCCC:00000004:> {member Name {taken}}}";
    EXPECT_EQ(RefusalOf(Capitals.Compose()).Message,
              "The exported objects would change an object that is not part of the export.");

    TAMGetOutputFormatter().Flush();
    TAMSetOutputSink(SavedSink);
    EXPECT_EQ(std::string(Output.GetChars()), "");
    EXPECT_EQ(Counter(), CounterBefore);
    EXPECT_EQ(SlotText(Find(IDSupplier), "Name"), "supplier");

    // Comments are harmless.
    FileFields Fields;
    Fields.Objects = "{comment exported}" + Own;
    EXPECT_EQ(SlotText(TAMGUI_ReadObjectExportData(Fields.Compose()), "Name"), "copy");
}

TEST_F(ObjectExportTest, TheFileCommandsAskForTheFileAndNameItInTheirErrors)
{
    const std::string File = ScratchFolder() + "command.zam";
    {
        AnsweringFileDialogs Dialogs(File);
        TAMGUI_ExportObject(First);
        EXPECT_EQ(Dialogs.Title, "Enter the Name of the File to Export the Object To");
        EXPECT_EQ(std::string(TAMGUI_GetLastExportFileName().GetName().GetChars()), File);
        EXPECT_EQ(SlotText(TAMGUI_ImportObjectFromFile(), "Name"), "first");
        EXPECT_EQ(Dialogs.Title, "Enter the Name of the File to Import Object From");
    }
    {
        // A cancelled export writes nothing; a cancelled import is the caller's cancel.
        AnsweringFileDialogs Cancelling("");
        DeleteFileA(File.c_str());
        TAMGUI_ExportObject(First);
        EXPECT_FALSE(FileExists(File));
        EXPECT_THROW(TAMGUI_ImportObjectFromFile(), HVCancelCurrentOperationException);
    }
    {
        // A file whose root object is listed but not held creates nothing.
        FileFields RootNotHeld;
        RootNotHeld.Objects = "{comment nothing}";
        const HVString Data = RootNotHeld.Compose();
        WriteFile(File, std::string(Data.GetChars(), static_cast<size_t>(Data.GetLength())));
        AnsweringFileDialogs Dialogs(File);
        const int Before = NumParts();
        try
        {
            TAMGUI_ImportObjectFromFile();
            ADD_FAILURE() << "accepted";
        }
        catch (const HVException& E)
        {
            EXPECT_TRUE(StartsWith(E.GetMessage().GetChars(), "The object export file is damaged: its root object is "
                                                              "listed, but the exported objects do not hold it."))
                << E.GetMessage().GetChars();
        }
        EXPECT_EQ(NumParts(), Before);
    }

    WriteFile(File, "TAMGUI Object Export File");
    try
    {
        TAMGUI_ReadObjectExportFile(HVFileName(File.c_str()));
        ADD_FAILURE() << "accepted";
    }
    catch (const HVException& E)
    {
        const std::string Message = E.GetMessage().GetChars();
        const std::string Context =
            "\n\nThis error occurred while attempting to load the Object Export File \"" + File + "\".";
        ASSERT_GE(Message.size(), Context.size());
        EXPECT_EQ(Message.substr(Message.size() - Context.size()), Context);
    }
    DeleteFileA(File.c_str());
}

// ---- The object clipboard -----------------------------------------------------------------------------------------

// Set in the environment of the peer process that copies.
const char* const PeerVariable = "TAMGUI_OBJECT_CLIPBOARD_PEER";

class ObjectClipboardTest : public ObjectExportTest
{
protected:
    // Tells the clipboard that the application was activated, as the window procedure's raw hooks would.
    static void Activate()
    {
        TAMGUI_ObjectClipboardStage(3);
        HVFRunRawMessageHooks(HVFRawMessage{nullptr, WM_ACTIVATEAPP, TRUE, 0});
        TAMGUI_ObjectClipboardStage(9);
    }
};

TEST_F(ObjectClipboardTest, TheFileIsTheUsersOwnInTheTemporaryFolder)
{
    char Temp[MAX_PATH];
    GetTempPathA(MAX_PATH, Temp);
    const std::string Name = TAMGUI_GetObjectClipboardFileName().GetChars();
    EXPECT_TRUE(StartsWith(Name, Temp)) << Name;
    EXPECT_NE(Name, std::string(Temp) + "eoc48z48mzxkl38s.dat");
    // A random key of 32 hexadecimal digits between the fixed part and the extension.
    EXPECT_EQ(Name.size(), std::string(Temp).size() + std::string("eoc48z48mzxkl38s-.dat").size() + 32) << Name;
}

TEST_F(ObjectClipboardTest, WithoutAClipboardFilePasteGivesNothing)
{
    DeleteFileA(TAMGUI_GetObjectClipboardFileName().GetChars());
    Activate();
    EXPECT_TRUE(TAMGUI_PasteObjectFromClipboard().IsUndefined());
    EXPECT_TRUE(TAMGUI_GetClipboardObjectType() == VoidTAMType);
}

TEST_F(ObjectClipboardTest, ACopyIsPastedAtOnceInItsOwnProcessAndTellsItsClass)
{
    TAMGUI_CopyObjectToClipboard(TAMGUI_WriteObjectExportData(First));
    const TAMObjectHandle Pasted = TAMGUI_PasteObjectFromClipboard();
    EXPECT_EQ(SlotText(Slot(Slot(Pasted, "Inner"), "Inner"), "Name"), "third");
    EXPECT_NE(Pasted.GetObjectID(), First.GetObjectID());
    const TAMType Type = TAMGUI_GetClipboardObjectType();
    ASSERT_TRUE(Type.IsClassType());
    EXPECT_EQ(Type.GetClassInfo(), PartClass());

    // Data that would run code is refused on paste as on import.
    FileFields Hostile;
    Hostile.Objects = "{execute Bump;}";
    TAMGUI_CopyObjectToClipboard(Hostile.Compose());
    EXPECT_THROW(TAMGUI_PasteObjectFromClipboard(), HVException);
    DeleteFileA(TAMGUI_GetObjectClipboardFileName().GetChars());
}

// The zero identifier, under which the undefined object is registered, is in export data an object like any other:
// import and paste give it a new identifier and leave the undefined object alone. As a reference to an object
// outside the export it reads as no object.
TEST_F(ObjectClipboardTest, TheZeroIdentifierInExportDataIsAnObjectLikeAnyOther)
{
    FileFields Fields;
    Fields.RootID = Fields.IDs = IDBytes(TAMObjectID::MakeZero());
    Fields.Objects = "{instance part <:00000000:00000000:00000000:00000000:> {member Name {zero}} "
                     "{member Supplier {<:0:0:0:0:>}}}";
    for (const bool ThroughClipboard : {false, true})
    {
        if (ThroughClipboard)
            TAMGUI_CopyObjectToClipboard(Fields.Compose());
        const TAMObjectHandle Imported = ThroughClipboard ? TAMGUI_PasteObjectFromClipboard()
                                                          : TAMGUI_ReadObjectExportData(Fields.Compose());
        ASSERT_FALSE(Imported.IsUndefined()) << ThroughClipboard;
        EXPECT_NE(Imported.GetObjectID(), TAMObjectID::MakeZero());
        EXPECT_EQ(SlotText(Imported, "Name"), "zero");
        EXPECT_TRUE(Slot(Imported, "Supplier").IsUndefined());
    }
    EXPECT_EQ(InstanceVMT::FindObjectByID(TAMObjectID::MakeZero()), nullptr);
    EXPECT_EQ(TAMObjectHandle().GetClassInfo(), nullptr) << "the undefined object got a class";
    DeleteFileA(TAMGUI_GetObjectClipboardFileName().GetChars());
}

// Two processes of this program share the clipboard file: a peer process copies, this one pastes once it has been
// activated.
TEST_F(ObjectClipboardTest, AnObjectCopiedByAnotherProcessIsPastedAfterTheNextActivation)
{
    DeleteFileA(TAMGUI_GetObjectClipboardFileName().GetChars());
    Activate();
    ASSERT_TRUE(TAMGUI_ReadObjectClipboard().IsNull());

    SetEnvironmentVariableA(PeerVariable, "1");
    std::string Command =
        "\"" + ProgramFolder() + "workbench_objects_tests.exe\" --gtest_filter=ObjectClipboardPeer.*";
    STARTUPINFOA Startup{};
    Startup.cb = sizeof Startup;
    PROCESS_INFORMATION Process{};
    ASSERT_TRUE(CreateProcessA(nullptr, &Command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Startup, &Process));
    SetEnvironmentVariableA(PeerVariable, nullptr);
    WaitForSingleObject(Process.hProcess, INFINITE);
    DWORD ExitCode = 1;
    GetExitCodeProcess(Process.hProcess, &ExitCode);
    CloseHandle(Process.hThread);
    CloseHandle(Process.hProcess);
    ASSERT_EQ(ExitCode, 0u);

    // Until the activation the clipboard is what this process saw last.
    EXPECT_TRUE(TAMGUI_PasteObjectFromClipboard().IsUndefined());
    Activate();
    const TAMObjectHandle Pasted = TAMGUI_PasteObjectFromClipboard();
    ASSERT_FALSE(Pasted.IsUndefined());
    EXPECT_EQ(SlotText(Pasted, "Name"), "peer");
    EXPECT_EQ(SlotText(Slot(Pasted, "Inner"), "Name"), "first");
    EXPECT_EQ(SlotText(Slot(Slot(Pasted, "Inner"), "Inner"), "Name"), "second");
    DeleteFileA(TAMGUI_GetObjectClipboardFileName().GetChars());
}

using ObjectClipboardPeer = ObjectExportTest;

// The peer's part of the test above; it runs only in the peer process.
TEST_F(ObjectClipboardPeer, CopiesANestedObject)
{
    if (GetEnvironmentVariableA(PeerVariable, nullptr, 0) == 0)
        GTEST_SKIP() << "runs in the peer process of the clipboard test";
    const char* const IDPeer = "<:0000aaaa:0000bbbb:0000dddd:00000001:>";
    LoadCase(std::string("{instance part ") + IDPeer + " {member Name {peer}} {member Inner {" + IDFirst +
             "}}}{setvar kept {{" + IDPeer + "}}}");
    TAMGUI_CopyObjectToClipboard(TAMGUI_WriteObjectExportData(Find(IDPeer)));
}

} // namespace

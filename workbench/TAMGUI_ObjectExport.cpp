#include "workbench/TAMGUI_ObjectExport.h"

#include "workbench/TAMGUI_SlotEditor.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CurleyBracketStreamParser.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_SlotMember.h"

#include "lib/framework/HVF_FileNameQueryDialogBox.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_TextOutputFile.h"

#include <memory>
#include <vector>

const char* const TAMGUI_ObjectExportHeader = "TAMGUI Object Export File";
const char* const TAMGUI_ObjectExportExtension = "zam";

namespace {

constexpr long ExportVersion = 1;
// Four uint32 words.
constexpr long ObjectIDSize = 16;
constexpr const char* FileErrorTitle = "Error in Object Export File";

HVFileName& LastExportFileName()
{
    static HVFileName Name(HVString("ExportedObject.") + TAMGUI_ObjectExportExtension);
    return Name;
}

[[noreturn]] void ThrowFileError(const HVString& Message)
{
    throw HVException(FileErrorTitle, Message);
}

[[noreturn]] void ThrowDamaged(const HVString& What)
{
    ThrowFileError("The object export file is damaged: " + What);
}

// ---- Writing ------------------------------------------------------------------------------------------------------

// The objects that Object owns: the values of its copy slots that hold a user value, in slot display order. A slot
// whose evaluation fails is passed over.
std::vector<TAMObjectHandle> GetOwnedObjects(const TAMObjectHandle& Object)
{
    std::vector<TAMObjectHandle> Owned;
    SlotClassMemberIterator Slots(Object.GetClassInfo(), 0);
    while (Slots.IsValid())
    {
        SlotClassMemberInfo* Slot = Slots.GetNext();
        if (Slot->ObjectRef != 1 or not Object.IsSlotSetToUserValue(Slot))
            continue;
        const TAMType Type = Slot->GetTAMType();
        try
        {
            if (Type.IsClassType())
            {
                const TAMObjectHandle Value = Object.GetObjectSlotValue(Slot);
                if (not Value.IsUndefined())
                    Owned.push_back(Value);
            }
            else if (IsObjectListType(Type))
            {
                std::unique_ptr<TAMClassListIterator> List(Object.GetObjectListSlotValue(Slot));
                if (not List)
                    continue;
                for (List->Restart(); List->IsValid();)
                {
                    const TAMObjectHandle Element(List->GetNext());
                    if (not Element.IsUndefined())
                        Owned.push_back(Element);
                }
            }
        }
        catch (const HVException&)
        {
        }
    }
    return Owned;
}

// Appends the command stream of Root and of every object it owns, owners after what they own, each object once. A
// walk with its own stack, since a case can chain copy slots as deep as it likes.
void CollectObjects(const TAMObjectHandle& Root, HVSet<TAMObjectID>& Visited, HVTextStreamFormatter& Text)
{
    struct Pending
    {
        TAMObjectHandle Object;
        std::vector<TAMObjectHandle> Owned;
        size_t Next = 0;
    };
    std::vector<Pending> Stack;
    auto Visit = [&](const TAMObjectHandle& Object) {
        if (not Visited.InsertOrReplace(Object.GetObjectID()))
            Stack.push_back(Pending{Object, GetOwnedObjects(Object)});
    };
    Visit(Root);
    while (not Stack.empty())
    {
        Pending& Top = Stack.back();
        if (Top.Next < Top.Owned.size())
        {
            const TAMObjectHandle Owned = Top.Owned[Top.Next++];
            Visit(Owned);
            continue;
        }
        Top.Object.WriteCommandStream(Text);
        Stack.pop_back();
    }
}

// ---- Reading ------------------------------------------------------------------------------------------------------

// The fields of an export file, read and checked against the bytes that hold them.
struct ExportContents
{
    HVString RootClassName;
    TAMObjectID RootID;
    HVString ObjectsText;
    std::vector<TAMObjectID> IDs;
};

// Reads the fields one by one, each only when the data still holds it, so that a damaged file is named as such and
// no count of the file sizes anything before it is checked.
class ExportDataReader
{
public:
    explicit ExportDataReader(const HVString& Data) : Source(HVCreateStringStreamSource(Data)), Parser(Source) {}

    long GetBytesLeft() const { return Source->GetSize() - Source->GetPosition(); }

    long ReadInteger(const char* Field)
    {
        Require(4, Field);
        long Value = 0;
        Parser >> Value;
        return Value;
    }

    HVString ReadString(const char* Field)
    {
        const long Count = ReadInteger(Field);
        if (Count < 0 or Count > GetBytesLeft())
            ThrowDamaged(HVString("it ends before its ") + Field + ".");
        // The parser reads the count again and checks it against the data once more.
        Source->Seek(-4, 1);
        HVString Text;
        Parser >> Text;
        return Text;
    }

    // Reads a string when it is Expected; false, with the position anywhere, when the data holds anything else.
    bool ReadExpectedString(const HVString& Expected)
    {
        if (GetBytesLeft() < 4)
            return false;
        long Count = 0;
        Parser >> Count;
        if (Count != Expected.GetLength() or Count > GetBytesLeft())
            return false;
        Source->Seek(-4, 1);
        HVString Text;
        Parser >> Text;
        return Text == Expected;
    }

    TAMObjectID ReadObjectID(const char* Field)
    {
        Require(ObjectIDSize, Field);
        TAMObjectID ID = TAMObjectID::MakeZero();
        Parser >> ID;
        return ID;
    }

private:
    void Require(long NumBytes, const char* Field) const
    {
        if (GetBytesLeft() < NumBytes)
            ThrowDamaged(HVString("it ends before its ") + Field + ".");
    }

    HVSeekableStreamSource Source;
    HVBinaryStreamParser Parser;
};

// The header and version, which every reader checks first and in this order.
void ReadHeaderAndVersion(ExportDataReader& Reader)
{
    if (not Reader.ReadExpectedString(TAMGUI_ObjectExportHeader))
        ThrowFileError("This is not a valid object export file");
    if (Reader.ReadInteger("version") >= 2)
        throw HVException("Can't Read Object Export File", "Unsupported Object Export File Version");
}

ExportContents ReadExportContents(const HVString& Data)
{
    ExportDataReader Reader(Data);
    ReadHeaderAndVersion(Reader);
    ExportContents Contents;
    Contents.RootClassName = Reader.ReadString("root class name");
    Contents.RootID = Reader.ReadObjectID("root identifier");
    Contents.ObjectsText = Reader.ReadString("objects");
    const long Count = Reader.ReadInteger("number of objects");
    const long Left = Reader.GetBytesLeft();
    if (Count < 0 or Count > Left / ObjectIDSize)
        ThrowDamaged("it lists " + HVString(std::to_string(Count).c_str()) + " objects but holds the identifiers of " +
                     std::to_string(Left / ObjectIDSize).c_str() + ".");
    Contents.IDs.reserve(static_cast<size_t>(Count));
    for (long i = 0; i < Count; ++i)
        Contents.IDs.push_back(Reader.ReadObjectID("identifiers"));
    if (Reader.GetBytesLeft() != 0)
        ThrowDamaged("data follows its last identifier.");
    return Contents;
}

void CheckRootIsListed(const ExportContents& Contents)
{
    for (const TAMObjectID& ID : Contents.IDs)
        if (ID == Contents.RootID)
            return;
    ThrowDamaged("its root object is not among the exported objects.");
}

// Gives every listed object a fresh identifier, in the objects text and in the root identifier; returns the fresh
// identifiers.
HVSet<TAMObjectID> GiveNewIdentifiers(ExportContents& Contents)
{
    HVMap<HVString, HVString> NewTexts(static_cast<int>(Contents.IDs.size()) + 1);
    HVSet<TAMObjectID> NewIDs(static_cast<int>(Contents.IDs.size()) + 1);
    for (const TAMObjectID& ID : Contents.IDs)
    {
        const TAMObjectID NewID;
        NewTexts.InsertOrReplace(ID.GetText(), NewID.GetText());
        NewIDs.InsertOrReplace(NewID);
    }

    HVString RootText;
    NewTexts.GetValue(Contents.RootID.GetText(), RootText);
    bool Failed = false;
    Contents.RootID = TAMObjectID::ParseText(RootText, Failed);
    HVAssertText(not Failed, "not Failed");

    // Every identifier text has the length of a fresh one, so the text is rewritten in place.
    HVString& Text = Contents.ObjectsText;
    const int Length = TAMObjectID().GetText().GetLength();
    Text.MakeUnique();
    HVString NewText;
    for (int i = 0; i + Length <= Text.GetLength(); ++i)
    {
        if (Text[i] != '<' or Text[i + 1] != ':')
            continue;
        if (not NewTexts.Lookup(HVString(Text.GetChars() + i, Length), NewText))
            continue;
        for (int k = 0; k < Length; ++k)
            Text[i + k] = NewText[k];
        i += Length - 1;
    }
    return NewIDs;
}

// The objects text, with its new identifiers, may only create and fill the objects of the export, each once as the
// writer writes them: a command that runs code or sets a global variable, an object block of any other identifier
// (one of the case, or a listed one spelt so that it kept its old identifier), or a second block of one object,
// which would reset what the first set, is refused before anything is processed. The root object must be one of
// its blocks, of the root class: an import would otherwise make an empty object of its own. Errors of its form are
// the tokenizer's, so a damaged text also stops here.
void CheckObjectsText(const ExportContents& Contents, const HVSet<TAMObjectID>& NewIDs)
{
    bool RootDefined = false;
    HVSet<TAMObjectID> Held(static_cast<int>(Contents.IDs.size()) + 1);
    TAMCurleyBracketStreamParser Tokenizer(HVCreateStringStreamSource(Contents.ObjectsText));
    while (Tokenizer.BeginCommand())
    {
        const HVString Command = Tokenizer.ReadIdentifier();
        if (Command == "comment")
        {
            Tokenizer.SkipBlock();
            continue;
        }
        if (Command != "instance")
            ThrowFileError("The exported objects hold the command \"" + Command +
                           "\". An import only creates objects: it never runs code or sets global variables.");
        const HVString ClassName = Tokenizer.ReadIdentifier();
        Tokenizer.SkipWhitespace();
        const int Line = Tokenizer.GetLine();
        const TAMObjectID ID = Tokenizer.ReadGUID();
        if (not NewIDs.ContainsKey(ID))
            ThrowFileError("The exported objects would change an object that is not part of the export.");
        if (Held.InsertOrReplace(ID))
            ThrowDamaged("the exported objects hold one object twice, the second time in line " +
                         HVString(std::to_string(Line).c_str()) + ".");
        if (ID == Contents.RootID)
        {
            if (ClassName.Compare(Contents.RootClassName, true) != 0)
                ThrowDamaged("its root object is of the class \"" + Contents.RootClassName +
                             "\", but the objects hold it as one of the class \"" + ClassName + "\".");
            RootDefined = true;
        }
        Tokenizer.SkipBlock();
    }
    if (not RootDefined)
        ThrowDamaged("its root object is listed, but the exported objects do not hold it.");
}

void SetUpFileDialog(HVFFileNameQueryDialogBox& Dialog, int Query, const char* Title)
{
    Dialog.SetQueryType(Query);
    Dialog.SetFileName(LastExportFileName());
    Dialog.AddFilter("TAMGUI Object Export Format", TAMGUI_ObjectExportExtension, nullptr, true);
    Dialog.SetTitle(Title);
    Dialog.SetDefaultExtension(TAMGUI_ObjectExportExtension);
}

} // namespace

HVString TAMGUI_WriteObjectExportData(const TAMObjectHandle& Root)
{
    HVAssertText(not Root.IsUndefined(), "not Root.IsUndefined()");
    HVSet<TAMObjectID> Visited(401);
    HVString ObjectsText;
    {
        HVTextStreamFormatter Text(HVCreateStringStreamSink(ObjectsText));
        CollectObjects(Root, Visited, Text);
        Text.Flush();
    }

    HVString Data;
    HVBinaryStreamFormatter F(HVCreateStringStreamSink(Data));
    F << HVString(TAMGUI_ObjectExportHeader) << ExportVersion << Root.GetClassInfo()->GetName() << Root.GetObjectID();
    F << ObjectsText;
    long Count = 0;
    for (auto ID = Visited.GetKeyIterator(); ID.IsValid(); ID.Advance())
        ++Count;
    F << Count;
    for (auto ID = Visited.GetKeyIterator(); ID.IsValid(); ID.Advance())
        F << *ID;
    F.Flush();
    return Data;
}

TAMObjectHandle TAMGUI_ReadObjectExportData(const HVString& Data)
{
    ExportContents Contents = ReadExportContents(Data);
    CheckRootIsListed(Contents);
    const HVSet<TAMObjectID> NewIDs = GiveNewIdentifiers(Contents);
    TAMClassInfo* RootClass = TAMGetProgram().LookupClass(Contents.RootClassName);
    if (not RootClass)
        ThrowFileError("TAM class \"" + Contents.RootClassName + "\" does not exist.");
    CheckObjectsText(Contents, NewIDs);
    InstanceVMT* Root = InstanceVMT::FindInstanceByID(Contents.RootID);
    const TAMObjectHandle RootObject(Root ? Root : RootClass->CreateInstanceWithID(Contents.RootID));
    ProcessTAMCommandStream(Contents.ObjectsText, false);
    return RootObject;
}

bool TAMGUI_PeekObjectExportRootClass(const HVString& Data, HVString& RootClassName)
{
    try
    {
        ExportDataReader Reader(Data);
        ReadHeaderAndVersion(Reader);
        RootClassName = Reader.ReadString("root class name");
        return true;
    }
    catch (const HVException&)
    {
        return false;
    }
}

void TAMGUI_WriteObjectExportFile(const TAMObjectHandle& Object, const HVFileName& Name)
{
    HVWriteFileContents(TAMGUI_WriteObjectExportData(Object), Name);
}

TAMObjectHandle TAMGUI_ReadObjectExportFile(const HVFileName& Name)
{
    try
    {
        return TAMGUI_ReadObjectExportData(HVReadFileContents(Name));
    }
    catch (HVException& Error)
    {
        Error.AppendMessage("This error occurred while attempting to load the Object Export File \"" + Name.GetName() +
                            "\".");
        throw;
    }
}

void TAMGUI_ExportObjectToFile(const HVString& Data)
{
    HVFFileNameQueryDialogBox Dialog;
    SetUpFileDialog(Dialog, HVFFileNameQueryDialogBox::qtSave, "Enter the Name of the File to Export the Object To");
    Dialog.SetOverwritePrompt(true);
    try
    {
        Dialog.Open();
    }
    catch (const HVCancelCurrentOperationException&)
    {
        return;
    }
    LastExportFileName() = Dialog.GetFileName();
    HVWriteFileContents(Data, Dialog.GetFileName());
}

void TAMGUI_ExportObject(const TAMObjectHandle& Object)
{
    TAMGUI_ExportObjectToFile(TAMGUI_WriteObjectExportData(Object));
}

TAMObjectHandle TAMGUI_ImportObjectFromFile()
{
    HVFFileNameQueryDialogBox Dialog;
    SetUpFileDialog(Dialog, HVFFileNameQueryDialogBox::qtOpen, "Enter the Name of the File to Import Object From");
    Dialog.SetFileMustExist(true);
    Dialog.Open();
    LastExportFileName() = Dialog.GetFileName();
    return TAMGUI_ReadObjectExportFile(Dialog.GetFileName());
}

const HVFileName& TAMGUI_GetLastExportFileName()
{
    return LastExportFileName();
}

/*
 * Keeps one process-wide copy of the exported object text in step with a file in the temporary
 * folder. A copy stores the text in memory and writes the file. Paste and the type query both go
 * through the read function, which checks the file only while a changed flag is set. That flag
 * starts set, and the raw message hook installed at stage 3 sets it again through the note
 * function.
 */
#include "workbench/TAMGUI_ObjectClipboard.h"

#include "workbench/TAMGUI_ObjectExport.h"

#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_ClassType.h"

#include "lib/gui/HVF_Hook.h"

#include "lib/core/HV_DateAndTime.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/core/HV_Win32.h"

#include <ntsecapi.h>

namespace {

// Where the user's clipboard file name key is kept.
constexpr const char* KeyFolder = "Software\\TAMGUI\\Object Clipboard";
constexpr const char* KeyValue = "File Name Key";
constexpr int KeyBytes = 16;
constexpr int KeyLength = 2 * KeyBytes;

// ClipboardData is the content last copied or read here, and ClipboardFileTime is the modification
// time seen at the last check that found a new one. The flag starts true so that the first read
// looks for a file left by another process.
struct ClipboardState
{
    HVString ClipboardData;
    HVPointInTime ClipboardFileTime;
    bool ClipboardMayHaveChanged = true;
    HVFHookID RawHookCallbackID = nullptr;
    HVString FileName;
};

// The local static is constructed on the first call, so callers don't depend on the initialization
// order of globals.
ClipboardState& GetState()
{
    static ClipboardState State;
    return State;
}

// Accepts exactly 32 lowercase hex digits, the form MakeRandomKey produces. If the two disagreed,
// a stored key would be rejected and replaced on the next run, and the file name would change.
bool IsFileNameKey(const HVString& Key)
{
    if (Key.GetLength() != KeyLength)
        return false;
    for (int i = 0; i < KeyLength; ++i)
        if (not((Key[i] >= '0' and Key[i] <= '9') or (Key[i] >= 'a' and Key[i] <= 'f')))
            return false;
    return true;
}

HVString MakeRandomKey()
{
    unsigned char Bytes[KeyBytes];
    if (not RtlGenRandom(Bytes, sizeof Bytes))
        throw HVException("Object Clipboard", "The system gave no random numbers for the name of the clipboard file.");
    static const char Digits[] = "0123456789abcdef";
    HVString Key;
    for (unsigned char Byte : Bytes)
    {
        // The high half comes first: the byte 0xA7 gives "a7", so 16 bytes give 32 digits.
        Key += Digits[Byte >> 4];
        Key += Digits[Byte & 15];
    }
    return Key;
}

// The user's key: read from the registry, or made and stored there on first use. A registry that cannot be used
// leaves a key of this run, so the clipboard still works within the process.
HVString GetFileNameKey()
{
    HKEY Folder = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyFolder, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &Folder,
                        nullptr) != ERROR_SUCCESS)
        return MakeRandomKey();
    // 33 bytes: the 32 digits and the terminating zero, which the stored size includes. A longer
    // value makes the query fail, and a shorter one fails the size test; either way Key stays
    // empty and is replaced below.
    char Text[KeyLength + 1] = {};
    DWORD Type = 0;
    DWORD Size = sizeof Text;
    HVString Key;
    if (RegQueryValueExA(Folder, KeyValue, nullptr, &Type, reinterpret_cast<BYTE*>(Text), &Size) == ERROR_SUCCESS and
        Type == REG_SZ and Size == sizeof Text)
        Key = HVString(Text, KeyLength);
    if (not IsFileNameKey(Key))
    {
        Key = MakeRandomKey();
        RegSetValueExA(Folder, KeyValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(Key.GetChars()), KeyLength + 1);
    }
    RegCloseKey(Folder);
    return Key;
}

void WatchActivation(const HVFRawMessage& Message, bool& /*Consumed*/)
{
    if (Message.Message == WM_ACTIVATEAPP)
        TAMGUI_NoteObjectClipboardMayHaveChanged();
}

} // namespace

const HVString& TAMGUI_GetObjectClipboardFileName()
{
    ClipboardState& State = GetState();
    // Keeping the name also matters when the registry can't be used: a second call would otherwise
    // draw another random key and name another file.
    if (State.FileName.IsNull())
        State.FileName = HVGetTempDirectory() + "eoc48z48mzxkl38s-" + GetFileNameKey() + ".dat";
    return State.FileName;
}

void TAMGUI_NoteObjectClipboardMayHaveChanged()
{
    GetState().ClipboardMayHaveChanged = true;
}

void TAMGUI_CopyObjectToClipboard(const HVString& Data)
{
    GetState().ClipboardData = Data;
    HVWriteFileContents(Data, TAMGUI_GetObjectClipboardFileName());
}

HVString TAMGUI_ReadObjectClipboard()
{
    ClipboardState& State = GetState();
    if (State.ClipboardMayHaveChanged)
    {
        // Cleared before the file is examined, so later reads return the text in memory until the
        // next activation message.
        State.ClipboardMayHaveChanged = false;
        const HVString& Name = TAMGUI_GetObjectClipboardFileName();
        if (HVDoesFileExist(Name))
        {
            const HVPointInTime Time = HVGetFileModificationTime(Name, HVFileTimeUTC);
            // Tests for a different time, not a later one, so a file replaced by an older one is
            // read too.
            if (not(Time == State.ClipboardFileTime))
            {
                State.ClipboardFileTime = Time;
                // An empty file cannot be read as a whole: it holds no object.
                State.ClipboardData = HVIsFileReadable(Name) ? HVReadFileContents(Name) : HVString();
            }
        }
        else
        {
            State.ClipboardData = HVString();
            // Forgetting the time makes a file that reappears count as new, even with its former
            // time.
            State.ClipboardFileTime = HVPointInTime();
        }
    }
    return State.ClipboardData;
}

TAMObjectHandle TAMGUI_PasteObjectFromClipboard()
{
    const HVString Data = TAMGUI_ReadObjectClipboard();
    if (Data.IsNull())
        return TAMObjectHandle();
    try
    {
        return TAMGUI_ReadObjectExportData(Data);
    }
    catch (HVException& Error)
    {
        Error.AppendMessage("This error occurred while attempting to paste the object on the object clipboard.");
        throw;
    }
}

// Peeks only at the header, version and root class name, so asking for the type creates no
// objects. An HVException on the way, such as from reading the file, gives the Void type.
TAMType TAMGUI_GetClipboardObjectType()
{
    try
    {
        const HVString Data = TAMGUI_ReadObjectClipboard();
        HVString ClassName;
        if (Data.IsNotNull() and TAMGUI_PeekObjectExportRootClass(Data, ClassName))
            if (TAMClassInfo* Class = TAMGetProgram().FindClass(ClassName))
                return ClassTAMType(Class);
    }
    catch (const HVException&)
    {
    }
    return VoidTAMType;
}

void TAMGUI_ObjectClipboardStage(unsigned Stage)
{
    ClipboardState& State = GetState();
    if (Stage == 3)
    {
        HVAssertText(State.RawHookCallbackID == nullptr, "RawHookCallbackID == 0");
        State.RawHookCallbackID = HVFInstallRawMessageHook(HVFRawMessageHookCallback(&WatchActivation));
    }
    else if (Stage == 9 and State.RawHookCallbackID)
    {
        HVFRemoveRawMessageHook(State.RawHookCallbackID);
        // Clearing the ID makes a repeated stage 9 do nothing and lets stage 3 pass its assertion
        // again.
        State.RawHookCallbackID = nullptr;
    }
}

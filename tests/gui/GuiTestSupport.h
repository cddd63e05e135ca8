// Helpers of the GUI foundation tests: a glyph that records every handler call made on it, and that can be told to
// handle messages in one pass; and a way to place glyphs, which normally only layout does.
#pragma once

#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_Message.h"

#include <functional>
#include <string>
#include <vector>

// The calls made on recording glyphs, in order, each written as the glyph's name, the handler's short name and
// the pass: "A Command 1", "B Command 2".
class CallLog
{
public:
    void Add(const std::string& Entry) { Entries.push_back(Entry); }
    void Clear() { Entries.clear(); }
    const std::vector<std::string>& GetEntries() const { return Entries; }

    // The glyph names and passes only, separated by blanks: "A1 B1 B2 A2".
    std::string Trail() const
    {
        std::string Result;
        for (const std::string& Entry : Entries)
        {
            const size_t First = Entry.find(' ');
            const size_t Last = Entry.rfind(' ');
            if (not Result.empty())
                Result += ' ';
            Result += Entry.substr(0, First) + Entry.substr(Last + 1);
        }
        return Result;
    }

private:
    std::vector<std::string> Entries;
};

class RecordingGlyph : public Glyph
{
public:
    RecordingGlyph(const std::string& aName, CallLog& aLog) : Name(aName), Log(aLog) {}

    // Handle every message in this pass (1 first, 2 second, 0 never).
    int HandleInPass = 0;
    // Called on every visit after the record, before the glyph handles; may act on the message.
    std::function<void(HVFMessage&, bool)> OnVisit;

    const std::string& GetName() const { return Name; }

    // Places the glyph at a box in window coordinates, as a container's layout would.
    void Place(int X, int Y, int Width, int Height) { BoundingBox = HVFRectangle(X, Y, Width, Height); }
    // Sets a computed desired size.
    void SetDesiredSize(const HVFDesiredSize& Size) { DesiredSize = Size; }
    const HVFDesiredSize& GetRawDesiredSize() const { return DesiredSize; }

    void HandleCommandMessage(HVFCommandMessage& M, bool Phase) override { Visit("Command", M, Phase); }
    void HandleNotificationMessage(HVFNotificationMessage& M, bool Phase) override { Visit("Notification", M, Phase); }
    void HandleUpdateMessage(HVFUpdateMessage& M, bool Phase) override { Visit("Update", M, Phase); }
    void HandleGenericMessage(HVFGenericMessage& M, bool Phase) override { Visit("Generic", M, Phase); }
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& M, bool Phase) override { Visit("LeftDown", M, Phase); }
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& M, bool Phase) override
    {
        Visit("LeftDoubleClick", M, Phase);
    }
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& M, bool Phase) override { Visit("LeftUp", M, Phase); }
    void HandleRightDownMouseMessage(HVFRightDownMouseMessage& M, bool Phase) override
    {
        Visit("RightDown", M, Phase);
    }
    void HandleRightDoubleClickMouseMessage(HVFRightDoubleClickMouseMessage& M, bool Phase) override
    {
        Visit("RightDoubleClick", M, Phase);
    }
    void HandleRightUpMouseMessage(HVFRightUpMouseMessage& M, bool Phase) override { Visit("RightUp", M, Phase); }
    void HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& M, bool Phase) override
    {
        Visit("MiddleDown", M, Phase);
    }
    void HandleMiddleDoubleClickMouseMessage(HVFMiddleDoubleClickMouseMessage& M, bool Phase) override
    {
        Visit("MiddleDoubleClick", M, Phase);
    }
    void HandleMiddleUpMouseMessage(HVFMiddleUpMouseMessage& M, bool Phase) override { Visit("MiddleUp", M, Phase); }
    void HandleWheelMouseMessage(HVFWheelMouseMessage& M, bool Phase) override { Visit("Wheel", M, Phase); }
    void HandleMoveMouseMessage(HVFMoveMouseMessage& M, bool Phase) override { Visit("MoveMouse", M, Phase); }
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& M, bool Phase) override
    {
        Visit("SetCursor", M, Phase);
    }
    void HandleFocusChangeMessage(HVFFocusChangeMessage& M, bool Phase) override { Visit("FocusChange", M, Phase); }
    void HandleDownKeyMessage(HVFDownKeyMessage& M, bool Phase) override { Visit("DownKey", M, Phase); }
    void HandleUpKeyMessage(HVFUpKeyMessage& M, bool Phase) override { Visit("UpKey", M, Phase); }
    void HandleHelpMessage(HVFHelpMessage& M, bool Phase) override
    {
        Glyph::HandleHelpMessage(M, Phase);
        Visit("Help", M, Phase);
    }

private:
    void Visit(const char* Handler, HVFMessage& M, bool Phase)
    {
        Log.Add(Name + " " + Handler + " " + (Phase ? "2" : "1"));
        if (OnVisit)
            OnVisit(M, Phase);
        if (not M.IsHandled() and HandleInPass == (Phase ? 2 : 1))
            M.SetHandled();
    }

    std::string Name;
    CallLog& Log;
};

// A tree of recording glyphs that owns its root.
class RecordingTree
{
public:
    explicit RecordingTree(const std::string& RootName = "R") : Root(new RecordingGlyph(RootName, Log)) {}
    RecordingTree(const RecordingTree&) = delete;
    RecordingTree& operator=(const RecordingTree&) = delete;
    ~RecordingTree() { delete Root; }

    // A new recording glyph added at the tail of Parent's children.
    RecordingGlyph* Add(Glyph* Parent, const std::string& Name)
    {
        RecordingGlyph* Child = new RecordingGlyph(Name, Log);
        Parent->AddChild(Child, true);
        return Child;
    }

    CallLog Log;
    RecordingGlyph* Root;
};

// The names of Parent's children in sibling order, separated by blanks.
inline std::string ChildNames(const Glyph* Parent)
{
    std::string Result;
    for (const Glyph* Child = Parent->GetFirstChild(); Child; Child = Child->GetNextSibling())
    {
        if (not Result.empty())
            Result += ' ';
        Result += static_cast<const RecordingGlyph*>(Child)->GetName();
    }
    return Result;
}

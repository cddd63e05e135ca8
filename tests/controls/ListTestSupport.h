// Helpers of the list tests: rows of a fixed size (so that geometry does not depend on fonts), optionally making
// their children on demand; trees written as outlines; the visible rows written as text; and a host that records
// the list's notifications.
#pragma once

#include "lib/controls/HVF_CheckboxAndStringElement.h"
#include "lib/controls/HVF_ListGlyph.h"

#include "lib/gui/HVF_Canvas.h"

#include "tests/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// 10 pixels wide per character of its name and 16 high. With OnDemand > 0 it makes that many children the first
// time it is opened, named "NAME.1", "NAME.2", ..., each making OnDemand - 1 of its own.
class TestElement : public HVFStringListGlyphElement
{
public:
    explicit TestElement(const std::string& aName, int anOnDemand = 0, int* aDestroyCount = nullptr)
        : Name(aName), OnDemand(anOnDemand), DestroyCount(aDestroyCount)
    {
    }
    ~TestElement() override
    {
        if (DestroyCount)
            ++*DestroyCount;
    }

    HVString GetText() override { return Name.c_str(); }
    int GetWidth() override { return 10 * static_cast<int>(Name.size()); }
    int GetHeight() override { return Height; }
    bool HasChildren() override { return OnDemand > 0 or HVFListGlyphElement::HasChildren(); }
    void Cust_CreateChildren() override
    {
        ++CreateCalls;
        for (int I = 1; I <= OnDemand; ++I)
            AddChild(new TestElement(Name + "." + std::to_string(I), OnDemand - 1, DestroyCount));
    }
    void Cust_BeginDrag() override { ++BeginDragCalls; }

    std::string Name;
    int OnDemand;
    int* DestroyCount;
    int Height = 16;
    int CreateCalls = 0;
    int BeginDragCalls = 0;
};

inline std::string NameOf(HVFListGlyphElement* E)
{
    return E ? static_cast<TestElement*>(E)->Name : "null";
}

// Adds an outline such as "A(B C(D E)) F": names separated by blanks, children in parentheses after their parent.
inline void AddOutline(ListGlyph& List, const std::string& Outline)
{
    std::vector<HVFListGlyphElement*> Parents;
    HVFListGlyphElement* Previous = nullptr;
    std::string Name;
    const auto Flush = [&] {
        if (Name.empty())
            return;
        auto* E = new TestElement(Name);
        if (Parents.empty())
            List.AddElement(E);
        else
            List.AddChildElement(Parents.back(), E);
        Previous = E;
        Name.clear();
    };
    for (char C : Outline + " ")
    {
        if (C == '(')
        {
            Flush();
            Parents.push_back(Previous);
        }
        else if (C == ')')
        {
            Flush();
            Parents.pop_back();
        }
        else if (C == ' ')
            Flush();
        else
            Name += C;
    }
}

// The element of that name, open or not, or null.
inline TestElement* Find(ListGlyph& List, const std::string& Name)
{
    for (HVFListGlyphElement* E = List.GetFirstElement(); E; E = List.GetNextElement(E, ListGlyph::stAll))
        if (NameOf(E) == Name)
            return static_cast<TestElement*>(E);
    return nullptr;
}

// The visible rows in order: ">" marks the focus row, "*" a selected element, "+" a closed element with children
// and "-" an open one: ">A-* B+ C".
inline std::string Rows(ListGlyph& List)
{
    std::string Result;
    int Index = 0;
    for (HVFListGlyphElement* E = List.GetFirstElement(); E; E = List.GetNextElement(E, ListGlyph::stVisible), ++Index)
    {
        if (not Result.empty())
            Result += ' ';
        if (Index == List.GetFocusIndex())
            Result += '>';
        Result += NameOf(E);
        if (E->HasChildren())
            Result += E->IsOpen() ? '-' : '+';
        if (E->IsSelected())
            Result += '*';
    }
    return Result;
}

// A list notification as "select CAUSE" or "state NAME STATE"; empty for any other message.
inline std::string DescribeListNotification(HVFNotificationMessage& Message)
{
    if (auto* Selection = dynamic_cast<HVFListSelectionChangeNotificationMessage*>(&Message))
        return "select " + std::to_string(Selection->GetCause());
    if (auto* State = dynamic_cast<HVFListElementStateChangeNotificationMessage*>(&Message))
        return "state " + std::string(State->GetElement()->GetText().GetChars()) + " " +
               std::to_string(State->GetElement()->GetState());
    return std::string();
}

// Records the list notifications, and the others as ControlHost does.
class ListHost : public ControlHost
{
public:
    using ControlHost::ControlHost;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        if (Phase)
            return;
        if (const std::string Sent = DescribeListNotification(Message); not Sent.empty())
            Notifications.push_back(Sent);
        else
            ControlHost::HandleNotificationMessage(Message, Phase);
    }
};

// Paints a tree whose root lies at (0, 0) into a screen-compatible bitmap and reads its pixels back. With
// BandHeight, the tree is painted band by band, each pass clipped to a band of that many rows, as a window is.
class PaintedTree
{
public:
    PaintedTree(Glyph* Root, int Width, int Height, bool OnFocusPath, int BandHeight = 0)
    {
        ScreenDC = GetDC(nullptr);
        Memory = CreateCompatibleDC(ScreenDC);
        Bitmap = CreateCompatibleBitmap(ScreenDC, Width, Height);
        Old = SelectObject(Memory, Bitmap);
        if (BandHeight <= 0)
        {
            HVFCanvas Canvas(Memory, nullptr, OnFocusPath);
            Root->Paint(Canvas);
            return;
        }
        for (int Top = 0; Top < Height; Top += BandHeight)
        {
            // The canvas owns the region it is given.
            HVFCanvas Canvas(Memory, CreateRectRgn(0, Top, Width, Top + BandHeight), OnFocusPath);
            Root->Paint(Canvas);
        }
    }
    ~PaintedTree()
    {
        SelectObject(Memory, Old);
        DeleteObject(Bitmap);
        DeleteDC(Memory);
        ReleaseDC(nullptr, ScreenDC);
    }
    PaintedTree(const PaintedTree&) = delete;
    PaintedTree& operator=(const PaintedTree&) = delete;

    COLORREF At(int X, int Y) const { return GetPixel(Memory, X, Y); }

private:
    HDC ScreenDC;
    HDC Memory;
    HBITMAP Bitmap;
    HGDIOBJ Old;
};

inline COLORREF Metric(HVFColorMetric Key)
{
    return HVFGetColorMetric(Key).GetCOLORREF();
}

class ListTest : public ControlTest
{
protected:
    // A list of the outline in a host of that size, laid out.
    ListGlyph* ShowList(int TreeMode, const std::string& Outline, int Width = 200, int Height = 100)
    {
        List = new ListGlyph(TreeMode);
        AddOutline(*List, Outline);
        Host = new ListHost(List);
        Host->LayOut(Width, Height);
        return List;
    }
    // The middle of the visible row at Row, at X from the list's left edge (window coordinates: the list is at 0, 0).
    int RowY(int Row) const { return static_cast<int>(Frame().Y + Row * List->GetElementHeight() + 8); }
    static HVFPoint Frame() { return HVFCanvas::GetFrameThickness(3); }
    void Press(int X, int Y, bool Shift = false, bool Control = false)
    {
        HVFLeftDownMouseMessage Down(X, Y, Shift, Control, false);
        Host->Dispatch(Down);
        LastPressHandled = Down.IsHandled();
        if (MouseIsCaptured())
            Mouse<HVFLeftUpMouseMessage>(X, Y);
    }
    std::vector<std::string>& Notifications() { return Host->Notifications; }

    ListGlyph* List = nullptr;
    bool LastPressHandled = false;
};

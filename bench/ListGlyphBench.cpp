// Speed of the tree list with 10,000 text rows (100 classes of 9 groups of 10 slots): building it closed and into
// open parents, expanding and collapsing the whole tree and single nodes, scrolling with a repaint of the page,
// moving the focus with the keys as a user does, and saving and restoring its state. Prints the time per operation;
// it judges nothing.
#include "lib/controls/HVF_ListGlyph.h"

#include "BenchGlyphHost.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr int Classes = 100;
// Together with Slots these make the 10,000 rows: a group is 11 rows with its slots, a class 100
// with its nine groups, and there are 100 classes.
constexpr int Groups = 9;
constexpr int Slots = 10;
// Width and Height size both the layout and the off-screen bitmap, so a painted page matches the
// laid-out one.
constexpr int Width = 400;
constexpr int Height = 600;

// A hosted, laid-out, empty tree list.
struct Bench
{
    // Must stay declared before Host: members are initialized in declaration order, and Host takes
    // this pointer.
    ListGlyph* List = new ListGlyph(1);
    BenchGlyphHost Host{List};
    Bench() { Host.LayOut(Width, Height); }
};

// Fills the list; with OpenParents each parent is opened before its children are added, so that every addition
// lands among visible rows.
void Fill(ListGlyph& List, bool OpenParents)
{
    for (int C = 0; C < Classes; ++C)
    {
        auto* Class = new HVFStoredStringListGlyphElement(("Emission source class " + std::to_string(C)).c_str());
        List.AddElement(Class);
        for (int G = 0; G < Groups; ++G)
        {
            auto* Group = new HVFStoredStringListGlyphElement(("Slot group " + std::to_string(G)).c_str());
            List.AddChildElement(Class, Group);
            // The first group goes in while the class is still closed; opening it here puts the
            // other eight, and the slots of all nine, under an open class.
            if (OpenParents and G == 0)
                List.OpenElement(Class);
            for (int S = 0; S < Slots; ++S)
            {
                List.AddChildElement(Group, new HVFStoredStringListGlyphElement(
                                                ("Slot " + std::to_string(S) + " of group " + std::to_string(G)).c_str()));
                if (OpenParents and S == 0)
                    List.OpenElement(Group);
            }
        }
    }
}

// Paints the list's tree into an off-screen bitmap, as the window's painter does.
class OffScreen
{
public:
    OffScreen()
    {
        ScreenDC = GetDC(nullptr);
        Memory = CreateCompatibleDC(ScreenDC);
        // Made from the screen's DC, not from Memory: a new memory DC holds a monochrome bitmap,
        // and a bitmap compatible with it would be monochrome too.
        Bitmap = CreateCompatibleBitmap(ScreenDC, Width, Height);
        Old = SelectObject(Memory, Bitmap);
    }
    ~OffScreen()
    {
        // GDI does not delete a bitmap that is selected into a DC, so the old one goes back first.
        SelectObject(Memory, Old);
        DeleteObject(Bitmap);
        DeleteDC(Memory);
        ReleaseDC(nullptr, ScreenDC);
    }
    void Paint(Glyph& Root)
    {
        HVFCanvas Canvas(Memory, nullptr, true);
        Root.Paint(Canvas);
    }

private:
    HDC ScreenDC;
    HDC Memory;
    HBITMAP Bitmap;
    HGDIOBJ Old;
};

// Run does its own looping; Operations is only the divisor, so it must match the work done and not
// be zero. 200 operations in 50 ms print as 250 us/op.
void Report(const char* What, int Operations, const std::function<void()>& Run)
{
    const auto Start = std::chrono::steady_clock::now();
    Run();
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    std::printf("%-46s %6d ops %9.2f ms total %10.1f us/op\n", What, Operations, Seconds * 1e3,
                Seconds * 1e6 / Operations);
}

// Sends a key-down message alone, with no key-up after it.
void Key(BenchGlyphHost& Host, char Code, bool Control = false)
{
    HVFDownKeyMessage Message(Code, false, Control, false);
    Host.Dispatch(Message);
}

} // namespace

int main()
{
    HVSetBadAssertMode(3);
    HVLOW_WIN_SetProgramInstanceHandle(GetModuleHandleA(nullptr));
    HVFRefreshMetrics();
    const int Rows = Classes * (1 + Groups * (1 + Slots));
    std::printf("Tree list of %d rows (%d classes, %d groups each, %d slots a group), %d x %d pixels\n\n", Rows,
                Classes, Groups, Slots, Width, Height);

    {
        // Built outside the timed call, so that creating and laying out the empty list is not
        // counted.
        Bench Closed;
        Report("build, parents closed", Rows, [&] { Fill(*Closed.List, false); });
    }
    {
        Bench Open;
        Report("build into open parents", Rows, [&] { Fill(*Open.List, true); });
    }

    // This one list serves all the remaining measurements. Each starts from the open rows, scroll
    // position and focus the previous one left, so reordering them changes what they measure.
    Bench B;
    ListGlyph& List = *B.List;
    Fill(List, false);
    OffScreen Screen;
    Report("expand the whole tree (open all)", 1, [&] { List.OpenAllElements(); });
    std::printf("    %d rows visible, widest %d pixels\n", List.GetNumVisibleElements(), List.GetMaxWidth());
    // An untimed paint, so that the first one after opening the tree stays out of the next figure.
    Screen.Paint(B.Host);
    Report("paint a page", 100, [&] {
        for (int I = 0; I < 100; ++I)
            Screen.Paint(B.Host);
    });
    Report("scroll nine rows down and paint", 1000, [&] {
        for (int I = 0; I < 1000; ++I)
        {
            List.ScrollDown(9);
            Screen.Paint(B.Host);
        }
    });
    Report("scroll by the bar to any row and paint", 200, [&] {
        for (int I = 0; I < 200; ++I)
        {
            // The stride scatters the jumps: with 10,000 visible rows the first targets are 0,
            // 7919, 5838 and 3757.
            List.SetTopIndex(List.ClampTopIndex((I * 7919) % List.GetNumVisibleElements()));
            Screen.Paint(B.Host);
        }
    });
    // Nothing is painted here or in the next two key tests, so they time the key handling alone.
    Report("Down key (focus, select, scroll)", 2000, [&] {
        for (int I = 0; I < 2000; ++I)
            Key(B.Host, kcDown);
    });
    Report("PageDown key", 200, [&] {
        for (int I = 0; I < 200; ++I)
            Key(B.Host, kcPageDown);
    });
    Report("End and Home keys", 200, [&] {
        // Two keys a round, hence 100 rounds for 200 operations.
        for (int I = 0; I < 100; ++I)
        {
            Key(B.Host, kcEnd);
            Key(B.Host, kcHome);
        }
    });
    Report("click a row near the end and paint", 200, [&] {
        List.ScrollToBottom();
        for (int I = 0; I < 200; ++I)
        {
            // Cycles through twenty rows, so each click lands on another row than the one before.
            // The release repeats the position of the press.
            HVFLeftDownMouseMessage Down(100, 10 + (I % 20) * List.GetElementHeight(), false, false, false);
            B.Host.Dispatch(Down);
            HVFLeftUpMouseMessage Up(100, 10 + (I % 20) * List.GetElementHeight(), false, false, false);
            B.Host.Dispatch(Up);
            Screen.Paint(B.Host);
        }
    });
    HVFListGlyphElement* LastClass = List.GetFirstElement();
    while (LastClass->GetNextSibling())
        LastClass = LastClass->GetNextSibling();
    Report("collapse and expand the last class", 200, [&] {
        for (int I = 0; I < 100; ++I)
        {
            List.CloseElement(LastClass);
            List.OpenElement(LastClass);
        }
    });
    HVFListGlyphElement* FirstClass = List.GetFirstElement();
    // The contrast to the last class: 99 closed classes or more follow this one in the list, while
    // nothing follows the last.
    Report("collapse and expand the first class", 200, [&] {
        for (int I = 0; I < 100; ++I)
        {
            List.CloseElement(FirstClass);
            List.OpenElement(FirstClass);
        }
    });
    // Holds the state between the save and the restore; the tree is closed in between so that the
    // restore has rows to reopen.
    HVRegistryFolder Folder;
    Report("save the state", 1, [&] { List.SaveState(Folder); });
    Report("collapse the whole tree (close all)", 1, [&] { List.CloseAllElements(); });
    Report("restore the state (reopens every row)", 1, [&] { List.RestoreState(Folder, ListGlyph::rpClose); });
    std::printf("    %d rows visible after the restore\n", List.GetNumVisibleElements());
    // One call divided by the row count. It comes last because the steps above need the elements,
    // FirstClass and LastClass among them.
    Report("remove every element", Rows, [&] { List.RemoveAllElements(); });
    return 0;
}

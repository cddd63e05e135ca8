#include "lib/framework/HVF_MenuAccessKeys.h"

#include "lib/framework/HVF_MenuWatch.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<HVFMenuWatch> Watch;
// The menu in which a window of the program reported an item selected last; null once the menus have closed.
HMENU SelectedMenu = nullptr;

int CountItems(HMENU Menu)
{
    return std::max(0, ::GetMenuItemCount(Menu));
}

// GetMenuState would not do: for an item that opens a menu its second byte counts that menu's items.
bool IsSeparator(HMENU Menu, int Position)
{
    MENUITEMINFOA Item{};
    Item.cbSize = sizeof Item;
    Item.fMask = MIIM_FTYPE;
    return ::GetMenuItemInfoA(Menu, static_cast<UINT>(Position), TRUE, &Item) and (Item.fType & MFT_SEPARATOR);
}

// The position of the highlighted item, or -1.
int FindHighlightedItem(HMENU Menu)
{
    for (int Position = 0; Position < CountItems(Menu); ++Position)
        if (::GetMenuState(Menu, static_cast<UINT>(Position), MF_BYPOSITION) & MF_HILITE)
            return Position;
    return -1;
}

// Presses of the key for the window: a menu's own loop takes posted messages before any further input.
void PostKeyPresses(HWND Window, UINT Key, int Count)
{
    for (int Press = 0; Press < Count; ++Press)
    {
        ::PostMessageA(Window, WM_KEYDOWN, Key, 1);
        ::PostMessageA(Window, WM_KEYUP, Key, static_cast<LPARAM>(0xC0000001));
    }
}

// When several items of the open Menu carry the key, moves the selection to the next of them after the selected
// item, round to the first; false, and nothing done, when fewer carry it.
bool SelectNextItemWithKey(HWND Owner, HMENU Menu, char Key)
{
    const std::vector<int> Items = HVFFindMenuItemsWithAccessKey(Menu, Key);
    if (Items.size() < 2)
        return false;
    const int Selected = FindHighlightedItem(Menu);
    int Next = Items.front();
    for (int Item : Items)
        if (Item > Selected)
        {
            Next = Item;
            break;
        }
    // Open menus step down, round from the last item to the first. On the menu bar a step right from the last
    // menu would go to the window's system menu: back to a menu further left is a walk to the left.
    if (::GetMenu(Owner) != Menu)
        PostKeyPresses(Owner, VK_DOWN, HVFCountMenuSteps(Menu, Selected, Next));
    else if (Next > Selected)
        PostKeyPresses(Owner, VK_RIGHT, HVFCountMenuSteps(Menu, Selected, Next));
    else
        PostKeyPresses(Owner, VK_LEFT, HVFCountMenuSteps(Menu, Next, Selected));
    return true;
}

// The keys typed in an open menu, before its loop acts on them; true keeps the key from it.
bool FilterMenuMessage(const MSG& Message)
{
    return SelectedMenu and (Message.message == WM_CHAR or Message.message == WM_SYSCHAR) and
           Message.wParam > ' ' and Message.wParam < 256 and
           SelectNextItemWithKey(HVFGetMenuOwner(Message), SelectedMenu, static_cast<char>(Message.wParam));
}

// The menus the program's windows select, and Alt with a key that several menus of a window's menu bar share: the
// keyboard menu then starts on the bar's first menu, unopened, and steps to the first menu with the key.
void SeeWindowMessage(const HVFRawMessage& Raw, bool& Consumed)
{
    if (Raw.Message == WM_MENUSELECT)
    {
        const bool Closed = HIWORD(Raw.WParam) == 0xFFFF and Raw.LParam == 0;
        SelectedMenu = Closed ? nullptr : reinterpret_cast<HMENU>(Raw.LParam);
        return;
    }
    if (Raw.Message != WM_SYSCOMMAND or (Raw.WParam & 0xFFF0) != SC_KEYMENU or Raw.LParam <= ' ' or
        Raw.LParam >= 256)
        return;
    const HMENU Bar = ::GetMenu(Raw.WindowHandle);
    const std::vector<int> Items =
        Bar ? HVFFindMenuItemsWithAccessKey(Bar, static_cast<char>(Raw.LParam)) : std::vector<int>();
    if (Items.size() < 2)
        return;
    Consumed = true;
    ::PostMessageA(Raw.WindowHandle, WM_SYSCOMMAND, SC_KEYMENU, 0);
    PostKeyPresses(Raw.WindowHandle, VK_RIGHT, HVFCountMenuSteps(Bar, 0, Items.front()));
}

} // namespace

void HVFInstallMenuAccessKeys()
{
    // Without the filter, keys typed in open menus keep the system's behaviour; Alt with a key still works.
    if (not Watch)
        Watch = std::make_unique<HVFMenuWatch>(HVFRawMessageHookCallback(&SeeWindowMessage), &FilterMenuMessage);
}

void HVFRemoveMenuAccessKeys()
{
    Watch.reset();
    SelectedMenu = nullptr;
}

char HVFGetMenuAccessKey(const HVString& Caption)
{
    const char* Text = Caption.GetChars();
    for (const char* Ampersand = std::strchr(Text, '&'); Ampersand; Ampersand = std::strchr(Ampersand + 2, '&'))
    {
        if (Ampersand[1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(Ampersand[1])));
    }
    return 0;
}

std::vector<int> HVFFindMenuItemsWithAccessKey(HMENU Menu, char Key)
{
    const char Wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(Key)));
    std::vector<int> Items;
    for (int Position = 0; Wanted and Position < CountItems(Menu); ++Position)
    {
        char Caption[256] = "";
        ::GetMenuStringA(Menu, static_cast<UINT>(Position), Caption, sizeof Caption, MF_BYPOSITION);
        if (HVFGetMenuAccessKey(Caption) == Wanted)
            Items.push_back(Position);
    }
    return Items;
}

int HVFCountMenuSteps(HMENU Menu, int From, int To)
{
    const int Count = CountItems(Menu);
    if (To < 0 or To >= Count or From < -1 or From >= Count)
        return 0;
    int Steps = 0;
    for (int Position = From; Position != To;)
    {
        Position = (Position + 1) % Count;
        Steps += not IsSeparator(Menu, Position);
    }
    return Steps;
}

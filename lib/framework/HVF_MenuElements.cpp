/*
 * Keeps a tree of menu elements, fills native menus from it and leads chosen commands and opening
 * popups back to the elements. Building walks the tree through AppendToNativeMenu, and parents of
 * popups enter each new handle in the shared routing state on the way. When a popup opens,
 * HVFUpdateSubmenu finds its element, which refills the popup if its content checksum has changed
 * and then lets the children set their items' states. When an item is chosen, HVFRouteMenuCommand
 * looks up its ID and calls Select, which passes the command to the target glyph or calls the
 * bound action.
 */
#include "lib/framework/HVF_MenuElements.h"

#include "lib/framework/HVF_Application.h"

#include "lib/gui/HVF_StandardMessages.h"
#include "lib/gui/HVF_TopLevelGlyph.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_Stack.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Tags that set the kinds of element apart in the checksum.
constexpr unsigned short ParentChecksumTag = 0x48F8;
constexpr unsigned short SubmenuChecksumTag = 0xAF31;
constexpr unsigned short SeparatorChecksumTag = 0x48E3;
constexpr unsigned short TextItemChecksumTag = 0x8FA2;

// Leads IDs and popup handles back to elements. The maps do not own the elements, so an element
// must take out its own entry before it is gone, or a later lookup would call into freed memory.
struct MenuRouting
{
    // An element is entered here from its constructor to its destructor, whether or not a native
    // menu shows it.
    HVMap<unsigned long, HVFSelectableMenuElement*> CommandRoutingMap{37};
    // Holds only parents that have a popup at present; the entry goes when the handle is
    // forgotten.
    HVMap<HMENU, HVFParentMenuElement*> SubmenuRoutingMap{37};
    HVStack<unsigned long, 20> FreeIDs;
    // Grows only when FreeIDs is empty, so it stays at the largest number of selectable elements
    // alive at once. That keeps IDs small, as WM_COMMAND carries them in 16 bits.
    unsigned long LastID = 0;
};

// Never destroyed: elements of static objects may outlive any static routing state.
MenuRouting& Routing()
{
    // Made on the first call, so elements constructed during the static initialisation of other
    // source files find it ready.
    static MenuRouting* TheRouting = new MenuRouting;
    return *TheRouting;
}

// With IDs 1, 2 and 3 in use, deleting the element of 2 gives the next new element 2 again and the
// one after it 4.
unsigned long AllocateMenuID()
{
    MenuRouting& R = Routing();
    if (not R.FreeIDs.IsEmpty())
        return R.FreeIDs.Pop();
    return ++R.LastID;
}

// Feeds the address itself, not the object behind it, so changes inside the object go unnoticed
// and the checksum can be compared only within one run of the program.
void AddAddressToChecksum(HVCRCHasher& Hasher, const void* Address)
{
    const uintptr_t Value = reinterpret_cast<uintptr_t>(Address);
    Hasher.AddBytes(&Value, sizeof Value);
}

// Goes down into submenus as well, so an edit deep in a submenu also shows in the checksums of the
// popups above it.
void AddSubtreeToChecksum(HVFMenuElement* Element, HVCRCHasher& Hasher)
{
    Element->AddToChecksum(Hasher);
    for (HVFMenuElement* Child = Element->GetFirstChild(); Child; Child = Child->GetNextSibling())
        AddSubtreeToChecksum(Child, Hasher);
}

HVString IDText(const char* Kind, unsigned long ID)
{
    HVStringStream Text;
    Text << Kind << ", ID = " << ID;
    return Text;
}

} // namespace

// ---- Menu element -------------------------------------------------------------------------------------------------

HVFMenuElement::~HVFMenuElement()
{
    // Each child's destructor unlinks it, which moves FirstChild on to the next sibling; without
    // that the loop would delete the same child twice.
    while (FirstChild)
        delete FirstChild;
    Unlink();
}

// Groups keep this behaviour, so their children's items land in the same native menu, without a
// level of their own.
void HVFMenuElement::AppendToNativeMenu(HMENU Menu)
{
    for (HVFMenuElement* Child = FirstChild; Child; Child = Child->NextSibling)
        Child->AppendToNativeMenu(Menu);
}

// Groups hand the same popup on to their children. HVFParentMenuElement overrides this to stop the
// walk, as its items sit in a popup of their own.
void HVFMenuElement::UpdateCommandState(HMENU Menu)
{
    for (HVFMenuElement* Child = FirstChild; Child; Child = Child->NextSibling)
        Child->UpdateCommandState(Menu);
}

void HVFMenuElement::AddToChecksum(HVCRCHasher& /*Hasher*/)
{
}

void HVFMenuElement::Dump(HVTextStreamFormatter& Formatter, const HVString& Indent)
{
    WriteDumpLine(Formatter, Indent, "Menu Element");
}

void HVFMenuElement::WriteDumpLine(HVTextStreamFormatter& Formatter, const HVString& Indent, const HVString& Text)
{
    Formatter << Indent << Text << NewLine;
}

// The new element must not be linked in a tree already, because its parent and sibling links are
// overwritten unseen.
void HVFMenuElement::AddElement(std::unique_ptr<HVFMenuElement> Owned, int Position)
{
    HVFMenuElement* NewElement = Owned.get();
    HVAssert(NewElement);
    if (not NewElement)
        return;
    switch (Position)
    {
    case apFirstChild:
        LinkAsFirstChild(this, NewElement);
        break;
    case apLastChild:
    {
        // No pointer to the last child is kept, so the chain is walked to its end; null here means
        // there are no children yet.
        HVFMenuElement* Last = FirstChild;
        while (Last and Last->NextSibling)
            Last = Last->NextSibling;
        if (Last)
            LinkAfter(Last, NewElement);
        else
            LinkAsFirstChild(this, NewElement);
        break;
    }
    case apBefore:
    {
        HVAssertText(Parent, "Parent");
        if (not Parent)
            return;
        if (Parent->FirstChild == this)
        {
            // The first child has no sibling before it to link after, so the parent's head pointer
            // changes instead.
            LinkAsFirstChild(Parent, NewElement);
            break;
        }
        // Siblings are linked forwards only, so the one before this element has to be searched
        // for. Among A, B, C with this being C, the loop stops at B and the result is A, B, new,
        // C.
        HVFMenuElement* PreceedingSibling = Parent->FirstChild;
        while (PreceedingSibling and PreceedingSibling->NextSibling != this)
            PreceedingSibling = PreceedingSibling->NextSibling;
        HVAssertText(PreceedingSibling, "PreceedingSibling");
        if (not PreceedingSibling)
            return;
        LinkAfter(PreceedingSibling, NewElement);
        break;
    }
    case apAfter:
        HVAssertText(Parent, "Parent");
        if (not Parent)
            return;
        LinkAfter(this, NewElement);
        break;
    default:
        HVAssertText(false, "false");
        return;
    }
    // From here on the tree owns the element. The early returns above skip this, so Owned deletes
    // an element that found no place.
    Owned.release();
}

void HVFMenuElement::AppendElement(std::unique_ptr<HVFMenuElement> NewElement)
{
    AddElement(std::move(NewElement), apLastChild);
}

void HVFMenuElement::LinkAsFirstChild(HVFMenuElement* NewParent, HVFMenuElement* NewElement)
{
    NewElement->Parent = NewParent;
    // The old head must be taken over before FirstChild is replaced, or the rest of the chain
    // would be lost.
    NewElement->NextSibling = NewParent->FirstChild;
    NewParent->FirstChild = NewElement;
}

void HVFMenuElement::LinkAfter(HVFMenuElement* Previous, HVFMenuElement* NewElement)
{
    NewElement->Parent = Previous->Parent;
    NewElement->NextSibling = Previous->NextSibling;
    Previous->NextSibling = NewElement;
}

void HVFMenuElement::Unlink()
{
    if (not Parent)
        return;
    // Link points at the pointer that leads to this element, be it the parent's FirstChild or a
    // sibling's NextSibling, so the first child needs no case of its own.
    HVFMenuElement** Link = &Parent->FirstChild;
    while (*Link and *Link != this)
        Link = &(*Link)->NextSibling;
    if (*Link)
        *Link = NextSibling;
    Parent = nullptr;
    NextSibling = nullptr;
}

HVFRootGroupMenuElement* HVFMenuElement::GetRootElement()
{
    HVFMenuElement* Top = this;
    while (Top->Parent)
        Top = Top->Parent;
    // Null, after the assertion, when the topmost element is no root group, as with an element not
    // yet added to a tree; GetTargetGlyph checks for it.
    HVFRootGroupMenuElement* Root = dynamic_cast<HVFRootGroupMenuElement*>(Top);
    HVAssertText(Root, "Root");
    return Root;
}

// Worked out anew at each use, so a menu can be built before the main window exists.
TopLevelGlyph* HVFMenuElement::GetTargetGlyph()
{
    HVFRootGroupMenuElement* Root = GetRootElement();
    if (Root and Root->GetTargetTopLevelGlyph())
        return Root->GetTargetTopLevelGlyph();
    HVFApplication* Application = HVFGetApplication();
    HVFWindow* MainWindow = Application ? Application->GetMainWindow() : nullptr;
    return MainWindow ? MainWindow->GetTopLevelGlyph() : nullptr;
}

// ---- Groups -------------------------------------------------------------------------------------------------------

void HVFGroupMenuElement::Dump(HVTextStreamFormatter& Formatter, const HVString& Indent)
{
    WriteDumpLine(Formatter, Indent, "Group Menu Element");
}

// Fills the menu first and sets the lines afterwards, as only the counts tell whether a child gave
// any item. With 2 items already there and children giving 3, 0 and 1, Counts is 2, 5, 5, 6: lines
// go in at 5 and then at 2, and the empty child gets none. A count of 0 marks the top of the menu,
// where no line belongs.
void HVFSeparatedGroupMenuElement::AppendToNativeMenu(HMENU Menu)
{
    // The item count before the first child and after each child.
    std::vector<int> Counts{HVLOW_WINUSER::GetMenuItemCount(Menu)};
    for (HVFMenuElement* Child = GetFirstChild(); Child; Child = Child->GetNextSibling())
    {
        Child->AppendToNativeMenu(Menu);
        Counts.push_back(HVLOW_WINUSER::GetMenuItemCount(Menu));
    }
    // From the end backwards, so the positions still to come stay valid.
    for (size_t k = Counts.size() - 1; k > 0; --k)
        if (Counts[k] != Counts[k - 1] and Counts[k - 1] != 0)
            HVLOW_WINUSER::InsertMenu(Menu, static_cast<UINT>(Counts[k - 1]), MF_BYPOSITION | MF_SEPARATOR, 0,
                                      nullptr);
}

void HVFSeparatedGroupMenuElement::Dump(HVTextStreamFormatter& Formatter, const HVString& Indent)
{
    WriteDumpLine(Formatter, Indent, "Separated Group Menu Element");
}

// The glyph is not owned and must live as long as the menu may still send messages to it.
HVFRootGroupMenuElement::HVFRootGroupMenuElement(TopLevelGlyph* aTargetTopLevelGlyph)
    : TargetTopLevelGlyph(aTargetTopLevelGlyph)
{
}

void HVFRootGroupMenuElement::Dump(HVTextStreamFormatter& Formatter, const HVString& Indent)
{
    WriteDumpLine(Formatter, Indent, "Root Group Menu Element");
}

// ---- Parents of popups --------------------------------------------------------------------------------------------

HVFParentMenuElement::~HVFParentMenuElement()
{
    // The native popup is not destroyed here, since one attached to a menu goes with that menu.
    // Removing the entry keeps a later opening from reaching the deleted element.
    ForgetMenuHandle();
}

void HVFParentMenuElement::UpdateCommandState(HMENU /*Menu*/)
{
}

void HVFParentMenuElement::AddToChecksum(HVCRCHasher& Hasher)
{
    Hasher.Add(ParentChecksumTag);
}

void HVFParentMenuElement::ForgetMenuHandle()
{
    if (not MenuHandle)
        return;
    MenuRouting& R = Routing();
    HVAssertText(R.SubmenuRoutingMap.ContainsKey(MenuHandle), "SubmenuRoutingMap.ContainsKey (MenuHandle)");
    HVFParentMenuElement* Element = nullptr;
    R.SubmenuRoutingMap.Lookup(MenuHandle, Element);
    HVAssertText(Element == this, "SubmenuRoutingMap [MenuHandle] == Element");
    // The system may use a destroyed menu's handle value again, so an entry that leads to another
    // element must stay.
    if (Element == this)
        R.SubmenuRoutingMap.Remove(MenuHandle);
    MenuHandle = nullptr;
}

// Works in place on the existing handle, because that very popup is about to be shown and a new
// one would not appear.
void HVFParentMenuElement::UpdatePopup()
{
    if (not MenuHandle)
        return;
    if (HVFComputeMenuContentChecksum(this) != ShownContentChecksum)
    {
        // Deleting an item destroys its submenu; the submenus' elements build theirs anew as the popup fills.
        while (HVLOW_WINUSER::GetMenuItemCount(MenuHandle) > 0)
            HVLOW_WINUSER::DeleteMenu(MenuHandle, 0, MF_BYPOSITION);
        FillPopup();
    }
    // The base class is named because this class's own override does nothing. It must follow any
    // refill, as new items start out enabled and unmarked.
    HVFMenuElement::UpdateCommandState(MenuHandle);
}

void HVFParentMenuElement::FillPopup()
{
    // The base class is named to reach the walk over the children: the override in
    // HVFSubmenuParentMenuElement would build another popup and come back here without end.
    HVFMenuElement::AppendToNativeMenu(MenuHandle);
    ShownContentChecksum = HVFComputeMenuContentChecksum(this);
}

HMENU HVFParentMenuElement::CreatePopup()
{
    // Must come before MenuHandle is overwritten, or the old handle's entry could no longer be
    // found and would stay in the map.
    ForgetMenuHandle();
    MenuHandle = HVLOW_WINUSER::CreateMenu();
    MenuRouting& R = Routing();
    HVAssertText(not R.SubmenuRoutingMap.ContainsKey(MenuHandle), "not SubmenuRoutingMap.ContainsKey (MenuHandle)");
    R.SubmenuRoutingMap.InsertOrReplace(MenuHandle, this);
    return MenuHandle;
}

void HVFParentMenuElement::DestroyPopup()
{
    // Copied first, because ForgetMenuHandle sets MenuHandle to null.
    const HMENU Popup = MenuHandle;
    ForgetMenuHandle();
    HVLOW_WINUSER::DestroyMenu(Popup);
}

HVFSubmenuParentMenuElement::HVFSubmenuParentMenuElement(const HVString& aText) : Text(aText)
{
}

void HVFSubmenuParentMenuElement::AppendToNativeMenu(HMENU Menu)
{
    // Once appended, the popup belongs to Menu and is destroyed with it.
    if (const HMENU Popup = BuildPopup())
        HVLOW_WINUSER::AppendMenu(Menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(Popup), Text.GetChars());
}

// The caller takes over the popup and has to attach it to a menu or destroy it. Emptiness passes
// upwards: a submenu that holds nothing but empty submenus gets no item from them and is dropped
// too.
HMENU HVFSubmenuParentMenuElement::BuildPopup()
{
    const HMENU Popup = CreatePopup();
    FillPopup();
    // An empty submenu is never shown.
    if (HVLOW_WINUSER::GetMenuItemCount(Popup) > 0)
        return Popup;
    DestroyPopup();
    return nullptr;
}

void HVFSubmenuParentMenuElement::AddToChecksum(HVCRCHasher& Hasher)
{
    Hasher.Add(SubmenuChecksumTag);
    Hasher.Add(Text);
}

void HVFSubmenuParentMenuElement::Dump(HVTextStreamFormatter& Formatter, const HVString& Indent)
{
    WriteDumpLine(Formatter, Indent, HVString("Submenu Parent, Text = '") + Text + "'");
}

// ---- Separator ----------------------------------------------------------------------------------------------------

void HVFSeparatorMenuElement::AppendToNativeMenu(HMENU Menu)
{
    HVLOW_WINUSER::AppendMenu(Menu, MF_SEPARATOR, 0, nullptr);
}

void HVFSeparatorMenuElement::AddToChecksum(HVCRCHasher& Hasher)
{
    Hasher.Add(SeparatorChecksumTag);
}

void HVFSeparatorMenuElement::Dump(HVTextStreamFormatter& Formatter, const HVString& Indent)
{
    WriteDumpLine(Formatter, Indent, "Separator Menu Element");
}

// ---- Selectable elements ------------------------------------------------------------------------------------------

HVFSelectableMenuElement::HVFSelectableMenuElement() : ID(AllocateMenuID())
{
    MenuRouting& R = Routing();
    HVAssertText(not R.CommandRoutingMap.ContainsKey(ID), "not CommandRoutingMap.ContainsKey (MenuID)");
    R.CommandRoutingMap.InsertOrReplace(ID, this);
}

HVFSelectableMenuElement::~HVFSelectableMenuElement()
{
    MenuRouting& R = Routing();
    HVAssertText(R.CommandRoutingMap.ContainsKey(ID), "CommandRoutingMap.ContainsKey (MenuID)");
    HVFSelectableMenuElement* Element = nullptr;
    R.CommandRoutingMap.Lookup(ID, Element);
    HVAssertText(Element == this, "CommandRoutingMap [MenuID] == Element");
    // An entry that leads elsewhere stays, and the ID is not given back, since another element
    // still answers to it.
    if (Element != this)
        return;
    R.CommandRoutingMap.Remove(ID);
    R.FreeIDs.Push(ID);
}

void HVFSelectableMenuElement::Dump(HVTextStreamFormatter& Formatter, const HVString& Indent)
{
    WriteDumpLine(Formatter, Indent, IDText("Selectable", ID));
}

bool HVFSelectableMenuElement::Select(unsigned long MenuID)
{
    HVAssertText(ID == MenuID, "ID == MenuID");
    return true;
}

void HVFSelectableMenuElement::EnableItem(HMENU Menu, bool Enabled)
{
    // The item is found by its ID, so separators and groups that shift positions do not matter.
    HVLOW_WINUSER::EnableMenuItem(Menu, static_cast<UINT>(ID), MF_BYCOMMAND | (Enabled ? MF_ENABLED : MF_GRAYED));
}

HVFStandardTextMenuElement::HVFStandardTextMenuElement(const HVString& aText,
                                                       std::unique_ptr<HVFStandardCommandMessage> aCommand,
                                                       std::unique_ptr<HVFStandardCommandUpdateMessage> anUpdate)
    : Text(aText), CommandMessage(std::move(aCommand)), UpdateMessage(std::move(anUpdate))
{
}

HVFStandardTextMenuElement::HVFStandardTextMenuElement(const HVString& aText, const Functor0& aSelectAction,
                                                       const HVFMenuEnableQuery& anEnableQuery)
    : Text(aText), SelectAction(aSelectAction), EnableQuery(anEnableQuery)
{
}

// Defined here, where the message classes are complete; the header only declares them, and the
// unique_ptr members need the full types to delete them.
HVFStandardTextMenuElement::~HVFStandardTextMenuElement() = default;

void HVFStandardTextMenuElement::AppendToNativeMenu(HMENU Menu)
{
    HVLOW_WINUSER::AppendMenu(Menu, MF_STRING, GetID(), Text.GetChars());
}

void HVFStandardTextMenuElement::UpdateCommandState(HMENU Menu)
{
    bool Enabled = true;
    if (UpdateMessage)
    {
        // One message object serves every opening of the popup, so it is reset before it is sent
        // again. Without a target glyph it stays unanswered and the item is greyed.
        UpdateMessage->Reset();
        if (TopLevelGlyph* Target = GetTargetGlyph())
            Target->Dispatch(*UpdateMessage);
        // Nobody answering greys the item.
        Enabled = UpdateMessage->IsHandled() and UpdateMessage->Enabled;
    }
    else if (EnableQuery)
        EnableQuery(Enabled);
    EnableItem(Menu, Enabled);
}

// The enabled state is left out: it is set at each opening anyway, and feeding it would only cause
// needless refills.
void HVFStandardTextMenuElement::AddToChecksum(HVCRCHasher& Hasher)
{
    Hasher.Add(TextItemChecksumTag);
    Hasher.Add(Text);
    // A different bound object is a different item.
    AddAddressToChecksum(Hasher, CommandMessage.get());
    AddAddressToChecksum(Hasher, UpdateMessage.get());
    Hasher.Add(SelectAction.IsSet());
    Hasher.Add(EnableQuery.IsSet());
}

void HVFStandardTextMenuElement::Dump(HVTextStreamFormatter& Formatter, const HVString& Indent)
{
    WriteDumpLine(Formatter, Indent, IDText("Standard Text", GetID()) + ", Text = '" + Text + "'");
}

bool HVFStandardTextMenuElement::Select(unsigned long MenuID)
{
    HVAssertText(GetID() == MenuID, "ID == MenuID");
    if (CommandMessage)
    {
        CommandMessage->Reset();
        if (TopLevelGlyph* Target = GetTargetGlyph())
            Target->Dispatch(*CommandMessage);
    }
    if (SelectAction)
        SelectAction();
    // True even when there was no target or no glyph answered, so the caller takes the command as
    // dealt with.
    return true;
}

HVFStandardToggleTextMenuElement::HVFStandardToggleTextMenuElement(
    const HVString& aText, std::unique_ptr<HVFStandardCommandMessage> aCommand,
    std::unique_ptr<HVFStandardToggleCommandUpdateMessage> anUpdate)
    : HVFStandardTextMenuElement(aText, std::move(aCommand), std::move(anUpdate))
{
}

void HVFStandardToggleTextMenuElement::UpdateCommandState(HMENU Menu)
{
    // Has to come first: it sends the update message, and the answer is read from that same object
    // below.
    HVFStandardTextMenuElement::UpdateCommandState(Menu);
    // The base class holds the message under its general type. The constructor accepts only the
    // toggle kind, so the cast gives null only when no message was passed.
    auto* ToggleUpdateMessage = dynamic_cast<HVFStandardToggleCommandUpdateMessage*>(GetUpdateMessage());
    HVAssertText(ToggleUpdateMessage, "ToggleUpdateMessage");
    // Unanswered, the mark stays as it was.
    if (ToggleUpdateMessage and ToggleUpdateMessage->IsHandled())
        HVLOW_WINUSER::CheckMenuItem(Menu, static_cast<UINT>(GetID()),
                                     MF_BYCOMMAND | (ToggleUpdateMessage->Checked ? MF_CHECKED : MF_UNCHECKED));
}

void HVFStandardToggleTextMenuElement::Dump(HVTextStreamFormatter& Formatter, const HVString& Indent)
{
    WriteDumpLine(Formatter, Indent, IDText("Standard Toggle Text", GetID()) + ", Text = '" + GetText() + "'");
}

// ---- Checksums ----------------------------------------------------------------------------------------------------

uint32_t HVFComputeMenuChecksum(HVFMenuElement* Root)
{
    HVCRCHasher Hasher;
    // A null root counts as an empty tree and gives the checksum of no input.
    if (Root)
        AddSubtreeToChecksum(Root, Hasher);
    return Hasher.GetCRC();
}

// Parent must not be null. Its own feed is left out, so a new caption on a submenu does not refill
// that submenu's popup, only the one above that shows the caption.
uint32_t HVFComputeMenuContentChecksum(HVFMenuElement* Parent)
{
    HVCRCHasher Hasher;
    for (HVFMenuElement* Child = Parent->GetFirstChild(); Child; Child = Child->GetNextSibling())
        AddSubtreeToChecksum(Child, Hasher);
    return Hasher.GetCRC();
}

// ---- Routing ------------------------------------------------------------------------------------------------------

bool HVFRouteMenuCommand(unsigned long MenuID)
{
    HVFSelectableMenuElement* Element = nullptr;
    // The ID alone is enough, whichever menu it was chosen from, because no two live elements
    // share one.
    if (not Routing().CommandRoutingMap.Lookup(MenuID, Element))
        return false;
    return Element->Select(MenuID);
}

void HVFUpdateSubmenu(HMENU Menu)
{
    HVFParentMenuElement* Element = nullptr;
    // Handles enter the map only in CreatePopup and leave it at the latest in the parent's
    // destructor, so a hit leads to a live element.
    if (Routing().SubmenuRoutingMap.Lookup(Menu, Element))
        Element->UpdatePopup();
}

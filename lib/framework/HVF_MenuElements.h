// Menus as a tree of elements that the program owns and edits freely. The native Win32 menu is only a picture of
// the tree: it is rebuilt from the tree when the tree's checksum changes (HVF_Menu.h) and never edited directly.
//
// Every selectable element holds a command ID handed out here, and a program-wide map routes a chosen ID back to
// its element; a second map routes an opening popup to its element, so that the popup's items can ask for their
// enabled and checked state just before they appear. Most items are bound to standard command messages: choosing
// one sends its command along the focus path of the target window's glyph tree, and before its popup opens it sends
// the matching update message, so an item is enabled exactly when some glyph on the focus path answers it.
//
// Elements own their children; deleting an element unlinks it from its parent and deletes its subtree.
#pragma once

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <cstdint>
#include <memory>
#include <utility>

class HVCRCHasher;
class HVFRootGroupMenuElement;
class HVFStandardCommandMessage;
class HVFStandardCommandUpdateMessage;
class HVFStandardToggleCommandUpdateMessage;
class HVTextStreamFormatter;
class TopLevelGlyph;

// Called with a flag that starts true; the callback clears it to grey the item.
using HVFMenuEnableQuery = HVFunctor<void(bool&)>;

class HVFMenuElement
{
public:
    // Where AddElement puts the new element.
    enum AddPosition
    {
        apFirstChild = 0,
        apLastChild = 1,
        apBefore = 2,   // the sibling just before this element
        apAfter = 3     // the sibling just after this element
    };

    HVFMenuElement() = default;
    HVFMenuElement(const HVFMenuElement&) = delete;
    HVFMenuElement& operator=(const HVFMenuElement&) = delete;
    // Leaves the parent's children and deletes the own ones.
    virtual ~HVFMenuElement();

    // Appends the element's items to a native menu; here, the children's in order.
    virtual void AppendToNativeMenu(HMENU Menu);
    // Brings the element's items in a just-opening popup up to date; here, the children's in order.
    virtual void UpdateCommandState(HMENU Menu);
    // Feeds what the native menu shows of this element alone (not its children); here, nothing.
    virtual void AddToChecksum(HVCRCHasher& Hasher);
    // One line describing this element alone, after Indent.
    virtual void Dump(HVTextStreamFormatter& Formatter, const HVString& Indent);

    // Links NewElement at Position (AddPosition): positions 2 and 3 need a parent. An element that cannot be
    // placed is deleted.
    void AddElement(std::unique_ptr<HVFMenuElement> NewElement, int Position);
    void AppendElement(std::unique_ptr<HVFMenuElement> NewElement);

    HVFMenuElement* GetParent() const { return Parent; }
    HVFMenuElement* GetFirstChild() const { return FirstChild; }
    HVFMenuElement* GetNextSibling() const { return NextSibling; }
    // The top of the tree, which must be a root group ("Root").
    HVFRootGroupMenuElement* GetRootElement();
    // Where the menu's messages go: the root's target, or the main window's top-level glyph when it has none; null
    // when there is no such window.
    TopLevelGlyph* GetTargetGlyph();

protected:
    // Writes Indent, Text and a line break.
    static void WriteDumpLine(HVTextStreamFormatter& Formatter, const HVString& Indent, const HVString& Text);

private:
    void Unlink();
    static void LinkAsFirstChild(HVFMenuElement* NewParent, HVFMenuElement* NewElement);
    static void LinkAfter(HVFMenuElement* Previous, HVFMenuElement* NewElement);

    HVFMenuElement* NextSibling = nullptr;
    HVFMenuElement* FirstChild = nullptr;
    HVFMenuElement* Parent = nullptr;
};

// Groups children; contributes no item of its own.
class HVFGroupMenuElement : public HVFMenuElement
{
public:
    void Dump(HVTextStreamFormatter& Formatter, const HVString& Indent) override;
};

// A group whose non-empty children are set apart by separator lines: one before the items of every child that
// has some, except at the top of the menu, and none after the last child.
class HVFSeparatedGroupMenuElement : public HVFGroupMenuElement
{
public:
    void AppendToNativeMenu(HMENU Menu) override;
    void Dump(HVTextStreamFormatter& Formatter, const HVString& Indent) override;
};

// The root of a menu tree. Target null means the main window's top-level glyph.
class HVFRootGroupMenuElement : public HVFGroupMenuElement
{
public:
    explicit HVFRootGroupMenuElement(TopLevelGlyph* aTargetTopLevelGlyph);
    TopLevelGlyph* GetTargetTopLevelGlyph() const { return TargetTopLevelGlyph; }
    void Dump(HVTextStreamFormatter& Formatter, const HVString& Indent) override;

private:
    TopLevelGlyph* TargetTopLevelGlyph;
};

// An element that owns a native popup while the menu is built.
class HVFParentMenuElement : public HVFMenuElement
{
public:
    // Forgets a held popup handle.
    ~HVFParentMenuElement() override;
    // Nothing: the items are brought up to date when the element's own popup opens.
    void UpdateCommandState(HMENU Menu) override;
    void AddToChecksum(HVCRCHasher& Hasher) override;
    HMENU GetMenuHandle() const { return MenuHandle; }

    // The element's popup is about to open: a popup built before the children last changed is filled anew first
    // (the menu bar is rebuilt only at an idle moment, and a menu opened by keys typed ahead comes before it), then
    // the children bring their items' states up to date.
    void UpdatePopup();

protected:
    // Makes a new native popup, known to the routing under its handle, forgetting the one of an earlier build
    // (destroyed with that build's menu bar).
    HMENU CreatePopup();
    // Appends the children's items to the popup and notes which content it shows.
    void FillPopup();
    // Forgets the popup handle and destroys the popup.
    void DestroyPopup();

private:
    void ForgetMenuHandle();

    HMENU MenuHandle = nullptr;
    uint32_t ShownContentChecksum = 0;
};

// A popup submenu with a caption ("&" before the mnemonic). A submenu whose children produce no item is left out.
class HVFSubmenuParentMenuElement : public HVFParentMenuElement
{
public:
    explicit HVFSubmenuParentMenuElement(const HVString& aText);
    void AppendToNativeMenu(HMENU Menu) override;
    // A new native popup holding the children's items, or null when they give none.
    HMENU BuildPopup();
    void AddToChecksum(HVCRCHasher& Hasher) override;
    void Dump(HVTextStreamFormatter& Formatter, const HVString& Indent) override;
    const HVString& GetText() const { return Text; }
    void SetText(const HVString& aText) { Text = aText; }

private:
    HVString Text;
};

class HVFSeparatorMenuElement : public HVFMenuElement
{
public:
    void AppendToNativeMenu(HMENU Menu) override;
    void AddToChecksum(HVCRCHasher& Hasher) override;
    void Dump(HVTextStreamFormatter& Formatter, const HVString& Indent) override;
};

// An element that can be chosen. It holds its command ID from construction to destruction: the most recently
// freed ID is handed out first, and IDs are never 0.
class HVFSelectableMenuElement : public HVFMenuElement
{
public:
    HVFSelectableMenuElement();
    ~HVFSelectableMenuElement() override;
    void Dump(HVTextStreamFormatter& Formatter, const HVString& Indent) override;

    // The item was chosen; true when that was dealt with.
    virtual bool Select(unsigned long MenuID);
    // Enables or greys the item, by its command ID.
    virtual void EnableItem(HMENU Menu, bool Enabled);

    unsigned long GetID() const { return ID; }

private:
    unsigned long ID;
};

// A text item ("Cu&t\tCtrl+X": the text after a tab labels the shortcut). It sends a standard command, calls a
// select action, or both; its state comes from the update message, else from the enable query, else it is
// always enabled.
class HVFStandardTextMenuElement : public HVFSelectableMenuElement
{
public:
    // Either message may be null.
    HVFStandardTextMenuElement(const HVString& aText, std::unique_ptr<HVFStandardCommandMessage> aCommand,
                               std::unique_ptr<HVFStandardCommandUpdateMessage> anUpdate);
    HVFStandardTextMenuElement(const HVString& aText, const Functor0& aSelectAction,
                               const HVFMenuEnableQuery& anEnableQuery = HVFMenuEnableQuery());
    ~HVFStandardTextMenuElement() override;

    void AppendToNativeMenu(HMENU Menu) override;
    void UpdateCommandState(HMENU Menu) override;
    void AddToChecksum(HVCRCHasher& Hasher) override;
    void Dump(HVTextStreamFormatter& Formatter, const HVString& Indent) override;
    // Sends the command along the target's focus path, then calls the select action.
    bool Select(unsigned long MenuID) override;

    const HVString& GetText() const { return Text; }
    // Shown at the next rebuild of the native menu.
    void SetText(const HVString& aText) { Text = aText; }

protected:
    // The update message after it was sent to the target (null without one): for the toggle's check mark.
    HVFStandardCommandUpdateMessage* GetUpdateMessage() const { return UpdateMessage.get(); }

private:
    HVString Text;
    std::unique_ptr<HVFStandardCommandMessage> CommandMessage;
    std::unique_ptr<HVFStandardCommandUpdateMessage> UpdateMessage;
    Functor0 SelectAction;
    HVFMenuEnableQuery EnableQuery;
};

// A text item with a check mark, set from its toggle update message when a glyph answers it; otherwise the mark
// stays as it was.
class HVFStandardToggleTextMenuElement : public HVFStandardTextMenuElement
{
public:
    HVFStandardToggleTextMenuElement(const HVString& aText, std::unique_ptr<HVFStandardCommandMessage> aCommand,
                                     std::unique_ptr<HVFStandardToggleCommandUpdateMessage> anUpdate);
    void UpdateCommandState(HMENU Menu) override;
    void Dump(HVTextStreamFormatter& Formatter, const HVString& Indent) override;
};

// Appends a new element of the kind, made from the arguments, as Parent's last child and returns it.
template <class Kind, class... Arguments>
Kind* HVFAppendNewMenuElement(HVFMenuElement* Parent, Arguments&&... Args)
{
    auto NewElement = std::make_unique<Kind>(std::forward<Arguments>(Args)...);
    Kind* Added = NewElement.get();
    Parent->AppendElement(std::move(NewElement));
    return Added;
}

// A text item that sends a new Command, its state from a new Update.
template <class Command, class Update>
std::unique_ptr<HVFMenuElement> HVFMakeCommandMenuItem(const HVString& Text)
{
    return std::make_unique<HVFStandardTextMenuElement>(Text, std::make_unique<Command>(), std::make_unique<Update>());
}

// CRC-32 over the tree in pre-order: an element's own feed, then its children's subtrees in order.
uint32_t HVFComputeMenuChecksum(HVFMenuElement* Root);
// The same over the children's subtrees only: what a popup of Parent shows.
uint32_t HVFComputeMenuContentChecksum(HVFMenuElement* Parent);

// WM_COMMAND with notification code 0: the element of the ID is chosen; true when it dealt with it. An ID that no
// live element holds (its item was removed from the tree in the moment before the native menu was rebuilt) is
// ignored.
bool HVFRouteMenuCommand(unsigned long MenuID);
// WM_INITMENUPOPUP of a popup other than the system menu: the popup of its element is brought up to date
// (HVFParentMenuElement::UpdatePopup). A popup that is not one of ours is ignored.
void HVFUpdateSubmenu(HMENU Menu);

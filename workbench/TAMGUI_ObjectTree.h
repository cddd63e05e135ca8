// The elements of the object browser's tree: an object at the top level, an object held in an object slot, an
// object list (an object-list slot) and an object held in such a list. Each knows what the tree shows for it, what
// the slot pane shows when it is focused, its children, a key that finds it again after a rebuild, and which of the
// selection commands (sort, import, add, delete, export, copy, cut, paste, reset, undefine) apply to it.
//
// Every change made through an element ends in NotifyCaseChanged, which rebuilds the whole tree: no element outlives
// a change, so elements read the model once and keep what they read.
//
// The confirmation questions asked before a slot changes are here too; the slot rows ask them as well.
#pragma once

#include "language/runtime/TAM_ObjectHandle.h"
#include "language/runtime/TAM_Type.h"

#include "lib/controls/HVF_ListGlyphElement.h"
#include "lib/gui/HVF_StandardMessages.h"

#include <cstdint>
#include <memory>

class Glyph;
class InstanceVMT;
class SlotClassMemberInfo;
class TAMClassListIterator;
class TAMGUI_ObjectBrowserViewGlyph;

class TAMGUIObjectBrowser_ObjectListElement_Abstract : public HVFBitmapAndTwoStringsListGlyphElement
{
public:
    TAMGUIObjectBrowser_ObjectListElement_Abstract(TAMGUI_ObjectBrowserViewGlyph* aView, bool aReadOnly);

    // Computed once by ComputeHasChildren.
    bool HasChildren() override;
    void HandleCommandMessage(HVFCommandMessage& Message, ListGlyph& List) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, ListGlyph& List) override;
    // The parent's key and this element's key number, computed once: it finds the element again after a rebuild.
    uint32_t GetElementKey() override;
    // Accepts a dragged object or class that CanAcceptObject or CanAcceptType allows; the drop is AcceptObject.
    void HandleDragOperationMessage(HVFDragOperationMessage& Message) override;
    HVRBitmap Cust_GetBitmap(const ElementDrawState* State) override;
    // Widened by the link symbol when the element shows it.
    HVFPoint GetBitmapSize() override;
    void DrawBitmap(const HVRBitmap& Bitmap, HVFCanvas& Canvas, int X, int Y) override;

    virtual HVRBitmap GetBitmap() = 0;
    virtual HVString GetPaneTitle();
    // The content of the slot pane while the element is focused; the caller owns it.
    virtual Glyph* CreateMemberPane();
    virtual bool CanSortObjects();
    virtual void SortObjects();
    // Imports an object from a file the user names and takes it in; a misfit is refused with an error box.
    virtual void ImportObject();
    virtual bool CanAddObject();
    virtual void AddObject();
    virtual bool CanDeleteObject();
    // Tree: the tree the command came through, from which the element then removes itself; null otherwise.
    virtual void RemoveObject(ListGlyph* Tree);
    virtual bool CanExportObject();
    // The object's export data, for a file or the object clipboard.
    virtual HVString GetExportText();
    virtual bool CanAcceptType(const TAMType& Type);
    bool CanAcceptObject(const TAMObjectHandle& Object);
    virtual void AcceptObject(const TAMObjectHandle& Object);
    // Takes in the object on the object clipboard when it fits; nothing otherwise.
    virtual void PasteObject();
    virtual bool ComputeHasChildren() = 0;
    virtual uint32_t GetKeyNumber();
    virtual bool ShowsLinkSymbol();
    virtual bool IsForSlot(SlotClassMemberInfo* Slot);
    virtual bool IsForObject(InstanceVMT* Instance);

    // The element's commands and their updates. Tree: as for RemoveObject. A command whose condition fails stays
    // unhandled for other receivers.
    void HandleObjectCommand(HVFCommandMessage& Message, ListGlyph* Tree);
    void HandleObjectUpdate(HVFUpdateMessage& Message);

    // The first child for which IsForSlot or IsForObject holds, or null.
    TAMGUIObjectBrowser_ObjectListElement_Abstract* FindChildForSlot(SlotClassMemberInfo* Slot);
    TAMGUIObjectBrowser_ObjectListElement_Abstract* FindChildForObject(InstanceVMT* Instance);
    // A child is editable only through a slot the user has set, below an element that is editable itself.
    bool ComputeChildReadOnly(const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot);

    bool IsReadOnly() const { return ReadOnly; }
    // The parent element's read-only flag; false at the top level.
    bool IsParentReadOnly() const;
    TAMGUI_ObjectBrowserViewGlyph* GetView() const { return View; }

private:
    bool ReadOnly;
    int ChildrenState = 2;   // 0 has children, 1 has none, 2 not yet known
    bool KeyComputed = false;
    uint32_t Key = 0;
    TAMGUI_ObjectBrowserViewGlyph* View;
};

// An object at the top level; the base of the two kinds that stand for an object below another.
class TAMGUIObjectBrowser_ObjectListElement_Object : public TAMGUIObjectBrowser_ObjectListElement_Abstract
{
public:
    TAMGUIObjectBrowser_ObjectListElement_Object(TAMGUI_ObjectBrowserViewGlyph* aView, const TAMObjectHandle& anObject,
                                                 bool aReadOnly);

    void Cust_CreateChildren() override;
    // Drags the object.
    void Cust_BeginDrag() override;
    HVString GetText() override;
    HVString GetSecondText() override;
    HVRBitmap GetBitmap() override;
    HVString GetPaneTitle() override;
    // One row per visible slot; hidden slots are evaluated all the same, their errors ignored.
    Glyph* CreateMemberPane() override;
    bool ComputeHasChildren() override;
    uint32_t GetKeyNumber() override;
    HVString GetExportText() override;

    const TAMObjectHandle& GetObject() const { return Object; }

protected:
    // The kind's tag and the identifiers that follow it in the key number.
    uint32_t ComputeKeyNumber(uint32_t Tag, const TAMObjectHandle* Owner, SlotClassMemberInfo* Slot);

private:
    TAMObjectHandle Object;
};

// The object held in an object slot of Owner.
class TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot : public TAMGUIObjectBrowser_ObjectListElement_Object
{
public:
    // The slot's value is read here; undefined when evaluating it fails.
    TAMGUIObjectBrowser_ObjectListElement_ObjectInSlot(TAMGUI_ObjectBrowserViewGlyph* aView,
                                                       const TAMObjectHandle& anOwner, SlotClassMemberInfo* aSlot,
                                                       bool aReadOnly);

    void HandleCommandMessage(HVFCommandMessage& Message, ListGlyph& List) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, ListGlyph& List) override;
    HVString GetText() override;
    HVString GetSecondText() override;
    bool CanAddObject() override;
    void AddObject() override;
    // Both ask before they replace the slot's object.
    void ImportObject() override;
    void PasteObject() override;
    bool CanExportObject() override;
    bool CanAcceptType(const TAMType& Type) override;
    void AcceptObject(const TAMObjectHandle& NewObject) override;
    uint32_t GetKeyNumber() override;
    bool ShowsLinkSymbol() override;
    bool IsForSlot(SlotClassMemberInfo* aSlot) override;

private:
    TAMObjectHandle Owner;
    SlotClassMemberInfo* Slot;
};

// An object in the list slot Slot of Owner.
class TAMGUIObjectBrowser_ObjectListElement_ObjectInList : public TAMGUIObjectBrowser_ObjectListElement_Object
{
public:
    TAMGUIObjectBrowser_ObjectListElement_ObjectInList(TAMGUI_ObjectBrowserViewGlyph* aView,
                                                       const TAMObjectHandle& anObject, const TAMObjectHandle& anOwner,
                                                       SlotClassMemberInfo* aSlot, bool aReadOnly);

    bool CanDeleteObject() override;
    void RemoveObject(ListGlyph* Tree) override;
    bool CanExportObject() override;
    uint32_t GetKeyNumber() override;
    bool ShowsLinkSymbol() override;
    bool IsForObject(InstanceVMT* Instance) override;

private:
    TAMObjectHandle Owner;
    SlotClassMemberInfo* Slot;
};

// The object-list slot Slot of Owner; its list is read once, here.
class TAMGUIObjectBrowser_ObjectListElement_ObjectList : public TAMGUIObjectBrowser_ObjectListElement_Abstract
{
public:
    TAMGUIObjectBrowser_ObjectListElement_ObjectList(TAMGUI_ObjectBrowserViewGlyph* aView,
                                                     const TAMObjectHandle& anOwner, SlotClassMemberInfo* aSlot,
                                                     bool aReadOnly);
    ~TAMGUIObjectBrowser_ObjectListElement_ObjectList() override;

    void Cust_CreateChildren() override;
    HVString GetText() override;
    HVString GetSecondText() override;
    HVRBitmap GetBitmap() override;
    HVString GetPaneTitle() override;
    // One list-folder row per object of the list.
    Glyph* CreateMemberPane() override;
    bool CanSortObjects() override;
    // Sorts the list by a slot the user chooses.
    void SortObjects() override;
    bool CanAddObject() override;
    void AddObject() override;
    bool CanAcceptType(const TAMType& Type) override;
    void AcceptObject(const TAMObjectHandle& NewObject) override;
    bool ComputeHasChildren() override;
    uint32_t GetKeyNumber() override;
    bool IsForSlot(SlotClassMemberInfo* aSlot) override;

private:
    // The list slot holds a value the user set, so objects may go into it.
    bool IsListEditable();
    TAMClassInfo* GetElementClass() const;

    TAMObjectHandle Owner;
    SlotClassMemberInfo* Slot;
    // Absent when the slot's value is undefined or not a list.
    std::unique_ptr<TAMClassListIterator> List;
};

// ---- Confirmations ----

// A yes-or-no question without Cancel; a warning preselects "&No". Closing the box counts as No.
bool TAMGUI_AskYesNo(const HVString& Title, const HVString& Message, bool Warning);
bool TAMGUI_ConfirmObjectDelete(const TAMObjectHandle& Object);
// Asks before a slot's value is replaced, with the warning for a critical slot; asks nothing when the slot holds no
// value the user set, or is set to undefined.
bool TAMGUI_ConfirmSlotChange(const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot, const HVString& Verb);
bool TAMGUI_ConfirmChangeValue(const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot);
bool TAMGUI_ConfirmResetValue(const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot);
bool TAMGUI_ConfirmUndefine(const TAMObjectHandle& Owner, SlotClassMemberInfo* Slot);

// The slot shows in the browser: not hidden, and not above the user level.
bool TAMGUI_IsSlotVisible(SlotClassMemberInfo* Slot);

// Answers an update message of class UpdateMessage with the condition and marks it handled; false for another
// message.
template <class UpdateMessage, class Condition>
bool TAMGUI_AnswerUpdate(HVFUpdateMessage& Message, Condition&& Enabled)
{
    auto* Update = dynamic_cast<UpdateMessage*>(&Message);
    if (not Update)
        return false;
    Update->Enabled = Enabled();
    Update->SetHandled();
    return true;
}

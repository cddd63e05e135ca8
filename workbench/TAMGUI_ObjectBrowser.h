// The object browser, the workbench's standard view: on the left a tree of the case's objects (the instances of the
// root classes, below each object the objects in its object slots and its object lists, to any depth), on the
// right the slot pane, which shows the slots of the object focused in the tree, or the objects of the focused list.
//
// Every change to the case rebuilds the view from the model (Refresh). The view keeps the user's place across the
// rebuild: the tree's open branches and focus, the slot row that had the focus, its editor, and the pane's scroll
// position.
#pragma once

#include "workbench/TAMGUI_ViewType.h"

#include "language/runtime/TAM_ObjectHandle.h"

#include "lib/framework/HVF_DialogActionGlyph.h"

#include "lib/controls/HVF_ListGlyph.h"

#include "lib/gdi/HVR_Bitmap.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>

class ChangeableClientNullContainerGlyph;
class ColumnGlyph;
class InstanceVMT;
class ScrollingContainerGlyph;
class SlotClassMemberInfo;
class StoredLabelGlyph;
class TAMClassInfo;
class TAMGUIObjectBrowser_ObjectListElement_Abstract;
class TAMGUI_ObjectBrowserViewGlyph;

// The tree of the object browser. A press on an object may start a drag into the slot pane, which must then still
// show what it showed: the pane follows a press only once the button is released without a drag, and a drag puts
// the tree's focus back on the element it had before the press.
class TAMGUIObjectBrowser_ObjectTreeGlyph : public ListGlyph
{
public:
    explicit TAMGUIObjectBrowser_ObjectTreeGlyph(TAMGUI_ObjectBrowserViewGlyph* aView);

    // The press held by the tree (for a possible drag) that changed the selection.
    bool IsPressPending() const { return PressPending; }
    void NotePressPending() { PressPending = true; }
    // A drag starts from the pressed element: the focus and the selection go back to the element that had them
    // before the press, and the pane stays.
    void TakeBackPress();
    // A rebuild forgets the press.
    void ForgetPress() { PressPending = false; }

    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;
    void HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase) override;

private:
    // A press that ended without a drag: the pane shows the element it chose.
    void EndPress();

    TAMGUI_ObjectBrowserViewGlyph* View;
    bool PressPending = false;
    // The element focused before the press, by its key: the tree may be rebuilt meanwhile.
    bool HadFocusBeforePress = false;
    uint32_t FocusKeyBeforePress = 0;
};

class TAMGUI_ObjectBrowserViewType : public TAMGUI_ViewType
{
public:
    // The one instance ("TheInstance == NULL").
    TAMGUI_ObjectBrowserViewType();
    ~TAMGUI_ObjectBrowserViewType() override;
    // "TheInstance".
    static TAMGUI_ObjectBrowserViewType* GetInstance();

    HVString GetMenuText() override;
    // A view on the instances of every root class below the model's top-level base class.
    TAMGUI_ViewGlyph* CreateViewGlyph(TAMGUI_ViewManagerGlyph* Manager) override;
};

class TAMGUI_ObjectBrowserViewGlyph : public TAMGUI_ViewGlyph
{
public:
    // What a slot row shows.
    enum DisplayModeType
    {
        dmValues = 0,
        dmFunctions = 1,
        dmValuesAndFunctions = 2
    };

    explicit TAMGUI_ObjectBrowserViewGlyph(TAMGUI_ViewManagerGlyph* Manager);
    ~TAMGUI_ObjectBrowserViewGlyph() override;

    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    // The Delete key in the tree deletes the focused element's object, as Edit / Delete does. Tab and Shift+Tab
    // move between the tree and the fields of the slot pane (Tab from the tree to the pane's first field, Shift+Tab
    // to its last; Tab from the last field, Shift+Tab from the first, back to the tree), and Return in the tree
    // moves into the pane as Tab does.
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    Glyph* Cust_CreateClientGlyph() override;
    HVString Cust_GetTitle() override;
    void Cust_SaveViewState(HVRegistryFolder& State) override;
    void Cust_RestoreViewState(const HVRegistryFolder& State) override;

    void SetTitle(const HVString& aTitle) { Title = aTitle; }
    // The instances of exactly these classes head the tree, in this order.
    void AppendRootClass(TAMClassInfo* Class) { RootClasses.Append(Class); }

    int GetDisplayMode() const { return DisplayMode; }
    // Commits a pending edit first, then rebuilds every view with the new rows.
    void SetDisplayMode(int Mode);
    // Shows the element's title and member pane in the slot pane.
    void ShowElement(TAMGUIObjectBrowser_ObjectListElement_Abstract* Element);
    // Opens the element's ancestors, focuses and selects it; the selection notification shows it in the pane.
    void RevealElement(TAMGUIObjectBrowser_ObjectListElement_Abstract* Element);
    TAMGUIObjectBrowser_ObjectListElement_Abstract* GetFocusedObjectElement() const;
    // After the next rebuild, reveals the element of Object below the element whose key is ParentKey, as
    // RevealElement does: an object just added to a list is the one the user sees selected.
    void RevealAfterRebuild(uint32_t ParentKey, const TAMObjectHandle& Object);
    // The class's icon, loaded once for the view: a rebuild shows many objects of few classes.
    HVRBitmap GetClassBitmap(TAMClassInfo* Class);
    // The object's name (TAMObjectHandle::GetName), asked of the model once per rebuild: the tree and the pane
    // both show it, the tree measures every open row, and a model's name function may be costly.
    const HVString& GetObjectName(const TAMObjectHandle& Object);

    TAMGUIObjectBrowser_ObjectTreeGlyph* GetObjectTree() const { return ObjectTree; }
    Glyph* GetPaneContent() const;
    HVString GetPaneTitle() const;

private:
    // The rebuild deletes the editors: an edit pending in one of them is stored first, never lost.
    void CommitOwnEdit();
    // Builds the tree anew from the root classes' instances.
    void FillTree();
    // The element RevealAfterRebuild asked for, revealed; false when none was asked for or it is not found.
    bool RevealPendingElement();
    // Puts the pane back on the saved slot row; false when its object no longer exists.
    bool RestoreFocusSlot(const HVRegistryFolder& State);
    // The keys that move the focus between the panes; false for any other key, and when the pane has no field.
    bool MoveFocusBetweenPanes(const HVFDownKeyMessage& Message);
    // Focuses the first or the last field of the slot pane, which shows the tree's focus element first; false when
    // the pane has no field to focus.
    bool FocusSlotPane(bool First);

    HVString Title;
    int DisplayMode = dmValues;
    TAMGUIObjectBrowser_ObjectTreeGlyph* ObjectTree = nullptr;
    ChangeableClientNullContainerGlyph* PaneContainer = nullptr;
    StoredLabelGlyph* PaneTitleLabel = nullptr;
    HVList<TAMClassInfo*> RootClasses;
    std::map<TAMClassInfo*, HVRBitmap> ClassBitmaps;
    // Each name with a handle that keeps its object alive until the next rebuild forgets it.
    struct KnownNameType
    {
        TAMObjectHandle Object;
        HVString Name;
    };
    std::unordered_map<InstanceVMT*, KnownNameType> KnownNames;
    struct PendingRevealType
    {
        uint32_t ParentKey;
        TAMObjectHandle Object;
    };
    std::optional<PendingRevealType> PendingReveal;
};

// The content of the slot pane for an object or an object list: its rows in a scrolling column. Tab and Shift+Tab
// move between the rows' controls and, past the last or the first, leave the pane for the view to take on; the
// focused control is kept in view.
class TAMGUIObjectBrowser_ObjectMemberListManagerGlyph : public DialogActionGlyph
{
public:
    explicit TAMGUIObjectBrowser_ObjectMemberListManagerGlyph(TAMGUI_ObjectBrowserViewGlyph* aView);

    void FocusControl(ControlGlyph* Control) override;

    void AppendRow(Glyph* Row);
    // A heading before the slot's row when the slot starts a group and slots show in their declared order.
    void AddGroupHeading(SlotClassMemberInfo* Slot);

    ScrollingContainerGlyph* GetScroller() const { return Scroller; }
    ColumnGlyph* GetRowColumn() const { return RowColumn; }

private:
    TAMGUI_ObjectBrowserViewGlyph* View;
    ScrollingContainerGlyph* Scroller;
    ColumnGlyph* RowColumn;
};

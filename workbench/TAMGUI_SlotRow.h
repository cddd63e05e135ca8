// The rows of the object browser's slot pane and the way an edit reaches the model.
//
// A slot row shows a slot's label, its slot-state bitmap and its editors: the value editor, the function editor or
// both, as the view's display mode says. Rows of object slots and object lists are folder rows, which lead to their
// tree element and carry its commands; a list-folder row stands for one object of a list.
//
// An editor whose content the user changes becomes the view manager's active control. It is committed when the
// focus leaves it within the window, when the user presses the mouse elsewhere in the pane, when another editor
// becomes active, or when a command or a rebuild asks for it; Escape drops it. Every commit ends in
// NotifyCaseChanged, which rebuilds every view from the model.
#pragma once

#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "language/runtime/TAM_ObjectHandle.h"

#include "lib/controls/HVF_TextEditGlyph.h"
#include "lib/gui/HVF_ClientLabelGlyph.h"
#include "lib/gui/HVF_NullContainerGlyph.h"

#include <memory>

class SlotClassMemberInfo;
class TAMGUI_ObjectBrowserViewGlyph;
class TAMGUIObjectBrowser_ObjectListElement_Abstract;
class TAMxHVF_SlotManager;

// A text field one line high that grows with its text.
class TAMGUI_ObjectBrowserViewType_SingleLineAutosizeTextEditGlyph : public TextEditGlyph
{
public:
    TAMGUI_ObjectBrowserViewType_SingleLineAutosizeTextEditGlyph();
    int Cust_GetMinimumAutosizeLines() override;
};

// What the value and function editors share: they become the active control when their content changes and are
// committed when the focus or the mouse leaves them.
class TAMGUIObjectBrowser_SlotEditorGlyph : public NullContainerGlyph,
                                            public TAMGUI_ViewManagerGlyph::ActiveControlInterface
{
public:
    TAMGUIObjectBrowser_SlotEditorGlyph(const TAMObjectHandle& anObject, SlotClassMemberInfo* aSlot);
    // A view rebuilt or closed commits first; an editor still active when it goes is forgotten, never left behind
    // as a dangling active control.
    ~TAMGUIObjectBrowser_SlotEditorGlyph() override;

    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;

    // The control the user edits: the editor glyph, or the text field.
    virtual Glyph* GetControlGlyph() const = 0;
    const TAMObjectHandle& GetObject() const { return Object; }
    SlotClassMemberInfo* GetSlot() const { return Slot; }

protected:
    TAMObjectHandle Object;
    SlotClassMemberInfo* Slot;
};

// The slot's value through the slot editor its type asks for.
class TAMGUIObjectBrowser_SlotListElementValueManagerGlyph : public TAMGUIObjectBrowser_SlotEditorGlyph
{
public:
    TAMGUIObjectBrowser_SlotListElementValueManagerGlyph(const TAMObjectHandle& anObject, SlotClassMemberInfo* aSlot,
                                                         bool ReadOnly);
    ~TAMGUIObjectBrowser_SlotListElementValueManagerGlyph() override;

    void ValidateEdit() override;
    // Errors of the language are shown against the editor, and the commit ends with the cancel exception.
    void CommitEdit() override;
    Glyph* GetControlGlyph() const override { return EditorGlyph; }
    // Return commits the value typed: a value is one line (Shift+Return still breaks the line of a text).
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

private:
    std::unique_ptr<TAMxHVF_SlotManager> Manager;
    Glyph* EditorGlyph;
};

// The slot's own definition as source text: its function, or the class's prototype while it has none.
class TAMGUIObjectBrowser_SlotListElementFunctionManagerGlyph : public TAMGUIObjectBrowser_SlotEditorGlyph
{
public:
    TAMGUIObjectBrowser_SlotListElementFunctionManagerGlyph(const TAMObjectHandle& anObject,
                                                            SlotClassMemberInfo* aSlot, bool ReadOnly);

    void ValidateEdit() override;
    // Compiles the text as the object's own definition of the slot; a compiler error is shown in a box titled
    // with its title, and the commit ends with the cancel exception.
    void CommitEdit() override;
    Glyph* GetControlGlyph() const override { return TextEdit; }

private:
    TextEditGlyph* TextEdit;
};

class TAMGUIObjectBrowser_SlotListElementManagerGlyph : public ClientLabelGlyph
{
public:
    TAMGUIObjectBrowser_SlotListElementManagerGlyph(TAMGUI_ObjectBrowserViewGlyph* aView,
                                                    const TAMObjectHandle& anObject, SlotClassMemberInfo* aSlot,
                                                    bool aReadOnly);

    HVString GetText() override;
    bool IsBitmapShown() override;
    HVRBitmap GetBitmap() override;
    // The slot-state text, over the slot-state bitmap.
    HVString GetBitmapTooltipText() override;
    HVRColor GetTextColor() override;
    // Rows take the pane's width.
    void ComputeDesiredSize() override;
    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

    // 1 when the function editor was the row's last focused part, else 0.
    int GetFocusComponent() const;
    // Moves the keyboard focus anew to the value editor (0) or the function editor (1), or to the one there is.
    void FocusComponent(int Component);

    const TAMObjectHandle& GetObject() const { return Object; }
    SlotClassMemberInfo* GetSlot() const { return Slot; }
    TAMGUIObjectBrowser_SlotListElementValueManagerGlyph* GetValueEditor() const { return ValueEditor; }
    TAMGUIObjectBrowser_SlotListElementFunctionManagerGlyph* GetFunctionEditor() const { return FunctionEditor; }
    bool IsReadOnly() const { return ReadOnly; }

protected:
    TAMGUI_ObjectBrowserViewGlyph* GetView() const { return View; }

private:
    TAMObjectHandle Object;
    SlotClassMemberInfo* Slot;
    TAMGUIObjectBrowser_SlotListElementValueManagerGlyph* ValueEditor = nullptr;
    TAMGUIObjectBrowser_SlotListElementFunctionManagerGlyph* FunctionEditor = nullptr;
    TAMGUI_ObjectBrowserViewGlyph* View;
    bool ReadOnly;
};

// The row of an object slot or an object-list slot: a double click moves the tree to the slot's element, and the
// element's commands (sort, import, add, export, copy, paste) apply through it.
class TAMGUIObjectBrowser_FolderSlotListElementManagerGlyph : public TAMGUIObjectBrowser_SlotListElementManagerGlyph
{
public:
    using TAMGUIObjectBrowser_SlotListElementManagerGlyph::TAMGUIObjectBrowser_SlotListElementManagerGlyph;

    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    // Drops go to the tree element; an accepted one is framed round the row.
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    // A press held and moved beyond the drag threshold drags the slot's object.
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;

    // The tree element of the slot below the view's focused object element, or null.
    TAMGUIObjectBrowser_ObjectListElement_Abstract* FindTreeElement();
};

// The row of one object in a list.
class TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph : public NullContainerGlyph
{
public:
    TAMGUIObjectBrowser_ListFolderSlotListElementManagerGlyph(TAMGUI_ObjectBrowserViewGlyph* aView,
                                                              const TAMObjectHandle& anOwner,
                                                              SlotClassMemberInfo* aSlot,
                                                              const TAMObjectHandle& anObject, bool ReadOnly);

    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    // A press held and moved beyond the drag threshold drags the row's object.
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase) override;
    void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase) override;

    // The tree element of this object below the view's focused list element, or null.
    TAMGUIObjectBrowser_ObjectListElement_Abstract* FindTreeElement();
    const TAMObjectHandle& GetObject() const { return Object; }

private:
    TAMGUI_ObjectBrowserViewGlyph* View;
    TAMObjectHandle Owner;
    SlotClassMemberInfo* Slot;
    TAMObjectHandle Object;
};

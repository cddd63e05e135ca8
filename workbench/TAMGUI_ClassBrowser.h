// The class browser, the view "Types of Objects": the model's class tree, the members of the class selected in it,
// and the TAM source of the selected class or member. It changes nothing in the model; its classes are drag
// sources, and a class dropped on an object slot or object list of the object browser becomes a new object there.
//
// Like every view it is rebuilt from the model after each change of the case (a class dragged from it and dropped
// is one). The rebuild keeps the class tree's open branches and focus, and the class and member the user chose stay
// shown: a highlighted class always has its members and source beside it.
#pragma once

#include "workbench/TAMGUI_ViewType.h"

#include "lib/controls/HVF_ListGlyphElement.h"

#include "lib/gdi/HVR_Bitmap.h"

#include "lib/core/HV_String.h"

class ChangeableClientNullContainerGlyph;
class ClassMemberInfo;
class ListGlyph;
class StoredLabelGlyph;
class TAMClassInfo;

class TAMGUI_ClassBrowserViewType : public TAMGUI_ViewType
{
public:
    // The one instance ("TheInstance == NULL").
    TAMGUI_ClassBrowserViewType();
    ~TAMGUI_ClassBrowserViewType() override;
    // "TheInstance".
    static TAMGUI_ClassBrowserViewType* GetInstance();

    HVString GetMenuText() override;
    TAMGUI_ViewGlyph* CreateViewGlyph(TAMGUI_ViewManagerGlyph* Manager) override;
};

class TAMGUI_ClassBrowserViewGlyph : public TAMGUI_ViewGlyph
{
public:
    explicit TAMGUI_ClassBrowserViewGlyph(TAMGUI_ViewManagerGlyph* Manager);
    ~TAMGUI_ClassBrowserViewGlyph() override;

    // A new selection in the class tree or the member list shows that class or member.
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    Glyph* Cust_CreateClientGlyph() override;
    HVString Cust_GetTitle() override;
    void Cust_SaveViewState(HVRegistryFolder& State) override;
    void Cust_RestoreViewState(const HVRegistryFolder& State) override;

    // The class's members in the member list and its declaration in the source pane.
    void ShowClass(TAMClassInfo* Class);
    // The member's declaration in the source pane.
    void ShowMember(ClassMemberInfo* Member);
    // Replaces the source pane's text: stripped at both ends, tabs expanded to four blanks.
    void ShowSourceText(const HVString& Text);

    ListGlyph* GetClassTree() const { return ClassTree; }
    ListGlyph* GetMemberList() const { return MemberList; }
    HVString GetPropertiesTitle() const;
    HVString GetDefinitionTitle() const;
    // The text the source pane shows.
    HVString GetDefinitionText() const;

private:
    // The classes below the program's top-level base class, without those above the user level and their
    // subtrees.
    void FillClassTree();
    void FillMemberList(TAMClassInfo* Class);
    // After a rebuild: the class selected in the tree again, and the member selected in its list before.
    void ShowSelectedClass(const HVRegistryFolder& State);

    ListGlyph* ClassTree = nullptr;
    ListGlyph* MemberList = nullptr;
    StoredLabelGlyph* PropertiesTitleLabel = nullptr;
    StoredLabelGlyph* DefinitionTitleLabel = nullptr;
    ChangeableClientNullContainerGlyph* DefinitionContainer = nullptr;
};

// A class in the class tree, shown with its label and its class bitmap; pressed and moved, it drags the class.
class TAMGUIClassBrowser_ClassList_ListElement : public HVFBitmapAndStringListGlyphElement
{
public:
    explicit TAMGUIClassBrowser_ClassList_ListElement(TAMClassInfo* aClass);

    HVString GetText() override;
    HVRBitmap Cust_GetBitmap(const ElementDrawState* State) override;
    void Cust_BeginDrag() override;
    // The hash of the class name: the element is found again after a rebuild.
    uint32_t GetElementKey() override;

    TAMClassInfo* GetClass() const { return Class; }

private:
    TAMClassInfo* Class;
    // Loaded once: the tree draws its rows often.
    HVRBitmap Bitmap;
};

// A slot, member function or member procedure in the member list, shown by its label.
class TAMGUIClassBrowser_ClassMemberList_ListElement : public HVFStringListGlyphElement
{
public:
    explicit TAMGUIClassBrowser_ClassMemberList_ListElement(ClassMemberInfo* aMember) : Member(aMember) {}

    HVString GetText() override;

    ClassMemberInfo* GetMember() const { return Member; }

private:
    ClassMemberInfo* Member;
};

/*
 * Fills a tree with the program's classes, lists the members of the selected class beside it and
 * shows the source of the selected class or member below. A list reports a new selection in a
 * notification message; HandleNotificationMessage takes the focused element from that list, and
 * ShowClass or ShowMember sets the titles and the source text. A restore refills the tree first,
 * lets the lists apply their saved state and then shows what is selected. Cust_CreateClientGlyph
 * sets the glyph pointers that the other methods use without a check, so it has to run before
 * them.
 */
#include "workbench/TAMGUI_ClassBrowser.h"

#include "workbench/TAMGUI_DragMessages.h"
#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_CoreServices.h"

#include "lib/controls/HVF_AdjustablePaneGlyph.h"
#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_ScrollBarGlyph.h"
#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"

#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StringSubroutines.h"

#include <utility>
#include <vector>

namespace {

// Not an owner: the constructor sets it and the destructor clears it, so it is null while no view
// type exists.
TAMGUI_ClassBrowserViewType* TheInstance = nullptr;

// Saving and restoring must use the same two names; state stored under a changed name would no
// longer be found.
const char* const ClassListUserConfigFolderKey = "ClassListUserConfigFolderKey";
const char* const MemberListUserConfigFolderKey = "MemberListUserConfigFolderKey";

// The class tree and the member list look alike: plain node bitmaps, no tree lines, no frame, and a selection reported
// only once the keys rest.
ListGlyph* NewBrowserList(int TreeMode)
{
    // TreeMode is 1 for the class tree, which takes child elements, and 0 for the flat member
    // list.
    auto* List = new ListGlyph(TreeMode);
    List->SetNodeBitmapStyle(1);
    List->SetShowTreeLines(false);
    List->SetFrameStyle(0);
    // Each report refills a list or builds a new source display, work that the delay spares while
    // the selection runs past rows.
    List->SetSelectionChangeNotificationDelay(static_cast<unsigned>(HVFGetTimeMetric(tmListChangeNotificationDelay)));
    return List;
}

// The class's own declaration text; empty for a class the compiler made without one.
HVString GetClassSourceText(const TAMClassInfo* Class)
{
    return Class->ParentDecNode ? Class->ParentDecNode->GetSource() : HVString();
}

// The class's name as its declaration spells it; the program keeps names folded to lower case.
HVString GetClassDeclaredName(const TAMClassInfo* Class)
{
    // Without a declaration there is no spelling to quote, so the name kept by the program stands
    // in.
    return Class->ParentDecNode ? Class->ParentDecNode->GetDeclaredName() : Class->GetName();
}

} // namespace

// ---- View type --------------------------------------------------------------------------------------------------

TAMGUI_ClassBrowserViewType::TAMGUI_ClassBrowserViewType()
{
    HVAssertText(TheInstance == nullptr, "TheInstance == NULL");
    TheInstance = this;
}

TAMGUI_ClassBrowserViewType::~TAMGUI_ClassBrowserViewType()
{
    // The test keeps an instance that is not the registered one from clearing the pointer to the
    // one that is.
    if (TheInstance == this)
        TheInstance = nullptr;
}

TAMGUI_ClassBrowserViewType* TAMGUI_ClassBrowserViewType::GetInstance()
{
    // Nothing is created on demand: the view type must have been constructed before the first
    // call.
    HVAssertText(TheInstance, "TheInstance");
    return TheInstance;
}

HVString TAMGUI_ClassBrowserViewType::GetMenuText()
{
    return "&Types of Objects";
}

TAMGUI_ViewGlyph* TAMGUI_ClassBrowserViewType::CreateViewGlyph(TAMGUI_ViewManagerGlyph* Manager)
{
    return new TAMGUI_ClassBrowserViewGlyph(Manager);
}

// ---- View -------------------------------------------------------------------------------------------------------

TAMGUI_ClassBrowserViewGlyph::TAMGUI_ClassBrowserViewGlyph(TAMGUI_ViewManagerGlyph* Manager)
    : TAMGUI_ViewGlyph(Manager)
{
}

TAMGUI_ClassBrowserViewGlyph::~TAMGUI_ClassBrowserViewGlyph() = default;

// Nests the two lists in one pane and puts that pane together with the source pane in a second
// one. The members keep pointers into the glyphs built here, because later calls change their
// contents and not the layout.
Glyph* TAMGUI_ClassBrowserViewGlyph::Cust_CreateClientGlyph()
{
    ClassTree = NewBrowserList(1);
    Glyph* ClassColumn = TAMGUI_CreateHeadedColumn(new StoredLabelGlyph("Available Object Types"), ClassTree);

    MemberList = NewBrowserList(0);
    PropertiesTitleLabel = new StoredLabelGlyph(HVString());
    Glyph* MemberColumn = TAMGUI_CreateHeadedColumn(PropertiesTitleLabel, MemberList);

    // Only this container's client is exchanged when another source is shown; the margin and the
    // scroller around it stay.
    DefinitionContainer = new ChangeableClientNullContainerGlyph;
    auto* Scroller = new ScrollingContainerGlyph(
        new MarginGlyph(DefinitionContainer, static_cast<int>(HVFGetSizeMetric(smSpacing4).X),
                        static_cast<int>(HVFGetSizeMetric(smSpacing8).Y)),
        0, 0, sbWhenNeeded, sbWhenNeeded, 0, HVFPoint(0, 0));
    DefinitionTitleLabel = new StoredLabelGlyph(HVString());
    Glyph* DefinitionColumn = TAMGUI_CreateHeadedColumn(DefinitionTitleLabel, Scroller);

    auto* Lists = new HorizontalAdjustablePaneGlyph(ClassColumn, MemberColumn, AdjustablePaneGlyph::rmKeepFraction);
    Lists->SetFractionalPaneSplitterPosition(0.5f);
    // Together with the focus child of Panes below, this leads the focus through Lists to the
    // class column.
    Lists->SetFocusChild(ClassColumn);
    auto* Panes = new VerticalAdjustablePaneGlyph(Lists, DefinitionColumn, AdjustablePaneGlyph::rmKeepFraction);
    Panes->SetFractionalPaneSplitterPosition(0.5f);
    // The source is read, never typed into: the pane commands and the pane cycling stay with the two lists.
    Panes->SetShowModeCommandsEnabled(false);
    Panes->SetSecondPaneCycles(false);
    Panes->SetFocusChild(Lists);
    return Panes;
}

HVString TAMGUI_ClassBrowserViewGlyph::Cust_GetTitle()
{
    return "Types of Objects";
}

HVString TAMGUI_ClassBrowserViewGlyph::GetPropertiesTitle() const
{
    return PropertiesTitleLabel->GetText();
}

HVString TAMGUI_ClassBrowserViewGlyph::GetDefinitionTitle() const
{
    return DefinitionTitleLabel->GetText();
}

// Gives an empty text as long as the container holds no text display. Afterwards it is the text as
// shown, stripped and with its tabs expanded, not the raw source.
HVString TAMGUI_ClassBrowserViewGlyph::GetDefinitionText() const
{
    auto* Display = dynamic_cast<StandardReadOnlyTextEditGlyph*>(DefinitionContainer->GetClient());
    return Display ? Display->GetText() : HVString();
}

// Changes the member list and the source pane together, so that no member of the class shown
// before stays in view. A class without a declaration leaves the source pane empty but still gets
// a title. Class must not be null.
void TAMGUI_ClassBrowserViewGlyph::ShowClass(TAMClassInfo* Class)
{
    PropertiesTitleLabel->SetText(HVMakeSingleLineExcerpt("Properties of type " + Class->GetLabel()));
    FillMemberList(Class);
    DefinitionTitleLabel->SetText("Definition of class " + GetClassDeclaredName(Class));
    ShowSourceText(GetClassSourceText(Class));
}

// Leaves the member list and its title alone, so Member should belong to the class shown there;
// the callers take it from that list's focused element.
void TAMGUI_ClassBrowserViewGlyph::ShowMember(ClassMemberInfo* Member)
{
    DefinitionTitleLabel->SetText(HVMakeSingleLineExcerpt("Default definition of property " + Member->GetLabel()));
    ShowSourceText(Member->GetSourceText());
}

void TAMGUI_ClassBrowserViewGlyph::ShowSourceText(const HVString& Text)
{
    const HVString Shown = HVExpandTabs(HVStripWhitespace(Text, HVStripBoth, smWholeText), 4);
    // Every call makes a new display and has the container delete the old one, so a pointer to the
    // client must not be kept across calls.
    DefinitionContainer->SetClient(
        new StandardReadOnlyTextEditGlyph(Shown, StandardReadOnlyTextEditGlyph::fcFixedPitch, false, false),
        ChangeableClientNullContainerGlyph::ocDelete);
}

// Adds to what the tree holds, so the caller empties it first. Parents come before their children:
// if the base has the subclasses A and B, and A has C, the stack holds B and A, then B and C, and
// the rows are added as A, C, B.
void TAMGUI_ClassBrowserViewGlyph::FillClassTree()
{
    TAMClassInfo* Base = TAMGetProgram().GetTopLevelBaseClass();
    if (not Base)
        return;
    // Depth first with a stack of its own: the depth of the class tree is the model's.
    std::vector<std::pair<TAMClassInfo*, HVFListGlyphElement*>> Pending;
    auto PushSubclasses = [&](TAMClassInfo* Class, HVFListGlyphElement* Element) {
        std::vector<TAMClassInfo*> Subclasses;
        for (auto Sub = Class->GetSubclassIterator(); Sub.IsValid(); Sub.Advance())
            Subclasses.push_back(*Sub);
        // Reversed on the stack, so that they come off it in subclass order.
        for (auto Sub = Subclasses.rbegin(); Sub != Subclasses.rend(); ++Sub)
            Pending.emplace_back(*Sub, Element);
    };
    // The base class gets no row itself; its direct subclasses carry a null parent and become the
    // top rows.
    PushSubclasses(Base, nullptr);
    while (not Pending.empty())
    {
        auto [Class, Parent] = Pending.back();
        Pending.pop_back();
        // Skipping before the push drops the whole branch: at user level 1, a class of level 2
        // hides its subclass of level 0 as well.
        if (Class->UserLevel > TAMUserLevel)
            continue;
        auto* Element = new TAMGUIClassBrowser_ClassList_ListElement(Class);
        if (Parent)
            ClassTree->AddChildElement(Parent, Element);
        else
            ClassTree->AddElement(Element);
        // The element is in the tree by now, so its children find their parent there when they
        // come off the stack.
        PushSubclasses(Class, Element);
    }
}

void TAMGUI_ClassBrowserViewGlyph::FillMemberList(TAMClassInfo* Class)
{
    MemberList->RemoveAllElements();
    // GetNext also advances the iterator, so the loop has no step of its own and a member above
    // the user level is simply passed over.
    for (ClassMemberIterator Members(Class, false, 0); Members.IsValid();)
        if (ClassMemberInfo* Member = Members.GetNext(); Member->UserLevel <= TAMUserLevel)
            MemberList->AddElement(new TAMGUIClassBrowser_ClassMemberList_ListElement(Member));
}

// The member list's state belongs to the class selected at this moment, which is why a restore
// selects the class before it applies that state.
void TAMGUI_ClassBrowserViewGlyph::Cust_SaveViewState(HVRegistryFolder& State)
{
    ClassTree->SaveState(*State.GetOrCreateSubFolder(ClassListUserConfigFolderKey));
    MemberList->SaveState(*State.GetOrCreateSubFolder(MemberListUserConfigFolderKey));
}

// The order matters: the rows of the old model go first, the tree is filled before its state is
// applied, as the state needs elements to act on, and the selection is shown last because it
// depends on the restored focus. Without saved state the tree stays as filled.
void TAMGUI_ClassBrowserViewGlyph::Cust_RestoreViewState(const HVRegistryFolder& State)
{
    ClassTree->RemoveAllElements();
    MemberList->RemoveAllElements();
    PropertiesTitleLabel->SetText(HVString());
    DefinitionTitleLabel->SetText(HVString());
    ShowSourceText(HVString());
    FillClassTree();
    if (HVRegistryFolder* TreeState = State.GetExistingSubFolder(ClassListUserConfigFolderKey))
        ClassTree->RestoreState(*TreeState, ListGlyph::rpLeave);
    ShowSelectedClass(State);
}

// Relies on the caller having emptied the titles and panes: when no class is selected it returns
// and they stay empty.
void TAMGUI_ClassBrowserViewGlyph::ShowSelectedClass(const HVRegistryFolder& State)
{
    // Focus alone is not enough, as an element can have the focus without being selected.
    auto* Selected = dynamic_cast<TAMGUIClassBrowser_ClassList_ListElement*>(ClassTree->GetFocusElement());
    if (not Selected or not Selected->IsSelected())
        return;
    ShowClass(Selected->GetClass());
    // ShowClass has just filled the list, so the saved state now meets the members of the right
    // class.
    if (HVRegistryFolder* MembersState = State.GetExistingSubFolder(MemberListUserConfigFolderKey))
        MemberList->RestoreState(*MembersState, ListGlyph::rpLeave);
    auto* Member = dynamic_cast<TAMGUIClassBrowser_ClassMemberList_ListElement*>(MemberList->GetFocusElement());
    // With no member selected, the source of the class stays on show.
    if (Member and Member->IsSelected())
        ShowMember(Member->GetMember());
}

// The base class sees the message first, and what it has handled is left alone. Only the pass with
// Phase false is acted on, so a selection is not shown twice.
void TAMGUI_ClassBrowserViewGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    TAMGUI_ViewGlyph::HandleNotificationMessage(Message, Phase);
    if (Phase or Message.IsHandled())
        return;
    auto* Selection = dynamic_cast<HVFListSelectionChangeNotificationMessage*>(&Message);
    if (not Selection)
        return;
    if (Selection->GetControl() == ClassTree)
    {
        auto* Element = dynamic_cast<TAMGUIClassBrowser_ClassList_ListElement*>(ClassTree->GetFocusElement());
        HVAssertText(Element, "Element");
        if (not Element)
            return;
        HVAssertText(Element->GetClass(), "CI");
        ShowClass(Element->GetClass());
    }
    else if (Selection->GetControl() == MemberList)
    {
        auto* Element = dynamic_cast<TAMGUIClassBrowser_ClassMemberList_ListElement*>(MemberList->GetFocusElement());
        HVAssertText(Element, "Element");
        if (not Element)
            return;
        HVAssertText(Element->GetMember(), "CMI");
        ShowMember(Element->GetMember());
    }
    else
        return;
    // Reached only after a class or member was shown; selection changes of other controls returned
    // above and stay unhandled.
    Message.SetHandled();
}

// ---- List elements ------------------------------------------------------------------------------------------------

TAMGUIClassBrowser_ClassList_ListElement::TAMGUIClassBrowser_ClassList_ListElement(TAMClassInfo* aClass)
    : Class(aClass), Bitmap(TAMGUI_GetClassBitmap(aClass))
{
}

HVString TAMGUIClassBrowser_ClassList_ListElement::GetText()
{
    return Class->GetLabel();
}

HVRBitmap TAMGUIClassBrowser_ClassList_ListElement::Cust_GetBitmap(const ElementDrawState*)
{
    return Bitmap;
}

void TAMGUIClassBrowser_ClassList_ListElement::Cust_BeginDrag()
{
    TAMGUI_BeginClassDrag(Class, Bitmap);
}

// The key follows the name and not the pointer or the position; a renamed class gets another key,
// and state saved under the old one no longer fits it.
uint32_t TAMGUIClassBrowser_ClassList_ListElement::GetElementKey()
{
    return Class->GetName().GetHashValue();
}

HVString TAMGUIClassBrowser_ClassMemberList_ListElement::GetText()
{
    return Member->GetLabel();
}

/*
 * Offers a class and its subclasses in a tree and creates an object of the one picked. Opening the
 * dialog builds the tree from RootClass downwards; OK copies the focused element's class into
 * ChosenClass, from which TAMGUI_CreateObjectOfChosenClass makes the instance. A double click
 * takes the same path, as it presses OK.
 */
#include "workbench/TAMGUI_ClassSelectionDialogBox.h"

#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CoreServices.h"

#include "lib/controls/HVF_ListGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Message.h"

HVString ClassListElement::GetText()
{
    return Class->GetLabel();
}

HVRBitmap ClassListElement::Cust_GetBitmap(const ElementDrawState* /*State*/)
{
    return TAMGUI_GetClassBitmap(Class);
}

void ClassListElement::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, int /*X*/,
                                                         int /*Y*/, ListGlyph& /*List*/)
{
    // Marked before OK is pressed, as nothing here should touch the message once the dialog may be
    // closing.
    Message.SetHandled();
    Dialog->PerformOK();
}

ClassSelectionDialogBox::ClassSelectionDialogBox(TAMClassInfo* aRootClass)
    : HVFStandardDialogBox(dmModal, "Select type of object to create", bpRightTop, false), RootClass(aRootClass),
      ChosenClass(aRootClass)
{
}

void ClassSelectionDialogBox::Cust_CreateClientGlyphs(ColumnGlyph* Client)
{
    ClassTree = new ListGlyph(1);
    ClassTree->SetNodeBitmapStyle(1);
    ClassTree->SetShowTreeLines(false);
    auto* Root = new ClassListElement(RootClass, this);
    ClassTree->AddElement(Root);
    AddSubclassElements(Root);
    // Comes after the recursion, so that the elements of all depths are there to be opened.
    ClassTree->OpenAllElements();
    ClassTree->FocusFirstElement();
    Client->Append(ClassTree);
}

void ClassSelectionDialogBox::AddSubclassElements(ClassListElement* Element)
{
    for (TAMClassInfoIterator Subclasses(Element->GetClass(), true); Subclasses.IsValid();)
    {
        TAMClassInfo* Subclass = Subclasses.GetNext();
        // A class above the user's level hides its subclasses too.
        if (Subclass->UserLevel > TAMUserLevel)
            continue;
        auto* Child = new ClassListElement(Subclass, this);
        // The child must be in the tree before the recursion hangs its own subclasses below it.
        ClassTree->AddChildElement(Element, Child);
        AddSubclassElements(Child);
    }
}

void ClassSelectionDialogBox::Cust_TransferDataFromControls()
{
    // Without a focused element ChosenClass keeps its value, at first the root class.
    if (auto* Focused = dynamic_cast<ClassListElement*>(ClassTree->GetFocusElement()))
        ChosenClass = Focused->GetClass();
}

TAMObjectHandle TAMGUI_CreateObjectOfChosenClass(TAMClassInfo* RootClass)
{
    ClassSelectionDialogBox Dialog(RootClass);
    Dialog.Open();
    return TAMObjectHandle(Dialog.GetChosenClass()->CreateInstance());
}

// The class picker: a tree of a class and its subclasses from which the user chooses the class of a new object.
// Classes above the user's level are left out with all their subclasses; the root class is always offered.
#pragma once

#include "language/runtime/TAM_ObjectHandle.h"

#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/controls/HVF_ListGlyphElement.h"

class ClassSelectionDialogBox;
class ListGlyph;
class TAMClassInfo;

// One class of the picker's tree; a double click chooses it.
class ClassListElement : public HVFBitmapAndStringListGlyphElement
{
public:
    ClassListElement(TAMClassInfo* aClass, ClassSelectionDialogBox* aDialog) : Class(aClass), Dialog(aDialog) {}

    TAMClassInfo* GetClass() const { return Class; }

    // The class's label.
    HVString GetText() override;
    HVRBitmap Cust_GetBitmap(const ElementDrawState* State) override;
    // Presses OK.
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, int X, int Y,
                                           ListGlyph& List) override;

private:
    TAMClassInfo* Class;
    ClassSelectionDialogBox* Dialog;
};

class ClassSelectionDialogBox : public HVFStandardDialogBox
{
public:
    explicit ClassSelectionDialogBox(TAMClassInfo* aRootClass);

    // The root class until OK takes the focused class.
    TAMClassInfo* GetChosenClass() const { return ChosenClass; }
    ListGlyph* GetClassTree() const { return ClassTree; }

    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override;
    void Cust_TransferDataFromControls() override;

private:
    // The class's offered subclasses below its element, recursively.
    void AddSubclassElements(ClassListElement* Element);

    TAMClassInfo* RootClass;
    TAMClassInfo* ChosenClass;
    ListGlyph* ClassTree = nullptr;
};

// Runs the class picker on RootClass and returns a new object of the chosen class; cancelling the picker throws
// HVCancelCurrentOperationException and creates nothing.
TAMObjectHandle TAMGUI_CreateObjectOfChosenClass(TAMClassInfo* RootClass);

// The object chooser: offers the objects of an object-list slot (a slot's "addfrom" list) for adding to another
// slot, and, when the slot allows it, the creation of a new object through the class picker instead.
#pragma once

#include "language/runtime/TAM_ObjectHandle.h"

#include "lib/framework/HVF_SimpleDialogBoxes.h"

#include "lib/controls/HVF_ListGlyphElement.h"

class AddInstanceDialogBox;
class ListGlyph;
class TAMClassInfo;

// One object of the chooser's list; a double click chooses it.
class ObjectListElement : public HVFBitmapAndStringListGlyphElement
{
public:
    ObjectListElement(const TAMObjectHandle& anObject, AddInstanceDialogBox* aDialog)
        : Object(anObject), Dialog(aDialog)
    {
    }

    const TAMObjectHandle& GetObject() const { return Object; }

    // "Undefined" for the undefined object, else its name.
    HVString GetText() override;
    // "TAMGUI_UndefinedBitmap" for the undefined object, else its class's bitmap.
    HVRBitmap Cust_GetBitmap(const ElementDrawState* State) override;
    // Presses OK.
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, int X, int Y,
                                           ListGlyph& List) override;

private:
    TAMObjectHandle Object;
    AddInstanceDialogBox* Dialog;
};

class AddInstanceDialogBox : public HVFSimpleDialogBox
{
public:
    explicit AddInstanceDialogBox(bool anAllowNew);

    // "Create &New" was pressed.
    bool IsNewRequested() const { return NewRequested; }
    void RequestNew();

    // OK (the default), "Create &New" when new objects are allowed, Cancel.
    void Cust_CreateButtons() override;

private:
    bool AllowNew;
    bool NewRequested = false;
};

// The object to add to a slot of Owner whose objects are of Class: chosen among the objects that Owner's object-
// list slot AddFromMemberName holds now, or, with an empty AddFromMemberName or on "Create &New", a new object of
// a class chosen in the class picker. A list that holds no object beeps; that, Cancel, and OK with no object
// chosen throw HVCancelCurrentOperationException.
TAMObjectHandle TAMGUI_ChooseObjectToAdd(TAMClassInfo* Class, const TAMObjectHandle& Owner,
                                         const HVString& AddFromMemberName, bool AllowNew);

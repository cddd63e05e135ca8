// The drag messages that carry a class or an object from one view to another. A class element of the class
// browser or an object element of the object browser starts the drag; a glyph under the pointer recognises what
// is dragged by the message's class and accepts a drop by marking the message handled.
#pragma once

#include "language/runtime/TAM_ObjectHandle.h"

#include "lib/controls/HVF_AppWideDragOperation.h"

class TAMClassInfo;

class TAMGUI_TAMClassDragOperationMessage : public HVFDragOperationMessage
{
public:
    explicit TAMGUI_TAMClassDragOperationMessage(TAMClassInfo* aClass) : Class(aClass) {}
    TAMClassInfo* GetClass() const { return Class; }

private:
    TAMClassInfo* Class;
};

// Holds a counted reference on the object while the drag lasts.
class TAMGUI_TAMObjectInstanceDragOperationMessage : public HVFDragOperationMessage
{
public:
    explicit TAMGUI_TAMObjectInstanceDragOperationMessage(const TAMObjectHandle& anObject) : Object(anObject) {}
    const TAMObjectHandle& GetObject() const { return Object; }

private:
    TAMObjectHandle Object;
};

// Runs an application-wide drag of the message to its end, with Image on the drag cursors.
void TAMGUI_RunDrag(HVFDragOperationMessage& Message, const HVRBitmap& Image);
// Drags the class with the bitmap its element shows.
void TAMGUI_BeginClassDrag(TAMClassInfo* Class, const HVRBitmap& Image);
// Drags the object with its class's bitmap; an undefined object is not dragged.
void TAMGUI_BeginObjectDrag(const TAMObjectHandle& Object);

/*
 * Each drag builds its message on the stack and runs the operation to its end before returning, so
 * the message outlives the drag that points at it.
 */
#include "workbench/TAMGUI_DragMessages.h"

#include "workbench/TAMGUI_WorkbenchBitmaps.h"

void TAMGUI_RunDrag(HVFDragOperationMessage& Message, const HVRBitmap& Image)
{
    HVFStandardAppWideDragOperation Drag(&Message, nullptr);
    Drag.SetDragBitmap(Image);
    Drag.Run();
}

void TAMGUI_BeginClassDrag(TAMClassInfo* Class, const HVRBitmap& Image)
{
    TAMGUI_TAMClassDragOperationMessage Message(Class);
    TAMGUI_RunDrag(Message, Image);
}

void TAMGUI_BeginObjectDrag(const TAMObjectHandle& Object)
{
    // Tested before the object is asked for its class.
    if (Object.IsUndefined())
        return;
    TAMGUI_TAMObjectInstanceDragOperationMessage Message(Object);
    TAMGUI_RunDrag(Message, TAMGUI_GetClassBitmap(Object.GetClassInfo()));
}

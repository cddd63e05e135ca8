// The base of every mouse drag: moving a splitter or a grid separator, moving or sizing a window or a workspace
// item, dragging an object from one glyph to another, the wheel-button autoscroll.
//
// A glyph that wants to drag builds a drag object of a concrete class (usually on its own stack, inside its
// button-down handler) and calls Run, which returns only when the drag has ended. Meanwhile the drag holds the
// mouse capture for that glyph, confines the pointer, takes every mouse message away from the glyph trees, asks
// the concrete class for its feedback picture and cursor on every move, and inverts the feedback straight onto
// the screen. Releasing the button ends the drag; a key press, a click outside a client area, losing focus or
// activation, a menu, a cancel-mode request or the wheel cancel it. Only one drag runs at a time.
#pragma once

#include "lib/controls/HVF_DragFeedback.h"

#include "lib/gdi/HVR_Cursor.h"
#include "lib/gui/HVF_Geometry.h"
#include "lib/gui/HVF_Hook.h"

#include "lib/core/HV_AutoPtr.h"

class Glyph;
class HVFMessage;

// Watches every drag of the program; an object registers itself with HVFDragOperation::AddHook in its
// constructor and unregisters with RemoveHook in its destructor.
class HVFDragOperationHookInterface
{
public:
    virtual void HandleDragStarted();
    virtual void HandleDragFinished(bool Cancelled);
    // The pointer moved during a drag (screen coordinates).
    virtual void HandleDragMouseMoved(const HVFPoint& CursorPosition);

protected:
    // Watchers are never deleted through this interface.
    ~HVFDragOperationHookInterface() = default;
};

class HVFDragOperation
{
public:
    // Both positions start at the pointer position.
    explicit HVFDragOperation(Glyph* aInitiatingGlyph);
    HVFDragOperation(const HVFDragOperation&) = delete;
    HVFDragOperation& operator=(const HVFDragOperation&) = delete;
    virtual ~HVFDragOperation();

    // Runs the drag to its end. A drag object runs once.
    void Run();
    // Ends the running drag: normally, or cancelled.
    void EndDrag(bool aCancelled);
    // Takes the feedback off the screen when it is shown.
    void HideFeedback();
    // The box of the feedback on the screen; the no-box value when none is shown.
    HVFRectangle GetFeedbackBoundingBox() const;

    // How the drag ended.
    bool IsCancelled() const { return Cancelled; }

    // The running drag, or null.
    static HVFDragOperation* GetCurrentDragOperation() { return CurrentDragOperation; }

    static void AddHook(HVFDragOperationHookInterface* Hook);
    // Removes a registered watcher ("Head != NULL", "LinkToDelete != NULL").
    static void RemoveHook(HVFDragOperationHookInterface* Hook);

    // The two hooks installed while a drag runs: one takes every library mouse message, the other watches the
    // Win32 messages that end or cancel a drag and the paints that would overlap its feedback.
    void MouseMessageHook(HVFMessage& Message);
    void RawMessageHook(const HVFRawMessage& Message, bool& Consumed);

protected:
    // Adds the shapes of the feedback for the current position to an empty context; none by default.
    virtual void Cust_BuildFeedback(HVFDragOperationDrawingContext* Context);
    // The cursor during the drag; the default cursor metric by default.
    virtual HVRCursor Cust_GetCursor();
    // Where the pointer may go (screen coordinates); the whole screen by default.
    virtual HVFRectangle Cust_GetCursorClipRectangle();
    // The drag has ended: concrete kinds deliver their result here.
    virtual void Cust_ReportResult(bool aCancelled);
    virtual void Cust_BeginDrag();
    virtual void Cust_DragFinished(bool aCancelled);
    virtual void HandleButtonUp();
    virtual void HandleMouseMove();
    virtual void HandleSetCursor();
    // Shows Cursor and replaces the feedback on the screen by NewFeedback, drawing only when the two differ.
    virtual void UpdateFeedback(const HVRCursor& Cursor, HVAutoPtr<HVFDragOperationDrawingContext> NewFeedback);

    Glyph* GetInitiatingGlyph() const { return InitiatingGlyph; }
    void SetInitiatingGlyph(Glyph* aGlyph) { InitiatingGlyph = aGlyph; }
    // Screen coordinates: the position of the latest mouse message, and where the drag began.
    const HVFPoint& GetCurrentPosition() const { return CurrentPosition; }
    const HVFPoint& GetStartPosition() const { return StartPosition; }
    // A click-tolerant drag released near its start goes on until the next button press (the wheel-button
    // autoscroll is such a drag).
    void SetClickTolerant(bool Tolerant) { ClickTolerant = Tolerant; }
    bool IsWaitingForPress() const { return WaitingForPress; }

private:
    // EndDrag without leaving the message loop: also what an aborted loop needs.
    void FinishDrag(bool aCancelled);
    void ReleaseMouseAndHooks();

    HVFDragOperationDrawingContext* Feedback;  // owned
    Glyph* InitiatingGlyph;
    HVFPoint CurrentPosition;
    HVFPoint StartPosition;
    bool FeedbackShown = false;
    bool Cancelled = false;
    bool ClickTolerant = false;
    bool WaitingForPress = false;

    static HVFDragOperation* CurrentDragOperation;
    static HVFHookID HookID;
    static HVFHookID RawHookID;
};

// The pointer clip for a rectangle: its part on the screen, never off it (an empty rectangle clips to a point).
HVFRectangle HVFConfineToScreen(const HVFRectangle& R);

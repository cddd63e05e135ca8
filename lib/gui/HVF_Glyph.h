// Glyph: a node of the tree of self-drawn widgets that makes up every window. A glyph owns its children, which
// are kept in a singly linked list in sibling order, with the last one at hand so that appending costs the same
// however many children there are; one of them may be its focus child, the next step of the
// focus path. Its bounding box is in the window's client coordinates, not relative to the parent; until the glyph
// is placed its origin is (-9999999, -9999999).
//
// The virtual operations are the points where subclasses customise a glyph: one-time initialization, the
// reaction to being enabled or disabled, drawing, sizing, layout, validation, and one handler for each kind of
// message. A handler receives the message and the routing phase (false in a router's first pass, true in its
// second); an override calls the base handler first and acts only while the message is not handled, and a glyph
// that acts marks the message handled, which stops the routing.
//
// DrawableGlyph paints itself and is cut out of its ancestors' clip; OrganizationalGlyph only arranges children.
//
// The tree is used on the one user-interface thread only.
#pragma once

#include "lib/gui/HVF_Geometry.h"

#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

class HVFCanvas;
class HVFWindow;
class HVTextStreamFormatter;
class HVFMessage;
class HVFMessageRouter;
class HVFDownKeyMessage;
class HVFUpKeyMessage;
class HVFLeftDownMouseMessage;
class HVFLeftDoubleClickMouseMessage;
class HVFLeftUpMouseMessage;
class HVFRightDownMouseMessage;
class HVFRightDoubleClickMouseMessage;
class HVFRightUpMouseMessage;
class HVFMiddleDownMouseMessage;
class HVFMiddleDoubleClickMouseMessage;
class HVFMiddleUpMouseMessage;
class HVFWheelMouseMessage;
class HVFMoveMouseMessage;
class HVFSetCursorMouseMessage;
class HVFFocusChangeMessage;
class HVFCommandMessage;
class HVFUpdateMessage;
class HVFNotificationMessage;
class HVFGenericMessage;
class HVFHelpMessage;

class Glyph
{
public:
    // Both coordinates of the origin of a glyph that has not been placed.
    static constexpr HVFCoordinate UnplacedCoordinate = -9999999;

    // Detached, no children, unplaced, desired size not computed, enabled, not initialized.
    Glyph();
    Glyph(const Glyph&) = delete;
    Glyph& operator=(const Glyph&) = delete;

    // ---- Virtual operations, in the order subclasses know them ----

    // Lets go of the mouse capture when it holds it, then destroys the children. A glyph does not unlink itself:
    // a linked glyph is destroyed through its parent's DeleteChild or with its parent.
    virtual ~Glyph();
    // One-time work before the first layout, run by EnsureInitialized ("not IsInitialized()").
    virtual void Initialize();
    // Passes a new enabled state to each child whose state differs.
    virtual void HandleEnableStateChange(bool Enabled);
    // Paints the glyph in glyph-local coordinates.
    virtual void Draw(HVFCanvas& Canvas);
    virtual void DrawChildren(HVFCanvas& Canvas);
    virtual bool IsDrawable();
    // Sets all six lengths of DesiredSize.
    virtual void ComputeDesiredSize();
    // Places the children inside the bounding box.
    virtual void Layout();
    // A layout root keeps its own box when its content changes size.
    virtual bool IsLayoutRoot();
    // Validates the children in sibling order, then the glyph itself; an invalid input throws.
    virtual void Validate();
    virtual void ValidateSelf();
    // Asks a container (a scrolling one) to bring a descendant into view.
    virtual void MakeDescendantVisible(Glyph* aDescendant);
    virtual void HandleCommandMessage(HVFCommandMessage& Message, bool Phase);
    virtual void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase);
    virtual void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase);
    virtual void HandleGenericMessage(HVFGenericMessage& Message, bool Phase);
    virtual void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase);
    virtual void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase);
    virtual void HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& Message, bool Phase);
    virtual void HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, bool Phase);
    virtual void HandleRightDoubleClickMouseMessage(HVFRightDoubleClickMouseMessage& Message, bool Phase);
    virtual void HandleRightUpMouseMessage(HVFRightUpMouseMessage& Message, bool Phase);
    virtual void HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& Message, bool Phase);
    virtual void HandleMiddleDoubleClickMouseMessage(HVFMiddleDoubleClickMouseMessage& Message, bool Phase);
    virtual void HandleMiddleUpMouseMessage(HVFMiddleUpMouseMessage& Message, bool Phase);
    virtual void HandleWheelMouseMessage(HVFWheelMouseMessage& Message, bool Phase);
    virtual void HandleMoveMouseMessage(HVFMoveMouseMessage& Message, bool Phase);
    virtual void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase);
    virtual void HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase);
    virtual void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase);
    virtual void HandleUpKeyMessage(HVFUpKeyMessage& Message, bool Phase);
    // In the first pass, adds the glyph's help topics to the message.
    virtual void HandleHelpMessage(HVFHelpMessage& Message, bool Phase);
    // Writes the glyph's type, address, sizes, box and links, a line each.
    virtual void Dump(HVTextStreamFormatter& Formatter);

    // ---- Tree edits: raw pointers in and out; nothing checks for cycles ----

    // Links aChild at the tail or head of the children. The first child becomes the focus child; a child added to
    // a disabled glyph is disabled.
    void AddChild(Glyph* aChild, bool AtTail = true);
    // Unlinks a direct child without destroying it ("Child", "PreceedingSibling"); the focus child is cleared when
    // it was aChild.
    void RemoveChild(Glyph* aChild);
    void DeleteChild(Glyph* aChild);
    void DeleteAllChildren();
    // Mode 0: remove and add at the head (the focus child is cleared if it was aChild). Mode 1: rotate the list so
    // that aChild comes first and the cyclic order stays ("aChild->Parent == this").
    void MoveChildToFront(Glyph* aChild, int Mode);
    // Links aNewChild before, or after, an existing child ("anExistingChild"); the focus child does not change.
    void InsertChildBefore(Glyph* aNewChild, Glyph* anExistingChild);
    void InsertChildAfter(Glyph* aNewChild, Glyph* anExistingChild);
    // This new, detached glyph takes the existing glyph's place (sibling position, focus role, box and desired
    // size) and adopts it as its only child and focus child.
    void ContainExistingGlyph(Glyph* anExistingGlyphToContain);
    // The inverse: the children take this glyph's place in its parent ("Parent"), which is left detached.
    void UnwrapChildren();

    // ---- Tree queries ----

    Glyph* GetParent() const { return Parent; }
    Glyph* GetNextSibling() const { return NextSibling; }
    Glyph* GetFocusChild() const { return FocusChild; }
    Glyph* GetFirstChild() const { return FirstChild; }
    Glyph* GetLastChild() const { return LastChild; }
    Glyph* GetRoot();
    // The sibling before this glyph, or null for the first ("Parent").
    Glyph* GetPreviousSibling() const;
    // Neighbours of a direct child, null at the ends ("IsDirectChildOf (aChild, this)").
    Glyph* GetChildAfter(Glyph* aChild);
    Glyph* GetChildBefore(Glyph* aChild);
    int CountNumberOfChildren() const;
    // The point, in window client coordinates, lies in the bounding box; the right and bottom edges are outside.
    bool BoundingBoxContains(int X, int Y) const;
    // The first child in sibling order whose box contains the point, or null.
    Glyph* FindChildAtPoint(int X, int Y) const;

    const HVFRectangle& GetBoundingBox() const { return BoundingBox; }
    // The area Draw paints: origin (0, 0) and the bounding box's extent.
    HVFRectangle GetLocalBoundingBox() const;
    // The desired size as other glyphs read it: it must keep its invariant and be computed.
    const HVFDesiredSize& GetDesiredSize() const;
    const HVString& GetHelpTopics() const { return HelpTopics; }

    // The window that shows the tree, or null: only a tree whose root is bound to a native window has one.
    HVFWindow* GetWindow();
    HWND GetWindowHandle();
    // The mouse position in glyph-local coordinates; (-9999, -9999) without a window.
    HVFPoint GetCursorPosition();

    // ---- Coordinates: a rectangle's origin is converted and its extent kept ----

    HVFPoint GlyphToWindowCoords(const HVFPoint& P) const;
    HVFRectangle GlyphToWindowCoords(const HVFRectangle& R) const;
    HVFPoint WindowToGlyphCoords(const HVFPoint& P) const;
    HVFRectangle WindowToGlyphCoords(const HVFRectangle& R) const;
    // Through the native window; unchanged without one.
    HVFPoint WindowToScreenCoords(const HVFPoint& P);
    HVFRectangle WindowToScreenCoords(const HVFRectangle& R);
    HVFPoint ScreenToWindowCoords(const HVFPoint& P);
    HVFRectangle ScreenToWindowCoords(const HVFRectangle& R);
    HVFPoint GlyphToScreenCoords(const HVFPoint& P);
    HVFRectangle GlyphToScreenCoords(const HVFRectangle& R);
    HVFPoint ScreenToGlyphCoords(const HVFPoint& P);

    // ---- Initialization and enabled state ----

    bool IsInitialized() const;
    // Initializes this glyph and its subtree, in sibling order, unless it already is.
    void EnsureInitialized();
    bool IsEnabled() const;
    // Sets the state of this glyph and its whole subtree and repaints; nothing when the state does not change.
    void SetEnabled(bool Enabled);
    // Sets the flag only.
    void SetEnabledFlag(bool Enabled);

    // ---- Help topics ----

    void AddHelpTopic(const HVString& aTopic, int aNumber);
    // Appends a ready-made topic list.
    void AddHelpTopics(const HVString& aTopicList);

    // ---- Layout ----
    //
    // A change of content that may change a glyph's desired size marks the sizes from the glyph up to its layout
    // root as not computed and the positions on that path as unplaced; the root then recomputes the marked sizes
    // bottom-up and lays out top-down, and only glyphs whose box changed, or whose position was invalidated, are
    // laid out again. A layout root keeps its own box whatever its content needs.

    // Marks the sizes invalid and lays out again from the layout root; nothing in a tree without one.
    void RequestRelayout();
    // Marks the desired sizes from this glyph up to (not including) the layout root as not computed and their
    // positions as unplaced; returns the layout root, or null when there is none.
    Glyph* MarkDesiredSizeInvalid();
    // On a layout root: recomputes the sizes, lays out inside the root's own box and repaints it.
    void Relayout();
    // Initializes the glyph when needed, computes the sizes of the children that are not computed, then its own.
    void ComputeDesiredSizes();
    // Gives a child its box, in this glyph's local coordinates, and lays it out when the box changed.
    void PlaceChild(Glyph* aChild, const HVFRectangle& LocalBox);
    void PlaceChild(Glyph* aChild, int X, int Y, int Width, int Height);
    // Makes the glyph unplaced, so that its next placement counts as a change.
    void InvalidatePosition();
    // Moves the boxes of the glyph and of all its descendants by Delta, without any layout: how scrolling moves a
    // laid-out client.
    void MoveSubtreeBy(const HVFPoint& Delta);

    // ---- Focus ----
    //
    // The focus path runs from the root through each glyph's focus child. Moving the focus asks the glyph that
    // would lose it first; it may veto. Only the tree's own path changes: the native window's keyboard focus is
    // the window's business.

    // The focus child is null or a direct child ("(FocusChild == NULL) or IsDirectChildOf (FocusChild, this)").
    void SetFocusChild(Glyph* aChild);
    // On the focus path from the root, and the tree's window has the keyboard focus.
    bool HasFocus();
    // Makes this glyph the end of the focus path from the root (its own focus children stay); false when the
    // glyph that would lose the focus vetoes.
    bool SetFocus();
    // SetFocus, then, whatever its result, asks every ancestor to bring this glyph into view.
    bool SetFocusAndMakeVisible();
    // Takes the glyph off the focus path; false when it vetoes.
    bool ReleaseFocus();

    // ---- Mouse capture ----

    // While a glyph holds the capture every mouse message of its window goes to it.
    void CaptureMouse();
    void ReleaseMouse();
    bool HaveCapturedMouse() const;
    // Where the cursor was when the capture began, in glyph-local coordinates ("MouseIsCaptured()").
    HVFPoint GetCaptureStartPosition();

    // ---- Painting ----
    //
    // The window painter paints the root, which paints its subtree. Each glyph draws clipped to its own box, so
    // the children it does not cover show through; a drawable glyph's pixels are painted only once, by the
    // top-most drawable glyph, because Draw overrides cut their drawable descendants out of the clip with
    // PushClip.

    // Draws the glyph and its subtree on the canvas, unless its box lies outside the clip.
    void Paint(HVFCanvas& Canvas);
    // Clip modes of PushClip.
    enum ClipMode
    {
        ClipExcludingDescendants = 0,
        ClipToBoundingBox = 1,
        ClipToBoundingBoxExcludingDescendants = 2
    };
    // Saves the canvas clip and narrows it by the mode; false when nothing stays visible. Paint pops what Draw
    // pushed.
    bool PushClip(HVFCanvas& Canvas, int Mode);
    // Cuts from the clip the parts of the rectangle (window coordinates) that drawable descendants cover; false
    // as soon as the clip is empty.
    bool ExcludeDrawableDescendants(HVFCanvas& Canvas, const HVFRectangle& R);

    // ---- Repainting and message entry ----

    void Invalidate() { InvalidateBoundingBox(); }
    void InvalidateBoundingBox();
    // Schedules the area (window client coordinates) for repainting; nothing without a window.
    void InvalidateWindowRectangle(int X, int Y, int Width, int Height);
    // Paints the bounding box's area of the window at once; nothing without a window.
    void RepaintNow();
    // Sends a message to this glyph: stamps it with a new serial number, runs the standard message hooks and,
    // unless a hook handled it, routes it with Router or the message's default router. Exceptions of hooks and
    // handlers pass to the caller.
    void Dispatch(HVFMessage& Message, HVFMessageRouter* Router = nullptr);
    // Routes a message that is being handled on to this glyph, without stamping and without hooks.
    void RouteMessage(HVFMessage& Message, HVFMessageRouter* Router = nullptr);

protected:
    // Binding to the native window: the root of a tree shown in a window answers with its window and handle;
    // every other glyph has none.
    virtual HVFWindow* GetBoundWindow() const;
    virtual HWND GetBoundWindowHandle() const;

    void ValidateChildren();

    Glyph* Parent = nullptr;
    Glyph* FirstChild = nullptr;
    Glyph* NextSibling = nullptr;
    HVFRectangle BoundingBox;
    HVFDesiredSize DesiredSize;
    Glyph* FocusChild = nullptr;
    HVString HelpTopics;

private:
    static constexpr unsigned char InitializedFlag = 1;
    static constexpr unsigned char DisabledFlag = 2;

    // The child before aChild, or null when aChild is first or absent.
    Glyph* FindChildBefore(const Glyph* aChild) const;

    // The tail of the children, kept by every tree edit.
    Glyph* LastChild = nullptr;
    unsigned char Flags = 0;
};

class DrawableGlyph : public Glyph
{
public:
    bool IsDrawable() override;
};

class OrganizationalGlyph : public Glyph
{
public:
    bool IsDrawable() override;
};

// aChild's parent is aParent ("aParent != NULL and aChild != NULL").
bool IsDirectChildOf(const Glyph* aChild, const Glyph* aParent);
// aParent is a proper ancestor of aChild.
bool IsIndirectChildOf(const Glyph* aChild, const Glyph* aParent);
bool IsIndirectParentOf(const Glyph* aParent, const Glyph* aChild);

// The glyph's run-time class name, for debugging.
HVString HVFGetGlyphTypeName(const Glyph* G);

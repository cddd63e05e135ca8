/*
 * Keeps a tree of screen elements and runs its sizing, placing, painting, focus and message entry.
 * A parent owns its children through a singly linked list, and bounding boxes are in window
 * coordinates at every depth. A size change marks the path up to the nearest layout root; sizes
 * are then computed from the children upwards, and boxes are handed down through Layout and
 * PlaceChild. Painting goes from parent to child under nested clips. The focus is the chain of
 * FocusChild pointers from the root, and the root also supplies the window that the other glyphs
 * look up.
 */
#include "lib/gui/HVF_Glyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_HelpTopics.h"
#include "lib/gui/HVF_Hook.h"
#include "lib/gui/HVF_Message.h"
#include "lib/gui/HVF_MessageRouter.h"
#include "lib/gui/HVF_MouseCapture.h"
#include "lib/gui/HVF_Window.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <vector>

namespace {

// Both coordinates of the cursor position reported by a glyph whose tree has no window.
constexpr HVFCoordinate NoCursorPosition = -9999;

} // namespace

// The box starts unplaced and empty, and the natural width is ~1 = -2, so the first layout pass
// both measures and places the glyph.
Glyph::Glyph()
    : BoundingBox(UnplacedCoordinate, UnplacedCoordinate, 0, 0),
      // Every length 1, and the natural width inverted: not computed.
      DesiredSize(HVFPoint(~1L, 1), HVFPoint(1, 1), HVFPoint(1, 1))
{
}

// ---- Virtual operations -----------------------------------------------------------------------------------------

Glyph::~Glyph()
{
    // Mouse messages would otherwise go on to a glyph that no longer exists.
    if (HaveCapturedMouse())
    {
        try
        {
            HVFReleaseMouse();
        }
        catch (...)
        {
            // The library's capture is gone already; a failing ReleaseCapture must not escape a destructor.
        }
    }
    // Children go with their parent. The destructor does not unlink this glyph from its own
    // parent, so a glyph still in a child list has to be removed first, as DeleteChild does.
    DeleteAllChildren();
}

void Glyph::Initialize()
{
    // EnsureInitialized sets the flag after this call returns, so the assertion catches a second
    // initialization.
    HVAssertText(not IsInitialized(), "not IsInitialized()");
}

// Copies the new state down the tree. A child that already has it is skipped together with its
// subtree. The flag is set directly rather than through SetEnabled, so the one Invalidate in
// SetEnabled at the top serves the whole subtree. Enabling a parent also enables a child that had
// been disabled on its own.
void Glyph::HandleEnableStateChange(bool Enabled)
{
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
    {
        if (Child->IsEnabled() != Enabled)
        {
            Child->SetEnabledFlag(Enabled);
            Child->HandleEnableStateChange(Enabled);
        }
    }
}

void Glyph::Draw(HVFCanvas& /*Canvas*/)
{
}

void Glyph::DrawChildren(HVFCanvas& Canvas)
{
    // Only the focus child of a glyph on the focus path is on it.
    const bool OnFocusPath = Canvas.IsOnFocusPath();
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
    {
        // The canvas holds a single flag, so it is set anew before each child and put back after
        // the loop.
        Canvas.SetOnFocusPath(OnFocusPath and Child == FocusChild);
        Child->Paint(Canvas);
    }
    Canvas.SetOnFocusPath(OnFocusPath);
}

bool Glyph::IsDrawable()
{
    return false;
}

// An override must leave Natural.X at zero or above, because a negative value means the size is
// still to be computed.
void Glyph::ComputeDesiredSize()
{
}

// An override places the children with PlaceChild; by then this glyph's own box is set and the
// sizes are computed.
void Glyph::Layout()
{
}

bool Glyph::IsLayoutRoot()
{
    // A glyph that returns true here ends the upward walk of MarkDesiredSizeInvalid, so size
    // changes below it do not reach its ancestors.
    return false;
}

void Glyph::Validate()
{
    // Descendants are checked before the glyph that contains them.
    ValidateChildren();
    ValidateSelf();
}

void Glyph::ValidateSelf()
{
}

void Glyph::ValidateChildren()
{
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
        Child->Validate();
}

void Glyph::MakeDescendantVisible(Glyph* /*aDescendant*/)
{
}

// This handler and the empty ones after it leave the message untouched, so a glyph overrides just
// those it reacts to.
void Glyph::HandleCommandMessage(HVFCommandMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleNotificationMessage(HVFNotificationMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleUpdateMessage(HVFUpdateMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleGenericMessage(HVFGenericMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleLeftUpMouseMessage(HVFLeftUpMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleRightDownMouseMessage(HVFRightDownMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleRightDoubleClickMouseMessage(HVFRightDoubleClickMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleRightUpMouseMessage(HVFRightUpMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleMiddleDownMouseMessage(HVFMiddleDownMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleMiddleDoubleClickMouseMessage(HVFMiddleDoubleClickMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleMiddleUpMouseMessage(HVFMiddleUpMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleWheelMouseMessage(HVFWheelMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleMoveMouseMessage(HVFMoveMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleFocusChangeMessage(HVFFocusChangeMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleDownKeyMessage(HVFDownKeyMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleUpKeyMessage(HVFUpKeyMessage& /*Message*/, bool /*Phase*/)
{
}

void Glyph::HandleHelpMessage(HVFHelpMessage& Message, bool Phase)
{
    HVF_Help_CollectTopics(HelpTopics, Message, Phase);
}

void Glyph::Dump(HVTextStreamFormatter& Formatter)
{
    // GetDesiredSize runs its assertions, so a dump is meant for a glyph whose size has been
    // computed.
    const HVFDesiredSize& Size = GetDesiredSize();
    Formatter << "Type = " << HVFGetGlyphTypeName(this) << NewLine;
    Formatter << "ID = " << static_cast<const void*>(this) << NewLine;
    Formatter << "Desired Size: Natural = " << Size.Natural << NewLine;
    Formatter << "              Minumum = " << Size.Minimum << NewLine;
    Formatter << "              Maximum = " << Size.Maximum << NewLine;
    Formatter << "BoundingBox = " << BoundingBox << NewLine;
    Formatter << "Parent = " << static_cast<const void*>(Parent) << "   Sibling = "
              << static_cast<const void*>(NextSibling) << "   Focus Child = " << static_cast<const void*>(FocusChild)
              << NewLine;
    Formatter << "Children = ";
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
    {
        Formatter << static_cast<const void*>(Child);
        if (Child->NextSibling)
            Formatter << ", ";
    }
    Formatter << NewLine;
}

HVFWindow* Glyph::GetBoundWindow() const
{
    // Overridden by a glyph that sits at the root of a window's tree; GetWindow asks the root and
    // no other glyph.
    return nullptr;
}

HWND Glyph::GetBoundWindowHandle() const
{
    return nullptr;
}

// ---- Tree edits ---------------------------------------------------------------------------------------------------

void Glyph::AddChild(Glyph* aChild, bool AtTail)
{
    // Read before the links change, since both the tail link and the focus rule below depend on
    // it. The new child must not be in another list: its old parent is not told.
    const bool WasEmpty = FirstChild == nullptr;
    aChild->Parent = this;
    if (AtTail)
    {
        aChild->NextSibling = nullptr;
        if (WasEmpty)
            FirstChild = aChild;
        else
            LastChild->NextSibling = aChild;
        LastChild = aChild;
    }
    else
    {
        aChild->NextSibling = FirstChild;
        FirstChild = aChild;
        if (WasEmpty)
            LastChild = aChild;
    }
    // The first child of an empty list becomes the focus child without any focus message. Later
    // additions leave the focus child alone.
    if (WasEmpty)
        FocusChild = aChild;
    // A disabled parent disables the newcomer and its subtree; an enabled parent does not enable a
    // disabled one.
    if (not IsEnabled())
        aChild->SetEnabled(false);
}

// Unlinks the child without deleting it, so the caller owns it afterwards. Neither a relayout nor
// a focus message is started here.
void Glyph::RemoveChild(Glyph* aChild)
{
    HVAssertText(FirstChild, "Child");
    Glyph* PreceedingSibling = nullptr;
    if (FirstChild == aChild)
        FirstChild = aChild->NextSibling;
    else
    {
        PreceedingSibling = FindChildBefore(aChild);
        HVAssert(PreceedingSibling);
        // No predecessor means that aChild is not in this list, which is then left unchanged.
        if (PreceedingSibling == nullptr)
            return;
        PreceedingSibling->NextSibling = aChild->NextSibling;
    }
    // PreceedingSibling is still null when aChild was the sole child, which leaves the list empty
    // at both ends. With A, B and B removed, A becomes the last child.
    if (LastChild == aChild)
        LastChild = PreceedingSibling;
    if (FocusChild == aChild)
        SetFocusChild(nullptr);
    // Cleared links let the glyph be added to another parent.
    aChild->Parent = nullptr;
    aChild->NextSibling = nullptr;
}

void Glyph::DeleteChild(Glyph* aChild)
{
    RemoveChild(aChild);
    delete aChild;
}

void Glyph::DeleteAllChildren()
{
    // Each child is unlinked before it is deleted, so its destructor runs without a parent and
    // FirstChild already names the next one to go.
    while (FirstChild)
    {
        Glyph* Child = FirstChild;
        FirstChild = Child->NextSibling;
        Child->Parent = nullptr;
        Child->NextSibling = nullptr;
        delete Child;
    }
    LastChild = nullptr;
    SetFocusChild(nullptr);
}

// Mode 0 moves aChild alone, while mode 1 rotates the list so that the siblings after it come
// along. With A, B, C, D and C moved, mode 0 gives C, A, B, D and mode 1 gives C, D, A, B.
void Glyph::MoveChildToFront(Glyph* aChild, int Mode)
{
    HVAssert(aChild->Parent == this);
    if (aChild->Parent != this or FirstChild == aChild)
        return;
    switch (Mode)
    {
    case 0:
        // Removal clears FocusChild if it was aChild, and adding to a list that is not empty does
        // not set it again.
        RemoveChild(aChild);
        AddChild(aChild, false);
        break;
    case 1:
    {
        // Not null, because aChild is in the list and is not its first child. Joining the tail to
        // the head and cutting after Before makes the rotation without touching any other link.
        Glyph* Before = FindChildBefore(aChild);
        LastChild->NextSibling = FirstChild;
        Before->NextSibling = nullptr;
        FirstChild = aChild;
        LastChild = Before;
        break;
    }
    default:
        HVAssert(false);
    }
}

void Glyph::InsertChildBefore(Glyph* aNewChild, Glyph* anExistingChild)
{
    HVAssert(anExistingChild);
    if (anExistingChild == nullptr)
        return;
    if (anExistingChild == FirstChild)
    {
        AddChild(aNewChild, false);
        return;
    }
    // A singly linked list cannot be entered from behind, so the insertion is turned into one
    // after the predecessor.
    Glyph* PreceedingSibling = FindChildBefore(anExistingChild);
    HVAssert(PreceedingSibling);
    if (PreceedingSibling)
        InsertChildAfter(aNewChild, PreceedingSibling);
}

void Glyph::InsertChildAfter(Glyph* aNewChild, Glyph* anExistingChild)
{
    HVAssert(anExistingChild);
    if (anExistingChild == nullptr)
        return;
    // The parent comes from the existing child, not from this glyph. The focus child stays as it
    // is.
    Glyph* NewParent = anExistingChild->Parent;
    aNewChild->Parent = NewParent;
    aNewChild->NextSibling = anExistingChild->NextSibling;
    anExistingChild->NextSibling = aNewChild;
    // Without this the next tail insertion would link behind the wrong glyph and drop the new one
    // from the list.
    if (NewParent and NewParent->LastChild == anExistingChild)
        NewParent->LastChild = aNewChild;
    if (NewParent and not NewParent->IsEnabled())
        aNewChild->SetEnabled(false);
}

void Glyph::ContainExistingGlyph(Glyph* anExistingGlyphToContain)
{
    // Wraps a glyph where it stands: with B wrapped by W, the list A, B, C becomes A, W, C and B
    // is W's first child. W must not have a parent yet, because its own links are overwritten.
    Glyph* Existing = anExistingGlyphToContain;
    HVAssert(anExistingGlyphToContain);
    if (Existing == nullptr)
        return;
    HVAssert(anExistingGlyphToContain->Parent);
    Glyph* OldParent = Existing->Parent;
    if (OldParent == nullptr)
        return;

    // This glyph takes the existing glyph's place among its siblings.
    Glyph* Before = OldParent->FindChildBefore(Existing);
    // No predecessor means that the existing glyph was the first child.
    if (Before)
        Before->NextSibling = this;
    else
        OldParent->FirstChild = this;
    Parent = OldParent;
    NextSibling = Existing->NextSibling;
    if (OldParent->LastChild == Existing)
        OldParent->LastChild = this;

    // It adopts the existing glyph as its first child and focus child.
    Existing->Parent = this;
    // Children this glyph already had stay in the list, behind the adopted one.
    Existing->NextSibling = FirstChild;
    FirstChild = Existing;
    if (not LastChild)
        LastChild = Existing;
    FocusChild = Existing;

    // Keeps the focus path unbroken: it now runs from the old parent through this glyph to the
    // existing one.
    if (OldParent->FocusChild == Existing)
        OldParent->FocusChild = this;
    if (not OldParent->IsEnabled())
        SetEnabled(false);
    // Boxes are in window coordinates, so the copy covers the same area without conversion.
    BoundingBox = Existing->BoundingBox;
    DesiredSize = Existing->DesiredSize;
    Invalidate();
}

// Replaces this glyph by its children: the list A, W, B with X and Y inside W becomes A, X, Y, B.
// A childless glyph simply drops out. The caller still owns the emptied glyph.
void Glyph::UnwrapChildren()
{
    HVAssert(Parent);
    if (Parent == nullptr)
        return;
    Glyph* OldParent = Parent;
    // Looked up before any link changes; null when this glyph is the first child.
    Glyph* Before = OldParent->FindChildBefore(this);

    // The children, in order, take this glyph's place.
    Glyph* Replacement = NextSibling;
    if (FirstChild)
    {
        Glyph* Last = FirstChild;
        // Gives every child its new parent and finds the last one, whose link must continue with
        // this glyph's next sibling.
        for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
        {
            Child->Parent = OldParent;
            Last = Child;
        }
        Last->NextSibling = NextSibling;
        Replacement = FirstChild;
        if (OldParent->LastChild == this)
            OldParent->LastChild = Last;
    }
    else if (OldParent->LastChild == this)
        OldParent->LastChild = Before;
    if (Before)
        Before->NextSibling = Replacement;
    else
        OldParent->FirstChild = Replacement;

    // The focus path closes over the gap, or ends at the old parent if this glyph had no focus
    // child.
    if (OldParent->FocusChild == this)
        OldParent->FocusChild = FocusChild;
    OldParent->Invalidate();

    // With its links cleared, deleting this glyph no longer deletes the children it gave away.
    Parent = nullptr;
    FirstChild = nullptr;
    LastChild = nullptr;
    NextSibling = nullptr;
    FocusChild = nullptr;
}

// ---- Tree queries -------------------------------------------------------------------------------------------------

Glyph* Glyph::FindChildBefore(const Glyph* aChild) const
{
    // Walks from the head, so the cost grows with the number of siblings. The result is null both
    // for the first child and for a glyph that is not in the list.
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
        if (Child->NextSibling == aChild)
            return Child;
    return nullptr;
}

Glyph* Glyph::GetRoot()
{
    Glyph* Root = this;
    while (Root->Parent)
        Root = Root->Parent;
    return Root;
}

Glyph* Glyph::GetPreviousSibling() const
{
    HVAssert(Parent);
    return Parent ? Parent->FindChildBefore(this) : nullptr;
}

Glyph* Glyph::GetChildAfter(Glyph* aChild)
{
    HVAssertText(IsDirectChildOf(aChild, this), "IsDirectChildOf (aChild, this)");
    return aChild and aChild->Parent == this ? aChild->NextSibling : nullptr;
}

Glyph* Glyph::GetChildBefore(Glyph* aChild)
{
    HVAssertText(IsDirectChildOf(aChild, this), "IsDirectChildOf (aChild, this)");
    return FindChildBefore(aChild);
}

int Glyph::CountNumberOfChildren() const
{
    int N = 0;
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
        ++N;
    return N;
}

bool Glyph::BoundingBoxContains(int X, int Y) const
{
    // X and Y are window coordinates, like the box itself.
    return BoundingBox.ContainsPoint(HVFPoint(X, Y));
}

Glyph* Glyph::FindChildAtPoint(int X, int Y) const
{
    // Looks at direct children alone; where boxes overlap, the earlier child in the list wins.
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
        if (Child->BoundingBoxContains(X, Y))
            return Child;
    return nullptr;
}

HVFRectangle Glyph::GetLocalBoundingBox() const
{
    return HVFRectangle(HVFPoint(0, 0), BoundingBox.Extent);
}

const HVFDesiredSize& Glyph::GetDesiredSize() const
{
    // The reference shows the live member, so a later relayout changes what the caller sees.
    DesiredSize.AssertInvariant();
    DesiredSize.AssertValid();
    return DesiredSize;
}

HVFWindow* Glyph::GetWindow()
{
    return GetRoot()->GetBoundWindow();
}

HWND Glyph::GetWindowHandle()
{
    return GetRoot()->GetBoundWindowHandle();
}

HVFPoint Glyph::GetCursorPosition()
{
    const HWND Handle = GetWindowHandle();
    if (Handle == nullptr)
        return HVFPoint(NoCursorPosition, NoCursorPosition);
    POINT Cursor;
    // The cursor arrives in screen coordinates and goes through client coordinates to ones
    // relative to this glyph's box.
    HVLOW_WINUSER::GetCursorPos(&Cursor);
    HVLOW_WINUSER::ScreenToClient(Handle, &Cursor);
    return WindowToGlyphCoords(HVFPoint(Cursor.x, Cursor.y));
}

bool IsDirectChildOf(const Glyph* aChild, const Glyph* aParent)
{
    HVAssertText(aParent != nullptr and aChild != nullptr, "aParent != NULL and aChild != NULL");
    return aChild != nullptr and aParent != nullptr and aChild->GetParent() == aParent;
}

bool IsIndirectChildOf(const Glyph* aChild, const Glyph* aParent)
{
    HVAssertText(aParent != nullptr and aChild != nullptr, "aParent != NULL and aChild != NULL");
    if (aChild == nullptr or aParent == nullptr)
        return false;
    // Starts at the parent, so a glyph is not an indirect child of itself, while a direct child
    // does count.
    for (const Glyph* Ancestor = aChild->GetParent(); Ancestor; Ancestor = Ancestor->GetParent())
        if (Ancestor == aParent)
            return true;
    return false;
}

bool IsIndirectParentOf(const Glyph* aParent, const Glyph* aChild)
{
    return IsIndirectChildOf(aChild, aParent);
}

HVString HVFGetGlyphTypeName(const Glyph* G)
{
    HVAssert(G);
    if (G == nullptr)
        return HVString();
    // Glyph has virtual methods, so typeid yields the class of the actual object, not Glyph.
    const char* Mangled = typeid(*G).name();
    int Status = 0;
    char* Demangled = abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status);
    const HVString Name(Status == 0 and Demangled ? Demangled : Mangled);
    // The demangler allocates its result with malloc. On failure the pointer is null, which free
    // accepts.
    std::free(Demangled);
    return Name;
}

// ---- Coordinates --------------------------------------------------------------------------------------------------

HVFPoint Glyph::GlyphToWindowCoords(const HVFPoint& P) const
{
    // The box origin is already in window coordinates, so one addition is enough at any depth:
    // with the origin at 10, 20 the point 3, 4 becomes 13, 24.
    return HVFPoint(P.X + BoundingBox.Origin.X, P.Y + BoundingBox.Origin.Y);
}

HVFRectangle Glyph::GlyphToWindowCoords(const HVFRectangle& R) const
{
    return HVFRectangle(GlyphToWindowCoords(R.Origin), R.Extent);
}

HVFPoint Glyph::WindowToGlyphCoords(const HVFPoint& P) const
{
    // The inverse step: with the origin at 10, 20 the point 13, 24 becomes 3, 4.
    return HVFPoint(P.X - BoundingBox.Origin.X, P.Y - BoundingBox.Origin.Y);
}

HVFRectangle Glyph::WindowToGlyphCoords(const HVFRectangle& R) const
{
    return HVFRectangle(WindowToGlyphCoords(R.Origin), R.Extent);
}

HVFPoint Glyph::WindowToScreenCoords(const HVFPoint& P)
{
    const HWND Handle = GetWindowHandle();
    // Without a native window the point is returned unconverted.
    if (Handle == nullptr)
        return P;
    POINT Converted = {P.X, P.Y};
    HVLOW_WINUSER::ClientToScreen(Handle, &Converted);
    return HVFPoint(Converted.x, Converted.y);
}

HVFRectangle Glyph::WindowToScreenCoords(const HVFRectangle& R)
{
    // Conversion moves the corner and leaves the extent as it is.
    return HVFRectangle(WindowToScreenCoords(R.Origin), R.Extent);
}

HVFPoint Glyph::ScreenToWindowCoords(const HVFPoint& P)
{
    const HWND Handle = GetWindowHandle();
    if (Handle == nullptr)
        return P;
    POINT Converted = {P.X, P.Y};
    HVLOW_WINUSER::ScreenToClient(Handle, &Converted);
    return HVFPoint(Converted.x, Converted.y);
}

HVFRectangle Glyph::ScreenToWindowCoords(const HVFRectangle& R)
{
    return HVFRectangle(ScreenToWindowCoords(R.Origin), R.Extent);
}

HVFPoint Glyph::GlyphToScreenCoords(const HVFPoint& P)
{
    return WindowToScreenCoords(GlyphToWindowCoords(P));
}

HVFRectangle Glyph::GlyphToScreenCoords(const HVFRectangle& R)
{
    return WindowToScreenCoords(GlyphToWindowCoords(R));
}

HVFPoint Glyph::ScreenToGlyphCoords(const HVFPoint& P)
{
    // The reverse order of GlyphToScreenCoords: first the window offset is removed, then the
    // glyph's.
    return WindowToGlyphCoords(ScreenToWindowCoords(P));
}

// ---- Initialization and enabled state -----------------------------------------------------------------------------

bool Glyph::IsInitialized() const
{
    return (Flags & InitializedFlag) != 0;
}

void Glyph::EnsureInitialized()
{
    // An initialized glyph is not searched for new children; ComputeDesiredSizes initializes those
    // when it reaches them.
    if (IsInitialized())
        return;
    // The flag follows the call because Initialize asserts that it is still clear. Children come
    // last, so any that Initialize adds are included.
    Initialize();
    Flags |= InitializedFlag;
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
        Child->EnsureInitialized();
}

bool Glyph::IsEnabled() const
{
    return (Flags & DisabledFlag) == 0;
}

void Glyph::SetEnabled(bool Enabled)
{
    if (IsEnabled() == Enabled)
        return;
    // The flag changes first, so IsEnabled already gives the new state while the change is passed
    // down.
    SetEnabledFlag(Enabled);
    HandleEnableStateChange(Enabled);
    Invalidate();
}

void Glyph::SetEnabledFlag(bool Enabled)
{
    if (Enabled)
        Flags &= static_cast<unsigned char>(~DisabledFlag);
    else
        Flags |= DisabledFlag;
}

// ---- Help topics --------------------------------------------------------------------------------------------------

void Glyph::AddHelpTopic(const HVString& aTopic, int aNumber)
{
    HVF_Help_AppendTopic(HelpTopics, aTopic, aNumber);
}

void Glyph::AddHelpTopics(const HVString& aTopicList)
{
    // The separator goes between entries: adding b;c to a gives a;b;c.
    if (HelpTopics.IsNotNull())
        HelpTopics += ";";
    HelpTopics += aTopicList;
}

// ---- Layout -------------------------------------------------------------------------------------------------------

void Glyph::RequestRelayout()
{
    // Without a layout root on the way up, the sizes stay marked and nothing is laid out yet.
    if (Glyph* LayoutRoot = MarkDesiredSizeInvalid())
        LayoutRoot->Relayout();
}

// Marks this glyph and its ancestors below the nearest layout root and returns that root, which is
// not marked itself. A width of 50 becomes -51, and 0 becomes -1. An already negative width is
// left alone, since a second complement would make it look computed.
Glyph* Glyph::MarkDesiredSizeInvalid()
{
    for (Glyph* G = this; G; G = G->Parent)
    {
        if (G->IsLayoutRoot())
            return G;
        // The bitwise complement keeps the old value recoverable and is negative for every computed size.
        if (G->DesiredSize.Natural.X >= 0)
            G->DesiredSize.Natural.X = ~G->DesiredSize.Natural.X;
        // With its origin unplaced the glyph gets a box that differs from the old one, so
        // PlaceChild runs its Layout even if its size comes out the same.
        G->InvalidatePosition();
    }
    return nullptr;
}

void Glyph::Relayout()
{
    // The order matters: Layout shares out space by the computed sizes, and repainting needs the
    // final boxes.
    ComputeDesiredSizes();
    Layout();
    InvalidateBoundingBox();
}

void Glyph::ComputeDesiredSizes()
{
    if (not IsInitialized())
        EnsureInitialized();
    // Unmarked children keep their size and their subtrees are skipped. The recursion precedes
    // this glyph's own computation, which may draw on the children's sizes.
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
        if (Child->DesiredSize.Natural.X < 0)
            Child->ComputeDesiredSizes();
    ComputeDesiredSize();
}

void Glyph::PlaceChild(Glyph* aChild, const HVFRectangle& LocalBox)
{
    // LocalBox is relative to this glyph: with this glyph at 100, 50 the box 10, 5, 30, 20 is
    // stored as 110, 55, 30, 20.
    const HVFRectangle NewBox = GlyphToWindowCoords(LocalBox);
    // An unchanged box ends the pass here for the whole subtree.
    if (NewBox == aChild->BoundingBox)
        return;
    // Stored before Layout, because the child adds this origin when it places its own children.
    aChild->BoundingBox = NewBox;
    aChild->Layout();
}

void Glyph::PlaceChild(Glyph* aChild, int X, int Y, int Width, int Height)
{
    PlaceChild(aChild, HVFRectangle(X, Y, Width, Height));
}

void Glyph::InvalidatePosition()
{
    // The extent is kept; the origin alone marks the box as unplaced.
    BoundingBox.Origin = HVFPoint(UnplacedCoordinate, UnplacedCoordinate);
}

void Glyph::MoveSubtreeBy(const HVFPoint& Delta)
{
    // Every descendant stores window coordinates, so each box must move too. Layout is not run and
    // nothing is repainted.
    BoundingBox = BoundingBox.OffsetBy(Delta);
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
        Child->MoveSubtreeBy(Delta);
}

// ---- Focus --------------------------------------------------------------------------------------------------------

void Glyph::SetFocusChild(Glyph* aChild)
{
    HVAssertText(aChild == nullptr or IsDirectChildOf(aChild, this),
                 "(FocusChild == NULL) or IsDirectChildOf (FocusChild, this)");
    // Changes the pointer alone; SetFocus is the way to move the focus with its messages.
    FocusChild = aChild;
}

bool Glyph::HasFocus()
{
    Glyph* G = this;
    // Every ancestor must point down this path, and the root's native window must hold the
    // keyboard focus as well.
    for (; G->Parent; G = G->Parent)
        if (G->Parent->FocusChild != G)
            return false;
    const HWND Handle = G->GetBoundWindowHandle();
    return Handle != nullptr and HVLOW_WINUSER::GetFocus() == Handle;
}

bool Glyph::SetFocus()
{
    // The path from the root down to this glyph, the root itself left out.
    std::vector<Glyph*> Path;
    for (Glyph* G = this; G->Parent; G = G->Parent)
        Path.push_back(G);
    Glyph* ChangePoint = GetRoot();
    auto Next = Path.rbegin();
    // Follows the current focus chain for as long as it agrees with the path. ChangePoint ends as
    // the deepest glyph common to both, so the glyphs above it get no message of their own here.
    while (Next != Path.rend() and ChangePoint->FocusChild == *Next)
        ChangePoint = *Next++;
    // This glyph is already on the focus chain, perhaps with the focus deeper inside it, and the
    // chain is left as it is.
    if (Next == Path.rend())
        return true;

    if (Glyph* OldFocus = ChangePoint->FocusChild)
    {
        HVFFocusChangeMessage Losing(false, true);
        OldFocus->Dispatch(Losing);
        // The losing side is asked before any pointer changes, so a veto leaves the old chain
        // whole.
        if (Losing.Veto)
            return false;
    }
    // Links the rest of the path: with A and B left, ChangePoint points to A, then A to B.
    for (Glyph* G = ChangePoint; Next != Path.rend(); G = *Next++)
        G->FocusChild = *Next;
    HVFFocusChangeMessage Gaining(true, true);
    // Sent to the top of the new branch rather than to this glyph; a veto is not consulted at this
    // stage.
    ChangePoint->FocusChild->Dispatch(Gaining);
    return true;
}

bool Glyph::SetFocusAndMakeVisible()
{
    const bool Moved = SetFocus();
    // Runs even after a veto, from the innermost ancestor outwards.
    for (Glyph* Ancestor = Parent; Ancestor; Ancestor = Ancestor->Parent)
        Ancestor->MakeDescendantVisible(this);
    return Moved;
}

bool Glyph::ReleaseFocus()
{
    // The losing message is sent when this glyph really is on the active focus chain; a veto then
    // keeps the focus in place.
    if (Parent and HasFocus())
    {
        HVFFocusChangeMessage Losing(false, true);
        Dispatch(Losing);
        if (Losing.Veto)
            return false;
    }
    if (Parent)
        Parent->FocusChild = nullptr;
    return true;
}

// ---- Mouse capture ------------------------------------------------------------------------------------------------

void Glyph::CaptureMouse()
{
    HVFCaptureMouse(this);
}

void Glyph::ReleaseMouse()
{
    // Names no glyph, which is why the destructor tests HaveCapturedMouse first.
    HVFReleaseMouse();
}

bool Glyph::HaveCapturedMouse() const
{
    return HVFGetCaptureGlyph() == this;
}

HVFPoint Glyph::GetCaptureStartPosition()
{
    // Converted at each call, so the result follows the glyph if its box moves during the capture.
    return ScreenToGlyphCoords(HVFGetCaptureStartPosition());
}

// ---- Painting -----------------------------------------------------------------------------------------------------

void Glyph::Paint(HVFCanvas& Canvas)
{
    const HVFRectangle& Box = BoundingBox;
    // Tested in window coordinates, before the origin moves. A glyph outside the visible area is
    // skipped with all its descendants.
    if (not Canvas.IsRectangleVisible(Box.Origin.X, Box.Origin.Y, Box.Extent.X, Box.Extent.Y, false))
        return;
    PushClip(Canvas, ClipToBoundingBox);
    // Draw works relative to the glyph's corner. The children set origins of their own and this
    // one is not restored, so Draw has to come before them.
    Canvas.SetOrigin(Box.Origin);
    // Draw may push extra clips but must not pop below this depth, since the clip of this glyph is
    // still needed for the children.
    const int Depth = Canvas.GetClipStackDepth();
    Draw(Canvas);
    // Draw may leave the clips it pushed for its own pixels.
    while (Canvas.GetClipStackDepth() > Depth)
    {
        Canvas.PopClip();
        Canvas.ApplyClip();
    }
    DrawChildren(Canvas);
    // Popped after the children, which are therefore clipped to this glyph's box too.
    Canvas.PopClip();
    Canvas.ApplyClip();
}

bool Glyph::PushClip(HVFCanvas& Canvas, int Mode)
{
    // One clip is pushed whatever the result, so the caller pops once even when false is returned.
    Canvas.PushClip();
    bool Visible = true;
    // ClipToBoundingBox intersects alone, ClipExcludingDescendants excludes alone, and any other
    // mode does both.
    if (Mode != ClipExcludingDescendants)
        Visible = Canvas.IntersectClipRectangle(BoundingBox.Origin.X, BoundingBox.Origin.Y, BoundingBox.Extent.X,
                                                BoundingBox.Extent.Y, false);
    if (Visible and Mode != ClipToBoundingBox)
        Visible = ExcludeDrawableDescendants(Canvas, BoundingBox);
    Canvas.ApplyClip();
    return Visible;
}

bool Glyph::ExcludeDrawableDescendants(HVFCanvas& Canvas, const HVFRectangle& R)
{
    for (Glyph* Child = FirstChild; Child; Child = Child->NextSibling)
    {
        const HVFRectangle Covered = HVFRectangle::GetIntersection(R, Child->BoundingBox);
        // A child that is not drawable leaves its area to this glyph, so the search goes on inside
        // it, limited to the part its box covers.
        if (not Child->IsDrawable())
        {
            if (not Child->ExcludeDrawableDescendants(Canvas, Covered))
                return false;
            continue;
        }
        if (Covered.Extent.X == 0 or Covered.Extent.Y == 0)
            continue;
        // A drawable child is cut out as one rectangle, and its descendants need no visit because
        // they paint within its box. With R 100 wide at 0 and the child 50 wide at 80, the strip
        // from 80 to 100 goes.
        if (not Canvas.ExcludeClipRectangle(Covered.Origin.X, Covered.Origin.Y, Covered.Extent.X, Covered.Extent.Y,
                                            false))
            return false;
    }
    return true;
}

// ---- Repainting and message entry ---------------------------------------------------------------------------------

void Glyph::InvalidateBoundingBox()
{
    InvalidateWindowRectangle(BoundingBox.Origin.X, BoundingBox.Origin.Y, BoundingBox.Extent.X,
                              BoundingBox.Extent.Y);
}

void Glyph::InvalidateWindowRectangle(int X, int Y, int Width, int Height)
{
    if (HVFWindow* Window = GetWindow())
    {
        Window->InvalidateRectangle(X, Y, Width, Height);
        return;
    }
    // A root bound to a native window of its own, without a library window.
    const HWND Handle = GetWindowHandle();
    if (Handle == nullptr or Width <= 0 or Height <= 0)
        return;
    // A RECT excludes its right and bottom edges: X 10 with Width 5 gives 10 to 15, which covers
    // pixels 10 to 14.
    const RECT Area = {X, Y, X + Width, Y + Height};
    // FALSE leaves the background unerased before the repaint.
    HVLOW_WINUSER::InvalidateRect(Handle, &Area, FALSE);
}

void Glyph::RepaintNow()
{
    // Does nothing for a root that has just a native handle and no library window.
    if (HVFWindow* Window = GetWindow())
        Window->RepaintRectangleNow(static_cast<int>(BoundingBox.Origin.X), static_cast<int>(BoundingBox.Origin.Y),
                                    static_cast<int>(BoundingBox.Extent.X), static_cast<int>(BoundingBox.Extent.Y));
}

void Glyph::Dispatch(HVFMessage& Message, HVFMessageRouter* Router)
{
    // The message is stamped before the hooks see it, and a hook that handles it keeps it from
    // being routed.
    Message.BeginDispatch(this, HVFNewMessageSerialNumber());
    HVFRunStandardMessageHooks(Message);
    if (Message.IsHandled())
        return;
    RouteMessage(Message, Router);
}

// Skips the stamping and the hooks of Dispatch. Without a Router the message's own default router
// chooses the path.
void Glyph::RouteMessage(HVFMessage& Message, HVFMessageRouter* Router)
{
    (Router ? *Router : Message.GetDefaultRouter()).Route(Message, this);
}

// ---- Subclasses ---------------------------------------------------------------------------------------------------

bool DrawableGlyph::IsDrawable()
{
    // Makes ExcludeDrawableDescendants cut this glyph's box out of an ancestor's clip.
    return true;
}

bool OrganizationalGlyph::IsDrawable()
{
    return false;
}

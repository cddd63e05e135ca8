// The rows of a list: HVFListGlyphElement is a small object (not a glyph) that knows its place in the list's tree
// (parent, children, next sibling), whether it is open and selected, how to draw itself into the row rectangle the
// list gives it, how wide and high it is, and how to answer the keys, clicks, commands, tooltip and drop queries the
// list passes on. The list (ListGlyph) owns the tree and does all bookkeeping; an element only answers.
//
// Applications derive their rows from the concrete kinds here: a text row, a text row holding its own text, a
// bitmap-and-text row and a bitmap-and-two-texts row. Text is measured in the field font on the screen.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_TransparentBitmap.h"
#include "lib/gui/HVF_Geometry.h"

#include "lib/core/HV_String.h"

#include <cstdint>

class HVFCanvas;
class HVFCommandMessage;
class HVFDownKeyMessage;
class HVFDragOperationMessage;
class HVFLeftDoubleClickMouseMessage;
class HVFLeftDownMouseMessage;
class HVFRightDownMouseMessage;
class HVFTooltipsMessage;
class HVFUpdateMessage;
class ListGlyph;

// How the list draws one row, made afresh for every row it paints.
struct ElementDrawState
{
    // 0: the list's focus element while the list lies on the focus path; 1: another element of such a list; 2: the
    // list is not on the focus path.
    int FocusState = 2;
    // 0: has children and is open; 1: has children and is closed; 2: has none.
    int NodeState = 2;
    bool Selected = false;
    // The list is enabled.
    bool Enabled = true;
};

class HVFListGlyphElement
{
public:
    // Unlinked, closed, not selected.
    HVFListGlyphElement() = default;
    HVFListGlyphElement(const HVFListGlyphElement&) = delete;
    HVFListGlyphElement& operator=(const HVFListGlyphElement&) = delete;

    // ---- Virtual operations, in the order subclasses know them ----

    // Destroys the children, in sibling order, each with its subtree; deep trees do not deepen the stack.
    virtual ~HVFListGlyphElement();
    // Paints the row into R (list-local coordinates), whose right edge is that of the list's element area.
    virtual void Draw(HVFCanvas& Canvas, const HVFRectangle& R, const ElementDrawState& State) = 0;
    virtual int GetWidth() = 0;
    // Every element of one list has the same height.
    virtual int GetHeight() = 0;
    // Whether the element has children; elements that make theirs on demand answer true before they exist.
    virtual bool HasChildren();
    // Called once, when the element is opened for the first time without children; adds them with AddChild.
    virtual void Cust_CreateChildren();
    // Text, pen and background colours of the row: grey text in a disabled list, the selection colours for a
    // selected element.
    virtual void Cust_SetupColors(HVFCanvas& Canvas, const ElementDrawState& State);
    virtual bool Cust_ShowFocusRectangle();
    // The list's node bitmap for the state.
    virtual const HVRTransparentBitmap& Cust_GetNodeBitmap(ListGlyph& List, const ElementDrawState& State);
    // Input the list passes on before its controller's policy; a handler that acts marks the message handled. X is
    // relative to the row rectangle's left edge, Y in list coordinates. Nothing by default.
    virtual void HandleDownKeyMessage(HVFDownKeyMessage& Message, ListGlyph& List);
    virtual void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, int X, int Y, ListGlyph& List);
    virtual void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, int X, int Y,
                                                   ListGlyph& List);
    virtual void HandleRightDownMouseMessage(HVFRightDownMouseMessage& Message, int X, int Y, ListGlyph& List);
    // The focus element serves commands while its list has the focus.
    virtual void HandleCommandMessage(HVFCommandMessage& Message, ListGlyph& List);
    virtual void HandleUpdateMessage(HVFUpdateMessage& Message, ListGlyph& List);
    // The cursor and the row rectangle, in list coordinates.
    virtual void HandleTooltipsMessage(HVFTooltipsMessage& Message, int CursorX, int CursorY, int X, int Y,
                                       int Width, int Height, ListGlyph& List);
    // The pointer, pressed on this focus element, moved beyond the drag threshold.
    virtual void Cust_BeginDrag();
    // Accepting (handling) the query makes the list draw the drop feedback round the row.
    virtual void HandleDragOperationMessage(HVFDragOperationMessage& Message);
    // The key under which saved list states remember the element: its address by default, which is recognised
    // only within one run of the program.
    virtual uint32_t GetElementKey();

    // ---- Links and flags ----

    // Appends a child (its Parent set) without telling any list: what Cust_CreateChildren uses. Children added to
    // an element of a list at other times go through ListGlyph::AddChildElement. Returns this element.
    HVFListGlyphElement* AddChild(HVFListGlyphElement* Child);
    // Calls Cust_CreateChildren once, when the element has no children and was not asked before.
    void EnsureChildrenCreated();

    bool IsOpen() const { return Open; }
    bool IsClosed() const { return not Open; }
    bool IsSelected() const { return Selected; }
    HVFListGlyphElement* GetParent() const { return Parent; }
    HVFListGlyphElement* GetFirstChild() const { return FirstChild; }
    HVFListGlyphElement* GetLastChild() const { return LastChild; }
    HVFListGlyphElement* GetNextSibling() const { return NextSibling; }

private:
    // Open, Selected and the links are changed only by the list.
    friend class ListGlyph;

    // Links Element after Last of the sibling chain First .. Last (which may be empty).
    static void AppendSibling(HVFListGlyphElement*& First, HVFListGlyphElement*& Last, HVFListGlyphElement* Element);

    HVFListGlyphElement* Parent = nullptr;
    HVFListGlyphElement* FirstChild = nullptr;
    HVFListGlyphElement* LastChild = nullptr;   // null exactly when FirstChild is
    HVFListGlyphElement* NextSibling = nullptr;
    bool Selected = false;
    bool Open = false;
    bool ChildrenCreated = false;
    // The width of its row as the list measured it when the row came into view.
    int RowWidth = 0;
};

// A row of one line of text in the field font, 2 pixels in from the row's left edge.
class HVFStringListGlyphElement : public HVFListGlyphElement
{
public:
    virtual HVString GetText() = 0;

    void Draw(HVFCanvas& Canvas, const HVFRectangle& R, const ElementDrawState& State) override;
    int GetWidth() override;
    // The text height plus a pixel above and below.
    int GetHeight() override;
    // Only a text cut off on the right, or scrolled out on the left, answers: the whole text laid exactly over it.
    void HandleTooltipsMessage(HVFTooltipsMessage& Message, int CursorX, int CursorY, int X, int Y, int Width,
                               int Height, ListGlyph& List) override;
    // The case-sensitive hash of the text: recognised across runs.
    uint32_t GetElementKey() override;
};

class HVFStoredStringListGlyphElement : public HVFStringListGlyphElement
{
public:
    explicit HVFStoredStringListGlyphElement(const HVString& aText) : Text(aText) {}
    HVString GetText() override { return Text; }

private:
    HVString Text;
};

// What the two bitmap kinds share: a bitmap left of the text, its margins, and the highlight of the text part
// only.
class HVFBitmapListGlyphElement : public HVFListGlyphElement
{
public:
    virtual HVString GetText() = 0;
    // The bitmap for the row's state; a null state asks for the ordinary look, used for measuring.
    virtual HVRBitmap Cust_GetBitmap(const ElementDrawState* State) = 0;
    virtual int Cust_GetBitmapLeftMargin();
    virtual int Cust_GetBitmapTextGap();
    // Taken half above and half below the row's content.
    virtual int Cust_GetVerticalMargin() = 0;
    virtual HVFPoint GetBitmapSize();
    virtual void DrawBitmap(const HVRBitmap& Bitmap, HVFCanvas& Canvas, int X, int Y);

protected:
    // The text part of the row R: less half the vertical margin above and below, the left margin, the bitmap
    // and the gap.
    HVFRectangle GetTextRectangle(const HVFRectangle& R);
    // Colours, the bitmap, the highlight of the text part and the focus rectangle; returns where the text goes.
    HVFRectangle DrawBitmapPart(HVFCanvas& Canvas, const HVFRectangle& R, const ElementDrawState& State);
    // The margins and the bitmap, and then text of that width.
    int GetWidthWithText(long TextWidth);
};

// A bitmap, then a text.
class HVFBitmapAndStringListGlyphElement : public HVFBitmapListGlyphElement
{
public:
    // Y of smSpacing2 (2).
    int Cust_GetVerticalMargin() override;

    void Draw(HVFCanvas& Canvas, const HVFRectangle& R, const ElementDrawState& State) override;
    int GetWidth() override;
    int GetHeight() override;
    // Only over the text, and only when it is cut off.
    void HandleTooltipsMessage(HVFTooltipsMessage& Message, int CursorX, int CursorY, int X, int Y, int Width,
                               int Height, ListGlyph& List) override;
    uint32_t GetElementKey() override;
};

// A bitmap, then two lines of text (either may be empty: the other then takes the whole height).
class HVFBitmapAndTwoStringsListGlyphElement : public HVFBitmapListGlyphElement
{
public:
    virtual HVString GetSecondText() = 0;
    // Y of smSpacing4 (4).
    int Cust_GetVerticalMargin() override;

    void Draw(HVFCanvas& Canvas, const HVFRectangle& R, const ElementDrawState& State) override;
    int GetWidth() override;
    int GetHeight() override;
    void HandleTooltipsMessage(HVFTooltipsMessage& Message, int CursorX, int CursorY, int X, int Y, int Width,
                               int Height, ListGlyph& List) override;
    // Swapped texts give the same key.
    uint32_t GetElementKey() override;

private:
    // The rectangles of the first and the second line within the row R.
    void GetLineRectangles(const HVFRectangle& R, HVFRectangle& First, HVFRectangle& Second);
};

/*
 * Draws, measures and identifies the rows of a list, and frees their tree. The base class gives
 * neutral answers to what a list passes on, keeps the child chain and creates children on demand;
 * the concrete rows add text and bitmaps. Drawing sets the colours, erases the row or its text
 * part, adds the focus rectangle and then writes the text. Tooltips work out the text rectangle
 * with the same margins as drawing, so the two must change together.
 */
#include "lib/controls/HVF_ListGlyphElement.h"

#include "lib/controls/HVF_ListGlyph.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_TooltipsMessage.h"

#include "lib/core/HV_Map.h"

#include <algorithm>

namespace {

// Needs no canvas, so rows can be measured outside painting. The font is the one DrawFieldText
// selects, which keeps measured and drawn text in step.
HVFPoint MeasureFieldText(const HVString& Text)
{
    return HVFMeasureTextOnScreen(HVFGetFontMetric(fmField), Text);
}

// The height of a line of text, as measuring "M" gives it, from the font's kept metrics: rows are measured often.
long FieldTextHeight()
{
    HVR_DeviceContext ScreenDC = HVFGetScreenDC();
    return HVFGetFontMetric(fmField).GetHeight(ScreenDC.GetHDC());
}

// Answers a tooltip query with Text laid exactly over TextRectangle (list coordinates) when the text does not fit
// there: cut off on the right, or its start scrolled out of the list on the left.
bool AnswerCutOffText(HVFTooltipsMessage& Message, const HVString& Text, const HVFRectangle& TextRectangle,
                      ListGlyph& List)
{
    // Both tests must pass for the text to count as fully shown. A text 120 wide in a rectangle
    // 100 wide goes on to answer, and so does one that starts at X -5.
    if (TextRectangle.Origin.X >= 0 and TextRectangle.Extent.X >= MeasureFieldText(Text).X)
        return false;
    Message.SetText(Text);
    Message.SetFont(HVFGetFontMetric(fmField));
    Message.SetDelay(HVFGetTimeMetric(tmShortTooltipDelay));
    Message.SetPosition(List.GlyphToScreenCoords(TextRectangle.Origin));
    // A true result lets a caller with several texts stop at the first one that answers.
    Message.SetHandled();
    return true;
}

// R reduced vertically to the height of Text, centred.
HVFRectangle CentreOnTextHeight(const HVFRectangle& R, const HVString& Text)
{
    const long TextHeight = MeasureFieldText(Text).Y;
    HVFRectangle Line = R;
    // A text 13 high in a rectangle 20 high moves down by (20 - 13) / 2 = 3. Where the text is
    // higher than the rectangle the shift is held at 0, so the line starts at the top edge and not
    // above it.
    Line.Origin.Y += std::max(0L, (R.Extent.Y - TextHeight) / 2);
    Line.Extent.Y = TextHeight;
    return Line;
}

void DrawFocusRectangleOver(HVFCanvas& Canvas, const HVFRectangle& R)
{
    Canvas.DrawFocusRectangle(R.Origin.X, R.Origin.Y, R.Extent.X, R.Extent.Y, HVRColor(), HVRColor());
}

void DrawFieldText(HVFCanvas& Canvas, const HVString& Text, const HVFRectangle& R, int VerticalAlignment)
{
    Canvas.SetFont(HVFGetFontMetric(fmField));
    Canvas.DrawTextInRectangle(Text, R.Origin.X, R.Origin.Y, R.Extent.X, R.Extent.Y, 0, VerticalAlignment);
}

} // namespace

// ---- Base ---------------------------------------------------------------------------------------------------------

HVFListGlyphElement::~HVFListGlyphElement()
{
    // Each descendant is unlinked before it is deleted, and its children join the front of the pending chain: the
    // subtree goes in pre-order without recursion.
    HVFListGlyphElement* Pending = FirstChild;
    while (Pending)
    {
        HVFListGlyphElement* E = Pending;
        if (E->FirstChild)
        {
            // The children are put before the element's followers. For a chain A, B where A has
            // children A1 and A2, A2 is linked to B and the chain becomes A1, A2, B before A is
            // deleted.
            E->LastChild->NextSibling = E->NextSibling;
            Pending = E->FirstChild;
        }
        else
            Pending = E->NextSibling;
        // With its links cleared, the element's own destructor finds no children, so deletion
        // neither nests nor reaches elements still in the chain.
        E->FirstChild = E->LastChild = E->NextSibling = nullptr;
        delete E;
    }
}

bool HVFListGlyphElement::HasChildren()
{
    return FirstChild != nullptr;
}

void HVFListGlyphElement::Cust_CreateChildren()
{
}

void HVFListGlyphElement::Cust_SetupColors(HVFCanvas& Canvas, const ElementDrawState& State)
{
    HVRColor Text;
    // Disabled is tested first, so a selected row of a disabled list gets grey text and no
    // selection background. Only the selected case sets a background; the other two keep the
    // canvas's own.
    if (not State.Enabled)
        Text = HVFGetColorMetric(cm3DShadow);
    else if (not State.Selected)
        Text = HVFGetColorMetric(cmDefaultText);
    else
    {
        // The same whether or not the list has the focus.
        Canvas.SetBackgroundColor(HVFGetColorMetric(cmSelectionBackground));
        Text = HVFGetColorMetric(cmSelectionText);
    }
    Canvas.SetTextColor(Text);
    Canvas.SetPenColor(Text);
}

bool HVFListGlyphElement::Cust_ShowFocusRectangle()
{
    return true;
}

const HVRTransparentBitmap& HVFListGlyphElement::Cust_GetNodeBitmap(ListGlyph& List, const ElementDrawState& State)
{
    return List.GetNodeBitmap(State);
}

void HVFListGlyphElement::HandleDownKeyMessage(HVFDownKeyMessage&, ListGlyph&)
{
}

void HVFListGlyphElement::HandleLeftDownMouseMessage(HVFLeftDownMouseMessage&, int, int, ListGlyph&)
{
}

void HVFListGlyphElement::HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage&, int, int, ListGlyph&)
{
}

void HVFListGlyphElement::HandleRightDownMouseMessage(HVFRightDownMouseMessage&, int, int, ListGlyph&)
{
}

void HVFListGlyphElement::HandleCommandMessage(HVFCommandMessage&, ListGlyph&)
{
}

void HVFListGlyphElement::HandleUpdateMessage(HVFUpdateMessage&, ListGlyph&)
{
}

void HVFListGlyphElement::HandleTooltipsMessage(HVFTooltipsMessage&, int, int, int, int, int, int, ListGlyph&)
{
}

void HVFListGlyphElement::Cust_BeginDrag()
{
}

void HVFListGlyphElement::HandleDragOperationMessage(HVFDragOperationMessage&)
{
}

uint32_t HVFListGlyphElement::GetElementKey()
{
    return HVHash(this);
}

void HVFListGlyphElement::AppendSibling(HVFListGlyphElement*& First, HVFListGlyphElement*& Last,
                                        HVFListGlyphElement* Element)
{
    // Last decides whether the chain is empty, so it must be null exactly when First is. Element's
    // own NextSibling is not reset here and must arrive null, or its old followers would join the
    // chain too.
    if (Last)
        Last->NextSibling = Element;
    else
        First = Element;
    Last = Element;
}

HVFListGlyphElement* HVFListGlyphElement::AddChild(HVFListGlyphElement* Child)
{
    // From here on this element's destructor deletes the child, so the child must come from new
    // and belong to no other parent. Returning the parent lets calls be chained.
    Child->Parent = this;
    AppendSibling(FirstChild, LastChild, Child);
    return this;
}

void HVFListGlyphElement::EnsureChildrenCreated()
{
    if (FirstChild or ChildrenCreated)
        return;
    // Set before the call, so an element whose Cust_CreateChildren adds nothing is not asked
    // again, nor is one whose creation code leads back here.
    ChildrenCreated = true;
    Cust_CreateChildren();
}

// ---- Text element -------------------------------------------------------------------------------------------------

namespace {

// The row rectangle less a pixel above and below and two on the left.
HVFRectangle TextElementTextRectangle(const HVFRectangle& R)
{
    const long Spacing1 = HVFGetSizeMetric(smSpacing1).Y;
    HVFRectangle Text = R;
    Text.ShrinkTop(Spacing1);
    Text.ShrinkBottom(Spacing1);
    Text.ShrinkLeft(HVFGetSizeMetric(smSpacing2).Y);
    return Text;
}

} // namespace

void HVFStringListGlyphElement::Draw(HVFCanvas& Canvas, const HVFRectangle& R, const ElementDrawState& State)
{
    // The order matters: the colours must be set before the erase, and the erase would wipe out a
    // focus rectangle or text drawn earlier.
    Cust_SetupColors(Canvas, State);
    Canvas.EraseRectangle(R);
    if (State.FocusState == 0 and Cust_ShowFocusRectangle())
        DrawFocusRectangleOver(Canvas, R);
    DrawFieldText(Canvas, GetText(), TextElementTextRectangle(R), 0);
}

int HVFStringListGlyphElement::GetWidth()
{
    return static_cast<int>(MeasureFieldText(GetText()).X);
}

int HVFStringListGlyphElement::GetHeight()
{
    // Does not look at the row's own text, so a row with an empty text is as high as the others. A
    // line of 13 with a spacing of 1 gives 15.
    return static_cast<int>(FieldTextHeight() + 2 * HVFGetSizeMetric(smSpacing1).Y);
}

void HVFStringListGlyphElement::HandleTooltipsMessage(HVFTooltipsMessage& Message, int, int, int X, int Y, int Width,
                                                      int Height, ListGlyph& List)
{
    AnswerCutOffText(Message, GetText(), TextElementTextRectangle(HVFRectangle(X, Y, Width, Height)), List);
}

uint32_t HVFStringListGlyphElement::GetElementKey()
{
    // Rows with equal texts get equal keys, so the key alone does not tell them apart.
    return GetText().GetHashValue(false);
}

// ---- Bitmap elements ----------------------------------------------------------------------------------------------

int HVFBitmapListGlyphElement::Cust_GetBitmapLeftMargin()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing8).X);
}

int HVFBitmapListGlyphElement::Cust_GetBitmapTextGap()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing8).X);
}

HVFPoint HVFBitmapListGlyphElement::GetBitmapSize()
{
    // The size is that of the ordinary look, and the text is placed by it whatever bitmap the
    // row's state then selects.
    return Cust_GetBitmap(nullptr).GetSize();
}

void HVFBitmapListGlyphElement::DrawBitmap(const HVRBitmap& Bitmap, HVFCanvas& Canvas, int X, int Y)
{
    Canvas.DrawBitmap(Bitmap, X, Y, 0, 0);
}

HVFRectangle HVFBitmapListGlyphElement::GetTextRectangle(const HVFRectangle& R)
{
    const int V = Cust_GetVerticalMargin();
    HVFRectangle Text = R;
    Text.ShrinkTop(V / 2);
    Text.ShrinkBottom(V / 2);
    // The left edge must come out where DrawBitmapPart puts the text, or tooltips would be laid
    // beside it.
    Text.ShrinkLeft(Cust_GetBitmapLeftMargin() + GetBitmapSize().X + Cust_GetBitmapTextGap());
    return Text;
}

HVFRectangle HVFBitmapListGlyphElement::DrawBitmapPart(HVFCanvas& Canvas, const HVFRectangle& R,
                                                      const ElementDrawState& State)
{
    Cust_SetupColors(Canvas, State);
    const int L = Cust_GetBitmapLeftMargin();
    const int G = Cust_GetBitmapTextGap();
    const int V = Cust_GetVerticalMargin();
    const HVFPoint Size = GetBitmapSize();
    HVFRectangle Part = R;
    Part.ShrinkTop(V / 2);
    Part.ShrinkBottom(V / 2);
    // The bitmap is centred by its ordinary size: 16 high in a part of 20 it starts 2 down, and
    // one higher than the part starts at its top.
    DrawBitmap(Cust_GetBitmap(&State), Canvas, static_cast<int>(Part.Origin.X + L),
               static_cast<int>(Part.Origin.Y + std::max(0L, (Part.Extent.Y - Size.Y) / 2)));
    // Only the text part shows the selection.
    Part.ShrinkLeft(L + Size.X + G / 2);
    // The erased part begins in the middle of the gap, so the highlight reaches a little left of
    // the text. With L 8, a bitmap 16 wide and G 7 it begins at 8 + 16 + 3 = 27.
    Canvas.EraseRectangle(Part);
    if (State.FocusState == 0 and Cust_ShowFocusRectangle())
        DrawFocusRectangleOver(Canvas, Part);
    // Takes the rest of the gap. Subtracting keeps an odd gap whole: with G 7 this is 4, and the
    // text begins at 31, the same as 8 + 16 + 7 in GetTextRectangle.
    Part.ShrinkLeft(G - G / 2);
    return Part;
}

int HVFBitmapListGlyphElement::GetWidthWithText(long TextWidth)
{
    return static_cast<int>(Cust_GetBitmapLeftMargin() + GetBitmapSize().X + Cust_GetBitmapTextGap() + TextWidth);
}

// ---- Bitmap-and-text element --------------------------------------------------------------------------------------

int HVFBitmapAndStringListGlyphElement::Cust_GetVerticalMargin()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing2).Y);
}

void HVFBitmapAndStringListGlyphElement::Draw(HVFCanvas& Canvas, const HVFRectangle& R, const ElementDrawState& State)
{
    // As an argument, DrawBitmapPart has finished erasing before the text is written.
    DrawFieldText(Canvas, GetText(), DrawBitmapPart(Canvas, R, State), 1);
}

int HVFBitmapAndStringListGlyphElement::GetWidth()
{
    return GetWidthWithText(MeasureFieldText(GetText()).X);
}

int HVFBitmapAndStringListGlyphElement::GetHeight()
{
    const long TextHeight = FieldTextHeight() + HVFGetSizeMetric(smSpacing2).Y;
    // The text gets extra spacing before the comparison, the bitmap does not. With a bitmap 16
    // high, a line of 13 and both the spacing and the margin 2, the row is max(16, 15) + 2 = 18
    // high.
    return static_cast<int>(std::max(GetBitmapSize().Y, TextHeight) + Cust_GetVerticalMargin());
}

void HVFBitmapAndStringListGlyphElement::HandleTooltipsMessage(HVFTooltipsMessage& Message, int CursorX, int CursorY,
                                                               int X, int Y, int Width, int Height, ListGlyph& List)
{
    const HVString Text = GetText();
    // Reduced to the line itself, so a cursor above or below the text gets no tooltip and the
    // tooltip lies on the drawn line.
    const HVFRectangle Line = CentreOnTextHeight(GetTextRectangle(HVFRectangle(X, Y, Width, Height)), Text);
    if (Line.ContainsPoint(HVFPoint(CursorX, CursorY)))
        AnswerCutOffText(Message, Text, Line, List);
}

uint32_t HVFBitmapAndStringListGlyphElement::GetElementKey()
{
    return GetText().GetHashValue(false);
}

// ---- Bitmap-and-two-texts element ---------------------------------------------------------------------------------

int HVFBitmapAndTwoStringsListGlyphElement::Cust_GetVerticalMargin()
{
    return static_cast<int>(HVFGetSizeMetric(smSpacing4).Y);
}

void HVFBitmapAndTwoStringsListGlyphElement::GetLineRectangles(const HVFRectangle& R, HVFRectangle& First,
                                                                HVFRectangle& Second)
{
    if (GetText().IsNull() or GetSecondText().IsNull())
    {
        // Both get the whole rectangle, but callers use only the one whose text is present.
        First = Second = R;
        return;
    }
    R.SplitTopBottom(First, Second, 0.5);
    const long Spacing1 = HVFGetSizeMetric(smSpacing1).Y;
    // Trimming the outer edges moves the two lines towards each other. A rectangle 30 high splits
    // into 15 and 15, and a spacing of 1 leaves the lower 14 of the first and the upper 14 of the
    // second.
    First.ShrinkTop(Spacing1);
    Second.ShrinkBottom(Spacing1);
}

void HVFBitmapAndTwoStringsListGlyphElement::Draw(HVFCanvas& Canvas, const HVFRectangle& R,
                                                  const ElementDrawState& State)
{
    const HVFRectangle Text = DrawBitmapPart(Canvas, R, State);
    const HVString First = GetText();
    const HVString Second = GetSecondText();
    if (not First.IsNull() and not Second.IsNull())
    {
        HVFRectangle Upper, Lower;
        GetLineRectangles(Text, Upper, Lower);
        DrawFieldText(Canvas, First, Upper, 1);
        DrawFieldText(Canvas, Second, Lower, 1);
    }
    else
        DrawFieldText(Canvas, Second.IsNull() ? First : Second, Text, 1);
}

int HVFBitmapAndTwoStringsListGlyphElement::GetWidth()
{
    return GetWidthWithText(std::max(MeasureFieldText(GetText()).X, MeasureFieldText(GetSecondText()).X));
}

int HVFBitmapAndTwoStringsListGlyphElement::GetHeight()
{
    HVR_DeviceContext ScreenDC = HVFGetScreenDC();
    // Room for two lines is kept even when one text is missing, since rows of a list share one
    // height. Lines of 13, no external leading and a spacing of 2 give 28; with a lower bitmap and
    // a margin of 4 the row is 32 high.
    const long TwoLines = 2 * FieldTextHeight() + HVFGetFontMetric(fmField).GetExternalLeading(ScreenDC.GetHDC()) +
                          HVFGetSizeMetric(smSpacing2).Y;
    return static_cast<int>(std::max(GetBitmapSize().Y, TwoLines) + Cust_GetVerticalMargin());
}

void HVFBitmapAndTwoStringsListGlyphElement::HandleTooltipsMessage(HVFTooltipsMessage& Message, int CursorX,
                                                                   int CursorY, int X, int Y, int Width, int Height,
                                                                   ListGlyph& List)
{
    HVFRectangle Lines[2];
    GetLineRectangles(GetTextRectangle(HVFRectangle(X, Y, Width, Height)), Lines[0], Lines[1]);
    const HVString Texts[2] = {GetText(), GetSecondText()};
    for (int I = 0; I < 2; ++I)
    {
        if (Texts[I].IsNull())
            continue;
        const HVFRectangle Line = CentreOnTextHeight(Lines[I], Texts[I]);
        // The cursor test comes first, so a cut-off line answers only when the cursor is on it,
        // not when it is on the other line.
        if (Line.ContainsPoint(HVFPoint(CursorX, CursorY)) and AnswerCutOffText(Message, Texts[I], Line, List))
            return;
    }
}

uint32_t HVFBitmapAndTwoStringsListGlyphElement::GetElementKey()
{
    return GetText().GetHashValue(false) ^ GetSecondText().GetHashValue(false);
}

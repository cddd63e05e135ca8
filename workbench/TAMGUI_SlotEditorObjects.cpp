/*
 * Shows object and object list slots as a bitmap with a text beside it. The transfers only fill
 * the display glyph's fields: texts, bitmap and link symbol flag. ComputeDesiredSize and Draw read
 * those fields later and both rely on GetBitmapAreaSize, so a change to the horizontal layout must
 * be made in both. These editors display only; nothing is written back to the slot.
 */
#include "workbench/TAMGUI_SlotEditorObjects.h"

#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_List.h"
#include "language/runtime/TAM_SlotMember.h"

#include "lib/gui/HVF_Canvas.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_Metrics.h"

#include "lib/gdi/HVR_DeviceContext.h"

#include <algorithm>
#include <memory>

// ---- The bitmap and string display -----------------------------------------------------------------------------

HVFPoint TAMxHVF_SlotManager_BitmapAndStringGlyph::GetBitmapAreaSize() const
{
    // The link symbol stands left of the bitmap and adds to the width only: a bitmap 16 wide with
    // a symbol 8 wide needs 24. The height stays the bitmap's.
    HVFPoint Size = Bitmap.GetSize();
    if (ShowLinkSymbol)
        Size.X += TAMGUI_GetLinkSymbolBitmap().GetSize().X;
    return Size;
}

void TAMxHVF_SlotManager_BitmapAndStringGlyph::ComputeDesiredSize()
{
    const HVRConcreteFont& Font = HVFGetFontMetric(fmField);
    const HVFPoint Area = GetBitmapAreaSize();
    const long Spacing = HVFGetSizeMetric(smSpacing8).X;
    // The wider of the two lines decides. With a spacing of 8, a bitmap area of 16 and a text of
    // 50, the width below is 8 + 16 + 8 + 50 = 82.
    const long TextWidth =
        std::max(HVFMeasureTextOnScreen(Font, Text).X, HVFMeasureTextOnScreen(Font, SecondText).X);
    const long Width = Spacing + Area.X + Spacing + TextWidth;
    HVR_DeviceContext ScreenDC = HVFGetScreenDC();
    // Room for two lines is reserved even when one text is empty, so the height does not depend on
    // how many texts are set.
    const long TwoLines = 2 * Font.GetHeight(ScreenDC.GetHDC()) + Font.GetExternalLeading(ScreenDC.GetHDC()) +
                          HVFGetSizeMetric(smSpacing2).Y;
    const long Height = std::max(Area.Y, TwoLines);
    // The last size leaves the width unbounded but repeats the height, so the glyph can stretch
    // sideways only.
    DesiredSize = HVFDesiredSize(HVFPoint(Width, Height), HVFPoint(Width, Height), HVFPoint(HVFUnboundedLength, Height));
}

void TAMxHVF_SlotManager_BitmapAndStringGlyph::Draw(HVFCanvas& Canvas)
{
    const HVRColor Background = HVFGetColorMetric(cmDefaultBackground);
    const HVFRectangle Local = GetLocalBoundingBox();
    Canvas.FillRectangle(Local, Background);

    const HVFPoint Area = GetBitmapAreaSize();
    const HVFPoint Spacing = HVFGetSizeMetric(smSpacing8);
    const long AreaX = Local.Origin.X + Spacing.X;
    // Centres the area vertically: an extent of 20 and an area of 16 give an offset of 2. When the
    // glyph is lower than the area, the offset is held at 0 so that the bitmap's top stays
    // visible.
    const long AreaY = Local.Origin.Y + std::max(0L, (Local.Extent.Y - Area.Y) / 2);
    const HVFPoint BitmapSize = Bitmap.GetSize();
    long BitmapX = AreaX;
    if (ShowLinkSymbol)
    {
        // The symbol at the area's left, on the bitmap's bottom line.
        const HVRBitmap Link = TAMGUI_GetLinkSymbolBitmap();
        const HVFPoint LinkSize = Link.GetSize();
        // The bitmap moves right by the symbol's width. A symbol 10 high beside a bitmap 16 high
        // starts 6 lower, so their bottom edges meet.
        BitmapX += LinkSize.X;
        Canvas.DrawBitmap(Link, AreaX, AreaY + BitmapSize.Y - LinkSize.Y, 0, 0);
    }
    Canvas.DrawBitmap(Bitmap, BitmapX, AreaY, 0, 0);

    HVFRectangle TextArea = Local;
    // Only half the spacing is taken off here, so that the focus rectangle keeps a little room to
    // the left of the text.
    TextArea.ShrinkLeft(Spacing.X + Area.X + Spacing.X / 2);
    Canvas.FillRectangle(TextArea, Background);
    if (Canvas.IsOnFocusPath())
        Canvas.DrawFocusRectangle(TextArea.Origin.X, TextArea.Origin.Y, TextArea.Extent.X, TextArea.Extent.Y,
                                  HVRColor(), HVRColor());
    // Takes off the rest of the spacing. Subtracting the half, rather than halving again, keeps
    // the sum exact for odd values: 7 is split into 3 and 4. The text thus starts where
    // ComputeDesiredSize assumed.
    TextArea.ShrinkLeft(Spacing.X - Spacing.X / 2);

    Canvas.SetFont(HVFGetFontMetric(fmField));
    Canvas.SetTextColor(HVFGetColorMetric(cmDefaultText));
    Canvas.SetTransparentBackground(true);
    if (Text.IsNotNull() and SecondText.IsNotNull())
    {
        const long Gap = HVFGetSizeMetric(smSpacing1).Y;
        HVFRectangle Upper = TextArea;
        // The lower line gets what the division leaves: an extent of 31 gives 15 and 16.
        Upper.Extent.Y = TextArea.Extent.Y / 2;
        HVFRectangle Lower = TextArea;
        // Must come before the gap is taken off Upper, as it needs the full height of the upper
        // half. The gaps are then cut from the outer edges, which brings the two lines closer
        // together.
        Lower.ShrinkTop(Upper.Extent.Y);
        Upper.ShrinkTop(Gap);
        Lower.ShrinkBottom(Gap);
        Canvas.DrawSingleLineText(Text, Upper, 0, 1, false);
        Canvas.DrawSingleLineText(SecondText, Lower, 0, 1, false);
    }
    else
        Canvas.DrawSingleLineText(SecondText.IsNotNull() ? SecondText : Text, TextArea, 0, 1, false);
    Canvas.SetTransparentBackground(false);
}

// ---- Object ----------------------------------------------------------------------------------------------------

namespace {

TAMxHVF_SlotManager_BitmapAndStringGlyph* GetDisplay(Glyph* Editor)
{
    return TAMGUI_GetEditorGlyph<TAMxHVF_SlotManager_BitmapAndStringGlyph>(Editor, "BSG");
}

// A copy slot holds its own copy of an object; any other refers to one that lives elsewhere.
bool IsCopySlot(const SlotClassMemberInfo* Slot)
{
    return Slot->ObjectRef == 1;
}

} // namespace

Glyph* TAMGUI_ObjectDisplaySlotManager::CreateGlyph()
{
    return new TAMxHVF_SlotManager_BitmapAndStringGlyph;
}

// Empty on purpose of the interface: a commit calls it like any other editor's, and the slot keeps
// its value.
void TAMGUI_ObjectDisplaySlotManager::TransferGlyphToSlot(Glyph* /*Editor*/)
{
}

TAMxHVF_ObjectSlotManager::~TAMxHVF_ObjectSlotManager() = default;

void TAMxHVF_ObjectSlotManager::TransferSlotToGlyph(Glyph* Editor)
{
    TAMxHVF_SlotManager_BitmapAndStringGlyph* Display = GetDisplay(Editor);
    if (Display == nullptr)
        return;
    const TAMObjectHandle Value = GetObject().GetObjectSlotValue(GetSlot());
    // Tested once, ahead of the name and the class, which are asked only of a defined object.
    const bool Undefined = Value.IsUndefined();
    Display->Text = Undefined ? HVString("Undefined") : Value.GetName();
    Display->SecondText = HVString();
    Display->Bitmap = Undefined ? TAMGUI_GetUndefinedBitmap() : TAMGUI_GetClassBitmap(Value.GetClassInfo());
    // Depends on the slot and not on its value, so an undefined reference shows the link symbol
    // too.
    Display->ShowLinkSymbol = not IsCopySlot(GetSlot());
}

// ---- Object list -----------------------------------------------------------------------------------------------

TAMxHVF_ObjectListSlotManager::~TAMxHVF_ObjectListSlotManager() = default;

void TAMxHVF_ObjectListSlotManager::TransferSlotToGlyph(Glyph* Editor)
{
    TAMxHVF_SlotManager_BitmapAndStringGlyph* Display = GetDisplay(Editor);
    if (Display == nullptr)
        return;
    // The iterator belongs to the caller, and the unique pointer frees it. Only whether there is
    // one matters here; the elements are not visited.
    const std::unique_ptr<TAMClassListIterator> List(GetObject().GetObjectListSlotValue(GetSlot()));
    if (List == nullptr)
    {
        Display->Text = "(Undefined list)";
        Display->Bitmap = TAMGUI_GetUndefinedBitmap();
    }
    else
    {
        // The label comes from the element class in the slot's type, so it does not depend on what
        // the list contains.
        Display->Text = GetSlotReturnType().GetFirstTemplateParameter().GetClassInfo()->GetLabel() + " list";
        Display->Bitmap = IsCopySlot(GetSlot()) ? TAMGUI_GetCopyListBitmap() : TAMGUI_GetLinkListBitmap();
    }
    Display->SecondText = HVString();
    // The list bitmaps already tell copies from links, so the separate symbol stays off.
    Display->ShowLinkSymbol = false;
}

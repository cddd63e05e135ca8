/*
 * Shows one slot of one object in two steps. Cust_CreateClientGlyph builds the lasting frame:
 * border, scroller, margin and a container that at first holds only a filler.
 * Cust_RestoreViewState then reads the slot and the object and puts a new column of rows into that
 * container. The frame has to be made first, because DetailContainer is null until then.
 */
#include "workbench/TAMGUI_SlotDetail.h"

#include "workbench/TAMGUI_SlotState.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_SlotMember.h"

#include "lib/controls/HVF_ScrollingContainerGlyph.h"
#include "lib/controls/HVF_StandardReadOnlyTextEditGlyph.h"

#include "lib/gui/HVF_BitmapGlyph.h"
#include "lib/gui/HVF_BorderGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_ChangeableClientNullContainerGlyph.h"
#include "lib/gui/HVF_ClientLabelGlyph.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"

#include "lib/core/HV_Debug.h"

namespace {

// Large enough to fill any window.
constexpr int FillingSize = 0x20000000;

// A caption and its value side by side.
Glyph* MakeRow(const char* Caption, Glyph* Value)
{
    // The value is the label's client, so a caption "Slot Name" shows as "Slot Name : " beside it.
    auto* Row = new StoredAttributeClientLabelGlyph(Value, HVString(Caption) + " : ", 2);
    Row->SetHorizontalSeparation(0);
    return Row;
}

Glyph* MakeText(const HVString& Text)
{
    return new StandardReadOnlyTextEditGlyph(Text, 0, true, true);
}

} // namespace

TAMGUI_DetailedClassMemberViewGlyph::TAMGUI_DetailedClassMemberViewGlyph(TAMGUI_ViewManagerGlyph* Manager,
                                                                         ClassMemberInfo* aSlot,
                                                                         const TAMObjectHandle& anObject)
    : TAMGUI_ViewGlyph(Manager), Slot(dynamic_cast<SlotClassMemberInfo*>(aSlot)), Object(anObject)
{
    // The cast gives null for a member that is no slot. The title and the rows use Slot without a
    // test of their own, so the check has to be made here.
    HVAssertText(Slot, "SlotMember");
}

TAMGUI_DetailedClassMemberViewGlyph::~TAMGUI_DetailedClassMemberViewGlyph() = default;

Glyph* TAMGUI_DetailedClassMemberViewGlyph::Cust_CreateClientGlyph()
{
    // Holds the container's place until the rows come. Natural and maximum size are both set so
    // that it asks for, and may take, all the room there is; up to three such sizes can be added
    // without overflowing a 32-bit int.
    auto* Filler = new NullDrawableGlyph;
    Filler->SetNaturalWidth(FillingSize);
    Filler->SetNaturalHeight(FillingSize);
    Filler->SetMaximumWidth(FillingSize);
    Filler->SetMaximumHeight(FillingSize);
    DetailContainer = new ChangeableClientNullContainerGlyph(Filler);
    auto* Margin =
        new MarginGlyph(DetailContainer, HVFGetSizeMetric(smSpacing4).X, HVFGetSizeMetric(smSpacing8).Y);
    auto* Scroller = new ScrollingContainerGlyph(Margin, 0, 0, 2, 2, 0, HVFPoint(0, 0));
    return new ::BorderGlyph(Scroller, HVString(), 0, 0, 0, 3);
}

HVString TAMGUI_DetailedClassMemberViewGlyph::Cust_GetTitle()
{
    return "Detailed Information for Slot " + Slot->GetLabel();
}

void TAMGUI_DetailedClassMemberViewGlyph::Cust_RestoreViewState(const HVRegistryFolder& /*State*/)
{
    // The rows hold copies of texts, not links to the slot, so a refresh means a new column. The
    // saved state is ignored: what is shown comes from Slot and Object alone.
    auto* Rows = new ColumnGlyph(HVFAlignStart);
    Rows->SetSeparation(HVFGetSizeMetric(smSpacing4).Y);
    Rows->Append(MakeRow("Slot Label", MakeText(Slot->GetLabel())));
    Rows->Append(MakeRow("Slot Name", MakeText(Slot->GetName())));
    Rows->Append(MakeRow("Object Name", MakeText(Object.GetName())));

    auto* State = new RowGlyph(HVFAlignStart);
    State->SetSeparation(HVFGetSizeMetric(smSpacing8).X);
    // Bitmap and text are asked for with the same object and slot, so the two describe the same
    // state. Magenta is the bitmap's transparent colour.
    State->Append(
        new BitmapGlyph(HVRTransparentBitmap(TAMGUI_GetSlotStateBitmap(Object, Slot), HVRColor::Magenta), false));
    State->Append(MakeText(TAMGUI_GetSlotStateText(Object, Slot)));
    Rows->Append(MakeRow("Slot State", State));

    // A slot without help text gets no Description row at all, rather than an empty one.
    if (Slot->GetHelp().IsNotNull())
    {
        auto* Description = new SimpleBreakingTextDisplayGlyph(Slot->GetHelp());
        Description->SetSizingMode(SimpleBreakingTextDisplayGlyph::smBalanced);
        Description->SetMaximumWidthFraction(0.6f);
        Description->SetStretchable(false);
        Rows->Append(MakeRow("Description", Description));
    }
    // Replaces the filler on the first call and the former rows on later ones.
    DetailContainer->SetClient(Rows, 0);
}

void OpenDetailView(ClassMemberInfo* Slot, const TAMObjectHandle& Object)
{
    TAMGUI_ViewManagerGlyph* Manager = TAMGUI_ViewManagerGlyph::GetInstance();
    Manager->AddView(new TAMGUI_DetailedClassMemberViewGlyph(Manager, Slot, Object));
}

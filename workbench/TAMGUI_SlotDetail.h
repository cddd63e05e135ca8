// The slot detail view: everything about one slot of one object, read-only: its label, member name, the object's
// name, its state as bitmap and text, and its help text. The show-detailed-information command of a slot row opens
// it; it has no view type and is rebuilt with every change of the case, so its state row stays current. It keeps
// its object alive while it is open.
#pragma once

#include "workbench/TAMGUI_ViewType.h"

#include "language/runtime/TAM_ObjectHandle.h"

class ChangeableClientNullContainerGlyph;
class ClassMemberInfo;
class SlotClassMemberInfo;

class TAMGUI_DetailedClassMemberViewGlyph : public TAMGUI_ViewGlyph
{
public:
    // The member must be a slot ("SlotMember").
    TAMGUI_DetailedClassMemberViewGlyph(TAMGUI_ViewManagerGlyph* Manager, ClassMemberInfo* aSlot,
                                        const TAMObjectHandle& anObject);
    ~TAMGUI_DetailedClassMemberViewGlyph() override;

    // The frame and scroller around the rows.
    Glyph* Cust_CreateClientGlyph() override;
    // "Detailed Information for Slot " and the slot's label.
    HVString Cust_GetTitle() override;
    // Builds the rows anew.
    void Cust_RestoreViewState(const HVRegistryFolder& State) override;

    ChangeableClientNullContainerGlyph* GetDetailContainer() const { return DetailContainer; }

private:
    SlotClassMemberInfo* Slot;
    TAMObjectHandle Object;
    ChangeableClientNullContainerGlyph* DetailContainer = nullptr;
};

// Opens a detail view of the object's slot in the workspace.
void OpenDetailView(ClassMemberInfo* Slot, const TAMObjectHandle& Object);

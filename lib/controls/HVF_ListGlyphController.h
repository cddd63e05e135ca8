// The key and click policy of a ListGlyph, kept in a replaceable object: after the focus element (for keys) or the
// element under the pointer (for clicks) has had its chance, the list hands the message to its controller. The
// regular controller moves the focus row by row and through the tree; the maintain-indent-level controller moves it
// among the elements of the focus element's depth, for lists whose levels are of equal standing. Both select the
// focus element alone after each move, so the user makes one selected element.
#pragma once

class HVFDownKeyMessage;
class HVFLeftDoubleClickMouseMessage;
class HVFLeftDownMouseMessage;
class HVFListGlyphElement;
class HVFRightDownMouseMessage;
class ListGlyph;

class HVFListGlyphController
{
public:
    explicit HVFListGlyphController(ListGlyph* aList) : List(aList) {}
    HVFListGlyphController(const HVFListGlyphController&) = delete;
    HVFListGlyphController& operator=(const HVFListGlyphController&) = delete;
    virtual ~HVFListGlyphController() = default;

    // A new controller of the same kind for the same list.
    virtual HVFListGlyphController* Clone() = 0;
    // A key the focus element did not handle.
    virtual void HandleDownKeyMessage(HVFDownKeyMessage& Message) = 0;
    // Presses on an element's row that the element did not handle.
    virtual void HandleElementLeftDown(HVFLeftDownMouseMessage& Message, HVFListGlyphElement* Element) = 0;
    virtual void HandleElementLeftDoubleClick(HVFLeftDoubleClickMouseMessage& Message,
                                              HVFListGlyphElement* Element) = 0;
    virtual void HandleElementRightDown(HVFRightDownMouseMessage& Message, HVFListGlyphElement* Element) = 0;

    ListGlyph* GetList() const { return List; }

protected:
    ListGlyph* List;
};

// Arrows, pages, Home and End move the focus by rows (with Ctrl they scroll instead); Left goes to the parent,
// Right opens or descends; Space toggles, "+" and "=" open, "-" and "_" close, "*" opens and "/" closes the whole
// tree. A plain click focuses and selects, a plain double-click toggles.
class HVFRegularListGlyphController : public HVFListGlyphController
{
public:
    using HVFListGlyphController::HVFListGlyphController;

    HVFListGlyphController* Clone() override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message) override;
    void HandleElementLeftDown(HVFLeftDownMouseMessage& Message, HVFListGlyphElement* Element) override;
    void HandleElementLeftDoubleClick(HVFLeftDoubleClickMouseMessage& Message, HVFListGlyphElement* Element) override;
    void HandleElementRightDown(HVFRightDownMouseMessage& Message, HVFListGlyphElement* Element) override;
};

// Up, Down, PageUp, PageDown, Home and End without modifiers keep to the focus element's depth; everything else
// is the regular controller's.
class HVFMaintainIndentLevelListGlyphController : public HVFRegularListGlyphController
{
public:
    using HVFRegularListGlyphController::HVFRegularListGlyphController;

    HVFListGlyphController* Clone() override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message) override;
};

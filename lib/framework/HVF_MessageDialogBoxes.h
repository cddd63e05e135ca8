// Message, error and yes/no boxes. HVFSimpleMessageDialogBox is a light handle that collects a message, a title, an
// icon and buttons, each with a value; Open builds a standard dialog from them, runs it modally and leaves the
// chosen button's value as the result. A cancel button, Escape and the close button cancel the box instead: Open
// then throws HVCancelCurrentOperationException and the result stays as it was.
//
// HVFErrorMessageDialogBox also marks the glyphs that caused the error: while it is shown each of them is tinted
// red, scrolled into view, and kept uncovered by the box. Validation failures of dialog inputs reach the user
// through it.
#pragma once

#include "lib/gui/HVF_Geometry.h"

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

#include <memory>

class Glyph;
class HVException;
class HVFSimpleMessageDialogBoxImp;

class HVFSimpleMessageDialogBox
{
public:
    // Icon types.
    enum IconType
    {
        itQuestion = 0,
        itInformation = 1,
        itWarning = 2,
        itError = 3
    };

    HVFSimpleMessageDialogBox();
    HVFSimpleMessageDialogBox(const HVFSimpleMessageDialogBox&) = delete;
    HVFSimpleMessageDialogBox& operator=(const HVFSimpleMessageDialogBox&) = delete;
    virtual ~HVFSimpleMessageDialogBox();

    void SetMessage(const HVString& Message);
    void SetTitle(const HVString& Title);
    // 0 question, 1 information, 2 warning, 3 error; anything else asserts "false".
    void SetIconType(int Type);
    void AddButton(const HVString& Caption, int Value, bool InitiallySelected);
    // A button that cancels the box instead of choosing.
    void AddCancelButton(const HVString& Caption, int Value, bool InitiallySelected);
    // The button of that value becomes the one initially selected, every other one not.
    void SetInitiallySelectedButton(int Value);
    // A screen rectangle the box keeps at least 16 pixels away from where the work area allows.
    void AddAvoidRectangle(const HVFRectangle& R);
    // Shows the box modally and returns once a button was chosen; throws HVCancelCurrentOperationException when
    // the box was cancelled.
    virtual void Open();
    // The chosen value; -1 until one was chosen. Not reset between openings.
    int GetResult() const;

private:
    std::unique_ptr<HVFSimpleMessageDialogBoxImp> Imp;
};

// OK and, when asked, Cancel. An empty title becomes the application's name.
class HVFMessageDialogBox : public HVFSimpleMessageDialogBox
{
public:
    enum ButtonValue
    {
        sbOK = 0,
        sbCancel = 1
    };

    // "ShowCancelButton or (InitiallySelectedButton != sbCancel)".
    HVFMessageDialogBox(const HVString& Message, const HVString& Title, int IconType,
                        int InitiallySelectedButton = sbOK, bool ShowCancelButton = false);
};

// Yes, No and, when asked, Cancel, with the question icon; the title is used as it is.
class HVFYesOrNoDialogBox : public HVFSimpleMessageDialogBox
{
public:
    enum ButtonValue
    {
        sbYes = 0,
        sbNo = 1,
        sbCancel = 2
    };

    HVFYesOrNoDialogBox(const HVString& Message, const HVString& Title, int InitiallySelectedButton = sbYes,
                        bool ShowCancelButton = false);
    bool IsYes() const { return GetResult() == sbYes; }
};

// An OK box titled with the application's name, ": " and the title, that marks the invalid glyphs while it shows.
// Its Open never throws.
class HVFErrorMessageDialogBox : public HVFMessageDialogBox
{
public:
    HVFErrorMessageDialogBox(const HVString& Title, const HVString& Message, Glyph* InvalidGlyph = nullptr,
                             int IconType = itError, int InitiallySelectedButton = sbOK);
    // The exception's title and message (its title when the message is empty).
    explicit HVFErrorMessageDialogBox(const HVException& E, Glyph* InvalidGlyph = nullptr, int IconType = itError,
                                      int InitiallySelectedButton = sbOK);

    // Not owned ("InvalidGlyph").
    void AddInvalidGlyph(Glyph* InvalidGlyph);
    void SetInvalidGlyphs(HVReadOnlyIterator<Glyph*> InvalidGlyphs);

    // Focuses and scrolls to each invalid glyph, tints it and keeps the box off it; whatever the box throws is
    // swallowed, and the glyphs are untinted afterwards.
    void Open() override;

private:
    HVList<Glyph*> InvalidGlyphs;
};

// Client labels: a caption, text and optionally a bitmap, placed above, beside or below one client, as dialogs
// caption their inputs. The caption's mnemonic moves the focus into the client, and a caption cut short by its box
// shows the whole text as a tooltip.
//
// ClientLabelGlyph takes the caption's attributes from virtual operations; StoredTextClientLabelGlyph stores the
// text, and StoredAttributeClientLabelGlyph stores every attribute, taken at construction from the defaults.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HV_String.h"

class HVFTooltipsMessage;

class ClientLabelGlyph : public DrawableGlyph
{
public:
    // Where the caption stands and how its text is aligned in its rectangle.
    enum PlacementType
    {
        plAboveIndented = 0,  // left-aligned; the client is indented by the horizontal separation
        plAboveCentered = 1,  // centred; the client is not indented
        plLeftTop = 2,        // at the left, text at the top
        plLeftCentered = 3,   // at the left, text centred vertically
        plLeftBottom = 4,     // at the left, text at the bottom
        plBelowIndented = 5,  // left-aligned; the client is indented
        plBelowCentered = 6   // centred; the client is not indented
    };

    // Adds the client when one is given.
    ClientLabelGlyph(Glyph* aClient, int aPlacement);
    // For a label built without a client ("Child == NULL").
    void SetClient(Glyph* aClient);

    int GetPlacement() const { return Placement; }
    // Stores only; the caller re-lays out.
    void SetPlacement(int aPlacement) { Placement = aPlacement; }

    // ---- Caption attributes ----
    virtual HVString GetText();
    virtual bool IsBitmapShown();
    virtual HVRBitmap GetBitmap();
    // Between caption and client: 12 beside the client, 24 (the indent) above or below it.
    virtual int GetHorizontalSeparation();
    virtual int GetVerticalSeparation();
    // Between bitmap and text.
    virtual int GetBitmapSeparation();
    // Shown when the caption is cut; the caption's text by default.
    virtual HVString GetTooltipText();
    // Shown over the bitmap; none by default.
    virtual HVString GetBitmapTooltipText();
    virtual HVRColor GetBackgroundColor();
    virtual HVRColor GetTextColor();
    virtual HVRConcreteFont GetFont();

    // The split of the box, in local coordinates: the caption's text, its bitmap and the client's box.
    void ComputeRectangles(HVFRectangle& TextRectangle, HVFRectangle& BitmapRectangle,
                           HVFRectangle& ClientRectangle);

    void ComputeDesiredSize() override;
    void Layout() override;
    void Draw(HVFCanvas& Canvas) override;
    // First pass: the mnemonic query; second pass: the tooltip query.
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;

protected:
    // Answers the tooltip query for the mouse at MouseLocal (glyph-local): the bitmap's tooltip over the bitmap,
    // or the whole caption over a cut caption. Leaves the message alone otherwise.
    void AnswerTooltipQuery(HVFTooltipsMessage& Message, const HVFPoint& MouseLocal);

private:
    bool IsCaptionBeside() const;
    // The caption text's extent, with the bitmap and its separation when one is shown.
    HVFPoint ComputeCaptionSize();
    Glyph* GetClient() const { return FirstChild; }

    int Placement;
};

class StoredTextClientLabelGlyph : public ClientLabelGlyph
{
public:
    StoredTextClientLabelGlyph(Glyph* aClient, const HVString& aText, int aPlacement);

    HVString GetText() override;

private:
    HVString Text;
};

class StoredAttributeClientLabelGlyph : public StoredTextClientLabelGlyph
{
public:
    // Every attribute takes the default of a client label with this text and placement; the horizontal separation
    // stays the one for this placement when the placement changes later.
    StoredAttributeClientLabelGlyph(Glyph* aClient, const HVString& aText, int aPlacement);

    void SetHorizontalSeparation(int aSeparation) { HorizontalSeparation = aSeparation; }

    bool IsBitmapShown() override { return BitmapShown; }
    HVRBitmap GetBitmap() override { return Bitmap; }
    int GetHorizontalSeparation() override { return HorizontalSeparation; }
    int GetVerticalSeparation() override { return VerticalSeparation; }
    int GetBitmapSeparation() override { return BitmapSeparation; }
    HVString GetTooltipText() override { return TooltipText; }
    HVString GetBitmapTooltipText() override { return BitmapTooltipText; }
    HVRColor GetBackgroundColor() override { return BackgroundColor; }
    HVRColor GetTextColor() override { return TextColor; }
    HVRConcreteFont GetFont() override { return Font; }

private:
    bool BitmapShown;
    HVRBitmap Bitmap;
    int HorizontalSeparation;
    int VerticalSeparation;
    int BitmapSeparation;
    HVString TooltipText;
    HVString BitmapTooltipText;
    HVRColor BackgroundColor;
    HVRColor TextColor;
    HVRConcreteFont Font;
};

// WindowBorderGlyph: a window-like frame drawn inside the glyph tree round one content glyph: an outer 3-D frame,
// a coloured border band, a padding band, and an optional caption row with an icon, the caption text and
// minimize, maximize, help and close buttons. Dialogs, the main window's client, drop-down windows and workspace
// items are framed by it.
//
// The border moves, sizes and closes nothing itself: presses on its caption and bands, double clicks on its
// caption and clicks on its buttons become request notifications that travel up the tree to whoever owns the
// container (a top-level glyph drags its window, a workspace item moves itself). It shows the resize cursor over
// the bands. Everything it shows comes from the options set it owns.
#pragma once

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gui/HVF_Glyph.h"

#include "lib/core/HV_String.h"

class HorizontalGlueGlyph;
class RowGlyph;
class StandardBitmapButtonGlyph;

class HVFWindowBorderGlyphOptionsSet
{
public:
    HVFWindowBorderGlyphOptionsSet();
    virtual ~HVFWindowBorderGlyphOptionsSet();

    virtual bool GetShowCaption() const { return ShowCaption; }
    virtual HVString GetCaptionText() const { return CaptionText; }
    virtual HVRBitmap GetCaptionBitmap() const { return CaptionBitmap; }
    virtual bool GetShowCaptionText() const { return ShowCaptionText; }
    virtual bool GetShowCaptionBitmap() const { return ShowCaptionBitmap; }
    // 0: as high as the caption row and the caption fonts need.
    virtual int GetCaptionHeight() const { return CaptionHeight; }
    virtual int GetFrameStyle() const { return FrameStyle; }
    virtual HVFPoint GetBorderThickness() const { return BorderThickness; }
    virtual HVFPoint GetBorderPadding() const { return BorderPadding; }
    virtual int GetCaptionSeparation() const { return CaptionSeparation; }
    virtual HVFPoint GetResizeCornerSize() const { return ResizeCornerSize; }
    virtual int GetCaptionTextHorizontalAlignment() const { return CaptionTextHorizontalAlignment; }
    virtual int GetCaptionTextVerticalAlignment() const { return CaptionTextVerticalAlignment; }
    virtual bool GetShowCloseButton() const { return ShowCloseButton; }
    virtual bool GetShowHelpButton() const { return ShowHelpButton; }
    virtual bool GetShowMinimizeButton() const { return ShowMinimizeButton; }
    virtual bool GetShowMaximizeButton() const { return ShowMaximizeButton; }
    virtual bool GetMinimized() const { return Minimized; }
    virtual bool GetMaximized() const { return Maximized; }
    virtual bool GetAllowMoving() const { return AllowMoving; }
    virtual bool GetAllowResizing() const { return AllowResizing; }
    // A double click on the caption toggles maximizing where the maximize button shows.
    virtual bool GetAllowMaximizeToggle() const { return ShowMaximizeButton; }
    virtual HVRColor GetActiveCaptionColor() const;
    virtual HVRColor GetActiveCaptionTextColor() const;
    virtual HVRColor GetActiveBorderColor() const;
    virtual HVRColor GetActivePaddingColor() const;
    virtual HVRColor GetInactiveCaptionColor() const;
    virtual HVRColor GetInactiveCaptionTextColor() const;
    virtual HVRColor GetInactiveBorderColor() const;
    virtual HVRColor GetInactivePaddingColor() const;
    virtual HVRColor GetContentBackgroundColor() const;
    virtual HVRConcreteFont GetActiveCaptionFont() const;
    virtual HVRConcreteFont GetInactiveCaptionFont() const;

    void SetShowCaption(bool Show) { ShowCaption = Show; }
    void SetCaptionText(const HVString& Text) { CaptionText = Text; }
    void SetCaptionBitmap(const HVRBitmap& Bitmap) { CaptionBitmap = Bitmap; }
    void SetShowCaptionText(bool Show) { ShowCaptionText = Show; }
    void SetShowCaptionBitmap(bool Show) { ShowCaptionBitmap = Show; }
    void SetFrameStyle(int Style) { FrameStyle = Style; }
    void SetBorderThickness(long X, long Y) { BorderThickness = HVFPoint(X, Y); }
    void SetBorderPadding(long X, long Y) { BorderPadding = HVFPoint(X, Y); }
    void SetShowCloseButton(bool Show) { ShowCloseButton = Show; }
    void SetShowHelpButton(bool Show) { ShowHelpButton = Show; }
    void SetShowMinimizeButton(bool Show) { ShowMinimizeButton = Show; }
    void SetShowMaximizeButton(bool Show) { ShowMaximizeButton = Show; }
    void SetMinimized(bool Value) { Minimized = Value; }
    void SetMaximized(bool Value) { Maximized = Value; }
    void SetAllowMoving(bool Allow) { AllowMoving = Allow; }
    void SetAllowResizing(bool Allow) { AllowResizing = Allow; }

private:
    bool ShowCaption = true;
    HVString CaptionText;
    HVRBitmap CaptionBitmap;
    bool ShowCaptionText = true;
    bool ShowCaptionBitmap = false;
    int CaptionHeight = 0;
    int FrameStyle = 5;
    HVFPoint BorderThickness;
    HVFPoint BorderPadding;
    int CaptionSeparation;
    HVFPoint ResizeCornerSize;
    int CaptionTextHorizontalAlignment = 0;
    int CaptionTextVerticalAlignment = 1;
    bool ShowCloseButton = true;
    bool ShowHelpButton;
    bool ShowMinimizeButton = false;
    bool ShowMaximizeButton = false;
    bool Minimized = false;
    bool Maximized = false;
    bool AllowMoving = true;
    bool AllowResizing = true;
};

class WindowBorderGlyph : public DrawableGlyph
{
public:
    // The content becomes the first child and the focus child ("Child"); the options are taken over.
    WindowBorderGlyph(Glyph* aContent, HVFWindowBorderGlyphOptionsSet* anOptions);
    ~WindowBorderGlyph() override;

    // New options: the caption row is built again; with Relayout the border asks for a new layout.
    void SetOptions(HVFWindowBorderGlyphOptionsSet* anOptions, bool Relayout);
    HVFWindowBorderGlyphOptionsSet* GetOptions() const { return Options; }
    void SetCaptionText(const HVString& Text);
    void SetCaptionBitmap(const HVRBitmap& Bitmap);
    // Appends a help topic of the caption row (with its number when it is not 0).
    void AddCaptionHelpTopic(const HVString& Topic, int Number);
    Glyph* GetContent() const { return FirstChild; }
    // Null without caption.
    RowGlyph* GetCaptionRow() const { return CaptionRow; }
    StandardBitmapButtonGlyph* GetCloseButton() const { return CloseButton; }
    StandardBitmapButtonGlyph* GetHelpButton() const { return HelpButton; }
    StandardBitmapButtonGlyph* GetMinimizeButton() const { return MinimizeButton; }
    StandardBitmapButtonGlyph* GetMaximizeButton() const { return MaximizeButton; }

    // The boxes of the frame, in local coordinates.
    struct Geometry
    {
        HVFRectangle Outer;
        HVFRectangle FrameInterior;
        HVFRectangle BorderInterior;
        HVFRectangle PaddingInterior;
        HVFRectangle Caption;
        HVFRectangle Separation;
        HVFRectangle Content;
    };
    Geometry ComputeGeometry();
    int ComputeCaptionHeight();
    // The outer width at which the caption row shows its icon, its whole text in either caption font and its
    // buttons; 0 without caption. The desired sizes must be computed. The border's own desired size leaves the
    // caption out: a frame around a narrow content may cut its caption, and its owner decides.
    HVFCoordinate ComputeCaptionWidth();

    void Draw(HVFCanvas& Canvas) override;
    void ComputeDesiredSize() override;
    void Layout() override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleGenericMessage(HVFGenericMessage& Message, bool Phase) override;
    void HandleLeftDownMouseMessage(HVFLeftDownMouseMessage& Message, bool Phase) override;
    void HandleLeftDoubleClickMouseMessage(HVFLeftDoubleClickMouseMessage& Message, bool Phase) override;
    void HandleSetCursorMouseMessage(HVFSetCursorMouseMessage& Message, bool Phase) override;
    void HandleFocusChangeMessage(HVFFocusChangeMessage& Message, bool Phase) override;

private:
    void BuildCaptionRow();
    // The frame, border and padding bands on one side.
    HVFPoint ComputeBandThickness();
    // The glyph-local point lies on the frame, border or padding band and resizing is allowed.
    bool IsOnResizeBand(const HVFPoint& P, const Geometry& G);
    // Where the caption text is drawn: over the text area, as high as the caption box.
    HVFRectangle GetCaptionTextRectangle(const Geometry& G);
    // Sends a request from the border to its owner.
    template <class Request>
    void Request();

    HVFWindowBorderGlyphOptionsSet* Options;
    RowGlyph* CaptionRow = nullptr;
    HorizontalGlueGlyph* TextArea = nullptr;
    StandardBitmapButtonGlyph* CloseButton = nullptr;
    StandardBitmapButtonGlyph* HelpButton = nullptr;
    StandardBitmapButtonGlyph* MinimizeButton = nullptr;
    StandardBitmapButtonGlyph* MaximizeButton = nullptr;
    HVString CaptionHelpTopics;
};

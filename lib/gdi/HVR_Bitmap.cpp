#include "lib/gdi/HVR_Bitmap.h"

#include "lib/gdi/HVR_MemoryDCCache.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HVLOW_WIN_Core.h"
#include "lib/core/HV_ScopeGuard.h"

#include <memory>
#include <optional>

namespace {

// A memory device context with a bitmap selected, given back to the bitmap's body however the scope is left.
class SelectionDC
{
public:
    SelectionDC(const HVRBitmapReference& aBitmap, HDC ModelDC) : Bitmap(aBitmap), DC(aBitmap.SelectIntoDC(ModelDC))
    {
    }
    SelectionDC(const SelectionDC&) = delete;
    SelectionDC& operator=(const SelectionDC&) = delete;
    ~SelectionDC()
    {
        HVRReleaseInDestructor([this] { Bitmap.DeleteSelectionDC(DC); });
    }

    HDC Get() const { return DC; }

private:
    const HVRBitmapReference& Bitmap;
    HDC DC;
};

// A plain memory device context, deleted with the scope.
class MemoryDC
{
public:
    explicit MemoryDC(HDC ModelDC) : DC(HVLOW_WINGDI::CreateCompatibleDC(ModelDC)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC()
    {
        HVRReleaseInDestructor([this] { HVLOW_WINGDI::DeleteDC(DC); });
    }

    HDC Get() const { return DC; }

private:
    HDC DC;
};

// BitBlt when the sizes agree, else StretchBlt.
void CopyPixels(HDC Target, int X, int Y, int Width, int Height, HDC Source, int SourceX, int SourceY,
                int SourceWidth, int SourceHeight, DWORD RasterOperation)
{
    if (Width == SourceWidth and Height == SourceHeight)
        HVLOW_WINGDI::BitBlt(Target, X, Y, Width, Height, Source, SourceX, SourceY, RasterOperation);
    else
        HVLOW_WINGDI::StretchBlt(Target, X, Y, Width, Height, Source, SourceX, SourceY, SourceWidth, SourceHeight,
                                 RasterOperation);
}

// The format of a top-down 32-bit DIB of that size, without colour table.
BITMAPINFO Describe32BitDIB(int Width, int Height)
{
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = Width;
    Info.bmiHeader.biHeight = -Height;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    return Info;
}

// A colour bitmap of a 32-bit screen as a DIB section of the same pixels (copied when KeepPixels), else the bitmap
// itself. Selecting a device-dependent colour bitmap into a context makes the system check the display's depth each
// time (under wine three calls to its server, for the selection and again for the deselection), and the icons of
// lists, toolbars and the properties pane are selected at every drawing.
HBITMAP AsDIBSection(HBITMAP Bitmap, bool KeepPixels)
{
    BITMAP Description{};
    HVLOW_WINGDI::GetObject(Bitmap, sizeof(Description), &Description);
    if (Description.bmBitsPixel != 32 or Description.bmPlanes != 1 or Description.bmBits != nullptr)
        return Bitmap;
    BITMAPINFO Info = Describe32BitDIB(Description.bmWidth, Description.bmHeight);
    void* Bits = nullptr;
    const HBITMAP Section = ::CreateDIBSection(nullptr, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (not Section)
        return Bitmap;
    if (KeepPixels and not HVRRead32BitPixels(Bitmap, Description.bmWidth, Description.bmHeight, Bits))
    {
        ::DeleteObject(Section);
        return Bitmap;
    }
    HVLOW_WINGDI::DeleteObject(Bitmap);
    return Section;
}

// The executable's bitmap resource, in the screen's format (a toolbar's button images are selected a dozen times
// each as they are prepared and drawn).
HBITMAP LoadResourceBitmap(const HVString& ResourceName)
{
    return AsDIBSection(HVLOW_WINUSER::LoadBitmap(HVLOW_WIN_GetProgramInstanceHandle(), ResourceName.GetChars()),
                        true);
}

} // namespace

bool HVRRead32BitPixels(HBITMAP Bitmap, int Width, int Height, void* Pixels)
{
    BITMAPINFO Info = Describe32BitDIB(Width, Height);
    const HDC DC = ::CreateCompatibleDC(nullptr);
    if (not DC)
        return false;
    const int Lines = ::GetDIBits(DC, Bitmap, 0, static_cast<UINT>(Height), Pixels, &Info, DIB_RGB_COLORS);
    ::DeleteDC(DC);
    return Lines == Height;
}

// ---- Bodies --------------------------------------------------------------------------------------------------------

HVRBitmapReference::~HVRBitmapReference() = default;

HBITMAP HVRBitmapReference::GetHandle() const
{
    HVAssert(false);
    return nullptr;
}

HDC HVRBitmapReference::SelectIntoDC(HDC) const
{
    HVAssert(false);
    return nullptr;
}

void HVRBitmapReference::Draw(HDC Target, int X, int Y, int Width, int Height, DWORD RasterOperation) const
{
    const PointType Size = GetSize();
    if (Width == 0 or Height == 0)
    {
        Width = Size.X;
        Height = Size.Y;
    }
    const SelectionDC Source(*this, Target);
    CopyPixels(Target, X, Y, Width, Height, Source.Get(), 0, 0, Size.X, Size.Y, RasterOperation);
}

HVRRegularBitmapReference::HVRRegularBitmapReference() : HVRRegularBitmapReference(1, 1, 1, 1)
{
}

HVRRegularBitmapReference::HVRRegularBitmapReference(const HVString& ResourceName)
    : Bitmap(LoadResourceBitmap(ResourceName))
{
}

HVRRegularBitmapReference::HVRRegularBitmapReference(HBITMAP aBitmap) : Bitmap(aBitmap)
{
}

HVRRegularBitmapReference::HVRRegularBitmapReference(int Width, int Height, int NumPlanes, int BitsPerPixel)
    : Bitmap(HVLOW_WINGDI::CreateBitmap(Width, Height, static_cast<UINT>(NumPlanes), static_cast<UINT>(BitsPerPixel),
                                        nullptr))
{
}

HVRRegularBitmapReference::~HVRRegularBitmapReference()
{
    HVRReleaseInDestructor([this] { HVLOW_WINGDI::DeleteObject(Bitmap); });
}

BITMAP HVRRegularBitmapReference::GetDescription() const
{
    BITMAP Description{};
    HVLOW_WINGDI::GetObject(Bitmap, sizeof(Description), &Description);
    return Description;
}

namespace {

// A bitmap in the format of the model context, or of the screen when there is none.
HBITMAP CreateCompatibleHandle(HDC ModelDC, int Width, int Height)
{
    if (ModelDC != nullptr)
        return AsDIBSection(HVLOW_WINGDI::CreateCompatibleBitmap(ModelDC, Width, Height), false);
    const HDC Screen = HVLOW_WINGDI::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    const auto Delete = HVOnScopeExit([Screen] { HVLOW_WINGDI::DeleteDC(Screen); });
    return AsDIBSection(HVLOW_WINGDI::CreateCompatibleBitmap(Screen, Width, Height), false);
}

} // namespace

HVRBitmapReference* HVRRegularBitmapReference::Clone(HDC ModelDC) const
{
    const BITMAP Description = GetDescription();
    // A colour copy takes the model's (or the screen's) format: a copy in the source's own format, a 24-bit one
    // say, could not be selected into the memory contexts of a 32-bit screen. Monochrome stays monochrome.
    const bool Monochrome = Description.bmPlanes == 1 and Description.bmBitsPixel == 1;
    // No handle holds the copy until it is returned.
    std::unique_ptr<HVRRegularBitmapReference> Copy(
        Monochrome ? new HVRRegularBitmapReference(Description.bmWidth, Description.bmHeight, 1, 1)
                   : new HVRRegularBitmapReference(
                         CreateCompatibleHandle(ModelDC, Description.bmWidth, Description.bmHeight)));
    {
        const MemoryDC SourceDC(ModelDC);
        const MemoryDC CopyDC(ModelDC);
        const HGDIOBJ OldSource = HVLOW_WINGDI::SelectObject(SourceDC.Get(), Bitmap);
        const HGDIOBJ OldCopy = HVLOW_WINGDI::SelectObject(CopyDC.Get(), Copy->Bitmap);
        HVLOW_WINGDI::BitBlt(CopyDC.Get(), 0, 0, Description.bmWidth, Description.bmHeight, SourceDC.Get(), 0, 0,
                             SRCCOPY);
        HVLOW_WINGDI::SelectObject(SourceDC.Get(), OldSource);
        HVLOW_WINGDI::SelectObject(CopyDC.Get(), OldCopy);
    }
    return Copy.release();
}

HVRBitmapReference::PointType HVRRegularBitmapReference::GetSize() const
{
    const BITMAP Description = GetDescription();
    return PointType(Description.bmWidth, Description.bmHeight);
}

bool HVRRegularBitmapReference::IsMonochrome() const
{
    const BITMAP Description = GetDescription();
    return Description.bmPlanes == 1 and Description.bmBitsPixel == 1;
}

bool HVRRegularBitmapReference::IsColor() const
{
    const BITMAP Description = GetDescription();
    return Description.bmPlanes > 1 or Description.bmBitsPixel > 1;
}

int HVRRegularBitmapReference::GetNumPlanes() const
{
    return GetDescription().bmPlanes;
}

int HVRRegularBitmapReference::GetBitsPerPixel() const
{
    return GetDescription().bmBitsPixel;
}

HDC HVRRegularBitmapReference::SelectIntoDC(HDC ModelDC) const
{
    const HDC DC = HVRTakeMemoryDC(ModelDC);
    const auto GiveBackOnFailure = HVOnUnwinding([DC] { HVRGiveBackMemoryDC(DC); });
    HVLOW_WINGDI::SelectObject(DC, Bitmap);
    return DC;
}

void HVRRegularBitmapReference::DeleteSelectionDC(HDC MemoryDC) const
{
    HVRGiveBackMemoryDC(MemoryDC);
}

// ---- Handles -------------------------------------------------------------------------------------------------------

HVRBitmap::HVRBitmap() : Ref(new HVRRegularBitmapReference)
{
}

HVRBitmap::HVRBitmap(const HVString& ResourceName) : Ref(new HVRRegularBitmapReference(ResourceName))
{
}

HVRBitmap::HVRBitmap(HVRBitmapReference* aBody) : Ref(aBody)
{
}

HVRBitmap::HVRBitmap(HBITMAP aBitmap) : Ref(new HVRRegularBitmapReference(aBitmap))
{
}

HVRBitmap HVRBitmap::TryLoad(const HVString& ResourceName, bool& Found)
{
    const HBITMAP Loaded = HVLOW_WINUSER::LoadBitmapA(HVLOW_WIN_GetProgramInstanceHandle(), ResourceName.GetChars());
    Found = Loaded != nullptr;
    return Found ? HVRBitmap(AsDIBSection(Loaded, true)) : HVRBitmap();
}

HVRBitmap HVRBitmap::CreateMonochrome(int Width, int Height)
{
    return HVRBitmap(new HVRRegularBitmapReference(Width, Height, 1, 1));
}

HVRBitmap HVRBitmap::CreateScreenCompatible(int Width, int Height)
{
    return HVRBitmap(CreateCompatibleHandle(nullptr, Width, Height));
}

HVRBitmap HVRBitmap::CreateCompatible(HDC ModelDC, int Width, int Height)
{
    return HVRBitmap(CreateCompatibleHandle(ModelDC, Width, Height));
}

HVRBitmap HVRBitmap::CreateFilled(int Width, int Height, HVRColor Color)
{
    HVRBitmap Filled = CreateScreenCompatible(Width, Height);
    // Every bit of the monochrome source, 0 or 1, becomes the colour.
    Filled.BlitFrom(CreateMonochrome(Width, Height), SRCCOPY, Color, Color);
    return Filled;
}

HVRBitmap HVRBitmap::CreateResized(const HVRBitmap& Source, int Width, int Height, HDC ModelDC)
{
    const PointType Size = Source.GetSize();
    if (Size == PointType(Width, Height))
        return Source;
    HVRBitmap Resized = CreateCompatible(ModelDC, Width, Height);
    Resized.BlitFrom(Source, SRCCOPY, HVRColor::Black, HVRColor::White, HVRBrush(), 0, 0, -1, -1, 0, 0, Size.X, Size.Y,
                     ModelDC);
    return Resized;
}

void HVRBitmap::MakeUnique(HDC ModelDC)
{
    if (Ref.IsShared())
        Ref.Reset(Ref->Clone(ModelDC));
    HVAssertText(Ref->GetReferenceCount() == 1, "Ref->GetReferenceCount() == 1");
}

void HVRBitmap::BlitFrom(const HVRBitmap& Source, DWORD RasterOperation, HVRColor TextColor,
                         HVRColor BackgroundColor, const HVRBrush& Brush, int DestX, int DestY, int DestWidth,
                         int DestHeight, int SourceX, int SourceY, int SourceWidth, int SourceHeight, HDC ModelDC)
{
    MakeUnique(ModelDC);
    const SelectionDC Destination(*Ref.Get(), ModelDC);
    // A bitmap copied onto itself has one selection: a bitmap can be selected into only one context at a time.
    const bool SourceIsThis = Source.Ref.Get() == Ref.Get();
    std::optional<SelectionDC> SeparateSource;
    if (not SourceIsThis)
        SeparateSource.emplace(*Source.Ref.Get(), ModelDC);
    const HDC SourceDC = SourceIsThis ? Destination.Get() : SeparateSource->Get();

    if (DestWidth == -1)
    {
        const PointType Size = GetSize();
        DestWidth = Size.X;
        DestHeight = Size.Y;
    }
    if (SourceWidth == -1)
    {
        SourceWidth = DestWidth;
        SourceHeight = DestHeight;
    }
    // Memory contexts start with black text and a white background.
    if (TextColor != HVRColor::Black)
    {
        HVLOW_WINGDI::SetTextColor(Destination.Get(), TextColor.GetCOLORREF());
        HVLOW_WINGDI::SetTextColor(SourceDC, TextColor.GetCOLORREF());
    }
    if (BackgroundColor != HVRColor::White)
    {
        HVLOW_WINGDI::SetBkColor(Destination.Get(), BackgroundColor.GetCOLORREF());
        HVLOW_WINGDI::SetBkColor(SourceDC, BackgroundColor.GetCOLORREF());
    }
    HVLOW_WINGDI::SelectObject(Destination.Get(), Brush.GetHandle());
    CopyPixels(Destination.Get(), DestX, DestY, DestWidth, DestHeight, SourceDC, SourceX, SourceY, SourceWidth,
               SourceHeight, RasterOperation);
}

void HVRBitmap::PatternBlt(DWORD RasterOperation, const HVRBrush& Brush, int X, int Y, int Width, int Height,
                           HDC ModelDC)
{
    MakeUnique(ModelDC);
    const SelectionDC Destination(*Ref.Get(), ModelDC);
    if (Width == -1)
    {
        const PointType Size = GetSize();
        Width = Size.X;
        Height = Size.Y;
    }
    HVLOW_WINGDI::SelectObject(Destination.Get(), Brush.GetHandle());
    HVLOW_WINGDI::PatBlt(Destination.Get(), X, Y, Width, Height, RasterOperation);
}

HVRBitmap HVRBitmap::CreateMask(HVRColor Color, HDC ModelDC) const
{
    const PointType Size = GetSize();
    HVRBitmap Mask = CreateMonochrome(Size.X, Size.Y);
    Mask.BlitFrom(*this, SRCCOPY, HVRColor::Black, Color, HVRBrush(), 0, 0, -1, -1, 0, 0, -1, -1, ModelDC);
    return Mask;
}

void HVRBitmap::ReplaceColor(HVRColor OldColor, HVRColor NewColor, HDC ModelDC)
{
    // Destination AND NOT source.
    constexpr DWORD ClearWhereSourceIsSet = 0x220326;
    MakeUnique(ModelDC);
    const HVRBitmap Mask = CreateMask(OldColor, ModelDC);
    // Through the mask, the old colour's pixels become black, then take the new colour; the rest stay.
    BlitFrom(Mask, ClearWhereSourceIsSet, HVRColor::Black, HVRColor::White, HVRBrush(), 0, 0, -1, -1, 0, 0, -1, -1,
             ModelDC);
    BlitFrom(Mask, SRCPAINT, HVRColor::Black, NewColor, HVRBrush(), 0, 0, -1, -1, 0, 0, -1, -1, ModelDC);
}

/*
 * HVIMG_Image is a counted handle to a body that owns one kit image; copies share the body until
 * GetWritableRow or GetWritableDescriptor gives the caller one of its own. Conversions and
 * resizing fill a new image, or return the same one, still shared, when nothing has to change. Kit
 * functions report failure by code, which HVIMG_ThrowIfKitError turns into an exception. While
 * attached, the kit reports its progress through three hooks that keep the open tasks on one
 * stack. Neither the reference counts nor that stack are locked here.
 */
#include "lib/graphics/HVIMG_Image.h"

#include "lib/graphics/HVIMG_KitBitmap.h"
#include "lib/graphics/HVIMG_KitDepth.h"
#include "lib/graphics/HVIMG_KitResize.h"

#include "lib/gdi/HVR_Bitmap.h"
#include "lib/gdi/HVR_CountedHandle.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_Initialization.h"
#include "lib/core/HV_ProgressReportService.h"
#include "lib/core/HV_Stack.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

// The counted body: one kit image.
class HVIMG_ImageReference
{
public:
    HVIMG_ImageReference() = default;
    HVIMG_ImageReference(const HVIMG_ImageReference&) = delete;
    HVIMG_ImageReference& operator=(const HVIMG_ImageReference&) = delete;
    ~HVIMG_ImageReference()
    {
        // A reference left at this point would be an image pointing at freed memory. A body given
        // up before any image took it has a count of 0 and passes too.
        HVAssert(ReferenceCount == 0);
        HVIMG_KitFree(Descriptor);
    }
    int GetReferenceCount() const { return ReferenceCount; }

    // Starts at 0: the HVIMG_Image that takes the body adds the first reference, so until then a
    // BodyPointer can own it.
    int ReferenceCount = 0;
    HVIMG_KitImage Descriptor;
};

namespace
{

using BodyPointer = std::unique_ptr<HVIMG_ImageReference>;

// The graphics wrappers take 16-bit coordinates and sizes (HVLOW_WIN_Debug.h).
constexpr int LargestDeviceCoordinate = 32767;

bool IsLegalKitBitsPerPixel(int BitsPerPixel)
{
    return BitsPerPixel == 1 or BitsPerPixel == 8 or BitsPerPixel == 24;
}

// A memory DC compatible with a model DC, with a bitmap selected into it until it goes.
class SelectedBitmapDC
{
public:
    SelectedBitmapDC(HDC ModelDC, HBITMAP Bitmap) : DC(HVLOW_WINGDI::CreateCompatibleDC(ModelDC))
    {
        // The destructor does not run for an object whose constructor threw, so this guard deletes
        // the DC when selecting the bitmap fails.
        const auto DeleteOnFailure = HVOnUnwinding([this] { HVLOW_WINGDI::DeleteDC(DC); });
        Previous = HVLOW_WINGDI::SelectObject(DC, Bitmap);
    }
    SelectedBitmapDC(const SelectedBitmapDC&) = delete;
    SelectedBitmapDC& operator=(const SelectedBitmapDC&) = delete;
    ~SelectedBitmapDC()
    {
        // The first bitmap goes back before the DC is deleted, so that the caller's bitmap is free
        // to be deleted or selected into another DC.
        HVRReleaseInDestructor([this] { HVLOW_WINGDI::SelectObject(DC, Previous); });
        HVRReleaseInDestructor([this] { HVLOW_WINGDI::DeleteDC(DC); });
    }
    HDC Get() const { return DC; }

private:
    HDC DC;
    // The bitmap the new DC came with.
    HGDIOBJ Previous = nullptr;
};

// The kit's messages by code, from -1 down; null where a code has none.
const char* const KitErrorMessages[] = {
    "Range error",
    "Digitizer board not detected",
    "Disk full, file not written",
    "Filename not found",
    "Non-dimensional variable out of range",
    "Unreadable TIF format",
    nullptr,
    "TIF bits per sample not supported",
    "Unreadable compression scheme",
    "Cannot create file",
    "Unknown file format",
    "Device independent bitmap is compressed",
    "Invalid video mode",
    "Insufficient memory for function",
    "Not PIW format",
    "Unreadable PCX format",
    "Unreadable GIF format",
    "Print error",
    "Scanner error",
    "Conventional memory handle overflow",
    "Expanded memory manager not found",
    "Expanded memory manager error",
    "Expanded memory manager not found",
    "Expanded memory manager error",
    "Unreadable TGA format",
    "Bits per pixel not supported",
    "Unreadable BMP format",
    nullptr,
    nullptr,
    nullptr,
    "Serial data reception error",
    "No data from COM port",
    "No data from device",
    "Function timed out",
    nullptr,
    nullptr,
    "Bits per pixel of TIGA mode not 8",
    "Could not allocate enough GSP memory",
    "Could not load TIGA extended primitives",
    "Could not lock memory section",
    "Printimage() is busy",
    "Invalid image buffer address",
    "Unreadable JPEG format",
    "HVIMG_Image is too complex to complete operation",
    "paper could not be unloaded from ADF",
    "ADF lid was opened",
    "ADF bin is empty",
    "ADF is not connected",
    "ADF is connected but not ready",
    "Function not available due to missing module",
    "TIF page not found",
    "Pointer does not point at readable/writable memory",
    "LZW functionality disabled",
    "Could not create Twain parent window",
    "Could not open Twain Source Manager",
    "Could not open Twain Data Source",
    "Twain image acquisition error",
    "None of the elements in two lists were equal",
    "Data type mismatch",
    "User cancelled scan",
    "Twain function is busy",
    "File contains invalid data",
    "Unreadable PNG format",
    "PNG compressor error",
    "No ACK from digitizer",
    "Auto feeder is empty",
    "Stop scanning images",
    "Handle not valid",
    "Can't append an Intel-type TIF to a Motorola-type TIF",
};
constexpr int NumKitErrorMessages = sizeof KitErrorMessages / sizeof KitErrorMessages[0];
// Messages are found by position, so a line dropped from the table would shift those of all later
// codes; the count catches that when compiling.
static_assert(NumKitErrorMessages == 69, "one entry for each code from -1 to -69");

const char* GetKitErrorMessage(int Code)
{
    // Code -9 gives index 8, "Unreadable compression scheme". Zero and positive codes give a
    // negative index and get the general message, as do codes whose entry is null.
    const int Index = -Code - 1;
    if (Index >= 0 and Index < NumKitErrorMessages and KitErrorMessages[Index] != nullptr)
        return KitErrorMessages[Index];
    return "Unknown error in Victor image processing library";
}

// The progress tasks that the kit has open, innermost on top.
HVStack<HV_ProgressReportService_Task*, 20>& GetKitTasks()
{
    // Created on the first call, so its use does not depend on the order in which static objects
    // are set up. It holds plain pointers: HVIMG_KitProgressEnd deletes the tasks.
    static HVStack<HV_ProgressReportService_Task*, 20> Tasks;
    return Tasks;
}

// Initialising this constant is what registers the stage function.
const int StageCallbackIndex = HVRegisterInitializationCallback(HVIMG_OnInitializationStage);

} // namespace

HVIMG_Image::HVIMG_Image(int Width, int Height, int BitsPerPixel) : Ref(nullptr)
{
    const HVPoint2DInt32 Size(Width, Height);
    HVAssert((Size.X > 0) and (Size.Y > 0));
    HVAssertText(IsLegalKitBitsPerPixel(BitsPerPixel), "IsLegalVictorBitsPerPixel (BitsPerPixel)");
    // The pointer owns the body until the allocation has succeeded, so a failure that throws
    // deletes it.
    BodyPointer Body(new HVIMG_ImageReference);
    HVIMG_ThrowIfKitError(HVIMG_KitAllocate(Body->Descriptor, Width, Height, BitsPerPixel));
    Ref = Body.release();
    ++Ref->ReferenceCount;
}

// Takes over a body that is already filled and that no other image holds yet.
HVIMG_Image::HVIMG_Image(HVIMG_ImageReference* Filled) : Ref(Filled)
{
    HVAssert(Ref->GetReferenceCount() == 0);
    ++Ref->ReferenceCount;
}

HVIMG_Image::HVIMG_Image(const HVIMG_Image& Other) : Ref(Other.Ref)
{
    ++Ref->ReferenceCount;
}

HVIMG_Image& HVIMG_Image::operator=(const HVIMG_Image& Other)
{
    // Counting up comes before releasing: when an unshared image is assigned to itself, releasing
    // first would delete the body it is about to use. This way its count goes 1, 2, 1.
    ++Other.Ref->ReferenceCount;
    Release();
    Ref = Other.Ref;
    return *this;
}

HVIMG_Image::~HVIMG_Image()
{
    Release();
}

// Leaves Ref pointing at a body that may be gone, so the caller must set Ref again at once or be
// the destructor.
void HVIMG_Image::Release()
{
    HVAssert(Ref->ReferenceCount > 0);
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}

// Hashes the address of the body, not the pixels. Images sharing a body hash alike, equal pixels
// in two bodies need not, and the hash can change when MakeUnique gives the image a new body.
uint32_t HVIMG_Image::Hash() const
{
    HVCRCHasher Hasher;
    const uintptr_t Address = reinterpret_cast<uintptr_t>(Ref);
    Hasher.AddBytes(&Address, sizeof Address);
    return Hasher.GetCRC();
}

int HVIMG_Image::GetWidth() const
{
    return Ref->Descriptor.GetWidth();
}

int HVIMG_Image::GetHeight() const
{
    return Ref->Descriptor.GetHeight();
}

HVPoint2DInt32 HVIMG_Image::GetSize() const
{
    return HVPoint2DInt32(GetWidth(), GetHeight());
}

int HVIMG_Image::GetBitsPerPixel() const
{
    return Ref->Descriptor.GetBitsPerPixel();
}

// The pointer leads into the body's own buffer, so it holds only while some image keeps that body.
const unsigned char* HVIMG_Image::GetRow(int Y) const
{
    HVAssert(0 <= Y and Y < GetHeight());
    ::GdiFlush();   // drawing through the bitmap handle may still be queued
    return Ref->Descriptor.GetRow(Y);
}

unsigned char* HVIMG_Image::GetWritableRow(int Y)
{
    HVAssert(GetBitsPerPixel() == 24);
    // This comes before the row is taken because it may replace Ref by a duplicate with another
    // buffer. A pointer obtained earlier from GetRow still leads to the old body.
    MakeUnique();
    HVAssert(0 <= Y and Y < GetHeight());
    ::GdiFlush();
    return Ref->Descriptor.GetRow(Y);
}

// Handing out the handle adds no reference, so the caller must keep an image of this body while
// using it.
HBITMAP HVIMG_Image::GetBitmapHandle() const
{
    return Ref->Descriptor.Bitmap;
}

const HVIMG_KitImage& HVIMG_Image::GetDescriptor() const
{
    return Ref->Descriptor;
}

HVIMG_KitImage& HVIMG_Image::GetWritableDescriptor()
{
    MakeUnique();
    return Ref->Descriptor;
}

void HVIMG_Image::MakeUnique()
{
    if (Ref->GetReferenceCount() <= 1)
        return;
    HVAssert(Ref->GetReferenceCount() > 1);
    // The duplicate is complete before the shared body is given up, so a failed copy throws and
    // leaves this image as it was.
    BodyPointer Copy(new HVIMG_ImageReference);
    HVIMG_ThrowIfKitError(HVIMG_KitDuplicate(Ref->Descriptor, Copy->Descriptor));
    // Other images still hold the old body, so this lowers its count, from 3 to 2 for example, and
    // deletes nothing.
    Release();
    Ref = Copy.release();
    ++Ref->ReferenceCount;
    HVAssert(Ref->GetReferenceCount() == 1);
}

bool HVIMG_Image::IsShared() const
{
    return Ref->GetReferenceCount() > 1;
}

// Clears the body in place without calling MakeUnique, so images sharing it are cleared too. In an
// 8-bit image zero means palette entry 0, whatever its colour.
void HVIMG_Image::ClearPixels()
{
    ::GdiFlush();   // drawing through the bitmap handle may still be queued
    HVIMG_KitImage& Pixels = Ref->Descriptor;
    // The product is formed in size_t because a large image can exceed an int: 60,000 rows of
    // 40,000 bytes are 2,400,000,000.
    std::memset(Pixels.Buffer, 0, static_cast<size_t>(Pixels.RowBytes) * static_cast<size_t>(Pixels.GetHeight()));
}

// A Width or Height of 0 selects the natural size for both. A negative one keeps its sign down to
// StretchBlt, which mirrors the image.
void HVIMG_Image::Draw(HDC DC, int X, int Y, int Width, int Height) const
{
    if (Width == 0 or Height == 0)
    {
        Width = GetWidth();
        Height = GetHeight();
    }
    if (GetWidth() > LargestDeviceCoordinate or GetHeight() > LargestDeviceCoordinate)
    {
        // The source rectangle takes device coordinates too: a larger image is drawn from a copy no larger than the
        // rectangle drawn, its pixels picked as stretching would pick them.
        const auto Reduced = [](int Natural, int Drawn) {
            // An image of 40,000 x 100 drawn at 800 x 50 is reduced to 800 x 50; drawn 50,000
            // wide, its copy is 32,767 wide. The sign is dropped here because a copy cannot have a
            // negative size.
            return std::max(1, std::min({Natural, std::abs(Drawn), LargestDeviceCoordinate}));
        };
        // Both sides of the copy are within the limit, so the inner call does not come back to
        // this branch. It gets the original Width and Height and does the remaining stretching or
        // mirroring.
        Resize(Reduced(GetWidth(), Width), Reduced(GetHeight(), Height), 0).Draw(DC, X, Y, Width, Height);
        return;
    }
    const HBITMAP hSrcBitmap = GetBitmapHandle();
    HVAssert(hSrcBitmap);
    SelectedBitmapDC Source(DC, hSrcBitmap);
    if (Width == GetWidth() and Height == GetHeight())
        HVLOW_WINGDI::BitBlt(DC, X, Y, Width, Height, Source.Get(), 0, 0, SRCCOPY);
    else
        HVLOW_WINGDI::StretchBlt(DC, X, Y, Width, Height, Source.Get(), 0, 0, GetWidth(), GetHeight(), SRCCOPY);
}

HVRBitmap HVIMG_Image::CreateDeviceDependentBitmap(HDC DC) const
{
    HV_ProgressReportService_Task Task("Converting Image to Device Dependant Bitmap", 0);
    // The model is the caller's DC, not a memory DC: a new memory DC holds a monochrome bitmap,
    // and a bitmap compatible with it would be monochrome too.
    HVRBitmap Result = HVRBitmap::CreateCompatible(DC, GetWidth(), GetHeight());
    const HBITMAP hSrcBitmap = GetBitmapHandle();
    HVAssert(hSrcBitmap);
    // Declared after Result and so destroyed before it: the bitmap is no longer selected into this
    // DC when the caller gets it.
    SelectedBitmapDC Target(DC, Result.GetHandle());
    SelectedBitmapDC Source(DC, hSrcBitmap);
    HVLOW_WINGDI::BitBlt(Target.Get(), 0, 0, GetWidth(), GetHeight(), Source.Get(), 0, 0, SRCCOPY);
    return Result;
}

// Method 0 picks nearest pixels and keeps the depth. Methods 1 and 2 take the same smooth path and
// give 24 bits, except that an unchanged size returns the image at its own depth.
HVIMG_Image HVIMG_Image::Resize(int Width, int Height, int Method) const
{
    const HVPoint2DInt32 NewSize(Width, Height);
    HVAssert((NewSize.X > 0) and (NewSize.Y > 0));
    if (NewSize == GetSize())
        return *this;
    HV_ProgressReportService_Task Task("Resizing Image", 0);
    const bool Smooth = Method == 1 or Method == 2;
    if (not Smooth and Method != 0)
    {
        HVAssert(false);
        HVIMG_ThrowIfKitError(kitRangeError);
    }
    // Smoothing mixes colours, and palette indexes cannot be mixed: halfway between entries 2 and
    // 4 is entry 3, which may be an unrelated colour.
    const HVIMG_Image Source = Smooth ? ConvertTo24Bits() : *this;
    HVIMG_Image Result(Width, Height, Source.GetBitsPerPixel());
    HVIMG_KitImage& Target = Result.GetWritableDescriptor();
    // With method 0 the pixels of an 8-bit image remain indexes, so they need the source's palette
    // to keep their colours.
    HVIMG_ThrowIfKitError(HVIMG_KitCopyPalette(Source.GetDescriptor(), Target));
    HVIMG_ThrowIfKitError(Smooth ? HVIMG_KitResizeSmooth(Source.GetDescriptor(), Target)
                                 : HVIMG_KitResizeNearest(Source.GetDescriptor(), Target));
    return Result;
}

// Method matters for 24-bit images only; for 8-bit and 1-bit ones it is not even checked.
HVIMG_Image HVIMG_Image::ConvertTo8Bits(int Method) const
{
    if (GetBitsPerPixel() == 8)
        return *this;
    HV_ProgressReportService_Task Task("Converting Image to 8-bit Color Depth", 0);
    HVIMG_Image Result(GetWidth(), GetHeight(), 8);
    if (GetBitsPerPixel() == 1)
        HVIMG_ThrowIfKitError(HVIMG_KitConvert1To8(GetDescriptor(), Result.GetWritableDescriptor()));
    else if (GetBitsPerPixel() != 24 or Method < krChosenPalette or Method > krGrey)
    {
        HVAssert(false);
        HVIMG_ThrowIfKitError(kitRangeError);
    }
    else
    {
        HVIMG_ThrowIfKitError(HVIMG_KitConvert24To8(GetDescriptor(), Result.GetWritableDescriptor(),
                                                    static_cast<HVIMG_KitReduction>(Method)));
    }
    return Result;
}

HVIMG_Image HVIMG_Image::ConvertTo24Bits() const
{
    if (GetBitsPerPixel() == 24)
        return *this;
    HV_ProgressReportService_Task Task("Converting Image to 24 Bit Color Depth", 0);
    // Another reference to this body, replaced below when the image has 1 bit: such an image goes
    // through 8 bits to reach 24.
    HVIMG_Image Source = *this;
    if (GetBitsPerPixel() == 1)
    {
        Source = HVIMG_Image(GetWidth(), GetHeight(), 8);
        HVIMG_ThrowIfKitError(HVIMG_KitConvert1To8(GetDescriptor(), Source.GetWritableDescriptor()));
    }
    else if (GetBitsPerPixel() != 8)
    {
        HVAssert(false);
        HVIMG_ThrowIfKitError(kitBitsPerPixel);
    }
    HVIMG_Image Result(GetWidth(), GetHeight(), 24);
    HVIMG_ThrowIfKitError(HVIMG_KitConvert8To24(Source.GetDescriptor(), Result.GetWritableDescriptor()));
    return Result;
}

HVIMG_Image HVIMG_Image::ConvertFrom1Bit() const
{
    // The 0 is only a filler, as ConvertTo8Bits does not read the method for a 1-bit image.
    return GetBitsPerPixel() == 1 ? ConvertTo8Bits(0) : *this;
}

HVIMG_Image HVIMG_CreateImageFromBitmap(const HVRBitmap& Bitmap, int ResultBitsPerPixel)
{
    HV_ProgressReportService_Task Task("Converting Device Dependant Bitmap to Image", 0);
    HVAssert((ResultBitsPerPixel == 0) or (ResultBitsPerPixel == 1) or (ResultBitsPerPixel == 8) or
             (ResultBitsPerPixel == 24));
    BodyPointer Body(new HVIMG_ImageReference);
    HVIMG_ThrowIfKitError(HVIMG_KitImageFromBitmap(Bitmap.GetHandle(), ResultBitsPerPixel, Body->Descriptor));
    // The body is handed over with a count of 0, as that constructor requires.
    return HVIMG_Image(Body.release());
}

void HVIMG_ThrowIfKitError(int Code)
{
    // The place recorded is this line for every kit failure, so only the message tells them apart.
    if (Code != kitOK)
        throw HVException("Error processing bitmap image", GetKitErrorMessage(Code), "HVIMG_Image", __LINE__);
}

// Stages other than the first and stDeinitializeDefinition pass without effect.
void HVIMG_OnInitializationStage(unsigned Stage)
{
    if (Stage == 0)
        HVIMG_KitAttach(HVIMG_KitProgressHooks{HVIMG_KitProgressBegin, HVIMG_KitProgressStep, HVIMG_KitProgressEnd});
    else if (Stage == stDeinitializeDefinition)
        HVIMG_KitDetach();
}

void HVIMG_KitProgressBegin(const char* Text, int Total)
{
    // Owns the task until the stack has it, so that a Push that throws does not leak it.
    std::unique_ptr<HV_ProgressReportService_Task> Task(new HV_ProgressReportService_Task(Text, Total));
    GetKitTasks().Push(Task.get());
    Task.release();
}

// The step counts for the innermost task, so a nested operation must end before the outer one
// reports again.
void HVIMG_KitProgressStep()
{
    HVStack<HV_ProgressReportService_Task*, 20>& Tasks = GetKitTasks();
    HVAssert(not Tasks.IsEmpty());
    if (not Tasks.IsEmpty())
        Tasks.Top()->Step();
}

// Closes the task opened last; each call must pair with one of HVIMG_KitProgressBegin.
void HVIMG_KitProgressEnd()
{
    HVStack<HV_ProgressReportService_Task*, 20>& Tasks = GetKitTasks();
    HVAssert(not Tasks.IsEmpty());
    // Keeps an unpaired call from popping an empty stack if execution continues after the
    // assertion.
    if (not Tasks.IsEmpty())
        delete Tasks.Pop();
}

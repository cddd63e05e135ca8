#include "lib/gdi/HVR_Clipboard.h"

#include "lib/gdi/HVR_CountedHandle.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_StringSubroutines.h"

#include <cstring>

namespace {

// Emptying the clipboard makes the window that opened it the owner. Opened without a window, Windows leaves the
// clipboard without owner and then refuses the data set after emptying it; so the program opens it with a hidden
// message-only window of its own. Where no window can be made at all (a console run without a display), the
// clipboard is opened without one, which such systems accept.
HWND GetClipboardOwnerWindow()
{
    static const HWND Owner = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                                ::GetModuleHandleA(nullptr), nullptr);
    return Owner;
}

// The clipboard is open while this exists: it is closed however the scope is left, since an open clipboard blocks
// every other program's copy and paste.
class ClipboardSession
{
public:
    ClipboardSession() { HVLOW_WINUSER::OpenClipboard(GetClipboardOwnerWindow()); }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    ~ClipboardSession()
    {
        HVRReleaseInDestructor([] { HVLOW_WINUSER::CloseClipboard(); });
    }
};

// A global memory block locked while this exists.
class LockedBlock
{
public:
    explicit LockedBlock(HGLOBAL aBlock) : Block(aBlock), Bytes(HVLOW_WINBASE::GlobalLock(aBlock)) {}
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    ~LockedBlock()
    {
        HVRReleaseInDestructor([this] { HVLOW_WINBASE::GlobalUnlock(Block); });
    }

    void* Get() const { return Bytes; }

private:
    HGLOBAL Block;
    void* Bytes;
};

} // namespace

void HVRSetClipboardData(UINT ClipboardFormat, const void* Bytes, int ByteCount)
{
    HVAssert(ByteCount >= 0);
    const HGLOBAL Block = HVLOW_WINBASE::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(ByteCount));
    // Until the clipboard takes the block, it is ours to free.
    const auto FreeOnFailure = HVOnUnwinding([Block] { ::GlobalFree(Block); });
    if (ByteCount > 0)
    {
        const LockedBlock Locked(Block);
        std::memcpy(Locked.Get(), Bytes, static_cast<size_t>(ByteCount));
    }
    const ClipboardSession Clipboard;
    HVLOW_WINUSER::EmptyClipboard();
    HVLOW_WINUSER::SetClipboardData(ClipboardFormat, Block);
}

void HVRSetClipboardText(const HVString& Text)
{
    const HVString WithCRLF = HVConvertNewLinesToCRLF(Text);
    HVRSetClipboardData(CF_TEXT, WithCRLF.GetChars(), WithCRLF.GetLength() + 1);
}

bool HVRIsClipboardTextAvailable()
{
    return HVLOW_WINUSER::IsClipboardFormatAvailable(CF_TEXT) != FALSE;
}

HVString HVRGetClipboardText()
{
    HVString Text;
    {
        const ClipboardSession Clipboard;
        if (not HVRIsClipboardTextAvailable())
            return Text;
        const HANDLE Data = HVLOW_WINUSER::GetClipboardData(CF_TEXT);
        const LockedBlock Locked(Data);
        // Another program's text need not end in a NUL: never read past the block.
        const char* Chars = static_cast<const char*>(Locked.Get());
        const size_t Size = ::GlobalSize(Data);
        Text = HVString(Chars, static_cast<int>(strnlen(Chars, Size)));
    }
    return HVRemoveCarriageReturns(Text);
}

#include "lib/core/HV_FilePermissions.h"

#include <cstring>

namespace {

// A right as the files' own rights spell it (the generic ones mapped), without the right to run the file.
DWORD WithoutRightToRun(DWORD Mask)
{
    GENERIC_MAPPING FileRights = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    ::MapGenericMask(&Mask, &FileRights);
    return Mask & ~static_cast<DWORD>(FILE_EXECUTE);
}

// True for the rights to run the file and those that come with it (its attributes, its permissions, waiting on it),
// and nothing more.
bool GrantsOnlyRightToRun(DWORD Mask)
{
    GENERIC_MAPPING FileRights = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    ::MapGenericMask(&Mask, &FileRights);
    return (Mask & ~static_cast<DWORD>(FILE_GENERIC_EXECUTE)) == 0;
}

// The allowing and denying entries hold a rights mask followed by the user's identifier.
bool HasMaskAndIdentifier(const ACE_HEADER* Entry)
{
    return Entry->AceType == ACCESS_ALLOWED_ACE_TYPE or Entry->AceType == ACCESS_DENIED_ACE_TYPE;
}

DWORD& MaskOf(ACE_HEADER* Entry)
{
    return reinterpret_cast<ACCESS_ALLOWED_ACE*>(Entry)->Mask;
}

DWORD MaskOf(const ACE_HEADER* Entry)
{
    return reinterpret_cast<const ACCESS_ALLOWED_ACE*>(Entry)->Mask;
}

PSID IdentifierOf(const ACE_HEADER* Entry)
{
    return const_cast<DWORD*>(&reinterpret_cast<const ACCESS_ALLOWED_ACE*>(Entry)->SidStart);
}

// The same entry, the right to run the file aside.
bool AreSameEntries(const ACE_HEADER* First, const ACE_HEADER* Second)
{
    if (First->AceType != Second->AceType or First->AceSize != Second->AceSize)
        return false;
    if (not HasMaskAndIdentifier(First))
        return std::memcmp(First + 1, Second + 1, First->AceSize - sizeof(ACE_HEADER)) == 0;
    return WithoutRightToRun(MaskOf(First)) == WithoutRightToRun(MaskOf(Second)) and
           ::EqualSid(IdentifierOf(First), IdentifierOf(Second));
}

const ACE_HEADER* EntryOf(const std::vector<unsigned char>& List, DWORD Index)
{
    void* Entry = nullptr;
    ::GetAce(reinterpret_cast<PACL>(const_cast<unsigned char*>(List.data())), Index, &Entry);
    return static_cast<const ACE_HEADER*>(Entry);
}

DWORD CountEntries(const std::vector<unsigned char>& List)
{
    return reinterpret_cast<const ACL*>(List.data())->AceCount;
}

// A descriptor that holds only the list of Permissions; it refers to their bytes.
class Descriptor
{
public:
    Descriptor(bool NoList, bool Protected, const std::vector<unsigned char>& List)
    {
        ::InitializeSecurityDescriptor(&Body, SECURITY_DESCRIPTOR_REVISION);
        ::SetSecurityDescriptorDacl(&Body, TRUE,
                                    NoList ? nullptr : reinterpret_cast<PACL>(const_cast<unsigned char*>(List.data())),
                                    FALSE);
        if (Protected)
            ::SetSecurityDescriptorControl(&Body, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    PSECURITY_DESCRIPTOR Get() { return &Body; }

private:
    SECURITY_DESCRIPTOR Body;
};

} // namespace

HVFilePermissions HVFilePermissions::Of(const std::string& Path)
{
    HVFilePermissions Permissions;
    std::vector<unsigned char> Buffer(512);
    DWORD Needed = 0;
    while (not ::GetFileSecurityA(Path.c_str(), DACL_SECURITY_INFORMATION, Buffer.data(),
                                  static_cast<DWORD>(Buffer.size()), &Needed))
    {
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER or Needed <= Buffer.size())
            return Permissions;
        Buffer.resize(Needed);
    }
    SECURITY_DESCRIPTOR_CONTROL Control = 0;
    DWORD Revision = 0;
    BOOL Present = FALSE;
    BOOL Defaulted = FALSE;
    PACL List = nullptr;
    if (not ::GetSecurityDescriptorControl(Buffer.data(), &Control, &Revision) or
        not ::GetSecurityDescriptorDacl(Buffer.data(), &Present, &List, &Defaulted) or not Present)
        return Permissions;
    Permissions.Known = true;
    Permissions.Protected = (Control & SE_DACL_PROTECTED) != 0;
    Permissions.NoList = List == nullptr;
    if (Permissions.NoList)
        return Permissions;
    const auto* Bytes = reinterpret_cast<const unsigned char*>(List);
    Permissions.List.assign(Bytes, Bytes + List->AclSize);
    for (DWORD i = CountEntries(Permissions.List); i-- > 0;)
    {
        auto* Entry = const_cast<ACE_HEADER*>(EntryOf(Permissions.List, i));
        if (Entry->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        // An entry that let someone do no more than run the file lets them do nothing with a file of data: it
        // goes, as no file the system makes without that right would show it (wine: mode 751 saved as 640).
        if (GrantsOnlyRightToRun(MaskOf(Entry)))
            ::DeleteAce(reinterpret_cast<PACL>(Permissions.List.data()), i);
        else
            MaskOf(Entry) = WithoutRightToRun(MaskOf(Entry));
    }
    return Permissions;
}

HVFileHandle HVFilePermissions::CreateFileWithThem(const std::string& Path) const
{
    Descriptor Security(NoList, Protected, List);
    SECURITY_ATTRIBUTES Attributes = {sizeof(SECURITY_ATTRIBUTES), Security.Get(), FALSE};
    return HVFileHandle(::CreateFileA(Path.c_str(), GENERIC_WRITE, 0, Known ? &Attributes : nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool HVFilePermissions::AreThoseOf(const std::string& Path) const
{
    const HVFilePermissions Other = Of(Path);
    if (not Known or not Other.Known or NoList != Other.NoList)
        return false;
    if (NoList)
        return true;
    if (CountEntries(List) != CountEntries(Other.List))
        return false;
    for (DWORD i = 0; i < CountEntries(List); ++i)
        if (not AreSameEntries(EntryOf(List, i), EntryOf(Other.List, i)))
            return false;
    return true;
}

bool HVFilePermissions::GiveTo(const std::string& Path) const
{
    Descriptor Security(NoList, Protected, List);
    return Known and ::SetFileSecurityA(Path.c_str(), DACL_SECURITY_INFORMATION, Security.Get());
}

// HVString: the one text type of the system. A one-pointer handle over a shared, counted block of 8-bit
// characters, copied only when a holder writes to it.
#pragma once

#include <cstddef>
#include <cstdint>

// "Not found" result of every search, and the Begin of an empty fragment.
constexpr int HV_NoMatch = -9999;

// The shared block: allocated as one piece of Capacity + 13 bytes.
struct HVStringReference
{
    int32_t RefCount;   // holders minus one
    int32_t NumChars;   // length, not counting the terminating NUL
    int32_t Capacity;   // characters that fit without reallocation
    char Chars[1];      // Capacity + 1 bytes: the text and a NUL at NumChars

    int GetNumReferences() const { return RefCount + 1; }
    char& operator[](int i) { return Chars[i]; }
    char operator[](int i) const { return Chars[i]; }

    static constexpr int MinimumCapacity = 7;
    static constexpr int CapacityGranularity = 8;
    static constexpr int EndOfLinearRange = 255;
    static int RoundCapacity(int N);

    // A new unshared block of exactly Capacity with an empty text.
    static HVStringReference* Allocate(int Capacity);
    // The unshared block Ref with room for Capacity, its text kept; where the memory manager can, the same block
    // grown where it lies. Ref is left as it was when that fails (std::bad_alloc).
    static HVStringReference* Reallocate(HVStringReference* Ref, int Capacity);
    static void Free(HVStringReference* Ref);
};

// The one shared empty block, laid out as an HVStringReference. It starts with one permanent holder, so it always
// counts as shared and is never written to or freed; constant-initialised, so that strings made by static
// initialisers in any order find it ready.
struct HVNullStringBlock
{
    int32_t RefCount = 1;
    int32_t NumChars = 0;
    int32_t Capacity = 0;
    char Chars[8] = {};
};
extern HVNullStringBlock HVNullStringStorage;

class HVString;

// A short-lived view of a section of a string; must not outlive the string.
class HVStringFragment
{
public:
    HVString* Str;
    int Begin;    // HV_NoMatch for an empty fragment
    int Length;

    HVStringFragment(const HVString& str, int Start, int nextent);

    // Replaces this section of the underlying string by Text.
    HVStringFragment& operator=(const HVString& Text);
    bool operator==(const char* C) const;
    bool operator==(const HVString& S) const;
    bool operator!=(const char* C) const { return !(*this == C); }
    bool operator!=(const HVString& S) const { return !(*this == S); }
};

class HVString
{
public:
    HVString();
    // Copying and dropping a handle only counts the holders of its block; they are defined below, inline.
    HVString(const HVString& Other);
    HVString(HVString&& Other) noexcept;
    explicit HVString(int Capacity);
    HVString(const char* C);
    HVString(const char* C, int N);
    explicit HVString(char Ch);
    HVString(char Ch, int Count);
    HVString(const HVStringFragment& Fragment);
    ~HVString();

    HVString& operator=(const HVString& Other);
    HVString& operator=(HVString&& Other) noexcept;
    HVString& operator=(const char* C);

    // Access and queries
    int GetLength() const { return Ref->NumChars; }
    int GetCapacity() const { return Ref->Capacity; }
    int GetNumReferences() const { return Ref->GetNumReferences(); }
    bool IsNull() const { return Ref->NumChars == 0; }
    bool IsNotNull() const { return Ref->NumChars > 0; }
    const char* GetChars() const { return Ref->Chars; }
    char operator[](int i) const;
    char& operator[](int i);
    char GetFirstChar() const;
    char GetLastChar() const;
    HVStringFragment operator()(int Start, int Length) const;
    HVString GetLeft(int N) const;
    HVString GetRight(int N) const;
    bool StartsWith(const HVString& Prefix) const;

    // Search: an index or HV_NoMatch
    int FindIndexOfFirstOccurence(char Ch) const;
    int FindIndexOfLastOccurence(char Ch) const;
    int FindIndexOfFirstOccurence(const char* S) const;
    int FindIndexOfLastOccurence(const char* S) const;
    int FindIndexOfFirstOccurence(const char* Pattern, int PatternLength, int Start, bool IgnoreCase) const;
    bool Contains(const char* Pattern, bool IgnoreCase = false) const;

    // Comparison and hashing
    bool operator==(const HVString& Other) const;
    bool operator==(const char* C) const;
    bool operator!=(const HVString& Other) const { return !(*this == Other); }
    bool operator!=(const char* C) const { return !(*this == C); }
    int Compare(const HVString& Other, bool IgnoreCase = false) const;
    int Compare(const char* cs2, bool IgnoreCase = false) const;
    uint32_t GetHashValue(bool IgnoreCase = false) const;

    // Modification: each unshares or replaces the block first
    HVString& operator+=(const char* C);
    HVString& operator+=(const HVString& S);
    HVString& operator+=(char Ch) { return Append(Ch, 1); }
    HVString& Prepend(const char* C);
    HVString& Append(char Ch, int Count = 1);
    HVString& Prepend(char Ch, int Count);
    void Pad(int DesiredLength, int Justification, char PadChar = ' ');
    void Replace(int Start, int Length, const char* Text, int TextLength);
    void ReplaceWithoutShrinking(int Start, int Length, const char* Text, int TextLength);
    void SetCapacity(int Capacity);
    void SetEmptyWithCapacity(int Capacity);
    void MakeUnique();
    void ConvertToLowerCase();
    void ConvertToUpperCase();
    HVString GetLowerCase() const;
    HVString GetUpperCase() const;
    // StripType bit 1: leading run of Ch, bit 2: trailing run.
    HVString Strip(int StripType, char Ch = ' ') const;
    HVStringFragment GetStrippedFragment(int StripType, char Ch = ' ') const;

    friend HVString operator+(const HVString& A, const char* B);
    friend HVString operator+(const char* A, const HVString& B);
    friend HVString operator+(const HVString& A, const HVString& B);

    // The shared empty block; exposed for tests of sharing.
    static HVStringReference* GetNullStringRef();
    const HVStringReference* GetReference() const { return Ref; }

private:
    HVString(const char* S1, int N1, const char* S2, int N2);   // join
    void Release()
    {
        if (Ref->RefCount == 0)
            HVStringReference::Free(Ref);
        else
            --Ref->RefCount;
    }
    void ReplaceImpl(int Start, int Length, const char* Text, int TextLength, bool AllowShrinking);
    // Whether the characters equal those of Other, a text of the same length.
    bool HasCharactersOf(const HVString& Other) const;

    HVStringReference* Ref;
};

inline HVString::HVString() : Ref(reinterpret_cast<HVStringReference*>(&HVNullStringStorage)) { ++Ref->RefCount; }

// Texts of other lengths, or that differ in their first character (an empty text's is its NUL), are told apart
// without a call.
inline bool HVString::operator==(const HVString& Other) const
{
    if (Ref == Other.Ref)
        return true;
    if (Ref->NumChars != Other.Ref->NumChars or Ref->Chars[0] != Other.Ref->Chars[0])
        return false;
    return HasCharactersOf(Other);
}

inline HVString::HVString(const HVString& Other) : Ref(Other.Ref) { ++Ref->RefCount; }

inline HVString::~HVString() { Release(); }

inline HVString& HVString::operator=(const HVString& Other)
{
    ++Other.Ref->RefCount;   // first, so that self-assignment keeps the block
    Release();
    Ref = Other.Ref;
    return *this;
}

// HVString with case-insensitive comparison and hashing, for map keys.
class HVCaseInsensitiveString : public HVString
{
public:
    using HVString::HVString;
    HVCaseInsensitiveString() = default;
    HVCaseInsensitiveString(const HVString& S) : HVString(S) {}
    bool operator==(const HVCaseInsensitiveString& Other) const { return Compare(Other, true) == 0; }
    bool operator!=(const HVCaseInsensitiveString& Other) const { return !(*this == Other); }
    uint32_t GetHashValue() const { return HVString::GetHashValue(true); }
};

// True when the first N characters are equal after lower-casing (no NUL test).
bool HVEqualIgnoringCase(const char* A, const char* B, int N);

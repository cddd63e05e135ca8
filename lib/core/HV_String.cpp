/*
 * Stores text in counted blocks that strings share until one of them is changed. A block is one
 * allocation holding a header and the characters, closed by a zero; RefCount counts the owners
 * beyond the first, so 0 means a single owner. Modifiers must own their block alone before they
 * write: Replace and what is built on it go through ReplaceImpl, which decides between working in
 * place, growing the block and building a new one, while the others call MakeUnique or make a
 * fresh block themselves. Searches, comparisons and hashes only read. Fragments point into a
 * string without owning it and write back through Replace.
 */
#include "lib/core/HV_String.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_SameChars.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The static block seen as an ordinary one, so that an empty string can point to it without an
// allocation.
HVStringReference* NullStringRef() { return reinterpret_cast<HVStringReference*>(&HVNullStringStorage); }

// The bytes in front of the characters; every block size is this plus the capacity plus one for
// the closing zero.
constexpr size_t HeaderSize = offsetof(HVStringReference, Chars);

uint32_t Rotl5(uint32_t h) { return (h << 5) | (h >> 27); }

int CharLength(const char* C) { return static_cast<int>(std::strlen(C)); }

// Copies Count bytes, sizeof(Word) <= Count <= 2 * sizeof(Word), that may overlap: a word from the front and one
// from the back, both read before either is written.
template <typename Word>
inline void MoveHeadAndTail(char* To, const char* From, int Count)
{
    // For Count 11 and 8-byte words the head covers bytes 0 to 7 and the tail bytes 3 to 10.
    // Writing bytes 3 to 7 twice does no harm, as both words hold the same values for them. A
    // Count below the word size would reach outside the text.
    Word Head, Tail;
    std::memcpy(&Head, From, sizeof(Word));
    std::memcpy(&Tail, From + Count - sizeof(Word), sizeof(Word));
    std::memcpy(To, &Head, sizeof(Word));
    std::memcpy(To + Count - sizeof(Word), &Tail, sizeof(Word));
}

// Copies Count bytes, 8 < Count, that may overlap, a word at a time in the direction that reads every byte before
// it is overwritten. The word at the far end, which may overlap the last full word, is read first and written last.
inline void MoveWords(char* To, const char* From, int Count)
{
    uint64_t Word;
    // With the target in front, copying upwards overwrites only source bytes already read;
    // otherwise the copy must run downwards. For Count 20 the upward loop moves bytes 0 to 15 and
    // the tail word bytes 12 to 19; the downward loop moves bytes 4 to 19 and the head word bytes
    // 0 to 7.
    if (To < From)
    {
        uint64_t Tail;
        std::memcpy(&Tail, From + Count - 8, 8);
        for (int i = 0; i + 8 <= Count; i += 8)
        {
            std::memcpy(&Word, From + i, 8);
            std::memcpy(To + i, &Word, 8);
        }
        std::memcpy(To + Count - 8, &Tail, 8);
    }
    else
    {
        uint64_t Head;
        std::memcpy(&Head, From, 8);
        for (int i = Count - 8; i >= 0; i -= 8)
        {
            std::memcpy(&Word, From + i, 8);
            std::memcpy(To + i, &Word, 8);
        }
        std::memcpy(To, &Head, 8);
    }
}

// Copies Count bytes that may overlap. Texts are mostly built and cut a few characters at a time: copies of up to
// 256 bytes are done here instead of by a call into the C library, which under wine costs more than such a copy
// itself.
inline void MoveChars(char* To, const char* From, int Count)
{
    if (Count > 256)
        std::memmove(To, From, static_cast<size_t>(Count));
    else if (Count > 16)
        MoveWords(To, From, Count);
    else if (Count >= 8)
        MoveHeadAndTail<uint64_t>(To, From, Count);
    else if (Count >= 4)
        MoveHeadAndTail<uint32_t>(To, From, Count);
    else if (Count > 0)
    {
        // Covers 1 to 3 characters without a loop: for 3 the indexes are 0, 1 and 2, for 2 they
        // are 0, 1 and 1, for 1 all are 0. All are read before the first write, so overlap is
        // harmless.
        const char First = From[0], Middle = From[Count / 2], Last = From[Count - 1];
        To[0] = First;
        To[Count / 2] = Middle;
        To[Count - 1] = Last;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Blocks

int HVStringReference::RoundCapacity(int N)
{
    if (N <= MinimumCapacity)
        return MinimumCapacity;
    // Rounds the part above MinimumCapacity up to whole steps of CapacityGranularity, so a length
    // already on a step is not raised.
    if (N <= EndOfLinearRange)
        return MinimumCapacity + (N - MinimumCapacity + CapacityGranularity - 1) / CapacityGranularity * CapacityGranularity;
    // Beyond the linear range the capacity plus one doubles each time, the one being the closing
    // zero. Growing by small appends therefore copies a long text only a logarithmic number of
    // times.
    int Capacity = 2 * (EndOfLinearRange + 1) - 1;
    while (Capacity < N)
        Capacity = 2 * Capacity + 1;
    return Capacity;
}

HVStringReference* HVStringReference::Allocate(int Capacity)
{
    HVAssert(Capacity >= 0);
    // Capacity does not include the closing zero, hence the extra byte.
    void* Memory = std::malloc(HeaderSize + static_cast<size_t>(Capacity) + 1);
    if (!Memory)
        throw std::bad_alloc();
    auto* Ref = static_cast<HVStringReference*>(Memory);
    // 0 stands for one owner, the string that asked for the block. The block starts as a valid
    // empty text.
    Ref->RefCount = 0;
    Ref->NumChars = 0;
    Ref->Capacity = Capacity;
    Ref->Chars[0] = '\0';
    return Ref;
}

HVStringReference* HVStringReference::Reallocate(HVStringReference* Ref, int Capacity)
{
    // The block may move, which a second owner would not notice, so it must have only one. The new
    // capacity must still hold the text.
    HVAssert(Capacity >= Ref->NumChars and Ref->RefCount == 0);
    void* Memory = std::realloc(Ref, HeaderSize + static_cast<size_t>(Capacity) + 1);
    // When realloc fails it leaves the old block intact, and the throw comes before the caller's
    // pointer is changed, so the string keeps its text.
    if (!Memory)
        throw std::bad_alloc();
    Ref = static_cast<HVStringReference*>(Memory);
    Ref->Capacity = Capacity;
    return Ref;
}

void HVStringReference::Free(HVStringReference* Ref)
{
    std::free(Ref);
}

// Holds the empty text for strings without a block of their own, such as those that have been
// moved from.
HVNullStringBlock HVNullStringStorage;

HVStringReference* HVString::GetNullStringRef()
{
    return NullStringRef();
}

// ---------------------------------------------------------------------------------------------------------------
// Construction

HVString::HVString(HVString&& Other) noexcept : Ref(Other.Ref)
{
    // The source takes a share of the null block, so it remains a usable empty string and its own
    // release later is matched by a count.
    Other.Ref = NullStringRef();
    ++Other.Ref->RefCount;
}

// An empty string with room for exactly Capacity characters; the number is not rounded.
HVString::HVString(int Capacity) : Ref(HVStringReference::Allocate(Capacity)) {}

HVString::HVString(const char* C)
{
    HVAssert(C);
    // A null pointer is asserted and then treated as an empty text.
    int N = C ? CharLength(C) : 0;
    Ref = HVStringReference::Allocate(N);
    MoveChars(Ref->Chars, C, N);
    Ref->NumChars = N;
    Ref->Chars[N] = '\0';
}

HVString::HVString(const char* C, int N)
{
    HVAssert(C);
    // N characters are taken whatever they are, zeros included; a null pointer or a negative count
    // gives an empty string.
    if (!C || N < 0)
        N = 0;
    Ref = HVStringReference::Allocate(N);
    MoveChars(Ref->Chars, C, N);
    Ref->NumChars = N;
    Ref->Chars[N] = '\0';
}

HVString::HVString(char Ch) : Ref(HVStringReference::Allocate(HVStringReference::MinimumCapacity))
{
    Ref->Chars[0] = Ch;
    Ref->Chars[1] = '\0';
    Ref->NumChars = 1;
}

HVString::HVString(char Ch, int Count)
{
    if (Count < 0)
        Count = 0;
    Ref = HVStringReference::Allocate(Count);
    std::memset(Ref->Chars, Ch, Count);
    Ref->NumChars = Count;
    Ref->Chars[Count] = '\0';
}

HVString::HVString(const HVStringFragment& Fragment)
{
    // The fragment that stands for "nothing found" becomes an empty string; its Begin must not be
    // used as an offset.
    if (Fragment.Begin == HV_NoMatch)
    {
        Ref = HVStringReference::Allocate(HVStringReference::RoundCapacity(0));
        return;
    }
    int N = Fragment.Length;
    Ref = HVStringReference::Allocate(HVStringReference::RoundCapacity(N));
    std::memcpy(Ref->Chars, Fragment.Str->GetChars() + Fragment.Begin, N);
    Ref->NumChars = N;
    Ref->Chars[N] = '\0';
}

HVString::HVString(const char* S1, int N1, const char* S2, int N2)
{
    if (!S1)
        N1 = 0;
    if (!S2)
        N2 = 0;
    // Joins both texts with one allocation. The rounded capacity leaves room that a following
    // append can use.
    Ref = HVStringReference::Allocate(HVStringReference::RoundCapacity(N1 + N2));
    if (N1)
        MoveChars(Ref->Chars, S1, N1);
    if (N2)
        MoveChars(Ref->Chars + N1, S2, N2);
    Ref->NumChars = N1 + N2;
    Ref->Chars[N1 + N2] = '\0';
    HVAssert(GetLength() == N1 + N2);
}

HVString& HVString::operator=(HVString&& Other) noexcept
{
    // Without this test a string moved onto itself would release the block it is about to take.
    if (this != &Other)
    {
        Release();
        Ref = Other.Ref;
        Other.Ref = NullStringRef();
        ++Other.Ref->RefCount;
    }
    return *this;
}

HVString& HVString::operator=(const char* C)
{
    HVAssert(C);
    // C may point into this very string: ReplaceImpl notices that and builds the result in a new
    // block.
    Replace(0, GetLength(), C, C ? CharLength(C) : 0);
    return *this;
}

// ---------------------------------------------------------------------------------------------------------------
// Access

char HVString::operator[](int i) const
{
    HVAssert((i != HV_NoMatch) and (i < GetLength()));
    return Ref->Chars[i];
}

char& HVString::operator[](int i)
{
    HVAssert((i != HV_NoMatch) and (i < GetLength()));
    // Must come before the reference is handed out, or a write through it would change every
    // string sharing the block. The reference is stale once the string gets another block.
    MakeUnique();
    return Ref->Chars[i];
}

char HVString::GetFirstChar() const
{
    HVAssert(GetLength() > 0);
    return Ref->Chars[0];
}

char HVString::GetLastChar() const
{
    HVAssert(GetLength() > 0);
    return Ref->Chars[GetLength() - 1];
}

HVStringFragment HVString::operator()(int Start, int Length) const
{
    return HVStringFragment(*this, Start, Length);
}

HVString HVString::GetLeft(int N) const
{
    // Asking for the whole length or more returns the string itself; a negative N gives an empty
    // one.
    if (N >= GetLength())
        return *this;
    return HVString(Ref->Chars, N < 0 ? 0 : N);
}

HVString HVString::GetRight(int N) const
{
    if (N >= GetLength())
        return *this;
    if (N < 0)
        N = 0;
    // For "abcde" and N 2 the copy starts at index 3 and gives "de".
    return HVString(Ref->Chars + GetLength() - N, N);
}

bool HVString::StartsWith(const HVString& Prefix) const
{
    // Also keeps the comparison below inside this string. An empty prefix matches every string.
    if (Prefix.GetLength() > GetLength())
        return false;
    return std::memcmp(Ref->Chars, Prefix.Ref->Chars, Prefix.GetLength()) == 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Search

int HVString::FindIndexOfFirstOccurence(char Ch) const
{
    const char* Found = std::strchr(Ref->Chars, Ch);
    // strchr finds the closing zero when asked for '\0', which is not part of the text, so that
    // answer is dropped. The search ends at the first zero byte, even one inside the text.
    if (!Found || (Ch == '\0'))
        return HV_NoMatch;
    return static_cast<int>(Found - Ref->Chars);
}

int HVString::FindIndexOfLastOccurence(char Ch) const
{
    const char* Found = std::strrchr(Ref->Chars, Ch);
    if (!Found || (Ch == '\0'))
        return HV_NoMatch;
    return static_cast<int>(Found - Ref->Chars);
}

int HVString::FindIndexOfFirstOccurence(const char* S) const
{
    HVAssert(S);
    if (!S)
        return HV_NoMatch;
    // An empty S is found at index 0, whereas the search for the last occurrence answers
    // HV_NoMatch to it.
    const char* Found = std::strstr(Ref->Chars, S);
    return Found ? static_cast<int>(Found - Ref->Chars) : HV_NoMatch;
}

int HVString::FindIndexOfLastOccurence(const char* S) const
{
    if (!S)
        return HV_NoMatch;
    int N = CharLength(S);
    if (N == 0)
        return HV_NoMatch;
    // Compares by length from the back, so it also finds text behind zero bytes, as binary
    // resources may hold. When S is longer than the text, i starts negative and the loop does not
    // run.
    for (int i = GetLength() - N; i >= 0; --i)
        if (std::memcmp(Ref->Chars + i, S, N) == 0)
            return i;
    return HV_NoMatch;
}

int HVString::FindIndexOfFirstOccurence(const char* Pattern, int PatternLength, int Start, bool IgnoreCase) const
{
    HVAssert(Pattern);
    // A pattern that would run over the end cannot match, and this keeps the comparisons inside
    // the text.
    if (!Pattern || Start < 0 || PatternLength < 0 || Start + PatternLength > GetLength())
        return HV_NoMatch;
    // The empty pattern is found where the search starts, so Contains is true for it.
    if (PatternLength == 0)
        return Start;
    int Last = GetLength() - PatternLength;
    for (int i = Start; i <= Last; ++i)
    {
        const char* At = Ref->Chars + i;
        if (IgnoreCase ? HVEqualIgnoringCase(At, Pattern, PatternLength) : std::memcmp(At, Pattern, PatternLength) == 0)
            return i;
    }
    return HV_NoMatch;
}

bool HVString::Contains(const char* Pattern, bool IgnoreCase) const
{
    return FindIndexOfFirstOccurence(Pattern, Pattern ? CharLength(Pattern) : 0, 0, IgnoreCase) != HV_NoMatch;
}

// ---------------------------------------------------------------------------------------------------------------
// Comparison and hashing

bool HVString::HasCharactersOf(const HVString& Other) const
{
    // Most texts compared are short: compared without a call into the C library.
    const int N = GetLength();
    // Compares as many characters as this string has, so the caller must already know that both
    // lengths are equal.
    return N <= 256 ? HVSameChars(Ref->Chars, Other.Ref->Chars, N) : std::memcmp(Ref->Chars, Other.Ref->Chars, N) == 0;
}

bool HVString::operator==(const char* C) const
{
    if (!C)
        return false;
    int N = GetLength();
    // Testing for C's closing zero first keeps the loop from reading past a shorter C. The last
    // check then refuses a longer one: "ab" against "abc" passes the loop and fails at the 'c'.
    for (int i = 0; i < N; ++i)
        if (C[i] == '\0' || C[i] != Ref->Chars[i])
            return false;
    return C[N] == '\0';
}

int HVString::Compare(const HVString& Other, bool IgnoreCase) const
{
    int N = GetLength() < Other.GetLength() ? GetLength() : Other.GetLength();
    if (!IgnoreCase)
    {
        int Result = std::memcmp(Ref->Chars, Other.Ref->Chars, N);
        if (Result != 0)
            return Result < 0 ? -1 : 1;
    }
    else
    {
        for (int i = 0; i < N; ++i)
        {
            // tolower needs a value in the range of unsigned char, hence the inner cast. The
            // comparison itself is signed, so bytes from 128 up sort before ASCII here.
            auto a = static_cast<signed char>(std::tolower(static_cast<unsigned char>(Ref->Chars[i])));
            auto b = static_cast<signed char>(std::tolower(static_cast<unsigned char>(Other.Ref->Chars[i])));
            if (a != b)
                return a < b ? -1 : 1;
        }
    }
    // Equal up to the shorter length: the shorter text comes first, so "ab" is less than "abc".
    if (GetLength() == Other.GetLength())
        return 0;
    return GetLength() < Other.GetLength() ? -1 : 1;
}

int HVString::Compare(const char* cs2, bool IgnoreCase) const
{
    HVAssert(cs2 != NULL);
    if (!cs2)
        return 1;
    const char* cs1 = Ref->Chars;
    int Remaining = GetLength();
    for (;; ++cs1, ++cs2, --Remaining)
    {
        // This string ends by its length, cs2 by its zero. The length must be tested first, since
        // both may end at the same step and are then equal.
        if (Remaining == 0)
            return *cs2 == '\0' ? 0 : -1;
        if (*cs2 == '\0')
            return 1;
        auto a = static_cast<signed char>(*cs1);
        auto b = static_cast<signed char>(*cs2);
        if (IgnoreCase)
        {
            a = static_cast<signed char>(std::tolower(static_cast<unsigned char>(a)));
            b = static_cast<signed char>(std::tolower(static_cast<unsigned char>(b)));
        }
        if (a != b)
            return a > b ? 1 : -1;
    }
}

uint32_t HVString::GetHashValue(bool IgnoreCase) const
{
    const auto* Text = reinterpret_cast<const unsigned char*>(Ref->Chars);
    int N = GetLength();
    // Starting from the length separates texts that differ only in trailing zero bytes.
    uint32_t h = static_cast<uint32_t>(N);
    if (IgnoreCase)
    {
        // Each character is folded to upper case and mixed in singly. For "a" h goes from 1 to 32
        // by the rotation, then to 97 by the exclusive or with 65, the code of 'A'; "A" gives the
        // same.
        for (int i = 0; i < N; ++i)
        {
            auto Upper = static_cast<signed char>(std::toupper(Text[i]));
            h = Rotl5(h) ^ static_cast<uint32_t>(static_cast<int32_t>(Upper));
        }
        return h;
    }
    int i = 0;
    // Four characters make one word, the first in the lowest byte. The two modes therefore give
    // different values for most longer texts, and a table must keep to one of them.
    for (; i + 4 <= N; i += 4)
    {
        uint32_t w = Text[i] | (Text[i + 1] << 8) | (Text[i + 2] << 16) | (static_cast<uint32_t>(Text[i + 3]) << 24);
        h = Rotl5(h) ^ w;
    }
    if (i < N)
    {
        uint32_t t = 0;
        // Packs the last 1 to 3 characters with the first one highest: "ef" left over from
        // "abcdef" gives 0x6566. Bytes from 128 up are sign-extended and set the bits above them
        // too.
        for (; i < N; ++i)
            t = (t << 8) | static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(Text[i])));
        h = Rotl5(h) ^ t;
    }
    return h;
}

bool HVEqualIgnoringCase(const char* A, const char* B, int N)
{
    // Looks at exactly N characters and does not stop at a zero, so both texts must be at least
    // that long.
    for (int i = 0; i < N; ++i)
        if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i])))
            return false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Modification

void HVString::MakeUnique()
{
    // Only a shared block is copied, and the copy has no spare room. The other owners keep the old
    // block unchanged.
    if (Ref->RefCount > 0)
    {
        HVStringReference* Copy = HVStringReference::Allocate(GetLength());
        // One more than the length, to take the closing zero along.
        MoveChars(Copy->Chars, Ref->Chars, GetLength() + 1);
        Copy->NumChars = GetLength();
        Release();
        Ref = Copy;
    }
    HVAssert(Ref->GetNumReferences() == 1);
}

void HVString::SetCapacity(int Capacity)
{
    if (Capacity < 0)
        Capacity = 0;
    HVStringReference* Block = HVStringReference::Allocate(Capacity);
    // A capacity below the length cuts the text. A new block is made in every case, so the string
    // is its only owner afterwards.
    int Keep = GetLength() < Capacity ? GetLength() : Capacity;
    MoveChars(Block->Chars, Ref->Chars, Keep);
    Block->NumChars = Keep;
    Block->Chars[Keep] = '\0';
    Release();
    Ref = Block;
    HVAssert(Ref->GetNumReferences() == 1);
}

void HVString::SetEmptyWithCapacity(int Capacity)
{
    // The present block is kept when it is unshared and large enough, so a string filled again and
    // again does not allocate each time.
    if (Ref->RefCount > 0 || Ref->Capacity < Capacity)
    {
        Release();
        Ref = HVStringReference::Allocate(Capacity < 0 ? 0 : Capacity);
        return;
    }
    Ref->NumChars = 0;
    Ref->Chars[0] = '\0';
}

void HVString::Replace(int Start, int Length, const char* Text, int TextLength)
{
    ReplaceImpl(Start, Length, Text, TextLength, true);
}

void HVString::ReplaceWithoutShrinking(int Start, int Length, const char* Text, int TextLength)
{
    ReplaceImpl(Start, Length, Text, TextLength, false);
}

void HVString::ReplaceImpl(int Start, int Length, const char* Text, int TextLength, bool AllowShrinking)
{
    int NumChars = GetLength();
    HVAssert((Start >= 0) and (Start <= NumChars));
    // Start is brought into range first because the limit for Length depends on it; after both,
    // the range lies inside the text.
    if (Start < 0)
        Start = 0;
    if (Start > NumChars)
        Start = NumChars;
    if (Length > NumChars - Start)
        Length = NumChars - Start;
    if (Length < 0)
        Length = 0;
    if (!Text || TextLength < 0)
        TextLength = 0;
    // Putting 3 characters in place of 2 at index 1 of "abcdef" gives NewLength 7 and a Tail of 3,
    // the "def".
    int NewLength = NumChars - Length + TextLength;
    int Tail = NumChars - Start - Length;

    // A text taken from this string would be moved or overwritten by work in place, or left
    // dangling by a reallocation, so it forces a new block.
    bool TextInside = Text && Text >= Ref->Chars && Text < Ref->Chars + NumChars;
    // Short texts may keep up to MinimumCapacity unused characters, longer ones up to about half
    // the block, before a replacement moves them to a smaller one.
    bool Wasteful = AllowShrinking
                    && (NewLength < HVStringReference::EndOfLinearRange
                            ? Ref->Capacity - NewLength > HVStringReference::MinimumCapacity
                            : NewLength < Ref->Capacity / 2);
    // A text that grows by appending (a stream's) grows where it lies, when the memory manager has room for it
    // there: a long text is then not copied at each growth.
    if (Ref->RefCount == 0 && Ref->Capacity < NewLength && !TextInside)
        Ref = HVStringReference::Reallocate(Ref, HVStringReference::RoundCapacity(NewLength));
    else if (Ref->RefCount > 0 || Ref->Capacity < NewLength || TextInside || Wasteful)
    {
        // Reached when the block is shared, too large, or holds the new text itself; the pieces
        // before, in and after the replaced range are put together in a fresh block.
        HVStringReference* Block = HVStringReference::Allocate(HVStringReference::RoundCapacity(NewLength));
        MoveChars(Block->Chars, Ref->Chars, Start);
        MoveChars(Block->Chars + Start, Text, TextLength);
        MoveChars(Block->Chars + Start + TextLength, Ref->Chars + Start + Length, Tail);
        Block->NumChars = NewLength;
        Block->Chars[NewLength] = '\0';
        // Only now, because Text may lie in the old block.
        Release();
        Ref = Block;
        return;
    }
    // The tail moves first: with a longer text the insertion would otherwise overwrite its
    // beginning. In "abcdef" the "def" goes from index 3 to 4, then "XYZ" is written at 1, giving
    // "aXYZdef". A block just reallocated is finished here too.
    MoveChars(Ref->Chars + Start + TextLength, Ref->Chars + Start + Length, Tail);
    MoveChars(Ref->Chars + Start, Text, TextLength);
    Ref->NumChars = NewLength;
    Ref->Chars[NewLength] = '\0';
}

HVString& HVString::operator+=(const char* C)
{
    Replace(GetLength(), 0, C, C ? CharLength(C) : 0);
    return *this;
}

HVString& HVString::operator+=(const HVString& S)
{
    HVString Keep(S);   // S may be this string
    Replace(GetLength(), 0, Keep.GetChars(), Keep.GetLength());
    return *this;
}

HVString& HVString::Prepend(const char* C)
{
    Replace(0, 0, C, C ? CharLength(C) : 0);
    return *this;
}

HVString& HVString::Append(char Ch, int Count)
{
    if (Count <= 0)
        return *this;
    int NewLength = GetLength() + Count;
    // Rounded like every computed length, so that appending one character at a time grows geometrically.
    if (Ref->RefCount > 0 || Ref->Capacity < NewLength)
        SetCapacity(HVStringReference::RoundCapacity(NewLength));
    std::memset(Ref->Chars + GetLength(), Ch, Count);
    Ref->NumChars = NewLength;
    Ref->Chars[NewLength] = '\0';
    return *this;
}

HVString& HVString::Prepend(char Ch, int Count)
{
    if (Count <= 0)
        return *this;
    int OldLength = GetLength();
    int NewLength = OldLength + Count;
    // A new block receives the old text already shifted by Count, which saves moving it a second
    // time.
    if (Ref->RefCount > 0 || Ref->Capacity < NewLength)
    {
        HVStringReference* Block = HVStringReference::Allocate(HVStringReference::RoundCapacity(NewLength));
        std::memcpy(Block->Chars + Count, Ref->Chars, OldLength);
        Release();
        Ref = Block;
    }
    else
        std::memmove(Ref->Chars + Count, Ref->Chars, OldLength);
    // The front is filled only after the old text has left it.
    std::memset(Ref->Chars, Ch, Count);
    Ref->NumChars = NewLength;
    Ref->Chars[NewLength] = '\0';
    return *this;
}

void HVString::Pad(int DesiredLength, int Justification, char PadChar)
{
    HVAssert(GetLength() <= DesiredLength);
    // A text that already has the length, or more, is left as it is.
    int k = DesiredLength - GetLength();
    if (k <= 0)
        return;
    switch (Justification)
    {
    case 0: Append(PadChar, k); break;
    case 1: Prepend(PadChar, k); break;
    case 2:
        // Centres the text, the odd character going in front: from length 3 to 8 five are missing,
        // 3 before and 2 after.
        Prepend(PadChar, (k + 1) / 2);
        Append(PadChar, k / 2);
        break;
    default: break;
    }
}

void HVString::ConvertToLowerCase()
{
    // An empty text has nothing to convert and needs no block of its own.
    if (IsNull())
        return;
    // Separates this string from the others sharing its text, which keep their case.
    MakeUnique();
    for (int i = 0; i < GetLength(); ++i)
        Ref->Chars[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(Ref->Chars[i])));
}

void HVString::ConvertToUpperCase()
{
    if (IsNull())
        return;
    MakeUnique();
    for (int i = 0; i < GetLength(); ++i)
        Ref->Chars[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(Ref->Chars[i])));
}

HVString HVString::GetLowerCase() const
{
    // The conversion detaches the copy from the shared block, so this string stays unchanged.
    HVString Copy(*this);
    Copy.ConvertToLowerCase();
    return Copy;
}

HVString HVString::GetUpperCase() const
{
    HVString Copy(*this);
    Copy.ConvertToUpperCase();
    return Copy;
}

HVStringFragment HVString::GetStrippedFragment(int StripType, char Ch) const
{
    HVAssert(static_cast <int> (StripType) != 0);
    int Begin = 0;
    int End = GetLength();
    // Bit 1 strips the front and bit 2 the back, so 3 does both. With blanks, "  ab " and 3 give
    // Begin 2 and End 4, a fragment of length 2.
    if (StripType & 1)
        while (Begin < End && Ref->Chars[Begin] == Ch)
            ++Begin;
    if (StripType & 2)
        while (End > Begin && Ref->Chars[End - 1] == Ch)
            --End;
    // A text of nothing but Ch, or an empty one, gives the fragment without a position, which
    // converts to an empty string.
    if (Begin == End)
        return HVStringFragment(*this, HV_NoMatch, 0);
    return HVStringFragment(*this, Begin, End - Begin);
}

HVString HVString::Strip(int StripType, char Ch) const
{
    // The fragment points into this string and is copied at once, so the result does not depend on
    // it.
    return HVString(GetStrippedFragment(StripType, Ch));
}

// ---------------------------------------------------------------------------------------------------------------
// Concatenation

HVString operator+(const HVString& A, const char* B)
{
    // A null B counts as empty.
    return HVString(A.GetChars(), A.GetLength(), B, B ? CharLength(B) : 0);
}

HVString operator+(const char* A, const HVString& B)
{
    return HVString(A, A ? CharLength(A) : 0, B.GetChars(), B.GetLength());
}

HVString operator+(const HVString& A, const HVString& B)
{
    return HVString(A.GetChars(), A.GetLength(), B.GetChars(), B.GetLength());
}

// ---------------------------------------------------------------------------------------------------------------
// Fragments

HVStringFragment::HVStringFragment(const HVString& str, int Start, int nextent)
    : Str(const_cast<HVString*>(&str)), Begin(Start), Length(nextent)
{
    // A fragment without a position must have length 0; any other must lie inside the string. The
    // fragment keeps only a pointer, so the string has to outlive it, and one made from a constant
    // string must not be assigned to.
    HVAssert((Start != HV_NoMatch) or (nextent == 0));
    HVAssert((Start == HV_NoMatch) or (Start + nextent <= str.GetLength()));
}

HVStringFragment& HVStringFragment::operator=(const HVString& Text)
{
    // There is no place to write to, so assigning does nothing.
    if (Begin == HV_NoMatch)
        return *this;
    Str->Replace(Begin, Length, Text.GetChars(), Text.GetLength());
    // The fragment now covers the new text. Other fragments of the same string are not adjusted
    // when the text behind this one shifts.
    Length = Text.GetLength();
    return *this;
}

bool HVStringFragment::operator==(const char* C) const
{
    HVAssert(C);
    if (!C)
        return false;
    // The fragment without a position equals the empty text.
    if (Begin == HV_NoMatch)
        return *C == '\0';
    const HVStringFragment& SF = *this;
    HVAssert(SF.Begin + SF.Length <= SF.Str->GetLength());
    int N = static_cast<int>(std::strlen(C));
    // The lengths are compared first, so memcmp reads no further than either text reaches.
    return N == Length && std::memcmp(Str->GetChars() + Begin, C, N) == 0;
}

bool HVStringFragment::operator==(const HVString& S) const
{
    if (Begin == HV_NoMatch)
        return S.IsNull();
    // Goes by length on both sides, so zero bytes inside the texts are compared as well.
    return S.GetLength() == Length && std::memcmp(Str->GetChars() + Begin, S.GetChars(), Length) == 0;
}

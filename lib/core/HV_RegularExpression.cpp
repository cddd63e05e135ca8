/*
 * Turns a wildcard pattern into linked matching elements and tests sections of text against them.
 * A parser reads the pattern once and builds either one chain or, where commas occur, a set of
 * alternative chains; the result goes into a counted holder that copies of an expression share.
 * Matching is recursive: an element checks its own part at a position and calls the next one with
 * the position after it, so a failure further on comes back as -1 and lets a '*' try another
 * length. A chain may stop before the end of the section, and only the outermost call decides
 * whether the whole section was covered.
 */
#include "lib/core/HV_RegularExpression.h"

#include "lib/core/HVLOW_Char.h"
#include "lib/core/HV_Array.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"

#include <bitset>
#include <memory>

// ---- Elements ------------------------------------------------------------------------------------------------

HVRegularExpressionElement::~HVRegularExpressionElement() = default;

// The fallback for an element that brings no test of its own: it fits nowhere.
int HVRegularExpressionElement::Match(const char*, int, int) const
{
    return -1;
}

namespace {

// An element followed by the rest of its chain, which it owns.
class HVChainedRegularExpressionElement : public HVRegularExpressionElement
{
public:
    // Deleting the first element frees the whole chain, since each destructor deletes the element
    // after it.
    ~HVChainedRegularExpressionElement() override { delete Next; }

    // Where was left for the compiler to hang the next element.
    HVRegularExpressionElement** GetNextLink() { return &Next; }

protected:
    // The rest of the chain from Position, or Position itself when this element ends the chain.
    int MatchNext(const char* Text, int Position, int End) const
    {
        // The position returned at the end of a chain may lie before End. That is not a failure
        // here; the callers compare it with End.
        return Next ? Next->Match(Text, Position, End) : Position;
    }

private:
    HVRegularExpressionElement* Next = nullptr;
};

// A literal text.
class HVMatchSubstringRegularExpressionElement : public HVChainedRegularExpressionElement
{
public:
    // The pattern's side is lowered once here, so that Match has only the subject's characters to
    // lower.
    HVMatchSubstringRegularExpressionElement(const HVString& aText, bool aIgnoreCase)
        : Text(aIgnoreCase ? aText.GetLowerCase() : aText), IgnoreCase(aIgnoreCase)
    {
    }

    int Match(const char* Subject, int Position, int End) const override
    {
        const int Length = Text.GetLength();
        // Keeps every read below inside the section. An empty literal passes with any rest and
        // takes no characters, so the empty pattern fits only an empty section.
        if (End - Position < Length)
            return -1;
        for (int i = 0; i < Length; ++i)
        {
            const char Ch = IgnoreCase ? HVLOW_ToLowerCase(Subject[Position + i]) : Subject[Position + i];
            if (Ch != Text[i])
                return -1;
        }
        return MatchNext(Subject, Position + Length, End);
    }

private:
    HVString Text;   // lower-cased when IgnoreCase
    bool IgnoreCase;
};

// A run of Count '?'.
class HVMatchAnyCharacterRegularExpressionElement : public HVChainedRegularExpressionElement
{
public:
    explicit HVMatchAnyCharacterRegularExpressionElement(int aCount) : Count(aCount) {}

    int Match(const char* Text, int Position, int End) const override
    {
        if (End - Position < Count)
            return -1;
        return MatchNext(Text, Position + Count, End);
    }

private:
    int Count;
};

// A '*' with more of the pattern after it. The longest stretch is tried first.
class HVMatchAnySubstringRegularExpressionElement : public HVChainedRegularExpressionElement
{
public:
    int Match(const char* Text, int Position, int End) const override
    {
        // Next is where the rest of the pattern is tried, from End (everything taken) down to
        // Position (nothing taken). For "*ab" on "abab" the tries at 4 and 3 fail for lack of
        // room, and the one at 2 succeeds and returns 4. The first success is also the one ending
        // furthest, because what follows the last '*' has a fixed length.
        for (int Next = End; Next >= Position; --Next)
        {
            const int Result = MatchNext(Text, Next, End);
            if (Result != -1)
                return Result;
        }
        return -1;
    }
};

// One character of a set.
class HVMatchAnyOfCharacterRegularExpressionElement : public HVChainedRegularExpressionElement
{
public:
    explicit HVMatchAnyOfCharacterRegularExpressionElement(const std::bitset<256>& aMembers) : Members(aMembers) {}

    int Match(const char* Text, int Position, int End) const override
    {
        // The bound is tested before the character is read. The cast matters where char is signed:
        // a character above 127 would otherwise become a huge index, for which test throws.
        if (Position >= End or not Members.test(static_cast<unsigned char>(Text[Position])))
            return -1;
        return MatchNext(Text, Position + 1, End);
    }

private:
    std::bitset<256> Members;
};

// Alternatives: the one that reaches furthest wins, and one that reaches the end stops the search.
class HVOrRegularExpressionElement : public HVRegularExpressionElement
{
public:
    explicit HVOrRegularExpressionElement(int NumAlternatives) : Alternatives(NumAlternatives) {}
    ~HVOrRegularExpressionElement() override
    {
        for (int i = 0; i < Alternatives.GetLength(); ++i)
            delete Alternatives[i];
    }

    void SetAlternative(int Index, HVRegularExpressionElement* Chain) { Alternatives[Index] = Chain; }

    int Match(const char* Text, int Position, int End) const override
    {
        // Starting at -1 makes "no alternative fits" the result when none does. With "a,ab" on
        // "abc" the results are 1 and 2, so 2 is returned, which is still short of End.
        int Best = -1;
        for (int i = 0; i < Alternatives.GetLength(); ++i)
        {
            const int Result = Alternatives[i]->Match(Text, Position, End);
            if (Result == End)
                return Result;
            if (Result > Best)
                Best = Result;
        }
        return Best;
    }

private:
    HVArray<HVRegularExpressionElement*> Alternatives;   // owned
};

// An empty alternative: matches only where nothing is left.
class HVEndOfRegularExpressionElement : public HVRegularExpressionElement
{
public:
    int Match(const char*, int Position, int End) const override { return Position == End ? End : -1; }
};

// The pattern "*", or a '*' that ends a pattern: takes everything that is left.
class HVAlwaysMatchExpressionElement : public HVRegularExpressionElement
{
public:
    int Match(const char*, int, int End) const override { return End; }
};

// ---- Compilation -------------------------------------------------------------------------------------------------

bool IsWildcard(char Ch)
{
    // A ']' is absent because it means something only after a '['; elsewhere it is literal text.
    // The ',' is dealt with before a chain is compiled.
    return Ch == '*' or Ch == '?' or Ch == '[';
}

class HVSimpleRegularExpressionParser
{
public:
    HVSimpleRegularExpressionParser(const HVString& aPattern, bool aIgnoreCase)
        : Pattern(aPattern), PatternLength(aPattern.GetLength()), IgnoreCase(aIgnoreCase)
    {
    }

    // The whole chain; null never happens for a pattern, since the empty one is an empty literal.
    HVRegularExpressionElement* Compile() const
    {
        if (Pattern == "*")
            return new HVAlwaysMatchExpressionElement;
        bool HasWildcard = false;
        bool HasAlternatives = false;
        for (int i = 0; i < PatternLength; ++i)
        {
            HasWildcard = HasWildcard or IsWildcard(Pattern[i]);
            HasAlternatives = HasAlternatives or Pattern[i] == ',';
        }
        // The empty pattern ends up here too, and so gets an element. Blanks around a pattern
        // without commas are part of it, as only alternatives are stripped.
        if (not HasWildcard and not HasAlternatives)
            return new HVMatchSubstringRegularExpressionElement(Pattern, IgnoreCase);
        if (HasAlternatives)
            return CompileAlternatives();
        return CompileChain(Pattern);
    }

private:
    HVRegularExpressionElement* CompileAlternatives() const
    {
        // One more piece than there are commas: "a,b" has two, and so has "a,", whose second is
        // empty.
        int NumAlternatives = 1;
        for (int i = 0; i < PatternLength; ++i)
            NumAlternatives += Pattern[i] == ',';
        auto Or = std::make_unique<HVOrRegularExpressionElement>(NumAlternatives);
        int PieceStart = 0;
        // For "ab, c*" the pieces are characters 0 to 1 and 3 to 5, the second stripped to "c*".
        // After a final comma PieceStart equals PatternLength, which gives an empty piece and
        // reads nothing.
        for (int Index = 0; Index < NumAlternatives; ++Index)
        {
            int PieceEnd = PieceStart;
            while (PieceEnd < PatternLength and Pattern[PieceEnd] != ',')
                ++PieceEnd;
            const HVString Piece = StripBlanks(HVString(Pattern.GetChars() + PieceStart, PieceEnd - PieceStart));
            std::unique_ptr<HVRegularExpressionElement> Chain(CompileChain(Piece));
            // An empty piece compiles to null, but the alternatives are called without a null
            // check, so a real element has to stand in.
            if (not Chain)
                Chain = std::make_unique<HVEndOfRegularExpressionElement>();
            Or->SetAlternative(Index, Chain.release());
            PieceStart = PieceEnd + 1;
        }
        return Or.release();
    }

    // Only the space character is stripped, not tabs. A text of blanks alone becomes empty, since
    // the second loop stops at Begin.
    static HVString StripBlanks(const HVString& Text)
    {
        int Begin = 0;
        int End = Text.GetLength();
        while (Begin < End and Text[Begin] == ' ')
            ++Begin;
        while (End > Begin and Text[End - 1] == ' ')
            --End;
        return HVString(Text.GetChars() + Begin, End - Begin);
    }

    // The elements of Text from its first character, linked in order; null for an empty text.
    HVRegularExpressionElement* CompileChain(const HVString& Text) const
    {
        // Chain holds the first element, and each element the ones linked after it.
        std::unique_ptr<HVRegularExpressionElement> Chain;
        HVRegularExpressionElement** NextLink = nullptr;
        // NextLink is null until the first element is in, so that one goes to Chain and later ones
        // to the link of their predecessor. Everything appended is thus owned through Chain and
        // freed if a later '[' makes the compilation throw.
        auto Append = [&](HVRegularExpressionElement* Element) {
            if (NextLink)
                *NextLink = Element;
            else
                Chain.reset(Element);
        };
        const int Length = Text.GetLength();
        int i = 0;
        while (i < Length)
        {
            HVChainedRegularExpressionElement* Element = nullptr;
            const char Ch = Text[i];
            if (Ch == '*')
            {
                // The element for a final '*' has no link for a successor, hence the break past
                // the linking at the foot of the loop.
                if (i == Length - 1)
                {
                    Append(new HVAlwaysMatchExpressionElement);
                    break;
                }
                // A run of stars means the same as one, and a single element spares nested
                // retries. In "a**" the run reaches the end of the text, and its element succeeds
                // at once by taking everything.
                while (i < Length and Text[i] == '*')
                    ++i;
                Element = new HVMatchAnySubstringRegularExpressionElement;
            }
            else if (Ch == '?')
            {
                const int RunStart = i;
                while (i < Length and Text[i] == '?')
                    ++i;
                Element = new HVMatchAnyCharacterRegularExpressionElement(i - RunStart);
            }
            else if (Ch == '[')
            {
                // The first ']' closes the set, so it can't be a member. "[]" is an empty set that
                // fits no character, and "[^]" fits any one character.
                int Close = i + 1;
                while (Close < Length and Text[Close] != ']')
                    ++Close;
                if (Close == Length)
                    ThrowNoClosingBracket();
                Element = new HVMatchAnyOfCharacterRegularExpressionElement(
                    ReadSet(Text.GetChars() + i + 1, Close - i - 1));
                i = Close + 1;
            }
            else
            {
                const int RunStart = i;
                // The character at RunStart is no wildcard, so the run holds at least one
                // character and the outer loop advances.
                while (i < Length and not IsWildcard(Text[i]))
                    ++i;
                Element = new HVMatchSubstringRegularExpressionElement(
                    HVString(Text.GetChars() + RunStart, i - RunStart), IgnoreCase);
            }
            Append(Element);
            NextLink = Element->GetNextLink();
        }
        return Chain.release();
    }

    // The members of a set written as the N characters at Content (between the brackets).
    std::bitset<256> ReadSet(const char* Content, int N) const
    {
        std::bitset<256> Members;
        int i = 0;
        const bool Complement = N > 0 and Content[0] == '^';
        if (Complement)
            i = 1;
        // True only while the last thing read was a single character that can begin a range.
        // "a-c-e" gives a, b, c, then a literal '-' because a range has just ended, then e.
        bool HavePrevious = false;
        unsigned char Previous = 0;
        while (i < N)
        {
            const unsigned char Ch = static_cast<unsigned char>(Content[i]);
            if (Ch != '-')
            {
                Add(Members, Ch);
                Previous = Ch;
                HavePrevious = true;
                ++i;
            }
            else if (i == N - 1 or not HavePrevious)
            {
                Add(Members, '-');
                ++i;
            }
            else
            {
                const unsigned char Other = static_cast<unsigned char>(Content[i + 1]);
                // The ends are put in order, so "z-a" means the same as "a-z".
                const unsigned Low = Previous < Other ? Previous : Other;
                const unsigned High = Previous < Other ? Other : Previous;
                // C is wider than a character so that the loop can pass 255 and end when High is
                // 255.
                for (unsigned C = Low; C <= High; ++C)
                    Add(Members, static_cast<unsigned char>(C));
                HavePrevious = false;
                i += 2;
            }
        }
        // Done last, after both cases of the letters are in: without regard to case, "[^a]"
        // refuses 'A' as well as 'a'.
        if (Complement)
            Members.flip();
        return Members;
    }

    // Case is settled here by entering both forms of a letter, because the set's Match looks up
    // the subject's character unchanged.
    void Add(std::bitset<256>& Members, unsigned char Ch) const
    {
        Members.set(Ch);
        if (IgnoreCase and HVLOW_IsAlphabetic(static_cast<char>(Ch)))
        {
            Members.set(static_cast<unsigned char>(HVLOW_ToLowerCase(static_cast<char>(Ch))));
            Members.set(static_cast<unsigned char>(HVLOW_ToUpperCase(static_cast<char>(Ch))));
        }
    }

    // Quotes the entire pattern, even when the bracket was found in one alternative of it.
    [[noreturn]] void ThrowNoClosingBracket() const
    {
        throw HVException("No closing square bracket character in regular expression",
                          "The regular expression '" + Pattern +
                              "' contains an opening square bracket character [ that does not have a matching "
                              "closing square bracket character ].",
                          HVSourceBaseName(__FILE__), __LINE__);
    }

    HVString Pattern;
    int PatternLength;
    bool IgnoreCase;
};

} // namespace

// ---- The shared chain and the expression -------------------------------------------------------------------

HVRegularExpressionReference::HVRegularExpressionReference(HVRegularExpressionElement* aFirstElement)
    : FirstElement(aFirstElement)
{
}

HVRegularExpressionReference::~HVRegularExpressionReference()
{
    delete FirstElement;
}

HVRegularExpression::HVRegularExpression(const HVString& Pattern, bool IgnoreCase)
    : Reference(nullptr)
{
    std::unique_ptr<HVRegularExpressionElement> Chain(HVSimpleRegularExpressionParser(Pattern, IgnoreCase).Compile());
    // Chain keeps ownership until the holder exists, so the elements are not leaked if this
    // allocation throws.
    Reference = new HVRegularExpressionReference(Chain.get());
    Chain.release();
    Reference->ReferenceCount = 1;
}

// Joins the holders already counted, so the chain lives until the last of them lets go.
HVRegularExpression::HVRegularExpression(HVRegularExpressionReference* aReference) : Reference(aReference)
{
    HVAssert(Reference);
    ++Reference->ReferenceCount;
}

HVRegularExpression::HVRegularExpression(const HVRegularExpression& Other) : Reference(Other.Reference)
{
    ++Reference->ReferenceCount;
}

HVRegularExpression& HVRegularExpression::operator=(const HVRegularExpression& Other)
{
    ++Other.Reference->ReferenceCount;
    Release();
    Reference = Other.Reference;
    return *this;
}

HVRegularExpression::~HVRegularExpression()
{
    Release();
}

// Gives up this object's share; the last holder frees the chain. Reference is null afterwards, so
// it has to be set again before any further use.
void HVRegularExpression::Release()
{
    HVAssert(Reference->ReferenceCount > 0);
    if (--Reference->ReferenceCount == 0)
        delete Reference;
    Reference = nullptr;
}

bool HVRegularExpression::Matches(const HVString& S, int SectionStart, int SectionLength) const
{
    // A start beyond the text leaves no section, so the check below fails for it as for any section outside.
    if (SectionLength < 0)
        SectionLength = SectionStart < S.GetLength() ? S.GetLength() - SectionStart : 0;
    // The sum is formed in long long, since a large start plus a large length could overflow an
    // int and slip past the comparison.
    HVAssertText(0 <= SectionStart and static_cast<long long>(SectionStart) + SectionLength <= S.GetLength(),
                 "0 <= SectionStart and (SectionStart + SectionLength) <= S.GetLength()");
    const int End = SectionStart + SectionLength;
    // An expression made from an existing holder may have no elements; it then fits only an empty
    // section.
    if (Reference->FirstElement == nullptr)
        return SectionStart == End;
    // Requires the whole section: "a?" on "abc" ends at 2 while End is 3, so the answer is false.
    return Reference->FirstElement->Match(S.GetChars(), SectionStart, End) == End;
}

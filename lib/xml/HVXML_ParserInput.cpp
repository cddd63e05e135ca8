// The parser's input: the primitives every rule reads with, the splicing of character, entity and
// parameter-entity references into the input, external text, and the text declaration.
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/xml/HVXML_ParserImp.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

const char DefaultTextDescription[] = "parsing internal XML data";

// Two messages use this, ThrowNameExpected's and ReadEntityReference's; it must agree with the
// characters HVXML_MakeNameCharKinds marks as nckStart.
const char NameStartDescription[] = "a letter 'A'-'Z''a'-z', an underscore '_', or a colon ':'";

// Begins with a blank because it is appended directly after the quoted reference.
const char SelfReference[] = " refers to itself, directly or through other entities.";

HVString Quoted(const HVString& Text)
{
    return "\"" + Text + "\"";
}

bool IsDecimalDigit(char Ch)
{
    return Ch >= '0' and Ch <= '9';
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit: 'f' gives 'f' - 'a' + 10 =
// 15. ExpandCharacterReference takes any negative result as an error.
int HexadecimalDigitValue(char Ch)
{
    if (IsDecimalDigit(Ch))
        return Ch - '0';
    if (Ch >= 'a' and Ch <= 'f')
        return Ch - 'a' + 10;
    if (Ch >= 'A' and Ch <= 'F')
        return Ch - 'A' + 10;
    return -1;
}

// A character reference stands for one byte: the bytes XML admits as characters are tab, line feed, carriage
// return and 32 to 255.
bool IsAcceptedCharacterValue(long Value)
{
    // An accepted value fits in one byte, so the cast to unsigned char in ExpandCharacterReference
    // loses nothing. The value it clamps to, 0x110000, fails here.
    return Value == 9 or Value == 10 or Value == 13 or (Value >= 32 and Value <= 255);
}

// The text of one byte, the replacement of a character reference; made once for each byte.
const HVString& OneByteText(unsigned char Byte)
{
    // Filled at the first call and not changed afterwards, so the references handed out stay valid
    // for later calls.
    static const std::array<HVString, 256> Texts = [] {
        std::array<HVString, 256> Made;
        for (int i = 0; i < 256; ++i)
            Made[static_cast<size_t>(i)] = HVString(static_cast<char>(i));
        return Made;
    }();
    return Texts[Byte];
}

// Versions "1." followed by digits: those of XML 1.0, which later versions 1.x may be read as.
bool IsSupportedVersion(const HVString& Version)
{
    // The length is tested first, which keeps the two index accesses in range and refuses a bare
    // "1.". With "1.0" the loop below then has one digit to check.
    if (Version.GetLength() < 3 or Version[0] != '1' or Version[1] != '.')
        return false;
    for (int i = 2; i < Version.GetLength(); ++i)
        if (not IsDecimalDigit(Version[i]))
            return false;
    return true;
}

// Character references whose activities are kept, the latest ones.
constexpr size_t MaximumCharacterReferenceActivities = 16;

} // namespace

// ---- Construction ------------------------------------------------------------------------------------------

// A text in memory may be a report of some megabytes: its parse reports how far it has come.
HVXML_ParserImp::HVXML_ParserImp(HVXML_Parser& aParser, const HVString& Text, const HVString& Description)
    : Parser(aParser), Input(Text, Description.IsNull() ? HVString(DefaultTextDescription) : Description, 0)
{
    // Runs in the constructor body because it reads from Input, which must have been constructed
    // first.
    StartInput();
}

// A file is read progressively: text behind the parse is released as it goes, so that the memory a parse holds
// does not grow with the size of the file.
HVXML_ParserImp::HVXML_ParserImp(HVXML_Parser& aParser, const HVFileName& FileName, const HVString& Description)
    : Parser(aParser),
      Input(FileName, Description,
            HVAbstractTextStreamParser::NoProgressTask | HVAbstractTextStreamParser::ReadsFilesProgressively),
      DocumentBaseURI(FileName)
{
    StartInput();
}

HVXML_ParserImp::HVXML_ParserImp(HVXML_Parser& aParser, const HVAbsoluteURI& Location, const HVString& Description)
    : Parser(aParser), Input(Location, Description, HVAbstractTextStreamParser::NoProgressTask),
      DocumentBaseURI(Location)
{
    StartInput();
}

const char* const HVXML_ByteOrderMark = "\xEF\xBB\xBF";

// Removes the mark at most once. The length is compared first, so that memcmp does not read past
// the end of a text shorter than the three bytes.
HVString HVXML_WithoutByteOrderMark(const HVString& Text)
{
    const int MarkLength = static_cast<int>(std::strlen(HVXML_ByteOrderMark));
    if (Text.GetLength() < MarkLength or std::memcmp(Text.GetChars(), HVXML_ByteOrderMark, MarkLength) != 0)
        return Text;
    return Text.GetRight(Text.GetLength() - MarkLength);
}

// An empty file is a valid external text and comes back as a null string. Every other failure to
// open or read passes through to the caller; ReadExternalText gives it a place in the document.
HVString HVXML_ReadExternalText(const HVString& Reference, HVReadOnlyIterator<HVAbsoluteURI> Bases)
{
    try
    {
        return HVXML_WithoutByteOrderMark(HVReadStreamContents(HVOpenURIOnSearchPath(Reference, Bases)));
    }
    catch (const HVEmptyFileException&)
    {
        return HVString();
    }
}

void HVXML_ParserImp::StartInput()
{
    // Editors that save UTF-8 put the mark first; it is no character of the document.
    TestLiteral(HVXML_ByteOrderMark);
    // Measured in characters of the main text: 100,000 would give 800,000, so the minimum of
    // 4,194,304 applies; 1,000,000 give 8,000,000. ExpandEntity raises the budget later for each
    // external text it loads.
    ExpansionBudget =
        std::max(MinimumExpansionBudget, ExpansionBudgetFactor * Input.GetSourceLength(SourceAt(Input.GetMark())));
}

// ---- Primitives --------------------------------------------------------------------------------------------

bool HVXML_ParserImp::SkipWhitespaceRun()
{
    do
    {
        // Run by run: within one, the characters are scanned in place.
        const char* CharP = Input.GetMark().CharP;
        // Characters from the position up to RunEnd lie next to each other in memory, so the scan
        // needs no call to Input for each one.
        const char* RunEnd = Input.GetRunEnd();
        while (CharP < RunEnd and IsWhitespace(*CharP))
            ++CharP;
        // Stopped inside the run, at a character that is not whitespace: the position can be set
        // there directly.
        if (CharP < RunEnd)
        {
            Input.MoveWithinRun(CharP);
            return true;
        }
        // The rest of the run was whitespace. The position goes to its last character, so that
        // Advance makes the step into the next piece of text; the loop condition then looks at
        // what follows there.
        Input.MoveWithinRun(RunEnd - 1);
        Input.Advance();
    } while (IsAtWhitespace());
    return true;
}

bool HVXML_ParserImp::TestLiteral(const char* Literal)
{
    // Kept because a mismatch may show only after several characters, and callers try one literal
    // after another from the same position.
    const MarkType Start = Input.GetMark();
    for (const char* Expected = Literal; *Expected; ++Expected)
    {
        // One blank takes exactly one whitespace character: "<?xml " matches "<?xml" followed by a
        // tab, and further whitespace is left for SkipWhitespace.
        const bool Matches = *Expected == ' ' ? IsAtWhitespace() : IsAt(*Expected);
        if (not Matches)
        {
            Input.MoveToMark(Start);
            return false;
        }
        Input.Advance();
    }
    return true;
}

// The full comparison is made only where the first character of Terminator matches. Since a failed
// TestLiteral goes back to where it began, the search advances one character at a time and misses
// no overlap: in "a--->" with the terminator "-->", the first '-' fails, the second succeeds, and
// the text returned is "a-".
HVString HVXML_ParserImp::ReadUpTo(const char* Terminator, const MarkType& ErrorMark, const char* Error)
{
    const MarkType Start = Input.GetMark();
    for (;;)
    {
        if (Input.IsAtEnd())
            Input.ThrowErrorAt(Error, ErrorMark);
        if (Input.GetCurrentChar() == Terminator[0])
        {
            // Taken before TestLiteral moves past the terminator, which therefore stays out of the
            // returned text.
            const MarkType End = Input.GetMark();
            if (TestLiteral(Terminator))
                return Input.GetText(Start, End);
        }
        Input.Advance();
    }
}

void HVXML_ParserImp::RequireLiteral(const char* Literal)
{
    if (not TestLiteral(Literal))
        Input.ThrowErrorAt("The literal text \"" + HVString(Literal) + "\" was expected.", MarkType());
}

void HVXML_ParserImp::RequireWhitespace()
{
    if (not SkipWhitespace())
        ThrowWhitespaceExpected();
}

void HVXML_ParserImp::ThrowWhitespaceExpected()
{
    Input.ThrowErrorAt("A sequence of one or more whitespace characters (i.e., space, newline, return, and tab "
                       "characters) was expected.",
                       MarkType());
}

void HVXML_ParserImp::ThrowNameExpected()
{
    Input.ThrowErrorAt("An XML name was expected.  The first character in an XML name must be " +
                           HVString(NameStartDescription) +
                           ".  Each subsequent character must be a letter 'A'-'Z''a'-z', a digit '0'-'9', an "
                           "underscore '_', a colon ':', a period '.', or a dash '-'.",
                       MarkType());
}

// The input may not end directly after the name: that is refused with the same error as a missing
// name. A caller can thus rely on a character following the name.
HVString HVXML_ParserImp::ReadName()
{
    if (not IsAtNameStart())
        ThrowNameExpected();
    const MarkType Start = Input.GetMark();
    do
        Input.Advance();
    while (not Input.IsAtEnd() and IsNameChar(Input.GetCurrentChar()));
    if (Input.IsAtEnd())
        ThrowNameExpected();
    return Input.GetText(Start, Input.GetMark());
}

void HVXML_ParserImp::ReadNameInPlace(NameType& Name)
{
    if (not IsAtNameStart())
        ThrowNameExpected();
    // At a name start there is at least one character in the run, so the scan may begin at the
    // second.
    const char* StartP = Input.GetMark().CharP;
    const char* RunEnd = Input.GetRunEnd();
    const char* CharP = StartP + 1;
    while (CharP < RunEnd and IsNameChar(*CharP))
        ++CharP;
    // Only a name that stops before the end of the run is known to be complete; one that touches
    // the end might go on in the next piece of text. The position has not moved yet, so ReadName
    // can start over from the first character.
    if (CharP < RunEnd)
    {
        Input.MoveWithinRun(CharP);
        Name.Chars = StartP;
        Name.Length = static_cast<int>(CharP - StartP);
        // A NameType may be used again for another name. ToString prefers Joined, so a string left
        // from an earlier name would hide the characters just read.
        if (Name.Joined.IsNotNull())
            Name.Joined = HVString();
        return;
    }
    // The name reaches the end of what can be read at once: it is read as a string, with ReadName's checks.
    Name.Joined = ReadName();
    // Chars points into Joined, so Equals and StartsWith work alike for both forms; it holds only
    // as long as Joined is not replaced.
    Name.Chars = Name.Joined.GetChars();
    Name.Length = Name.Joined.GetLength();
}

void HVXML_ParserImp::ThrowQuoteExpected()
{
    Input.ThrowErrorAt("A quote-delimited string was expected.  Either single quotes ' or double quotes \" can be "
                       "used to delimit strings.",
                       MarkType());
}

void HVXML_ParserImp::ThrowMissingClosingQuote(char Quote, const MarkType& Where)
{
    const HVString QuoteName = Quote == '"' ? "double-quote (\")" : "single-quote (')";
    Input.ThrowErrorAt("The closing " + QuoteName + " " + QuoteName + "-delimited string was missing.", Where);
}

// The string ends at the next quote of the kind that opened it, so the other kind may stand
// inside. References stay as written. A missing closing quote is reported at the start of the
// string, not at the end of the input where it was noticed.
HVString HVXML_ParserImp::ReadQuotedString()
{
    if (not IsAtQuote())
        ThrowQuoteExpected();
    const char Quote = Input.GetCurrentChar();
    Input.Advance();
    const MarkType Start = Input.GetMark();
    for (;;)
    {
        if (Input.IsAtEnd())
            ThrowMissingClosingQuote(Quote, Start);
        if (Input.GetCurrentChar() == Quote)
            break;
        Input.Advance();
    }
    HVString Text = Input.GetText(Start, Input.GetMark());
    Input.Advance();
    return Text;
}

// ---- Entity boundaries -------------------------------------------------------------------------------------

const HVXML_ParserImp::SourceType* HVXML_ParserImp::SourceAt(MarkType Mark)
{
    // Mark is passed by value, so normalising it does not change the caller's mark.
    Mark.Normalize();
    return Mark.SectionP->Source;
}

void HVXML_ParserImp::RequireEndInEntityOf(const MarkType& Opening, const char* What)
{
    // A section belongs to one source, so equal sections settle the question without looking
    // further.
    if (Input.GetMark().SectionP == Opening.SectionP)   // the usual case: one piece of one text
        return;
    // The position is one past the markup. When the markup is the last thing in an entity's
    // replacement text, the position may already be in the enclosing text, so the last character
    // of the markup is what gets compared.
    MarkType Last = Input.GetMark();
    HVAbstractTextStreamParser::MoveBackward(Last, 1);
    // Sources are compared rather than sections, because one text may be held in several sections.
    if (SourceAt(Last) != SourceAt(Opening))
        Input.ThrowErrorAt("The " + HVString(What) +
                               " that starts here does not end in the same entity.  The replacement text of an "
                               "entity must hold whole markup: what starts in it must end in it.",
                           Opening);
}

// ---- References --------------------------------------------------------------------------------------------

void HVXML_ParserImp::ExpandReference(ReferencePlace Place)
{
    const MarkType ReferenceMark = Input.GetMark();
    Input.Advance();
    if (IsAt('#'))
    {
        Input.Advance();
        ExpandCharacterReference(ReferenceMark);
    }
    else if (Place == rpEntityValue)
    {
        // A general entity is expanded where the entity being declared is used, but must be referred to here all
        // the same.
        MarkType NameMark;
        NameType Name;
        // The name is checked for form and then dropped: no lookup is made, so the entity may be
        // declared later. The reference stays in the value as written.
        ReadEntityReference(ReferenceMark, NameMark, Name);
    }
    else
        ExpandGeneralEntityReference(ReferenceMark, Place == rpAttributeValue);
}

// The position is after "&#". For "&#65;" Value goes 6, then 6 * 10 + 5 = 65; for "&#x41;" it goes
// 4, then 4 * 16 + 1 = 65. Both are replaced by "A".
void HVXML_ParserImp::ExpandCharacterReference(const MarkType& ReferenceMark)
{
    const bool Hexadecimal = IsAt('x');
    if (Hexadecimal)
        Input.Advance();
    const MarkType DigitsMark = Input.GetMark();
    // Values beyond any character are clamped, so that long digit strings cannot overflow.
    constexpr long Beyond = 0x110000;
    long Value = 0;
    // The test for ';' comes after the first digit, so "&#;" is refused for want of a digit.
    do
    {
        if (Input.IsAtEnd())
            Input.ThrowUnexpectedEndOfFile();
        const char Ch = Input.GetCurrentChar();
        const int Digit = Hexadecimal ? HexadecimalDigitValue(Ch) : (IsDecimalDigit(Ch) ? Ch - '0' : -1);
        if (Digit < 0)
            Input.ThrowErrorAt(Hexadecimal ? "A hexidecimal digit character was expected.  Hexidecimal digits consist "
                                             "of the characters '0'...'9', 'a'...'f', and 'A'...'F'."
                                           : "A digit character '0'...'9' was expected.",
                               MarkType());
        // Value is at most 0x110000 before each step, so the product and sum stay below 18 million
        // and fit in a long of 32 bits. Once clamped it stays clamped, whatever digits follow.
        Value = std::min(Beyond, Value * (Hexadecimal ? 16 : 10) + Digit);
        Input.Advance();
        if (Input.IsAtEnd())
            Input.ThrowUnexpectedEndOfFile();
    } while (Input.GetCurrentChar() != ';');

    // Checked while the position is still at the ';', so that the text from DigitsMark is the
    // digits alone.
    if (not IsAcceptedCharacterValue(Value))
        Input.ThrowErrorAt("The XML character reference \"&#" + HVString(Hexadecimal ? "x" : "") +
                               Input.GetText(DigitsMark, Input.GetMark()) +
                               ";\" does not refer to a character that can appear in an XML document.  A character "
                               "reference must refer to a tab (9), a line feed (10), a carriage return (13), or a "
                               "character from 32 to 255.",
                           ReferenceMark);
    // Also needs the position at the ';', as it takes the digits up to there; it must come before
    // the Advance.
    const HVString& Activity = CharacterReferenceActivity(Hexadecimal, DigitsMark);
    Input.Advance();
    // Comes after the ';' has been read, so that the whole reference is covered by the check.
    RequireEndInEntityOf(ReferenceMark, "XML character reference");
    // Reading goes on after the new byte. That is why the '&' from "&#38;" starts no reference and
    // the '<' from "&#60;" starts no markup.
    Input.ReplaceText(ReferenceMark, Input.GetMark(), OneByteText(static_cast<unsigned char>(Value)), Activity,
                      caAfterNewText);
}

void HVXML_ParserImp::ReadEntityReference(const MarkType& ReferenceMark, MarkType& NameMark, NameType& Name)
{
    if (not IsAtNameStart())
        Input.ThrowErrorAt("The name of an XML entity was expected.\n\nIf you intended to have the ampersand character "
                           "'&' appear literally at this location, use the &amp; entity in place of the ampersand."
                           "\n\nIf you intended to reference an entity, supply the entity's name immediately after "
                           "the ampersand character.  Note that entity names must begin with " +
                               HVString(NameStartDescription) + ".",
                           MarkType());
    NameMark = Input.GetMark();
    ReadNameInPlace(Name);
    // The ';' must follow the name directly; whitespace between them is refused.
    if (not IsAt(';'))
        Input.ThrowErrorAt("A semicolon character ';' denoting the end of an XML entity was expected.", MarkType());
    Input.Advance();
    RequireEndInEntityOf(ReferenceMark, "XML entity reference");
}

void HVXML_ParserImp::ExpandGeneralEntityReference(const MarkType& ReferenceMark, bool InAttributeValue)
{
    MarkType NameMark;
    NameType Name;
    ReadEntityReference(ReferenceMark, NameMark, Name);
    HVXML_DTDParsedEntityDeclaration* Entity = DocumentTypeDefinition.FindGeneralEntity(Name.Chars, Name.Length);
    // Tested before ExpandEntity, so the external text is not fetched for a reference that is
    // refused. References inside a spliced text come through here as well, so an internal entity
    // cannot bring an external one into an attribute value.
    if (Entity and InAttributeValue and Entity->GetKind() == ekExternal)
        Input.ThrowErrorAt("The XML entity \"&" + Name.ToString() + ";\" is an external entity, which an attribute "
                           "value cannot refer to.",
                           NameMark);
    if (Entity)
        ExpandEntity(Entity, ReferenceMark);
    else if (DocumentTypeDefinition.HasDeclarations())
        Input.ThrowErrorAt("The XML entity \"&" + Name.ToString() + ";\" is not defined.", NameMark);
    else
        Input.DeleteText(ReferenceMark, Input.GetMark());
}

// Entries are found by the digits as written, not by value: "&#65;" and "&#065;" have separate
// ones, and the Hexadecimal flag keeps "&#x41;" apart from "&#41;". The reference returned is into
// the vector and holds only until the next call, which may add or erase entries.
const HVString& HVXML_ParserImp::CharacterReferenceActivity(bool Hexadecimal, const MarkType& DigitsMark)
{
    const MarkType DigitsEnd = Input.GetMark();
    HVString Joined;
    const char* Digits = DigitsMark.CharP;
    int Length = static_cast<int>(DigitsEnd.CharP - DigitsMark.CharP);
    // Digits spread over two pieces of text do not lie next to each other in memory, so they are
    // copied together. Joined is declared outside this block because Digits points into it until
    // the end of the method.
    if (DigitsMark.SectionP != DigitsEnd.SectionP)
    {
        Joined = Input.GetText(DigitsMark, DigitsEnd);
        Digits = Joined.GetChars();
        Length = Joined.GetLength();
    }
    for (const CharacterReferenceActivityStruct& Each : CharacterReferenceActivities)
        if (Each.Hexadecimal == Hexadecimal and Each.Digits.GetLength() == Length and
            std::memcmp(Each.Digits.GetChars(), Digits, static_cast<size_t>(Length)) == 0)
            return Each.Activity;
    // The entry made first goes, even if it was used recently: a hit does not move an entry.
    if (CharacterReferenceActivities.size() == MaximumCharacterReferenceActivities)
        CharacterReferenceActivities.erase(CharacterReferenceActivities.begin());
    const HVString DigitsText(Digits, Length);
    CharacterReferenceActivities.push_back(CharacterReferenceActivityStruct{
        Hexadecimal, DigitsText, "parsing XML character reference " + HVString(Hexadecimal ? "x" : "") + DigitsText});
    return CharacterReferenceActivities.back().Activity;
}

const HVString& HVXML_ParserImp::EntityActivity(const HVXML_DTDParsedEntityDeclaration* Entity)
{
    // The first request for an entity inserts a null string, which is then filled in. References
    // to elements of an unordered_map survive later insertions.
    HVString& Activity = EntityActivities[Entity];
    if (Activity.IsNull())
        Activity = "parsing " + Entity->GetDescription();
    return Activity;
}

long HVXML_ParserImp::ExpandEntity(HVXML_DTDParsedEntityDeclaration* Entity, const MarkType& ReferenceMark)
{
    // The start of every refusal below, made only when one is thrown.
    auto Refusal = [Entity]() {
        const bool IsParameterEntity = Entity->GetKind() == ekInternalParameter or Entity->GetKind() == ekExternalParameter;
        return (IsParameterEntity ? "The XML parameter entity " : "The XML entity ") +
               Quoted((IsParameterEntity ? "%" : "&") + Entity->GetName() + ";");
    };

    // The expansions still open are those whose replacement text encloses the reference.
    const auto* EnclosingSource = SourceAt(ReferenceMark);
    // Finished expansions are removed only here, at the next reference. If the text of a is
    // "&b;&c;", the list holds a and b after the first reference; at "&c;" the enclosing source is
    // a's text again, so b is dropped and a stays.
    while (NumOpenExpansions > 0 and OpenExpansions[NumOpenExpansions - 1].Source != EnclosingSource)
        --NumOpenExpansions;
    // Every enclosing expansion is searched, not only the innermost, so that a cycle through
    // others is found: when a refers to b and b to a, the second a matches the first entry.
    for (int i = 0; i < NumOpenExpansions; ++i)
        if (OpenExpansions[i].Entity == Entity)
            Input.ThrowErrorAt(Refusal() + SelfReference, ReferenceMark);
    // With 40 expansions open, the next one is refused. This also bounds the search above.
    if (NumOpenExpansions >= MaximumEntityNesting)
        Input.ThrowErrorAt(Refusal() + " cannot be expanded: entity references are nested more than " +
                               HVToString(MaximumEntityNesting, HVString()) + " levels deep.",
                           ReferenceMark);

    const auto* External = dynamic_cast<const HVXML_DTDExternalParsedEntityDeclaration*>(Entity);
    // Asked before the replacement text is fetched, since fetching it may change the answer. The
    // budget is thus raised once for an entity, not at each reference to it.
    const bool FirstLoad = External and not External->IsLoaded();
    HVString Text;
    try
    {
        Text = Entity->GetReplacementText();
    }
    catch (const HVException& Failure)
    {
        // A failure to get the text is thrown again as a parse error at the reference that asked
        // for it.
        Input.ThrowErrorAt(Failure.GetMessage(), ReferenceMark);
    }
    // An external text of 1,000 characters adds 8,000 to the budget, and each expansion of it then
    // spends 1,000.
    if (FirstLoad)   // an external text is input, not growth
        ExpansionBudget += ExpansionBudgetFactor * Text.GetLength();
    if (not HVXML_DocumentTypeDefinition::IsPredefinedEntity(*Entity))
        ExpansionSpent += Text.GetLength();
    // Checked before the splice, so a text that exceeds the budget does not enter the input.
    if (ExpansionSpent > ExpansionBudget)
        Input.ThrowErrorAt(Refusal() + " cannot be expanded: the entity references of this document expand to more text "
                               "than the document can reasonably hold.",
                           ReferenceMark);

    Input.ReplaceText(ReferenceMark, Input.GetMark(), Text, EntityActivity(Entity), caStartOfNewText);
    // Since reading goes on at the start of the new text, the source at the position is the new
    // one. A null text encloses nothing: the position is then in whatever follows the reference,
    // and an entry would wrongly count that as part of the entity.
    if (Text.IsNotNull())
        OpenExpansions[NumOpenExpansions++] = OpenExpansionStruct{SourceAt(Input.GetMark()), Entity};
    return Text.GetLength();
}

long HVXML_ParserImp::ExpandParameterEntityReference(ParameterEntityValueStruct* Value)
{
    const MarkType ReferenceMark = Input.GetMark();
    RequireLiteral("%");
    const MarkType NameMark = Input.GetMark();
    const HVString Name = ReadName();
    RequireLiteral(";");
    RequireEndInEntityOf(ReferenceMark, "XML parameter-entity reference");
    HVXML_DTDParsedEntityDeclaration* Entity = DocumentTypeDefinition.FindParameterEntity(Name);
    if (Value)
    {
        // The entity itself, not declared yet, or one whose value lost a reference to it.
        const bool TakesInLostNames = Entity and ValuesMissingLostNames.count(Name) > 0;
        // Example: the first declaration gives a the value "%b;" while nothing is declared, so b
        // is lost from it. If b is then declared with the value "%a;", a is found among
        // ValuesMissingLostNames and b among NamesLostFromValues, and the cycle is refused
        // although no expansion shows it.
        const bool RefersToItself =
            Entity ? TakesInLostNames and NamesLostFromValues.count(Value->Name) > 0 : Name == Value->Name;
        if (RefersToItself)
            Input.ThrowErrorAt("The XML parameter entity \"%" + Value->Name + ";\"" + SelfReference, ReferenceMark);
        // The loss is passed on: a value that takes in a is marked as well, so a cycle through
        // further entities is still noticed.
        Value->LostReferences = Value->LostReferences or TakesInLostNames;
    }
    if (Entity)
        return ExpandEntity(Entity, ReferenceMark);
    if (DocumentTypeDefinition.HasDeclarations())
        Input.ThrowErrorAt("The XML parameter entity \"%" + Name + ";\" is not defined.", NameMark);
    if (Value)
    {
        // Recorded before the reference is deleted, as afterwards nothing in the value shows that
        // it was there.
        NamesLostFromValues.insert(Name);
        Value->LostReferences = true;
    }
    Input.DeleteText(ReferenceMark, Input.GetMark());
    return 0;
}

void HVXML_ParserImp::SkipParameterEntityReferences()
{
    // A loop, because the replacement text may itself begin with a reference, or another may
    // follow. Away from a '%' nothing is skipped, whitespace included.
    while (IsAt('%'))
    {
        ExpandParameterEntityReference();
        SkipWhitespace();
    }
}

// ---- External text -----------------------------------------------------------------------------------------

HVReadOnlyIterator<HVAbsoluteURI> HVXML_ParserImp::GetBaseURIIterator()
{
    // Written anew at each call, so that a change of DocumentBaseURI takes effect. The array is a
    // member because the iterator is used after this method has returned.
    BaseURIs[0] = DocumentBaseURI;
    return BaseURIs.GetReadOnlyIterator(1);
}

HVString HVXML_ParserImp::ReadExternalText(const HVString& SystemLiteral, const MarkType& LiteralMark)
{
    try
    {
        return HVXML_ReadExternalText(SystemLiteral, GetBaseURIIterator());
    }
    catch (const HVException& Failure)
    {
        Input.ThrowErrorAt(Failure.GetMessage(), LiteralMark);
    }
}

bool HVXML_ParserImp::ReadPseudoAttribute(bool& Separated, PseudoAttributeStruct& Attribute)
{
    // The end is tested before the separation, since "?>" may follow a value directly, whereas
    // another pseudo-attribute needs whitespace first: version="1.0"encoding="UTF-8" is refused.
    if (TestLiteral("?>"))
        return false;
    if (not Separated)
        ThrowWhitespaceExpected();
    Attribute.Name = ReadName();
    SkipWhitespace();
    RequireLiteral("=");
    SkipWhitespace();
    Attribute.ValueMark = Input.GetMark();
    Attribute.Value = ReadQuotedString();
    Separated = SkipWhitespace();
    return true;
}

HVString HVXML_ParserImp::ReadVersionValue()
{
    SkipWhitespace();
    RequireLiteral("=");
    SkipWhitespace();
    // Taken at the opening quote, so that an unsupported version is reported where its value
    // stands and not after it.
    const MarkType ValueMark = Input.GetMark();
    const HVString Version = ReadQuotedString();
    if (not IsSupportedVersion(Version))
        Input.ThrowErrorAt("The XML version " + Quoted(Version) +
                               " is not supported.  The version must be \"1.\" followed by one or more digits, "
                               "such as \"1.0\".",
                           ValueMark);
    return Version;
}

HVXML_Parser::TextDeclInfoStruct HVXML_ParserImp::ParseTextDeclaration()
{
    HVXML_Parser::TextDeclInfoStruct Info;
    // Kept so that Length can cover the declaration from its '<' on.
    const MarkType Start = Input.GetMark();
    // The blank keeps a processing instruction such as "<?xml-stylesheet" from being taken for a declaration.
    if (not TestLiteral("<?xml "))
    {
        // Without a declaration the position has not moved and the encoding is taken to be UTF-8,
        // the default for XML.
        Info.Encoding = "UTF-8";
        return Info;
    }
    SkipWhitespace();
    bool Separated = true;   // the blank of "<?xml "
    // The version is optional here, but when it is given first its value is checked.
    // Pseudo-attributes read by the loop below are dropped unless they are named "encoding".
    if (TestLiteral("version"))
    {
        ReadVersionValue();
        Separated = SkipWhitespace();
    }
    bool HasEncoding = false;
    PseudoAttributeStruct Attribute;
    while (ReadPseudoAttribute(Separated, Attribute))
    {
        if (Attribute.Name == "encoding")
        {
            Info.Encoding = Attribute.Value;
            HasEncoding = true;
        }
    }
    // The loop ended after "?>", so the count includes it: it is the length of the whole
    // declaration.
    Info.Length = HVAbstractTextStreamParser::CountCharactersSince(Input.GetMark(), Start);
    if (not HasEncoding)
        Input.ThrowErrorAt("An XML Text Declaration must specify the character encoding.  Example of a valid text "
                           "declaration:  <?xml encoding=\"UTF-8\"?>",
                           MarkType());
    return Info;
}

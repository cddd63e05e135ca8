// The state and the reading routines behind HVXML_Parser, shared by its three source files: the input primitives,
// reference expansion and external text (HVXML_ParserInput.cpp), the document grammar with validation
// (HVXML_ParserDocument.cpp) and the markup declarations of DTD subsets (HVXML_ParserDeclarations.cpp).
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_TextStreamParser.h"
#include "lib/core/HV_URI.h"
#include "lib/xml/HVXML_DTDElementDeclaration.h"
#include "lib/xml/HVXML_DeclarationTable.h"
#include "lib/xml/HVXML_DocumentTypeDefinition.h"
#include "lib/xml/HVXML_ElementContentModel.h"
#include "lib/xml/HVXML_Parser.h"

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Names are letters, '_' and ':', then also digits, '.' and '-': the kind of each byte.
enum HVXML_NameCharKind : unsigned char
{
    nckNone = 0,
    nckStart = 1,   // may start a name, and go on in one
    nckPart = 2     // may only go on in a name
};
constexpr std::array<unsigned char, 256> HVXML_MakeNameCharKinds()
{
    std::array<unsigned char, 256> Kinds{};
    for (int Ch = 0; Ch < 256; ++Ch)
    {
        if ((Ch >= 'a' and Ch <= 'z') or (Ch >= 'A' and Ch <= 'Z') or Ch == '_' or Ch == ':')
            Kinds[Ch] = nckStart;
        else if ((Ch >= '0' and Ch <= '9') or Ch == '.' or Ch == '-')
            Kinds[Ch] = nckPart;
    }
    return Kinds;
}

class HVXML_ParserImp
{
public:
    using MarkType = HVAbstractTextStreamParser::MarkType;
    using SourceType = HVAbstractTextStreamParser::DataSourceType;

    // Limits that keep hostile input from running away. Entity references may nest this deep.
    static constexpr int MaximumEntityNesting = 40;
    // The expansion of a declared entity spends the length of its replacement text; a parse may spend
    // max(MinimumExpansionBudget, ExpansionBudgetFactor x the size of its input texts). Character references and
    // the predefined entities stand for one character each: they add nothing and spend nothing.
    static constexpr long MinimumExpansionBudget = 4L * 1024 * 1024;
    static constexpr long ExpansionBudgetFactor = 8;
    // Parenthesised groups of a content model may nest this deep.
    static constexpr int MaximumGroupNesting = 200;

    HVXML_ParserImp(HVXML_Parser& aParser, const HVString& Text, const HVString& Description);
    HVXML_ParserImp(HVXML_Parser& aParser, const HVFileName& FileName, const HVString& Description);
    HVXML_ParserImp(HVXML_Parser& aParser, const HVAbsoluteURI& Location, const HVString& Description);

    // ---- Input primitives (HVXML_ParserInput.cpp) ----

    static bool IsWhitespace(char Ch) { return Ch == ' ' or Ch == '\t' or Ch == '\n' or Ch == '\r'; }
    // Looked up in a table by byte: every name of a document is read a character at a time.
    static constexpr std::array<unsigned char, 256> NameCharKinds = HVXML_MakeNameCharKinds();
    static bool IsNameStartChar(char Ch) { return NameCharKinds[static_cast<unsigned char>(Ch)] == nckStart; }
    static bool IsNameChar(char Ch) { return NameCharKinds[static_cast<unsigned char>(Ch)] != nckNone; }
    // The current character is Ch (false at the end of the input).
    bool IsAt(char Ch) const { return not Input.IsAtEnd() and Input.GetCurrentChar() == Ch; }
    bool IsAtWhitespace() const { return not Input.IsAtEnd() and IsWhitespace(Input.GetCurrentChar()); }
    bool IsAtNameStart() const { return not Input.IsAtEnd() and IsNameStartChar(Input.GetCurrentChar()); }
    bool IsAtQuote() const { return IsAt('"') or IsAt('\''); }

    // Returns whether there was any.
    bool SkipWhitespace() { return IsAtWhitespace() and SkipWhitespaceRun(); }
    // At whitespace: skips it all and returns true.
    bool SkipWhitespaceRun();
    // The text up to the next Terminator, after which the position then is; Error is thrown at ErrorMark when
    // the input ends first.
    HVString ReadUpTo(const char* Terminator, const MarkType& ErrorMark, const char* Error);
    // A blank in Literal matches one whitespace character. On a match the position is after it; otherwise it
    // is left where it was.
    bool TestLiteral(const char* Literal);
    void RequireLiteral(const char* Literal);
    // RequireLiteral of one character.
    void RequireCharacter(char Ch)
    {
        const char Literal[] = {Ch, '\0'};
        if (IsAt(Ch))
            Input.Advance();
        else
            RequireLiteral(Literal);
    }
    void RequireWhitespace();
    [[noreturn]] void ThrowWhitespaceExpected();
    HVString ReadName();

    // A name as read: its characters where the input holds them, valid until the parser releases text (between
    // markup of the content), or, for a name that ran from one piece of text into the next, in Joined.
    struct NameType
    {
        const char* Chars = nullptr;
        int Length = 0;
        HVString Joined;

        HVString ToString() const { return Joined.IsNotNull() ? Joined : HVString(Chars, Length); }
        bool Equals(const HVString& Other) const
        {
            return Other.GetLength() == Length and HaveSameChars(Other.GetChars(), Chars, Length);
        }
        template <int N>
        bool StartsWith(const char (&Prefix)[N]) const
        {
            return N - 1 <= Length and HaveSameChars(Chars, Prefix, N - 1);
        }
    };
    // ReadName into Name, without making a string.
    void ReadNameInPlace(NameType& Name);
    // Whether the Length characters at A and B are the same; names are short, so no library call is made.
    static bool HaveSameChars(const char* A, const char* B, int Length)
    {
        for (int i = 0; i < Length; ++i)
            if (A[i] != B[i])
                return false;
        return true;
    }
    // Target shares Source's text, unless it already does.
    static void Share(HVString& Target, const HVString& Source)
    {
        if (Target.GetReference() != Source.GetReference())
            Target = Source;
    }
    // Target becomes the characters from StartP to EndP, in its own block when it has one large enough.
    static void AssignText(HVString& Target, const char* StartP, const char* EndP)
    {
        Target.ReplaceWithoutShrinking(0, Target.GetLength(), StartP, static_cast<int>(EndP - StartP));
    }
    // A quoted string without reference expansion.
    HVString ReadQuotedString();
    [[noreturn]] void ThrowNameExpected();
    [[noreturn]] void ThrowQuoteExpected();
    [[noreturn]] void ThrowMissingClosingQuote(char Quote, const MarkType& Where);

    // The text (document, external subset, or one expansion of an entity) that holds the character at Mark.
    static const SourceType* SourceAt(MarkType Mark);
    // Markup that starts at Opening must end, with the character before the position, in the same text: the
    // replacement text of an entity holds whole markup. What names the markup ("XML comment").
    void RequireEndInEntityOf(const MarkType& Opening, const char* What);

    // Where a reference stands: content and attribute values expand every reference; an entity value expands
    // character references and keeps references to general entities for where the entity is used.
    enum ReferencePlace
    {
        rpContent,
        rpAttributeValue,
        rpEntityValue
    };
    // At '&': a character reference or a reference to a general entity.
    void ExpandReference(ReferencePlace Place);
    // After "&#", with ReferenceMark at the '&': replaces the reference by its byte, which then counts as read.
    void ExpandCharacterReference(const MarkType& ReferenceMark);
    // After '&' not followed by '#': reads the reference, which then counts as read, into the entity's Name and
    // where that starts.
    void ReadEntityReference(const MarkType& ReferenceMark, MarkType& NameMark, NameType& Name);
    // After '&' not followed by '#' in content or an attribute value: expands the entity, or (while nothing is
    // declared) drops the reference.
    void ExpandGeneralEntityReference(const MarkType& ReferenceMark, bool InAttributeValue);
    // The activity of reading the replacement of the character reference whose digits run from DigitsMark to the
    // position, and that of an entity's replacement text: each made once, since documents repeat references.
    const HVString& CharacterReferenceActivity(bool Hexadecimal, const MarkType& DigitsMark);
    const HVString& EntityActivity(const HVXML_DTDParsedEntityDeclaration* Entity);
    // Splices Entity's replacement text in place of the reference from ReferenceMark to the position; reading
    // goes on at its start. Refuses self-reference, too deep nesting and runaway growth. Returns the length of
    // the replacement text.
    long ExpandEntity(HVXML_DTDParsedEntityDeclaration* Entity, const MarkType& ReferenceMark);
    // The value of a parameter entity being read. A reference in it to the entity itself is recursion, although
    // the entity is not declared yet; so is one to an entity whose value lost a reference to it (below).
    struct ParameterEntityValueStruct
    {
        HVString Name;
        bool LostReferences = false;   // whether the value lost references, or took in a value that did
    };
    // At '%': a parameter-entity reference, expanded or (while nothing is declared) dropped. Returns the length
    // of the replacement text. Value is the parameter entity's value the reference stands in, if any.
    long ExpandParameterEntityReference(ParameterEntityValueStruct* Value = nullptr);
    // While at '%': expands the reference and skips whitespace.
    void SkipParameterEntityReferences();

    // The bases for relative system identifiers: the document's own location.
    HVReadOnlyIterator<HVAbsoluteURI> GetBaseURIIterator();
    // The text a system literal names; a failure is thrown in the parser's form at LiteralMark.
    HVString ReadExternalText(const HVString& SystemLiteral, const MarkType& LiteralMark);
    HVXML_Parser::TextDeclInfoStruct ParseTextDeclaration();
    // After "version" in an XML or text declaration: "=" and the version, which must be one of XML 1.
    HVString ReadVersionValue();
    // A pseudo-attribute of an XML or text declaration, with the mark of its value's quote.
    struct PseudoAttributeStruct
    {
        HVString Name;
        HVString Value;
        MarkType ValueMark;
    };
    // The next pseudo-attribute into Attribute; false, after "?>", when the declaration ends. Separated tells
    // whether whitespace went before; it then tells whether whitespace follows.
    bool ReadPseudoAttribute(bool& Separated, PseudoAttributeStruct& Attribute);

    // ---- Document grammar (HVXML_ParserDocument.cpp) ----

    void ParseDocument();
    void ReadProlog();
    void ReadXMLDeclaration();
    void ReadMisc();
    // After "<!--" and "<?"; Opening is at the '<'.
    void ReadComment(const MarkType& Opening);
    void ReadProcessingInstruction(const MarkType& Opening);
    void ReadDocTypeDeclaration();
    // Reads "SYSTEM" literal or "PUBLIC" literal literal when present; false when neither follows.
    bool ReadExternalIdentifier(HVString& SystemLiteral, MarkType& LiteralMark);
    // One element whose start tag has been read and whose end tag has not.
    struct OpenElementStruct
    {
        HVString Name;
        HVString ExpandedName;
        HVXML_DTDElementValidationState State;
        long SavedNamespaceCount = 0;
        HVString SavedDefaultNamespace;
        const SourceType* Source = nullptr;   // the text that holds the start tag, and must hold the end tag
    };
    // RootMark is at the '<' of the root element, the position after it. The steps of reading elements below are
    // used in HVXML_ParserDocument.cpp alone; those marked inline are defined there so, as they run for every tag
    // or run of text.
    void ReadElements(const MarkType& RootMark);
    // Character data from the position up to the next '<', where the position then is: references expanded,
    // carriage returns noted in HadCarriageReturn.
    inline void ReadCharacterData(bool& HadCarriageReturn);
    // At the '/' of the end tag of Element, whose '<' is at TagMark. Delivers the end event.
    void ReadEndTag(OpenElementStruct& Element, const MarkType& TagMark);
    // Throws the error of content that State does not accept as complete, placed from Where on.
    inline void RequireEndOfElement(HVXML_DTDElementValidationState& State, MarkType Where);
    // Delivers the end event of Element and ends the scope of its namespace declarations.
    inline void EndElement(const OpenElementStruct& Element);
    // After '<', at what follows it in content that is no start or end tag: a processing instruction, a CDATA
    // section or a comment, or an error. Opening is at the '<'.
    void ReadOtherMarkupInContent(HVXML_DTDElementValidationState& State, const MarkType& Opening);

    // At the name of a start tag, whose '<' is at TagMark. Delivers the begin events; for an empty-element tag
    // also the end event. Returns true, with Opened filled in, when the element has content to read.
    bool ReadStartTag(HVXML_DTDElementValidationState& Parent, OpenElementStruct& Opened, const MarkType& TagMark);
    // The steps of a start tag, in order. The attributes as written, into TagAttributes; returns their count.
    inline int ReadSpecifiedAttributes();
    // For an element whose name begins with "undefined", exempt from validation: declares it as ANY at its first
    // use and takes its attributes as they stand.
    const HVXML_DTDElementDeclaration* DeclareUndefinedElement(int NumSpecified);
    // The declaration of the element, which Parent must admit as its next child.
    const HVXML_DTDElementDeclaration* FindElementDeclaration(HVXML_DTDElementValidationState& Parent,
                                                              const MarkType& NameMark);
    // Each specified attribute declared once for the element, its value normalised and valid.
    void ValidateSpecifiedAttributes(const HVXML_DTDElementDeclaration& Declaration, int NumSpecified);
    // Whether one of the first Count attributes of the tag has Declaration.
    inline bool IsSpecifiedBefore(const HVXML_DTDAttributeDeclaration* Declaration, int Count) const;
    // Adds the attributes with a default that are not specified, after refusing a missing #REQUIRED one; returns
    // the count of attributes then.
    int AddDefaultedAttributes(const HVXML_DTDElementDeclaration& Declaration, int NumSpecified,
                               const MarkType& NameMark);
    // The namespace declarations among the attributes, specified or defaulted, come into scope: they apply to the
    // element's own names. Returns whether the default namespace is declared.
    bool DeclareNamespaces(int NumAttributes);
    inline void ExpandTagNames(int NumAttributes, const MarkType& NameMark);
    // The begin, attribute and namespace events of the tag.
    inline void ReportStartTag(int NumAttributes, long FirstDeclaredNamespace, bool DeclaresDefaultNamespace);
    // The checks that reach beyond one attribute's value: IDs unique in the document, ENTITY values naming
    // declared entities. Mark is where an error is placed.
    void CheckAttributeReferences(const HVXML_DTDAttributeDeclaration& Declaration, const HVString& Value,
                                  const MarkType& Mark);
    // At the opening quote: reads an attribute value, references expanded, into Value.
    void ReadAttributeValue(HVString& Value);
    HVString ReadAttributeValue();
    // Expanded becomes the expanded name of an element or attribute named Name.
    void ExpandElementName(const HVString& Name, const MarkType& NameMark, HVString& Expanded);
    void ExpandAttributeName(const HVString& Name, const MarkType& NameMark, HVString& Expanded);
    HVString LookupNamespaceURI(const HVString& Prefix, const MarkType& NameMark);
    void ReportText(const MarkType& TextMark, bool HadCarriageReturn, HVXML_DTDElementValidationState& State);
    // After "<![CDATA["; Opening is at the '<'.
    void ReadCDATASection(HVXML_DTDElementValidationState& State, const MarkType& Opening);
    // Validates the text in TextInfo and reports it where the content admits text.
    void ReportTextRun(bool HadCarriageReturn, HVXML_DTDElementValidationState& State, const MarkType& ErrorBase);

    // ---- Markup declarations (HVXML_ParserDeclarations.cpp) ----

    void ReadInternalSubset();
    void ReadExternalSubset();
    // One of the choices shared by both subsets; false when none applies at the position.
    bool ReadMarkupDeclaration();
    void ReadElementDeclaration();
    void ReadContentSpecification(const HVString& Name);
    void ReadContentParticle(HVXML_ElementContentModel& Model, int Depth);
    // Names separated by '|' up to the closing ')', after which the position then is: the rest of a list whose
    // first item has been read (the "#PCDATA" of mixed content) when AfterFirstItem, else a list that begins with
    // a name. A name listed twice is refused with the message RepeatedNameMessage makes of it, quoted.
    class NameList;
    template <class MakeMessage>
    void ReadNameAlternatives(NameList& Names, bool AfterFirstItem, MakeMessage RepeatedNameMessage);
    void ReadAttributeListDeclaration();
    // Element is the declaration of the list's element, replaced by the one adding the attribute gives.
    void ReadAttributeDefinition(const HVString& ElementName, const HVXML_DTDElementDeclaration*& Element);
    // The type of an attribute definition, and its default, which must suit the type.
    void ReadAttributeType(HVXML_DTDAttributeDeclaration& Declaration);
    void ReadAttributeDefault(HVXML_DTDAttributeDeclaration& Declaration);
    void ReadEntityDeclaration();
    // ParameterEntityValue: as for ExpandParameterEntityReference; null for a general entity.
    HVString ReadEntityValue(ParameterEntityValueStruct* ParameterEntityValue);
    // Refuses a public identifier with a character outside the set a public identifier may hold.
    void CheckPublicIdentifier(const HVString& PublicId, const MarkType& QuoteMark);

    // ---- State ----

    HVXML_Parser& Parser;
    HVAbstractTextStreamParser Input;
    HVAutosizeArray<HVAbsoluteURI> BaseURIs;
    HVXML_DocumentTypeDefinition DocumentTypeDefinition;
    HVString DocTypeName;
    HVAbsoluteURI DocumentBaseURI;
    long NamespaceCount = 0;
    HVAutosizeArray<HVXML_Parser::NamespaceInfoStruct> Namespaces;
    HVString DefaultNamespace;

    // The attributes of the start tag being read, specified ones first, then defaulted ones; reused from tag to
    // tag, so that reading a tag makes no string unless an event handler keeps one.
    struct TagAttributeStruct
    {
        HVXML_Parser::AttributeInfoStruct Info;   // as reported
        NameType Name;                            // as read
        MarkType NameMark;
        MarkType ValueMark;
        const HVXML_DTDAttributeDeclaration* Declaration = nullptr;
        bool IsNamespace = false;
    };
    HVAutosizeArray<TagAttributeStruct> TagAttributes;
    // A tag with more attributes than this finds repeated ones through the set of their declarations rather than
    // pairwise; the set is filled only for such a tag.
    static constexpr int PairwiseAttributeLimit = 16;
    std::unordered_set<const HVXML_DTDAttributeDeclaration*> SpecifiedDeclarations;
    // The names and records of the tags and text being read, their strings reused in the same way.
    NameType StartTagName;
    NameType EndTagName;
    HVXML_Parser::ElementBeginInfoStruct BeginInfo;
    HVXML_Parser::ElementEndInfoStruct EndInfo;
    HVXML_Parser::TextInfoStruct TextInfo;

    // The ID values of the document so far.
    std::unordered_set<HVString, HVXML_NameHash> DocumentIds;

private:
    void StartInput();

    // While nothing is declared, a reference to an undeclared parameter entity vanishes. In the value of an entity
    // that can happen only in the first declaration of the DTD: the names lost there are kept, with the parameter
    // entities whose values took in a value that lost them, so that an entity declared later under a lost name
    // cannot refer to itself through them.
    std::unordered_set<HVString, HVXML_NameHash> NamesLostFromValues;
    std::unordered_set<HVString, HVXML_NameHash> ValuesMissingLostNames;

    // The entity expansions that enclose the position, innermost last, each with the data source that holds
    // its replacement text: what makes self-reference and nesting depth visible.
    struct OpenExpansionStruct
    {
        const HVAbstractTextStreamParser::DataSourceType* Source;
        const HVXML_DTDParsedEntityDeclaration* Entity;
    };
    HVAutosizeArray<OpenExpansionStruct> OpenExpansions;
    int NumOpenExpansions = 0;
    long ExpansionBudget = 0;
    long ExpansionSpent = 0;

    // Made activities: of entities, and of the latest character references, newest last.
    std::unordered_map<const HVXML_DTDParsedEntityDeclaration*, HVString> EntityActivities;
    struct CharacterReferenceActivityStruct
    {
        bool Hexadecimal;
        HVString Digits;
        HVString Activity;
    };
    std::vector<CharacterReferenceActivityStruct> CharacterReferenceActivities;
};

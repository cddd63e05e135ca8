// The document grammar: prolog, elements with their attributes and namespace declarations, character data,
// references, CDATA sections, comments and processing instructions. Validation is interleaved with reading: a
// start tag against its declaration and its parent's content model, each text run when it ends, the content as
// a whole when the end tag begins. Markup that starts in an entity's replacement text must end there.
#include "lib/core/HV_StringSubroutines.h"
#include "lib/xml/HVXML_ParserImp.h"

namespace {

HVString Quoted(const HVString& Text)
{
    return "\"" + Text + "\"";
}

} // namespace

// ---- Document and prolog -----------------------------------------------------------------------------------

void HVXML_ParserImp::ParseDocument()
{
    ReadProlog();
    if (not IsAt('<'))
        Input.ThrowErrorAt("Missing XML document root element", MarkType());
    // Marks the '<' itself, since ReadElements later compares the source of this mark with that of
    // other tags. Reading then continues behind the '<', where ReadStartTag expects to begin.
    const MarkType RootMark = Input.GetMark();
    Input.Advance();
    // Without a DOCTYPE there is no name to compare, and the root may be of whatever type the DTD
    // object accepts.
    if (DocTypeName.IsNotNull())
    {
        const MarkType NameMark = Input.GetMark();
        const HVString Name = ReadName();
        if (Name != DocTypeName)
            Input.ThrowErrorAt("The XML document type definition name, " + Quoted(DocTypeName) +
                                   ", does not match the element type, " + Quoted(Name) +
                                   ", of the document root element.",
                               NameMark);
        // The name was read only for the comparison. The position goes back so that ReadStartTag
        // can read the same name again as part of the root's tag.
        Input.MoveToMark(NameMark);
    }
    ReadElements(RootMark);
    ReadMisc();
    if (not Input.IsAtEnd())
        Input.ThrowErrorAt("Only comments, processing instructions and whitespace can follow the end of the XML "
                           "document root element.",
                           MarkType());
}

void HVXML_ParserImp::ReadProlog()
{
    // The trailing space belongs to the test: it keeps a processing instruction such as
    // "<?xml-stylesheet" from being taken for the XML declaration. TestLiteral steps past the text
    // when it matches and leaves the position alone when it does not.
    if (TestLiteral("<?xml "))
        ReadXMLDeclaration();
    ReadMisc();
    if (TestLiteral("<!DOCTYPE"))
    {
        ReadDocTypeDeclaration();
        ReadMisc();
    }
    // Reached with or without a DOCTYPE, so the handler receives the definition once per prolog,
    // before the root element is reported. By then both subsets have been read.
    Parser.Cust_ProcessDocumentTypeDefinition(DocumentTypeDefinition);
}

void HVXML_ParserImp::ReadXMLDeclaration()
{
    HVXML_Parser::XMLDeclInfoStruct Info;
    SkipWhitespace();
    RequireLiteral("version");
    Info.Version = ReadVersionValue();
    bool Separated = SkipWhitespace();
    PseudoAttributeStruct Attribute;
    while (ReadPseudoAttribute(Separated, Attribute))
    {
        if (Attribute.Name == "encoding")
            Info.Encoding = Attribute.Value;
        else if (Attribute.Name == "standalone")
        {
            if (Attribute.Value != "yes" and Attribute.Value != "no")
                Input.ThrowErrorAt("Standalone must have a value of either \"yes\" or \"no\".", Attribute.ValueMark);
            // Set only when the attribute is present; otherwise the field keeps the value it was
            // constructed with. The check above leaves "no" as the one other possible value here.
            Info.Standalone = Attribute.Value == "yes";
        }
    }
    Parser.Cust_ProcessXMLDeclaration(Info);
}

// Reads comments and processing instructions in any number and order, with the white space around
// them. It stops without complaint at the first other text or at the end, so the caller decides
// what may follow.
void HVXML_ParserImp::ReadMisc()
{
    for (;;)
    {
        SkipWhitespace();
        // Taken before TestLiteral moves past the opening characters. The readers need the place
        // where the markup began to check that it ends in the same entity.
        const MarkType Opening = Input.GetMark();
        if (TestLiteral("<!--"))
            ReadComment(Opening);
        else if (TestLiteral("<?"))
            ReadProcessingInstruction(Opening);
        else
            return;
    }
}

void HVXML_ParserImp::ReadComment(const MarkType& Opening)
{
    HVXML_Parser::CommentInfoStruct Info;
    // "--" may only close a comment, so the first one must be followed by '>'.
    Info.Text = ReadUpTo("--", Input.GetMark(), "The closing \"-->\" on an XML comment was not found.");
    // ReadUpTo has consumed the "--", so '>' must come next. For "<!--a--->" the text ends at "a",
    // the next character is '-', and the comment is refused.
    RequireLiteral(">");
    RequireEndInEntityOf(Opening, "XML comment");
    Parser.Cust_ProcessComment(Info);
}

void HVXML_ParserImp::ReadProcessingInstruction(const MarkType& Opening)
{
    const MarkType Start = Input.GetMark();
    HVXML_Parser::ProcessingInstructionInfoStruct Info;
    Info.Target = ReadName();
    if (Info.Target.Compare("xml", true) == 0)
        Input.ThrowErrorAt("An XML Declaration can only appear at the start of an XML document.", Start);
    // Data needs white space before it, which is skipped and not reported. A target with nothing
    // behind it must be followed directly by "?>", and Data then stays as constructed.
    if (IsAtWhitespace())
    {
        SkipWhitespace();
        Info.Data = ReadUpTo("?>", Start, "The closing \"?>\" on an XML processing instruction was not found.");
    }
    else
        RequireLiteral("?>");
    RequireEndInEntityOf(Opening, "XML processing instruction");
    Parser.Cust_ProcessProcessingInstruction(Info);
}

// Returns false, with both output parameters untouched, when neither keyword is present; the
// caller then treats the identifier as absent. After PUBLIC both literals are required, the public
// one first. LiteralMark is set to the opening quote of the system literal, for errors about
// loading it.
bool HVXML_ParserImp::ReadExternalIdentifier(HVString& SystemLiteral, MarkType& LiteralMark)
{
    if (TestLiteral("SYSTEM"))
        RequireWhitespace();
    else if (TestLiteral("PUBLIC"))
    {
        RequireWhitespace();
        const MarkType PublicIdMark = Input.GetMark();
        CheckPublicIdentifier(ReadQuotedString(), PublicIdMark);   // checked, not kept
        RequireWhitespace();
    }
    else
        return false;
    LiteralMark = Input.GetMark();
    SystemLiteral = ReadQuotedString();
    return true;
}

void HVXML_ParserImp::CheckPublicIdentifier(const HVString& PublicId, const MarkType& QuoteMark)
{
    static const HVString Punctuation = "-'()+,./:=?;!*#@$_%";
    for (int i = 0; i < PublicId.GetLength(); ++i)
    {
        const char Ch = PublicId[i];
        // The ranges are spelled out so that letters outside ASCII are refused. A null character
        // is ruled out before Punctuation is searched.
        const bool Allowed = (Ch >= 'a' and Ch <= 'z') or (Ch >= 'A' and Ch <= 'Z') or (Ch >= '0' and Ch <= '9') or
                             Ch == ' ' or Ch == '\r' or Ch == '\n' or
                             (Ch != 0 and Punctuation.FindIndexOfFirstOccurence(Ch) != HV_NoMatch);
        if (Allowed)
            continue;
        // QuoteMark stands on the opening quote, hence the extra step. For the identifier "AB{"
        // the loop stops at i = 2, and moving 3 characters from the quote lands on '{'.
        MarkType Where = QuoteMark;
        HVAbstractTextStreamParser::MoveForward(Where, i + 1);
        Input.ThrowErrorAt("The character '" + HVString(Ch) +
                               "' cannot appear in a public identifier.  A public identifier consists of letters, "
                               "digits, spaces, line breaks and the characters " +
                               Punctuation + ".",
                           Where);
    }
}

void HVXML_ParserImp::ReadDocTypeDeclaration()
{
    RequireWhitespace();
    DocTypeName = ReadName();
    SkipWhitespace();
    HVString SystemLiteral;
    MarkType LiteralMark;
    // SystemLiteral is only filled in here. Loading waits until the internal subset has been read,
    // and LiteralMark keeps the place to blame if loading fails.
    const bool HasExternalSubset = ReadExternalIdentifier(SystemLiteral, LiteralMark);
    SkipWhitespace();
    // The internal subset is read first, so that its declarations win.
    if (TestLiteral("["))
        ReadInternalSubset();
    SkipWhitespace();
    if (HasExternalSubset)
    {
        const HVString Subset = ReadExternalText(SystemLiteral, LiteralMark);
        // Both insertions replace an empty range at the current position, which then stays at the
        // start of the new text. The end marker therefore goes in first and the subset lands in
        // front of it: the text now reads subset, marker, then the rest of the declaration.
        // Swapping the two calls would put the marker ahead of the declarations.
        Input.ReplaceText(Input.GetMark(), Input.GetMark(), " EndExtSubset", "EndExtSubset", caStartOfNewText);
        Input.ReplaceText(Input.GetMark(), Input.GetMark(), Subset,
                          "loading external DTD subset " + Quoted(HVURI(SystemLiteral, 0).GetText(false)),
                          caStartOfNewText);
        // Must read past the end marker too, because only white space may stand between here and
        // the '>' of the DOCTYPE declaration.
        ReadExternalSubset();
        SkipWhitespace();
    }
    RequireLiteral(">");
}

// ---- Elements ----------------------------------------------------------------------------------------------

namespace {

// The characters that end a run of character data, or need a look: markup, references, a possible "]]>", and
// carriage returns, which are noted.
struct TextStopTable
{
    bool Stops[256] = {};
    TextStopTable()
    {
        for (const char Ch : {'<', '&', ']', '\r'})
            Stops[static_cast<unsigned char>(Ch)] = true;
    }
    // The cast matters where char is signed: a byte of 128 or above would otherwise become a
    // negative index.
    bool operator()(char Ch) const { return Stops[static_cast<unsigned char>(Ch)]; }
};
const TextStopTable StopsText;

bool IsAllWhitespace(const char* StartP, const char* EndP)
{
    for (const char* CharP = StartP; CharP < EndP; ++CharP)
        if (not HVXML_ParserImp::IsWhitespace(*CharP))
            return false;
    return true;
}

} // namespace

// Expects the position just behind the '<' at RootMark, and returns once the root element has
// ended. Each turn of the loop reads one run of character data, reports it against the innermost
// open element, and then reads the one piece of markup that ended the run.
void HVXML_ParserImp::ReadElements(const MarkType& RootMark)
{
    // Open elements are kept here rather than on the call stack, so that nesting depth is bounded only by memory
    // and by what the DTD allows.
    HVAutosizeArray<OpenElementStruct> OpenElements;
    int NumOpenElements = 0;
    // Read once, after the prolog, so a limit that depends on the DTD's declarations already takes
    // them into account.
    const long MaximumNesting = DocumentTypeDefinition.GetMaximumElementNesting();
    // Text behind the position is released between markup read in the document's own text, while no element
    // begun inside an entity's replacement text is open: then no mark and no open expansion refers to it.
    const SourceType* DocumentSource = SourceAt(RootMark);
    // The root is not counted: its source is taken from the same mark as DocumentSource, so the
    // two are equal.
    int NumOpenElementsBegunInEntities = 0;

    // Stands in for a parent of the root, so that ReadStartTag can treat the root like any child
    // element.
    HVXML_DTDElementValidationState DocumentState;
    // False means that the root was an empty-element tag, which has already been checked and
    // reported as ended. There is no content to read.
    if (not ReadStartTag(DocumentState, OpenElements[0], RootMark))
        return;
    NumOpenElements = 1;

    MarkType TextMark = Input.GetMark();
    bool HadCarriageReturn = false;
    for (;;)
    {
        ReadCharacterData(HadCarriageReturn);
        // Valid until the array grows, for a child.
        OpenElementStruct* Current = &OpenElements[NumOpenElements - 1];
        // Must come before the markup is read, so that handlers receive text and elements in
        // document order and the element's state sees its content in that order.
        ReportText(TextMark, HadCarriageReturn, Current->State);

        const MarkType MarkupMark = Input.GetMark();
        Input.Advance();
        if (Input.IsAtEnd())
            Input.ThrowUnexpectedEndOfFile();
        const char Next = Input.GetCurrentChar();
        if (Next == '/')
        {
            ReadEndTag(*Current, MarkupMark);
            // The entry is still intact after ReadEndTag, because an element is closed by lowering
            // the count and its slot is reused by a later sibling.
            if (Current->Source != DocumentSource)
                --NumOpenElementsBegunInEntities;
            if (--NumOpenElements == 0)
                return;
        }
        else if (IsNameStartChar(Next))
        {
            // The count covers the ancestors, so the new element would stand one level deeper.
            // With a maximum of 3 and 3 elements open, a further child would be at level 4 and is
            // refused.
            if (NumOpenElements >= MaximumNesting)
                Input.ThrowErrorAt("This XML element stands " + HVToString(NumOpenElements + 1L, HVString()) +
                                       " levels deep; documents of this type may nest their elements at most " +
                                       HVToString(MaximumNesting, HVString()) + " levels deep.",
                                   MarkupMark);
            OpenElementStruct& Child = OpenElements[NumOpenElements];   // grows the array first
            Current = &OpenElements[NumOpenElements - 1];
            // For an empty-element tag nothing is counted: the element is already finished, and
            // the next child takes over its slot.
            if (ReadStartTag(Current->State, Child, MarkupMark))
            {
                ++NumOpenElements;
                if (Child.Source != DocumentSource)
                    ++NumOpenElementsBegunInEntities;
            }
        }
        else
            ReadOtherMarkupInContent(Current->State, MarkupMark);

        // A new run starts behind every piece of markup, so "a<!-- x -->b" is reported as two
        // texts, "a" and "b".
        TextMark = Input.GetMark();
        HadCarriageReturn = false;
        // Both conditions are needed. The position may be back in the document's text while an
        // element begun in an entity is still open, and the position may be inside replacement
        // text with no such element open.
        if (NumOpenElementsBegunInEntities == 0 and TextMark.SectionP->Source == DocumentSource)
        {
            NumOpenExpansions = 0;   // none encloses a position in the document's own text
            Input.ReleaseTextBefore(TextMark);
        }
    }
}

// Leaves the position on the '<' that ends the run, and throws if the input ends first, since an
// element is still open. HadCarriageReturn is only ever set here; the caller clears it for each
// new run.
inline void HVXML_ParserImp::ReadCharacterData(bool& HadCarriageReturn)
{
    for (;;)
    {
        if (Input.IsAtEnd())
            Input.ThrowUnexpectedEndOfFile();

        // Character data is scanned in place, run by run, up to the next character that needs a look.
        const char* CharP = Input.GetMark().CharP;
        const char* RunEnd = Input.GetRunEnd();
        while (CharP < RunEnd and not StopsText(*CharP))
            ++CharP;
        if (CharP == RunEnd)
        {
            // The scan moves no position by itself. It is placed on the last character of the run
            // and Advance takes the final step, so that the stream itself crosses into whatever
            // follows.
            Input.MoveWithinRun(RunEnd - 1);
            Input.Advance();
            continue;
        }
        Input.MoveWithinRun(CharP);

        switch (*CharP)
        {
        case '<':
            return;
        case '&':
            // The position has been dealt with by the call, so the loop scans on from there
            // without the Advance below, which would drop a character.
            ExpandReference(rpContent);   // the expansion joins the run
            continue;
        case ']':
        {
            // A bracket that does not start "]]>" is ordinary text and is passed one at a time. In
            // "]]]>" the test fails at the first bracket and succeeds at the second.
            const MarkType BracketMark = Input.GetMark();
            if (TestLiteral("]]>"))
                Input.ThrowErrorAt("The text \"]]>\" can only mark the close of an XML CDATA section; it cannot "
                                   "appear in character data.\n\nIf you intended for it to appear literally, use "
                                   "the &gt; entity in place of the greater-than character.",
                                   BracketMark);
            break;
        }
        default:   // a carriage return
            HadCarriageReturn = true;
        }
        Input.Advance();
    }
}

void HVXML_ParserImp::ReadEndTag(OpenElementStruct& Element, const MarkType& TagMark)
{
    // Content is checked before the tag's name is read, so an element that lacks required children
    // is reported as such even if its end tag is also misnamed. The position is on the '/' here.
    RequireEndOfElement(Element.State, Input.GetMark());
    Input.Advance();
    const MarkType NameMark = Input.GetMark();
    ReadNameInPlace(EndTagName);
    if (not EndTagName.Equals(Element.Name))
        Input.ThrowErrorAt("The XML element type specified in an end tag, " + Quoted(EndTagName.ToString()) +
                               ", does not match the type of the corresponding start tag, " + Quoted(Element.Name) +
                               ".",
                           NameMark);
    // Catches tags split across an entity boundary. If an entity's replacement text is "<b>", then
    // "&e;text</b>" has matching names, but its end tag stands in a different source and is
    // refused.
    if (TagMark.SectionP->Source != Element.Source)
        Input.ThrowErrorAt("The end tag of the XML element " + Quoted(EndTagName.ToString()) +
                               " is not in the entity that holds its start tag.  The replacement text of an entity "
                               "must hold whole elements, each start tag with its end tag.",
                           NameMark);
    SkipWhitespace();
    RequireCharacter('>');
    RequireEndInEntityOf(TagMark, "XML end tag");
    EndElement(Element);
}

// Where is passed by value because it is shifted by the state's own error offset; the caller's
// mark stays as it was.
inline void HVXML_ParserImp::RequireEndOfElement(HVXML_DTDElementValidationState& State, MarkType Where)
{
    if (State.ValidateEndOfElement())
        return;
    HVAbstractTextStreamParser::MoveForward(Where, State.GetErrorOffset());
    Input.ThrowErrorAt(State.GetErrorMessage(), Where);
}

// Shared by end tags and empty-element tags. The expanded name was saved with the start tag, so no
// namespace lookup is repeated.
inline void HVXML_ParserImp::EndElement(const OpenElementStruct& Element)
{
    Share(EndInfo.Name, Element.Name);
    Share(EndInfo.ExpandedName, Element.ExpandedName);
    Parser.Cust_ProcessElementEnd(EndInfo);
    // Lowering the count is what takes the element's prefixes out of scope. If 2 were in force and
    // the element declared 1, the count goes from 3 back to 2, and the next declaration overwrites
    // the third entry. This follows the report, so a handler sees the end of the element before
    // its scope is undone.
    NamespaceCount = Element.SavedNamespaceCount;
    Share(DefaultNamespace, Element.SavedDefaultNamespace);
}

// Expects the position on the character behind '<', with Opening on the '<'. State is needed for
// CDATA sections alone, as comments and processing instructions are not checked against the
// content model.
void HVXML_ParserImp::ReadOtherMarkupInContent(HVXML_DTDElementValidationState& State, const MarkType& Opening)
{
    if (IsAt('?'))
    {
        Input.Advance();
        ReadProcessingInstruction(Opening);
        return;
    }
    if (not IsAt('!'))
        Input.ThrowErrorAt("The greater-than character '<' can only be used to denote the start of XML markup."
                           "\n\nIf you intended for a literal greater-than character to appear at this location, "
                           "use the &lt; entity in place of the greater-than character.",
                           MarkType());
    Input.Advance();
    if (Input.IsAtEnd())
        Input.ThrowUnexpectedEndOfFile();
    // Within content "<!" can begin only a CDATA section or a comment. Declarations such as
    // "<!DOCTYPE" end in the error below.
    if (IsAt('['))
    {
        Input.Advance();
        RequireLiteral("CDATA[");
        ReadCDATASection(State, Opening);
    }
    else if (IsAt('-'))
    {
        Input.Advance();
        RequireLiteral("-");
        ReadComment(Opening);
    }
    else
        Input.ThrowErrorAt("Unexpected character '" + HVString(Input.GetCurrentChar()) + "'.", MarkType());
}

// ---- Start tags --------------------------------------------------------------------------------------------

bool HVXML_ParserImp::ReadStartTag(HVXML_DTDElementValidationState& Parent, OpenElementStruct& Opened,
                                   const MarkType& TagMark)
{
    // Most of a document's text is read in place, past the text stream's own reports: each element tells how far
    // the reading has come.
    Input.UpdateProgress();
    // Kept in the element's entry, which is filled in whether or not the element has content.
    Opened.SavedNamespaceCount = NamespaceCount;
    Share(Opened.SavedDefaultNamespace, DefaultNamespace);

    if (not IsAtNameStart())
        Input.ThrowErrorAt("The name of an XML element type was expected.", MarkType());
    const MarkType NameMark = Input.GetMark();
    ReadNameInPlace(StartTagName);
    const int NumSpecified = ReadSpecifiedAttributes();

    // BeginInfo is reused from tag to tag, so an ID left by an earlier element would otherwise be
    // reported for this one.
    if (BeginInfo.IdValue.IsNotNull())
        BeginInfo.IdValue = HVString();
    const HVXML_DTDElementDeclaration* Declaration;
    int NumAttributes = NumSpecified;
    // On this path the element is not checked against its parent's content model, its attributes
    // are not looked up, and no defaults are added, so NumAttributes stays at the number written
    // in the tag.
    if (StartTagName.StartsWith("undefined"))
        Declaration = DeclareUndefinedElement(NumSpecified);
    else
    {
        Declaration = FindElementDeclaration(Parent, NameMark);
        ValidateSpecifiedAttributes(*Declaration, NumSpecified);
        NumAttributes = AddDefaultedAttributes(*Declaration, NumSpecified, NameMark);
    }

    // Taken before DeclareNamespaces raises the count; the entries from here on are the ones this
    // tag declares.
    const long FirstDeclaredNamespace = NamespaceCount;
    // Namespaces must be in place before any name is expanded, because a declaration applies to
    // its own tag. In <p:a p:b="1" xmlns:p="u"> the prefix is used twice before it is declared.
    const bool DeclaresDefaultNamespace = DeclareNamespaces(NumAttributes);
    ExpandTagNames(NumAttributes, NameMark);
    ReportStartTag(NumAttributes, FirstDeclaredNamespace, DeclaresDefaultNamespace);

    // BeginInfo will be overwritten by the next start tag, so the names go into the element's
    // entry, where ReadEndTag and EndElement find them.
    Share(Opened.Name, BeginInfo.Name);
    Share(Opened.ExpandedName, BeginInfo.ExpandedName);
    // Starts the content check afresh from the declaration. An empty-element tag needs it too, as
    // its lack of content is checked below.
    Opened.State = HVXML_DTDElementValidationState(Declaration);
    Opened.Source = SourceAt(TagMark);
    if (IsAt('>'))
    {
        Input.Advance();
        RequireEndInEntityOf(TagMark, "XML start tag");
        return true;
    }
    const MarkType CloseMark = Input.GetMark();
    if (not TestLiteral("/>"))
        Input.ThrowErrorAt("Text marking the end of an XML element tag was expected: either \">\" to mark the end of "
                           "a start tag, or \"/>\" to mark the end of an empty element tag.",
                           MarkType());
    RequireEndInEntityOf(TagMark, "XML start tag");
    // An empty-element tag is an element without content, which its declaration must allow.
    RequireEndOfElement(Opened.State, CloseMark);
    // Reports the end right after the beginning and undoes the tag's namespace declarations. The
    // caller must not count this element as open.
    EndElement(Opened);
    return false;
}

// Fills TagAttributes from index 0 and returns how many entries are valid. The array is reused
// between tags, so entries beyond that number may hold values of earlier tags.
inline int HVXML_ParserImp::ReadSpecifiedAttributes()
{
    bool Separated = SkipWhitespace();
    int NumAttributes = 0;
    while (IsAtNameStart())
    {
        // White space is needed between attributes but is optional before the tag's end: a="1">
        // passes, while a="1"b="2" is refused at b.
        if (not Separated)
            ThrowWhitespaceExpected();
        TagAttributeStruct& Attribute = TagAttributes[NumAttributes++];
        Attribute.NameMark = Input.GetMark();
        ReadNameInPlace(Attribute.Name);
        SkipWhitespace();
        RequireCharacter('=');
        SkipWhitespace();
        Attribute.ValueMark = Input.GetMark();
        ReadAttributeValue(Attribute.Info.Value);
        Separated = SkipWhitespace();
    }
    return NumAttributes;
}

// Sets the element and attribute names that FindElementDeclaration and ValidateSpecifiedAttributes
// set for other elements; the later steps of the start tag read them from there.
const HVXML_DTDElementDeclaration* HVXML_ParserImp::DeclareUndefinedElement(int NumSpecified)
{
    BeginInfo.Name = StartTagName.ToString();
    for (int i = 0; i < NumSpecified; ++i)
        TagAttributes[i].Info.Name = TagAttributes[i].Name.ToString();
    return DocumentTypeDefinition.DeclareElementAny(BeginInfo.Name);
}

const HVXML_DTDElementDeclaration* HVXML_ParserImp::FindElementDeclaration(HVXML_DTDElementValidationState& Parent,
                                                                            const MarkType& NameMark)
{
    const HVXML_DTDElementDeclaration* Declaration =
        DocumentTypeDefinition.LookupElementDeclaration(StartTagName.Chars, StartTagName.Length);
    if (not Declaration)
        Input.ThrowErrorAt(Quoted(StartTagName.ToString()) + " is not a recognized XML element type.", NameMark);
    // The name the declaration holds, rather than a string of its own, unless it is the permissive fallback.
    BeginInfo.Name = StartTagName.Equals(Declaration->GetName()) ? Declaration->GetName() : StartTagName.ToString();
    // Records the child in the parent's state as well as testing it, so the order of calls must
    // follow the order of the children.
    if (not Parent.ValidateChildElement(BeginInfo.Name))
    {
        MarkType Where = NameMark;
        // The mark stands on the name, right behind '<'; one step back places the error at the
        // start of the tag.
        HVAbstractTextStreamParser::MoveBackward(Where, 1);
        Input.ThrowErrorAt(Parent.GetErrorMessage(), Where);
    }
    return Declaration;
}

// Tells whether one of the first Count attributes has this declaration. Declaration pointers are
// compared rather than names, which requires that those entries have already been through
// ValidateSpecifiedAttributes.
inline bool HVXML_ParserImp::IsSpecifiedBefore(const HVXML_DTDAttributeDeclaration* Declaration, int Count) const
{
    // Beyond the limit the set holds the declarations of all attributes checked so far.
    if (Count > PairwiseAttributeLimit)
        return SpecifiedDeclarations.count(Declaration) > 0;
    for (int i = 0; i < Count; ++i)
        if (TagAttributes[i].Declaration == Declaration)
            return true;
    return false;
}

void HVXML_ParserImp::ValidateSpecifiedAttributes(const HVXML_DTDElementDeclaration& Declaration, int NumSpecified)
{
    // An attribute is specified twice when it finds the declaration an earlier one found (an undeclared one fails
    // at once).
    const bool UsesSet = NumSpecified > PairwiseAttributeLimit;
    // The set is filled from the first attribute on, although it is consulted only once the index
    // passes the limit. Filling it later would miss duplicates of the early attributes.
    if (UsesSet)
        SpecifiedDeclarations.clear();
    for (int i = 0; i < NumSpecified; ++i)
    {
        TagAttributeStruct& Attribute = TagAttributes[i];
        const HVXML_DTDAttributeDeclaration* AttributeDeclaration =
            Declaration.LookupAttributeDeclaration(Attribute.Name.Chars, Attribute.Name.Length);
        // Must precede the insertion below, or an attribute would find itself in the set and count
        // as its own duplicate.
        if (AttributeDeclaration and IsSpecifiedBefore(AttributeDeclaration, i))
            Input.ThrowErrorAt("The attribute " + Quoted(Attribute.Name.ToString()) +
                                   " is defined more than once in the same XML element.",
                               Attribute.NameMark);
        if (not AttributeDeclaration)
            Input.ThrowErrorAt(Quoted(Attribute.Name.ToString()) +
                                   " is not a recognized attribute name for the XML element " +
                                   Quoted(BeginInfo.Name) + ".",
                               Attribute.NameMark);
        Attribute.Declaration = AttributeDeclaration;
        if (UsesSet)
            SpecifiedDeclarations.insert(AttributeDeclaration);
        Share(Attribute.Info.Name, AttributeDeclaration->GetName());
        // Comes before the reference check, so an ID enters the document's set only if its value
        // satisfies its declaration.
        if (not AttributeDeclaration->ValidateValue(Attribute.Info.Value))
            Input.ThrowErrorAt(AttributeDeclaration->GetValidationErrorMessage(), Attribute.NameMark);
        if (AttributeDeclaration->GetType() == atID)
            BeginInfo.IdValue = Attribute.Info.Value;
        CheckAttributeReferences(*AttributeDeclaration, Attribute.Info.Value, Attribute.NameMark);
    }
}

// Appends the attributes that the tag leaves out behind those it specifies, and returns the new
// total. They are then expanded and reported like written ones.
int HVXML_ParserImp::AddDefaultedAttributes(const HVXML_DTDElementDeclaration& Declaration, int NumSpecified,
                                            const MarkType& NameMark)
{
    int NumAttributes = NumSpecified;
    for (const HVXML_DTDAttributeDeclaration* AttributeDeclaration : Declaration.GetDefaultingAttributeDeclarations())
    {
        // The count stays at NumSpecified and does not grow with the added entries, whose
        // Declaration field is not set here and may still be that of an earlier tag.
        if (IsSpecifiedBefore(AttributeDeclaration, NumSpecified))
            continue;
        // The list also holds required attributes. One that gets this far was not specified, and
        // there is no default to supply.
        if (AttributeDeclaration->GetDefaultKind() == adRequired)
            Input.ThrowErrorAt("Missing XML attribute.  The XML attribute " + Quoted(AttributeDeclaration->GetName()) +
                                   " is required, and must appear in every " + Quoted(BeginInfo.Name) + " element.",
                               MarkType());
        TagAttributeStruct& Attribute = TagAttributes[NumAttributes++];
        Share(Attribute.Info.Name, AttributeDeclaration->GetName());
        Attribute.Info.Value = AttributeDeclaration->GetDefaultValue();
        // A defaulted attribute has no text of its own in the tag, so later errors about it, such
        // as an undeclared prefix, point to the element's name.
        Attribute.NameMark = NameMark;
        Attribute.ValueMark = NameMark;
        CheckAttributeReferences(*AttributeDeclaration, Attribute.Info.Value, Input.GetMark());
    }
    return NumAttributes;
}

// Works on defaulted attributes as well, so a DTD can supply namespace declarations. It also sets
// IsNamespace on every entry in use, which ExpandTagNames and ReportStartTag rely on to leave
// declarations out.
bool HVXML_ParserImp::DeclareNamespaces(int NumAttributes)
{
    bool DeclaresDefaultNamespace = false;
    for (int i = 0; i < NumAttributes; ++i)
    {
        TagAttributeStruct& Attribute = TagAttributes[i];
        const HVString& Name = Attribute.Info.Name;
        Attribute.IsNamespace = Name.GetLength() >= 5 and HaveSameChars(Name.GetChars(), "xmlns", 5);
        if (not Attribute.IsNamespace)
            continue;
        if (Name == "xmlns")
        {
            // Unlike a prefix, the default namespace may be given a null value. ExpandElementName
            // then leaves names without a prefix unexpanded.
            DefaultNamespace = Attribute.Info.Value;
            DeclaresDefaultNamespace = true;
            continue;
        }
        // Drops the 6 characters of "xmlns:". For "xmlns:ab", 8 characters long, the rightmost 2
        // are kept, giving "ab".
        const HVString Prefix = Name.GetRight(Name.GetLength() - 6);
        if (Attribute.Info.Value.IsNull())
            Input.ThrowErrorAt("A Universal Resource Identifier (URI) must be associated with the namespace " + Prefix +
                                   ".",
                               Attribute.ValueMark);
        // Added at the end and never merged with an older entry for the same prefix.
        // LookupNamespaceURI searches from the end, so the inner declaration hides the outer one
        // until EndElement lowers the count.
        Namespaces[NamespaceCount++] = HVXML_Parser::NamespaceInfoStruct{Prefix, Attribute.Info.Value};
    }
    return DeclaresDefaultNamespace;
}

inline void HVXML_ParserImp::ExpandTagNames(int NumAttributes, const MarkType& NameMark)
{
    // The expanded names of namespace declarations are not reported, and stay as they were.
    ExpandElementName(BeginInfo.Name, NameMark, BeginInfo.ExpandedName);
    for (int i = 0; i < NumAttributes; ++i)
    {
        TagAttributeStruct& Attribute = TagAttributes[i];
        if (not Attribute.IsNamespace)
            ExpandAttributeName(Attribute.Info.Name, Attribute.NameMark, Attribute.Info.ExpandedName);
    }
}

// Handlers get the element first, then its attributes, then the prefixed namespaces and last the
// default one. Names in the earlier reports are already expanded, so they do not depend on the
// namespace reports.
inline void HVXML_ParserImp::ReportStartTag(int NumAttributes, long FirstDeclaredNamespace,
                                            bool DeclaresDefaultNamespace)
{
    Parser.Cust_ProcessElementBegin(BeginInfo);
    for (int i = 0; i < NumAttributes; ++i)
        if (not TagAttributes[i].IsNamespace)
            Parser.Cust_ProcessAttribute(TagAttributes[i].Info);
    for (long i = FirstDeclaredNamespace; i < NamespaceCount; ++i)
        Parser.Cust_ProcessNamespace(Namespaces[i]);
    // The default namespace is not kept in Namespaces, so it is reported separately, with a null
    // prefix to tell it apart.
    if (DeclaresDefaultNamespace)
        Parser.Cust_ProcessNamespace(HVXML_Parser::NamespaceInfoStruct{HVString(), DefaultNamespace});
}

void HVXML_ParserImp::CheckAttributeReferences(const HVXML_DTDAttributeDeclaration& Declaration,
                                               const HVString& Value, const MarkType& Mark)
{
    const HVXML_AttributeType Type = Declaration.GetType();
    if (Type == atID)
    {
        // The insertion is also the test: it fails when the value is present already. IDs stay in
        // the set when their element ends, since they must be unique across the document.
        if (not DocumentIds.insert(Value).second)
            Input.ThrowErrorAt("The ID " + Quoted(Value) +
                                   " is already the ID of another XML element.  The value of an ID attribute must "
                                   "identify one element of the document.",
                               Mark);
        return;
    }
    // IDREF values that name no ID are left to the reader of the document: reports show them as missing targets.
    if (Type != atENTITY and Type != atENTITIES)
        return;
    // The value is normalised: names separated by single spaces.
    for (int Start = 0; Start < Value.GetLength();)
    {
        int End = Start;
        while (End < Value.GetLength() and Value[End] != ' ')
            ++End;
        // A lone name uses the value itself instead of building a second string.
        const HVString Name = End - Start == Value.GetLength() ? Value : HVString(Value.GetChars() + Start, End - Start);
        if (not DocumentTypeDefinition.FindGeneralEntity(Name))
            Input.ThrowErrorAt("The XML attribute " + Quoted(Declaration.GetName()) + " names the entity " +
                                   Quoted(Name) + ", which is not declared.",
                               Mark);
        // Steps over the separating space. For "ab cd" the names are found at 0 to 2 and 3 to 5;
        // Start then becomes 6, past the length of 5, and the loop ends. An empty value never
        // enters it.
        Start = End + 1;
    }
}

// ---- Names and namespaces ----------------------------------------------------------------------------------

HVString HVXML_ParserImp::LookupNamespaceURI(const HVString& Prefix, const MarkType& NameMark)
{
    // Searches from the latest declaration back, so the innermost element that declares the prefix
    // wins.
    for (long i = NamespaceCount - 1; i >= 0; --i)
        if (Namespaces[i].Prefix == Prefix)
            return Namespaces[i].URI;
    Input.ThrowErrorAt("The XML namespace " + Quoted(Prefix) + " has not been declared.", NameMark);
}

namespace {

// The index of the first ':' of a name, or -1; names are short, so no library call is made.
int FindColon(const HVString& Name)
{
    const char* Chars = Name.GetChars();
    for (int i = 0; i < Name.GetLength(); ++i)
        if (Chars[i] == ':')
            return i;
    return -1;
}

} // namespace

void HVXML_ParserImp::ExpandElementName(const HVString& Name, const MarkType& NameMark, HVString& Expanded)
{
    // The name is split at its first colon. With p bound to "u", "p:item" has Colon = 1: the left
    // 1 character is the prefix, the right 6 - 1 - 1 = 4 are "item", and the result is "u:item".
    const int Colon = FindColon(Name);
    if (Colon >= 0)
        Expanded = LookupNamespaceURI(Name.GetLeft(Colon), NameMark) + ":" + Name.GetRight(Name.GetLength() - Colon - 1);
    else if (DefaultNamespace.IsNotNull())
        Expanded = DefaultNamespace + ":" + Name;
    else
        Share(Expanded, Name);
}

void HVXML_ParserImp::ExpandAttributeName(const HVString& Name, const MarkType& NameMark, HVString& Expanded)
{
    // The default namespace does not apply to attributes.
    if (FindColon(Name) >= 0)
        ExpandElementName(Name, NameMark, Expanded);
    else
        Share(Expanded, Name);
}

// ---- Attribute values -----------------------------------------------------------------------

HVString HVXML_ParserImp::ReadAttributeValue()
{
    HVString Value;
    ReadAttributeValue(Value);
    return Value;
}

// Expects the position on the opening quote and leaves it behind the closing one. A value that
// lies in one run is copied directly; one with references, or one that crosses runs, goes through
// the slower loop below.
void HVXML_ParserImp::ReadAttributeValue(HVString& Value)
{
    if (not IsAtQuote())
        Input.ThrowErrorAt("A quote-delimited attribute value was expected.  Either single quotes ' or double quotes "
                           "\" can be used to delimit attribute values.",
                           MarkType());
    const char Quote = Input.GetCurrentChar();
    // Only a quote of the text that holds the opening one closes the value, never one from a replacement.
    const auto* ValueSource = Input.GetMark().SectionP->Source;
    Input.Advance();
    const MarkType Start = Input.GetMark();

    // The usual value, without references, read in place.
    if (Start.SectionP->Source == ValueSource)
    {
        const char* CharP = Start.CharP;
        const char* RunEnd = Input.GetRunEnd();
        while (CharP < RunEnd and *CharP != Quote and *CharP != '&' and *CharP != '<')
            ++CharP;
        // If the scan stopped for another reason, the position has not moved from Start, so the
        // general loop reads the value again from its beginning.
        if (CharP < RunEnd and *CharP == Quote)
        {
            AssignText(Value, Start.CharP, CharP);
            Input.MoveWithinRun(CharP);
            Input.Advance();
            return;
        }
    }

    for (;;)
    {
        if (Input.IsAtEnd())
            Input.ThrowUnexpectedEndOfFile();
        const char Ch = Input.GetCurrentChar();
        if (Ch == Quote and Input.GetMark().SectionP->Source == ValueSource)
            break;
        if (Ch == '&')
            ExpandReference(rpAttributeValue);
        else if (Ch == '<')   // a reference to 60 stands for the character, which is skipped as read
            Input.ThrowErrorAt("The less-than character '<' cannot appear in an XML attribute value.\n\nIf you "
                               "intended for a literal less-than character to appear in the value, use the &lt; "
                               "entity in place of the less-than character.",
                               MarkType());
        else
            Input.Advance();
    }
    // Taken while the position is still on the closing quote, which is thereby left out. The text
    // between the marks holds the replacements in place of the references.
    Value = Input.GetText(Start, Input.GetMark());
    Input.Advance();
}

// ---- Text --------------------------------------------------------------------------------------------------

void HVXML_ParserImp::ReportText(const MarkType& TextMark, bool HadCarriageReturn,
                                 HVXML_DTDElementValidationState& State)
{
    // An empty run (markup right after markup) is neither validated nor reported.
    const MarkType End = Input.GetMark();
    // The first test settles the common case by comparing pointers. The second covers marks in
    // different sections that may still denote the same position, as around a reference that
    // expands to nothing.
    if ((TextMark.SectionP == End.SectionP and TextMark.CharP == End.CharP) or
        HVAbstractTextStreamParser::IsAtMark(TextMark, End))
        return;
    // Within one section the text is contiguous and can be used directly; otherwise the stream has
    // to assemble it.
    if (TextMark.SectionP == End.SectionP)
    {
        // White space between the children of element-only content passes and is not reported: no string.
        if (State.IsElementContent() and IsAllWhitespace(TextMark.CharP, End.CharP))
            return;
        AssignText(TextInfo.Text, TextMark.CharP, End.CharP);
    }
    else
        TextInfo.Text = Input.GetText(TextMark, End);
    ReportTextRun(HadCarriageReturn, State, TextMark);
}

// Checks and reports the text that the caller has placed in TextInfo, for character data and CDATA
// sections alike. ErrorBase must mark the first character of that text, because the state's error
// offset is counted from it.
void HVXML_ParserImp::ReportTextRun(bool HadCarriageReturn, HVXML_DTDElementValidationState& State,
                                    const MarkType& ErrorBase)
{
    if (not State.ValidateText(TextInfo.Text))
    {
        MarkType Where = ErrorBase;
        HVAbstractTextStreamParser::MoveForward(Where, State.GetErrorOffset());
        Input.ThrowErrorAt(State.GetErrorMessage(), Where);
    }
    // White space between the children of element-only content is not reported.
    if (State.IsElementContent())
        return;
    // Done after validation, so that error offsets count the characters as they stand in the
    // input. In "ab", carriage return, line feed, "c", the last letter is at offset 4; with the
    // carriage return gone it would be at 3.
    if (HadCarriageReturn)
        TextInfo.Text = HVRemoveCarriageReturns(TextInfo.Text);
    Parser.Cust_ProcessText(TextInfo);
}

// Opening serves the errors about the section's extent, Start those about its text. Unlike an
// empty run between markup, an empty section is still passed on to validation.
void HVXML_ParserImp::ReadCDATASection(HVXML_DTDElementValidationState& State, const MarkType& Opening)
{
    const MarkType Start = Input.GetMark();
    TextInfo.Text =
        ReadUpTo("]]>", Opening, "The text \"]]>\", marking the close of an XML CDATA section, was not found.");
    RequireEndInEntityOf(Opening, "XML CDATA section");
    // ReadUpTo does not note carriage returns as ReadCharacterData does, so the text is searched
    // for one here.
    ReportTextRun(TextInfo.Text.FindIndexOfFirstOccurence('\r') >= 0, State, Start);
}

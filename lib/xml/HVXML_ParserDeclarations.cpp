// The markup declarations of the two DTD subsets: element types with their content models, attribute lists,
// general and parameter entities, comments, processing instructions and parameter-entity references, turned into
// declarations of the DTD model. The first declaration of a name wins.
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/xml/HVXML_ParserImp.h"

namespace {

HVString Quoted(const HVString& Text)
{
    return "\"" + Text + "\"";
}

} // namespace

// Names collected in the order read, each with where it stands, handed on as an iterator.
class HVXML_ParserImp::NameList
{
public:
    // Names and marks are filled in step, so one index serves both arrays.
    void Append(const HVString& Name, const MarkType& Mark)
    {
        Names[NumNames] = Name;
        Marks[NumNames++] = Mark;
    }
    HVReadOnlyIterator<HVString> GetIterator() const { return Names.GetReadOnlyIterator(NumNames); }

    // The index of the first name that repeats an earlier one, or -1.
    int FindRepeatedName() const
    {
        if (NumNames < 2)
            return -1;
        HVSet<HVString> Seen(NumNames);
        // For the names a, b, a the third insertion finds a already present, and the result is 2,
        // the index of the repeat and not of the first use.
        for (int i = 0; i < NumNames; ++i)
            if (Seen.InsertOrReplace(Names[i]))
                return i;
        return -1;
    }
    const HVString& GetName(int i) const { return Names[i]; }
    const MarkType& GetMark(int i) const { return Marks[i]; }

private:
    HVAutosizeArray<HVString> Names;
    HVAutosizeArray<MarkType> Marks;
    int NumNames = 0;
};

// Reads the rest of a "|"-separated list up to and including its ")"; the caller has already taken
// the "(". With AfterFirstItem the caller has also read the first item, so the loop starts at the
// separator: after "(#PCDATA" the text "|a|b)" yields a and b, and a bare ")" yields no names.
// Without it a name must come first, so an empty list is an error.
template <class MakeMessage>
void HVXML_ParserImp::ReadNameAlternatives(NameList& Names, bool AfterFirstItem, MakeMessage RepeatedNameMessage)
{
    for (bool NameFollows = not AfterFirstItem;; NameFollows = true)
    {
        if (NameFollows)
        {
            const MarkType NameMark = Input.GetMark();
            Names.Append(ReadName(), NameMark);
        }
        SkipWhitespace();
        SkipParameterEntityReferences();
        if (TestLiteral(")"))
            break;
        RequireLiteral("|");
        SkipWhitespace();
        SkipParameterEntityReferences();
    }
    // Repeats are looked for only once the list is complete, so a syntax error inside the list is
    // reported before a repeated name. The error points at the second occurrence.
    const int Repeated = Names.FindRepeatedName();
    if (Repeated >= 0)
        Input.ThrowErrorAt(RepeatedNameMessage(Quoted(Names.GetName(Repeated))), Names.GetMark(Repeated));
}

// ---- Subsets -----------------------------------------------------------------------------------------------

void HVXML_ParserImp::ReadInternalSubset()
{
    // Runs until the "]" that closes the subset, which it consumes. Reaching the end of the input
    // first is an error here, whereas for an external subset it is the normal finish.
    for (;;)
    {
        SkipWhitespace();
        if (TestLiteral("]"))
            return;
        if (ReadMarkupDeclaration())
            continue;
        if (IsAt('%'))
        {
            // The reference is expanded in the input itself, so the next round of the loop reads
            // the replacement as further declarations.
            ExpandParameterEntityReference();
            continue;
        }
        if (Input.IsAtEnd())
            Input.ThrowErrorAt("The closing square bracket \"]\" marking the end of the XML DTD internal subset was not "
                               "found.",
                               MarkType());
        Input.ThrowErrorAt("Unrecognized DTD markup declaration found.", MarkType());
    }
}

void HVXML_ParserImp::ReadExternalSubset()
{
    // Has to come first, because a text declaration is recognised only at the very start; it is
    // optional, so a subset without one reads on unchanged.
    ParseTextDeclaration();
    for (;;)
    {
        SkipWhitespace();
        // The marker stands after a subset spliced into a document.
        if (Input.IsAtEnd() or TestLiteral("EndExtSubset"))
            return;
        if (ReadMarkupDeclaration())
            continue;
        if (IsAt('%'))
        {
            ExpandParameterEntityReference();
            continue;
        }
        Input.ThrowErrorAt("Unrecognized DTD markup declaration found.", MarkType());
    }
}

// Reads one declaration, comment or processing instruction and returns true. False means that none
// of the openings matched and nothing was consumed, so the caller can go on to test for "%" or the
// end at the same position.
bool HVXML_ParserImp::ReadMarkupDeclaration()
{
    const MarkType Start = Input.GetMark();
    if (TestLiteral("<!ELEMENT"))
        ReadElementDeclaration();
    else if (TestLiteral("<!ATTLIST"))
        ReadAttributeListDeclaration();
    else if (TestLiteral("<!ENTITY"))
        ReadEntityDeclaration();
    else if (TestLiteral("<!NOTATION"))
        Input.ThrowErrorAt("XML NOTATION declarations are not supported.", Start);
    else if (TestLiteral("<!--"))
    {
        ReadComment(Start);
        return true;
    }
    else if (TestLiteral("<?"))
    {
        ReadProcessingInstruction(Start);
        return true;
    }
    else
        return false;
    // A declaration has to end in the entity in which it began. If "<!ELEMENT a EMPTY" came from a
    // parameter entity and the ">" from the text around it, the declaration is refused here.
    RequireEndInEntityOf(Start, "XML markup declaration");
    return true;
}

// ---- Element type declarations -----------------------------------------------------------------------------

void HVXML_ParserImp::ReadElementDeclaration()
{
    RequireWhitespace();
    SkipParameterEntityReferences();
    const MarkType NameMark = Input.GetMark();
    const HVString Name = ReadName();
    // A second declaration of an element type is an error, unlike a repeated entity declaration,
    // where the first one simply stays.
    if (DocumentTypeDefinition.HasDeclarations() and DocumentTypeDefinition.LookupElementDeclaration(Name))
        Input.ThrowErrorAt("The XML element type " + Quoted(Name) + " is declared more than once.", NameMark);
    RequireWhitespace();
    SkipParameterEntityReferences();
    ReadContentSpecification(Name);
    SkipWhitespace();
    RequireLiteral(">");
}

// Decides between EMPTY, ANY, mixed content and element content, and declares Name accordingly. In
// the two parenthesised forms the declaration is made only after the whole group has been read and
// checked, so a failure leaves the element type undeclared.
void HVXML_ParserImp::ReadContentSpecification(const HVString& Name)
{
    const MarkType Start = Input.GetMark();
    if (TestLiteral("EMPTY"))
    {
        DocumentTypeDefinition.DeclareElementEmpty(Name);
        return;
    }
    if (TestLiteral("ANY"))
    {
        DocumentTypeDefinition.DeclareElementAny(Name);
        return;
    }
    if (not IsAt('('))
        Input.ThrowErrorAt("Expected an element content specification: either EMPTY, ANY, Mixed, or Element Content.",
                           Start);
    // Looks past the parenthesis to tell mixed content from element content, then goes back to
    // Start, since both branches read the "(" themselves. Parameter-entity references are passed
    // on the way because "#PCDATA" may come from one.
    Input.Advance();
    SkipWhitespace();
    SkipParameterEntityReferences();
    const bool IsMixed = IsAt('#');
    Input.MoveToMark(Start);

    if (IsMixed)
    {
        RequireLiteral("(");
        SkipWhitespace();
        SkipParameterEntityReferences();
        RequireLiteral("#PCDATA");
        // A parameter entity may stand, or expand to nothing, before the closing parenthesis.
        NameList ChildNames;
        // Passes true because "#PCDATA" was the first item, so a "|" or the closing parenthesis
        // has to come next.
        ReadNameAlternatives(ChildNames, true, [&](const HVString& Child) {
            return "The XML element type " + Child + " is named more than once in the mixed content of the XML "
                                                     "element " + Quoted(Name) + ".";
        });
        RequireEndInEntityOf(Start, "group of an XML content specification");
        TestLiteral("*");   // taken when present, even after names not required
        DocumentTypeDefinition.DeclareElementMixed(Name, ChildNames.GetIterator());
        return;
    }

    // The model is built from the inside out, operands before the operation that joins them. For
    // (a,(b|c)*) the calls are AddElementName for a, b and c, MakeChoice(2), MakeZeroOrMore and
    // finally MakeSequence(2).
    HVXML_ElementContentModel Model;
    try
    {
        ReadContentParticle(Model, 0);
        Model.Finish();
    }
    catch (const HVException& Failure)
    {
        // A model too large to check is refused in the parser's form; errors of the text already are.
        if (Failure.GetTitle() != "XML content model too large")
            throw;
        // Start is the opening parenthesis of the outermost group, so the error points at the
        // content model as a whole.
        Input.ThrowErrorAt(Failure.GetMessage(), Start);
    }
    DocumentTypeDefinition.DeclareElementContent(Name, Model);
}

// Reads one particle, either a name or a parenthesised group, with its optional mark, and adds it
// to Model. Groups recurse; Depth is the number of groups around this particle, 0 for the
// outermost one.
void HVXML_ParserImp::ReadContentParticle(HVXML_ElementContentModel& Model, int Depth)
{
    SkipWhitespace();
    SkipParameterEntityReferences();
    // Taken after references are skipped, so that it lies in the entity holding the "(" itself;
    // the check after the closing parenthesis compares against it.
    const MarkType GroupMark = Input.GetMark();
    if (TestLiteral("("))
    {
        // Each nested group costs a level of recursion, so the limit keeps hostile or broken input
        // from exhausting the stack. Exactly MaximumGroupNesting levels are accepted: the
        // outermost group arrives with Depth 0, and the first one refused has Depth equal to the
        // limit.
        if (Depth >= MaximumGroupNesting)
            Input.ThrowErrorAt("The groups of this XML element content model are nested more than " +
                                   HVToString(MaximumGroupNesting, HVString()) + " levels deep.",
                               MarkType());
        long Count = 0;
        // Stays 0 until the first separator, which then fixes the kind of the group. In (a,b|c)
        // the connector is "," when the "|" is met, so the group is refused; mixing needs inner
        // parentheses, as in (a,(b|c)).
        char Connector = 0;
        for (;;)
        {
            SkipWhitespace();
            SkipParameterEntityReferences();
            ReadContentParticle(Model, Depth + 1);
            ++Count;
            SkipWhitespace();
            SkipParameterEntityReferences();
            if (TestLiteral(")"))
                break;
            // Has to precede the reading of the current character, as there is none at the end of
            // the input.
            if (Input.IsAtEnd())
                Input.ThrowUnexpectedEndOfFile();
            const char Ch = Input.GetCurrentChar();
            if (Ch == ',' and Connector == '|')
                Input.ThrowErrorAt("\"|\" expected.", MarkType());
            if (Ch == '|' and Connector == ',')
                Input.ThrowErrorAt("\",\" expected.", MarkType());
            if (Ch != ',' and Ch != '|')
                Input.ThrowErrorAt("\",\" or \"|\" expected.", MarkType());
            Connector = Ch;
            Input.Advance();
        }
        // Checked before the group is joined. Connector can be "|" only if another particle was
        // read after it, so MakeChoice gets a count of at least 2.
        RequireEndInEntityOf(GroupMark, "group of an XML content specification");
        // A single particle in parentheses is that particle.
        if (Connector == '|')
            Model.MakeChoice(Count);
        else if (Count > 1)
            Model.MakeSequence(Count);
    }
    else
        Model.AddElementName(ReadName());

    // A mark follows its particle directly.
    if (TestLiteral("?"))
        Model.MakeOptional();
    else if (TestLiteral("*"))
        Model.MakeZeroOrMore();
    else if (TestLiteral("+"))
        Model.MakeOneOrMore();
    else
    {
        // Looks ahead only to give a fitting message. Without this, the "*" in (a *) would come
        // back to the enclosing group and be reported as a missing "," or "|".
        SkipWhitespace();
        SkipParameterEntityReferences();
        if (IsAt('?') or IsAt('*') or IsAt('+'))
            Input.ThrowErrorAt("The marks \"?\", \"*\" and \"+\" of an XML content specification must follow their "
                               "element name or closing parenthesis directly, without whitespace.",
                               MarkType());
    }
}

// ---- Attribute-list declarations ---------------------------------------------------------------------------

void HVXML_ParserImp::ReadAttributeListDeclaration()
{
    // Reads the element name and then attribute definitions until ">", so a list without any
    // definition is accepted. Element is kept up to date by each definition for the checks of the
    // next one.
    SkipWhitespace();
    SkipParameterEntityReferences();
    const MarkType NameMark = Input.GetMark();
    const HVString ElementName = ReadName();
    // The element must be declared first, in the combined order of both subsets.
    const HVXML_DTDElementDeclaration* Element = DocumentTypeDefinition.LookupElementDeclaration(ElementName);
    if (not Element)
        Input.ThrowErrorAt(Quoted(ElementName) + " is not a recognized XML element type.", NameMark);
    SkipWhitespace();
    SkipParameterEntityReferences();
    while (not TestLiteral(">"))
    {
        ReadAttributeDefinition(ElementName, Element);
        SkipWhitespace();
        SkipParameterEntityReferences();
    }
}

// Reads name, type and default in that order and adds the attribute only when all three are good.
// Element is passed by reference because adding can leave the element type with a different
// declaration object, and the next definition must look for an existing ID attribute in that one.
void HVXML_ParserImp::ReadAttributeDefinition(const HVString& ElementName, const HVXML_DTDElementDeclaration*& Element)
{
    SkipWhitespace();
    SkipParameterEntityReferences();
    const MarkType NameMark = Input.GetMark();
    HVXML_DTDAttributeDeclaration Declaration(ReadName());
    ReadAttributeType(Declaration);
    ReadAttributeDefault(Declaration);

    // An element type has at most one ID attribute; a second declaration of the same attribute changes nothing.
    if (Declaration.GetType() == atID and Element->GetIdAttributeName().IsNotNull() and
        not Element->LookupAttributeDeclaration(Declaration.GetName()))
        Input.ThrowErrorAt("The XML element type " + Quoted(ElementName) + " already has the ID attribute " +
                               Quoted(Element->GetIdAttributeName()) + "; an element type can have only one.",
                           NameMark);
    // Adding may copy the element's declaration, which then holds its attributes.
    Element = DocumentTypeDefinition.AddAttributeDeclaration(ElementName, Declaration);
}

// The longer keywords are tested before those they begin with: IDREFS, then IDREF, then ID, and
// NMTOKENS before NMTOKEN. Testing ID first would match the start of IDREFS and leave "REFS" to be
// misread as the default.
void HVXML_ParserImp::ReadAttributeType(HVXML_DTDAttributeDeclaration& Declaration)
{
    SkipWhitespace();
    SkipParameterEntityReferences();
    bool IsEnumeration = false;
    bool IsNotation = false;
    if (TestLiteral("CDATA"))
        Declaration.SetTypeCDATA();
    else if (TestLiteral("("))
        IsEnumeration = true;
    else if (TestLiteral("NOTATION"))
        IsNotation = true;
    else if (TestLiteral("IDREFS"))
        Declaration.SetTypeIDREFS();
    else if (TestLiteral("IDREF"))
        Declaration.SetTypeIDREF();
    else if (TestLiteral("ID"))
        Declaration.SetTypeID();
    else if (TestLiteral("ENTITY"))
        Declaration.SetTypeENTITY();
    else if (TestLiteral("ENTITIES"))
        Declaration.SetTypeENTITIES();
    else if (TestLiteral("NMTOKENS"))
        Declaration.SetTypeNMTOKENS();
    else if (TestLiteral("NMTOKEN"))
        Declaration.SetTypeNMTOKEN();
    else
        Input.ThrowErrorAt("Attribute type specification expected: either CDATA, NOTATION, ID, IDREF, IDREFS, ENTITY, "
                           "ENTITIES, NMTOKEN, NMTOKENS, or an enumeration.",
                           MarkType());

    if (IsEnumeration or IsNotation)
    {
        SkipWhitespace();
        SkipParameterEntityReferences();
        // An enumeration's "(" was already consumed as its opening token, while a notation type
        // still has its own to come after the keyword.
        if (IsNotation)
        {
            RequireLiteral("(");
            SkipWhitespace();
        }
        NameList Values;
        ReadNameAlternatives(Values, false, [&](const HVString& Value) {
            return "The value " + Value + " is listed more than once in the declaration of the XML attribute " +
                   Quoted(Declaration.GetName()) + ".";
        });
        // The type is set only after the list has been read in full and found free of repeats.
        if (IsNotation)
            Declaration.SetTypeNotation(Values.GetIterator());
        else
            Declaration.SetTypeEnumeration(Values.GetIterator());
    }
}

// Reads the default and checks it against the attribute's type, so ReadAttributeType must have run
// before. DefaultMark locates errors in the form of the default, ValueMark errors in the value
// itself.
void HVXML_ParserImp::ReadAttributeDefault(HVXML_DTDAttributeDeclaration& Declaration)
{
    SkipWhitespace();
    SkipParameterEntityReferences();
    const MarkType DefaultMark = Input.GetMark();
    MarkType ValueMark;
    if (TestLiteral("#"))
    {
        const bool Required = TestLiteral("REQUIRED");
        if (Required or TestLiteral("IMPLIED"))
        {
            if (Required)
                Declaration.SetDefaultRequired();
            else
                Declaration.SetDefaultImplied();
            // Looks for a value that may not be there. Otherwise the quote in #IMPLIED "x" would
            // be taken for the start of the next attribute definition and reported as a bad name.
            SkipWhitespace();
            SkipParameterEntityReferences();
            if (IsAtQuote())
                Input.ThrowErrorAt("A default attribute value cannot be supplied for attributes that are declared to "
                                   "be #REQUIRED or #IMPLIED.",
                                   MarkType());
        }
        else if (TestLiteral("FIXED"))
        {
            RequireWhitespace();
            SkipParameterEntityReferences();
            ValueMark = Input.GetMark();
            Declaration.SetDefaultFixed(ReadAttributeValue());
        }
        else
            Input.ThrowErrorAt("Expected a attribute default declaration type: either #REQUIRED, #IMPLIED, or #FIXED.",
                               DefaultMark);
    }
    else if (IsAtQuote())
    {
        ValueMark = Input.GetMark();
        Declaration.SetDefaultValue(ReadAttributeValue());
    }
    else
        Input.ThrowErrorAt("An attribute default declaration was expected: either #REQUIRED, #IMPLIED, #FIXED, or a "
                           "quote-delimited default value.",
                           DefaultMark);

    // Comes before the check of the value, so an ID attribute with a default is told that it can
    // have none, whatever the value is.
    if (Declaration.GetType() == atID and Declaration.HasDefaultValue())
        Input.ThrowErrorAt("ID attributes must be declared as either #REQUIRED or #IMPLIED.  They cannot have a default "
                           "value.",
                           DefaultMark);
    if (Declaration.HasDefaultValue() and not Declaration.IsLegalDefaultValue())
        Input.ThrowErrorAt(Declaration.GetValidationErrorMessage(), ValueMark);
}

// ---- Entity declarations -----------------------------------------------------------------------------------

void HVXML_ParserImp::ReadEntityDeclaration()
{
    // Only whitespace is skipped at this point, because a "%" here marks the declaration of a
    // parameter entity and does not begin a reference.
    RequireWhitespace();
    const bool IsParameterEntity = TestLiteral("%");
    if (IsParameterEntity)
    {
        RequireWhitespace();
        SkipParameterEntityReferences();
    }
    const HVString Name = ReadName();
    RequireWhitespace();
    SkipParameterEntityReferences();

    HVString SystemLiteral;
    MarkType LiteralMark;
    // Returns false when no external identifier stands here, and the entity must then have a
    // quoted value.
    if (ReadExternalIdentifier(SystemLiteral, LiteralMark))
    {
        // The base URIs that apply at this declaration are handed over with the reference, because
        // a relative one depends on where it was declared.
        const HVURI SystemURI(SystemLiteral, 0);
        if (IsParameterEntity)
            DocumentTypeDefinition.DeclareExternalParameterEntity(Name, SystemURI, GetBaseURIIterator());
        else
            DocumentTypeDefinition.DeclareExternalEntity(Name, SystemURI, GetBaseURIIterator());
    }
    else if (IsParameterEntity)
    {
        // Collects what happens to references while the value is read. If any were lost, the name
        // is recorded, but only when this is its first declaration. That test has to run before
        // the entity is declared below, since afterwards the name would always be found.
        ParameterEntityValueStruct Value{Name};
        const HVString Text = ReadEntityValue(&Value);
        // The first declaration of a name is the one that stays.
        if (Value.LostReferences and not DocumentTypeDefinition.FindParameterEntity(Name))
            ValuesMissingLostNames.insert(Name);
        DocumentTypeDefinition.DeclareInternalParameterEntity(Name, Text);
    }
    else
        DocumentTypeDefinition.DeclareInternalEntity(Name, ReadEntityValue(nullptr));
    SkipWhitespace();
    RequireLiteral(">");
}

// Reads a quoted entity value and returns it without its quotes. References are expanded in the
// input while scanning, and the text between the two marks is then taken as the value: with p
// standing for b, "a%p;c" gives abc. ParameterEntityValue is null for a general entity.
HVString HVXML_ParserImp::ReadEntityValue(ParameterEntityValueStruct* ParameterEntityValue)
{
    if (not IsAtQuote())
        ThrowQuoteExpected();
    const char Quote = Input.GetCurrentChar();
    // A quote from a parameter entity's replacement does not close the literal.
    const auto* ValueSource = Input.GetMark().SectionP->Source;
    Input.Advance();
    const MarkType Start = Input.GetMark();
    for (;;)
    {
        if (Input.IsAtEnd())
            ThrowMissingClosingQuote(Quote, Start);
        const char Ch = Input.GetCurrentChar();
        if (Ch == Quote and Input.GetMark().SectionP->Source == ValueSource)
            break;
        // The position is not advanced after an expansion; scanning goes on from where the
        // expansion leaves it, so replacement text is itself searched for references.
        if (Ch == '%')
        {
            ExpandParameterEntityReference(ParameterEntityValue);
            continue;
        }
        if (Ch == '&')
        {
            ExpandReference(rpEntityValue);
            continue;
        }
        Input.Advance();
    }
    // The text is taken while the position is still on the closing quote, which keeps the quote
    // out of the value; only then is it passed over.
    HVString Value = Input.GetText(Start, Input.GetMark());
    Input.Advance();
    return Value;
}

/*
 * Runs the XML parser over whole documents and compares what it reports. A recording subclass
 * turns the parser's callbacks into one string of short events, so a test can state the result of
 * a document in a single line; refused documents yield the message with line, column and activity.
 * The first part parses text from memory. A fixture with a scratch folder serves the tests whose
 * documents, subsets and entities are files. Many messages and positions are compared literally,
 * so rewording a message or changing a test document by one character can fail a test.
 */
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/core/HV_URI.h"
#include "lib/xml/HVXML_DocumentTypeDefinitionParser.h"
#include "lib/xml/HVXML_Parser.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records every event as a short line.
class RecordingParser : public HVXML_Parser
{
public:
    using HVXML_Parser::HVXML_Parser;

    // A declaration without an encoding leaves a space at the end of the event, as in "xml 1.0 ",
    // which the expected strings below include.
    void Cust_ProcessXMLDeclaration(const XMLDeclInfoStruct& Info) override
    {
        Add("xml " + Info.Version + " " + Info.Encoding + (Info.Standalone ? " standalone" : ""));
    }
    void Cust_ProcessElementBegin(const ElementBeginInfoStruct& Info) override
    {
        // A null ID means that the element has none, and the event then stays without the " #"
        // part.
        Add("<" + Info.ExpandedName + (Info.IdValue.IsNull() ? HVString() : " #" + Info.IdValue));
    }
    void Cust_ProcessElementEnd(const ElementEndInfoStruct& Info) override { Add(">" + Info.ExpandedName); }
    void Cust_ProcessText(const TextInfoStruct& Info) override { Add("'" + Info.Text + "'"); }
    void Cust_ProcessAttribute(const AttributeInfoStruct& Info) override
    {
        Add("@" + Info.ExpandedName + "=" + Info.Value);
    }
    void Cust_ProcessNamespace(const NamespaceInfoStruct& Info) override { Add("ns " + Info.Prefix + "=" + Info.URI); }
    void Cust_ProcessProcessingInstruction(const ProcessingInstructionInfoStruct& Info) override
    {
        Add("?" + Info.Target + " " + Info.Data);
    }
    void Cust_ProcessComment(const CommentInfoStruct& Info) override { Add("!" + Info.Text); }
    void Cust_ProcessDocumentTypeDefinition(const HVXML_DocumentTypeDefinition& DTD) override
    {
        // Reported also for documents without a DOCTYPE. It comes after the prolog and before the
        // first element, and tells whether declarations are in force.
        Add(DTD.HasDeclarations() ? "dtd" : "no dtd");
    }

    // All events so far, separated by "|". Read it after parsing; when parsing throws, the events
    // up to the error remain but the helpers below report the error instead.
    std::string Events;

private:
    // Goes through a C string, so an event would be cut at a zero byte.
    void Add(const HVString& Event) { Events += (Events.empty() ? "" : "|") + std::string(Event.GetChars()); }
};

// The events of an accepted document, or "error: " and the message of the refusal.
std::string Events(const std::string& Text)
{
    RecordingParser Parser(HVString(Text.c_str()), HVString());
    try
    {
        // Each call uses a parser of its own; nothing carries over from one document to the next.
        Parser.Parse();
        return Parser.Events;
    }
    catch (const HVException& Error)
    {
        return "error: " + std::string(Error.GetMessage().GetChars());
    }
}

// The whole message of the refusal; empty when the document is accepted.
std::string ErrorOf(const std::string& Text)
{
    // Searching backward from position 0 tests just the start of the string, so a document whose
    // text happens to contain "error: " is not taken for a refusal. The 7 characters cut off are
    // the length of that prefix.
    const std::string Result = Events(Text);
    return Result.rfind("error: ", 0) == 0 ? Result.substr(7) : std::string();
}

bool Contains(const std::string& Text, const std::string& Part)
{
    // An empty part is contained in any text, so callers whose tables use an empty message for
    // "accepted" must test for that case first.
    return Text.find(Part) != std::string::npos;
}

// A DTD that uses every kind of declaration the parser reads.
const std::string EveryKindDTD =
    "<!DOCTYPE doc [\n"
    "<!ENTITY % inline 'b | i'>\n"
    "<!ELEMENT doc (head, body?, (item | note)*, tail+)>\n"
    "<!ELEMENT head EMPTY>\n"
    "<!ELEMENT body ANY>\n"
    "<!ELEMENT item (#PCDATA | %inline;)*>\n"
    "<!ELEMENT b (#PCDATA)>\n"
    "<!ELEMENT i (#PCDATA)>\n"
    "<!ELEMENT note (#PCDATA)>\n"
    "<!ELEMENT tail EMPTY>\n"
    "<!ATTLIST head id ID #REQUIRED ref IDREF #IMPLIED refs IDREFS #IMPLIED kind (a | b) 'a'\n"
    "               version CDATA #FIXED '1' pic ENTITY #IMPLIED pics ENTITIES #IMPLIED\n"
    "               tok NMTOKEN #IMPLIED toks NMTOKENS #IMPLIED fmt NOTATION (gif | png) #IMPLIED>\n"
    "<!ENTITY who 'World'>\n"
    "<!ENTITY p 'P'>\n"
    "<!ENTITY q 'Q'>\n"
    "]>\n";

std::string WithEveryKindDTD(const std::string& Content)
{
    // The content is placed on the line after the declarations, directly behind the start tag of
    // doc.
    return EveryKindDTD + "<doc>" + Content + "</doc>";
}

HVFileName WriteDocument(const std::string& Name, const std::string& Text)
{
    // The name is relative, so the file lands in the current folder. Use it from tests of the
    // fixture below, which makes that the scratch folder.
    HVWriteFileContents(HVString(Text.c_str()), Name.c_str());
    return HVFileName(Name.c_str());
}

// Documents with external parts, written by name into a scratch folder of the test's own, made the current folder
// while the test runs, so that the names the documents refer to each other by, and the messages, stay short.
class HVXML_ParserFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char Temp[MAX_PATH];
        GetTempPathA(MAX_PATH, Temp);
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        Folder = std::string(Temp) + "hv_xml_parser_" + std::to_string(GetCurrentProcessId()) + "\\";
        // Removes what an earlier run with the same process id may have left behind; creating a
        // folder that exists would fail.
        RemoveFolder(Folder);
        // A fatal check: without the folder the test must not go on and write its files elsewhere.
        ASSERT_TRUE(CreateDirectoryA(Folder.c_str(), nullptr)) << Folder;
        HVSetCurrentDirectory(Folder.c_str());
    }
    void TearDown() override
    {
        // Has to come before the removal, since Windows does not delete a folder that is a
        // process's current one.
        HVSetCurrentDirectory(Original);
        RemoveFolder(Folder);
    }

private:
    // Taken when the fixture object is made, which is before SetUp changes the folder.
    const HVString Original = HVGetCurrentDirectory();
    std::string Folder;
};

} // namespace

TEST(HVXML_Parser, ValidDocumentsAgainstEveryKindOfDeclaration)
{
    // Attributes that the tag leaves out are added from their declarations: kind with its default
    // a and version with its fixed value 1. They follow the attributes that were written. The
    // #IMPLIED ones have no default and give no event.
    EXPECT_EQ("dtd|<doc|<head #h|@id=h|@kind=a|@version=1|>head|<tail|>tail|>doc",
              Events(WithEveryKindDTD("<head id='h'/><tail/>")));
    // One document that uses all the declarations. Values of the list types are trimmed and their
    // inner spaces reduced to one, so ' h  h ' is reported as "h h" and ' a  b ' as "a b". The
    // body is declared as ANY and accepts even an undeclared element with an undeclared attribute.
    const std::string Full = Events(WithEveryKindDTD(
        "<head id=' h ' kind='b' version='1' ref='h' refs=' h  h ' pic='p' pics='p q' tok='x-1' toks=' a  b ' "
        "fmt='png'/>\n"
        "<body>any <b>text</b><undefinedThing x='1'/></body><item>t<b>x</b><i>y</i>&who;</item><note/>"
        "<tail/><tail></tail>"));
    // Attributes given in the tag come in the order of the tag, not in that of the declarations.
    // All the defaults are overridden here, so nothing is added at the end.
    EXPECT_TRUE(Contains(Full, "<head #h|@id=h|@kind=b|@version=1|@ref=h|@refs=h h|@pic=p|@pics=p q|@tok=x-1|"
                               "@toks=a b|@fmt=png|>head"))
        << Full;
    // The parameter entity in the declaration of item has to be expanded for b and i to be allowed
    // there. The entity's text arrives as a text event between the children.
    EXPECT_TRUE(Contains(Full, "<item|'t'|<b|'x'|>b|<i|'y'|>i|'World'|>item")) << Full;
    // White space between the children of element content is not reported.
    EXPECT_FALSE(Contains(Full, "'\n'")) << Full;
}

TEST(HVXML_Parser, InvalidDocumentsAreRefusedWithTheDeclarationsMessage)
{
    struct Case
    {
        const char* Content;
        // Part of the expected message; an empty string means that the document is accepted.
        const char* Message;
    };
    // The rows vary a valid document by one fault. In the second, body stands where the model asks
    // for head; in the third the end tag comes while tail is still missing. For an EMPTY element a
    // single space between the tags is already content, whereas two tags side by side are not.
    const Case Cases[] = {
        {"<head/><tail/>", "The XML attribute \"id\" is required, and must appear in every \"head\" element."},
        {"<body/><head id='h'/><tail/>", "The XML element \"body\" cannot appear at this location."},
        {"<head id='h'/>", "Additional XML elements expected before the close of element \"doc\"."},
        {"<head id='h'/>x<tail/>", "cannot contain any text other than whitespace characters"},
        {"<head id='h'></head><tail/>", ""},   // accepted: nothing between the tags
        {"<head id='h'> </head><tail/>", "The XML element \"head\" cannot contain any content."},
        {"<head id='h'/><item><note/></item><tail/>",
         "The XML element \"note\" cannot appear in the content of the XML element \"item\"."},
        {"<head id='h' kind='c'/><tail/>", "The value of \"kind\" must be one of the following: \"a\", \"b\"."},
        {"<head id='h' version='2'/><tail/>", "is declared as #FIXED, and must always have the value of \"1\"."},
        {"<head id='h' tok='a b'/><tail/>", "must be an XML Nmtoken."},
        {"<head id='1h'/><tail/>", "must be an XML Name."},
        {"<head id='h' id='i'/><tail/>", "The attribute \"id\" is defined more than once in the same XML element."},
        {"<head id='h' other='1'/><tail/>", "\"other\" is not a recognized attribute name for the XML element \"head\"."},
        {"<head id='h'/><zzz/><tail/>", "\"zzz\" is not a recognized XML element type."},
        {"<head id='h'/><note>&nobody;</note><tail/>", "The XML entity \"&nobody;\" is not defined."},
        {"<head id='h'/><tail/></tail>", "does not match the type of the corresponding start tag"},
    };
    for (const Case& Each : Cases)
    {
        const std::string Error = ErrorOf(WithEveryKindDTD(Each.Content));
        // The two outcomes need separate checks: an empty message is contained in any error, so
        // the second check alone would pass for a document that was wrongly refused.
        if (*Each.Message == 0)
            EXPECT_EQ("", Error) << Each.Content;
        else
            EXPECT_TRUE(Contains(Error, Each.Message)) << Each.Content << "\n" << Error;
    }
    // The document element has to carry the name given in the DOCTYPE, whatever elements are
    // declared.
    EXPECT_TRUE(Contains(ErrorOf(EveryKindDTD + "<root/>"), "The XML document type definition name, \"doc\", does "
                                                             "not match the element type, \"root\""));
}

TEST(HVXML_Parser, MarkupDeclarationErrors)
{
    struct Case
    {
        // Placed between the square brackets of a DOCTYPE for a; the document behind it is just an
        // empty a.
        const char* Subset;
        const char* Message;
    };
    // Order matters in several rows. An attribute list must come after its element, and the
    // element b in front makes sure that the DTD has declarations, without which the attributes of
    // an unknown element would be accepted. An undeclared parameter entity is refused after the
    // first declaration but vanishes before it, as the last row shows.
    const Case Cases[] = {
        {"<!ELEMENT b EMPTY><!ATTLIST a x CDATA #IMPLIED><!ELEMENT a EMPTY>", "\"a\" is not a recognized XML element type."},
        {"<!ELEMENT a (b, c | d)>", "\",\" expected."},
        {"<!ELEMENT a (b | c, d)>", "\"|\" expected."},
        {"<!ELEMENT a (b c)>", "\",\" or \"|\" expected."},
        {"<!ELEMENT a EMPTIES>", "Expected an element content specification"},
        {"<!ELEMENT a EMPTY><!ATTLIST a x STRING #IMPLIED>", "Attribute type specification expected"},
        {"<!ELEMENT a EMPTY><!ATTLIST a x CDATA #DEFAULT>", "Expected a attribute default declaration type"},
        {"<!ELEMENT a EMPTY><!ATTLIST a x CDATA #IMPLIED 'v'>", "A default attribute value cannot be supplied"},
        {"<!ELEMENT a EMPTY><!ATTLIST a x ID 'v'>", "ID attributes must be declared as either #REQUIRED or #IMPLIED."},
        {"<!ELEMENT a EMPTY><!NOTATION n SYSTEM 'n'>", "NOTATION declarations are not supported."},
        {"<!ELEMENT a EMPTY><![INCLUDE[<!ELEMENT b EMPTY>]]>", "Unrecognized DTD markup declaration found."},
        {"<!ELEMENT a EMPTY><!ENTITY e SYSTEM 'e.gif' NDATA gif>", "The literal text \">\" was expected."},
        {"<!ELEMENT a EMPTY>%undeclared;", "The XML parameter entity \"%undeclared;\" is not defined."},
        {"<!ELEMENT a EMPTY", "The literal text \">\" was expected."},
        {"<!ELEMENT a EMPTY>", ""},
        // Later declarations of an entity change nothing; an undeclared parameter entity vanishes while nothing
        // is declared.
        {"%nothing;<!ELEMENT a EMPTY><!ENTITY e 'x'><!ENTITY e 'y'>", ""},
    };
    for (const Case& Each : Cases)
    {
        // Declaring a in most rows keeps the document itself valid, so that the message found
        // comes from the subset.
        const std::string Error = ErrorOf("<!DOCTYPE a [" + std::string(Each.Subset) + "]><a/>");
        if (*Each.Message == 0)
            EXPECT_EQ("", Error) << Each.Subset;
        else
            EXPECT_TRUE(Contains(Error, Each.Message)) << Each.Subset << "\n" << Error;
    }
    EXPECT_TRUE(Contains(ErrorOf("<!DOCTYPE a [<!ELEMENT a EMPTY>"), "The closing square bracket \"]\""));
}

// The first case in steps: declaring c replaces &#38; by "&", which leaves "[&b;&#60;y]" as the
// stored text. Using c then expands &b; to x and &#60; to a '<' that is plain text. The result is
// "[x<y]", and no tag is started.
TEST(HVXML_Parser, EntityValuesAndParameterEntities)
{
    // A general reference stays in the value until the entity is used; a character reference is replaced at once
    // and its byte is plain text, so the reference to 38 followed by "#60;" stores a reference to 60.
    EXPECT_EQ("dtd|<a|'[x<y]'|>a",
              Events("<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY b 'x'><!ENTITY c '[&b;&#38;#60;y]'>]><a>&c;</a>"));
    // A parameter entity whose text holds a double quote inside a double-quoted value.
    EXPECT_EQ("dtd|<a|'say \"hi\"'|>a",
              Events("<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY % q '\"hi\"'><!ENTITY s \"say %q;\">]><a>&s;</a>"));
    // Parameter entities between and inside declarations.
    EXPECT_EQ("dtd|<a|<b|>b|<b|>b|>a",
              Events("<!DOCTYPE a [<!ENTITY % b 'b'><!ENTITY % decl '<!ELEMENT b EMPTY>'>%decl;"
                     "<!ELEMENT a (%b;)*>]><a><b/><b/></a>"));
    // Markup in an entity's replacement text is parsed; predefined entities stay text.
    EXPECT_EQ("dtd|<a|<b|>b|'<b>'|>a",
              Events("<!DOCTYPE a [<!ELEMENT a ANY><!ELEMENT b EMPTY><!ENTITY e '<b/>'>]><a>&e;&lt;b&gt;</a>"));
}

TEST(HVXML_Parser, EventsInDocumentOrder)
{
    // The comment and the processing instruction of the prolog come before the DTD event, those
    // behind the root element after its end. Line breaks outside the root element give no events.
    // A CDATA section is a text event of its own, so x and y<z are not joined.
    EXPECT_EQ("xml 1.0 UTF-8 standalone|!c|?pi data|no dtd|<a|'x'|'y<z'|>a|?after |!end",
              Events("<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\n<!--c--><?pi data?>"
                     "<a>x<![CDATA[y<z]]></a><?after?>\n<!--end-->\n"));
    // Namespace declarations follow the attributes; the default namespace comes last and does not apply to
    // attributes.
    EXPECT_EQ("dtd|<u:a|@b=1|@v:c=2|ns p=v|ns =u|<u:x|>u:x|<v:y|>v:y|>u:a",
              Events("<!DOCTYPE a [<!ELEMENT a ANY><!ELEMENT x EMPTY><!ELEMENT p:y EMPTY>"
                     "<!ATTLIST a b CDATA #IMPLIED xmlns CDATA #IMPLIED xmlns:p CDATA #IMPLIED p:c CDATA #IMPLIED>]>"
                     "<a b='1' xmlns='u' xmlns:p='v' p:c='2'><x/><p:y/></a>"));
    EXPECT_TRUE(Contains(ErrorOf("<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a xml:lang CDATA #IMPLIED>]><a xml:lang='en'/>"),
                         "The XML namespace \"xml\" has not been declared."));
    // Carriage returns leave text; a carriage-return reference stays.
    EXPECT_EQ("no dtd|<a|'x\nyz'|>a", Events("<a>x\r\ny\rz</a>"));
    // The line end rule applies to bytes of the document. A character given by reference has been
    // put there on purpose and is kept.
    EXPECT_EQ("no dtd|<a|'a\rb'|>a", Events("<a>a&#13;b</a>"));
    // In a document without declarations every attribute is refused and undeclared entities vanish.
    EXPECT_TRUE(Contains(ErrorOf("<a b='1'/>"), "\"b\" is not a recognized attribute name"));
    // The vanished entity leaves no gap: x and y arrive as one text event.
    EXPECT_EQ("no dtd|<a|'xy'|>a", Events("<a>x&nothing;y</a>"));
}

TEST(HVXML_Parser, WellFormednessErrors)
{
    struct Case
    {
        const char* Text;
        const char* Message;
    };
    // Each message is only a part of what the parser reports, which also has the position. In the
    // second row the first byte-order mark is skipped and the second remains, so the root element
    // is not found where it should start. An XML declaration is refused even after a single space.
    const Case Cases[] = {
        {"", "Missing XML document root element"},
        // A byte-order mark may start a document only once, at its very start.
        {"\xEF\xBB\xBF\xEF\xBB\xBF<a/>", "Missing XML document root element"},
        {" \xEF\xBB\xBF<a/>", "Missing XML document root element"},
        {" <?xml version='1.0'?><a/>", "An XML Declaration can only appear at the start of an XML document."},
        {"<?xml version='1.0' standalone='maybe'?><a/>", "Standalone must have a value of either \"yes\" or \"no\"."},
        {"<a><!-- x -- y --></a>", "The literal text \">\" was expected."},
        {"<a><!-- x </a>", "The closing \"-->\" on an XML comment was not found."},
        {"<a><?pi x </a>", "The closing \"?>\" on an XML processing instruction was not found."},
        {"<a><![CDATA[x</a>", "The text \"]]>\", marking the close of an XML CDATA section, was not found."},
        {"<a>x ]]> y</a>", "The text \"]]>\" can only mark the close of an XML CDATA section"},
        {"<a><!DOCTYPE></a>", "Unexpected character 'D'."},
        {"<a>< b</a>", "The greater-than character '<' can only be used to denote the start of XML markup."},
        {"<a>x & y</a>", "The name of an XML entity was expected."},
        {"<a>&amp</a>", "A semicolon character ';' denoting the end of an XML entity was expected."},
        {"<a b=1/>", "A quote-delimited attribute value was expected."},
        {"<a>text", "Unexpected end of file"},
        {"<a/ >", "Text marking the end of an XML element tag was expected"},
        {"<!DOCTYPE a SYSTEM 'x.dtd><a/>", "The closing single-quote (') single-quote (')-delimited string was missing."},
    };
    for (const Case& Each : Cases)
        EXPECT_TRUE(Contains(ErrorOf(Each.Text), Each.Message)) << Each.Text << "\n" << ErrorOf(Each.Text);
}

namespace {

// An element with two attributes, and an element with attributes of every type that refers to other things.
const std::string AttributesSubset = "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a x CDATA #IMPLIED y CDATA #IMPLIED>";
// The subset without its end lets a case add declarations of its own before closing it. The
// expected columns count these characters: this string is 79 long, so the document behind it
// starts at column 80. Any edit here moves the columns in the table below.
const std::string AttributesDTD = AttributesSubset + "]>";
const std::string ReferencesDTD = "<!DOCTYPE a [<!ELEMENT a ANY><!ATTLIST a id ID #IMPLIED ref IDREF #IMPLIED refs IDREFS "
                                  "#IMPLIED pic ENTITY #IMPLIED pics ENTITIES #IMPLIED><!ENTITY p 'P'>]>";

} // namespace

TEST(HVXML_Parser, RefusesWhatTheDialectForbids)
{
    // What the parser calls its activity when it reads from memory and is given no description.
    // Errors inside an entity name that entity instead.
    const char* const Internal = "parsing internal XML data";
    struct Case
    {
        const char* Fault;
        // A string object, because many rows put their document together from the shared prologs
        // above.
        std::string Document;
        const char* Message;
        int Line;
        int Column;
        const char* Activity;
    };
    // Positions count from 1 and point at the spot of the fault: behind the 79 characters of the
    // prolog, the missing space in <a x='1'y='2'/> is noticed at the y, column 88. When the fault
    // lies in an entity's replacement text, line and column count within that text. The end tag
    // "</r>" of entity c is thus reported at column 3, where its name starts.
    const Case Cases[] = {
        {"whitespace between attributes",
         AttributesDTD + "<a x='1'y='2'/>",
         "A sequence of one or more whitespace characters", 1, 88, Internal},
        {"whitespace in the XML declaration",
         "<?xml version='1.0'standalone='yes'?><a/>",
         "A sequence of one or more whitespace characters", 1, 20, Internal},
        {"whitespace before a system literal",
         "<!DOCTYPE a SYSTEM'a.dtd'><a/>",
         "A sequence of one or more whitespace characters", 1, 19, Internal},
        {"text after the root element",
         "<a/>\ntext",
         "Only comments, processing instructions and whitespace can follow", 2, 1, Internal},
        {"markup after the root element",
         "<a></a><!--c--><b/>",
         "Only comments, processing instructions and whitespace can follow", 1, 16, Internal},
        {"'<' from an entity in an attribute value",
         AttributesSubset + "<!ENTITY e '&#60;'>]><a x='&e;'/>",
         "The less-than character '<' cannot appear in an XML attribute value.", 1, 1, "parsing XML internal entity e"},
        {"'<' written in an attribute value",
         AttributesDTD + "<a x='a<b'/>",
         "The less-than character '<' cannot appear in an XML attribute value.", 1, 87, Internal},
        {"start tag of an entity ended outside it",
         "<!DOCTYPE d [<!ELEMENT d ANY><!ELEMENT r EMPTY><!ENTITY s '<r'>]><d>&s;/></d>",
         "The XML start tag that starts here does not end in the same entity.", 1, 1, "parsing XML internal entity s"},
        {"end tag in another entity than its start tag",
         "<!DOCTYPE d [<!ELEMENT d ANY><!ELEMENT r EMPTY><!ENTITY o '<r>'><!ENTITY c '</r>'>]><d>&o;&c;</d>",
         "The end tag of the XML element \"r\" is not in the entity that holds its start tag.",
         1, 3, "parsing XML internal entity c"},
        {"end tag outside the entity of its start tag",
         "<!DOCTYPE d [<!ELEMENT d ANY><!ELEMENT r EMPTY><!ENTITY o '<r>'>]><d>&o;</r></d>",
         "The end tag of the XML element \"r\" is not in the entity that holds its start tag.", 1, 75, Internal},
        {"parameter entity referring to itself in its value",
         "<!DOCTYPE a [<!ENTITY % p '%p;'><!ELEMENT a EMPTY>]><a/>",
         "The XML parameter entity \"%p;\" refers to itself, directly or through other entities.", 1, 28, Internal},
        // The first declaration loses its reference to %q; while nothing is declared; %q; then refers back to it,
        // directly or through another value.
        {"parameter entity referring to itself through a value that lost its reference",
         "<!DOCTYPE a [<!ENTITY % p '%q;'><!ENTITY % q '%p;'><!ELEMENT a EMPTY>]><a/>",
         "The XML parameter entity \"%q;\" refers to itself, directly or through other entities.", 1, 47, Internal},
        {"parameter entity referring to itself through two values",
         "<!DOCTYPE a [<!ENTITY % p 'x%q;'><!ENTITY % r '(%p;)'><!ENTITY % q '[%r;]'><!ELEMENT a EMPTY>]><a/>",
         "The XML parameter entity \"%q;\" refers to itself, directly or through other entities.", 1, 70, Internal},
        {"XML version other than 1.x",
         "<?xml version='0 mm'?><a/>",
         "The XML version \"0 mm\" is not supported.  The version must be \"1.\" followed by one or more digits",
         1, 15, Internal},
        {"XML version without digits after the point",
         "<?xml version=\"1.\" encoding='UTF-8'?><a/>",
         "The XML version \"1.\" is not supported.", 1, 15, Internal},
        {"attribute definition without a default",
         "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a x CDATA>]><a/>",
         "An attribute default declaration was expected", 1, 51, Internal},
        {"malformed reference in an entity value",
         "<!DOCTYPE a [<!ELEMENT a EMPTY><!ENTITY e '&49;'>]><a/>",
         "The name of an XML entity was expected.", 1, 45, Internal},
        {"public identifier character",
         "<!DOCTYPE a PUBLIC 'a{b' 'a.dtd'><a/>",
         "The character '{' cannot appear in a public identifier.", 1, 22, Internal},
        {"whitespace before a content particle's mark",
         "<!DOCTYPE a [<!ELEMENT a (b) +><!ELEMENT b EMPTY>]><a><b/></a>",
         "must follow their element name or closing parenthesis directly", 1, 30, Internal},
        {"element type declared twice",
         "<!DOCTYPE a [<!ELEMENT a EMPTY><!ELEMENT a ANY>]><a/>",
         "The XML element type \"a\" is declared more than once.", 1, 42, Internal},
        {"name repeated in mixed content",
         "<!DOCTYPE a [<!ELEMENT a (#PCDATA | b | b)*><!ELEMENT b EMPTY>]><a/>",
         "The XML element type \"b\" is named more than once in the mixed content of the XML element \"a\".",
         1, 41, Internal},
        {"ID on two elements",
         ReferencesDTD + "<a id='x'><a id='x'/></a>",
         "The ID \"x\" is already the ID of another XML element.", 1, 170, Internal},
        {"ENTITY naming an undeclared entity",
         ReferencesDTD + "<a pic='q'/>",
         "The XML attribute \"pic\" names the entity \"q\", which is not declared.", 1, 160, Internal},
        {"ENTITIES naming an undeclared entity",
         ReferencesDTD + "<a pics='p q'/>",
         "The XML attribute \"pics\" names the entity \"q\"", 1, 160, Internal},
        {"NMTOKEN default not a name token",
         "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a t NMTOKEN 'a/b'>]><a/>",
         "The value of attribute \"t\" must be an XML Nmtoken.", 1, 54, Internal},
        {"enumeration default not among the values",
         "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a s (x|y) 'z'>]><a/>",
         "The value of \"s\" must be one of the following: \"x\", \"y\".", 1, 52, Internal},
        {"#FIXED value not legal for its type",
         "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a t NMTOKEN #FIXED 'a b'>]><a/>",
         "The value of attribute \"t\" must be an XML Nmtoken.", 1, 61, Internal},
        {"two ID attributes on one element type",
         "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a i ID #IMPLIED j ID #IMPLIED>]><a/>",
         "The XML element type \"a\" already has the ID attribute \"i\"", 1, 58, Internal},
        {"value listed twice in an enumeration",
         "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a s (x|x) #IMPLIED>]><a/>",
         "The value \"x\" is listed more than once in the declaration of the XML attribute \"s\".", 1, 49, Internal},
        {"empty-element tag where content is required",
         "<!DOCTYPE a [<!ELEMENT a (b)><!ELEMENT b EMPTY>]><a/>",
         "Additional XML elements expected before the close of element \"a\".", 1, 52, Internal},
        {"external entity in an attribute value",
         AttributesSubset + "<!ENTITY e SYSTEM 'e.txt'>]><a x='&e;'/>",
         "The XML entity \"&e;\" is an external entity, which an attribute value cannot refer to.", 1, 113, Internal},
        {"group ending outside its parameter entity",
         "<!DOCTYPE a [<!ENTITY % g '(b'><!ELEMENT a %g;)><!ELEMENT b EMPTY>]><a><b/></a>",
         "The group of an XML content specification that starts here does not end in the same entity.",
         1, 1, "parsing XML internal parameter entity g"},
        {"declaration ending inside a parameter entity",
         "<!DOCTYPE a [<!ENTITY % d 'EMPTY>'><!ELEMENT a %d;]><a/>",
         "The XML markup declaration that starts here does not end in the same entity.", 1, 36, Internal},
    };
    for (const Case& Each : Cases)
    {
        const std::string Error = ErrorOf(Each.Document);
        // The sentence that the parser adds to a message, rebuilt word for word, so position and
        // activity are checked together.
        const std::string Where = "This error occurred at line " + std::to_string(Each.Line) + " and column " +
                                  std::to_string(Each.Column) + " while " + Each.Activity + ".";
        // Message and position are tested in one check, so a failure prints the name of the fault
        // and the complete error once.
        EXPECT_TRUE(Contains(Error, Each.Message) && Contains(Error, Where)) << Each.Fault << "\n" << Error;
    }
}

// The accepted neighbours of the refused documents above; a check made too strict shows up here.
// In the last case p is stored as "xy", because q is unknown and nothing is declared when p is
// read. Then q becomes z, r becomes "[z]", and e is put together as "xy[z]".
TEST(HVXML_Parser, WhatTheDialectAllowsNextToWhatItForbids)
{
    // References to 60 give the character in attribute values.
    EXPECT_EQ("dtd|<a|@x=<<|@y=2|>a", Events(AttributesDTD + "<a x='&lt;&#60;' y='2'/>"));
    // ENTITY values name declared entities. IDREF values may name IDs further on, or none: the reader of the
    // document decides what a missing target means (reports show it as such).
    EXPECT_EQ("dtd|<a|@ref=y|@refs=y nowhere|@pics=p|<a #y|@id=y|>a|>a",
              Events(ReferencesDTD + "<a ref='y' refs='y nowhere' pics='p'><a id='y'/></a>"));
    // Whole markup in an entity; a repeated attribute or parameter-entity declaration changes nothing, the
    // value of the second may name the first; an empty-element tag where content may be empty; comments,
    // processing instructions and whitespace after the root element.
    EXPECT_EQ("dtd|<a|<b #i|@i=i|>b|<b|>b|>a|!c|?pi ",
              Events("<!DOCTYPE a [<!ELEMENT a (b*)><!ELEMENT b EMPTY><!ATTLIST b i ID #IMPLIED>"
                     "<!ATTLIST b i ID #IMPLIED><!ENTITY % p 'x'><!ENTITY % p '%p;'><!ENTITY bs '<b i=\"i\"/><b/>'>]>"
                     "<a>&bs;</a>\n<!--c--> <?pi?>\n"));
    EXPECT_EQ("dtd|<a|>a", Events("<!DOCTYPE a [<!ELEMENT a (b*)><!ELEMENT b EMPTY>]><a/>"));
    // Later versions of XML 1 are read as XML 1.0.
    EXPECT_EQ("xml 1.1 |no dtd|<a|>a", Events("<?xml version=\"1.1\"?><a/>"));
    // A reference to a parameter entity declared later vanishes from the first declaration, where nothing is
    // declared yet; without a way back to that declaration it is no recursion.
    EXPECT_EQ("dtd|<a|'xy[z]'|>a", Events("<!DOCTYPE a [<!ENTITY % p 'x%q;y'><!ENTITY % q 'z'><!ENTITY % r '[%q;]'>"
                                         "<!ELEMENT a (#PCDATA)><!ENTITY e '%p;%r;'>]><a>&e;</a>"));
}

TEST(HVXML_Parser, CharacterReferencesStandForOneAcceptedByte)
{
    struct Case
    {
        const char* Reference;
        const char* Expected;   // the text, or the start of the error
    };
    // Text is handled in bytes, so a reference may give a value up to 255: &#xFF; passes and
    // &#321; does not. Tab is accepted while 0 and the control character 8 are refused. The long
    // row of nines must be refused too and not wrap around to a small number. The hexadecimal form
    // needs a lower-case x.
    const Case Cases[] = {
        {"&#65;", "'A'"},
        {"&#x41;", "'A'"},
        {"a&#65;b", "'aAb'"},      // one run of text
        {"&#9;&#xFF;", "'\t\xFF'"},
        {"&#0;", "error: The XML character reference \"&#0;\" does not refer to a character"},
        {"&#8;", "error: The XML character reference \"&#8;\""},
        {"&#321;", "error: The XML character reference \"&#321;\""},
        {"&#x110000;", "error: The XML character reference \"&#x110000;\""},
        {"&#99999999999999999999999;", "error: The XML character reference"},
        {"&#;", "error: A digit character '0'...'9' was expected."},
        {"&#x;", "error: A hexidecimal digit character was expected."},
        {"&#X41;", "error: A digit character '0'...'9' was expected."},
    };
    for (const Case& Each : Cases)
    {
        const std::string Result = Events("<a>" + std::string(Each.Reference) + "</a>");
        const std::string Expected = Each.Expected;
        // Errors are compared by their start, since position and activity follow the message. For
        // accepted references the whole event string has to match.
        if (Expected.rfind("error", 0) == 0)
            EXPECT_EQ(0u, Result.rfind(Expected, 0)) << Each.Reference << "\n" << Result;
        else
            EXPECT_EQ("no dtd|<a|" + Expected + "|>a", Result) << Each.Reference;
    }
}

TEST(HVXML_Parser, RunawayEntitiesAreRefused)
{
    // Ten levels of entities with ten references each to the level below: l1 has 30 characters, l2
    // 300, and l10 would have 3 times ten to the tenth. The nesting is just eleven entities deep,
    // so the limit on the amount of text has to stop it.
    std::string Laughs = "<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY l0 'lol'>";
    for (int i = 1; i <= 10; ++i)
    {
        Laughs += "<!ENTITY l" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k)
            Laughs += "&l" + std::to_string(i - 1) + ";";
        Laughs += "'>";
    }
    Laughs += "]><a>&l10;</a>";

    // The opposite case: hardly any text, but e0 leads through sixty more entities to "end", which
    // goes beyond the 40 levels allowed. The entities refer to ones declared later, which is fine
    // since general references are expanded when used.
    std::string Chain = "<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY e60 'end'>";
    for (int i = 0; i < 60; ++i)
        Chain += "<!ENTITY e" + std::to_string(i) + " '&e" + std::to_string(i + 1) + ";'>";
    Chain += "]><a>&e0;</a>";

    // Neither deep nor recursive: a thousand references to one entity of 10,000 characters make
    // ten million, so the total over the document must be counted and not the size of a single
    // entity.
    const std::string Big(10000, 'x');
    std::string Wide = "<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY big '" + Big + "'>]><a>";
    for (int i = 0; i < 1000; ++i)
        Wide += "&big;";
    Wide += "</a>";

    struct Case
    {
        const char* Name;
        std::string Text;
        const char* Message;
    };
    // Every kind of endless or oversized expansion, with the reason that is given for it. The
    // attribute row makes sure that references in attribute values are guarded as well as those in
    // content.
    const Case Cases[] = {
        {"self", "<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY e 'x&e;'>]><a>&e;</a>",
         "The XML entity \"&e;\" refers to itself, directly or through other entities."},
        {"mutual", "<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY e '&f;'><!ENTITY f 'y&e;'>]><a>&e;</a>",
         "The XML entity \"&e;\" refers to itself"},
        {"attribute", "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a x CDATA #IMPLIED><!ENTITY e '&e;'>]><a x='&e;'/>",
         "The XML entity \"&e;\" refers to itself"},
        {"laughs", Laughs, "cannot be expanded: the entity references of this document expand to more text"},
        {"wide", Wide, "cannot be expanded: the entity references of this document expand to more text"},
        {"deep", Chain, "cannot be expanded: entity references are nested more than 40 levels deep."},
    };
    for (const Case& Each : Cases)
        EXPECT_TRUE(Contains(ErrorOf(Each.Text), Each.Message)) << Each.Name << "\n" << ErrorOf(Each.Text);

    // A reference used many times side by side is no recursion.
    EXPECT_EQ("dtd|<a|'xxxx'|>a", Events("<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY x 'x'><!ENTITY y '&x;&x;'>]>"
                                         "<a>&y;&y;</a>"));
}

TEST(HVXML_Parser, ManyReferencesAreNoRunawayExpansion)
{
    // Only what declared entities add counts: 50,000 predefined entities and as many character references add
    // nothing, and 70,000 references to a declared entity of one character add 70,000 characters, far within
    // what a document may expand to.
    std::string Text = "<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ENTITY x 'x'>]><a>";
    std::string Expected = "dtd|<a|'";
    // Both forms of reference are mixed, and the predefined entities must not be counted although
    // they are looked up like declared ones.
    for (int i = 0; i < 50000; ++i)
    {
        Text += "&lt;&#62;";
        Expected += "<>";
    }
    // Counting references instead of the text they add would refuse this document.
    for (int i = 0; i < 70000; ++i)
    {
        Text += "&x;";
        Expected += "x";
    }
    Text += "</a>";
    Expected += "'|>a";
    const std::string Result = Events(Text);
    // Compared by hand, as the expected string holds 170,000 characters of text and EXPECT_EQ
    // would print both strings in full. The first 400 characters are enough to show an error
    // message.
    EXPECT_TRUE(Result == Expected) << Result.substr(0, 400);
}

TEST(HVXML_Parser, DeepNestingNeedsNoDeepCallStack)
{
    // With one nested call for each open element this depth would use up the stack, so the parser
    // must keep its open elements in a structure of its own.
    const int Depth = 100000;
    std::string Text;
    for (int i = 0; i < Depth; ++i)
        Text += "<a>";
    for (int i = 0; i < Depth; ++i)
        Text += "</a>";
    // The plain parser is used and no events are recorded; what counts is that parsing ends
    // without an exception.
    HVXML_Parser Parser(HVString(Text.c_str()), HVString());
    EXPECT_NO_THROW(Parser.Parse());
}

TEST_F(HVXML_ParserFiles, ADocumentADTDAndAnEntityMayStartWithAByteOrderMark)
{
    // The three bytes of the UTF-8 byte-order mark, which is skipped at the start of a text.
    const std::string Mark = "\xEF\xBB\xBF";
    EXPECT_EQ("no dtd|<a|'x'|>a", Events(Mark + "<a>x</a>"));
    // The XML declaration must stand at the very start of a document, and the skipped mark may not
    // count as something before it.
    EXPECT_EQ("xml 1.0 UTF-8|no dtd|<a|>a", Events(Mark + "<?xml version='1.0' encoding='UTF-8'?><a/>"));
    // Anywhere else the mark is the bytes it is: text in content, an error before the root element's end.
    EXPECT_EQ("no dtd|<a|'" + Mark + "'|>a", Events("<a>" + Mark + "</a>"));
    // Behind the root element the mark is neither whitespace nor markup, so it is refused like any
    // other text.
    EXPECT_TRUE(Contains(ErrorOf("<a/>" + Mark), "Only comments, processing instructions and whitespace can follow"))
        << ErrorOf("<a/>" + Mark);
    // Errors are placed as in the document without the mark.
    EXPECT_TRUE(Contains(ErrorOf(Mark + "<a>\n  <b>"), "at line 2 and column 6")) << ErrorOf(Mark + "<a>\n  <b>");

    // A file, the external subset it names and an external entity, each saved with the mark.
    WriteDocument("parser-bom.dtd", Mark + "<?xml encoding='UTF-8'?>\n<!ELEMENT doc (#PCDATA)>\n"
                                       "<!ENTITY chapter SYSTEM 'parser-bom.ent'>\n");
    // The mark and the text declaration are both removed from the entity, and what remains is its
    // replacement text.
    WriteDocument("parser-bom.ent", Mark + "<?xml encoding='UTF-8'?>Chapter text");
    // Reading this document opens all three files: the document names the subset, and the subset
    // declares the entity that the content refers to.
    const HVFileName Document(WriteDocument("parser-bom.xml", Mark + "<?xml version='1.0'?>\n"
                                                                 "<!DOCTYPE doc SYSTEM 'parser-bom.dtd'>\n"
                                                                 "<doc>[&chapter;]</doc>\n"));
    RecordingParser Parser(Document, HVString());
    Parser.Parse();
    // The entity's text joins the brackets around it in a single text event. A mark that was left
    // in would show between the bracket and the C.
    EXPECT_EQ("xml 1.0 |dtd|<doc|'[Chapter text]'|>doc", Parser.Events);
    // The DTD alone, as the DTD loader reads it.
    HVXML_DocumentTypeDefinitionParser Loader(HVAbsoluteURI(HVFileName("parser-bom.dtd")), HVString());
    EXPECT_NE(nullptr, Loader.Parse().LookupElementDeclaration("doc"));
}

TEST(HVXML_Parser, ADTDMayLimitHowDeeplyElementsNest)
{
    HVXML_DocumentTypeDefinition ThreeLevels;
    // Setting a limit is no declaration, so the DTD still validates nothing and the events below
    // say "no dtd".
    ThreeLevels.SetMaximumElementNesting(3);
    // Parses with the limited DTD and gives the events or the error. The same DTD serves all the
    // calls, which also shows that one document does not change it for the next.
    const auto Read = [&ThreeLevels](const std::string& Text) {
        RecordingParser Parser(HVString(Text.c_str()), HVString());
        // The DTD has to be given before parsing starts.
        Parser.SetDocumentTypeDefinition(ThreeLevels);
        try
        {
            Parser.Parse();
            return Parser.Events;
        }
        catch (const HVException& Error)
        {
            return "error: " + std::string(Error.GetMessage().GetChars());
        }
    };
    // The limit counts open elements and not their number: c appears twice, each time on the third
    // level.
    EXPECT_EQ("no dtd|<a|<b|<c|>c|>b|<b|<c|'x'|>c|>b|>a", Read("<a><b><c/></b><b><c>x</c></b></a>"));
    // Column 6 is where the tag of d starts in "  <c><d/>": two spaces and the three characters of
    // <c> come before it. The complete message is compared, not just a part.
    const std::string Refusal = "error: This XML element stands 4 levels deep; documents of this type may nest "
                                "their elements at most 3 levels deep.\n\nThis error occurred at line 2 and column "
                                "6 while parsing internal XML data.";
    // Being empty does not exempt d; its tag is refused as soon as it is read on the fourth level.
    EXPECT_EQ(Refusal, Read("<a><b>\n  <c><d/></c></b></a>"));
    // The document's own declarations extend a copy of the DTD, which keeps the limit.
    EXPECT_EQ(Refusal, Read("<!DOCTYPE a [<!ELEMENT a ANY><!ELEMENT b ANY><!ELEMENT c ANY><!ELEMENT d ANY>]><a><b>\n"
                            "  <c><d>x</d></c></b></a>"));
    // A DTD that sets none lets elements nest as deeply as memory allows.
    EXPECT_EQ(std::numeric_limits<long>::max(), HVXML_DocumentTypeDefinition().GetMaximumElementNesting());
}

TEST(HVXML_Parser, ErrorsNameLineColumnAndActivity)
{
    try
    {
        // Both elements are still open when the text ends. The second line has five characters, so
        // the end of the text is at column 6.
        HVXML_Parser Parser(HVString("<a>\n  <b>"), HVString());
        Parser.Parse();
        FAIL();
    }
    catch (const HVException& Error)
    {
        // The title is made from the activity, which the message repeats in its last sentence.
        EXPECT_EQ(HVString("Error parsing internal XML data"), Error.GetTitle());
        EXPECT_TRUE(Contains(Error.GetMessage().GetChars(),
                             "\n\nThis error occurred at line 2 and column 6 while parsing internal XML data."))
            << Error.GetMessage().GetChars();
    }
    // An error inside replacement text is placed in that text and names the entity.
    const std::string Error = ErrorOf("<!DOCTYPE a [<!ELEMENT a ANY><!ENTITY e 'ok\n  <1>'>]>\n<a>&e;</a>");
    // The replacement text has its own lines: in "  <1>", the second one, the digit stands at
    // column 4, where a name was expected. The position of the reference in the document is not
    // the one reported.
    EXPECT_TRUE(Contains(Error, "at line 2 and column 4 while parsing XML internal entity e.")) << Error;
}

// A large file is read piece by piece, the text behind the parse given up as it goes: its events and errors are
// those of the same text parsed whole, wherever the pieces part, through names, values, references and text.
TEST_F(HVXML_ParserFiles, LargeFilesReadPieceByPieceParseAsTheWholeText)
{
    // Declares just what the generated content uses. In chunk the reference &#38; is replaced at
    // the declaration, which stores "&amp;", and using the entity turns that into a plain
    // ampersand.
    const std::string Prolog = "<?xml version='1.0'?>\n"
                               "<!DOCTYPE doc [\n"
                               "<!ELEMENT doc (item | group)*>\n"
                               "<!ELEMENT group (item+)>\n"
                               "<!ATTLIST group id ID #REQUIRED kind (one | two) 'one'>\n"
                               "<!ELEMENT item (#PCDATA | b | i)*>\n"
                               "<!ATTLIST item note CDATA #IMPLIED toks NMTOKENS #IMPLIED>\n"
                               "<!ELEMENT b (#PCDATA | i)*>\n"
                               "<!ELEMENT i (#PCDATA)>\n"
                               "<!ENTITY who 'World'>\n"
                               "<!ENTITY chunk '<b>bold &#38;amp; <i>slanted</i></b> tail'>\n"
                               "]>\n";
    std::string Body;
    // Grows to at least 220,000 bytes, enough that a parser reading in pieces has to move on many
    // times.
    for (int n = 0; Body.size() < 220000; ++n)
    {
        const std::string N = std::to_string(n);
        // Zero to twelve characters. The length follows a cycle of 13 and the form of the entry
        // one of 6, so the two combine in 78 ways and constructs do not keep falling on the same
        // offsets.
        const std::string Padding(static_cast<size_t>(n % 13), 'x');
        // Lines are long, so that pieces of the file often begin and end within one.
        const std::string LineEnd = n % 50 ? " " : "\n";
        // Six forms of content, each with constructs that a border between pieces might cut badly:
        // references in values and text, line ends of two characters, entities with markup, CDATA,
        // comments and processing instructions.
        switch (n % 6)
        {
        case 0: Body += "<item note='n " + N + " &who; &#65;" + Padding + "'>text " + N + " &#x42;&who;</item>" + LineEnd; break;
        case 1: Body += "<group id='g" + N + "'>\r\n  <item toks='  a" + Padding + "   b  '>&chunk;" + Padding + "</item> </group>" + LineEnd; break;
        // The section ends with four brackets, of which the first two are text. A border among
        // them must not hide the end or shift it.
        case 2: Body += "<item><![CDATA[<cdata " + N + "> ]]]]>" + Padding + "</item><!-- comment " + N + " -->" + LineEnd; break;
        case 3: Body += "<?pi" + Padding + " data " + N + "?><item><b>b" + Padding + "<i>i</i></b></item>" + LineEnd; break;
        case 4: Body += "<group id='h" + N + "' kind='two'><item/><item>\r\n" + Padding + "</item></group>" + LineEnd; break;
        default: Body += "<item>a &lt;" + Padding + "&gt; b &amp; c&#10;d</item>" + LineEnd; break;
        }
    }

    // Given to the parser in both cases, so that the activity in error messages is the same for
    // file and memory and whole results can be compared.
    const HVString Description = "parsing the test document";
    const HVFileName File = WriteDocument("piecemeal.xml", "");
    auto Parse = [&](const std::string& Text, bool FromFile) {
        // The same file is written anew for each text, so a result must be read before the next
        // call.
        if (FromFile)
            HVWriteFileContents(HVString(Text.c_str()), File.GetName());
        // From here on the two ways of reading share all the code; a difference in the result can
        // come only from where the text is read.
        RecordingParser Parser = FromFile ? RecordingParser(File, Description)
                                          : RecordingParser(HVString(Text.c_str()), Description);
        try
        {
            Parser.Parse();
            return Parser.Events;
        }
        catch (const HVException& Error)
        {
            return "error: " + std::string(Error.GetMessage().GetChars());
        }
    };
    auto ExpectSameResult = [&](const std::string& Text) {
        // The text parsed from memory is the reference for the one read from the file. It is
        // returned so that callers can also check that the result is the intended one, as two
        // equal errors would pass the comparison.
        const std::string Whole = Parse(Text, false);
        EXPECT_EQ(Whole, Parse(Text, true));
        return Whole;
    };

    // The pieces part at other places for each length of the leading comment.
    for (int Shift = 0; Shift < 12; ++Shift)
    {
        // Moves everything behind the comment by 71 bytes a step, up to 781.
        const std::string Text = Prolog + "<!--" + std::string(static_cast<size_t>(Shift * 71), 'x') + "-->" +
                                 "<doc>" + Body + "</doc>";
        const std::string Result = ExpectSameResult(Text);
        // Guards the comparison: an unintended error in the test document would be the same both
        // times and go unnoticed.
        EXPECT_EQ(Result.rfind("error", 0), std::string::npos) << Result.substr(0, 400);
    }

    // Errors far into the file, after many pieces were given up, name the same line and column.
    const std::vector<std::string> Errors = {"<undeclared/>", "<group id='x' kind='three'><item/></group>",
                                             "<item></wrong>", "<item>&#0;</item>", "<item>&nosuch;</item>",
                                             "<item>]]></item>", "<group><item/></group>",
                                             "<group id='g1'><item/></group>", "<item note='a' note='b'/>",
                                             "<group id='y'>text</group>", "<item>&who"};
    for (const std::string& Error : Errors)
    {
        // The fault lies behind the whole body, and some more content follows, so that it is not
        // mistaken for the end of the file. The ID g1 is taken by the second entry of the body,
        // which shows that used IDs are remembered after their piece of text is gone. The
        // unfinished reference runs into the next tag.
        const std::string Result = ExpectSameResult(Prolog + "<doc>" + Body + Error + Body.substr(0, 100) + "</doc>");
        EXPECT_EQ(Result.rfind("error", 0), 0u) << Error;
        // All the faults lie in the document's own text, so the activity has to be the description
        // and not the name of an entity.
        EXPECT_TRUE(Contains(Result, "while parsing the test document.")) << Result;
    }
    // Here doc is left open. The end of the file must be told apart from the end of a piece.
    EXPECT_TRUE(Contains(ExpectSameResult(Prolog + "<doc>" + Body), "Unexpected end of file"));

    // A document type definition of many pieces, with the errors of its declarations.
    std::string LongSubset;
    // About 60,000 bytes of declarations, which takes the numbering past 999, the comment looked
    // for below.
    for (int n = 0; LongSubset.size() < 60000; ++n)
        LongSubset += "<!ENTITY % p" + std::to_string(n) + " 'item'><!-- declaration " + std::to_string(n) + " -->\n";
    // Left open so that the cases can add faulty declarations. The entity p7 was declared near the
    // start and is used at the end, so its text must outlive the piece it was read from; it makes
    // the model (item)*.
    const std::string LongProlog = "<!DOCTYPE doc [\n" + LongSubset + "<!ELEMENT doc (%p7;)*>\n<!ELEMENT item EMPTY>\n";
    // A string that hides the function of the same name for the rest of this test.
    const std::string Events = ExpectSameResult(LongProlog + "]><doc><item/><item/></doc>");
    EXPECT_TRUE(Contains(Events, "! declaration 999 |")) << Events.substr(0, 400);
    EXPECT_TRUE(Contains(Events, "|dtd|<doc|<item|>item|<item|>item|>doc")) << Events.substr(0, 400);
    // The first declaration of item and the repeated one are compared by name, which has to work
    // also after the text has moved on.
    EXPECT_TRUE(Contains(ExpectSameResult(LongProlog + "<!ELEMENT item EMPTY>]><doc/>"), "is declared more than once"));
    EXPECT_TRUE(Contains(ExpectSameResult(LongProlog + "<!ATTLIST doc x (a|b|a) 'a'>]><doc/>"), "is listed more than once"));
}

TEST(HVXML_Parser, TextDeclarations)
{
    struct Case
    {
        const char* Text;
        const char* Encoding;
        // Number of bytes the declaration takes up, for the caller to skip; 0 when there is none.
        // In the first row it is 29, which leaves "rest" as the entity's text.
        long Length;
    };
    // The encoding is UTF-8 unless a declaration names another. The last row begins with the same
    // five characters, but its target is xml-stylesheet, an ordinary processing instruction, so
    // nothing is to be skipped.
    const Case Cases[] = {
        {"<?xml encoding='ISO-8859-1'?>rest", "ISO-8859-1", 29},
        {"<?xml\tversion='1.0' encoding='UTF-8' ?>x", "UTF-8", 39},
        {"plain text", "UTF-8", 0},
        {"<?xml-stylesheet href='a'?>", "UTF-8", 0},
    };
    for (const Case& Each : Cases)
    {
        HVXML_Parser Parser(HVString(Each.Text), HVString());
        const HVXML_Parser::TextDeclInfoStruct Info = Parser.ParseTextDeclaration();
        EXPECT_EQ(HVString(Each.Encoding), Info.Encoding) << Each.Text;
        EXPECT_EQ(Each.Length, Info.Length) << Each.Text;
    }
    // In a text declaration the version may be left out but the encoding may not, the reverse of
    // the XML declaration at the start of a document.
    const std::pair<const char*, const char*> Refused[] = {
        {"<?xml version='1.0'?>", "An XML Text Declaration must specify the character encoding."},
        {"<?xml version='2.0' encoding='UTF-8'?>", "The XML version \"2.0\" is not supported."},
    };
    for (const auto& [Text, Message] : Refused)
    {
        // Braces are needed here: with parentheses, HVString(Text) could be read as a parameter
        // named Text and the whole line would declare a function.
        HVXML_Parser Parser{HVString(Text), HVString()};
        try
        {
            Parser.ParseTextDeclaration();
            // Does not end the test, so the remaining rows are still tried.
            ADD_FAILURE() << Text;
        }
        catch (const HVException& Error)
        {
            EXPECT_TRUE(Contains(Error.GetMessage().GetChars(), Message)) << Error.GetMessage().GetChars();
        }
    }
}

TEST_F(HVXML_ParserFiles, ExternalSubsetsAndEntitiesOpenFilesBesideTheDocument)
{
    // The subset pulls in a further file through a parameter entity, so declarations come from two
    // levels of files.
    WriteDocument("parser-ext.dtd", "<?xml encoding='UTF-8'?>\n<!ELEMENT doc (#PCDATA)>\n<!ENTITY % more SYSTEM "
                                "'parser-more.ent'>\n%more;\n");
    // Declares three entities of which two cannot be used. Declaring them does no harm: the first
    // document below parses although one file is missing, because an entity's file is needed only
    // when the entity is referred to.
    WriteDocument("parser-more.ent", "<!ENTITY chapter SYSTEM 'parser-chapter.ent'>\n<!ENTITY broken SYSTEM "
                                 "'parser-broken.ent'>\n<!ENTITY gone SYSTEM 'parser-missing.ent'>");
    // The declaration at the start tells how to read the file and is not part of the entity's
    // text.
    WriteDocument("parser-chapter.ent", "<?xml version='1.0' encoding='UTF-8'?>Chapter text");
    WriteDocument("parser-broken.ent", "fine\n &#0;");
    // Parameter entities are expanded in entity values when declared, so only external text can refer back.
    WriteDocument("parser-loop.ent", "<!ELEMENT loop EMPTY> %loop;");
    const HVFileName Document(WriteDocument("parser-doc.xml", "<!DOCTYPE doc SYSTEM 'parser-ext.dtd'>\n"
                                                          "<doc>[&chapter;]</doc>"));
    RecordingParser Parser(Document, HVString());
    Parser.Parse();
    // The content of the third file arrives joined with the text around it, as for an internal
    // entity.
    EXPECT_EQ("dtd|<doc|'[Chapter text]'|>doc", Parser.Events);

    struct Case
    {
        const char* Content;
        const char* Message;
    };
    // The first row recurses through a file: the text of the entity refers to the entity itself.
    // The second must name the entity's file and place the error there; the third finds no file at
    // all.
    const Case Cases[] = {
        {"<!DOCTYPE doc [<!ENTITY % loop SYSTEM 'parser-loop.ent'>%loop;]>",
         "The XML parameter entity \"%loop;\" refers to itself"},
        {"&broken;", "at line 2 and column 2 while parsing XML external entity broken (parser-broken.ent)."},
        {"&gone;", "parser-missing.ent could not be found"},
    };
    for (const Case& Each : Cases)
    {
        const std::string Content = Each.Content;
        // Content that starts with '<' is a DOCTYPE of its own and gets an empty doc behind it.
        // Anything else is placed into doc, with the external subset that declares the entities.
        const HVFileName Failing(WriteDocument("parser-failing.xml", Content[0] == '<'
                                                                     ? Content + "<doc/>"
                                                                     : "<!DOCTYPE doc SYSTEM 'parser-ext.dtd'>\n<doc>" +
                                                                           Content + "</doc>"));
        try
        {
            HVXML_Parser FailingParser(Failing, HVString());
            FailingParser.Parse();
            ADD_FAILURE() << Each.Content;
        }
        catch (const HVException& Error)
        {
            EXPECT_TRUE(Contains(Error.GetMessage().GetChars(), Each.Message)) << Error.GetMessage().GetChars();
        }
    }
    // A missing external subset is reported at its system literal.
    const HVFileName NoSubset(WriteDocument("parser-nosubset.xml", "<!DOCTYPE doc\n  SYSTEM 'parser-none.dtd'><doc/>"));
    try
    {
        HVXML_Parser MissingParser(NoSubset, HVString());
        MissingParser.Parse();
        FAIL();
    }
    catch (const HVException& Error)
    {
        EXPECT_TRUE(Contains(Error.GetMessage().GetChars(), "parser-none.dtd could not be found")) << Error.GetMessage().GetChars();
        // The opening quote of the file name, behind two spaces, the word SYSTEM and one more
        // space.
        EXPECT_TRUE(Contains(Error.GetMessage().GetChars(), "at line 2 and column 10")) << Error.GetMessage().GetChars();
    }
}

TEST_F(HVXML_ParserFiles, ExternalEntityDeclarations)
{
    WriteDocument("parser-entity.ent", "<?xml encoding='UTF-8'?>text");
    HVAutosizeArray<HVAbsoluteURI> Bases;
    // A folder that does not exist, to show that a failure with one base address leads on to the
    // next.
    Bases[0] = HVAbsoluteURI("file:Z:/nonexistent-folder/", 0);
    Bases[1] = HVAbsoluteURI();   // the current folder
    HVXML_DTDExternalParsedEntityDeclaration Entity(ekExternal, "chapter", HVURI("parser-entity.ent", 0),
                                                    Bases.GetReadOnlyIterator(2));
    // The description gives the address as it was declared, not the place where the file was
    // found.
    EXPECT_EQ(HVString("XML external entity chapter (parser-entity.ent)"), Entity.GetDescription());
    // The second base address finds the file in the scratch folder. The text declaration has been
    // taken off.
    EXPECT_EQ(HVString("text"), Entity.GetReplacementText());

    // Of the same two base addresses this one gets just the first, and its file exists nowhere, so
    // loading must fail.
    HVXML_DTDExternalParsedEntityDeclaration Missing(ekExternalParameter, "p", HVURI("parser-absent.ent", 0),
                                                     Bases.GetReadOnlyIterator(1));
    try
    {
        // The text is loaded on request, so the error comes from this call and not from making the
        // declaration.
        Missing.GetReplacementText();
        FAIL();
    }
    catch (const HVException& Error)
    {
        EXPECT_TRUE(Contains(Error.GetMessage().GetChars(),
                             "This error occurred while trying to load the XML external parameter entity p."));
    }
    // A failed load is not tried again.
    EXPECT_EQ(HVString(), Missing.GetReplacementText());
    // For an internal entity the description has no address to show in parentheses.
    EXPECT_EQ(HVString("XML internal entity amp"),
              HVXML_DocumentTypeDefinition().FindGeneralEntity("amp")->GetDescription());
}

TEST(HVXML_DocumentTypeDefinitionParser, LoadsDTDsFromResources)
{
    // The address names a resource in the program itself, so this test needs no files and does not
    // use the fixture.
    HVXML_DocumentTypeDefinitionParser Loader(HVAbsoluteURI("intres:HVXMLTest_ReportDTD", 0), HVString());
    const HVXML_DocumentTypeDefinition DTD = Loader.Parse();
    EXPECT_TRUE(DTD.HasDeclarations());

    // Documents without a DOCTYPE are validated against a DTD given to the parser, which the document can
    // extend without changing it for later ones.
    RecordingParser Valid(HVString("<report><title>&product;</title><para id='p1'>x<b>y</b></para></report>"),
                          HVString());
    // Takes the place of a DOCTYPE. The entity &product; is not declared in the document, so its
    // text can only come from this DTD.
    Valid.SetDocumentTypeDefinition(DTD);
    Valid.Parse();
    EXPECT_EQ("dtd|<report|<title|'Workbench'|>title|<para #p1|@id=p1|'x'|<b|'y'|>b|>para|>report", Valid.Events);
    RecordingParser Extending(HVString("<!DOCTYPE report [<!ELEMENT extra EMPTY>]><report><title/></report>"),
                              HVString());
    Extending.SetDocumentTypeDefinition(DTD);
    // The document's subset adds an element to the DTD it was given. This goes to the parser's
    // copy, which the next line confirms by not finding the element in the original.
    Extending.Parse();
    EXPECT_EQ(nullptr, DTD.LookupElementDeclaration("extra"));
    // The same DTD still refuses what it refused before, so it does validate and does not merely
    // hold declarations.
    RecordingParser Invalid(HVString("<report><para/></report>"), HVString());
    Invalid.SetDocumentTypeDefinition(DTD);
    EXPECT_THROW(Invalid.Parse(), HVException);

    // Errors name the location; the end marker of an external subset stops reading.
    try
    {
        // The text declaration of this resource has no encoding. The loader applies the rule for
        // external text, and its title names the address of the DTD instead of an activity.
        HVXML_DocumentTypeDefinitionParser(HVAbsoluteURI("intres:HVXMLTest_NoEncodingDTD", 0), HVString()).Parse();
        FAIL();
    }
    catch (const HVException& Error)
    {
        EXPECT_EQ(HVString("Error loading XML document type definition (DTD) from intres:HVXMLTest_NoEncodingDTD"),
                  Error.GetTitle());
        EXPECT_TRUE(Contains(Error.GetMessage().GetChars(), "An XML Text Declaration must specify"));
    }
    const HVXML_DocumentTypeDefinition Stopped =
        HVXML_DocumentTypeDefinitionParser(HVAbsoluteURI("intres:HVXMLTest_EndMarkerDTD", 0), HVString()).Parse();
    // The declaration of a is found and that of b is not; reading ended without an error in
    // between.
    EXPECT_NE(nullptr, Stopped.LookupElementDeclaration("a"));
    EXPECT_EQ(nullptr, Stopped.LookupElementDeclaration("b"));
    EXPECT_THROW(HVXML_DocumentTypeDefinitionParser(HVAbsoluteURI("intres:NoSuchResource", 0), HVString()),
                 HVException);
}

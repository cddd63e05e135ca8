// HVXML_Parser: the validating XML parser. It reads one document from text in memory, a file or a URI, checks it
// for well-formedness and against its document type definition while it reads, and reports every construct
// through the Cust_ event operations, which a user overrides (the reader builds a tree that way). The same class
// reads a stand-alone DTD and the text declaration of an external entity.
//
// The parser works on bytes: the declared encoding is reported, never decoded, and a character reference stands
// for one byte. A UTF-8 byte-order mark at the very start of a document, a DTD or an external entity is passed
// over, as XML allows; anywhere else it is three bytes like any others. Every error is an HVException that names
// the line, the column and the activity of the failing position, and ends the parse; events already delivered stay
// delivered.
//
// Driven with events that keep nothing, the parser streams: it keeps what the open elements and the DTD need,
// and the document's ID values (which must be unique), but no text behind it; a file is read piece by piece.
#pragma once

#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_URI.h"
#include "lib/xml/HVXML_DocumentTypeDefinition.h"

class HVFileName;
class HVXML_ParserImp;

class HVXML_Parser
{
public:
    // ---- Event records ----

    struct XMLDeclInfoStruct
    {
        HVString Version;
        HVString Encoding;        // empty when not given
        bool Standalone = false;  // true only for "yes"
    };

    struct ElementBeginInfoStruct
    {
        HVString Name;            // as written, with its prefix
        HVString ExpandedName;    // namespace URI, ':' and local name when in a namespace
        HVString IdValue;         // the value of the attribute declared ID, empty when none
    };

    struct ElementEndInfoStruct
    {
        HVString Name;
        HVString ExpandedName;
    };

    struct TextInfoStruct
    {
        HVString Text;
    };

    struct AttributeInfoStruct
    {
        HVString Name;
        HVString ExpandedName;
        HVString Value;           // references expanded, normalised as declared
    };

    struct NamespaceInfoStruct
    {
        HVString Prefix;          // empty for the default namespace
        HVString URI;
    };

    struct ProcessingInstructionInfoStruct
    {
        HVString Target;
        HVString Data;
    };

    struct CommentInfoStruct
    {
        HVString Text;
    };

    // The result of ParseTextDeclaration.
    struct TextDeclInfoStruct
    {
        HVString Encoding;
        long Length = 0;          // characters the declaration occupies, 0 when there is none
    };

    // ---- Construction ----

    // An empty Description becomes "parsing internal XML data"; relative references resolve against the current
    // directory.
    HVXML_Parser(const HVString& Text, const HVString& Description);
    // The file is opened at once; relative references resolve against its location.
    HVXML_Parser(const HVFileName& FileName, const HVString& Description);
    // The URI is opened at once; relative references resolve against it.
    HVXML_Parser(const HVAbsoluteURI& Location, const HVString& Description);
    HVXML_Parser(const HVXML_Parser&) = delete;
    HVXML_Parser& operator=(const HVXML_Parser&) = delete;
    virtual ~HVXML_Parser();

    // ---- Operations (one parse per parser) ----

    // The DTD to validate against; the document's own DOCTYPE adds to a copy of it.
    void SetDocumentTypeDefinition(const HVXML_DocumentTypeDefinition& DTD);
    // Reads the whole document, delivering the events.
    void Parse();
    // Reads the whole input as an external DTD subset and returns the DTD.
    HVXML_DocumentTypeDefinition ParseDocumentTypeDefinition();
    // Reads an optional text declaration at the start of the input.
    TextDeclInfoStruct ParseTextDeclaration();

    // ---- Events: each does nothing here ----

    virtual void Cust_ProcessXMLDeclaration(const XMLDeclInfoStruct& Info);
    virtual void Cust_ProcessElementBegin(const ElementBeginInfoStruct& Info);
    virtual void Cust_ProcessElementEnd(const ElementEndInfoStruct& Info);
    virtual void Cust_ProcessText(const TextInfoStruct& Info);
    virtual void Cust_ProcessAttribute(const AttributeInfoStruct& Info);
    virtual void Cust_ProcessNamespace(const NamespaceInfoStruct& Info);
    virtual void Cust_ProcessProcessingInstruction(const ProcessingInstructionInfoStruct& Info);
    virtual void Cust_ProcessComment(const CommentInfoStruct& Info);
    virtual void Cust_ProcessDocumentTypeDefinition(const HVXML_DocumentTypeDefinition& DTD);

private:
    HVXML_ParserImp* Imp;
};

// The UTF-8 byte-order mark, with which a text in XML may begin.
extern const char* const HVXML_ByteOrderMark;
// Text without the byte-order mark at its very start, if it has one there.
HVString HVXML_WithoutByteOrderMark(const HVString& Text);
// The text of an external subset or entity found along Bases (HVOpenURIOnSearchPath), without its byte-order mark.
// An empty file is an empty text: a subset that declares nothing, an entity that stands for nothing.
HVString HVXML_ReadExternalText(const HVString& Reference, HVReadOnlyIterator<HVAbsoluteURI> Bases);

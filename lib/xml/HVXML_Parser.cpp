/*
 * Forwards each parser operation to an implementation object that the parser creates, owns and
 * deletes, and supplies the empty default events.
 */
#include "lib/xml/HVXML_Parser.h"

#include "lib/xml/HVXML_ParserImp.h"

// While this constructor runs, a derived class's overrides are not yet in place, so an event
// raised from here would reach the empty versions below.
HVXML_Parser::HVXML_Parser(const HVString& Text, const HVString& Description)
    : Imp(new HVXML_ParserImp(*this, Text, Description))
{
}

HVXML_Parser::HVXML_Parser(const HVFileName& FileName, const HVString& Description)
    : Imp(new HVXML_ParserImp(*this, FileName, Description))
{
}

HVXML_Parser::HVXML_Parser(const HVAbsoluteURI& Location, const HVString& Description)
    : Imp(new HVXML_ParserImp(*this, Location, Description))
{
}

HVXML_Parser::~HVXML_Parser()
{
    delete Imp;
}

void HVXML_Parser::SetDocumentTypeDefinition(const HVXML_DocumentTypeDefinition& DTD)
{
    // Replaces the whole definition, so a call after parsing has begun would discard the
    // declarations read so far.
    Imp->DocumentTypeDefinition = DTD;
}

void HVXML_Parser::Parse()
{
    Imp->ParseDocument();
}

HVXML_DocumentTypeDefinition HVXML_Parser::ParseDocumentTypeDefinition()
{
    // Declarations are added to the definition the implementation already holds, so one set
    // beforehand is extended and returned with them.
    Imp->ReadExternalSubset();
    return Imp->DocumentTypeDefinition;
}

HVXML_Parser::TextDeclInfoStruct HVXML_Parser::ParseTextDeclaration()
{
    return Imp->ParseTextDeclaration();
}

void HVXML_Parser::Cust_ProcessXMLDeclaration(const XMLDeclInfoStruct&) {}
void HVXML_Parser::Cust_ProcessElementBegin(const ElementBeginInfoStruct&) {}
void HVXML_Parser::Cust_ProcessElementEnd(const ElementEndInfoStruct&) {}
void HVXML_Parser::Cust_ProcessText(const TextInfoStruct&) {}
void HVXML_Parser::Cust_ProcessAttribute(const AttributeInfoStruct&) {}
void HVXML_Parser::Cust_ProcessNamespace(const NamespaceInfoStruct&) {}
void HVXML_Parser::Cust_ProcessProcessingInstruction(const ProcessingInstructionInfoStruct&) {}
void HVXML_Parser::Cust_ProcessComment(const CommentInfoStruct&) {}
void HVXML_Parser::Cust_ProcessDocumentTypeDefinition(const HVXML_DocumentTypeDefinition&) {}

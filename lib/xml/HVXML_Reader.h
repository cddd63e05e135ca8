// HVXML_Reader: turns XML text (a string or a file) into an HVXML_Tree. It is the validating parser with its
// events overridden to build the tree; everything about syntax, entities, white space, namespaces and validation
// is decided by the parser, and the reader only places what the events report.
#pragma once

#include "lib/core/HV_Stack.h"
#include "lib/xml/HVXML_Parser.h"
#include "lib/xml/HVXML_RepeatedTexts.h"
#include "lib/xml/HVXML_XMLTree.h"

class HVXML_Reader : public HVXML_Parser
{
public:
    // An empty Description becomes "parsing internal XML data".
    HVXML_Reader(const HVString& XMLText, const HVString& Description);
    // Relative references resolve against the file's location.
    HVXML_Reader(const HVFileName& FileName, const HVString& Description);

    // Parses the whole input (once) and returns the tree; the parser's exception leaves at once.
    HVXML_Tree Read();

    void Cust_ProcessXMLDeclaration(const XMLDeclInfoStruct& Info) override;
    void Cust_ProcessElementBegin(const ElementBeginInfoStruct& Info) override;
    void Cust_ProcessElementEnd(const ElementEndInfoStruct& Info) override;
    void Cust_ProcessText(const TextInfoStruct& Info) override;
    void Cust_ProcessAttribute(const AttributeInfoStruct& Info) override;
    void Cust_ProcessNamespace(const NamespaceInfoStruct& Info) override;
    void Cust_ProcessProcessingInstruction(const ProcessingInstructionInfoStruct& Info) override;
    void Cust_ProcessComment(const CommentInfoStruct& Info) override;
    void Cust_ProcessDocumentTypeDefinition(const HVXML_DocumentTypeDefinition& DTD) override;

private:
    HVXML_Tree Tree;
    // Texts and attribute values the document repeats, held once by the tree.
    HVXML_RepeatedTexts RepeatedTexts;
    // The open nodes: the root at the bottom, then every element begun and not yet ended.
    HVStack<const HVXML_Node*, 20> ParentNodeStack;
};

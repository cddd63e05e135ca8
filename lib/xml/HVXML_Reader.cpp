/*
 * Parse, run by Read, calls the Cust_ handlers, and those for content add their nodes under the
 * top of ParentNodeStack, which element begin and end events push and pop.
 */
#include "lib/xml/HVXML_Reader.h"

#include "lib/core/HV_Debug.h"

HVXML_Reader::HVXML_Reader(const HVString& XMLText, const HVString& Description) : HVXML_Parser(XMLText, Description)
{
}

HVXML_Reader::HVXML_Reader(const HVFileName& FileName, const HVString& Description)
    : HVXML_Parser(FileName, Description)
{
}

HVXML_Tree HVXML_Reader::Read()
{
    // Must precede taking the root: it gives Tree a fresh body with a reference count of 1, so
    // adding nodes never copies the tree and the stacked pointers stay valid.
    Tree.Clear();
    ParentNodeStack.Push(Tree.GetRootNode());
    Parse();
    ParentNodeStack.Pop();
    HVAssert(ParentNodeStack.IsEmpty());
    return Tree;
}

void HVXML_Reader::Cust_ProcessXMLDeclaration(const XMLDeclInfoStruct&)
{
}

void HVXML_Reader::Cust_ProcessElementBegin(const ElementBeginInfoStruct& Info)
{
    // Attributes, texts and children reported next land under this element until its end event.
    ParentNodeStack.Push(Tree.AddElement(ParentNodeStack.Top(), Info.ExpandedName, Info.IdValue));
}

void HVXML_Reader::Cust_ProcessElementEnd(const ElementEndInfoStruct&)
{
    ParentNodeStack.Pop();
}

void HVXML_Reader::Cust_ProcessText(const TextInfoStruct& Info)
{
    Tree.AddText(ParentNodeStack.Top(), RepeatedTexts.Share(Info.Text));
}

void HVXML_Reader::Cust_ProcessAttribute(const AttributeInfoStruct& Info)
{
    Tree.AddAttribute(ParentNodeStack.Top(), Info.ExpandedName, RepeatedTexts.Share(Info.Value));
}

void HVXML_Reader::Cust_ProcessNamespace(const NamespaceInfoStruct& Info)
{
    Tree.AddNamespace(ParentNodeStack.Top(), Info.Prefix, Info.URI);
}

void HVXML_Reader::Cust_ProcessProcessingInstruction(const ProcessingInstructionInfoStruct& Info)
{
    Tree.AddProcessingInstruction(ParentNodeStack.Top(), Info.Target, Info.Data);
}

void HVXML_Reader::Cust_ProcessComment(const CommentInfoStruct& Info)
{
    Tree.AddComment(ParentNodeStack.Top(), Info.Text);
}

void HVXML_Reader::Cust_ProcessDocumentTypeDefinition(const HVXML_DocumentTypeDefinition& DTD)
{
    // FindElementById later takes each element's ID attribute from these declarations, or "id"
    // when there are none.
    Tree.SetDocumentTypeDefinition(DTD);
}

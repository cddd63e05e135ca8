// Inputs whose reading once cost the square of their size (a tree nested 100,000 deep, 100,000 attribute
// declarations on one element, 300,000 entity declarations), each made about half as large again, so that such
// a cost runs far past the time limit of this test program; read in proportion to its size, each takes seconds.
#include "lib/xml/HVXML_DocumentTypeDefinition.h"
#include "lib/xml/HVXML_Reader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(HVXML_ProportionalCost, ATreeNestedVeryDeep)
{
    // Each element holds the next one and, after it, a text: the reader adds nodes on the way down and again on
    // the way back up.
    const long Depth = 160000;
    std::string Text;
    Text.reserve(Depth * 8);
    for (long i = 0; i < Depth; ++i)
        Text += "<a>";
    for (long i = 0; i < Depth; ++i)
        Text += "x</a>";
    HVXML_Reader Reader(HVString(Text.c_str()), HVString());
    const HVXML_Tree Tree = Reader.Read();

    long Found = 0;
    for (const HVXML_Node* Element = Tree.GetRootNode()->GetFirstChild(); Element; Element = Element->GetFirstChild())
    {
        ASSERT_EQ(HVString("a"), Element->GetName());
        const HVXML_Node* After = Element->GetLastChild();
        ASSERT_EQ(nkText, After->GetKind());
        ASSERT_EQ(HVString("x"), After->GetValue());
        ++Found;
        if (Element->GetFirstChild() == After)
            break;
    }
    EXPECT_EQ(Depth, Found);
}

TEST(HVXML_ProportionalCost, ManyAttributeDeclarationsOnOneElement)
{
    const int NumAttributes = 170000;
    std::string Text = "<!DOCTYPE a [<!ELEMENT a EMPTY><!ATTLIST a";
    for (int i = 0; i < NumAttributes; ++i)
        Text += " x" + std::to_string(i) + " CDATA #IMPLIED";
    Text += ">]><a x" + std::to_string(NumAttributes - 1) + "='last' x0='first'/>";
    HVXML_Reader Reader(HVString(Text.c_str()), HVString());
    const HVXML_Tree Tree = Reader.Read();
    const HVXML_Node* Element = Tree.GetRootNode()->GetDocumentElement();
    EXPECT_EQ(HVString("last"), Element->GetAttributeValue(("x" + std::to_string(NumAttributes - 1)).c_str(), ""));
    EXPECT_EQ(HVString("first"), Element->GetAttributeValue("x0", ""));
    EXPECT_EQ(NumAttributes,
              HVCountElements(Tree.GetDocumentTypeDefinition().LookupElementDeclaration("a")->GetAttributeDeclarationIterator()));
}

TEST(HVXML_ProportionalCost, ManyEntityDeclarations)
{
    const int NumEntities = 520000;
    std::string Text = "<!DOCTYPE a [<!ELEMENT a (#PCDATA)>";
    for (int i = 0; i < NumEntities; ++i)
        Text += "<!ENTITY e" + std::to_string(i) + " '" + std::to_string(i) + "'>";
    Text += "]><a>&e0;-&e" + std::to_string(NumEntities - 1) + ";</a>";
    HVXML_Reader Reader(HVString(Text.c_str()), HVString());
    const HVXML_Tree Tree = Reader.Read();
    EXPECT_EQ(HVString(("0-" + std::to_string(NumEntities - 1)).c_str()), Tree.GetRootNode()->GetValue());
}

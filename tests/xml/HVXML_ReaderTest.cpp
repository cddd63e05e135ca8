/*
 * Checks how XML text becomes a tree and how a tree is cut down to one subtree. Read parses a
 * string and returns the tree; AllLabels flattens it into one line of labels, so a single string
 * comparison covers node kinds, names and order. Sample, which carries its own declarations,
 * serves both the reading test and the pruning test.
 */
#include "lib/core/HV_Exception.h"
#include "lib/xml/HVXML_Reader.h"
#include "lib/xml/HVXML_XMLTreeUtil_PruneTree.h"
#include "tests/xml/XMLTestSupport.h"

#include <gtest/gtest.h>

namespace {

HVXML_Tree Read(const char* Text)
{
    HVXML_Reader Reader{HVString(Text), HVString()};
    return Reader.Read();
}

// Every node of the tree in document order, labelled.
std::string AllLabels(const HVXML_Tree& Tree)
{
    // The kind -1 with the name "*" filters nothing out, so attributes, comments and processing
    // instructions are labelled beside elements and text.
    return Labels(Tree.GetRootNode()->Select(axSelf | axChildren | axDescendants, -1, "*"));
}

const char* const Sample = "<!DOCTYPE doc [<!ELEMENT doc (sec)*><!ELEMENT sec (p)*><!ELEMENT p (#PCDATA)>"
                           "<!ATTLIST doc a CDATA #IMPLIED b CDATA #IMPLIED xmlns:x CDATA #FIXED 'urn:x'>"
                           "<!ATTLIST sec id ID #IMPLIED><!ATTLIST p id ID #IMPLIED>]>"
                           "<!--before--><doc a='1' b='2'><sec id='s1'><p id='p1'>one</p><p>two</p></sec>"
                           "<sec id='s2'><p>three</p></sec></doc><?after x?>";

} // namespace

TEST(HVXML_Reader, BuildsTheTreeTheEventsDescribe)
{
    const HVXML_Tree Tree = Read(Sample);
    // The label xmlns:x has no counterpart in the start tag of doc: the #FIXED default in the
    // attribute list supplies it, after the written a and b.
    EXPECT_EQ("/ !before doc @a @b xmlns:x sec @id p @id 'one' p 'two' sec @id p 'three' ?after", AllLabels(Tree));
    EXPECT_TRUE(Tree.GetDocumentTypeDefinition().HasDeclarations());
    const HVXML_Node_Element* P1 = Tree.FindElementById("p1");
    ASSERT_NE(nullptr, P1);
    EXPECT_EQ(HVString("one"), P1->GetValue());

    // Text, a CDATA section and text stay three nodes; white space is kept where text is reported.
    EXPECT_EQ("/ a 'x' 'y' 'z'", AllLabels(Read("<a>x<![CDATA[y]]>z</a>")));
    // An empty CDATA section still makes a node of its own, hence the second label ''.
    EXPECT_EQ("/ a 'x' ''", AllLabels(Read("<a>x<![CDATA[]]></a>")));
    EXPECT_EQ("/ e", AllLabels(Read("<e/>")));
    EXPECT_EQ(HVString(), Read("<e/>").GetRootNode()->GetValue());
}

TEST(HVXML_Reader, RepeatedTextsAreHeldOnce)
{
    // Equal texts and attribute values share one block in the tree; other texts keep their own.
    const HVXML_Tree Tree = Read("<!DOCTYPE d [<!ELEMENT d (c)*><!ELEMENT c (#PCDATA)><!ATTLIST c a CDATA #IMPLIED>]>"
                                 "<d><c a='yes'>yes</c><c a='no'>yes</c><c a='yes'>no</c></d>");
    const HVXML_NodeSequence Texts = Tree.GetRootNode()->SelectDescendants(nkText, "*");
    const HVXML_NodeSequence Values = Tree.GetRootNode()->SelectDescendants(nkAttribute, "*");
    ASSERT_EQ(3, Texts.GetNumNodes());
    ASSERT_EQ(3, Values.GetNumNodes());
    EXPECT_EQ(HVString("yes"), Texts[0]->GetValue());
    EXPECT_EQ(HVString("no"), Texts[2]->GetValue());
    // These compare addresses, not contents. The texts are yes, yes, no and the attribute values
    // yes, no, yes, so Texts[0] must share its block with Texts[1] and, across node kinds, with
    // Values[0].
    EXPECT_EQ(Texts[0]->GetValue().GetChars(), Texts[1]->GetValue().GetChars());
    EXPECT_EQ(Texts[0]->GetValue().GetChars(), Values[0]->GetValue().GetChars());
    EXPECT_EQ(Values[0]->GetValue().GetChars(), Values[2]->GetValue().GetChars());
    EXPECT_NE(Texts[0]->GetValue().GetChars(), Texts[2]->GetValue().GetChars());
}

TEST(HVXML_Reader, ErrorsLeaveReadWithTheParsersException)
{
    HVXML_Reader Reader{HVString("<a><b></a>"), HVString()};
    EXPECT_THROW(Reader.Read(), HVException);
}

TEST(HVXML_PruneTree, KeepsTheSubtreeAndTheAncestorsAttributes)
{
    const HVXML_Tree Tree = Read(Sample);
    const HVXML_Node* P1 = Tree.FindElementById("p1");
    const HVXML_Tree Pruned = HVXML_PruneTree(Tree, P1);
    // The path from doc down to p1 survives with its attributes, while the second p, the second
    // sec and the nodes outside doc go. xmlns:x stays without any declarations because it is
    // already a node of the source tree.
    EXPECT_EQ("/ doc @a @b xmlns:x sec @id p @id 'one'", AllLabels(Pruned));
    EXPECT_FALSE(Pruned.GetDocumentTypeDefinition().HasDeclarations());
    // Element Ids are not copied; without a DTD the tree finds elements by their attribute "id".
    EXPECT_EQ(HVString(), static_cast<const HVXML_Node_Element*>(FindNode(Pruned, "p"))->GetId());
    EXPECT_EQ(HVString("p1"), static_cast<const HVXML_Node_Element*>(FindNode(Tree, "p"))->GetId());

    const HVXML_Tree WholeDocument = HVXML_PruneTree(Tree, Tree.GetRootNode()->GetDocumentElement());
    EXPECT_EQ("/ doc @a @b xmlns:x sec @id p @id 'one' p 'two' sec @id p 'three'", AllLabels(WholeDocument));

    const HVXML_Tree Same = HVXML_PruneTree(Tree, Tree.GetRootNode());
    // Pruning at the root cuts nothing; the equal pointers show that the result shares the nodes
    // of Tree.
    EXPECT_EQ(Tree.GetRootNode(), Same.GetRootNode());
}

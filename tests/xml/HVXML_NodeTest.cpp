/*
 * Checks single nodes and node sequences. Nodes store expanded names, that is the namespace URI, a
 * colon and the local name; prefixes are worked out on request from the namespace declarations on
 * the node and above it. Attributes and namespaces hang in the same child list as content, so
 * lookups have to tell the kinds apart. The trees are built through the tree's own methods. The
 * rest covers cloning, the one-line dump and sequences that share their storage until one of them
 * appends.
 */
#include "tests/xml/XMLTestSupport.h"

#include "lib/core/HV_StreamSink.h"
#include "tests/core/FailedAssertion.h"

#include <gtest/gtest.h>

namespace {

TEST(HVXML_Node, NamesSplitAtTheLastColonAndQualifyThroughTheDeclarationsInScope)
{
    HVXML_Tree Tree;
    HVXML_Node* Outer = Tree.AddElement(Tree.GetRootNode(), "outer", "");
    // Declared on the outer element, so the elements below find this prefix by searching upward.
    Tree.AddNamespace(Outer, "p", "urn:a");
    Tree.AddNamespace(Outer, "", "urn:d");
    // The URI itself contains a colon, so the name has to be split at the last one: "urn:a:item"
    // gives "urn:a" and "item".
    HVXML_Node* Item = Tree.AddElement(Outer, "urn:a:item", "");
    HVXML_Node* Attribute = Tree.AddAttribute(Item, "urn:a:size", "1");
    HVXML_Node* Defaulted = Tree.AddElement(Outer, "urn:d:entry", "");
    HVXML_Node* Undeclared = Tree.AddElement(Outer, "urn:x:thing", "");
    HVXML_Node* Plain = Tree.AddElement(Outer, "plain", "");

    EXPECT_EQ(Item->GetLocalName(), "item");
    EXPECT_EQ(Item->GetNamespaceURI(), "urn:a");
    EXPECT_EQ(Item->GetNamespacePrefix(), "p");
    EXPECT_EQ(Item->GetQualifiedName(), "p:item");
    EXPECT_EQ(Attribute->GetQualifiedName(), "p:size");
    // The default namespace has an empty prefix, an undeclared one none: both keep the stored name.
    EXPECT_EQ(Defaulted->GetQualifiedName(), "urn:d:entry");
    // When no declaration is found, the URI itself comes back in place of a prefix.
    EXPECT_EQ(Undeclared->GetNamespacePrefix(), "urn:x");
    EXPECT_EQ(Undeclared->GetQualifiedName(), "urn:x:thing");
    EXPECT_EQ(Plain->GetLocalName(), "plain");
    EXPECT_EQ(Plain->GetNamespaceURI(), "");
    EXPECT_EQ(Plain->GetQualifiedName(), "plain");
    // No namespace means no prefix, although a default namespace is in scope here.
    EXPECT_EQ(Plain->LookupNamespacePrefix(""), "");

    // The nearest declaration wins.
    Tree.AddNamespace(Item, "q", "urn:a");
    // The answer changed from p to q just by adding a declaration to the node, so qualified names
    // are worked out on each request and must not be kept across changes to the tree.
    EXPECT_EQ(Item->GetQualifiedName(), "q:item");
}

TEST(HVXML_Node, AttributeReadings)
{
    HVXML_Tree Tree;
    HVXML_Node* E = Tree.AddElement(Tree.GetRootNode(), "e", "");
    const char* Attributes[][2] = {{"yes", "Yes"}, {"one", "1"}, {"off", "off"}, {"false", "F"}, {"empty", ""},
                                   {"twelve", "12"}, {"px", "12px"}, {"negative", "-3"}, {"first", "a"}};
    for (const auto& A : Attributes)
        Tree.AddAttribute(E, A[0], A[1]);
    Tree.AddAttribute(E, "first", "b");   // the first of two attributes of one name counts
    Tree.AddText(Tree.AddElement(E, "child", ""), "text");
    // Added after a child element. Lookups must not stop at the first node that is no attribute.
    Tree.AddAttribute(E, "late", "after the content");

    // A name given as a string and one given as characters are looked up alike.
    const auto Value = [&](const char* Name, const char* Default) {
        // Runs both overloads and reports a difference between them, then hands one result to the
        // check proper. A change to one overload alone is noticed here.
        const HVString AsString = E->GetAttributeValue(HVString(Name), Default);
        EXPECT_EQ(E->GetAttributeValue(Name, Default), AsString) << Name;
        return AsString;
    };
    EXPECT_EQ(Value("first", "x"), "a");
    // An attribute that is present but empty gives its empty value; the default is for missing
    // attributes.
    EXPECT_EQ(Value("empty", "x"), "");
    EXPECT_EQ(Value("absent", "x"), "x");
    EXPECT_EQ(Value("firs", "x"), "x");     // names match whole, never by a prefix
    EXPECT_EQ(Value("firsts", "x"), "x");
    EXPECT_EQ(Value("child", "x"), "x");    // a child element is no attribute
    EXPECT_EQ(Value("late", "x"), "after the content");
    // The cast picks the overload for characters; a plain nullptr would not say which one is
    // meant. A null name finds nothing and gives the default.
    EXPECT_EQ(E->GetAttributeValue(static_cast<const char*>(nullptr), "x"), "x");

    const struct
    {
        const char* Name;
        bool Default;
        // The first character decides, in either case: "Yes" and "1" are true, "F" is false. The
        // value "off" starts with neither and therefore gives the default, as do empty and missing
        // values.
        bool Expected;
    } Bools[] = {{"yes", false, true},    {"one", false, true},    {"false", true, false},
                 {"off", true, true},     {"off", false, false},   // 'o' decides nothing
                 {"empty", true, true},   {"absent", true, true},  {"absent", false, false}};
    for (const auto& Case : Bools)
    {
        EXPECT_EQ(E->GetAttributeValueAsBool(Case.Name, Case.Default), Case.Expected) << Case.Name;
        EXPECT_EQ(E->GetAttributeValueAsBool(HVString(Case.Name), Case.Default), Case.Expected) << Case.Name;
    }

    const struct
    {
        const char* Name;
        // The whole value has to be a number. "12px" starts with one but still gives the default
        // 7, not 12.
        long Expected;
    } Longs[] = {{"twelve", 12}, {"negative", -3}, {"px", 7}, {"empty", 7}, {"absent", 7}};
    for (const auto& Case : Longs)
    {
        EXPECT_EQ(E->GetAttributeValueAsLong(Case.Name, 7), Case.Expected) << Case.Name;
        EXPECT_EQ(E->GetAttributeValueAsLong(HVString(Case.Name), 7), Case.Expected) << Case.Name;
    }
}

TEST(HVXML_Node, StringValueIsTheTextBelowInDocumentOrder)
{
    HVXML_Tree Tree;
    HVXML_Node* E = Tree.AddElement(Tree.GetRootNode(), "e", "");
    Tree.AddAttribute(E, "a", "attribute");
    Tree.AddText(E, "x");
    Tree.AddText(Tree.AddElement(E, "inner", ""), "y");
    Tree.AddComment(E, "comment");
    Tree.AddProcessingInstruction(E, "pi", "data");
    Tree.AddText(E, "z");
    // Text is joined across element borders: x, then y from inside the inner element, then z. The
    // attribute, the comment and the processing instruction add nothing.
    EXPECT_EQ(E->GetValue(), "xyz");
    EXPECT_EQ(Tree.GetRootNode()->GetValue(), "xyz");
    EXPECT_EQ(E->FindChildElement("inner")->GetValue(), "y");
    EXPECT_EQ(E->FindChildElement(HVString("inner")), E->FindChildElement("inner"));
    EXPECT_EQ(E->FindChildElement("a"), nullptr);   // an attribute is not a child element
    EXPECT_EQ(E->FindChildElement(HVString("a")), nullptr);
    EXPECT_EQ(E->FindChildElement("inne"), nullptr);
}

TEST(HVXML_Node, DocumentElementMustBeTheOnlyElementUnderTheRoot)
{
    HVXML_Tree Tree;
    // The root has no children at all yet, so the count is 0.
    EXPECT_EQ(FailedAssertion([&] { Tree.GetRootNode()->GetDocumentElement(); }), "NS.GetNumNodes() == 1");
    // Comments beside the document element are allowed and are not counted.
    Tree.AddComment(Tree.GetRootNode(), "before");
    const HVXML_Node* Doc = Tree.AddElement(Tree.GetRootNode(), "doc", "");
    EXPECT_EQ(Tree.GetRootNode()->GetDocumentElement(), Doc);
    // A second element makes the count 2 and breaks the rule from the other side.
    Tree.AddElement(Tree.GetRootNode(), "second", "");
    EXPECT_EQ(FailedAssertion([&] { Tree.GetRootNode()->GetDocumentElement(); }), "NS.GetNumNodes() == 1");
}

TEST(HVXML_Node, ClonesCopyTheirOwnFieldsOnly)
{
    HVXML_Tree Tree;
    HVXML_Node_Element* E = Tree.AddElement(Tree.GetRootNode(), "e", "id7");
    Tree.AddText(E, "t");
    // The caller owns the clone, which belongs to no tree; the smart pointer deletes it.
    std::unique_ptr<HVXML_Node> Copy(E->Clone());
    EXPECT_EQ(Copy->GetName(), "e");
    // The id is not carried over with the name, so the clone does not claim the same ID as its
    // original. The children stay behind as well.
    EXPECT_EQ(static_cast<HVXML_Node_Element*>(Copy.get())->GetId(), "");
    EXPECT_EQ(Copy->GetFirstChild(), nullptr);
    // The original is a temporary that is gone after this statement, so the clone has to hold
    // target and data by itself.
    std::unique_ptr<HVXML_Node> PI(HVXML_Node_ProcessingInstruction("target", "data").Clone());
    EXPECT_EQ(PI->GetName(), "target");
    EXPECT_EQ(PI->GetValue(), "data");
}

TEST(HVXML_Node, DumpWritesOneLinePerNode)
{
    HVXML_Tree Tree;
    HVXML_Node* E = Tree.AddElement(Tree.GetRootNode(), "urn:a:item", "");
    Tree.AddNamespace(E, "p", "urn:a");
    // The entries of a braced list are evaluated from left to right, so the attribute is added
    // before the first child is asked for. That child is still the namespace, which was added
    // earlier.
    const HVXML_Node* Nodes[] = {
        Tree.GetRootNode(),
        E,
        Tree.AddAttribute(E, "urn:a:size", "a\tb"),
        E->GetFirstChild(),
        Tree.AddText(E, "two\nlines"),
        Tree.AddProcessingInstruction(E, "target", "x\r\ny"),
        Tree.AddComment(E, " note\t"),
    };
    // Text, processing instructions and comments get a space for each line break or tab, which
    // keeps a node on one line: "\r\n" turns into two spaces. The attribute value keeps its tab.
    const char* Expected[] = {"Root Node",        "<p:item>",       "p:size = 'a\tb'", "Namespace p = 'urn:a'",
                              "'two lines'",      "<? target x  y ?>", "<!--  note  -->"};
    for (size_t i = 0; i < std::size(Nodes); ++i)
    {
        HVString Output;
        HVTextStreamFormatter Out(HVCreateStringStreamSink(Output));
        Nodes[i]->Dump(Out);
        EXPECT_EQ(Output, Expected[i]);
    }

    HVString Output;
    HVTextStreamFormatter Out(HVCreateStringStreamSink(Output));
    // The setting belongs to the output and not to the node: the same element printed "<p:item>"
    // above and now shows its stored name.
    Out.Set<HVXML_ExpandNamesx>(1);
    E->Dump(Out);
    EXPECT_EQ(Output, "<urn:a:item>");
}

TEST(HVXML_NodeSequence, CopiesShareUntilOneAppends)
{
    HVXML_Tree Tree;
    const HVXML_Node* A = Tree.AddElement(Tree.GetRootNode(), "a", "");
    const HVXML_Node* B = Tree.AddElement(Tree.GetRootNode(), "b", "");
    HVXML_NodeSequence First(1);
    First.Append(A);
    HVXML_NodeSequence Second = First;
    // First and Second share one list until here. Appending must give Second its own, or First
    // would see b as well.
    Second.Append(B);
    for (int i = 0; i < 40; ++i)   // well past the first capacity
        Second.Append(A);
    EXPECT_EQ(First.GetNumNodes(), 1);
    EXPECT_EQ(First[0], A);
    // The two nodes a and b and the forty appended after them.
    EXPECT_EQ(Second.GetNumNodes(), 42);
    EXPECT_EQ(Second[1], B);
    // Assigning a sequence to itself must not free the list it is about to keep.
    Second = Second;
    EXPECT_EQ(Second.GetNumNodes(), 42);
    // First has one node, so index 1 is the first one out of range.
    EXPECT_EQ(FailedAssertion([&] { First[1]; }), "Index >= 0 and Index < N");
}

} // namespace

/*
 * Checks what each kind of element declaration lets into its content, and how declarations store
 * and copy their attributes. The fixture declares one element for each content rule, and mixed and
 * element content twice. Validate feeds a list of items to one validation state and stops at the
 * first refusal, so a test reads as a short document with its expected outcome. The remaining
 * tests build declarations directly or clone them, and a clone has to be released by whoever asked
 * for it.
 */
#include "tests/xml/XMLTestSupport.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_Map.h"
#include "lib/xml/HVXML_DocumentTypeDefinition.h"
#include "lib/xml/HVXML_DTDElementDeclaration.h"
#include "tests/core/FailedAssertion.h"

#include <gtest/gtest.h>

namespace {

// Takes the list by a non-const reference, so a temporary cannot be passed; the callers keep a
// named list alive while its iterator is in use.
HVReadOnlyIterator<HVString> NameIterator(HVList<HVString>& Names)
{
    return Names.GetReadOnlyIterator();
}

// What an element's content does to its validation state, written as "<child>" for a child element, plain text
// for text and "/" for the end; the result is "ok" or the refusal's message (with its offset when not 0).
std::string Validate(const HVXML_DTDElementDeclaration* Declaration, const std::vector<std::string>& Content)
{
    // One state serves the whole list, so each item is judged by what came before it. Each call to
    // Validate starts over.
    HVXML_DTDElementValidationState State(Declaration);
    for (const std::string& Item : Content)
    {
        // The end marker is tested first, then the child form, and the rest is text. "<b>" has
        // three characters and yields the name "b"; "<>" is too short for a name and counts as
        // text.
        bool Accepted;
        if (Item == "/")
            Accepted = State.ValidateEndOfElement();
        else if (Item.size() > 2 && Item.front() == '<' && Item.back() == '>')
            Accepted = State.ValidateChildElement(Item.substr(1, Item.size() - 2).c_str());
        else
            Accepted = State.ValidateText(Item.c_str());
        if (!Accepted)
        {
            std::string Message = State.GetErrorMessage().GetChars();
            if (State.GetErrorOffset() != 0)
                Message += " @" + std::to_string(State.GetErrorOffset());
            return Message;
        }
    }
    return "ok";
}

// Every test gets a fixture of its own, so attributes added to the DTD in one test do not show up
// in another.
class ElementValidation : public ::testing::Test
{
protected:
    ElementValidation()
    {
        DTD.DeclareElementEmpty("br");
        DTD.DeclareElementAny("any");
        // An empty list of names still declares mixed content: text is allowed, but no child
        // element.
        HVList<HVString> NoNames;
        DTD.DeclareElementMixed("text", NameIterator(NoNames));
        HVList<HVString> Names;
        Names.Append("b");
        Names.Append("i");
        // The repeated name is deliberate: declaring it twice must neither fail nor change what is
        // accepted.
        Names.Append("b");
        DTD.DeclareElementMixed("para", NameIterator(Names));
        DTD.DeclareElementContent("section", BuildContentModel("(title, para+)"));
        // An optional item inside a repetition can match nothing at all, which makes it a hard
        // case for the model; it still has to accept several a elements in a row.
        DTD.DeclareElementContent("loose", BuildContentModel("(a?)*"));
    }

    const HVXML_DTDElementDeclaration* Declaration(const char* Name) { return DTD.LookupElementDeclaration(Name); }

    HVXML_DocumentTypeDefinition DTD;
};

TEST_F(ElementValidation, EmptyElementsTakeNoContentAtAll)
{
    const auto* Br = Declaration("br");
    const std::string Refusal = "The XML element \"br\" cannot contain any content.";
    EXPECT_EQ(Validate(Br, {"/"}), "ok");
    // Even a single blank is refused here, unlike in element content, where white space between
    // the children is accepted.
    EXPECT_EQ(Validate(Br, {" ", "/"}), Refusal);
    EXPECT_EQ(Validate(Br, {"<x>"}), Refusal);
    EXPECT_FALSE(Br->IsElementContent());
}

TEST_F(ElementValidation, AnyFallbackAndDocumentLevelAcceptEverything)
{
    // Without a declaration the state has no rule to apply, so it accepts any child, any text and
    // the end.
    HVXML_DTDElementValidationState DocumentLevel;
    EXPECT_TRUE(DocumentLevel.ValidateChildElement("whatever"));
    EXPECT_TRUE(DocumentLevel.ValidateText("text"));
    EXPECT_TRUE(DocumentLevel.ValidateEndOfElement());
    for (const auto* Permissive : {Declaration("any"), HVXML_GetNonvalidatedElementDeclaration()})
        EXPECT_EQ(Validate(Permissive, {"<x>", "text", "<y>", "/"}), "ok");
}

TEST_F(ElementValidation, MixedContentTakesTextAndTheListedChildren)
{
    EXPECT_EQ(Validate(Declaration("text"), {"words", "/"}), "ok");
    EXPECT_EQ(Validate(Declaration("text"), {"<b>"}),
              "The XML element \"b\" cannot appear in the content of the XML element \"text\".");
    // Mixed content sets neither order nor number: b may come back after i.
    EXPECT_EQ(Validate(Declaration("para"), {"a", "<b>", "<i>", "<b>", "z", "/"}), "ok");
    EXPECT_EQ(Validate(Declaration("para"), {"<u>"}),
              "The XML element \"u\" cannot appear in the content of the XML element \"para\".");
}

TEST_F(ElementValidation, ElementContentFollowsTheModelAndTakesOnlyWhiteSpaceAsText)
{
    const auto* Section = Declaration("section");
    EXPECT_TRUE(Section->IsElementContent());
    EXPECT_EQ(Validate(Section, {"\n  ", "<title>", " \t\r\n", "<para>", "<para>", "/"}), "ok");
    // The model wants title first, so a para is refused at once. In the next check title alone is
    // not enough, because para+ needs at least one para before the end.
    EXPECT_EQ(Validate(Section, {"<para>"}), "The XML element \"para\" cannot appear at this location.");
    EXPECT_EQ(Validate(Section, {"<title>", "/"}),
              "Additional XML elements expected before the close of element \"section\".");
    // The offset points at the first character that is not white space: in "  x" that is index 2,
    // which Validate appends as " @2".
    EXPECT_EQ(Validate(Section, {"<title>", "  x"}),
              "The XML element \"section\" cannot contain any text other than whitespace characters (i.e., space, "
              "newline, carriage return, and tab characters). @2");
    EXPECT_EQ(Validate(Declaration("loose"), {"<a>", "<a>", "/"}), "ok");
    EXPECT_EQ(Validate(Declaration("loose"), {"<b>"}), "The XML element \"b\" cannot appear at this location.");
}

TEST_F(ElementValidation, ElementContentNeedsAFinishedModel)
{
    HVXML_ElementContentModel Unfinished;
    // The name is added but the model is never finished, and the constructor of the declaration
    // asserts on that.
    Unfinished.AddElementName("a");
    EXPECT_EQ(FailedAssertion([&] { HVXML_DTDImp_ElementDeclaration_ElementContent("e", Unfinished); }),
              "the content model is finished");
}

TEST_F(ElementValidation, TheFirstAttributeDeclarationOfANameStays)
{
    HVXML_DTDImp_ElementDeclaration_Any Element("e");
    HVXML_DTDAttributeDeclaration First("size");
    First.SetTypeNMTOKEN();
    HVXML_DTDAttributeDeclaration Second("size");
    Second.SetTypeID();
    Element.AddAttributeDeclaration(First);
    Element.AddAttributeDeclaration(Second);
    Element.AddAttributeDeclaration(HVXML_DTDAttributeDeclaration("other"));
    // Stops the test on null, because the next line dereferences the result.
    ASSERT_NE(Element.LookupAttributeDeclaration("size"), nullptr);
    EXPECT_EQ(Element.LookupAttributeDeclaration("size")->GetType(), atNMTOKEN);
    EXPECT_EQ(Element.LookupAttributeDeclaration("Size"), nullptr);
    // "size" and "other": the refused second "size" leaves no entry behind.
    EXPECT_EQ(HVCountElements(Element.GetAttributeDeclarationIterator()), 2);
}

// Defaulted attributes reach documents in the order the attribute declarations are listed: that of a chained
// table of 23 buckets, whatever the number of declarations, and the same in a copy.
TEST_F(ElementValidation, AttributeDeclarationsAreListedInTheOrderOfTwentyThreeBuckets)
{
    HVXML_DTDImp_ElementDeclaration_Any Element("e");
    // Serves as the model for the order: it has 23 buckets and receives the same names in the same
    // sequence, so its key iteration gives the listing to expect.
    HVMap<HVString, bool> Reference(23);
    for (int i = 0; i < 500; ++i)
    {
        // 7919 and 1000 have no common factor, so the 500 names are all different and come in
        // scattered order: a0, a919, a838 and so on.
        const HVString Name = ("a" + std::to_string(i * 7919 % 1000)).c_str();
        Element.AddAttributeDeclaration(HVXML_DTDAttributeDeclaration(Name));
        Reference.InsertOrReplace(Name, true);
    }
    std::string Expected;
    for (auto Each = Reference.GetKeyIterator(); Each.IsValid(); Each.Advance())
        Expected += std::string(Each->GetChars()) + " ";
    auto Listed = [](const HVXML_DTDElementDeclaration& Declaration) {
        std::string Names;
        for (auto Each = Declaration.GetAttributeDeclarationIterator(); Each.IsValid(); Each.Advance())
            Names += std::string(Each->GetName().GetChars()) + " ";
        return Names;
    };
    EXPECT_EQ(Expected, Listed(Element));
    // The clone is listed before it is released, and must give the same order as the original, not
    // merely the same names.
    HVXML_DTDElementDeclaration* Copy = Element.Clone();
    EXPECT_EQ(Expected, Listed(*Copy));
    Copy->Release();
}

TEST_F(ElementValidation, ClonesKeepContentRuleAndAttributes)
{
    HVXML_DTDAttributeDeclaration Size("size");
    DTD.AddAttributeDeclaration("para", Size);
    for (const char* Name : {"br", "any", "text", "para", "section"})
    {
        const HVXML_DTDElementDeclaration* Original = Declaration(Name);
        HVXML_DTDElementDeclaration* Copy = Original->Clone();
        EXPECT_EQ(Copy->GetName(), Name);
        // The caller holds the only reference, so the Release at the end of the loop is the last
        // one.
        EXPECT_EQ(Copy->GetReferenceCount(), 1);
        EXPECT_EQ(Copy->IsElementContent(), Original->IsElementContent());
        // Compares the outcomes, including the text of a refusal, without stating which is right.
        // The three children cover both results: para takes b but not title, section takes title
        // first but not b, and only any takes x.
        for (const char* Child : {"<b>", "<title>", "<x>"})
            EXPECT_EQ(Validate(Copy, {Child}), Validate(Original, {Child})) << Name << " " << Child;
        // The attribute was added to para alone, so only that clone may have it.
        EXPECT_EQ(Copy->LookupAttributeDeclaration("size") != nullptr, std::string(Name) == "para");
        Copy->Release();
    }
}

} // namespace

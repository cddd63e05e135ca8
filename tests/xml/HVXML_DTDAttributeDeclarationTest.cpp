/*
 * Checks how a declared attribute normalises, tests and refuses values. A declaration starts as
 * implied CDATA; setters then change its type and its default independently of each other.
 * ValidateValue first normalises the caller's string in place, then compares it with a fixed value
 * if there is one, then applies the rule of the type. After a refusal the same declaration
 * supplies the message, so the tests that read messages keep the declaration in a variable. The
 * last test calls the lexical functions directly, without that normalisation.
 */
#include "lib/core/HV_List.h"
#include "lib/xml/HVXML_DTDAttributeDeclaration.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Builds a declaration of any type for the tables below. The two values matter only to
// enumerations and notations, which therefore accept "small" and "large" and nothing else.
HVXML_DTDAttributeDeclaration Declared(const char* Name, HVXML_AttributeType Type)
{
    HVXML_DTDAttributeDeclaration Declaration(Name);
    HVList<HVString> Values;
    Values.Append("small");
    Values.Append("large");
    switch (Type)
    {
    case atCDATA: Declaration.SetTypeCDATA(); break;
    case atEnumeration: Declaration.SetTypeEnumeration(Values.GetReadOnlyIterator()); break;
    case atNotation: Declaration.SetTypeNotation(Values.GetReadOnlyIterator()); break;
    case atID: Declaration.SetTypeID(); break;
    case atIDREF: Declaration.SetTypeIDREF(); break;
    case atIDREFS: Declaration.SetTypeIDREFS(); break;
    case atENTITY: Declaration.SetTypeENTITY(); break;
    case atENTITIES: Declaration.SetTypeENTITIES(); break;
    case atNMTOKEN: Declaration.SetTypeNMTOKEN(); break;
    case atNMTOKENS: Declaration.SetTypeNMTOKENS(); break;
    }
    // Catches a setter that records the wrong type here, before the tests draw conclusions from
    // the result.
    EXPECT_EQ(Declaration.GetType(), Type);
    return Declaration;
}

TEST(HVXML_DTDAttributeDeclaration, NewDeclarationsAreImpliedCDATA)
{
    const HVXML_DTDAttributeDeclaration Declaration("a");
    EXPECT_EQ(Declaration.GetType(), atCDATA);
    EXPECT_EQ(Declaration.GetDefaultKind(), adImplied);
    EXPECT_FALSE(Declaration.HasDefaultValue());
    EXPECT_EQ(Declaration.GetEnumeratedValues().GetLength(), 0);
    // Asking for a default that does not exist fails an assertion. The comparison is with the text
    // of the asserted condition, so rewording that condition breaks this test.
    EXPECT_EQ(FailedAssertion([&] { Declaration.GetDefaultValue(); }), "HasDefaultValue()");
}

TEST(HVXML_DTDAttributeDeclaration, DefaultKinds)
{
    HVXML_DTDAttributeDeclaration Declaration("a");
    Declaration.SetDefaultFixed("f");
    EXPECT_EQ(Declaration.GetDefaultKind(), adFixed);
    EXPECT_EQ(Declaration.GetDefaultValue(), "f");
    // Each setter replaces what the one before it left: "d" takes the place of the fixed "f", and
    // making the attribute required drops the value altogether.
    Declaration.SetDefaultValue("d");
    EXPECT_EQ(Declaration.GetDefaultKind(), adDefault);
    EXPECT_EQ(Declaration.GetDefaultValue(), "d");
    Declaration.SetDefaultRequired();
    EXPECT_EQ(Declaration.GetDefaultKind(), adRequired);
    EXPECT_FALSE(Declaration.HasDefaultValue());
}

TEST(HVXML_DTDAttributeDeclaration, NormalisationByType)
{
    // CDATA keeps its length apart from line ends: the pair \r\n becomes one blank, the tab
    // another, and the blanks at both ends stay.
    const auto CDATA = Declared("a", atCDATA);
    EXPECT_EQ(CDATA.NormalizeValue("  a\r\nb\tc  "), "  a b c  ");
    // The other types also lose the blanks at both ends and have each inner run of white space
    // reduced to one blank. A value of blanks only becomes empty.
    const auto Tokens = Declared("a", atNMTOKENS);
    EXPECT_EQ(Tokens.NormalizeValue("\t one\n   two \r\n"), "one two");
    EXPECT_EQ(Tokens.NormalizeValue("   "), "");
    EXPECT_EQ(Declared("a", atID).NormalizeValue(" x "), "x");
}

TEST(HVXML_DTDAttributeDeclaration, ValuesAcceptedAndRefusedByType)
{
    // Some rows differ in one point only. "1abc" is refused as an ID but accepted as an NMTOKEN,
    // since only names restrict the first character. " large " passes because it is trimmed first,
    // while "Small" fails because case counts. Lists need at least one item, so "   " is refused
    // as IDREFS.
    const struct
    {
        HVXML_AttributeType Type;
        const char* Value;
        bool Accepted;
    } Cases[] = {
        {atCDATA, " any <text> & 1 ", true},
        {atEnumeration, "small", true},
        {atEnumeration, " large ", true},
        {atEnumeration, "medium", false},
        {atEnumeration, "Small", false},
        {atNotation, "large", true},
        {atNotation, "gif", false},
        {atID, "_a1.b-c:d", true},
        {atID, "1abc", false},
        {atID, "a b", false},
        {atIDREF, ":x", true},
        {atENTITY, "", false},
        {atIDREFS, "a\n  b   c", true},
        {atIDREFS, "a 1b", false},
        {atIDREFS, "   ", false},
        {atENTITIES, "e1 e2", true},
        {atNMTOKEN, "1abc", true},
        {atNMTOKEN, "a b", false},
        {atNMTOKEN, "caf\xc3\xa9", false},
        {atNMTOKENS, " 1a\n\n 2b ", true},
        {atNMTOKENS, "a,b", false},
    };
    for (const auto& Case : Cases)
    {
        // ValidateValue may rewrite its argument, so it gets a copy, and the failure text prints
        // the value as it stands in the table.
        HVString Value = Case.Value;
        EXPECT_EQ(Declared("a", Case.Type).ValidateValue(Value), Case.Accepted)
            << "type " << Case.Type << " value '" << Case.Value << "'";
    }
}

TEST(HVXML_DTDAttributeDeclaration, ValidationLeavesTheNormalisedValue)
{
    // Accepted as two tokens; the line feed and three blanks between them come back to the caller
    // as one blank.
    HVString Value = "x\n   y";
    EXPECT_TRUE(Declared("a", atNMTOKENS).ValidateValue(Value));
    EXPECT_EQ(Value, "x y");
}

TEST(HVXML_DTDAttributeDeclaration, RefusalMessages)
{
    HVString Value = "medium";
    const auto Size = Declared("size", atEnumeration);
    EXPECT_FALSE(Size.ValidateValue(Value));
    EXPECT_EQ(Size.GetValidationErrorMessage(),
              "Invalid XML attribute value.  The value of \"size\" must be one of the following: \"small\", \"large\".");

    // The rule texts follow the first sentence of a message: this one for the types made of names,
    // the next one for those made of Nmtokens.
    const std::string NameRules =
        "  The first character in an XML name must be a letter 'A'-'Z''a'-z', an underscore '_', or a colon ':'.  "
        "Each subsequent character must be a letter 'A'-'Z''a'-z', a digit '0'-'9', an underscore '_', a colon ':', "
        "a period '.', or a dash '-'.";
    const std::string NmtokenRules =
        "  An Nmtoken is a sequence of one or more characters, with each character either a letter, a digit, a "
        "period '.', a dash '-', an underscore '_', or a colon ':'.";
    const struct
    {
        HVXML_AttributeType Type;
        std::string Message;
    } Cases[] = {
        {atIDREF, "The value of attribute \"ref\" must be an XML Name." + NameRules},
        {atENTITIES, "The value of attribute \"ref\" must be a sequence of one or more XML Names, separated by "
                     "whitespace." + NameRules},
        {atNMTOKEN, "The value of attribute \"ref\" must be an XML Nmtoken." + NmtokenRules},
        {atNMTOKENS, "The value of attribute \"ref\" must be a sequence of one or more XML Nmtokens, separated by "
                     "whitespace." + NmtokenRules},
    };
    for (const auto& Case : Cases)
    {
        // A question mark is allowed in neither a name nor an Nmtoken, so one value is refused by
        // all four types.
        HVString Bad = "?";
        const auto Declaration = Declared("ref", Case.Type);
        EXPECT_FALSE(Declaration.ValidateValue(Bad));
        EXPECT_EQ(Declaration.GetValidationErrorMessage(), Case.Message.c_str());
    }
}

TEST(HVXML_DTDAttributeDeclaration, FixedValuesAreTestedBeforeTheType)
{
    auto Version = Declared("version", atNMTOKEN);
    Version.SetDefaultFixed("1.0");
    const std::string FixedMessage =
        "The XML attribute \"version\" is declared as #FIXED, and must always have the value of \"1.0\".";
    // Breaks both rules at once, so the message shows which test ran first.
    HVString Value = "2 0";   // different, and not an Nmtoken either
    EXPECT_FALSE(Version.ValidateValue(Value));
    EXPECT_EQ(Version.GetValidationErrorMessage(), FixedMessage.c_str());
    // Normalised to "1.0" before the comparison, so the blanks do not make it differ from the
    // fixed value.
    Value = " 1.0 ";
    EXPECT_TRUE(Version.ValidateValue(Value));

    // The type is tested only for the fixed value itself.
    auto Odd = Declared("odd", atNMTOKEN);
    // Equal to the value tested next, so the fixed test passes and the blank inside then fails the
    // Nmtoken test. Setting a fixed default does not itself check the value against the type.
    Odd.SetDefaultFixed("a b");
    Value = "a b";
    EXPECT_FALSE(Odd.ValidateValue(Value));
    EXPECT_EQ(Odd.GetValidationErrorMessage(), ("The value of attribute \"odd\" must be an XML Nmtoken." +
                                                std::string("  An Nmtoken is a sequence of one or more characters, "
                                                            "with each character either a letter, a digit, a period "
                                                            "'.', a dash '-', an underscore '_', or a colon ':'."))
                                                   .c_str());
}

TEST(HVXML_DTDAttributeDeclaration, LexicalTests)
{
    EXPECT_TRUE(HVXML_IsNmtoken("1abc"));
    EXPECT_FALSE(HVXML_IsName("1abc"));
    EXPECT_TRUE(HVXML_IsName("_x"));
    EXPECT_TRUE(HVXML_IsName(":x"));
    EXPECT_FALSE(HVXML_IsName("-x"));
    EXPECT_FALSE(HVXML_IsNmtoken(""));
    // The bytes are UTF-8 for letters outside ASCII, which count neither as name characters nor as
    // Nmtoken characters.
    EXPECT_FALSE(HVXML_IsName("\xc3\xa9t\xc3\xa9"));
    EXPECT_FALSE(HVXML_IsNmtoken("\xc3\xa9t\xc3\xa9"));
    // The list functions expect a value that is already normalised: single blanks separate the
    // items, while the tab in "a\tb" is refused. ValidateValue accepts other white space only
    // because it normalises first.
    EXPECT_TRUE(HVXML_IsNmtokens("1a 2b"));
    EXPECT_FALSE(HVXML_IsNmtokens(""));
    EXPECT_FALSE(HVXML_IsNmtokens("a\tb"));
    EXPECT_TRUE(HVXML_IsNames("a b:c"));
    EXPECT_FALSE(HVXML_IsNames("a 2b"));
}

} // namespace

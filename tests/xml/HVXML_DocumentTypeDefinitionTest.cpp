#include "tests/xml/XMLTestSupport.h"

#include "lib/xml/HVXML_DocumentTypeDefinition.h"

#include <gtest/gtest.h>

namespace {

TEST(HVXML_DocumentTypeDefinition, ANewDTDHoldsThePredefinedEntitiesAndValidatesNothing)
{
    // Const is enough here, since the lookups below do not separate or change the body.
    const HVXML_DocumentTypeDefinition DTD;
    const struct
    {
        const char* Name;
        // The replacement text is a character reference and not the bare character. When &lt; is
        // used, "&#60;" is expanded once more and yields '<' as plain text; a bare '<' would be
        // read as the start of markup.
        const char* Text;
    } Predefined[] = {{"lt", "&#60;"}, {"gt", "&#62;"}, {"amp", "&#38;"}, {"apos", "&#39;"}, {"quot", "&#34;"}};
    for (const auto& Entity : Predefined)
    {
        HVXML_DTDParsedEntityDeclaration* Found = DTD.FindGeneralEntity(Entity.Name);
        ASSERT_NE(Found, nullptr) << Entity.Name;
        EXPECT_EQ(Found->GetReplacementText(), Entity.Text);
        EXPECT_EQ(Found->GetKind(), ekInternal);
    }
    EXPECT_EQ(DTD.FindGeneralEntity("amp")->GetDescription(), "XML internal entity amp");
    // Predefined entities are general entities, so the same name finds nothing in the parameter
    // table.
    EXPECT_EQ(DTD.FindParameterEntity("amp"), nullptr);
    EXPECT_FALSE(DTD.HasDeclarations());

    const HVXML_DocumentTypeDefinition Other;
    // Two separate DTDs, asked for different names, return the same pointer: without declarations
    // the answer is one object shared by the whole program, and callers can compare against it to
    // learn that nothing is validated.
    EXPECT_EQ(DTD.LookupElementDeclaration("anything"), HVXML_GetNonvalidatedElementDeclaration());
    EXPECT_EQ(Other.LookupElementDeclaration("else"), HVXML_GetNonvalidatedElementDeclaration());
    EXPECT_EQ(HVXML_GetNonvalidatedElementDeclaration()->GetName(), "NonvalidatedElement");
    EXPECT_EQ(HVCountElements(DTD.GetElementDeclarationIterator()), 0);
}

TEST(HVXML_DocumentTypeDefinition, AnyDeclarationMakesUndeclaredElementsUnknown)
{
    HVXML_DocumentTypeDefinition DTD;
    DTD.DeclareInternalEntity("version", "1.0");
    EXPECT_TRUE(DTD.HasDeclarations());
    EXPECT_EQ(DTD.LookupElementDeclaration("doc"), nullptr);
}

TEST(HVXML_DocumentTypeDefinition, TheFirstDeclarationOfANameStays)
{
    HVXML_DocumentTypeDefinition DTD;
    // The predefined entity is already in the table and counts as the first declaration, so this
    // call changes nothing.
    DTD.DeclareInternalEntity("lt", "<");
    EXPECT_EQ(DTD.FindGeneralEntity("lt")->GetReplacementText(), "&#60;");

    const HVXML_DTDElementDeclaration* Empty = DTD.DeclareElementEmpty("br");
    // A repeated declaration returns the object that is already there, not null. A caller that has
    // to refuse duplicates must therefore look the name up before declaring it.
    EXPECT_EQ(DTD.DeclareElementAny("br"), Empty);
    long State = 0;
    // Text tells the two content types apart: EMPTY refuses "x" while ANY would take it, so a
    // refusal proves that the first declaration was kept.
    EXPECT_FALSE(DTD.LookupElementDeclaration("br")->ValidateText("x", State));

    // General and parameter entities are separate tables.
    DTD.DeclareInternalEntity("e", "general");
    HVXML_DTDParsedEntityDeclaration* Parameter = DTD.DeclareInternalParameterEntity("e", "parameter");
    EXPECT_EQ(DTD.FindGeneralEntity("e")->GetReplacementText(), "general");
    EXPECT_EQ(DTD.FindParameterEntity("e"), Parameter);
    EXPECT_EQ(Parameter->GetReplacementText(), "parameter");
    EXPECT_EQ(Parameter->GetKind(), ekInternalParameter);
    EXPECT_EQ(Parameter->GetDescription(), "XML internal parameter entity e");
}

TEST(HVXML_DocumentTypeDefinition, DeclaringOnACopyLeavesTheOriginal)
{
    HVXML_DocumentTypeDefinition Program;
    Program.DeclareElementAny("doc");
    // The copy takes another reference to the same body, hence the count of 2 and no copied
    // tables.
    HVXML_DocumentTypeDefinition Document = Program;
    EXPECT_EQ(Program.GetReferenceCount(), 2);
    // Reading leaves the body shared.
    EXPECT_NE(Document.LookupElementDeclaration("doc"), nullptr);
    EXPECT_EQ(Document.FindGeneralEntity("lt"), Program.FindGeneralEntity("lt"));
    EXPECT_EQ(Program.GetReferenceCount(), 2);

    // The first declaration on the copy gives it a body of its own, which brings the count of
    // Program's body back to 1. The second declaration finds the body unshared.
    Document.DeclareElementEmpty("extra");
    Document.DeclareInternalEntity("name", "Workbench");
    EXPECT_EQ(Program.GetReferenceCount(), 1);
    EXPECT_EQ(Program.LookupElementDeclaration("extra"), nullptr);
    EXPECT_EQ(Program.FindGeneralEntity("name"), nullptr);
    EXPECT_NE(Document.LookupElementDeclaration("extra"), nullptr);
    // The declarations themselves are shared, not copied.
    EXPECT_EQ(Document.LookupElementDeclaration("doc"), Program.LookupElementDeclaration("doc"));
    // One reference comes from the table of each DTD. Since both point at this object, whoever
    // changes it must copy it first, as the next test shows for attributes.
    EXPECT_EQ(Document.LookupElementDeclaration("doc")->GetReferenceCount(), 2);
}

TEST(HVXML_DocumentTypeDefinition, AttributesAddedForOneDocumentDoNotReachTheProgramsDTD)
{
    HVXML_DocumentTypeDefinition Program;
    Program.DeclareElementAny("doc");
    HVXML_DTDAttributeDeclaration Lang("lang");
    Program.AddAttributeDeclaration("doc", Lang);
    // The plain pointer stays good through the block below because Program's own table keeps the
    // declaration alive.
    const HVXML_DTDElementDeclaration* ProgramDoc = Program.LookupElementDeclaration("doc");

    {
        HVXML_DocumentTypeDefinition Document = Program;
        HVXML_DTDAttributeDeclaration Local("local");
        // Two levels of sharing are undone here: Document gets its own body, and as "doc" is then
        // still held by both tables, the declaration is copied before the attribute goes in. The
        // copy brings "lang" along, and the returned pointer is the new declaration.
        const HVXML_DTDElementDeclaration* DocumentDoc = Document.AddAttributeDeclaration("doc", Local);
        ASSERT_NE(DocumentDoc, nullptr);
        EXPECT_NE(DocumentDoc, ProgramDoc);
        EXPECT_EQ(Document.LookupElementDeclaration("doc"), DocumentDoc);
        EXPECT_NE(DocumentDoc->LookupAttributeDeclaration("local"), nullptr);
        EXPECT_NE(DocumentDoc->LookupAttributeDeclaration("lang"), nullptr);
        EXPECT_EQ(ProgramDoc->LookupAttributeDeclaration("local"), nullptr);
        // Document has declarations, so an unknown element is an error told by null; no element is
        // created for the attribute.
        EXPECT_EQ(Document.AddAttributeDeclaration("undeclared", Local), nullptr);
    }
    // A declaration that no other DTD holds is extended in place.
    EXPECT_EQ(ProgramDoc->GetReferenceCount(), 1);
    EXPECT_EQ(Program.AddAttributeDeclaration("doc", HVXML_DTDAttributeDeclaration("more")), ProgramDoc);
    EXPECT_NE(ProgramDoc->LookupAttributeDeclaration("more"), nullptr);
}

TEST(HVXML_DocumentTypeDefinition, AttributesInADTDWithoutDeclarationsStayInThatDTD)
{
    HVXML_DocumentTypeDefinition First;
    const HVXML_DTDElementDeclaration* Own = First.AddAttributeDeclaration("any", HVXML_DTDAttributeDeclaration("a"));
    ASSERT_NE(Own, nullptr);
    // Attributes alone do not count as declarations, so the DTD goes on accepting undeclared
    // elements.
    EXPECT_FALSE(First.HasDeclarations());
    EXPECT_EQ(First.LookupElementDeclaration("other"), Own);
    EXPECT_NE(Own->LookupAttributeDeclaration("a"), nullptr);

    const HVXML_DocumentTypeDefinition Later;
    EXPECT_EQ(Later.LookupElementDeclaration("any"), HVXML_GetNonvalidatedElementDeclaration());
    EXPECT_EQ(HVXML_GetNonvalidatedElementDeclaration()->LookupAttributeDeclaration("a"), nullptr);
}

TEST(HVXML_DocumentTypeDefinition, DeclarationsOutliveTheDTDThatMadeThem)
{
    HVXML_DocumentTypeDefinition Kept;
    {
        HVXML_DocumentTypeDefinition Maker;
        Maker.DeclareElementContent("list", BuildContentModel("(item+)"));
        // Kept first shares Maker's body and then splits off by declaring "item". When Maker goes
        // away, the "list" declaration loses one of its two references, which leaves the count of
        // 1 checked below.
        Kept = Maker;
        Kept.DeclareElementAny("item");
    }
    const HVXML_DTDElementDeclaration* List = Kept.LookupElementDeclaration("list");
    ASSERT_NE(List, nullptr);
    EXPECT_EQ(List->GetReferenceCount(), 1);
    // Running the content model shows that the declaration is still usable and not just present:
    // (item+) is satisfied by one item, so the end is allowed after it.
    HVXML_DTDElementValidationState State(List);
    EXPECT_TRUE(State.ValidateChildElement("item"));
    EXPECT_TRUE(State.ValidateEndOfElement());
    // Self-assignment must not release the sole reference before taking it again. Both elements,
    // "list" and "item", are still counted afterwards.
    Kept = Kept;
    EXPECT_EQ(HVCountElements(Kept.GetElementDeclarationIterator()), 2);
}

TEST(HVXML_DTDParsedEntityDeclaration, KindTexts)
{
    const struct
    {
        HVXML_ParsedEntityKind Kind;
        const char* Text;
    } Cases[] = {{ekInternal, "internal"},
                 {ekExternal, "external"},
                 {ekInternalParameter, "internal parameter"},
                 {ekExternalParameter, "external parameter"}};
    for (const auto& Case : Cases)
    {
        HVXML_DTDInternalParsedEntityDeclaration Entity(Case.Kind, "e", "");
        EXPECT_EQ(Entity.GetKindText(), Case.Text);
    }
}

} // namespace

// James Clark's XML test cases, run through the parser: every valid case is accepted, every not-well-formed and
// every invalid case refused, except the cases listed below with the reason each depends on something this parser
// deliberately does otherwise. The catalog itself is read with the reader, validated against a DTD given to it.
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/xml/HVXML_Parser.h"
#include "lib/xml/HVXML_Reader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

// Reasons shared by several cases.
const char* const Bytes = "the parser works on bytes: character values are neither decoded nor classified";
const char* const Utf16 = "UTF-16 text is not decoded";
const char* const XMLDeclaration =
    "the XML declaration's pseudo-attributes are read leniently: they may repeat or be unknown, and the encoding is only "
    "reported";
const char* const AttlistWhitespace = "attribute-list declarations need no whitespace between their parts";
const char* const PEInInternalSubset = "parameter-entity references are accepted inside declarations of the internal subset";
const char* const Notation = "NOTATION declarations are not supported";
const char* const ConditionalSections = "conditional sections are not supported";
const char* const AttlistFirst = "an attribute-list declaration must follow its element's declaration";
const char* const OneByteReferences = "a character reference stands for one byte; references beyond 255 are refused";

// The cases whose outcome differs from the catalog's on purpose, with the reason.
const std::map<std::string, std::string> Exclusions = {
    // Not well-formed, yet accepted.
    {"not-wf-sa-030", Bytes}, {"not-wf-sa-031", Bytes}, {"not-wf-sa-032", Bytes}, {"not-wf-sa-033", Bytes},
    {"not-wf-sa-166", Bytes}, {"not-wf-sa-167", Bytes}, {"not-wf-sa-168", Bytes}, {"not-wf-sa-169", Bytes},
    {"not-wf-sa-170", Bytes}, {"not-wf-sa-171", Bytes}, {"not-wf-sa-172", Bytes}, {"not-wf-sa-174", Bytes},
    {"not-wf-sa-175", Bytes}, {"not-wf-sa-177", Bytes},
    {"not-wf-sa-065", AttlistWhitespace}, {"not-wf-sa-066", AttlistWhitespace}, {"not-wf-sa-067", AttlistWhitespace},
    {"not-wf-sa-068", AttlistWhitespace},
    {"not-wf-sa-072", "references to undeclared entities vanish while the DTD declares nothing"},
    {"not-wf-sa-098", XMLDeclaration}, {"not-wf-sa-099", XMLDeclaration}, {"not-wf-sa-101", XMLDeclaration},
    {"not-wf-sa-160", PEInInternalSubset}, {"not-wf-sa-161", PEInInternalSubset}, {"not-wf-sa-162", PEInInternalSubset},
    // Valid, yet refused.
    {"valid-sa-012", "namespaces are always processed: the attribute name \":\" has an undeclared empty prefix"},
    {"valid-sa-043", AttlistFirst}, {"valid-sa-058", AttlistFirst}, {"valid-sa-095", AttlistFirst},
    {"valid-sa-113", AttlistFirst},
    {"valid-sa-049", Utf16}, {"valid-sa-050", Utf16}, {"valid-sa-051", Utf16}, {"valid-ext-sa-008", Utf16},
    {"valid-sa-062", OneByteReferences}, {"valid-sa-064", OneByteReferences}, {"valid-sa-089", OneByteReferences},
    {"valid-sa-063", "names are ASCII"},
    {"valid-sa-069", Notation}, {"valid-sa-076", Notation}, {"valid-sa-090", Notation}, {"valid-sa-091", Notation},
    {"valid-sa-077", "enumerated attribute values must be names"},
    {"valid-not-sa-013", ConditionalSections}, {"valid-not-sa-014", ConditionalSections},
    {"valid-not-sa-015", ConditionalSections}, {"valid-not-sa-016", ConditionalSections},
    {"valid-not-sa-028", ConditionalSections}, {"valid-not-sa-029", ConditionalSections},
    {"valid-not-sa-030", ConditionalSections},
    {"valid-not-sa-020", "parameter-entity replacement text is spliced as it stands, without the blanks XML adds around it"},
};

// The conformance suite, which may not be redistributed with the sources: the build finds it beside the source
// tree and names it in WORKBENCH_XMLTEST_DIR; as a Windows path, or empty when there is none.
std::string SuiteFolder()
{
    const char* Folder = std::getenv("WORKBENCH_XMLTEST_DIR");
    return Folder && *Folder ? std::string("Z:") + Folder + "/" : std::string();
}

const char* const CatalogDTD =
    "<!ELEMENT TESTCASES (TEST)*>"
    "<!ATTLIST TESTCASES PROFILE CDATA #IMPLIED>"
    "<!ELEMENT TEST (#PCDATA | EM | B)*>"
    "<!ATTLIST TEST TYPE (valid | invalid | not-wf | error) #REQUIRED"
    "               ENTITIES (none | general | parameter | both) #REQUIRED"
    "               ID ID #REQUIRED URI CDATA #REQUIRED SECTIONS CDATA #REQUIRED"
    "               OUTPUT CDATA #IMPLIED EDITION CDATA #IMPLIED NAMESPACE CDATA #IMPLIED>"
    "<!ELEMENT EM (#PCDATA)>"
    "<!ELEMENT B (#PCDATA)>";

struct CaseResult
{
    bool Accepted = false;
    std::string Error;
};

CaseResult RunCase(const std::string& Path)
{
    CaseResult Result;
    try
    {
        HVXML_Parser Parser(HVFileName(Path.c_str()), HVString());
        Parser.Parse();
        Result.Accepted = true;
    }
    catch (const HVException& Error)
    {
        Result.Error = Error.GetMessage().GetChars();
    }
    return Result;
}

} // namespace

TEST(HVXML_Conformance, XmltestCasesAreAcceptedAndRefusedAsTheCatalogSays)
{
    const std::string Folder = SuiteFolder();
    if (Folder.empty())
        GTEST_SKIP() << "the XML conformance suite (xmlconf/xmltest) was not found beside the source tree";
    HVXML_Parser CatalogDTDParser(HVString(CatalogDTD), "reading the catalog's DTD");
    HVXML_Reader CatalogReader(HVFileName((Folder + "xmltest.xml").c_str()), HVString());
    CatalogReader.SetDocumentTypeDefinition(CatalogDTDParser.ParseDocumentTypeDefinition());
    const HVXML_Tree Catalog = CatalogReader.Read();
    const HVXML_NodeSequence Tests = Catalog.GetRootNode()->SelectDescendants(nkElement, "TEST");
    ASSERT_GT(Tests.GetNumNodes(), 300);

    int NumRun = 0;
    std::map<std::string, bool> ExclusionSeen;
    for (long i = 0; i < Tests.GetNumNodes(); ++i)
    {
        const std::string Type = Tests[i]->GetAttributeValue("TYPE", "").GetChars();
        const std::string Id = Tests[i]->GetAttributeValue("ID", "").GetChars();
        const std::string URI = Tests[i]->GetAttributeValue("URI", "").GetChars();
        if (Type == "error")   // a processor may or may not report these
            continue;
        const bool ShouldAccept = Type == "valid";
        const CaseResult Result = RunCase(Folder + URI);
        ++NumRun;
        const auto Excluded = Exclusions.find(Id);
        if (Excluded != Exclusions.end())
        {
            ExclusionSeen[Id] = true;
            // An exclusion that no longer holds is taken off the list.
            EXPECT_NE(ShouldAccept, Result.Accepted) << Id << " now passes; remove its exclusion: " << Excluded->second;
            continue;
        }
        EXPECT_EQ(ShouldAccept, Result.Accepted) << Id << " (" << Type << ", " << URI << "): " << Result.Error;
    }
    EXPECT_EQ(Exclusions.size(), ExclusionSeen.size()) << "an excluded case is not in the catalog";
    EXPECT_GT(NumRun, 300);
}

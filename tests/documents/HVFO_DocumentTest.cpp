/*
 * Checks a document as a value that is built, copied, changed and read back. The helpers turn a
 * page selection into a vector and an element tree into one string, so that a test compares a
 * whole state at once. Several tests keep an earlier copy or a second handle while they change or
 * request another, because contents are shared and a change must not reach the other holder.
 */
#include "lib/documents/HVFO_Document.h"

#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_Reader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<long> PageNumbers(const HVFO_Document& Document)
{
    std::vector<long> Numbers;
    for (HVReadOnlyIterator<long> Each = Document.GetSelectedPageNumbers(); Each.IsValid(); Each.Advance())
        Numbers.push_back(*Each);
    return Numbers;
}

void SelectPages(HVFO_Document& Document, const std::vector<long>& Pages)
{
    // The array dies when this function returns, so tests that read the selection back afterwards
    // also show that the document does not depend on the caller's numbers.
    HVArray<long> Numbers(static_cast<int>(Pages.size()));
    for (size_t i = 0; i < Pages.size(); ++i)
        Numbers[static_cast<int>(i)] = Pages[i];
    Document.SetSelectedPageNumbers(Numbers.GetReadOnlyIterator(0, Numbers.GetLength()));
}

// The element names of the tree, depth first.
std::string Outline(const HVXML_Node& Node)
{
    std::string Text;
    // The node passed in is left out of the text, so a result that starts with hvfo_document shows
    // that the root node stands above that element.
    const HVXML_NodeSequence Children = Node.SelectChildren(1, "*");
    for (long i = 0; i < Children.GetNumNodes(); ++i)
        Text += std::string(" ") + Children[i]->GetName().GetChars() + Outline(*Children[i]);
    return Text;
}

// Compared by its address alone, so it needs no drawing of its own.
class TestPicture : public HVPICPicture
{
};
} // namespace

TEST(HVFO_Document, ADefaultDocumentIsOneEmptyParagraph)
{
    const HVFO_Document Document;
    EXPECT_EQ(Document.GetTitle(), HVString());
    EXPECT_EQ(Outline(*Document.GetXMLTree().GetRootNode()), " hvfo_document hvfo_section hvfo_blockstream hvfo_para");
    EXPECT_EQ(Document.GetSelectionMethod(), HVFO_Document::SelectionMethod_None);
    EXPECT_TRUE(PageNumbers(Document).empty());
    // Every default document shares the one minimal tree.
    EXPECT_EQ(HVFO_Document().GetXMLTree().GetRootNode(), Document.GetXMLTree().GetRootNode());
}

TEST(HVFO_Document, CopiesShareUntilOneChanges)
{
    HVFO_Document Original;
    Original.SetTitle("Report");
    HVFO_Document Copy = Original;
    // Assigning a document to itself must leave the contents it shares with Original intact.
    Copy = Copy;
    Copy.SetTitle("Changed");
    EXPECT_EQ(Original.GetTitle(), HVString("Report"));
    EXPECT_EQ(Copy.GetTitle(), HVString("Changed"));

    HVXML_Reader Reader("<hvfo_document><hvfo_section><hvfo_blockstream><hvfo_para font_height='9 pt'>x"
                        "</hvfo_para><hvfo_para/></hvfo_blockstream></hvfo_section></hvfo_document>",
                        HVString());
    // Set before Read, so that the definition is known while the text is parsed.
    Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
    Copy.SetXMLTree(Reader.Read());
    EXPECT_EQ(Outline(*Copy.GetXMLTree().GetRootNode()),
              " hvfo_document hvfo_section hvfo_blockstream hvfo_para hvfo_para");
    EXPECT_EQ(Outline(*Original.GetXMLTree().GetRootNode()),
              " hvfo_document hvfo_section hvfo_blockstream hvfo_para");
}

TEST(HVFO_Document, SelectedPagesKeepOrderAndDuplicates)
{
    HVFO_Document Document;
    SelectPages(Document, {3, 1, 3});
    EXPECT_EQ(Document.GetSelectionMethod(), HVFO_Document::SelectionMethod_PageNumbers);
    EXPECT_EQ(PageNumbers(Document), (std::vector<long>{3, 1, 3}));
    // Taken between the two selections, so that clearing the pages of Document would show up here
    // if both used one list.
    const HVFO_Document Before = Document;
    SelectPages(Document, {});
    EXPECT_EQ(Document.GetSelectionMethod(), HVFO_Document::SelectionMethod_None);
    EXPECT_TRUE(PageNumbers(Document).empty());
    EXPECT_EQ(PageNumbers(Before), (std::vector<long>{3, 1, 3}));
}

TEST(HVFO_Document, ContextsResolveOnlyRegisteredPictures)
{
    HVFO_ExternalContext Context;
    EXPECT_EQ(Context.GetPicture("chart").Get(), nullptr);
    const HV_CountedPtr<const HVPICPicture> Chart(new TestPicture());
    Context.GetPictureMap().Insert("chart", Chart);
    Context.SetBaseURI(HVAbsoluteURI("file:C:/help/", 0));

    HVFO_Document Document;
    Document.SetExternalContext(Context);
    EXPECT_EQ(Document.GetExternalContext().GetPicture("chart"), Chart);
    // Names are matched by case, so this lookup misses the registered chart and gives a null
    // pointer.
    EXPECT_EQ(Document.GetExternalContext().GetPicture("Chart").Get(), nullptr);
    EXPECT_EQ(Document.GetExternalContext().GetBaseURI().GetText(), HVString("file:C:/help/"));
}

TEST(HVFO_Document, TheDTDIsReadOnceAndShared)
{
    const HVXML_DocumentTypeDefinition First = HVFO_GetDocumentTypeDefinition();
    const long Shares = First.GetReferenceCount();
    const HVXML_DocumentTypeDefinition Second = HVFO_GetDocumentTypeDefinition();
    // Handing out the same definition again adds one reference: if First reports 2, Second reports
    // 3. A definition read anew would have a count of its own.
    EXPECT_EQ(Second.GetReferenceCount(), Shares + 1);
}

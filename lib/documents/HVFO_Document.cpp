/*
 * Implements a document handle that shares its body with its copies, plus the lazily read DTD and
 * default tree that documents start from. Copying and assigning only move a count; each setter
 * first calls MakeUnique, so a change never shows through another handle. The last handle to let
 * go deletes the body. The image functions read the tree and external context of a finished
 * document without laying it out.
 */
#include "lib/documents/HVFO_Document.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_URI.h"
#include "lib/documents/HVFO_ParseDocument.h"
#include "lib/xml/HVXML_DocumentTypeDefinitionParser.h"
#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_Reader.h"

#include <set>
#include <string>

struct HVFO_Document::HVFO_DocumentRef
{
    HVFO_DocumentRef() : Tree(HVFO_GetDefaultDocumentTree()) {}
    // Copies the reference count along with the content, so whoever copies a body must set the
    // count of the copy, as MakeUnique does.
    HVFO_DocumentRef(const HVFO_DocumentRef& Other) = default;
    // The count must have reached 0 first, which is why bodies are deleted through Release.
    ~HVFO_DocumentRef() { HVAssert(ReferenceCount == 0); }

    int32_t ReferenceCount = 1;
    HVString Title;
    HVXML_Tree Tree;
    HVFO_ExternalContext ExternalContext;
    int32_t SelectionMethod = SelectionMethod_None;
    HVArray<long> SelectedPageNumbers;
};

HVFO_Document::HVFO_Document() : Ref(new HVFO_DocumentRef()) {}

HVFO_Document::HVFO_Document(const HVFO_Document& Other) : Ref(Other.Ref)
{
    ++Ref->ReferenceCount;
}

HVFO_Document& HVFO_Document::operator=(const HVFO_Document& Other)
{
    // The new reference first, so assigning a document to itself keeps its body.
    ++Other.Ref->ReferenceCount;
    Release(Ref);
    Ref = Other.Ref;
    return *this;
}

HVFO_Document::~HVFO_Document()
{
    Release(Ref);
}

void HVFO_Document::Release(HVFO_DocumentRef* Body)
{
    HVAssert(Body->ReferenceCount > 0);
    if (--Body->ReferenceCount == 0)
        delete Body;
}

// Every setter calls this before it writes. With three handles on one body, the caller gets a copy
// with count 1 and the old body goes down to 2. The old body cannot reach 0 here, because its
// count was above 1, so a plain decrement is enough.
void HVFO_Document::MakeUnique()
{
    if (Ref->ReferenceCount > 1)
    {
        HVFO_DocumentRef* Copy = new HVFO_DocumentRef(*Ref);
        Copy->ReferenceCount = 1;
        --Ref->ReferenceCount;
        Ref = Copy;
    }
}

void HVFO_Document::SetTitle(const HVString& Title)
{
    MakeUnique();
    Ref->Title = Title;
}

HVString HVFO_Document::GetTitle() const
{
    return Ref->Title;
}

void HVFO_Document::SetXMLTree(const HVXML_Tree& Tree)
{
    MakeUnique();
    Ref->Tree = Tree;
}

// The reference points into the shared body. Do not keep it across a setter, an assignment or the
// end of this handle: the handle may move to another body, or the body may go.
const HVXML_Tree& HVFO_Document::GetXMLTree() const
{
    return Ref->Tree;
}

void HVFO_Document::SetExternalContext(const HVFO_ExternalContext& Context)
{
    MakeUnique();
    Ref->ExternalContext = Context;
}

const HVFO_ExternalContext& HVFO_Document::GetExternalContext() const
{
    return Ref->ExternalContext;
}

void HVFO_Document::SetSelectedPageNumbers(HVReadOnlyIterator<long> PageNumbers)
{
    MakeUnique();
    // The numbers are gathered in a local array before the stored one is replaced, so the old
    // selection stays whole while the iterator is read. An empty sequence sets the method back to
    // SelectionMethod_None.
    HVArray<long> Numbers(HVCountElements(PageNumbers));
    for (int i = 0; PageNumbers.IsValid(); PageNumbers.Advance())
        Numbers[i++] = *PageNumbers;
    Ref->SelectionMethod = Numbers.GetLength() > 0 ? SelectionMethod_PageNumbers : SelectionMethod_None;
    Ref->SelectedPageNumbers = Numbers;
}

int HVFO_Document::GetSelectionMethod() const
{
    return Ref->SelectionMethod;
}

HVReadOnlyIterator<long> HVFO_Document::GetSelectedPageNumbers() const
{
    return Ref->SelectedPageNumbers.GetReadOnlyIterator(0, Ref->SelectedPageNumbers.GetLength());
}

HVXML_DocumentTypeDefinition HVFO_GetDocumentTypeDefinition()
{
    static HVXML_DocumentTypeDefinition SharedDTD;
    static bool Parsed = false;
    if (not Parsed)
    {
        HVXML_DocumentTypeDefinitionParser Parser(HVAbsoluteURI("intres:HVFO_DocumentDTD", 0), HVString());
        SharedDTD = Parser.Parse();
        // Set before the DTD is first handed out, so every reader that uses it gets the same
        // limit.
        SharedDTD.SetMaximumElementNesting(HVFO_MaxElementNesting);
        // Set last: an exception from the parser skips this line and leaves the DTD marked as
        // unread.
        Parsed = true;
    }
    return SharedDTD;
}

HVXML_Tree HVFO_GetDefaultDocumentTree()
{
    static HVXML_Tree DefaultTree;
    static bool ToBeRead = true;
    if (ToBeRead)
    {
        // Read at most once: after a failure, later documents start with the empty tree instead of failing again.
        ToBeRead = false;
        HVXML_Reader Reader("<hvfo_document><hvfo_section><hvfo_blockstream><hvfo_para></hvfo_para>"
                            "</hvfo_blockstream></hvfo_section></hvfo_document>",
                            HVString());
        Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
        DefaultTree = Reader.Read();
    }
    return DefaultTree;
}

HVAbsoluteURI HVFO_GetImageSource(const HVXML_Node& ImageElement, const HVFO_ExternalContext& Context)
{
    return HVURI(ImageElement.GetAttributeValue("src", HVString()), 0).MakeAbsolute(Context.GetBaseURI());
}

std::vector<HVFileName> HVFO_GetImageFiles(const HVFO_Document& Document)
{
    std::vector<HVFileName> Files;
    // The set only answers whether a name was seen, while the vector keeps the order. Images a, b,
    // a give the files a, b, since the second insert of a reports false.
    std::set<std::string> Names;
    const HVXML_NodeSequence Elements = Document.GetXMLTree().GetRootNode()->SelectDescendants(nkElement, "*");
    for (long i = 0; i < Elements.GetNumNodes(); ++i)
    {
        const HVXML_Node& Element = *Elements[i];
        if (Element.GetLocalName() != "hvfo_img")
            continue;
        const HVAbsoluteURI Source = HVFO_GetImageSource(Element, Document.GetExternalContext());
        // Resources of the program and schemes nothing reads are no files.
        if (HVFindURISchemeImplementation(Source).GetName() != "file")
            continue;
        const HVFileName File = HV_URI_SchemeImp_File::GetFileName(Source);
        const HVString& Name = File.GetName();
        if (Names.insert(std::string(Name.GetChars(), static_cast<size_t>(Name.GetLength()))).second)
            Files.push_back(File);
    }
    return Files;
}

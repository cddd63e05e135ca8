#include "lib/xml/HVXML_XMLTree.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Map.h"

#include <memory>
#include <utility>
#include <vector>

using ElementIdTableType = HVMap<HVString, const HVXML_Node_Element*>;

class HVXML_TreeReference
{
public:
    explicit HVXML_TreeReference(std::unique_ptr<HVXML_Node_Root> aRoot) : Root(std::move(aRoot)), Chain{Root.get()} {}
    HVXML_TreeReference(const HVXML_TreeReference&) = delete;
    HVXML_TreeReference& operator=(const HVXML_TreeReference&) = delete;

    // Whether Node is a node of this tree. Checked for every node added, so it must not walk up a deep tree
    // each time: the chain from the root to the latest parent is kept, and a reader adds under that parent,
    // under the node just added or under an ancestor it has climbed back to, which the chain answers directly.
    bool Holds(const HVXML_Node* Node)
    {
        const HVXML_Node* Parent = Node->GetParent();
        for (size_t Depth = Chain.size(); Depth-- > 0;)
        {
            if (Chain[Depth] == Node or Chain[Depth] == Parent)
            {
                Chain.resize(Depth + 1);
                if (Chain[Depth] != Node)
                    Chain.push_back(Node);
                return true;
            }
        }
        std::vector<const HVXML_Node*> Path;
        for (const HVXML_Node* Each = Node; Each; Each = Each->GetParent())
            Path.push_back(Each);
        if (Path.back() != Root.get())
            return false;
        Chain.assign(Path.rbegin(), Path.rend());
        return true;
    }

    // After nodes were removed: only the root is known to be in the tree.
    void ForgetChain() { Chain.assign(1, Root.get()); }

    long ReferenceCount = 1;
    std::unique_ptr<HVXML_Node_Root> Root;
    HVXML_DocumentTypeDefinition DocumentTypeDefinition;
    std::unique_ptr<ElementIdTableType> ElementIdTable;   // null until the first lookup by ID after a change

private:
    // Root first; each node the parent of the next. Only compared, never followed: nodes on it may have gone.
    std::vector<const HVXML_Node*> Chain;
};

// ---- Handle ------------------------------------------------------------------------------------------------

namespace {

std::unique_ptr<HVXML_TreeReference> NewEmptyBody()
{
    return std::make_unique<HVXML_TreeReference>(std::make_unique<HVXML_Node_Root>());
}

} // namespace

HVXML_Tree::HVXML_Tree() : Ref(NewEmptyBody().release()) {}

HVXML_Tree::HVXML_Tree(std::unique_ptr<HVXML_Node_Root> Root) : Ref(new HVXML_TreeReference(std::move(Root))) {}

HVXML_Tree::HVXML_Tree(const HVXML_Tree& Other) : Ref(Other.Ref)
{
    ++Ref->ReferenceCount;
}

HVXML_Tree& HVXML_Tree::operator=(const HVXML_Tree& Other)
{
    ++Other.Ref->ReferenceCount;   // first, so that assigning a tree to itself keeps its body
    Release();
    Ref = Other.Ref;
    return *this;
}

HVXML_Tree::~HVXML_Tree()
{
    Release();
}

void HVXML_Tree::Release()
{
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}

long HVXML_Tree::GetReferenceCount() const
{
    return Ref->ReferenceCount;
}

bool HVXML_Tree::HasElementIdTable() const
{
    return Ref->ElementIdTable != nullptr;
}

HVXML_Node_Root* HVXML_Tree::GetRootNode() const
{
    return Ref->Root.get();
}

const HVXML_DocumentTypeDefinition& HVXML_Tree::GetDocumentTypeDefinition() const
{
    return Ref->DocumentTypeDefinition;
}

void HVXML_Tree::SetDocumentTypeDefinition(const HVXML_DocumentTypeDefinition& DTD)
{
    PrepareForChange(nullptr);
    Ref->DocumentTypeDefinition = DTD;
}

void HVXML_Tree::Clear()
{
    std::unique_ptr<HVXML_TreeReference> Fresh = NewEmptyBody();
    Release();
    Ref = Fresh.release();
}

// ---- Changes -----------------------------------------------------------------------------------------------

HVXML_Node* HVXML_Tree::PrepareForChange(const HVXML_Node* Node)
{
    HVXML_Node* Own = MakeUnique(Node);
    DiscardElementIdTable();
    return Own;
}

void HVXML_Tree::DiscardElementIdTable()
{
    Ref->ElementIdTable.reset();
}

HVXML_Node* HVXML_Tree::MakeUnique(const HVXML_Node* Node)
{
    if (Ref->ReferenceCount == 1)
        return const_cast<HVXML_Node*>(Node);   // a node of this handle's own tree
    HVAssert(Ref->ReferenceCount > 1);

    // The copy is made whole before this handle lets go of the shared body, so that a failure leaves it as it was.
    std::unique_ptr<HVXML_TreeReference> Fresh = NewEmptyBody();
    const HVXML_Node_Root* OldRoot = Ref->Root.get();
    HVXML_Node* Found = Node == OldRoot ? Fresh->Root.get() : nullptr;

    // Copy the old root's subtree depth first, without recursion. NewParent is always the copy of Old's parent.
    HVXML_Node* NewParent = Fresh->Root.get();
    const HVXML_Node* Old = OldRoot->GetFirstChild();
    while (Old)
    {
        HVXML_Node* Copy = Old->Clone();
        NewParent->AddLastChild(Copy);
        if (Old == Node)
            Found = Copy;
        if (Old->GetFirstChild())
        {
            NewParent = Copy;
            Old = Old->GetFirstChild();
            continue;
        }
        while (not Old->GetNextSibling() and Old->GetParent() != OldRoot)
        {
            Old = Old->GetParent();
            NewParent = NewParent->GetParent();
        }
        Old = Old->GetNextSibling();
    }

    Fresh->DocumentTypeDefinition = Ref->DocumentTypeDefinition;
    Release();   // the other handles keep the old body alive
    Ref = Fresh.release();
    HVAssert(Ref->ReferenceCount == 1);
    return Found;
}

template <class Node>
Node* HVXML_Tree::AddNode(const HVXML_Node* Parent, std::unique_ptr<Node> NewNode)
{
    HVAssert(Parent);
    const bool ParentInTree = Ref->Holds(Parent);
    HVAssertText(ParentInTree, "Parent is a node of this tree");
    PrepareForChange(Parent)->AddLastChild(NewNode.get());
    return NewNode.release();
}

HVXML_Node_Element* HVXML_Tree::AddElement(const HVXML_Node* Parent, const HVString& Name, const HVString& Id)
{
    return AddNode(Parent, std::make_unique<HVXML_Node_Element>(Name, Id));
}

HVXML_Node_Text* HVXML_Tree::AddText(const HVXML_Node* Parent, const HVString& Text)
{
    return AddNode(Parent, std::make_unique<HVXML_Node_Text>(Text));
}

HVXML_Node_Attribute* HVXML_Tree::AddAttribute(const HVXML_Node* Parent, const HVString& Name, const HVString& Value)
{
    return AddNode(Parent, std::make_unique<HVXML_Node_Attribute>(Name, Value));
}

HVXML_Node_Namespace* HVXML_Tree::AddNamespace(const HVXML_Node* Parent, const HVString& Prefix, const HVString& URI)
{
    return AddNode(Parent, std::make_unique<HVXML_Node_Namespace>(Prefix, URI));
}

HVXML_Node_ProcessingInstruction* HVXML_Tree::AddProcessingInstruction(const HVXML_Node* Parent,
                                                                       const HVString& Target, const HVString& Data)
{
    return AddNode(Parent, std::make_unique<HVXML_Node_ProcessingInstruction>(Target, Data));
}

HVXML_Node_Comment* HVXML_Tree::AddComment(const HVXML_Node* Parent, const HVString& Text)
{
    return AddNode(Parent, std::make_unique<HVXML_Node_Comment>(Text));
}

// ---- Element IDs -------------------------------------------------------------------------------------------

void HVXML_Tree::BuildElementIdTable() const
{
    HVAssert(Ref->ElementIdTable == NULL);
    const HVXML_DocumentTypeDefinition& DTD = Ref->DocumentTypeDefinition;

    // With declarations, an element's ID attribute is the first its declaration types ID.
    const auto Declarations = DTD.GetElementDeclarationIterator();
    const int NumDeclarations = HVCountElements(Declarations);
    HVMap<HVString, HVString> IdAttributeOf(NumDeclarations > 0 ? NumDeclarations : 1);
    for (auto Each = Declarations; Each.IsValid(); Each.Advance())
        for (auto Attribute = (*Each)->GetAttributeDeclarationIterator(); Attribute.IsValid(); Attribute.Advance())
            if (Attribute->GetType() == atID)
            {
                IdAttributeOf.InsertOrReplace((*Each)->GetName(), Attribute->GetName());
                break;
            }

    const HVXML_NodeSequence Elements = Ref->Root->Select(HVXML_AllAxes, nkElement, "*");
    const long NumElements = Elements.GetNumNodes();
    auto Table = std::make_unique<ElementIdTableType>(NumElements >= 2 ? NumElements / 2 : 1);
    for (long i = 0; i < NumElements; ++i)
    {
        const auto* Element = static_cast<const HVXML_Node_Element*>(Elements[i]);
        HVString IdAttribute = "id";
        if (DTD.HasDeclarations())
        {
            IdAttribute = HVString();
            IdAttributeOf.Lookup(Element->GetName(), IdAttribute);
        }
        if (IdAttribute.IsNull())
            continue;
        const HVString Value = Element->GetAttributeValue(IdAttribute, HVString());
        if (Value.IsNotNull())
            Table->InsertOrReplace(Value, Element);
    }
    Ref->ElementIdTable = std::move(Table);
}

const HVXML_Node_Element* HVXML_Tree::FindElementById(const HVString& Id) const
{
    if (not Ref->ElementIdTable)
        BuildElementIdTable();
    const HVXML_Node_Element* Element = nullptr;
    Ref->ElementIdTable->Lookup(Id, Element);
    return Element;
}

void HVXML_Tree::IsolateElementById(const HVString& Id)
{
    const HVXML_Node_Element* Found = FindElementById(Id);
    if (not Found)
        throw HVException("XML element not found",
                          "No element of the XML document has the ID \"" + Id + "\", so it cannot be isolated.");
    HVXML_Node* Element = PrepareForChange(Found);
    HVXML_Node_Root* Root = Ref->Root.get();
    Element->GetParent()->RemoveChild(Element);
    Root->DeleteAllChildren();
    Root->AddFirstChild(Element);
    Ref->ForgetChain();
}

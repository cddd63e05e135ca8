// HVFO_Document: a formatted document on its way from whoever produces it to what lays it out, shows, prints or
// exports it: a title, the document as an XML tree in the formatted-document dialect, its external context and
// the pages chosen for printing. A counted handle over a shared body, copied on write; copying a document copies
// one pointer.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_String.h"
#include "lib/documents/HVFO_ExternalContext.h"
#include "lib/xml/HVXML_DocumentTypeDefinition.h"
#include "lib/xml/HVXML_XMLTree.h"

#include <cstdint>
#include <vector>

class HVFileName;
class HVXML_Node;

class HVFO_Document
{
public:
    enum SelectionMethodType
    {
        SelectionMethod_None = 0,
        SelectionMethod_PageNumbers = 1
    };

    // No title, the built-in minimal tree (one section with one empty paragraph), no pages selected.
    HVFO_Document();
    HVFO_Document(const HVFO_Document& Other);
    HVFO_Document& operator=(const HVFO_Document& Other);
    ~HVFO_Document();

    void SetTitle(const HVString& Title);
    HVString GetTitle() const;
    void SetXMLTree(const HVXML_Tree& Tree);
    const HVXML_Tree& GetXMLTree() const;
    void SetExternalContext(const HVFO_ExternalContext& Context);
    const HVFO_ExternalContext& GetExternalContext() const;

    // The pages to print, in the order given and with duplicates; none selects the whole document.
    void SetSelectedPageNumbers(HVReadOnlyIterator<long> PageNumbers);
    int GetSelectionMethod() const;
    HVReadOnlyIterator<long> GetSelectedPageNumbers() const;

private:
    struct HVFO_DocumentRef;

    void MakeUnique();
    static void Release(HVFO_DocumentRef* Body);

    HVFO_DocumentRef* Ref;
};

// The dialect's DTD, read from the resource "HVFO_DocumentDTD" on first use and shared by every caller. It allows
// elements nested HVFO_MaxElementNesting levels deep, no deeper. A DTD that cannot be read throws the XML layer's
// exception; nothing is kept then, so the next call tries again.
HVXML_DocumentTypeDefinition HVFO_GetDocumentTypeDefinition();
// The minimal tree every new document starts with, read once and shared.
HVXML_Tree HVFO_GetDefaultDocumentTree();

// Where an image element (hvfo_img) takes its image from: its "src" resolved against the base of the document's
// external context.
HVAbsoluteURI HVFO_GetImageSource(const HVXML_Node& ImageElement, const HVFO_ExternalContext& Context);
// The files the document's images are read from, each name once, in the order the document first shows them: a
// program that writes files while it reads the document can keep from writing over them.
std::vector<HVFileName> HVFO_GetImageFiles(const HVFO_Document& Document);

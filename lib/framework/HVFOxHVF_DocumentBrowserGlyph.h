// HVFOxHVF_DocumentBrowserGlyph: the viewer of long formatted documents. A toolbar on top; below it a table of
// contents on the left and a document display on the right. The contents list the document's sections (block
// groups marked "toc"); choosing one shows only that section. Internal links switch sections, and the browser keeps
// a back and a forward history of what was shown, with the scroll position.
//
// The help dialog adds a Relevant Topics page and a Close button; the workbench's report display is a browser over
// a report. Both customise it only through the constructor and the public operations.
#pragma once

#include "lib/framework/HVFOxHVF_DocumentDisplayGlyph.h"

#include "lib/controls/HVF_ListGlyphElement.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_StandardMessages.h"

#include "lib/documents/HVFO_Document.h"

#include "lib/core/HV_Functor.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_Stack.h"
#include "lib/core/HV_String.h"

class HorizontalAdjustablePaneGlyph;
class HVF_TabSelectableClientGlyph;
class HVRegistryFolder;
class HVXML_Node;
class ListGlyph;
class ToolbarGlyph;

class HVFOxHVF_DocumentBrowserGlyph_BrowseBackCommandMessage : public HVFStandardCommandMessage {};
class HVFOxHVF_DocumentBrowserGlyph_BrowseForwardCommandMessage : public HVFStandardCommandMessage {};
class HVFOxHVF_DocumentBrowserGlyph_BrowseBackCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};
class HVFOxHVF_DocumentBrowserGlyph_BrowseForwardCommandUpdateMessage : public HVFStandardCommandUpdateMessage {};

// An entry of the contents or the relevant topics: a section node and its table-of-contents name.
class HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC : public HVFStringListGlyphElement
{
public:
    HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC(const HVXML_Node* aNode, const HVString& aText)
        : Node(aNode), Text(aText)
    {
    }
    HVString GetText() override { return Text; }
    const HVXML_Node* GetNode() const { return Node; }

private:
    const HVXML_Node* Node;
    HVString Text;
};

class HVFOxHVF_DocumentBrowserGlyph : public ColumnGlyph
{
public:
    // The id that ShowId takes for the document's first section.
    static const char* const FirstSectionId;

    // One remembered view: the section, the scroll position in page millimetres and the display's size then.
    struct ViewStateTokenType
    {
        const HVXML_Node* Section = nullptr;
        double X = 0;
        double Y = 0;
        long Width = 0;
        long Height = 0;
    };

    // Shows InitialId's section (and scrolls to it), or the whole document when it is empty.
    HVFOxHVF_DocumentBrowserGlyph(const HVFO_Document& aDocument, const HVString& InitialId);
    ~HVFOxHVF_DocumentBrowserGlyph() override;

    // Node null or the root: the whole document. A section is shown alone and titled with its contents entry's
    // name, which its print and export then carry. A non-empty anchor or a position above 0 is scrolled to at the
    // display's next paint.
    void ShowSection(const HVXML_Node* Section, const HVString& AnchorId, double X, double Y, bool RecordHistory);
    // The section holding the element with the id; a beep and no change when there is none.
    void ShowId(const HVString& Id, bool RecordHistory);
    // "not BackStack.IsEmpty()", "not ForwardStack.IsEmpty()"
    void BrowseBack();
    void BrowseForward();
    bool CanBrowseBack() const { return not BackStack.IsEmpty(); }
    bool CanBrowseForward() const { return not ForwardStack.IsEmpty(); }

    // A section of the document listed on the Relevant Topics page, which the first call makes and shows.
    void AddRelevantTopic(const HVString& Id);
    // A Close button at the right end of the toolbar.
    void AddCloseButton(const Functor0& Callback);
    void SetLayoutMode(int Mode);
    // The splitter and which panes show, kept in a dialog's configuration folder.
    void RestoreUserConfiguration(HVRegistryFolder& Folder);
    void SaveUserConfiguration(HVRegistryFolder& Folder);

    HVFOxHVF_DocumentDisplayGlyph* GetDisplay() const { return Display; }
    ListGlyph* GetContentsList() const { return ContentsList; }
    // Null until the first relevant topic.
    ListGlyph* GetRelevantTopicsList() const { return RelevantTopicsList; }
    HorizontalAdjustablePaneGlyph* GetPane() const { return Pane; }
    ToolbarGlyph* GetToolbar() const { return Toolbar; }
    const HVFO_Document& GetDocument() const { return Document; }
    const HVXML_Node* GetDisplayedSection() const { return DisplayedSection; }
    const HVXML_Node* GetFirstSection() const { return FirstSection; }
    // The contents entry of a section node or the root; null for any other node.
    HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC* GetContentsElement(const HVXML_Node* Node) const;

    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override;
    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override;
    void HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase) override;

private:
    void BuildContents();
    void AddSections(const HVXML_Node* Parent, HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC* ParentEntry);
    void SelectDisplayedSection();
    ViewStateTokenType CaptureViewState();
    void RestoreViewState(const ViewStateTokenType& View);
    void PushCurrentView();
    void RequestAnchor(const HVString& Id) { ShowId(Id, true); }
    // The browser's own keys; false for any other.
    bool RunKey(const HVFDownKeyMessage& Message);
    void CopyFocusedNamespace();
    // A tree or flat list of the contents' kind.
    static ListGlyph* CreateSectionList(int TreeMode);

    HVFOxHVF_DocumentDisplayGlyph* Display;
    ListGlyph* ContentsList;
    ListGlyph* RelevantTopicsList = nullptr;
    HVF_TabSelectableClientGlyph* Pages;
    ToolbarGlyph* Toolbar;
    HorizontalAdjustablePaneGlyph* Pane;
    HVFO_Document Document;
    const HVXML_Node* DisplayedSection = nullptr;
    const HVXML_Node* FirstSection = nullptr;
    HVStack<ViewStateTokenType, 20> BackStack;
    HVStack<ViewStateTokenType, 20> ForwardStack;
    HVMap<const HVXML_Node*, HVFOxHVF_DocumentBrowserGlyph_ListElement_TOC*> SectionElements;
};

/*
 * Reads the XML tree of a document into an HVFO_ParsedDocument, one section at a time, each with a
 * block stream and the generator of its pages. The walk is recursive: BeginElement opens a level
 * of formatting options and applies the element's attributes to it, the blocks and flow objects
 * made meanwhile take the options then current, and EndElement closes the level, so the two calls
 * must stay paired. Block and inline elements reach their readers through two tables of names.
 * Inline readers pass on, in PendingWhitespace, whether the content so far ended in whitespace,
 * which decides whether neighbours may be parted, so content has to be read in document order.
 */
#include "lib/documents/HVFO_ParseDocument.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringSubroutines.h"
#include "lib/core/HV_URI.h"
#include "lib/documents/HVFO_Block_Paragraph.h"
#include "lib/documents/HVFO_Block_Table.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVFO_ErrorDocument.h"
#include "lib/documents/HVFO_FlowObject.h"
#include "lib/documents/HVFO_PageSequenceGenerator.h"
#include "lib/documents/HVFO_ParseDocument_StandardOptions.h"
#include "lib/documents/HVFO_TOCNames.h"
#include "lib/graphics/HVPIC_Canvas.h"
#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_RepeatedTexts.h"
#include "lib/xml/HVXML_XMLTree.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// These are the four whitespace characters of XML. Other spaces, such as a no-break space, count
// as part of a word.
bool IsWhitespace(char Ch)
{
    return Ch == ' ' or Ch == '\t' or Ch == '\r' or Ch == '\n';
}

bool IsElement(const HVXML_Node* Node)
{
    return Node->GetKind() == nkElement;
}

// The symbols of "hvfo_symbol", each one character of the font "Symbol".
struct SymbolEntry
{
    const char* Name;
    int Code;
};

const SymbolEntry NamedSymbols[] = {
    {"bullet_round_solid", 183}, {"bullet_diamond_solid", 168}, {"emdash", 190},       {"endash", 45},
    {"approxeq", 64},            {"infinity", 165},             {"function", 166},     {"prop", 181},
    {"noteq", 185},              {"definedas", 186},            {"approx", 187},       {"tm", 212},
    {"root", 214},               {"inverteddelta", 209},        {"uparrowkey", 173},   {"downarrowkey", 175},
    {"leftarrowkey", 172},       {"rightarrowkey", 174},
};

// The capitals of the Greek letters; "u" + name is the capital, "l" + name the small letter 32 codes on.
const SymbolEntry GreekCapitals[] = {
    {"alpha", 65}, {"beta", 66},    {"gamma", 71},   {"delta", 68}, {"epsilon", 69}, {"zeta", 90},
    {"eta", 72},   {"theta", 81},   {"iota", 73},    {"kappa", 75}, {"lamda", 76},   {"mu", 77},
    {"nu", 78},    {"xi", 88},      {"omikron", 79}, {"pi", 80},    {"rho", 82},     {"sigma", 83},
    {"tau", 84},   {"upsilon", 85}, {"phi", 70},     {"chi", 67},   {"psi", 89},     {"omega", 87},
};

// The character code of a symbol name, or 0 for a name outside the dialect.
int SymbolCode(const HVString& Name)
{
    for (const SymbolEntry& Entry : NamedSymbols)
        if (Name == Entry.Name)
            return Entry.Code;
    // The first letter is the case and the rest the name, so at least two characters are needed.
    // "ualpha" gives 65 and "lalpha" 65 + 32 = 97; "xalpha" matches the name but neither case and
    // ends at 0. The named symbols are tried first, so "leftarrowkey" is not taken for a small
    // letter.
    if (Name.GetLength() > 1)
        for (const SymbolEntry& Entry : GreekCapitals)
            if (std::strcmp(Name.GetChars() + 1, Entry.Name) == 0)
            {
                if (Name.GetChars()[0] == 'u')
                    return Entry.Code;
                if (Name.GetChars()[0] == 'l')
                    return Entry.Code + 32;
            }
    return 0;
}

// Holds the state of one parse. The options factory belongs to the context and is used by
// reference, so the levels pushed here are the context's own, and the names of the current
// table-of-contents group are left in the context as well.
class HVFO_DocumentParser
{
public:
    HVFO_DocumentParser(const HVXML_Tree& aTree, HVFO_DistributionContext& aContext)
        : Tree(aTree), Context(aContext), Factory(aContext.GetOptionsFactory())
    {
    }

    HVFO_ParsedDocument Parse();

private:
    void BeginElement(const HVXML_Node& Element);
    // Undoes BeginElement. The flag of the innermost element is subtracted from the count before
    // it is popped, so that OpenTOCElements stays the number of true entries in ElementReadsTOC.
    void EndElement()
    {
        Factory.PopLevel();
        OpenTOCElements -= ElementReadsTOC.back();
        ElementReadsTOC.pop_back();
        --Depth;
    }

    void ReadDocumentElement(const HVXML_Node& Root, HVFO_ParsedDocument& Document);
    void ReadSection(const HVXML_Node& Section, HVFO_ParsedDocument& Document);
    void ReadPageSequenceGenerator(const HVXML_Node& Element, HVFO_PageSequenceGenerator& Generator);
    HVFO_BlockStream ReadBlockStream(const HVXML_Node& Element);
    void ReadBlocks(const HVXML_Node& Element, HVFO_BlockStream& Stream);
    void ReadBlock(const HVXML_Node& Element, HVFO_BlockStream& Stream);
    void ReadParagraphBlock(const HVXML_Node& Element, HVFO_BlockStream& Stream);
    void ReadTableBlock(const HVXML_Node& Element, HVFO_BlockStream& Stream);
    void AppendBlock(const HVXML_Node& Element, std::unique_ptr<HVFO_Block> Block, HVFO_BlockStream& Stream);
    std::unique_ptr<HVFO_Block_Paragraph> ReadParagraph(const HVXML_Node& Element);
    std::unique_ptr<HVFO_Block_Table> ReadTable(const HVXML_Node& Element);
    void ReadBlockGroup(const HVXML_Node& Element, HVFO_BlockStream& Stream);

    // Flow content.
    void ReadFlowContent(const HVXML_Node& Element, HVFO_Block_Paragraph& P);
    void ReadFlowNode(const HVXML_Node& Node, HVFO_Block_Paragraph& P);
    void JoinToPrevious(HVFO_FlowObject* Previous, bool StartsWithWhitespace);
    void ReadText(const HVString& Text, HVFO_Block_Paragraph& P);
    void ReadPreformattedText(const HVString& Text, HVFO_Block_Paragraph& P);
    void ReadBullet(const HVXML_Node& Element, HVFO_Block_Paragraph& P);
    void ReadSymbol(const HVXML_Node& Element, HVFO_Block_Paragraph& P);
    void ReadImage(const HVXML_Node& Element, HVFO_Block_Paragraph& P);
    void ReadPicture(const HVXML_Node& Element, HVFO_Block_Paragraph& P);
    void ReadField(const HVXML_Node& Element, HVFO_Block_Paragraph& P);
    void ReadInlineTable(const HVXML_Node& Element, HVFO_Block_Paragraph& P);
    void ReadLineBreak(const HVXML_Node& Element, HVFO_Block_Paragraph& P);
    void ReadPageReference(const HVXML_Node& Element, HVFO_Block_Paragraph& P);
    void AppendText(HVFO_Block_Paragraph& P, const HVString& Text);

    // Which reader each element of a block stream, and each inline element of flow content, goes to.
    struct BlockRoute
    {
        const char* Name;
        // The readers in a table share one signature, so that a single call through this pointer
        // serves them all.
        void (HVFO_DocumentParser::*Read)(const HVXML_Node& Element, HVFO_BlockStream& Stream);
    };
    struct FlowRoute
    {
        const char* Name;
        void (HVFO_DocumentParser::*Read)(const HVXML_Node& Element, HVFO_Block_Paragraph& P);
    };
    static const BlockRoute BlockRoutes[];
    static const FlowRoute FlowRoutes[];
    // Taking the array by reference lets the compiler deduce its length, so the tables need
    // neither a count nor an end mark.
    template <class Route, size_t N>
    static const Route* FindRoute(const Route (&Routes)[N], const HVString& Name);

    HVXML_Tree Tree;
    HVFO_DistributionContext& Context;
    HVFO_FormattingOptionsFactory& Factory;
    // The words a document repeats, each held once by the flow objects that show it.
    HVXML_RepeatedTexts Words;
    // Whether the flow content read last ended with whitespace.
    bool PendingWhitespace = false;
    // Elements open.
    int Depth = 0;
    // Whether each open element's "toc" reads true, innermost last, and how many do: a group learns whether it is
    // the outermost table-of-contents group without asking its ancestors, whose attribute lookups would cost as
    // much as their children are many.
    std::vector<bool> ElementReadsTOC;
    int OpenTOCElements = 0;
};

HVFO_ParsedDocument HVFO_DocumentParser::Parse()
{
    // A tree without a root or a document element gives a document without sections, not an error.
    HVFO_ParsedDocument Document(&Context);
    if (const HVXML_Node* Root = Tree.GetRootNode() ? Tree.GetRootNode()->GetDocumentElement() : nullptr)
        ReadDocumentElement(*Root, Document);
    return Document;
}

void HVFO_DocumentParser::BeginElement(const HVXML_Node& Element)
{
    // The readers call each other recursively as deep as the elements nest, so this limit bounds
    // the call stack as well. An element at exactly HVFO_MaxElementNesting is still read; the next
    // level down throws, before its options level is pushed.
    if (++Depth > HVFO_MaxElementNesting)
        throw HVException("Error reading document", "The document's elements are nested more than " +
                                                        HVToString(HVFO_MaxElementNesting, HVString()) +
                                                        " levels deep.");
    // The level has to be open before the attributes are applied, so that they hold for this
    // element and its content and end with EndElement.
    Factory.PushLevel();
    Context.Progress.Step();
    // One walk over the attributes applies the standard ones and finds whether the element says anything of the
    // table of contents.
    bool HasTOCAttribute = false;
    // Attributes stand among the children of a node here, which is why other loops test the kind
    // of a child. The order of the conditions matters: HVFO_ApplyStandardAttribute must run for
    // each attribute, and the name is compared only for those it returns false for.
    for (const HVXML_Node* Attribute = Element.GetFirstChild(); Attribute; Attribute = Attribute->GetNextSibling())
        if (Attribute->GetKind() == nkAttribute and not HVFO_ApplyStandardAttribute(*Attribute, Element, Factory) and
            Attribute->GetName() == "toc")
            HasTOCAttribute = true;
    // HVFO_ReadsTOC is called only for an element that has the attribute, which spares the many
    // others the lookup. An entry is pushed in either case, since EndElement pops one for each
    // element.
    const bool ReadsTOC = HasTOCAttribute and HVFO_ReadsTOC(Element);
    ElementReadsTOC.push_back(ReadsTOC);
    OpenTOCElements += ReadsTOC;
}

// The name of the root element is not checked, and children other than sections are passed over
// without a message.
void HVFO_DocumentParser::ReadDocumentElement(const HVXML_Node& Root, HVFO_ParsedDocument& Document)
{
    BeginElement(Root);
    for (const HVXML_Node* Child = Root.GetFirstChild(); Child; Child = Child->GetNextSibling())
        if (IsElement(Child) and Child->GetName() == "hvfo_section")
            ReadSection(*Child, Document);
    EndElement();
}

void HVFO_DocumentParser::ReadSection(const HVXML_Node& Section, HVFO_ParsedDocument& Document)
{
    // The generator takes the options of the enclosing document, before the section's own attributes.
    auto Generator = std::make_unique<HVFO_PageSequenceGenerator>(&Context, Factory.GetFormattingOptions());
    Generator->SetPageNumberFormat(Section.GetAttributeValue("page_number_format", HVString()) ==
                                           "page_number_format_i"
                                       ? HVFO_PageSequenceGenerator::PageNumberFormat_Roman
                                       : HVFO_PageSequenceGenerator::PageNumberFormat_Decimal);
    // Without this attribute the generator keeps its PageNumber of 0, so the first page is
    // numbered 1.
    const HVString Start = Section.GetAttributeValue("start_page_number", HVString());
    if (Start == "continue")
        Generator->SetInitialPageNumber(HVFO_PageSequenceGenerator::ContinueNumbering);
    else if (Start.IsNotNull())
    {
        // A number that is no page number keeps the default start instead of stopping the layout.
        const long Number = Section.GetAttributeValueAsLong("start_page_number", 0);
        if (Number > 0 and Number <= HVFO_MaxStartPageNumber)
            Generator->SetInitialPageNumber(static_cast<int32_t>(Number));
    }

    BeginElement(Section);
    // A section without a block stream keeps this empty one. The assignment in the loop replaces
    // the stream and does not append to it, so of several the last one counts.
    HVFO_BlockStream Stream(&Context);
    for (const HVXML_Node* Child = Section.GetFirstChild(); Child; Child = Child->GetNextSibling())
    {
        if (not IsElement(Child))
            continue;
        const HVString Name = Child->GetLocalName();
        if (Name == "hvfo_blockstream")
            Stream = ReadBlockStream(*Child);
        else if (Name == "hvfo_pagesequencegenerator")
            ReadPageSequenceGenerator(*Child, *Generator);
        else
            HVAssertText(false, "false");
    }
    EndElement();
    // The section takes over the generator here, so Generator is null afterwards and must be fully
    // set up before this line.
    Document.AddSection(HVFO_ParsedDocumentSection(&Context, Stream, std::move(Generator)));
}

// Each child element stands for a kind of page and holds its frames. A kind without frames still
// sets a set that is empty but not null, and ChooseFrameSet then returns it without falling back:
// an empty "hvfo_firstpage" gives a first page without headers and footers. The elements down to
// the frame open no level, so formatting attributes take effect from the frame's block stream
// inwards.
void HVFO_DocumentParser::ReadPageSequenceGenerator(const HVXML_Node& Element, HVFO_PageSequenceGenerator& Generator)
{
    for (const HVXML_Node* Kind = Element.GetFirstChild(); Kind; Kind = Kind->GetNextSibling())
    {
        if (not IsElement(Kind))
            continue;
        HV_CountedPtr<HVFO_PageSequenceFrameSet> Frames(new HVFO_PageSequenceFrameSet);
        for (const HVXML_Node* Frame = Kind->GetFirstChild(); Frame; Frame = Frame->GetNextSibling())
        {
            if (not IsElement(Frame))
                continue;
            HVAssertText(Frame->GetLocalName() == "hvfo_frame", "FrameElement->GetLocalName() == \"hvfo_frame\"");
            const HVXML_Node* BlockStreamElement = Frame->GetFirstChild();
            // The first child can be an attribute or text, so the search goes on to the first
            // element. A frame without one asserts and is skipped.
            while (BlockStreamElement and not IsElement(BlockStreamElement))
                BlockStreamElement = BlockStreamElement->GetNextSibling();
            HVAssertText(BlockStreamElement, "BlockStreamElement");
            if (not BlockStreamElement)
                continue;
            HVAssertText(BlockStreamElement->GetLocalName() == "hvfo_blockstream",
                         "BlockStreamElement->GetLocalName() == \"hvfo_blockstream\"");
            const HVString Location = Frame->GetAttributeValue("location", HVString());
            // A location that is neither of the two names asserts and then stays at the top
            // margin.
            int Position = HVFO_PageSequenceFrame::TopMargin;
            if (Location == "bottommargin")
                Position = HVFO_PageSequenceFrame::BottomMargin;
            else if (Location != "topmargin")
                HVAssertText(false, "false");
            Frames->AddFrame(HV_CountedPtr<HVFO_PageSequenceFrame>(
                new HVFO_PageSequenceFrame(Position, ReadBlockStream(*BlockStreamElement))));
        }
        const HVString Name = Kind->GetLocalName();
        if (Name == "hvfo_firstpage")
            Generator.SetFirstPageFrames(Frames);
        else if (Name == "hvfo_evenpage")
            Generator.SetEvenPageFrames(Frames);
        else if (Name == "hvfo_oddpage")
            Generator.SetOddPageFrames(Frames);
        else if (Name == "hvfo_otherpage")
            Generator.SetOtherPageFrames(Frames);
        else
            HVAssertText(false, "false");
    }
}

// The stream has a level of its own, so formatting attributes on the element reach each block in
// it and end with it.
HVFO_BlockStream HVFO_DocumentParser::ReadBlockStream(const HVXML_Node& Element)
{
    BeginElement(Element);
    HVFO_BlockStream Stream(&Context);
    ReadBlocks(Element, Stream);
    EndElement();
    return Stream;
}

// Opens no level itself: callers have already opened that of the stream, group or cell. Blocks are
// appended to the stream passed in, so a group adds its blocks to the stream around it and leaves
// no nested structure.
void HVFO_DocumentParser::ReadBlocks(const HVXML_Node& Element, HVFO_BlockStream& Stream)
{
    for (const HVXML_Node* Child = Element.GetFirstChild(); Child; Child = Child->GetNextSibling())
        if (IsElement(Child))
            ReadBlock(*Child, Stream);
}

// A new block element needs a line here and a reader that opens and closes its own level, since
// ReadBlock does not do it.
const HVFO_DocumentParser::BlockRoute HVFO_DocumentParser::BlockRoutes[] = {
    {"hvfo_para", &HVFO_DocumentParser::ReadParagraphBlock},
    {"hvfo_table", &HVFO_DocumentParser::ReadTableBlock},
    {"hvfo_blockgroup", &HVFO_DocumentParser::ReadBlockGroup},
};

// Unlike the block readers, these are called with the element's level already open, because
// ReadFlowNode opens and closes it. "hvfo_flowgroup" is not listed, as ReadFlowNode handles it
// before the lookup.
const HVFO_DocumentParser::FlowRoute HVFO_DocumentParser::FlowRoutes[] = {
    {"hvfo_bullet", &HVFO_DocumentParser::ReadBullet},
    {"hvfo_symbol", &HVFO_DocumentParser::ReadSymbol},
    {"hvfo_img", &HVFO_DocumentParser::ReadImage},
    {"hvfo_picture", &HVFO_DocumentParser::ReadPicture},
    {"hvfo_field", &HVFO_DocumentParser::ReadField},
    {"hvfo_inlinetable", &HVFO_DocumentParser::ReadInlineTable},
    {"hvfo_linebreak", &HVFO_DocumentParser::ReadLineBreak},
    {"hvfo_pageref", &HVFO_DocumentParser::ReadPageReference},
};

template <class Route, size_t N>
const Route* HVFO_DocumentParser::FindRoute(const Route (&Routes)[N], const HVString& Name)
{
    for (const Route& Each : Routes)
        if (Name == Each.Name)
            return &Each;
    return nullptr;
}

void HVFO_DocumentParser::ReadBlock(const HVXML_Node& Element, HVFO_BlockStream& Stream)
{
    const BlockRoute* Route = FindRoute(BlockRoutes, Element.GetLocalName());
    // The DTD admits no other element here.
    HVAssertText(Route, "false");
    // If the assertion does not stop the program, an unknown element is left out together with its
    // content.
    if (Route)
        (this->*Route->Read)(Element, Stream);
}

void HVFO_DocumentParser::ReadParagraphBlock(const HVXML_Node& Element, HVFO_BlockStream& Stream)
{
    BeginElement(Element);
    std::unique_ptr<HVFO_Block> Block = ReadParagraph(Element);
    // The level is closed only after the paragraph and its content have been made, since they are
    // given the options current while they are read.
    EndElement();
    AppendBlock(Element, std::move(Block), Stream);
}

void HVFO_DocumentParser::ReadTableBlock(const HVXML_Node& Element, HVFO_BlockStream& Stream)
{
    BeginElement(Element);
    std::unique_ptr<HVFO_Block> Block = ReadTable(Element);
    // ReadTable may set the block indents to 0 in this level; closing it gives the next block the
    // surrounding indents again.
    EndElement();
    AppendBlock(Element, std::move(Block), Stream);
}

void HVFO_DocumentParser::AppendBlock(const HVXML_Node& Element, std::unique_ptr<HVFO_Block> Block,
                                      HVFO_BlockStream& Stream)
{
    // Static, so that the name is made into a string once and not for each block. Blocks that do
    // not pass through here, the paragraph of a flow cell and an inline table, get no page id.
    static const HVString PageIdName("pageid");
    Block->SetPageId(Element.GetAttributeValue(PageIdName, HVString()));
    Stream.AppendBlock(std::move(Block));
}

// Serves both paragraph blocks and flow cells, so the caller opens the level. PendingWhitespace
// may still hold the value from an earlier paragraph; that does no harm, because a new paragraph
// has no previous object to join.
std::unique_ptr<HVFO_Block_Paragraph> HVFO_DocumentParser::ReadParagraph(const HVXML_Node& Element)
{
    auto Paragraph = std::make_unique<HVFO_Block_Paragraph>(&Context, Factory.GetFormattingOptions());
    ReadFlowContent(Element, *Paragraph);
    // An empty paragraph still occupies one line.
    if (not Paragraph->PeekLastFlowObject())
        AppendText(*Paragraph, " ");
    return Paragraph;
}

void HVFO_DocumentParser::ReadBlockGroup(const HVXML_Node& Element, HVFO_BlockStream& Stream)
{
    // This counts the group itself, so a count of 1 below means that no element around it reads as
    // a table-of-contents group. For a group inside another the count is 2, and the outer names
    // stay.
    BeginElement(Element);
    // Every block made from here on, inside the group or after it, carries the names of the outermost group.
    if (ElementReadsTOC.back() and OpenTOCElements == 1)
        Context.CurrentTOCNames = HVFO_GetTOCNameInfo(Element);
    ReadBlocks(Element, Stream);
    EndElement();
}

std::unique_ptr<HVFO_Block_Table> HVFO_DocumentParser::ReadTable(const HVXML_Node& Element)
{
    // The table is made before the indents are set to 0 below, so it is given the surrounding
    // indent while its rows and cells start from 0. The caller has opened the level that these
    // changes go into.
    auto Table = std::make_unique<HVFO_Block_Table>(&Context, Factory.GetFormattingOptions());
    if (Context.KeepsWithinWidth())
    {
        // The table stands at the indent around it; its cells indent their content from their own edges, since
        // the columns have room for the content only.
        Factory.SetBlockLeftIndent(0, true);
        Factory.SetBlockRightIndent(0, true);
    }
    for (const HVXML_Node* Row = Element.GetFirstChild(); Row; Row = Row->GetNextSibling())
    {
        if (not IsElement(Row) or Row->GetName() != "hvfo_row")
            continue;
        BeginElement(*Row);
        // The row is given its options after BeginElement has applied its attributes; the cells
        // then build on them, each in a level of its own.
        Table->BeginRow(Factory.GetFormattingOptions());
        int ColumnsSpanned = 0;
        for (const HVXML_Node* Cell = Row->GetFirstChild(); Cell; Cell = Cell->GetNextSibling())
        {
            if (not IsElement(Cell))
                continue;
            BeginElement(*Cell);
            HVFO_BlockStream Stream(&Context);
            const HVString Name = Cell->GetName();
            // A block cell holds a sequence of blocks, a flow cell the content of one paragraph.
            // An element of another name asserts but is still added below as an empty cell, so the
            // cells after it keep their columns.
            if (Name == "hvfo_blockcell")
                ReadBlocks(*Cell, Stream);
            else if (Name == "hvfo_flowcell")
                Stream.AppendBlock(ReadParagraph(*Cell));
            else
                HVAssertText(false, "false");
            // A span below one is one column; the columns of a row are bounded, so a span cannot make the table
            // allocate without bound.
            static const HVString ColumnSpanName("columnspan");
            const long Requested = Cell->GetAttributeValueAsLong(ColumnSpanName, 1);
            // With 2 columns left, a span of 5 becomes 2, and a span of 0 or -3 becomes 1. Once
            // the limit is used up the inner result is 0 or less, and each further cell still
            // takes one column. The type is given to std::min because the columns left are an int
            // and the request a long.
            const int Span = static_cast<int>(std::max(1L, std::min<long>(Requested, HVFO_MaxTableColumns - ColumnsSpanned)));
            ColumnsSpanned += Span;
            Table->AddCell(Stream, Span, Factory.GetFormattingOptions(), HVFO_ReadCellSize(*Cell));
            EndElement();
        }
        Table->EndRow();
        EndElement();
    }
    Table->FinishTable();
    return Table;
}

// ---- Flow content -----------------------------------------------------------------------------------------------

void HVFO_DocumentParser::AppendText(HVFO_Block_Paragraph& P, const HVString& Text)
{
    // The options are those of the innermost open element at this moment, which is why ReadSymbol
    // can change the font just before it calls this.
    P.AppendFlowObject(new HVFO_FlowObject_Text(&Context, Factory.GetFormattingOptions(), Text));
}

void HVFO_DocumentParser::ReadFlowContent(const HVXML_Node& Element, HVFO_Block_Paragraph& P)
{
    // Attributes, comments and other kinds of nodes are passed over and do not change
    // PendingWhitespace, so a comment inside a word does not part it.
    for (const HVXML_Node* Child = Element.GetFirstChild(); Child; Child = Child->GetNextSibling())
        if (Child->GetKind() == nkText or Child->GetKind() == nkElement)
            ReadFlowNode(*Child, P);
}

// Break and space are properties of the object before the gap, so joining changes the previous
// object and not the new one. After the text "see" an inline element is joined: no break and no
// space between them. After "see " PendingWhitespace is true and the object keeps its settings.
void HVFO_DocumentParser::JoinToPrevious(HVFO_FlowObject* Previous, bool StartsWithWhitespace)
{
    if (not StartsWithWhitespace and not PendingWhitespace and Previous)
    {
        Previous->BreakAfter = HVFO_FlowObject::BreakAfter_Never;
        Previous->SpaceAfter = HVFO_FlowObject::SpaceAfter_None;
    }
}

void HVFO_DocumentParser::ReadFlowNode(const HVXML_Node& Node, HVFO_Block_Paragraph& P)
{
    if (Node.GetKind() == nkText)
    {
        // Text opens no level, so the style is that of the element around it.
        if (Factory.GetFormattingOptions().GetStyle().LinePreformatted)
            ReadPreformattedText(Node.GetValue(), P);
        else
            ReadText(Node.GetValue(), P);
        return;
    }
    BeginElement(Node);
    const HVString Name = Node.GetLocalName();
    if (Name == "hvfo_flowgroup")
        // Its children join the paragraph as if they stood in place of the group.
        ReadFlowContent(Node, P);
    else
    {
        // An inline element right after text, without whitespace, is joined to it.
        JoinToPrevious(P.GetLastFlowObject(), false);
        const FlowRoute* Route = FindRoute(FlowRoutes, Name);
        // The DTD admits no other element here.
        HVAssertText(Route, "false");
        if (Route)
            (this->*Route->Read)(Node, P);
    }
    EndElement();
}

// The object is made with the field's name only. In a page frame its text comes later from the
// dictionary that HVFO_PageSequenceGenerator fills, under keys such as "Page" or "ChapterName", so
// the names must agree with those.
void HVFO_DocumentParser::ReadField(const HVXML_Node& Element, HVFO_Block_Paragraph& P)
{
    P.AppendFlowObject(new HVFO_FlowObject_FixupText(&Context, Factory.GetFormattingOptions(),
                                                     Element.GetAttributeValue("name", HVString())));
    PendingWhitespace = false;
}

void HVFO_DocumentParser::ReadLineBreak(const HVXML_Node&, HVFO_Block_Paragraph& P)
{
    // The break is set on the object already there, overriding the "never" that JoinToPrevious may
    // just have set. At the start of a paragraph there is no such object, and the element has no
    // effect.
    if (HVFO_FlowObject* Last = P.GetLastFlowObject())
        Last->BreakAfter = HVFO_FlowObject::BreakAfter_Always;
    // Counting the break as whitespace keeps the next node's JoinToPrevious from turning the
    // forced break back into "never".
    PendingWhitespace = true;
}

void HVFO_DocumentParser::ReadPageReference(const HVXML_Node& Element, HVFO_Block_Paragraph& P)
{
    // Without pages there are no page numbers: the reference yields nothing.
    if (not Context.IsPaginated())
        return;
    P.AppendFlowObject(new HVFO_FlowObject_PageRefFixupText(&Context, Factory.GetFormattingOptions(),
                                                            Element.GetAttributeValue("target", HVString())));
    PendingWhitespace = true;
}

// Makes one object of each word and drops the whitespace, so a run of spaces counts as one gap. In
// " a bc" the loop takes characters 1 to 2 as "a" and 3 to 5 as "bc"; PendingWhitespace ends
// false, so an element that follows is joined to "bc". Text of whitespace alone adds no object but
// sets PendingWhitespace, which parts its neighbours.
void HVFO_DocumentParser::ReadText(const HVString& Text, HVFO_Block_Paragraph& P)
{
    const char* Chars = Text.GetChars();
    const int Length = Text.GetLength();
    JoinToPrevious(P.GetLastFlowObject(), Length > 0 and IsWhitespace(Chars[0]));
    for (int i = 0; i < Length;)
    {
        while (i < Length and IsWhitespace(Chars[i]))
            ++i;
        const int Start = i;
        while (i < Length and not IsWhitespace(Chars[i]))
            ++i;
        // Trailing whitespace ends the loop with an empty run, which must not become an object.
        if (i > Start)
            AppendText(P, Words.Share(Chars + Start, i - Start));
    }
    PendingWhitespace = Length > 0 and IsWhitespace(Chars[Length - 1]);
}

void HVFO_DocumentParser::ReadPreformattedText(const HVString& Text, HVFO_Block_Paragraph& P)
{
    const char* Chars = Text.GetChars();
    const int Length = Text.GetLength();
    JoinToPrevious(P.GetLastFlowObject(), Length > 0 and IsWhitespace(Chars[0]));
    // Each line, spaces and all, ends a line of the paragraph; a text ending in a line feed ends with an empty one.
    int Start = 0;
    // The loop runs one step past the last character, so that the line after the last line feed is
    // added too: "a\nb" gives "a" and "b". Empty lines become objects with empty text and so keep
    // their place.
    for (int i = 0; i <= Length; ++i)
    {
        if (i < Length and Chars[i] != '\n')
            continue;
        int End = i;
        // A carriage return is dropped only right before a line feed: in "a\r\nb" the first line
        // ends at 2, is shortened to 1 and gives "a". One at the very end of the text stays.
        if (i < Length and End > Start and Chars[End - 1] == '\r')
            --End;
        AppendText(P, HVString(Chars + Start, End - Start));
        // For the last line this break can be taken back: if the text does not end in whitespace,
        // the next node's JoinToPrevious sets it to "never", and an inline element continues on
        // the same line.
        P.PeekLastFlowObject()->BreakAfter = HVFO_FlowObject::BreakAfter_Always;
        Start = i + 1;
    }
    PendingWhitespace = Length > 0 and IsWhitespace(Chars[Length - 1]);
}

void HVFO_DocumentParser::ReadSymbol(const HVXML_Node& Element, HVFO_Block_Paragraph& P)
{
    const int Code = SymbolCode(Element.GetAttributeValue("name", HVString()));
    HVAssertText(Code != 0, "false");
    // For an unknown name nothing is added to the paragraph.
    if (Code != 0)
    {
        // The font goes into the level ReadFlowNode opened for this element, so the text after the
        // symbol has its own font again.
        Factory.SetFontTypeface("Symbol", true);
        // Codes above 127 may turn negative where char is signed, but the byte stays the same, and
        // the byte is what selects the character.
        const char Character = static_cast<char>(Code);
        AppendText(P, HVString(&Character, 1));
    }
    PendingWhitespace = false;
}

void HVFO_DocumentParser::ReadImage(const HVXML_Node& Element, HVFO_Block_Paragraph& P)
{
    const HVAbsoluteURI Source = HVFO_GetImageSource(Element, Context.GetExternalContext());
    const bool Resample = Element.GetAttributeValueAsBool("resample", true);
    HVPoint2DInt32 Pixels;
    bool Failed = false;
    Context.GetImageCache()->GetImageInfo(Source, Pixels, Failed);
    if (Pixels.X <= 0 or Pixels.Y <= 0)
    {
        // An image of no size cannot be placed: it stands as one that cannot be read.
        Failed = true;
        Pixels = HVFO_GetErrorImage().GetSize();
    }
    // The natural size in millimetres is the pixels times the device units per pixel, divided by
    // the device units per millimetre: 200 pixels at 3 units each, with 12 units to the
    // millimetre, make 50 mm. The absolute value keeps the size positive whatever the signs of the
    // two factors.
    const HVPICCanvas& Canvas = Context.GetCanvas();
    const HVPoint2DDouble UnitsPerPixel = Canvas.GetDeviceUnitsPerImagePixel();
    const HVPoint2DDouble UnitsPerMillimeter = Canvas.GetDeviceUnitsPerMillimeter();
    const HVPoint2DDouble Natural(std::fabs(Pixels.X * UnitsPerPixel.X / UnitsPerMillimeter.X),
                                  std::fabs(Pixels.Y * UnitsPerPixel.Y / UnitsPerMillimeter.Y));
    // The box is read before the two cases part, so an image that cannot be read still follows the
    // size attributes of its element, starting from the size of the error image if it has none of
    // its own.
    const HVFO_BoxSize Box = HVFO_ReadBoxSize(Element, Natural, HVPoint2DDouble(0, 0));
    if (Failed)
        P.AppendFlowObject(new HVFO_FlowObject_Error(&Context, Factory.GetFormattingOptions(), Box));
    else
        P.AppendFlowObject(new HVFO_FlowObject_Img(&Context, Factory.GetFormattingOptions(), Source, Box, Resample));
    PendingWhitespace = false;
}

void HVFO_DocumentParser::ReadPicture(const HVXML_Node& Element, HVFO_Block_Paragraph& P)
{
    const HV_CountedPtr<const HVPICPicture> Picture =
        Context.GetExternalContext().GetPicture(Element.GetAttributeValue("name", HVString()));
    // A picture brings no size in pixels, so 10 by 10 is passed as its natural size where
    // ReadImage passes the computed one.
    const HVFO_BoxSize Box =
        HVFO_ReadBoxSize(Element, HVPoint2DDouble(10, 10), HVPoint2DDouble(HVFO_Unbounded, HVFO_Unbounded));
    // A name for which the external context has no picture gives an error object in the same box,
    // and the layout goes on.
    if (Picture.IsNull())
        P.AppendFlowObject(new HVFO_FlowObject_Error(&Context, Factory.GetFormattingOptions(), Box));
    else
        P.AppendFlowObject(new HVFO_FlowObject_Picture(&Context, Factory.GetFormattingOptions(), Picture, Box));
    PendingWhitespace = false;
}

void HVFO_DocumentParser::ReadInlineTable(const HVXML_Node& Element, HVFO_Block_Paragraph& P)
{
    // ReadFlowNode has opened the level ReadTable needs, as ReadTableBlock does for a table that
    // is a block.
    P.AppendFlowObject(new HVFO_FlowObject_Block(&Context, Factory.GetFormattingOptions(), ReadTable(Element)));
    // Reading the cells has changed PendingWhitespace, so it is set anew for the text after the
    // table.
    PendingWhitespace = false;
}

void HVFO_DocumentParser::ReadBullet(const HVXML_Node& Element, HVFO_Block_Paragraph& P)
{
    // The mark stands right-aligned in a box of the bullet's width, at most 2.5 mm before the text.
    const double Width = HVFO_ReadLengthAttribute(Element, "width", 1.0, 0, HVFO_LongestLength);
    // Remembers where the mark begins. The content is first added to the paragraph like any other
    // and then measured, because its width is not known before.
    HVFO_FlowObject* Before = P.GetLastFlowObject();
    ReadFlowContent(Element, P);

    double ContentWidth = 0;
    HVReadOnlyIterator<HVFO_FlowObject*> Content = P.GetFlowObjectsAfter(Before);
    for (; Content.IsValid(); Content.Advance())
    {
        HVFO_FlowObject* Object = *Content;
        const bool Last = Object == P.PeekLastFlowObject();
        // No break within the mark or after it, so it stays on the line of the text it belongs to.
        // This also overrides a line break set inside the bullet.
        Object->BreakAfter = HVFO_FlowObject::BreakAfter_Never;
        // Full justification must not stretch the mark.
        if (Last)
            Object->SpaceAfter = HVFO_FlowObject::SpaceAfter_None;
        else if (Object->SpaceAfter == HVFO_FlowObject::SpaceAfter_Stretchable)
            Object->SpaceAfter = HVFO_FlowObject::SpaceAfter_Fixed;
        ContentWidth += Object->GetWidthRange(-1).Min;
        // The space after an object counts only between the objects of the mark; the last one has
        // none, since its SpaceAfter was just set to none.
        if (not Last)
            ContentWidth += Object->GetTrailingEscapement();
    }
    // With a width of 10 and a mark of 3 the gap is 7: 2.5 go after the mark and 4.5 before it.
    // With a width of 4 the gap of 1 goes after the mark and nothing before it. A mark wider than
    // the box leaves no gap, so no spaces are added and it pushes the text along.
    const double Gap = std::max(0.0, Width - ContentWidth);
    const double Trailing = std::min(Gap, 2.5);
    const double Leading = std::max(0.0, Gap - Trailing);
    const HVFO_FormattingOptions Options = Factory.GetFormattingOptions();
    // The spaces get the same settings as the mark, so that neither a break nor justification can
    // part the mark from its text.
    auto NewSpace = [this, &Options](double SpaceWidth) {
        auto* Space = new HVFO_FlowObject_Space(&Context, Options, SpaceWidth);
        Space->BreakAfter = HVFO_FlowObject::BreakAfter_Never;
        Space->SpaceAfter = HVFO_FlowObject::SpaceAfter_None;
        return Space;
    };
    // The leading space goes in front of the mark, right after the object remembered in Before. It
    // is inserted after the measuring, so it does not count as part of the mark.
    if (Leading > 0)
        P.InsertFlowObjectAfter(NewSpace(Leading), Before);
    if (Trailing > 0)
        P.AppendFlowObject(NewSpace(Trailing));
    PendingWhitespace = true;
}
} // namespace

// The parser lives for this call only, but the result goes on using the context: each section's
// generator keeps a pointer to it and uses it when it makes pages. The context must therefore
// outlive the returned document.
HVFO_ParsedDocument HVFO_ParseDocument(const HVXML_Tree& Tree, HVFO_DistributionContext& Context)
{
    HVFO_DocumentParser Parser(Tree, Context);
    return Parser.Parse();
}

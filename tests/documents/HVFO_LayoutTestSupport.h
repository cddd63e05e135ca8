// Helpers of the layout tests: a canvas whose fonts have simple, exact metrics, so that widths, heights and line
// breaks can be worked out by hand; reading formatted-document text against the dialect's DTD; and the words a
// laid-out page shows.
#pragma once

#include "lib/core/HV_CountedPtr.h"
#include "lib/documents/HVFO_Cache.h"
#include "lib/documents/HVFO_DistributionContext.h"
#include "lib/documents/HVFO_Document.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVFO_FormattedDocument.h"
#include "lib/documents/HVFO_ImageCanvas.h"
#include "lib/documents/HVFO_PageImageFiles.h"
#include "lib/documents/HVFO_ParseDocument.h"
#include "lib/documents/HVFO_Page.h"
#include "lib/documents/HVFO_RenderObject_Text.h"
#include "lib/graphics/HVPIC_Canvas.h"
#include "lib/xml/HVXML_Reader.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// A font of P points measures, in millimetres: every character 0.2 P wide, a space 0.1 P; height 0.4 P of which
// 0.3 P ascent and 0.1 P descent; external leading 0.1 P. At 10 points: characters 2 mm, space 1 mm, height 4 mm,
// descent 1 mm, leading 1 mm. The device has 10 units per millimetre, Y down, like a printer.
class LayoutTestCanvas : public HVPICCanvas
{
public:
    explicit LayoutTestCanvas(double anExtentX = 1000, double anExtentY = 1000, int aKind = dkPrinter)
        : ExtentX(anExtentX), ExtentY(anExtentY), Kind(aKind)
    {
        Initialize();
    }

    static constexpr double UnitsPerMillimeter = 10;
    // When set, measuring text fails as a broken device would.
    bool FailMeasuring = false;

protected:
    HVPoint2DDouble QueryCanvasAreaExtent() const override { return HVPoint2DDouble(ExtentX, ExtentY); }
    HVPoint2DDouble QueryDeviceLowerLeftCorner() const override
    {
        return HVPoint2DDouble(0, ExtentY * UnitsPerMillimeter);
    }
    HVPoint2DDouble QueryDeviceUpperRightCorner() const override
    {
        return HVPoint2DDouble(ExtentX * UnitsPerMillimeter, 0);
    }
    HVRectangleDouble QueryDeviceClippingArea() const override
    {
        return HVRectangleDouble(0, 0, ExtentX * UnitsPerMillimeter, ExtentY * UnitsPerMillimeter);
    }
    int QueryDeviceKind() const override { return Kind; }
    HVPoint2DDouble DeviceGetTextExtent(const HVString& Text) override
    {
        if (FailMeasuring)
            throw HVException("Device failure", "The device cannot measure text.");
        const double P = GetFont().GetPoints();
        return HVPoint2DDouble(Text.GetLength() * 0.2 * P * UnitsPerMillimeter, 0.4 * P * UnitsPerMillimeter);
    }
    HVRFontMetrics DeviceGetFontMetrics() override
    {
        const double P = GetFont().GetPoints() * UnitsPerMillimeter;
        HVRFontMetrics Metrics;
        Metrics.Height = 0.4 * P;
        Metrics.Ascent = 0.3 * P;
        Metrics.AscentMinusInternalLeading = 0.3 * P;
        Metrics.Descent = 0.1 * P;
        Metrics.ExternalLeading = 0.1 * P;
        Metrics.LineSpacing = 0.5 * P;
        Metrics.SpaceWidth = 0.1 * P;
        Metrics.AverageCharacterWidth = 0.2 * P;
        Metrics.MaximumCharacterWidth = 0.2 * P;
        return Metrics;
    }

private:
    double ExtentX;
    double ExtentY;
    int Kind;
};

// Formatted-document text read and validated against the dialect's DTD.
inline HVXML_Tree ReadFormattedDocument(const std::string& Text)
{
    HVXML_Reader Reader(HVString(Text.c_str()), HVString());
    Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
    return Reader.Read();
}

inline HVFO_Document MakeDocument(const std::string& Text, const std::string& Title = "")
{
    HVFO_Document Document;
    Document.SetTitle(Title.c_str());
    Document.SetXMLTree(ReadFormattedDocument(Text));
    return Document;
}

// A document of one section whose block stream holds Blocks; Attributes go on the document element.
inline std::string OneSection(const std::string& Blocks, const std::string& Attributes = " font_height='10 pt'")
{
    return "<hvfo_document" + Attributes + "><hvfo_section><hvfo_blockstream>" + Blocks +
           "</hvfo_blockstream></hvfo_section></hvfo_document>";
}

// A document of one section whose block groups nest deeper than the layout reads. The dialect's DTD refuses it
// where it is read, so it is read here without the DTD (and so without attributes), as a tree made otherwise may
// reach the layout.
inline std::string GroupsNestedTooDeeply()
{
    std::string Groups = "<hvfo_para>x</hvfo_para>";
    for (int i = 0; i < HVFO_MaxElementNesting; ++i)
        Groups = "<hvfo_blockgroup>" + Groups + "</hvfo_blockgroup>";
    return OneSection(Groups, "");
}

inline HVFO_Document MakeDocumentWithoutTheDialect(const std::string& Text)
{
    HVXML_Reader Reader(HVString(Text.c_str()), HVString());
    HVFO_Document Document;
    Document.SetXMLTree(Reader.Read());
    return Document;
}

// A distribution context over a layout canvas, for reading and laying out by hand.
struct LayoutRun
{
    explicit LayoutRun(bool Paginated = true)
        : Cache(new HVFO_Cache),
          Context(Canvas, HVFO_ExternalContext(), Cache, Paginated, "Doc", nullptr)
    {
    }

    LayoutTestCanvas Canvas;
    HV_CountedPtr<HVFO_Cache> Cache;
    HVFO_DistributionContext Context;
};

// A word the text export would see: the text at its lower-left corner on the page, rounded to 0.001 mm.
struct PageWord
{
    std::string Text;
    double X;
    double Y;
};

inline double Rounded(double X)
{
    const double R = std::round(X * 1000) / 1000;
    return R == 0 ? 0 : R;
}

inline std::vector<PageWord> WordsOfPage(const HVFO_Page& Page)
{
    HVFO_ExportDocumentToText_WordInfoTable Table;
    int Count = 0;
    Page.CollectTextWords(Table, Count);
    std::vector<PageWord> Words;
    for (int i = 0; i < Count; ++i)
        Words.push_back(PageWord{Table[i].Text.GetChars(), Rounded(Table[i].X), Rounded(Table[i].Y)});
    return Words;
}

// The words of a page in reading order (top to bottom, then left to right), joined by blanks.
inline std::string TextOfPage(const HVFO_Page& Page)
{
    std::vector<PageWord> Words = WordsOfPage(Page);
    std::stable_sort(Words.begin(), Words.end(), [](const PageWord& A, const PageWord& B) {
        return A.Y != B.Y ? A.Y > B.Y : A.X < B.X;
    });
    std::string Text;
    for (const PageWord& Word : Words)
        if (not Word.Text.empty())
            Text += (Text.empty() ? "" : " ") + Word.Text;
    return Text;
}

// The position of the first word with that text on the page, as "(x, y)"; "none" when it is not there.
inline std::string PositionOf(const HVFO_Page& Page, const std::string& Text)
{
    for (const PageWord& Word : WordsOfPage(Page))
        if (Word.Text == Text)
        {
            char Buffer[64];
            std::snprintf(Buffer, sizeof Buffer, "(%g, %g)", Word.X, Word.Y);
            return Buffer;
        }
    return "none";
}

// The words of an area and its children, "word(x,y)" in reading order.
inline std::string WordsOfArea(const HVFO_ContentArea& Area)
{
    HVFO_ExportDocumentToText_WordInfoTable Table;
    int Count = 0;
    Area.CollectTextWords(Table, Count, 0, 0);
    std::vector<PageWord> Words;
    for (int i = 0; i < Count; ++i)
        Words.push_back(PageWord{Table[i].Text.GetChars(), Rounded(Table[i].X), Rounded(Table[i].Y)});
    std::stable_sort(Words.begin(), Words.end(), [](const PageWord& A, const PageWord& B) {
        return A.Y != B.Y ? A.Y > B.Y : A.X < B.X;
    });
    std::string Text;
    for (const PageWord& Word : Words)
    {
        char Position[64];
        std::snprintf(Position, sizeof Position, "(%g,%g)", Word.X, Word.Y);
        Text += (Text.empty() ? "" : " ") + Word.Text + Position;
    }
    return Text;
}

// Every render object of kind T in the area and its children, with its rectangle in the area's coordinates.
template <class T>
void CollectRenderObjects(const HVFO_ContentArea& Area, double X, double Y,
                          std::vector<std::pair<const T*, HVRectangleDouble>>& Found)
{
    const double OriginX = X + Area.GetArea().Origin.X;
    const double OriginY = Y + Area.GetArea().Origin.Y;
    for (int Layer = 0; Layer < 2; ++Layer)
        for (const HVFO_RenderObject* Object = Area.GetFirstRenderObject(Layer); Object; Object = Object->NextSibling)
            if (const T* Kind = dynamic_cast<const T*>(Object))
                Found.emplace_back(Kind, Object->GetArea().OffsetBy(HVPoint2DDouble(OriginX, OriginY)));
    for (const HVFO_ContentArea* Child = Area.GetFirstChild(); Child; Child = Child->NextSibling)
        CollectRenderObjects(*Child, OriginX, OriginY, Found);
}

template <class T>
std::vector<std::pair<const T*, HVRectangleDouble>> RenderObjectsIn(const HVFO_ContentArea& Area)
{
    std::vector<std::pair<const T*, HVRectangleDouble>> Found;
    CollectRenderObjects(Area, -Area.GetArea().Origin.X, -Area.GetArea().Origin.Y, Found);
    return Found;
}

// Adds the words of the area and its children that lie, wholly or in part, outside Visible (page coordinates), or
// outside an area among them that cuts off what it holds.
inline void CollectWordsCutOff(const HVFO_ContentArea& Area, double X, double Y, HVRectangleDouble Visible,
                               const std::string& Page, std::vector<std::string>& Found)
{
    const double OriginX = X + Area.GetArea().Origin.X;
    const double OriginY = Y + Area.GetArea().Origin.Y;
    if (Area.GetFlags() & HVFO_ContentArea::caClipsContent)
    {
        const HVRectangleDouble Own = Area.GetArea().OffsetBy(HVPoint2DDouble(X, Y));
        const double Left = std::max(Visible.Origin.X, Own.Origin.X);
        const double Bottom = std::max(Visible.Origin.Y, Own.Origin.Y);
        const double Right = std::min(Visible.Origin.X + Visible.Extent.X, Own.Origin.X + Own.Extent.X);
        const double Top = std::min(Visible.Origin.Y + Visible.Extent.Y, Own.Origin.Y + Own.Extent.Y);
        Visible = HVRectangleDouble(Left, Bottom, std::max(0.0, Right - Left), std::max(0.0, Top - Bottom));
    }
    constexpr double Tolerance = 0.01;
    for (int Layer = 0; Layer < 2; ++Layer)
        for (const HVFO_RenderObject* Object = Area.GetFirstRenderObject(Layer); Object; Object = Object->NextSibling)
            if (const auto* Text = dynamic_cast<const HVFO_RenderObject_Text*>(Object))
            {
                const HVRectangleDouble R = Object->GetArea().OffsetBy(HVPoint2DDouble(OriginX, OriginY));
                if (R.Origin.X < Visible.Origin.X - Tolerance or R.Origin.Y < Visible.Origin.Y - Tolerance or
                    R.Origin.X + R.Extent.X > Visible.Origin.X + Visible.Extent.X + Tolerance or
                    R.Origin.Y + R.Extent.Y > Visible.Origin.Y + Visible.Extent.Y + Tolerance)
                    Found.push_back(std::string(Text->GetText().GetChars()) + " (" + Page + ")");
            }
    for (const HVFO_ContentArea* Child = Area.GetFirstChild(); Child; Child = Child->NextSibling)
        CollectWordsCutOff(*Child, OriginX, OriginY, Visible, Page, Found);
}

// The words of a laid-out document that its pages do not show whole, each with its page: "word (page N)".
inline std::vector<std::string> WordsCutOff(const HVFO_DocumentRenderer& Renderer)
{
    std::vector<std::string> Found;
    const HVRectangleDouble Page(0, 0, Renderer.GetPageWidth(), Renderer.GetPageHeight());
    for (int i = 0; i < Renderer.GetNumPages(); ++i)
        for (const HVFO_ContentArea* Area = Renderer.GetFormattedDocument().GetPage(i)->GetFirstTopLevelArea(); Area;
             Area = Area->NextSibling)
            CollectWordsCutOff(*Area, 0, 0, Page, "page " + std::to_string(i + 1), Found);
    return Found;
}

// Lays the renderer's document out on paper of the size, with the margins and on the canvas of the page images.
inline void RepaginateAsPageImages(HVFO_DocumentRenderer& Renderer, const HVPoint2DDouble& PageSize)
{
    HVFO_PageImageFileOptions Paper;
    Paper.PageSize = PageSize;
    Renderer.SetPageMargins(Paper.Margin, Paper.Margin, Paper.Margin, Paper.Margin);
    HVFO_ImageCanvas Measuring(HVIMG_Image(2, 2, 1),
                               HVRectangleInt32(0, 0, static_cast<long>(PageSize.X * Paper.DotsPerInch / 25.4),
                                                static_cast<long>(PageSize.Y * Paper.DotsPerInch / 25.4)),
                               HVPICCanvas::dkMemoryBitmap, PageSize);
    Renderer.Repaginate(Measuring.GetCanvas(), PageSize.X, PageSize.Y);
}

// A4 and A5 paper, in millimetres.
const HVPoint2DDouble PaperSizes[] = {HVPoint2DDouble(210, 297), HVPoint2DDouble(148, 210)};

// Whether a page of the laid-out document shows the word, whole.
inline bool ShowsWord(const HVFO_DocumentRenderer& Renderer, const std::string& Word)
{
    for (int i = 0; i < Renderer.GetNumPages(); ++i)
        for (const PageWord& Each : WordsOfPage(*Renderer.GetFormattedDocument().GetPage(i)))
            if (Each.Text == Word)
                return true;
    return false;
}

// A word drawn on a page, or a piece of one, with its rectangle in page coordinates.
struct DrawnWord
{
    std::string Text;
    HVRectangleDouble Area;

    double Right() const { return Area.Origin.X + Area.Extent.X; }
    double Top() const { return Area.Origin.Y + Area.Extent.Y; }
};

inline std::vector<DrawnWord> DrawnWordsOfPage(const HVFO_Page& Page)
{
    std::vector<std::pair<const HVFO_RenderObject_Text*, HVRectangleDouble>> Found;
    for (const HVFO_ContentArea* Area = Page.GetFirstTopLevelArea(); Area; Area = Area->NextSibling)
        CollectRenderObjects(*Area, 0, 0, Found);
    std::vector<DrawnWord> Words;
    for (const auto& [Text, Rect] : Found)
        Words.push_back(DrawnWord{Text->GetText().GetChars(), Rect});
    return Words;
}

// Whether the words show Rest from below Above on: a word that begins it on the next line down, in Above's column,
// then one that goes on with it below that, and so on to its end.
inline bool ShowsRestBelow(const std::vector<DrawnWord>& Words, const DrawnWord& Above, const std::string& Rest)
{
    if (Rest.empty())
        return true;
    for (const DrawnWord& Next : Words)
        if (not Next.Text.empty() and Rest.compare(0, Next.Text.size(), Next.Text) == 0 and
            Next.Top() <= Above.Area.Origin.Y + 0.01 and Next.Top() >= Above.Area.Origin.Y - Above.Area.Extent.Y and
            Next.Area.Origin.X < Above.Right() and Next.Right() > Above.Area.Origin.X and
            ShowsRestBelow(Words, Next, Rest.substr(Next.Text.size())))
            return true;
    return false;
}

// A place where the laid-out document shows a value: whole, or broken between its characters line below line in
// its column.
struct ValuePlace
{
    int Page;
    // The value's word, or its first piece.
    DrawnWord First;
};

inline std::vector<ValuePlace> FindValue(const HVFO_DocumentRenderer& Renderer, const std::string& Value)
{
    std::vector<ValuePlace> Places;
    for (int i = 0; i < Renderer.GetNumPages(); ++i)
    {
        const std::vector<DrawnWord> Words = DrawnWordsOfPage(*Renderer.GetFormattedDocument().GetPage(i));
        for (const DrawnWord& First : Words)
            if (not First.Text.empty() and Value.compare(0, First.Text.size(), First.Text) == 0 and
                ShowsRestBelow(Words, First, Value.substr(First.Text.size())))
                Places.push_back(ValuePlace{i, First});
    }
    return Places;
}

// A value of a table and the name of its row, the word its row starts with.
struct NamedValue
{
    std::string Name;
    std::string Value;
};

// Whether the page shows the name on the line of the place, to the left of it: they overlap in height.
inline bool NamesItsRow(const HVFO_DocumentRenderer& Renderer, const ValuePlace& Place, const std::string& Name)
{
    for (const DrawnWord& Word : DrawnWordsOfPage(*Renderer.GetFormattedDocument().GetPage(Place.Page)))
        if (Word.Text == Name and Word.Area.Origin.Y < Place.First.Top() and Word.Top() > Place.First.Area.Origin.Y and
            Word.Right() <= Place.First.Area.Origin.X + 0.01)
            return true;
    return false;
}

// What the laid-out document loses of the values of its tables: each value it does not show, whole or in pieces
// ("VALUE on no page"), each it shows nowhere with its row's name on its line ("NAME VALUE apart"), and each word
// its pages cut off (WordsCutOff).
inline std::vector<std::string> ValuesLost(const HVFO_DocumentRenderer& Renderer, const std::vector<NamedValue>& Values)
{
    std::vector<std::string> Lost = WordsCutOff(Renderer);
    for (const NamedValue& Each : Values)
    {
        const std::vector<ValuePlace> Places = FindValue(Renderer, Each.Value);
        if (Places.empty())
            Lost.push_back(Each.Value + " on no page");
        else if (std::none_of(Places.begin(), Places.end(),
                              [&](const ValuePlace& Place) { return NamesItsRow(Renderer, Place, Each.Name); }))
            Lost.push_back(Each.Name + " " + Each.Value + " apart");
    }
    return Lost;
}

// Spaces before and after blocks are 0 in the layout tests unless a test sets them.
const std::string TenPointsNoSpaces = " font_height='10 pt' block_space_before='0 mm' block_space_after='0 mm'";

// A document laid out by a renderer on pages Width x Height (no margins unless given) of the layout canvas.
struct RenderedDocument
{
    RenderedDocument(const std::string& Text, double Width, double Height, double Margin = 0)
        : Renderer(MakeDocument(Text, "Doc"))
    {
        Renderer.SetPageMargins(Margin, Margin, Margin, Margin);
        Renderer.Repaginate(Canvas, Width, Height);
    }

    int GetNumPages() const { return Renderer.GetNumPages(); }
    const HVFO_Page& Page(int Index) const { return *Renderer.GetFormattedDocument().GetPage(Index); }
    std::string Text(int Index) const { return TextOfPage(Page(Index)); }
    // The texts of all pages, separated by " | ".
    std::string Pages() const
    {
        std::string All;
        for (int i = 0; i < GetNumPages(); ++i)
            All += (i > 0 ? " | " : "") + Text(i);
        return All;
    }

    LayoutTestCanvas Canvas;
    HVFO_DocumentRenderer Renderer;
};

// The words of each line of Count lines, l1 to lCount, joined by blanks.
inline std::string LineWords(int First, int Last)
{
    std::string Text;
    for (int i = First; i <= Last; ++i)
        Text += (i > First ? " l" : "l") + std::to_string(i);
    return Text;
}

// A paragraph of Count lines, each ended by a line break.
inline std::string LinesParagraph(int Count, const std::string& Attributes = "")
{
    std::string Text = "<hvfo_para" + Attributes + ">";
    for (int i = 1; i <= Count; ++i)
        Text += (i > 1 ? "<hvfo_linebreak/>l" : "l") + std::to_string(i);
    return Text + "</hvfo_para>";
}

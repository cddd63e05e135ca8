// The style that every block, flow object and render object of a formatted document is laid out and drawn with,
// as a pair of immutable, shared records: the style itself and the path of element ids it sits in. The factory
// builds them while the document reader walks the element tree (values inherited by children or local to one
// element, saved and restored per element level) and interns them, so all equal styles of a document share one
// record.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Iterator.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_Stack.h"
#include "lib/core/HV_String.h"
#include "lib/gdi/HVR_AbstractFont.h"
#include "lib/gdi/HVR_Color.h"
#include "lib/gdi/HVR_ConcreteFont.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class HVPICCanvas;

// Break codes of "block_break_before" and "block_break_after".
enum HVFO_BlockBreakCode
{
    bbAsNeeded = 0,
    bbNever = 1,
    bbColumn = 2,
    bbPage = 3,
    bbEvenPage = 4,
    bbOddPage = 5
};

// Six points in millimetres: the space before and after a block unless a document says otherwise.
constexpr double HVFO_DefaultBlockSpace = 6 * 25.4 / 72;

class HVFO_FormattingOptions
{
public:
    // The style record. Lengths are millimetres; the font size is in points inside the font.
    struct OptionsRef1Type
    {
        int32_t ReferenceCount = 1;
        HVString LinkTarget;
        double BlockLeftIndent = 0;
        double BlockRightIndent = 0;
        int32_t BlockJustification = 0;           // 0 left, 1 center, 2 right
        int32_t BlockVerticalJustification = 0;   // 0 top, 1 center, 2 bottom
        int32_t BlockBreakBefore = bbAsNeeded;
        int32_t BlockBreakAfter = bbAsNeeded;
        bool BlockKeepTogether = false;
        double BlockSpaceBefore = HVFO_DefaultBlockSpace;
        double BlockSpaceAfter = HVFO_DefaultBlockSpace;
        double LineFirstIndent = 0;
        double LineSubsequentIndent = 0;
        int32_t LineJustification = 0;   // 0 left, 1 center, 2 right, 3 full
        double LineSpacing = 1.0;        // factor of the normal line distance
        bool LinePreformatted = false;
        int32_t LineVerticalAlignment = 0;   // 0 normal, 1 superscript, 2 subscript
        HVRAbstractFont Font = HVRAbstractFont(0, 12, 400, false, 0);
        int32_t FontUnderline = 0;
        HVRColor TextColor = HVRColor::Black;
        HVRColor BackgroundColor = HVRColor::White;
        int32_t WordBreakAfter = 0;   // 0 as needed, 1 never, 2 always
        double CellLeftMargin = 5;
        double CellRightMargin = 5;
        double CellTopMargin = 1;
        double CellBottomMargin = 1;
        double CellLeftBorderThickness = 0;
        double CellRightBorderThickness = 0;
        double CellTopBorderThickness = 0;
        double CellBottomBorderThickness = 0;
        HVRColor CellLeftBorderColor = HVRColor::Black;
        HVRColor CellRightBorderColor = HVRColor::Black;
        HVRColor CellTopBorderColor = HVRColor::Black;
        HVRColor CellBottomBorderColor = HVRColor::Black;
        // Millimetres on the layout's canvas; filled when the record is interned, so not part of the fingerprint.
        HVRFontMetrics FontMetrics;

        // A hash of every field that shapes the layout or the drawing.
        uint32_t ComputeFingerprint() const;
        // Those fields all equal: records with one fingerprint may still differ.
        bool HasSameFields(const OptionsRef1Type& Other) const;
    };

    // The id path: "{" + id + "}" for every enclosing element with an id, outermost first.
    struct OptionsRef2Type
    {
        int32_t ReferenceCount = 1;
        HVString IdPath;

        bool HasSameFields(const OptionsRef2Type& Other) const { return IdPath == Other.IdPath; }
    };

    // The shared default style and an empty id path.
    HVFO_FormattingOptions();
    HVFO_FormattingOptions(const HVFO_FormattingOptions& Other) : HVFO_FormattingOptions(Other.Style, Other.IdPath) {}
    HVFO_FormattingOptions& operator=(const HVFO_FormattingOptions& Other);
    ~HVFO_FormattingOptions()
    {
        Release(Style);
        Release(IdPath);
    }

    const OptionsRef1Type& GetStyle() const { return *Style; }
    const OptionsRef2Type& GetIdPath() const { return *IdPath; }

    // A style that no document has (a text colour of red 23, green 69, blue 18 and a font of 877.3829 points),
    // against which the first flow object of a paragraph in an HTML page always opens its tags.
    static HVFO_FormattingOptions MakeHTMLSentinel();

private:
    friend class HVFO_FormattingOptionsFactory;
    // Takes a new reference to each record. Handles are made and dropped for every word of a document, so the
    // counting is inline; only the release of a record's last reference is not.
    HVFO_FormattingOptions(OptionsRef1Type* aStyle, OptionsRef2Type* anIdPath) : Style(aStyle), IdPath(anIdPath)
    {
        ++Style->ReferenceCount;
        ++IdPath->ReferenceCount;
    }
    template <class Record>
    static void Release(Record* R)
    {
        if (R->ReferenceCount > 1)
            --R->ReferenceCount;
        else
            ReleaseLast(R);
    }
    static void ReleaseLast(OptionsRef1Type* R);
    static void ReleaseLast(OptionsRef2Type* R);

    OptionsRef1Type* Style;
    OptionsRef2Type* IdPath;
};

// Builds the formatting options of one layout run while the reader walks the document: PushLevel and the
// setters when an element starts, GetFormattingOptions for what it makes, PopLevel when it ends.
class HVFO_FormattingOptionsFactory
{
public:
    using StyleType = HVFO_FormattingOptions::OptionsRef1Type;
    using IdPathType = HVFO_FormattingOptions::OptionsRef2Type;

    // A TextExportLayout sets every text in the text export's font (HVFO_GetTextExportFont), the grid the text
    // export writes on.
    HVFO_FormattingOptionsFactory(HVPICCanvas& aCanvas, bool TextExportLayout);
    // A text export layout in that font; none lays out as usual.
    HVFO_FormattingOptionsFactory(HVPICCanvas& aCanvas, const HVRAbstractFont* TextExportFont);
    HVFO_FormattingOptionsFactory(const HVFO_FormattingOptionsFactory&) = delete;
    HVFO_FormattingOptionsFactory& operator=(const HVFO_FormattingOptionsFactory&) = delete;
    ~HVFO_FormattingOptionsFactory();

    void PushLevel();
    void PopLevel();
    HVFO_FormattingOptions GetFormattingOptions()
    {
        // The records found stay current while their fingerprints do: every word of a paragraph asks for them.
        if (not StyleFingerprintValid or not IdPathFingerprintValid)
            InternWorkingOptions();
        return HVFO_FormattingOptions(CurrentStyle, CurrentIdPath);
    }
    bool IsScreenDevice() const;

    // Setters write the working style and, when Inherited, the style the element's children start from.
    void SetLinkTarget(const HVString& Value, bool Inherited) { Set(&StyleType::LinkTarget, Value, Inherited); }
    void SetBlockLeftIndent(double Value, bool Inherited) { Set(&StyleType::BlockLeftIndent, Value, Inherited); }
    void SetBlockRightIndent(double Value, bool Inherited) { Set(&StyleType::BlockRightIndent, Value, Inherited); }
    void SetBlockJustification(int Value, bool Inherited)
    {
        Set(&StyleType::BlockJustification, int32_t(Value), Inherited);
    }
    void SetBlockVerticalJustification(int Value, bool Inherited)
    {
        Set(&StyleType::BlockVerticalJustification, int32_t(Value), Inherited);
    }
    void SetBlockBreakBefore(int Value, bool Inherited) { Set(&StyleType::BlockBreakBefore, int32_t(Value), Inherited); }
    void SetBlockBreakAfter(int Value, bool Inherited) { Set(&StyleType::BlockBreakAfter, int32_t(Value), Inherited); }
    void SetBlockKeepTogether(bool Value, bool Inherited) { Set(&StyleType::BlockKeepTogether, Value, Inherited); }
    void SetBlockSpaceBefore(double Value, bool Inherited) { Set(&StyleType::BlockSpaceBefore, Value, Inherited); }
    void SetBlockSpaceAfter(double Value, bool Inherited) { Set(&StyleType::BlockSpaceAfter, Value, Inherited); }
    void SetLineFirstIndent(double Value, bool Inherited) { Set(&StyleType::LineFirstIndent, Value, Inherited); }
    void SetLineSubsequentIndent(double Value, bool Inherited)
    {
        Set(&StyleType::LineSubsequentIndent, Value, Inherited);
    }
    void SetLineJustification(int Value, bool Inherited)
    {
        Set(&StyleType::LineJustification, int32_t(Value), Inherited);
    }
    void SetLineSpacing(double Value, bool Inherited) { Set(&StyleType::LineSpacing, Value, Inherited); }
    void SetLinePreformatted(bool Value, bool Inherited) { Set(&StyleType::LinePreformatted, Value, Inherited); }
    void SetLineVerticalAlignment(int Value, bool Inherited);
    void SetFontTypeface(const HVString& FaceName, bool Inherited);
    void SetFontHeight(double Points, bool Inherited);
    void SetFontWeight(int Weight, bool Inherited);
    void SetFontItalic(bool Italic, bool Inherited);
    void SetFontUnderline(bool Underline, bool Inherited);
    void SetTextColor(HVRColor Value, bool Inherited) { SetColor(&StyleType::TextColor, Value, Inherited); }
    void SetBackgroundColor(HVRColor Value, bool Inherited)
    {
        SetColor(&StyleType::BackgroundColor, Value, Inherited);
    }
    void SetWordBreakAfter(int Value, bool Inherited) { Set(&StyleType::WordBreakAfter, int32_t(Value), Inherited); }
    void SetCellLeftMargin(double Value, bool Inherited) { Set(&StyleType::CellLeftMargin, Value, Inherited); }
    void SetCellRightMargin(double Value, bool Inherited) { Set(&StyleType::CellRightMargin, Value, Inherited); }
    void SetCellTopMargin(double Value, bool Inherited) { Set(&StyleType::CellTopMargin, Value, Inherited); }
    void SetCellBottomMargin(double Value, bool Inherited) { Set(&StyleType::CellBottomMargin, Value, Inherited); }
    void SetCellLeftBorderThickness(double Value, bool Inherited)
    {
        Set(&StyleType::CellLeftBorderThickness, Value, Inherited);
    }
    void SetCellRightBorderThickness(double Value, bool Inherited)
    {
        Set(&StyleType::CellRightBorderThickness, Value, Inherited);
    }
    void SetCellTopBorderThickness(double Value, bool Inherited)
    {
        Set(&StyleType::CellTopBorderThickness, Value, Inherited);
    }
    void SetCellBottomBorderThickness(double Value, bool Inherited)
    {
        Set(&StyleType::CellBottomBorderThickness, Value, Inherited);
    }
    void SetCellLeftBorderColor(HVRColor Value, bool Inherited)
    {
        SetColor(&StyleType::CellLeftBorderColor, Value, Inherited);
    }
    void SetCellRightBorderColor(HVRColor Value, bool Inherited)
    {
        SetColor(&StyleType::CellRightBorderColor, Value, Inherited);
    }
    void SetCellTopBorderColor(HVRColor Value, bool Inherited)
    {
        SetColor(&StyleType::CellTopBorderColor, Value, Inherited);
    }
    void SetCellBottomBorderColor(HVRColor Value, bool Inherited)
    {
        SetColor(&StyleType::CellBottomBorderColor, Value, Inherited);
    }
    // Ids always pass on to the element's descendants.
    void AddId(const HVString& Id);

    // The working style's values, for attributes relative to the current ones.
    double GetBlockLeftIndent() const { return WorkingStyle.BlockLeftIndent; }
    double GetBlockRightIndent() const { return WorkingStyle.BlockRightIndent; }
    double GetLineFirstIndent() const { return WorkingStyle.LineFirstIndent; }
    double GetLineSubsequentIndent() const { return WorkingStyle.LineSubsequentIndent; }
    int GetBlockBreakBefore() const { return WorkingStyle.BlockBreakBefore; }
    int GetBlockBreakAfter() const { return WorkingStyle.BlockBreakAfter; }
    double GetBlockSpaceBefore() const { return WorkingStyle.BlockSpaceBefore; }
    double GetBlockSpaceAfter() const { return WorkingStyle.BlockSpaceAfter; }
    double GetFontHeight() const { return WorkingStyle.Font.GetPoints(); }
    HVRColor GetTextColor() const { return WorkingStyle.TextColor; }
    HVRColor GetBackgroundColor() const { return WorkingStyle.BackgroundColor; }
    double GetCellLeftMargin() const { return WorkingStyle.CellLeftMargin; }
    double GetCellRightMargin() const { return WorkingStyle.CellRightMargin; }
    double GetCellTopMargin() const { return WorkingStyle.CellTopMargin; }
    double GetCellBottomMargin() const { return WorkingStyle.CellBottomMargin; }
    double GetCellLeftBorderThickness() const { return WorkingStyle.CellLeftBorderThickness; }
    double GetCellRightBorderThickness() const { return WorkingStyle.CellRightBorderThickness; }
    double GetCellTopBorderThickness() const { return WorkingStyle.CellTopBorderThickness; }
    double GetCellBottomBorderThickness() const { return WorkingStyle.CellBottomBorderThickness; }
    HVRColor GetCellLeftBorderColor() const { return WorkingStyle.CellLeftBorderColor; }
    HVRColor GetCellRightBorderColor() const { return WorkingStyle.CellRightBorderColor; }
    HVRColor GetCellTopBorderColor() const { return WorkingStyle.CellTopBorderColor; }
    HVRColor GetCellBottomBorderColor() const { return WorkingStyle.CellBottomBorderColor; }

private:
    template <class T>
    void Set(T StyleType::*Field, const T& Value, bool Inherited)
    {
        KeepLevelStyles();
        WorkingStyle.*Field = Value;
        if (Inherited)
            InheritedStyle.*Field = Value;
        else
            WorkingStyleIsInherited = false;
        StyleFingerprintValid = false;
    }
    // Makes the records of the working style and id path current, interning them when they are new.
    void InternWorkingOptions();
    void SetColor(HVRColor StyleType::*Field, HVRColor Value, bool Inherited);
    // Applies Change to the font of the working style and, when Inherited, of the inherited one; nothing while
    // the font is locked.
    template <class F>
    void ChangeFont(F Change, bool Inherited);
    // Sets a field that goes with the font: nothing while the font is locked.
    template <class T>
    void SetFontField(T StyleType::*Field, const T& Value, bool Inherited);
    // Saves the styles, and the id path, that the innermost open level is to end with, before its element first
    // changes them: most elements change neither, and copying both styles at every level cost more than reading
    // the element.
    void KeepLevelStyles();
    void KeepLevelIdPath();
    // Every text in Font from now on; the font setters change nothing more.
    void LockFont(const HVRAbstractFont& Font);

    HVPICCanvas& Canvas;
    bool MapColours;
    bool FontLocked = false;
    StyleType WorkingStyle;
    StyleType InheritedStyle;
    HVStack<StyleType, 20> StyleStack;
    // Whether the working style is still the inherited one: no value of the element's own has been set since the
    // level began. A child then starts from the working style, and keeps its interned record.
    bool WorkingStyleIsInherited = true;
    // Interned records by fingerprint; records that share a fingerprint stand side by side. The tables grow with
    // the records: a document of many links or ids has a record for each.
    std::unordered_map<uint32_t, std::vector<StyleType*>> StyleMap;
    bool StyleFingerprintValid = false;
    uint32_t StyleFingerprint = 0;
    // The interned record of the working style, valid with its fingerprint.
    StyleType* CurrentStyle = nullptr;
    // Ids pass on to descendants, so the working id path is always the inherited one.
    IdPathType WorkingIdPath;
    IdPathType InheritedIdPath;
    HVStack<IdPathType, 20> IdPathStack;
    std::unordered_map<uint32_t, std::vector<IdPathType*>> IdPathMap;
    bool IdPathFingerprintValid = false;
    uint32_t IdPathFingerprint = 0;
    IdPathType* CurrentIdPath = nullptr;
    // What was known of the interned records when each open level began, given back when it ends: after an element,
    // the reader goes on in its parent's style, whose record need not be looked up again. Also whether the level
    // saved the styles and the id path on their stacks.
    struct LevelState
    {
        bool StyleFingerprintValid;
        uint32_t StyleFingerprint;
        StyleType* CurrentStyle;
        bool WorkingStyleIsInherited;
        bool IdPathFingerprintValid;
        uint32_t IdPathFingerprint;
        IdPathType* CurrentIdPath;
        bool StylesKept;
        bool IdPathKept;
    };
    std::vector<LevelState> Levels;
};

// The font of the text export's layout: "Courier New" at 10 points, asked for as a fixed-pitch face of the modern
// family, so that a system without Courier New gives another fixed-pitch font, not a proportional one.
HVRAbstractFont HVFO_GetTextExportFont();

// The break between two blocks when one asks for First and the other for Second: "never" wins over everything,
// otherwise the larger code.
int HVFO_CombineBlockBreaks(int First, int Second);

// Gathers the formatting options of a block and its contents, in the order added.
class HVFO_FormattingOptionsCollector
{
public:
    void Add(const HVFO_FormattingOptions& Options);
    HVReadOnlyIterator<HVFO_FormattingOptions> GetReadOnlyIterator() const
    {
        return Collected.GetReadOnlyIterator(0, Count);
    }

private:
    HVAutosizeArray<HVFO_FormattingOptions> Collected;
    int Count = 0;
};

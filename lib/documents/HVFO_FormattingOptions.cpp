#include "lib/documents/HVFO_FormattingOptions.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include <algorithm>

namespace
{
using StyleType = HVFO_FormattingOptions::OptionsRef1Type;
using IdPathType = HVFO_FormattingOptions::OptionsRef2Type;

// The defaults are made on first use and held by their statics until the program ends, so their counts never
// reach 0.
StyleType* GetDefaultStyle()
{
    static StyleType DefaultStyle;
    return &DefaultStyle;
}

IdPathType* GetDefaultIdPath()
{
    static IdPathType DefaultIdPath;
    return &DefaultIdPath;
}

template <class Record>
void AddReference(Record* R)
{
    ++R->ReferenceCount;
}

template <class Record>
void ReleaseReference(Record* R)
{
    HVAssert(R->ReferenceCount > 0);
    if (--R->ReferenceCount == 0)
        delete R;
}

uint32_t ComputeIdPathFingerprint(const IdPathType& IdPath)
{
    HVCRCHasher Hasher;
    Hasher.Add(IdPath.IdPath);
    return Hasher.GetCRC();
}

// Interns a copy of Scratch under Fingerprint unless a record is there already; returns the interned record.
template <class Record>
Record* Intern(HVMap<unsigned long, Record*>& Map, uint32_t Fingerprint, const Record& Scratch)
{
    Record* Interned = nullptr;
    if (not Map.Lookup(Fingerprint, Interned))
    {
        Interned = new Record(Scratch);
        Interned->ReferenceCount = 1;
        Map.Insert(Fingerprint, Interned);
    }
    return Interned;
}

template <class Record>
void ReleaseInterned(HVMap<unsigned long, Record*>& Map)
{
    for (HVIterator<Record*> Each = Map.GetValueIterator(); Each.IsValid(); Each.Advance())
        ReleaseReference(*Each);
    Map.Clear();
}
} // namespace

uint32_t HVFO_FormattingOptions::OptionsRef1Type::ComputeFingerprint() const
{
    HVCRCHasher Hasher;
    Hasher.Add(LinkTarget);
    Hasher.Add(BlockLeftIndent);
    Hasher.Add(BlockRightIndent);
    Hasher.Add(int(BlockJustification));
    Hasher.Add(int(BlockVerticalJustification));
    Hasher.Add(LineFirstIndent);
    Hasher.Add(LineSubsequentIndent);
    Hasher.Add(int(LineJustification));
    Hasher.Add(BlockKeepTogether);
    Hasher.Add(int(BlockBreakBefore));
    Hasher.Add(int(BlockBreakAfter));
    Hasher.Add(BlockSpaceBefore);
    Hasher.Add(BlockSpaceAfter);
    Font.AddToCRC(Hasher);
    Hasher.Add(int(FontUnderline));
    Hasher.Add(LineSpacing);
    Hasher.Add(LinePreformatted);
    TextColor.AddToCRC(Hasher);
    BackgroundColor.AddToCRC(Hasher);
    Hasher.Add(int(LineVerticalAlignment));
    Hasher.Add(int(WordBreakAfter));
    for (double Length : {CellLeftMargin, CellRightMargin, CellTopMargin, CellBottomMargin, CellLeftBorderThickness,
                          CellRightBorderThickness, CellTopBorderThickness, CellBottomBorderThickness})
        Hasher.Add(Length);
    for (const HVRColor& Color : {CellLeftBorderColor, CellRightBorderColor, CellTopBorderColor, CellBottomBorderColor})
        Color.AddToCRC(Hasher);
    return Hasher.GetCRC();
}

HVFO_FormattingOptions::HVFO_FormattingOptions() : HVFO_FormattingOptions(GetDefaultStyle(), GetDefaultIdPath()) {}

HVFO_FormattingOptions::HVFO_FormattingOptions(OptionsRef1Type* aStyle, OptionsRef2Type* anIdPath)
    : Style(aStyle), IdPath(anIdPath)
{
    AddReference(Style);
    AddReference(IdPath);
}

HVFO_FormattingOptions::HVFO_FormattingOptions(const HVFO_FormattingOptions& Other)
    : HVFO_FormattingOptions(Other.Style, Other.IdPath)
{
}

HVFO_FormattingOptions& HVFO_FormattingOptions::operator=(const HVFO_FormattingOptions& Other)
{
    // The new references first, so assigning a handle to itself keeps its records.
    AddReference(Other.Style);
    AddReference(Other.IdPath);
    ReleaseReference(Style);
    ReleaseReference(IdPath);
    Style = Other.Style;
    IdPath = Other.IdPath;
    return *this;
}

HVFO_FormattingOptions::~HVFO_FormattingOptions()
{
    ReleaseReference(Style);
    ReleaseReference(IdPath);
}

HVFO_FormattingOptionsFactory::HVFO_FormattingOptionsFactory(HVPICCanvas& aCanvas, bool TextExportLayout)
    : Canvas(aCanvas),
      MapColours(aCanvas.GetDeviceKind() == HVPICCanvas::dkScreen and
                 not aCanvas.HasCapability(HVPICCanvas::capMoreThan256Colors)),
      StyleMap(251),
      IdPathMap(751)
{
    if (TextExportLayout)
    {
        SetFontTypeface("Courier New", true);
        SetFontHeight(10, true);
        FontLocked = true;
    }
}

HVFO_FormattingOptionsFactory::~HVFO_FormattingOptionsFactory()
{
    ReleaseInterned(StyleMap);
    ReleaseInterned(IdPathMap);
}

bool HVFO_FormattingOptionsFactory::IsScreenDevice() const
{
    return Canvas.GetDeviceKind() == HVPICCanvas::dkScreen;
}

void HVFO_FormattingOptionsFactory::PushLevel()
{
    StyleStack.Push(WorkingStyle);
    StyleStack.Push(InheritedStyle);
    WorkingStyle = InheritedStyle;
    IdPathStack.Push(WorkingIdPath);
    IdPathStack.Push(InheritedIdPath);
    WorkingIdPath = InheritedIdPath;
    StyleFingerprintValid = false;
    IdPathFingerprintValid = false;
}

void HVFO_FormattingOptionsFactory::PopLevel()
{
    InheritedStyle = StyleStack.Pop();
    WorkingStyle = StyleStack.Pop();
    StyleFingerprintValid = false;
    InheritedIdPath = IdPathStack.Pop();
    WorkingIdPath = IdPathStack.Pop();
    IdPathFingerprintValid = false;
}

HVFO_FormattingOptions HVFO_FormattingOptionsFactory::GetFormattingOptions()
{
    if (not StyleFingerprintValid)
    {
        StyleFingerprint = WorkingStyle.ComputeFingerprint();
        StyleFingerprintValid = true;
    }
    if (not StyleMap.ContainsKey(StyleFingerprint))
    {
        // Metrics need the canvas, so they are measured once per distinct style, when it is interned.
        Canvas.SetFont(WorkingStyle.Font);
        WorkingStyle.FontMetrics = Canvas.GetFontMetrics();
    }
    StyleType* Style = Intern(StyleMap, StyleFingerprint, WorkingStyle);

    if (not IdPathFingerprintValid)
    {
        IdPathFingerprint = ComputeIdPathFingerprint(WorkingIdPath);
        IdPathFingerprintValid = true;
    }
    IdPathType* IdPath = Intern(IdPathMap, IdPathFingerprint, WorkingIdPath);
    return HVFO_FormattingOptions(Style, IdPath);
}

void HVFO_FormattingOptionsFactory::AddId(const HVString& Id)
{
    InheritedIdPath.IdPath += "{" + Id + "}";
    WorkingIdPath = InheritedIdPath;
    IdPathFingerprintValid = false;
}

void HVFO_FormattingOptionsFactory::SetColor(HVRColor StyleType::*Field, HVRColor Value, bool Inherited)
{
    // A screen of 256 colours or fewer shows the nearest colour it has; styles keep that one so that equal
    // appearances share a record.
    if (MapColours)
        Value = Canvas.GetNearestColor(Value);
    Set(Field, Value, Inherited);
}

template <class F>
void HVFO_FormattingOptionsFactory::ChangeFont(F Change, bool Inherited)
{
    if (FontLocked)
        return;
    Change(WorkingStyle);
    if (Inherited)
        Change(InheritedStyle);
    StyleFingerprintValid = false;
}

void HVFO_FormattingOptionsFactory::SetLineVerticalAlignment(int Value, bool Inherited)
{
    ChangeFont([Value](StyleType& Style) { Style.LineVerticalAlignment = Value; }, Inherited);
}

void HVFO_FormattingOptionsFactory::SetFontTypeface(const HVString& FaceName, bool Inherited)
{
    ChangeFont([&FaceName](StyleType& Style) { Style.Font.SetFaceName(FaceName); }, Inherited);
}

void HVFO_FormattingOptionsFactory::SetFontHeight(double Points, bool Inherited)
{
    ChangeFont([Points](StyleType& Style) { Style.Font.SetPoints(static_cast<float>(Points)); }, Inherited);
}

void HVFO_FormattingOptionsFactory::SetFontWeight(int Weight, bool Inherited)
{
    ChangeFont([Weight](StyleType& Style) { Style.Font.SetWeight(Weight); }, Inherited);
}

void HVFO_FormattingOptionsFactory::SetFontItalic(bool Italic, bool Inherited)
{
    ChangeFont([Italic](StyleType& Style) { Style.Font.SetItalic(Italic); }, Inherited);
}

void HVFO_FormattingOptionsFactory::SetFontUnderline(bool Underline, bool Inherited)
{
    ChangeFont([Underline](StyleType& Style) { Style.FontUnderline = Underline ? 1 : 0; }, Inherited);
}

int HVFO_CombineBlockBreaks(int First, int Second)
{
    if (First == bbNever or Second == bbNever)
        return bbNever;
    return std::max(First, Second);
}

void HVFO_FormattingOptionsCollector::Add(const HVFO_FormattingOptions& Options)
{
    // The autosize array grows to the larger of twice its length and twice the count that is needed.
    Collected[Count] = Options;
    ++Count;
}

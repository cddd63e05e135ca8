/*
 * Turns a stream of style settings into shared, reference-counted records. Setters change a
 * working style and mark its fingerprint invalid; the next request for options hashes the style,
 * looks for an equal record in the map and adds a copy only if there is none. PushLevel and
 * PopLevel must be paired around an element, since the level stack gives back the parent's styles
 * and the records known for them. The maps hold a reference to their records until the factory is
 * destroyed, so the plain pointers to current records stay valid that long, and handles given out
 * may outlive the factory.
 */
#include "lib/documents/HVFO_FormattingOptions.h"

#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Debug.h"
#include "lib/graphics/HVPIC_Canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
using StyleType = HVFO_FormattingOptions::OptionsRef1Type;
using IdPathType = HVFO_FormattingOptions::OptionsRef2Type;

// The defaults are made on first use and held by their statics until the program ends, so their counts never
// reach 0.
StyleType* GetDefaultStyle()
{
    // The initial ReferenceCount of 1 is the static's own share. Handles add to it and take away
    // only what they added, so delete is not reached for an object that never came from new.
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

// Mixes the fields of a style into its fingerprint, each number by its bits: a style is fingerprinted whenever an
// element changes it, and a CRC of every byte cost more than the rest of the element's reading.
class FingerprintMixer
{
public:
    // Multiplying by an odd number loses nothing modulo 2^64, but it carries differences only
    // towards the high bits; the shift brings them back down. The result depends on the order of
    // the calls, so equal values in different fields give different states.
    void Add(uint64_t Bits)
    {
        State = (State ^ Bits) * 0x9E3779B97F4A7C15ull;
        State ^= State >> 29;
    }
    // Going through uint32_t prevents sign extension: -1 is mixed as 0xFFFFFFFF, not as 64 set
    // bits.
    void Add(int32_t Value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(Value))); }
    void Add(double Value)
    {
        uint64_t Bits;
        // Copying the bytes reads the bits without breaking the aliasing rules. As bits, 0.0 and
        // -0.0 differ although they compare equal, which can cost a second record but never merges
        // two different styles.
        std::memcpy(&Bits, &Value, sizeof Bits);
        Add(Bits);
    }
    void Add(float Value)
    {
        uint32_t Bits;
        std::memcpy(&Bits, &Value, sizeof Bits);
        Add(static_cast<uint64_t>(Bits));
    }
    // The length, then the characters eight at a time.
    void Add(const HVString& Text)
    {
        const char* Chars = Text.GetChars();
        int Remaining = Text.GetLength();
        // The length marks where one text ends, so characters cannot move from one text field to
        // the next without changing the input.
        Add(static_cast<uint64_t>(Remaining));
        for (; Remaining >= 8; Chars += 8, Remaining -= 8)
        {
            uint64_t Word;
            std::memcpy(&Word, Chars, sizeof Word);
            Add(Word);
        }
        if (Remaining > 0)
        {
            // The word starts at zero so that the bytes not copied are defined. A text of 11
            // characters gives one full word, then a word with 3 characters and 5 zero bytes.
            uint64_t Word = 0;
            std::memcpy(&Word, Chars, static_cast<size_t>(Remaining));
            Add(Word);
        }
    }
    // Folds the upper half into the lower, so that all 64 bits have a part in the 32-bit map key.
    uint32_t Get() const { return static_cast<uint32_t>(State ^ (State >> 32)); }

private:
    // The start must not be zero: from a state of 0, adding 0 leaves 0, and leading zero values
    // would go unnoticed.
    uint64_t State = 0x243F6A8885A308D3ull;
};

uint32_t ComputeIdPathFingerprint(const IdPathType& IdPath)
{
    HVCRCHasher Hasher;
    Hasher.Add(IdPath.IdPath);
    return Hasher.GetCRC();
}

// The interned record with Scratch's fields among those of its fingerprint, or null. Different records may share a
// fingerprint, so a hit is only a candidate.
template <class Record>
Record* FindInterned(const std::unordered_map<uint32_t, std::vector<Record*>>& Map, uint32_t Fingerprint,
                     const Record& Scratch)
{
    const auto Candidates = Map.find(Fingerprint);
    if (Candidates == Map.end())
        return nullptr;
    for (Record* Candidate : Candidates->second)
        if (Candidate->HasSameFields(Scratch))
            return Candidate;
    return nullptr;
}

// Does not look for an equal record itself, so call it only after FindInterned has returned null;
// otherwise equal styles would end up in two records.
template <class Record>
Record* AddInterned(std::unordered_map<uint32_t, std::vector<Record*>>& Map, uint32_t Fingerprint,
                    const Record& Scratch)
{
    std::vector<Record*>& Candidates = Map[Fingerprint];
    // Room is made before the record is allocated, so push_back cannot fail for lack of memory and
    // leave the new record without an owner.
    Candidates.reserve(Candidates.size() + 1);
    Record* Interned = new Record(Scratch);
    // The copy also took over Scratch's count. It is set to 1 for the map's own reference, which
    // ReleaseInterned gives back; handles add theirs on top.
    Interned->ReferenceCount = 1;
    Candidates.push_back(Interned);
    return Interned;
}

// Gives up only the map's share. A record with a count of 1 is deleted here, while one with a
// count of 3 lives on until its two handles are gone.
template <class Record>
void ReleaseInterned(std::unordered_map<uint32_t, std::vector<Record*>>& Map)
{
    for (auto& Each : Map)
        for (Record* Interned : Each.second)
            ReleaseReference(Interned);
    Map.clear();
}
} // namespace

// A new style field belongs here and in HasSameFields. Left out here, it only makes more styles
// share a fingerprint; left out there, two different styles would be taken for one record.
uint32_t HVFO_FormattingOptions::OptionsRef1Type::ComputeFingerprint() const
{
    FingerprintMixer Mixer;
    Mixer.Add(LinkTarget);
    for (double Length : {BlockLeftIndent, BlockRightIndent, LineFirstIndent, LineSubsequentIndent, BlockSpaceBefore,
                          BlockSpaceAfter, LineSpacing, CellLeftMargin, CellRightMargin, CellTopMargin,
                          CellBottomMargin, CellLeftBorderThickness, CellRightBorderThickness, CellTopBorderThickness,
                          CellBottomBorderThickness})
        Mixer.Add(Length);
    // The two bools are cast because the elements of a braced list in a range-based for must have
    // one type.
    for (int32_t Code : {BlockJustification, BlockVerticalJustification, LineJustification, BlockBreakBefore,
                         BlockBreakAfter, FontUnderline, LineVerticalAlignment, WordBreakAfter,
                         int32_t(BlockKeepTogether), int32_t(LinePreformatted)})
        Mixer.Add(Code);
    const HVRAbstractFontFields& F = Font.GetFields();
    Mixer.Add(F.FaceName);
    Mixer.Add(F.Points);
    for (long Field : {F.Weight, F.Italic, F.Underline, F.CharacterSet, F.PitchCode, F.FamilyCode})
        Mixer.Add(static_cast<int32_t>(Field));
    Mixer.Add(F.Escapement);
    for (const HVRColor& Color : {TextColor, BackgroundColor, CellLeftBorderColor, CellRightBorderColor,
                                  CellTopBorderColor, CellBottomBorderColor})
        Mixer.Add(static_cast<int32_t>(Color.GetCOLORREF()));
    return Mixer.Get();
}

// ReferenceCount and FontMetrics stay out of the comparison: the working style's metrics may still
// be those of an earlier font when it is compared with an interned record.
bool HVFO_FormattingOptions::OptionsRef1Type::HasSameFields(const OptionsRef1Type& Other) const
{
    return LinkTarget == Other.LinkTarget and BlockLeftIndent == Other.BlockLeftIndent and
           BlockRightIndent == Other.BlockRightIndent and BlockJustification == Other.BlockJustification and
           BlockVerticalJustification == Other.BlockVerticalJustification and
           BlockBreakBefore == Other.BlockBreakBefore and BlockBreakAfter == Other.BlockBreakAfter and
           BlockKeepTogether == Other.BlockKeepTogether and BlockSpaceBefore == Other.BlockSpaceBefore and
           BlockSpaceAfter == Other.BlockSpaceAfter and LineFirstIndent == Other.LineFirstIndent and
           LineSubsequentIndent == Other.LineSubsequentIndent and LineJustification == Other.LineJustification and
           LineSpacing == Other.LineSpacing and LinePreformatted == Other.LinePreformatted and
           LineVerticalAlignment == Other.LineVerticalAlignment and Font == Other.Font and
           FontUnderline == Other.FontUnderline and TextColor == Other.TextColor and
           BackgroundColor == Other.BackgroundColor and WordBreakAfter == Other.WordBreakAfter and
           CellLeftMargin == Other.CellLeftMargin and CellRightMargin == Other.CellRightMargin and
           CellTopMargin == Other.CellTopMargin and CellBottomMargin == Other.CellBottomMargin and
           CellLeftBorderThickness == Other.CellLeftBorderThickness and
           CellRightBorderThickness == Other.CellRightBorderThickness and
           CellTopBorderThickness == Other.CellTopBorderThickness and
           CellBottomBorderThickness == Other.CellBottomBorderThickness and
           CellLeftBorderColor == Other.CellLeftBorderColor and CellRightBorderColor == Other.CellRightBorderColor and
           CellTopBorderColor == Other.CellTopBorderColor and CellBottomBorderColor == Other.CellBottomBorderColor;
}

HVFO_FormattingOptions::HVFO_FormattingOptions() : HVFO_FormattingOptions(GetDefaultStyle(), GetDefaultIdPath()) {}

// The slow half of the inline Release, which handles counts above 1 by itself. A count of 1 comes
// here, drops to 0 and the record is deleted.
void HVFO_FormattingOptions::ReleaseLast(OptionsRef1Type* R)
{
    ReleaseReference(R);
}

void HVFO_FormattingOptions::ReleaseLast(OptionsRef2Type* R)
{
    ReleaseReference(R);
}

HVFO_FormattingOptions HVFO_FormattingOptions::MakeHTMLSentinel()
{
    // Kept for the whole run, like the default records.
    static StyleType* const SentinelStyle = [] {
        // Belongs to no factory and no map, so its FontMetrics are not measured on a canvas.
        static StyleType Style;
        Style.TextColor = HVRColor(23, 69, 18);
        Style.Font.SetPoints(877.3829f);
        return &Style;
    }();
    return HVFO_FormattingOptions(SentinelStyle, GetDefaultIdPath());
}

HVFO_FormattingOptions& HVFO_FormattingOptions::operator=(const HVFO_FormattingOptions& Other)
{
    // The new references first, so assigning a handle to itself keeps its records.
    AddReference(Other.Style);
    AddReference(Other.IdPath);
    // For a handle assigned to itself with a count of 1, the count goes 1, 2, 1; releasing first
    // would reach 0 and delete the record that is read below.
    ReleaseReference(Style);
    ReleaseReference(IdPath);
    Style = Other.Style;
    IdPath = Other.IdPath;
    return *this;
}

// The colour mapping is settled once, here: it applies only to a screen canvas without more than
// 256 colours. The canvas is kept by reference and must outlive the factory's use of it.
HVFO_FormattingOptionsFactory::HVFO_FormattingOptionsFactory(HVPICCanvas& aCanvas, bool TextExportLayout)
    : Canvas(aCanvas),
      MapColours(aCanvas.GetDeviceKind() == HVPICCanvas::dkScreen and
                 not aCanvas.HasCapability(HVPICCanvas::capMoreThan256Colors))
{
    if (TextExportLayout)
        LockFont(HVFO_GetTextExportFont());
}

// Passes false on so that the other constructor leaves the font unlocked; a null TextExportFont
// then means a normal layout.
HVFO_FormattingOptionsFactory::HVFO_FormattingOptionsFactory(HVPICCanvas& aCanvas, const HVRAbstractFont* TextExportFont)
    : HVFO_FormattingOptionsFactory(aCanvas, false)
{
    if (TextExportFont)
        LockFont(*TextExportFont);
}

// Writes both styles, so WorkingStyleIsInherited may stay true. The constructors call it before a
// level is open, so there is nothing to save for a parent.
void HVFO_FormattingOptionsFactory::LockFont(const HVRAbstractFont& Font)
{
    WorkingStyle.Font = Font;
    InheritedStyle.Font = Font;
    StyleFingerprintValid = false;
    FontLocked = true;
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
    // Taken before the lines below change the flags, because PopLevel must give back what was
    // known of the parent. The last two values say that nothing is on the stacks for this level
    // yet.
    Levels.push_back({StyleFingerprintValid, StyleFingerprint, CurrentStyle, WorkingStyleIsInherited,
                      IdPathFingerprintValid, IdPathFingerprint, CurrentIdPath, false, false});
    // The child starts from the inherited style. While the working style is the inherited one there is nothing to
    // copy, and its record still holds.
    if (not WorkingStyleIsInherited)
    {
        // The new level is already in Levels, so the parent's two styles are saved under it. This
        // must come before the working style is overwritten.
        KeepLevelStyles();
        WorkingStyle = InheritedStyle;
        StyleFingerprintValid = false;
    }
    WorkingStyleIsInherited = true;
}

// Only the first call in a level saves, since later ones would store styles the element has
// already changed. With no level open, a change holds for the rest of the run and nothing is
// saved.
void HVFO_FormattingOptionsFactory::KeepLevelStyles()
{
    if (Levels.empty() or Levels.back().StylesKept)
        return;
    // PopLevel takes these off in the opposite order, inherited style first.
    StyleStack.Push(WorkingStyle);
    StyleStack.Push(InheritedStyle);
    Levels.back().StylesKept = true;
}

// One path is enough, as the working path equals the inherited one; PopLevel sets both from it.
void HVFO_FormattingOptionsFactory::KeepLevelIdPath()
{
    if (Levels.empty() or Levels.back().IdPathKept)
        return;
    IdPathStack.Push(InheritedIdPath);
    Levels.back().IdPathKept = true;
}

void HVFO_FormattingOptionsFactory::PopLevel()
{
    if (Levels.empty())
    {
        // A level ended that never began (the stack's pop fails its assertion): nothing is known.
        InheritedStyle = StyleStack.Pop();
        WorkingStyle = StyleStack.Pop();
        InheritedIdPath = IdPathStack.Pop();
        WorkingIdPath = IdPathStack.Pop();
        StyleFingerprintValid = false;
        WorkingStyleIsInherited = false;
        IdPathFingerprintValid = false;
        return;
    }
    // The styles are those the level began with, and so are their records.
    const LevelState Saved = Levels.back();
    Levels.pop_back();
    // If nothing was kept, the element set no style value and PushLevel copied none, so the styles
    // in place are still the parent's.
    if (Saved.StylesKept)
    {
        InheritedStyle = StyleStack.Pop();
        WorkingStyle = StyleStack.Pop();
    }
    if (Saved.IdPathKept)
    {
        InheritedIdPath = IdPathStack.Pop();
        WorkingIdPath = InheritedIdPath;
    }
    // This can give back an invalid fingerprint: if the parent had not asked for options before
    // the child began, its next request looks its record up again, even if the child interned an
    // equal style.
    StyleFingerprintValid = Saved.StyleFingerprintValid;
    StyleFingerprint = Saved.StyleFingerprint;
    CurrentStyle = Saved.CurrentStyle;
    WorkingStyleIsInherited = Saved.WorkingStyleIsInherited;
    IdPathFingerprintValid = Saved.IdPathFingerprintValid;
    IdPathFingerprint = Saved.IdPathFingerprint;
    CurrentIdPath = Saved.CurrentIdPath;
}

// Style and id path are checked apart, so a new id does not cause the style to be hashed again,
// nor a new colour the path.
void HVFO_FormattingOptionsFactory::InternWorkingOptions()
{
    if (not StyleFingerprintValid)
    {
        StyleFingerprint = WorkingStyle.ComputeFingerprint();
        StyleFingerprintValid = true;
        CurrentStyle = FindInterned(StyleMap, StyleFingerprint, WorkingStyle);
        if (not CurrentStyle)
        {
            // Metrics need the canvas, so they are measured once per distinct style, when it is interned.
            Canvas.SetFont(WorkingStyle.Font);
            // The metrics must be in the working style before AddInterned copies it. When a record
            // is found instead, the working style keeps old metrics, so read them from the record.
            // The canvas is left set to this font.
            WorkingStyle.FontMetrics = Canvas.GetFontMetrics();
            CurrentStyle = AddInterned(StyleMap, StyleFingerprint, WorkingStyle);
        }
    }
    if (not IdPathFingerprintValid)
    {
        IdPathFingerprint = ComputeIdPathFingerprint(WorkingIdPath);
        IdPathFingerprintValid = true;
        CurrentIdPath = FindInterned(IdPathMap, IdPathFingerprint, WorkingIdPath);
        if (not CurrentIdPath)
            CurrentIdPath = AddInterned(IdPathMap, IdPathFingerprint, WorkingIdPath);
    }
}

// Inside an element with the path "{a}", adding b gives "{a}{b}", and PopLevel returns to "{a}". A
// second id in the same level is appended too, without another save.
void HVFO_FormattingOptionsFactory::AddId(const HVString& Id)
{
    KeepLevelIdPath();
    InheritedIdPath.IdPath += "{" + Id + "}";
    WorkingIdPath = InheritedIdPath;
    IdPathFingerprintValid = false;
}

// The mapped colour goes to both styles, so the colour getters also return the mapped value rather
// than the one asked for.
void HVFO_FormattingOptionsFactory::SetColor(HVRColor StyleType::*Field, HVRColor Value, bool Inherited)
{
    // A screen of 256 colours or fewer shows the nearest colour it has; styles keep that one so that equal
    // appearances share a record.
    if (MapColours)
        Value = Canvas.GetNearestColor(Value);
    Set(Field, Value, Inherited);
}

// Defined here and not in the header, so only the setters in this source file can use it. Change
// may run twice and must give the same result each time.
template <class F>
void HVFO_FormattingOptionsFactory::ChangeFont(F Change, bool Inherited)
{
    if (FontLocked)
        return;
    KeepLevelStyles();
    // Fonts are shared bodies: while the two styles have one font, changing it once and sharing the result spares
    // the inherited style a copy of its own.
    const bool OneFont = Inherited and WorkingStyle.Font == InheritedStyle.Font;
    // OneFont has to be settled before this line, because afterwards the two fonts may differ.
    Change(WorkingStyle.Font);
    // If the fonts differ, each is changed on its own and keeps its other properties: with a local
    // italic, an inherited weight of 700 makes the working font italic 700 and the inherited one
    // upright 700.
    if (OneFont)
        InheritedStyle.Font = WorkingStyle.Font;
    else if (Inherited)
        Change(InheritedStyle.Font);
    else
        WorkingStyleIsInherited = false;
    StyleFingerprintValid = false;
}

template <class T>
void HVFO_FormattingOptionsFactory::SetFontField(T StyleType::*Field, const T& Value, bool Inherited)
{
    if (not FontLocked)
        Set(Field, Value, Inherited);
}

void HVFO_FormattingOptionsFactory::SetLineVerticalAlignment(int Value, bool Inherited)
{
    SetFontField(&StyleType::LineVerticalAlignment, int32_t(Value), Inherited);
}

void HVFO_FormattingOptionsFactory::SetFontTypeface(const HVString& FaceName, bool Inherited)
{
    // Capturing the name by reference is enough, since ChangeFont runs the lambda before it
    // returns and does not store it.
    ChangeFont([&FaceName](HVRAbstractFont& Font) { Font.SetFaceName(FaceName); }, Inherited);
}

void HVFO_FormattingOptionsFactory::SetFontHeight(double Points, bool Inherited)
{
    ChangeFont([Points](HVRAbstractFont& Font) { Font.SetPoints(static_cast<float>(Points)); }, Inherited);
}

void HVFO_FormattingOptionsFactory::SetFontWeight(int Weight, bool Inherited)
{
    ChangeFont([Weight](HVRAbstractFont& Font) { Font.SetWeight(Weight); }, Inherited);
}

void HVFO_FormattingOptionsFactory::SetFontItalic(bool Italic, bool Inherited)
{
    ChangeFont([Italic](HVRAbstractFont& Font) { Font.SetItalic(Italic); }, Inherited);
}

// Kept as 0 or 1 in the style's own FontUnderline; the font itself is not touched.
void HVFO_FormattingOptionsFactory::SetFontUnderline(bool Underline, bool Inherited)
{
    SetFontField(&StyleType::FontUnderline, int32_t(Underline ? 1 : 0), Inherited);
}

HVRAbstractFont HVFO_GetTextExportFont()
{
    // The generic fixed-pitch family: Courier New, modern family, fixed pitch.
    return HVRAbstractFont(2, 10, 400, false, 0);
}

int HVFO_CombineBlockBreaks(int First, int Second)
{
    // Must come before the maximum: bbNever is 1, so with bbPage, which is 3, the maximum alone
    // would let the page break win.
    if (First == bbNever or Second == bbNever)
        return bbNever;
    // bbAsNeeded is 0 and gives way to any other code; bbColumn with bbPage gives bbPage, and
    // bbEvenPage with bbOddPage gives bbOddPage.
    return std::max(First, Second);
}

void HVFO_FormattingOptionsCollector::Add(const HVFO_FormattingOptions& Options)
{
    // The autosize array grows to the larger of twice its length and twice the count that is needed.
    Collected[Count] = Options;
    // Count, not the array's length, says how many entries were added; the iterator is limited to
    // it, so spare default entries from growing are not visited.
    ++Count;
}

/*
 * Holds a font description in a shared, reference-counted body and translates it between three
 * forms: the fields, a Win32 LOGFONT and a binary stream. The public constructors build a complete
 * field set first and hand it to one private constructor, which allocates the body. Setters and
 * FromLOGFONT detach a shared body before writing, so copies of a font never see each other's
 * changes. One pair of code tables serves both directions of the LOGFONT conversion and also
 * decides which stored codes the stream reader accepts. Equality, the CRC feed and the hash read
 * the same nine fields, so a new field has to be considered in each of them.
 */
#include "lib/gdi/HVR_AbstractFont.h"

#include "lib/core/HVLOW_WINGDI.h"
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_Registry.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

HVRAbstractFontFields GenericFamily(int GenericFamilyCode)
{
    struct Generic
    {
        const char* FaceName;
        long PitchCode;
        long FamilyCode;
        long CharacterSet;
    };
    // The row position is the generic code, so the order is fixed and the range check below must
    // follow any added row.
    static const Generic Families[] = {
        {"Times New Roman", HVRAbstractFont::PitchVariable, HVRAbstractFont::FamilyRoman, ANSI_CHARSET},
        {"Arial", HVRAbstractFont::PitchVariable, HVRAbstractFont::FamilySwiss, ANSI_CHARSET},
        {"Courier New", HVRAbstractFont::PitchFixed, HVRAbstractFont::FamilyModern, ANSI_CHARSET},
        {"Symbol", HVRAbstractFont::PitchVariable, HVRAbstractFont::FamilyRoman, SYMBOL_CHARSET},
    };
    HVRAbstractFontFields Fields;
    if (GenericFamilyCode < 0 or GenericFamilyCode > 3)
    {
        // An unknown code asserts, and where execution continues it falls back to row 0, so the
        // table is never indexed out of range.
        HVAssert(false);
        GenericFamilyCode = 0;
    }
    const Generic& Family = Families[GenericFamilyCode];
    Fields.FaceName = Family.FaceName;
    Fields.PitchCode = Family.PitchCode;
    Fields.FamilyCode = Family.FamilyCode;
    Fields.CharacterSet = Family.CharacterSet;
    return Fields;
}

// Takes the fields by value and returns them, which lets the constructors finish the description
// inside a delegating initialiser. Underline is left at its default of 0.
HVRAbstractFontFields WithStyle(HVRAbstractFontFields Fields, int Points, int Weight, bool Italic, float Escapement)
{
    Fields.Points = static_cast<float>(Points);
    Fields.Weight = Weight;
    Fields.Italic = Italic ? 1 : 0;
    Fields.Escapement = Escapement;
    return Fields;
}

// The codes and their LOGFONT bits.
struct CodeBits
{
    long Code;
    BYTE Bits;
};
// ToLOGFONT looks these rows up by code and FromLOGFONT by bits, so both columns must stay free of
// duplicates.
const CodeBits FamilyBits[] = {
    {HVRAbstractFont::FamilyModern, FF_MODERN},         {HVRAbstractFont::FamilyRoman, FF_ROMAN},
    {HVRAbstractFont::FamilySwiss, FF_SWISS},           {HVRAbstractFont::FamilyScript, FF_SCRIPT},
    {HVRAbstractFont::FamilyDecorative, FF_DECORATIVE}, {HVRAbstractFont::FamilyDontCare, FF_DONTCARE},
};
const CodeBits PitchBits[] = {
    {HVRAbstractFont::PitchFixed, FIXED_PITCH},
    {HVRAbstractFont::PitchVariable, VARIABLE_PITCH},
    {HVRAbstractFont::PitchDefault, DEFAULT_PITCH},
};

// Returns a pointer into the static table, or null for an unknown code; operator>> uses that null
// to refuse a stored font.
template <size_t N>
const CodeBits* FindCode(const CodeBits (&Table)[N], long Code)
{
    for (const CodeBits& Entry : Table)
        if (Entry.Code == Code)
            return &Entry;
    return nullptr;
}

BYTE BitsOfCode(const CodeBits* Entry)
{
    HVAssert(Entry != nullptr);
    // Zero equals FF_DONTCARE and DEFAULT_PITCH, so an unknown code degrades to the neutral
    // choice.
    return Entry ? Entry->Bits : 0;
}

// A value from a stored description, truncated toward zero: one that no int holds (a damaged file) must not make
// the conversion undefined.
int TruncatedToInt(double Value)
{
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast.
    if (std::isnan(Value))
        return 0;
    if (Value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (Value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(Value);
}

BYTE ZeroOrOne(long Flag)
{
    HVAssert(Flag == 0 or Flag == 1);
    return Flag ? 1 : 0;
}

int ResolutionOf(HDC hDC, int Resolution)
{
    return Resolution == 0 ? HVLOW_WINGDI::GetDeviceCaps(hDC, LOGPIXELSY) : Resolution;
}

// The value equality compares: +0 and -0 points are equal.
float ForHash(float Value)
{
    // The two zeros compare equal but differ in their sign bit, which a checksum over the bytes
    // would pick up.
    return Value == 0 ? 0.0f : Value;
}

// The constant exists for its initialiser, which registers the item's class id and factory during
// static initialisation.
const bool FontItemRegistered = [] {
    HVRegisterRegistryItemType(HVRegHVRAbstractFont::ClassId, &HVRegHVRAbstractFont::Create);
    return true;
}();

} // namespace

HVRAbstractFont::HVRAbstractFont() : HVRAbstractFont(0, 12, FW_NORMAL, false, 0)
{
}

HVRAbstractFont::HVRAbstractFont(int GenericFamilyCode, int Points, int Weight, bool Italic, float Escapement)
    : HVRAbstractFont(WithStyle(GenericFamily(GenericFamilyCode), Points, Weight, Italic, Escapement))
{
}

// Only the face name is given to the aggregate; pitch, family and character set keep their member
// defaults.
HVRAbstractFont::HVRAbstractFont(const HVString& FaceName, int Points, int Weight, bool Italic, float Escapement)
    : HVRAbstractFont(WithStyle(HVRAbstractFontFields{FaceName}, Points, Weight, Italic, Escapement))
{
}

HVRAbstractFont::HVRAbstractFont(const HVRAbstractFontFields& Fields) : Ref(new HVRAbstractFontReference(Fields))
{
}

bool HVRAbstractFont::operator==(const HVRAbstractFont& Other) const
{
    // Besides saving the comparison, this makes a font equal to itself even if a float field is
    // NaN.
    if (Ref.Get() == Other.Ref.Get())
        return true;
    const HVRAbstractFontFields& A = Ref->Fields;
    const HVRAbstractFontFields& B = Other.Ref->Fields;
    return A.Points == B.Points and A.Weight == B.Weight and A.Italic == B.Italic and A.Underline == B.Underline and
           A.Escapement == B.Escapement and A.FamilyCode == B.FamilyCode and A.FaceName == B.FaceName and
           A.PitchCode == B.PitchCode and A.CharacterSet == B.CharacterSet;
}

void HVRAbstractFont::MakeUnique()
{
    // Must run before any write through Ref->Fields. References taken earlier from GetFields may
    // still point to the old body afterwards.
    if (Ref.IsShared())
        Ref.Reset(new HVRAbstractFontReference(Ref->Fields));
}

void HVRAbstractFont::SetFaceName(const HVString& FaceName)
{
    MakeUnique();
    Ref->Fields.FaceName = FaceName;
}

void HVRAbstractFont::SetPoints(float Points)
{
    MakeUnique();
    Ref->Fields.Points = Points;
}

void HVRAbstractFont::SetWeight(int Weight)
{
    MakeUnique();
    Ref->Fields.Weight = Weight;
}

void HVRAbstractFont::SetItalic(bool Italic)
{
    MakeUnique();
    Ref->Fields.Italic = Italic ? 1 : 0;
}

void HVRAbstractFont::ToLOGFONT(LOGFONTA& LogFont, HDC hDC, int Resolution) const
{
    HVAssert(hDC);
    const HVRAbstractFontFields& F = Ref->Fields;
    Resolution = ResolutionOf(hDC, Resolution);
    // Clearing the whole structure also supplies the terminator of lfFaceName, since the strncpy
    // below writes at most LF_FACESIZE - 1 characters.
    LogFont = LOGFONTA{};
    // The fraction of a point counts: 10.5 points must not print as 10. Halves round away from zero, as MulDiv does
    // for whole points.
    const double Height = static_cast<double>(F.Points) * Resolution / 72.0;
    // 12 points at 96 dots per inch give 16, stored as -16. The negative sign makes GDI match the
    // character height instead of the cell height.
    LogFont.lfHeight = -TruncatedToInt(Height < 0 ? -std::floor(-Height + 0.5) : std::floor(Height + 0.5));
    LogFont.lfWidth = 0;
    LogFont.lfEscapement = TruncatedToInt(Round(static_cast<double>(F.Escapement) * 10.0));
    // GDI's compatible graphics mode expects orientation and escapement to agree.
    LogFont.lfOrientation = LogFont.lfEscapement;
    LogFont.lfWeight = F.Weight;
    LogFont.lfItalic = ZeroOrOne(F.Italic);
    LogFont.lfUnderline = ZeroOrOne(F.Underline);
    LogFont.lfStrikeOut = 0;
    LogFont.lfCharSet = static_cast<BYTE>(F.CharacterSet);
    std::strncpy(LogFont.lfFaceName, F.FaceName.GetChars(), LF_FACESIZE - 1);
    // Family sits in the high four bits and pitch in the low two: roman with variable pitch gives
    // 0x10 | 0x02 = 0x12.
    LogFont.lfPitchAndFamily = BitsOfCode(FindCode(FamilyBits, F.FamilyCode)) | BitsOfCode(FindCode(PitchBits, F.PitchCode));
    LogFont.lfOutPrecision = OUT_TT_PRECIS;
    LogFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    LogFont.lfQuality = PROOF_QUALITY;
}

void HVRAbstractFont::FromLOGFONT(const LOGFONTA& LogFont, HDC hDC, int Resolution)
{
    MakeUnique();
    HVRAbstractFontFields& F = Ref->Fields;
    Resolution = ResolutionOf(hDC, Resolution);
    // Inverse of ToLOGFONT up to its rounding: -16 at 96 dots per inch returns 12 points, but 10
    // points become -13 and return as 9.75. A height of 0 yields -0 points, a case ForHash folds.
    F.Points = static_cast<float>(-(static_cast<double>(LogFont.lfHeight) * 72.0) / Resolution);
    F.Escapement = static_cast<float>(LogFont.lfEscapement * 0.1);
    F.Weight = LogFont.lfWeight;
    F.Italic = LogFont.lfItalic != 0 ? 1 : 0;
    F.Underline = LogFont.lfUnderline != 0 ? 1 : 0;
    F.CharacterSet = LogFont.lfCharSet;
    // The length is bounded because a name filling the whole array may have no terminator.
    F.FaceName = HVString(LogFont.lfFaceName, static_cast<int>(strnlen(LogFont.lfFaceName, LF_FACESIZE)));

    // Set first, so that family bits matching no row leave don't care in place.
    F.FamilyCode = FamilyDontCare;
    for (const CodeBits& Entry : FamilyBits)
        if (Entry.Bits == (LogFont.lfPitchAndFamily & 0xF0))
            F.FamilyCode = Entry.Code;
    // A family outside the table.
    if (F.FamilyCode == FamilyDontCare and LogFont.lfPitchAndFamily > 15)
        HVAssert(false);

    // Only the low two bits carry the pitch; DEFAULT_PITCH, which is 0, takes the default branch.
    switch (LogFont.lfPitchAndFamily & 3)
    {
    case FIXED_PITCH:
        F.PitchCode = PitchFixed;
        break;
    case VARIABLE_PITCH:
        F.PitchCode = PitchVariable;
        break;
    default:
        F.PitchCode = PitchDefault;
    }
}

// Floats go in unfolded, so unlike HVHash this feed does not promise the same result for +0 and
// -0. Changing the order changes the resulting CRC.
void HVRAbstractFont::AddToCRC(HVCRCHasher& Hasher) const
{
    const HVRAbstractFontFields& F = Ref->Fields;
    Hasher.Add(F.Points);
    Hasher.Add(F.Weight);
    Hasher.Add(F.Italic);
    Hasher.Add(F.Underline);
    Hasher.Add(F.Escapement);
    Hasher.Add(F.FamilyCode);
    Hasher.Add(F.FaceName);
    Hasher.Add(F.PitchCode);
    Hasher.Add(F.CharacterSet);
}

uint32_t HVRAbstractFont::GetCRC() const
{
    HVCRCHasher Hasher;
    AddToCRC(Hasher);
    return Hasher.GetCRC();
}

// Feeds only fields that operator== compares, with both floats folded; adding one that equality
// ignores would let equal fonts hash differently.
uint32_t HVHash(const HVRAbstractFont& Font)
{
    const HVRAbstractFontFields& F = Font.GetFields();
    HVCRCHasher Hasher;
    Hasher.Add(ForHash(F.Points));
    Hasher.Add(F.Weight);
    Hasher.Add(F.Italic);
    Hasher.Add(F.Underline);
    Hasher.Add(ForHash(F.Escapement));
    Hasher.Add(F.FamilyCode);
    Hasher.Add(F.FaceName);
    Hasher.Add(F.PitchCode);
    Hasher.Add(F.CharacterSet);
    return Hasher.GetCRC();
}

namespace {

constexpr unsigned long ItalicBit = 1;
constexpr unsigned long UnderlineBit = 1UL << 16;

} // namespace

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVRAbstractFont& Font)
{
    const HVRAbstractFontFields& F = Font.GetFields();
    // Packs both flags into one word: italic and underlined together give 0x10001.
    const unsigned long Style = (F.Italic ? ItalicBit : 0) | (F.Underline ? UnderlineBit : 0);
    return Formatter << F.FaceName << F.Points << F.Weight << Style << F.Escapement << F.CharacterSet << F.PitchCode
                     << F.FamilyCode;
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRAbstractFont& Font)
{
    // Parsing goes into a local, so Font keeps its old description if reading is refused.
    HVRAbstractFontFields F;
    unsigned long Style = 0;
    Parser >> F.FaceName >> F.Points >> F.Weight >> Style >> F.Escapement >> F.CharacterSet >> F.PitchCode >>
        F.FamilyCode;
    F.Italic = (Style & ItalicBit) ? 1 : 0;
    F.Underline = (Style & UnderlineBit) ? 1 : 0;
    // Checked before the assignment, so a font read here has codes that ToLOGFONT can find in its
    // tables.
    if (FindCode(PitchBits, F.PitchCode) == nullptr or FindCode(FamilyBits, F.FamilyCode) == nullptr)
        HVThrowRegistryReadError("A stored font has an unknown pitch or family code.");
    // Assigning a font with a new body leaves other fonts that shared the old one unchanged.
    Font = HVRAbstractFont(F);
    return Parser;
}

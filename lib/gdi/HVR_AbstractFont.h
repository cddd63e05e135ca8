// HVRAbstractFont: a device-independent font description (face, size in points, weight, italic, underline,
// escapement, character set, family and pitch), copied on write. It converts to and from a Win32 LOGFONT for a
// device resolution, and has a binary form, a CRC feed, a hash consistent with its equality and a registry item
// (class id 20). Fonts for drawing are realised from it per device (HVRConcreteFont).
//
// Family codes: 0 modern, 1 roman, 2 swiss, 3 script, 4 decorative, 255 don't care. Pitch codes: 0 fixed,
// 1 variable, 255 default.
#pragma once

#include "lib/gdi/HVR_CountedHandle.h"

#include "lib/core/HV_RegistryItems.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <cstdint>

class HVBinaryStreamFormatter;
class HVBinaryStreamParser;
class HVCRCHasher;

// What a description holds, in its stored order.
struct HVRAbstractFontFields
{
    HVString FaceName;
    float Points = 0;           // typographic points
    long Weight = FW_NORMAL;    // as lfWeight
    long Italic = 0;            // 0 or 1
    long Underline = 0;         // 0 or 1
    float Escapement = 0;       // degrees
    long CharacterSet = ANSI_CHARSET;
    long PitchCode = 255;
    long FamilyCode = 255;
};

class HVRAbstractFontReference : public HVRCountedBody
{
public:
    explicit HVRAbstractFontReference(const HVRAbstractFontFields& aFields) : Fields(aFields) {}

    HVRAbstractFontFields Fields;
};

class HVRAbstractFont
{
public:
    static constexpr long FamilyModern = 0;
    static constexpr long FamilyRoman = 1;
    static constexpr long FamilySwiss = 2;
    static constexpr long FamilyScript = 3;
    static constexpr long FamilyDecorative = 4;
    static constexpr long FamilyDontCare = 255;
    static constexpr long PitchFixed = 0;
    static constexpr long PitchVariable = 1;
    static constexpr long PitchDefault = 255;

    // The default description: "Times New Roman", 12 points, normal weight, upright, no escapement.
    HVRAbstractFont();
    // A generic family: 0 "Times New Roman" (roman, variable pitch), 1 "Arial" (swiss, variable), 2 "Courier New"
    // (modern, fixed), 3 "Symbol" (roman, variable, symbol character set). Not underlined.
    HVRAbstractFont(int GenericFamilyCode, int Points, int Weight, bool Italic, float Escapement);
    // That face, with default pitch, don't-care family and the ANSI character set. Not underlined.
    HVRAbstractFont(const HVString& FaceName, int Points, int Weight, bool Italic, float Escapement);

    // The same body, or all fields equal (the face name compared with letter case).
    bool operator==(const HVRAbstractFont& Other) const;
    bool operator!=(const HVRAbstractFont& Other) const { return not(*this == Other); }

    // Copy-on-write: a shared body is replaced by a private copy. Every setter calls it.
    void MakeUnique();

    const HVString& GetFaceName() const { return Ref->Fields.FaceName; }
    double GetPoints() const { return Ref->Fields.Points; }
    int GetWeight() const { return Ref->Fields.Weight; }
    bool GetItalic() const { return Ref->Fields.Italic != 0; }
    double GetEscapement() const { return Ref->Fields.Escapement; }
    void SetFaceName(const HVString& FaceName);
    void SetPoints(float Points);
    void SetWeight(int Weight);
    void SetItalic(bool Italic);

    // The LOGFONT for a device of Resolution dots per inch (0: the DC's vertical resolution). lfHeight is minus
    // points x resolution / 72, rounded half away from zero as MulDiv rounds; the escapement becomes tenths of a
    // degree.
    void ToLOGFONT(LOGFONTA& LogFont, HDC hDC, int Resolution) const;
    // Takes the description from a LOGFONT realised at Resolution (0: the DC's vertical resolution).
    void FromLOGFONT(const LOGFONTA& LogFont, HDC hDC, int Resolution);

    // Points, weight, italic, underline, escapement, family code, the face name's characters, pitch code and
    // character set, numbers as 4 bytes each.
    void AddToCRC(HVCRCHasher& Hasher) const;
    // The CRC-32 of that feed.
    uint32_t GetCRC() const;

    const HVRAbstractFontFields& GetFields() const { return Ref->Fields; }

private:
    friend HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRAbstractFont& Font);

    explicit HVRAbstractFont(const HVRAbstractFontFields& Fields);

    HVRCountedHandle<HVRAbstractFontReference> Ref;
};

// Equal descriptions hash alike, so descriptions can key an HVMap.
uint32_t HVHash(const HVRAbstractFont& Font);

// Binary form, little-endian: the face name, points (float), weight, a style word (italic in bit 0, underline in
// bit 16), escapement (float), character set, pitch code and family code. Reading refuses unknown pitch and
// family codes with the registry's read error.
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, const HVRAbstractFont& Font);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRAbstractFont& Font);

// The registry item of a font description, class id 20; a new item holds the default description.
using HVRegHVRAbstractFont = HVRegValueItem<HVRAbstractFont, 20>;

// HVRColor: the colour value of the whole system, held as a Win32 COLORREF (0x00BBGGRR: red in the low byte, the
// high byte 0). Colours are written #RRGGBB in texts. The system's named colours are constants of the class; names
// are looked up without regard to letter case.
//
// Stored forms: a binary stream holds the COLORREF as an unsigned 32-bit value; a CRC is fed red, green and blue,
// each as a 4-byte integer; the registry item of a colour has class id 18.
#pragma once

#include "lib/core/HV_RegistryItems.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_Win32.h"

#include <cstdint>

class HVBinaryStreamFormatter;
class HVBinaryStreamParser;
class HVCRCHasher;

class HVRColor
{
public:
    // Black.
    constexpr HVRColor() = default;
    constexpr HVRColor(int Red, int Green, int Blue)
        : Value(static_cast<uint32_t>(Red & 0xFF) | static_cast<uint32_t>(Green & 0xFF) << 8 |
                static_cast<uint32_t>(Blue & 0xFF) << 16)
    {
    }
    // Only the colour bytes are kept: the high byte, which Win32 uses for palette references, stays 0.
    static constexpr HVRColor FromCOLORREF(COLORREF aValue) { return HVRColor(aValue & 0x00FFFFFF); }

    constexpr COLORREF GetCOLORREF() const { return Value; }
    constexpr int GetRed() const { return static_cast<int>(Value & 0xFF); }
    constexpr int GetGreen() const { return static_cast<int>(Value >> 8 & 0xFF); }
    constexpr int GetBlue() const { return static_cast<int>(Value >> 16 & 0xFF); }

    constexpr bool operator==(const HVRColor& Other) const { return Value == Other.Value; }
    constexpr bool operator!=(const HVRColor& Other) const { return Value != Other.Value; }

    // The named colour of that name, letter case ignored; Default when no colour has that name.
    static HVRColor FromName(const HVString& Name, HVRColor Default);
    // "#" and red, green and blue as two lower-case hexadecimal digits each: "#05a0ff".
    static HVString ToText(HVRColor Color);

    // Red, then green, then blue, each as a 4-byte integer.
    void AddToCRC(HVCRCHasher& Hasher) const;

    // The named colours, in the order of the named-colour table.
    static const HVRColor Black;
    static const HVRColor White;
    static const HVRColor Cream;
    static const HVRColor LightGray;
    static const HVRColor Gray;
    static const HVRColor DarkGray;
    static const HVRColor Red;
    static const HVRColor Maroon;
    static const HVRColor Lime;
    static const HVRColor Green;
    static const HVRColor MoneyGreen;
    static const HVRColor Blue;
    static const HVRColor Navy;
    static const HVRColor SkyBlue;
    static const HVRColor Yellow;
    static const HVRColor Olive;
    static const HVRColor Cyan;
    static const HVRColor Teal;
    static const HVRColor Magenta;
    static const HVRColor Purple;
    static const HVRColor Maize;
    static const HVRColor LightMaize;
    static const HVRColor Camel;
    static const HVRColor CreamYellow;
    static const HVRColor VeryLightGrey;
    static const HVRColor LegalPadYellow;
    static const HVRColor PaleBabyBlue;
    static const HVRColor PaleAquaGreen;
    static const HVRColor Turquoise;
    static const HVRColor Brown;
    static const HVRColor DesertTan;
    static const HVRColor LightBrown;
    static const HVRColor BabyBlue;
    static const HVRColor MediumBlue;
    static const HVRColor Rose;
    static const HVRColor Orange;
    static const HVRColor BattleshipGray;
    // The colour that marks see-through pixels of button bitmaps, drag cursors and other masked bitmaps.
    static const HVRColor TransparentKey;

private:
    explicit constexpr HVRColor(uint32_t aValue) : Value(aValue) {}

    uint32_t Value = 0;
};

// Constants, so that they hold their values before any static initialiser of another file runs.
inline constexpr HVRColor HVRColor::Black(0x00, 0x00, 0x00);
inline constexpr HVRColor HVRColor::White(0xFF, 0xFF, 0xFF);
inline constexpr HVRColor HVRColor::Cream(0xFF, 0xFB, 0xF0);
inline constexpr HVRColor HVRColor::LightGray(0xC0, 0xC0, 0xC0);
inline constexpr HVRColor HVRColor::Gray(0xA4, 0xA4, 0xA4);
inline constexpr HVRColor HVRColor::DarkGray(0x80, 0x80, 0x80);
inline constexpr HVRColor HVRColor::Red(0xFF, 0x00, 0x00);
inline constexpr HVRColor HVRColor::Maroon(0x80, 0x00, 0x00);
inline constexpr HVRColor HVRColor::Lime(0x00, 0xFF, 0x00);
inline constexpr HVRColor HVRColor::Green(0x00, 0x80, 0x00);
inline constexpr HVRColor HVRColor::MoneyGreen(0xC0, 0xDC, 0xC0);
inline constexpr HVRColor HVRColor::Blue(0x00, 0x00, 0xFF);
inline constexpr HVRColor HVRColor::Navy(0x00, 0x00, 0x80);
inline constexpr HVRColor HVRColor::SkyBlue(0xA6, 0xCA, 0xF0);
inline constexpr HVRColor HVRColor::Yellow(0xFF, 0xFF, 0x00);
inline constexpr HVRColor HVRColor::Olive(0x80, 0x80, 0x00);
inline constexpr HVRColor HVRColor::Cyan(0x00, 0xFF, 0xFF);
inline constexpr HVRColor HVRColor::Teal(0x00, 0x80, 0x80);
inline constexpr HVRColor HVRColor::Magenta(0xFF, 0x00, 0xFF);
inline constexpr HVRColor HVRColor::Purple(0x80, 0x00, 0x80);
inline constexpr HVRColor HVRColor::Maize(0xFF, 0xCC, 0x00);
inline constexpr HVRColor HVRColor::LightMaize(0xFF, 0xCC, 0x33);
inline constexpr HVRColor HVRColor::Camel(0xFF, 0xCC, 0x66);
inline constexpr HVRColor HVRColor::CreamYellow(0xFF, 0xFF, 0xCC);
inline constexpr HVRColor HVRColor::VeryLightGrey(0xCC, 0xCC, 0xCC);
inline constexpr HVRColor HVRColor::LegalPadYellow(0xFF, 0xFF, 0x99);
inline constexpr HVRColor HVRColor::PaleBabyBlue(0xCC, 0xFF, 0xFF);
inline constexpr HVRColor HVRColor::PaleAquaGreen(0xCC, 0xFF, 0xCC);
inline constexpr HVRColor HVRColor::Turquoise(0x00, 0x99, 0xCC);
inline constexpr HVRColor HVRColor::Brown(0x99, 0x66, 0x00);
inline constexpr HVRColor HVRColor::DesertTan(0xFF, 0xCC, 0x99);
inline constexpr HVRColor HVRColor::LightBrown(0xCC, 0x99, 0x66);
inline constexpr HVRColor HVRColor::BabyBlue(0x99, 0xCC, 0xFF);
inline constexpr HVRColor HVRColor::MediumBlue(0x66, 0x99, 0xCC);
inline constexpr HVRColor HVRColor::Rose(0xFF, 0xCC, 0xCC);
inline constexpr HVRColor HVRColor::Orange(0xFF, 0x99, 0x33);
inline constexpr HVRColor HVRColor::BattleshipGray(0x99, 0x99, 0x99);
inline constexpr HVRColor HVRColor::TransparentKey = HVRColor::Magenta;

// One entry of the named-colour table.
struct HVRNamedColorInfoType
{
    HVString Name;
    HVRColor Color;
};

// The named-colour table in its fixed order ("Black" first), and its length.
const HVRNamedColorInfoType* HVRGetNamedColorTable();
constexpr int HVRNumberOfNamedColors = 37;

// The COLORREF as an unsigned 32-bit value. Reading keeps the colour bytes only (see FromCOLORREF).
HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, HVRColor Color);
HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRColor& Color);

// The registry item of a colour, class id 18; a new item holds black.
using HVRegHVRColor = HVRegValueItem<HVRColor, 18>;

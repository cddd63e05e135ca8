/*
 * Looks colours up by name and turns them into text, checksum input and stream data. FromName
 * searches a map that is filled from the named-colour table on the first lookup, and
 * HVRGetNamedColorTable hands out that same table. Both are function-local statics, so static
 * initialisers of other files can use them. The registry item type is registered by a static
 * initialiser of its own.
 */
#include "lib/gdi/HVR_Color.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_StringStream.h"

namespace {

// Built on first use; the map below is built after it and so destroyed before it.
const HVRNamedColorInfoType* NamedColorTable()
{
    // The row count must equal HVRNumberOfNamedColors: an extra row does not compile, and a
    // missing one leaves a default entry at the end that the map would also insert.
    static const HVRNamedColorInfoType Table[HVRNumberOfNamedColors] = {
        {"Black", HVRColor::Black},
        {"White", HVRColor::White},
        {"Cream", HVRColor::Cream},
        {"Light Gray", HVRColor::LightGray},
        {"Gray", HVRColor::Gray},
        {"Dark Gray", HVRColor::DarkGray},
        {"Red", HVRColor::Red},
        {"Maroon", HVRColor::Maroon},
        {"Lime", HVRColor::Lime},
        {"Green", HVRColor::Green},
        {"Money Green", HVRColor::MoneyGreen},
        {"Blue", HVRColor::Blue},
        {"Navy", HVRColor::Navy},
        {"Sky Blue", HVRColor::SkyBlue},
        {"Yellow", HVRColor::Yellow},
        {"Olive", HVRColor::Olive},
        {"Cyan", HVRColor::Cyan},
        {"Teal", HVRColor::Teal},
        {"Magenta", HVRColor::Magenta},
        {"Purple", HVRColor::Purple},
        {"Maize", HVRColor::Maize},
        {"Light Maize", HVRColor::LightMaize},
        {"Camel", HVRColor::Camel},
        {"Cream Yellow", HVRColor::CreamYellow},
        {"Very Light Grey", HVRColor::VeryLightGrey},
        {"Legal Pad Yellow", HVRColor::LegalPadYellow},
        {"Pale Baby Blue", HVRColor::PaleBabyBlue},
        {"Pale Aqua Green", HVRColor::PaleAquaGreen},
        {"Turquoise", HVRColor::Turquoise},
        {"Brown", HVRColor::Brown},
        {"Desert Tan", HVRColor::DesertTan},
        {"Light Brown", HVRColor::LightBrown},
        {"Baby Blue", HVRColor::BabyBlue},
        {"Medium Blue", HVRColor::MediumBlue},
        {"Rose", HVRColor::Rose},
        {"Orange", HVRColor::Orange},
        {"Battleship Gray", HVRColor::BattleshipGray},
    };
    return Table;
}

// Name to colour, letter case ignored. The table is built while the map is, so it is destroyed after the map.
class NamedColorMapType : public HVMap<HVCaseInsensitiveString, HVRColor>
{
public:
    NamedColorMapType() : HVMap(37)
    {
        const HVRNamedColorInfoType* Table = NamedColorTable();
        for (int i = 0; i < HVRNumberOfNamedColors; ++i)
            Insert(Table[i].Name, Table[i].Color);
    }
};

const NamedColorMapType& NamedColorMap()
{
    static const NamedColorMapType Map;
    return Map;
}

// Exists for the side effect of its initialiser, which registers the creator of colour items under
// their class id.
const bool ColorItemRegistered = [] {
    HVRegisterRegistryItemType(HVRegHVRColor::ClassId, &HVRegHVRColor::Create);
    return true;
}();

} // namespace

const HVRNamedColorInfoType* HVRGetNamedColorTable()
{
    return NamedColorTable();
}

HVRColor HVRColor::FromName(const HVString& Name, HVRColor Default)
{
    HVRColor Found;
    // The result of Lookup decides, not the colour: Found starts as black, which is also a valid
    // named colour.
    if (NamedColorMap().Lookup(Name, Found))
        return Found;
    return Default;
}

HVString HVRColor::ToText(HVRColor Color)
{
    HVStringStream Text;
    // The settings are given once and must hold for all three numbers, unlike std::setw. Red 5,
    // green 160, blue 255 give "#05a0ff"; without the zero padding the 5 would lose its leading
    // digit.
    Text << "#" << SetPadChar('0') << SetWidth(2) << SetJustification(0) << SetBase(16)
         << Color.GetRed() << Color.GetGreen() << Color.GetBlue();
    return Text;
}

void HVRColor::AddToCRC(HVCRCHasher& Hasher) const
{
    // The order and the integer width are part of the checksum; changing either changes the CRC of
    // the same colour.
    Hasher.Add(static_cast<long>(GetRed()));
    Hasher.Add(static_cast<long>(GetGreen()));
    Hasher.Add(static_cast<long>(GetBlue()));
}

HVBinaryStreamFormatter& operator<<(HVBinaryStreamFormatter& Formatter, HVRColor Color)
{
    // Red goes in the low byte, so #05a0ff is written as 0x00FFA005, not in text order.
    return Formatter << static_cast<unsigned long>(Color.GetCOLORREF());
}

HVBinaryStreamParser& operator>>(HVBinaryStreamParser& Parser, HVRColor& Color)
{
    unsigned long Value = 0;
    Parser >> Value;
    // Masking the high byte keeps equality reliable: 0x02FFA005 reads as 0x00FFA005 and equals the
    // same colour built from its components.
    Color = HVRColor::FromCOLORREF(Value);
    return Parser;
}

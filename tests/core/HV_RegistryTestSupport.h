// Helpers of the registry tests: stored bytes written down as hexadecimal text, and an item or folder written to
// or read from bytes in memory.
#pragma once

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_String.h"

#include <cctype>
#include <string>

// "37 D4 8F 12, 01 00" gives those bytes; blanks and commas only separate.
inline std::string HexBytes(const std::string& Text)
{
    std::string Bytes;
    std::string Digits;
    for (char Ch : Text)
        if (std::isxdigit(static_cast<unsigned char>(Ch)))
        {
            Digits += Ch;
            if (Digits.size() == 2)
            {
                Bytes += static_cast<char>(std::stoi(Digits, nullptr, 16));
                Digits.clear();
            }
        }
    return Bytes;
}

inline std::string AsHex(const std::string& Bytes)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string Text;
    for (unsigned char Byte : Bytes)
    {
        if (not Text.empty())
            Text += ' ';
        Text += Digits[Byte >> 4];
        Text += Digits[Byte & 15];
    }
    return Text;
}

// The bytes that the item's WriteBinary produces.
inline std::string StoredBytes(const HVRegistryItem& Item)
{
    HVString Out;
    {
        HVBinaryStreamFormatter Formatter(HVCreateStringStreamSink(Out));
        Formatter << Item;
    }
    return std::string(Out.GetChars(), static_cast<size_t>(Out.GetLength()));
}

// Reads a stored folder from the bytes into Folder.
inline void ReadStoredFolder(HVRegistryFolder& Folder, const std::string& Bytes)
{
    HVBinaryStreamParser Parser(HVCreateStringStreamSource(HVString(Bytes.data(), static_cast<int>(Bytes.size()))));
    Parser >> Folder;
}

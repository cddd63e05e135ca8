#include "lib/core/HV_DeviceNames.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_TextOutputFile.h"
#include "lib/core/HV_URI.h"
#include "tests/core/HV_IOTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

TEST(HVDeviceNames, TheLastPartOfANameUpToItsFirstDotOrColonNamesTheDevice)
{
    struct Case
    {
        const char* Name;
        const char* Device;   // empty for the name of a file
    };
    const Case Cases[] = {
        {"NUL", "NUL"},
        {"nul.tam", "nul"},
        {"c:\\models\\Com1 .txt", "Com1"},
        {"models/aux.yam", "aux"},
        {"lpt9:", "lpt9"},
        {"PRN:stream", "PRN"},
        {"con. .tam", "con"},
        {"CON  ", "CON"},
        {"c:prn", "prn"},
        {"pages\\nul\\", "nul"},
        {"COM0.dat", "COM0"},
        {"LPT0", "LPT0"},
        {"conin$", "conin$"},
        {"CONOUT$.log", "CONOUT$"},
        // The superscript digits of the code page (1252 here) count as a port's number.
        {"COM\xB9.nam", "COM\xB9"},
        {"lpt\xB2", "lpt\xB2"},
        {"lpt\xB3.txt", "lpt\xB3"},
        // The system's device namespace, in either separator.
        {"\\\\.\\PhysicalDrive0", "\\\\.\\PhysicalDrive0"},
        {"//?/c:/models/plant.tam", "//?/c:/models/plant.tam"},
        // Names of files: a longer or shorter word, another number, a device as a folder or an extension, a blank
        // before the name, another superscript.
        {"null.tam", ""},
        {"console.nam", ""},
        {"COM10", ""},
        {"COM", ""},
        {"lptx.txt", ""},
        {"nul\\plant.tam", ""},
        {"plant.nul", ""},
        {"my nul.tam", ""},
        {" nul.tam", ""},
        {"aux_data.dat", ""},
        {"COM\xBC", ""},
        {"\\\\server\\share\\plant.tam", ""},
        {"", ""},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(HVGetDeviceOfFileName(HVFileName(C.Name)), C.Device) << "\"" << C.Name << "\"";
}

TEST(HVDeviceNames, TheRefusalNamesTheFileAndItsDevice)
{
    try
    {
        HVRefuseDeviceName(HVFileName("c:\\models\\nul.tam"));
        ADD_FAILURE() << "nul.tam was not refused";
    }
    catch (const HVException& E)
    {
        EXPECT_EQ(E.GetTitle(), "Name of a device");
        EXPECT_TRUE(E.GetMessage().StartsWith(
            "The name c:\\models\\nul.tam stands for the device NUL, not for a file: in every folder"))
            << E.GetMessage().GetChars();
    }
    EXPECT_NO_THROW(HVRefuseDeviceName(HVFileName("c:\\models\\null.tam")));
}

// Every way to open a file refuses a device before the system opens it: a device opens in any folder, and reading
// it would wait on a console or read nothing, writing it would throw the data away.
TEST(HVDeviceNames, EveryWayToOpenAFileRefusesADevice)
{
    char TempFolder[MAX_PATH];
    GetTempPathA(MAX_PATH, TempFolder);
    const std::string Folder = TempFolder;
    for (const std::string& Name : {std::string("NUL.txt"), Folder + "nul.txt", Folder + "com1", Folder + "CON."})
    {
        const HVFileName File(Name.c_str());
        const std::vector<std::pair<const char*, std::function<void()>>> Openers = {
            {"mapped source", [&] { HVCreateFileStreamSource(File); }},
            {"plain source", [&] { HVCreateFileStreamSource(File, HVFileSourceNotMapped); }},
            {"whole file", [&] { HVReadFileContents(File); }},
            {"file time", [&] { HVGetFileModificationTime(File, HVFileTimeUTC); }},
            {"search", [&] {
                 HVFileName Found;
                 HVFindFileInDirectories(File, HVReadOnlyIterator<HVString>(), Found);
             }},
            {"URI", [&] {
                 HVSeekableStreamSource Source;
                 HVTryOpenURI(HVAbsoluteURI(File), Source);
             }},
            {"sink", [&] { HVCreateFileStreamSink(File); }},
            {"saved file", [&] { HVWriteFileContents("text", File); }},
        };
        for (const auto& Opener : Openers)
        {
            try
            {
                Opener.second();
                ADD_FAILURE() << Opener.first << " opened " << Name;
            }
            catch (const HVException& E)
            {
                EXPECT_EQ(E.GetTitle(), "Name of a device") << Opener.first << " of " << Name;
            }
        }
        EXPECT_FALSE(HVDoesFileExist(File)) << Name;
        EXPECT_FALSE(HVIsFileReadable(File)) << Name;
    }
}

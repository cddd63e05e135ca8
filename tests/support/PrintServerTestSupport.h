// The test print server (scripts/print-server.sh, started by the test command): its default queue writes every job
// to one file, named by WORKBENCH_TEST_PRINT_OUTPUT. Tests that print read the job there; they take turns (the
// PRINTS flag of workbench_test).
#pragma once

#include "lib/core/HV_Printer.h"
#include "lib/core/HV_Win32.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// The job file's Unix path, or null when no test print server runs.
inline const char* GetTestPrintOutput()
{
    return std::getenv("WORKBENCH_TEST_PRINT_OUTPUT");
}

// The job file as wine names it.
inline std::string TestPrintOutputWinePath(const std::string& UnixPath)
{
    std::string WinePath = "Z:" + UnixPath;
    for (char& Ch : WinePath)
        if (Ch == '/')
            Ch = '\\';
    return WinePath;
}

// Removes the last job, so that the next one is seen arriving.
inline void ForgetPrintedJob(const std::string& UnixPath)
{
    ::DeleteFileA(TestPrintOutputWinePath(UnixPath).c_str());
}

// The job's PostScript once it is complete (ends with "%%EOF"); the server hands it on by itself, so this waits, at
// most thirty seconds. What is there, possibly nothing, when it does not complete.
inline std::string WaitForPrintedJob(const std::string& UnixPath)
{
    std::string Text;
    for (int Attempt = 0; Attempt < 300; ++Attempt)
    {
        Text.clear();
        if (FILE* File = std::fopen(TestPrintOutputWinePath(UnixPath).c_str(), "rb"))
        {
            char Buffer[4096];
            size_t N;
            while ((N = std::fread(Buffer, 1, sizeof Buffer, File)) > 0)
                Text.append(Buffer, N);
            std::fclose(File);
        }
        if (Text.find("%%EOF") != std::string::npos)
            break;
        ::Sleep(100);
    }
    return Text;
}

inline int CountLinesStartingWith(const std::string& Text, const std::string& Start)
{
    int Count = 0;
    for (size_t At = 0; At < Text.size(); At = Text.find('\n', At) + 1)
    {
        Count += Text.compare(At, Start.size(), Start) == 0;
        if (Text.find('\n', At) == std::string::npos)
            break;
    }
    return Count;
}

// The system's printing, but a user who takes the default printer in the Print dialog and then makes the choices
// of Choose (a page range, the selection); counts the sheets started.
class ScriptedPrintUser : public HVPrintingServices
{
public:
    explicit ScriptedPrintUser(std::function<void(PRINTDLGA&)> aChoose) : Choose(std::move(aChoose))
    {
        System = HVSetPrintingServices(this);
    }
    ~ScriptedPrintUser() override { HVSetPrintingServices(System); }
    ScriptedPrintUser(const ScriptedPrintUser&) = delete;
    ScriptedPrintUser& operator=(const ScriptedPrintUser&) = delete;

    bool IsAnyPrinterInstalled() override { return System->IsAnyPrinterInstalled(); }
    BOOL PrintDlg(PRINTDLGA& Dialog) override
    {
        PRINTDLGA Default = Dialog;
        Default.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        Default.hDevMode = nullptr;
        Default.hDevNames = nullptr;
        if (not System->PrintDlg(Default))
            return FALSE;
        Dialog.hDevMode = Default.hDevMode;
        Dialog.hDevNames = Default.hDevNames;
        Dialog.hDC = Default.hDC;
        Choose(Dialog);
        return TRUE;
    }
    BOOL PageSetupDlg(PAGESETUPDLGA& Dialog) override { return System->PageSetupDlg(Dialog); }
    HDC CreateDC(const char* Driver, const char* Device, const DEVMODEA* Settings) override
    {
        return System->CreateDC(Driver, Device, Settings);
    }
    HDC CreateIC(const char* Driver, const char* Device, const DEVMODEA* Settings) override
    {
        return System->CreateIC(Driver, Device, Settings);
    }
    void DeleteDC(HDC hDC) override { System->DeleteDC(hDC); }
    HVPrinterDeviceFigures GetDeviceFigures(HDC hDC) override { return System->GetDeviceFigures(hDC); }
    void StartDoc(HDC hDC, const DOCINFOA& Document) override { System->StartDoc(hDC, Document); }
    void StartPage(HDC hDC) override
    {
        ++PagesStarted;
        System->StartPage(hDC);
    }
    void EndPage(HDC hDC) override { System->EndPage(hDC); }
    void EndDoc(HDC hDC) override { System->EndDoc(hDC); }
    void AbortDoc(HDC hDC) override { System->AbortDoc(hDC); }

    int PagesStarted = 0;

private:
    HVPrintingServices* System;
    std::function<void(PRINTDLGA&)> Choose;
};

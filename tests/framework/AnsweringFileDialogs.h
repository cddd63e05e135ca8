// A stand-in for the user of the system's file dialogs: answers every open and save dialog with one file name, or
// cancels it when the name is empty, and keeps the title of the last dialog asked.
#pragma once

#include "lib/framework/HVF_FileNameQueryDialogBox.h"

#include "lib/core/HV_CodePageNames.h"

#include <algorithm>
#include <string>
#include <utility>

class AnsweringFileDialogs : public HVFFileDialogService
{
public:
    // The name as the user types it; a code-page name is typed as its wide form.
    explicit AnsweringFileDialogs(const std::string& anAnswer)
        : AnsweringFileDialogs(HVWideFromCodePage(anAnswer.data(), static_cast<int>(anAnswer.size())))
    {
    }
    explicit AnsweringFileDialogs(std::wstring anAnswer) : Answer(std::move(anAnswer))
    {
        Previous = HVFInstallFileDialogService(this);
    }
    ~AnsweringFileDialogs() override { HVFInstallFileDialogService(Previous); }
    BOOL GetOpenFileName(OPENFILENAMEW& Arguments) override { return Fill(Arguments); }
    BOOL GetSaveFileName(OPENFILENAMEW& Arguments) override { return Fill(Arguments); }
    DWORD GetExtendedError() override { return 0; }

    std::string Title;

private:
    BOOL Fill(OPENFILENAMEW& Arguments)
    {
        Title = Arguments.lpstrTitle ? HVDescribeInCodePage(Arguments.lpstrTitle).GetChars() : "";
        if (Answer.empty())
            return FALSE;
        const size_t Length = std::min(Answer.size(), static_cast<size_t>(Arguments.nMaxFile - 1));
        Answer.copy(Arguments.lpstrFile, Length);
        Arguments.lpstrFile[Length] = L'\0';
        return TRUE;
    }

    std::wstring Answer;
    HVFFileDialogService* Previous;
};

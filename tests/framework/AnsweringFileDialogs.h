// A stand-in for the user of the system's file dialogs: answers every open and save dialog with one file name, or
// cancels it when the name is empty, and keeps the title of the last dialog asked.
#pragma once

#include "lib/framework/HVF_FileNameQueryDialogBox.h"

#include <cstring>
#include <string>
#include <utility>

class AnsweringFileDialogs : public HVFFileDialogService
{
public:
    explicit AnsweringFileDialogs(std::string anAnswer) : Answer(std::move(anAnswer))
    {
        Previous = HVFInstallFileDialogService(this);
    }
    ~AnsweringFileDialogs() override { HVFInstallFileDialogService(Previous); }
    BOOL GetOpenFileName(OPENFILENAMEA& Arguments) override { return Fill(Arguments); }
    BOOL GetSaveFileName(OPENFILENAMEA& Arguments) override { return Fill(Arguments); }
    DWORD GetExtendedError() override { return 0; }

    std::string Title;

private:
    BOOL Fill(OPENFILENAMEA& Arguments)
    {
        Title = Arguments.lpstrTitle ? Arguments.lpstrTitle : "";
        if (Answer.empty())
            return FALSE;
        std::strncpy(Arguments.lpstrFile, Answer.c_str(), Arguments.nMaxFile - 1);
        return TRUE;
    }

    std::string Answer;
    HVFFileDialogService* Previous;
};

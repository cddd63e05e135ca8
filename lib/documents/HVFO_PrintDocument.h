// Printing a formatted document: a print job, with or without the system's Print dialog, in which the document is
// laid out on the printable area of the first sheet and all its pages, a page range chosen in the dialog or the
// pages selected in the print preview are printed. The document display and the print preview print through it.
#pragma once

#include "lib/core/HV_Iterator.h"

#include <cstdint>
#include <vector>

class HVFO_Document;

struct HVFO_PrintDocumentOptions
{
    enum InitialRangeChoiceType
    {
        KeepRangeChoice = 0,
        AllPages = 1,
        Selection = 2,
        PageRange = 3
    };

    // False: the job goes to the current printer at once, with the range choice of the program's print options.
    bool ShowPrintDialog = true;
    // The range the Print dialog starts with, or that applies without it.
    int32_t InitialRangeChoice = KeepRangeChoice;
};

// Prints and returns once the job is with the spooler. Cancel in the dialog throws the cancel-operation exception;
// "No printer" and the failures of the layout and of the printer throw HVException, after the job is aborted.
// Selected page numbers beyond the last page print as blank sheets; a page range is clamped to the document.
void HVFO_PrintDocument(const HVFO_Document& Document, const HVFO_PrintDocumentOptions& Options);

// The 0-based pages that the sheets of a job show, in order, for the job's range choice (the class library's
// rcAllPages, rcSelection or rcPageRange) and a document of NumPages pages: the selected page numbers as they are
// (those beyond the document print blank), or the range from FirstPage to LastPage (counted from 1) clamped to the
// document and put in order.
std::vector<long> HVFO_GetPagesToPrint(int RangeChoice, int FirstPage, int LastPage,
                                       HVReadOnlyIterator<long> SelectedPages, int NumPages);

// Helpers of the text editor and validated input tests: application services that record the error boxes instead
// of showing them, and a date check for validated fields.
#pragma once

#include "lib/controls/HVF_DateAndTimeGlyphs.h"
#include "lib/controls/HVF_ValidatedTextEditGlyph.h"

#include "lib/gui/HVF_ApplicationServices.h"

#include <string>
#include <vector>

// Installed while it exists; every error box is recorded and answered at once.
class RecordingServices : public HVFApplicationServices
{
public:
    struct ErrorBox
    {
        std::string Title;
        std::string Message;
        std::vector<Glyph*> InvalidGlyphs;
        int IconType;
    };

    RecordingServices() : Previous(HVFInstallApplicationServices(this)) {}
    ~RecordingServices() override { HVFInstallApplicationServices(Previous); }
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    HVString GetApplicationName() override { return "Test Application"; }
    void ShowErrorMessageBox(const HVString& Title, const HVString& Message, HVReadOnlyIterator<Glyph*> InvalidGlyphs,
                             int IconType, int /*InitiallySelectedButton*/) override
    {
        ErrorBox Box{Title.GetChars(), Message.GetChars(), {}, IconType};
        for (; InvalidGlyphs.IsValid(); InvalidGlyphs.Advance())
            Box.InvalidGlyphs.push_back(*InvalidGlyphs);
        Boxes.push_back(Box);
    }

    std::vector<ErrorBox> Boxes;

private:
    HVFApplicationServices* Previous;
};

// A validation function for a date field: a month name, a day and a year within the date fields' range; the last
// accepted date is kept.
class DateCheck
{
public:
    HVDate Date = HVDate(1, 1, 2000);

    void Check(const HVString& Text, ParseResultType& Result)
    {
        if (not HVFParseDateText(Text, HVFGetEarliestFieldDate(), HVFGetLatestFieldDate(), Date, Result.Title,
                                 Result.Message))
            Result.ResultCode = ParseResultType::prError;
    }
    HVFTextValidationFunction Function() { return HVFTextValidationFunction(this, &DateCheck::Check); }
};

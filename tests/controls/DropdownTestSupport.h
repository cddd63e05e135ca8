// Helpers of the drop-down, date and calendar tests: the notifications these controls send, written as short
// records, and a string drop-down with the values the tests choose from.
#pragma once

#include "lib/controls/HVF_CalenderGlyph.h"
#include "lib/controls/HVF_DropdownDateGlyph.h"
#include "lib/controls/HVF_ParameterizedStringList.h"

#include "lib/gui/HVF_NullContainerGlyph.h"

#include <string>
#include <vector>

// "choice VALUE" for a string drop-down, "date D/M/Y" for a dropdown date, "calendar KIND D/M/Y" and "typed D/M/Y"
// for a date field; empty for other notifications.
inline std::string DescribeDateOf(const HVDate& Date)
{
    const HVDate::DMYRecord DMY = Date.GetDMY();
    return std::to_string(DMY.Day) + "/" + std::to_string(DMY.Month) + "/" + std::to_string(DMY.Year);
}

inline std::string DescribeDropdownNotification(HVFNotificationMessage& Message)
{
    if (auto* Date = dynamic_cast<HVFDropdownDateChangeNotificationMessage*>(&Message))
        return "date " + DescribeDateOf(Date->GetDropdownDateGlyph()->GetDate());
    if (auto* Choice = dynamic_cast<HVFDropdownControlChangeNotificationMessage*>(&Message))
    {
        auto* Dropdown = dynamic_cast<ParameterizedStringListDropdownGlyph<HVString>*>(Choice->GetControl());
        return std::string("choice ") + (Dropdown ? Dropdown->GetSelectedElement().GetChars() : "?");
    }
    if (auto* Calendar = dynamic_cast<HVFCalenderChangeNotificationMessage*>(&Message))
        return "calendar " + std::to_string(Calendar->GetChangeKind()) + " " +
               DescribeDateOf(Calendar->GetCalender()->GetDate());
    if (auto* Typed = dynamic_cast<HVFTextDateChangeNotificationMessage*>(&Message))
        return "typed " + DescribeDateOf(Typed->GetTextDateGlyph()->GetDate());
    return "";
}

// Records the drop-down notifications that reach it, in the first pass.
class DropdownRecorder : public NullContainerGlyph
{
public:
    explicit DropdownRecorder(Glyph* Child) : NullContainerGlyph(Child) {}
    std::vector<std::string> Log;
    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        NullContainerGlyph::HandleNotificationMessage(Message, Phase);
        if (const std::string Sent = DescribeDropdownNotification(Message); not Phase and not Sent.empty())
            Log.push_back(Sent);
    }
};

using StringDropdown = ParameterizedStringListDropdownGlyph<HVString>;

inline StringDropdown* MakeStringDropdown(std::initializer_list<const char*> Values, int TextWidth = 12)
{
    auto* Dropdown = new StringDropdown(TextWidth);
    for (const char* Value : Values)
        Dropdown->AddElement(Value);
    return Dropdown;
}

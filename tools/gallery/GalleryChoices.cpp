/*
 * Builds a page of five labelled choice fields beside a calendar, and turns change notifications
 * of such controls into a short line of text. The page function keeps no pointers to the controls
 * it creates: a notification leads to its own control, and the description reads the current value
 * from there. The averaging period glyph is local to this file, so both the building and the
 * describing of it have to stay here.
 */
#include "tools/gallery/GalleryChoices.h"

#include "lib/controls/HVF_CalenderGlyph.h"
#include "lib/controls/HVF_ClientWithPopupButtonControlGlyph.h"
#include "lib/controls/HVF_DropdownDateGlyph.h"
#include "lib/controls/HVF_ParameterizedStringList.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_TableLayout.h"

#include "lib/core/HV_StringStream.h"

namespace {

using StringDropdown = ParameterizedStringListDropdownGlyph<HVString>;

StringDropdown* Dropdown(std::initializer_list<const char*> Values, int TextWidth)
{
    auto* Choice = new StringDropdown(TextWidth);
    for (const char* Value : Values)
        Choice->AddElement(Value);
    return Choice;
}

// The averaging period of a limit, shown read-only; its button steps to the next period, as a dialog would set it.
class AveragingPeriodGlyph : public ClientWithPopupButtonControlGlyph
{
public:
    AveragingPeriodGlyph() : ClientWithPopupButtonControlGlyph(1) {}

    // Sets Display, which is null before this has run; PerformPopup writes through it untested, so
    // the client has to exist before the button is used.
    Glyph* CreateClient() override
    {
        Display = new TextEditGlyph(TextEditGlyph::esmSingleLine);
        Display->SetReadOnlyMode(true);
        Display->SetDesiredSizeInCharacters(12, 1, true, true);
        Display->SetText(Periods[Period]);
        return Display;
    }
    void PerformPopup() override
    {
        // The remainder wraps the last period to the first: from index 2, "24 hours", to 3, "1
        // year", then (3 + 1) % 4 = 0, "1 hour".
        Period = (Period + 1) % NumPeriods;
        Display->SetText(Periods[Period]);
    }
    HVString GetPopupButtonTooltip() override { return "Next averaging period"; }
    HVString GetPeriod() const { return Periods[Period]; }

private:
    // Serves as both array size and wrap-around limit. A count larger than the list of texts would
    // leave null pointers at its end.
    static constexpr int NumPeriods = 4;
    static constexpr const char* Periods[NumPeriods] = {"1 hour", "8 hours", "24 hours", "1 year"};
    TextEditGlyph* Display = nullptr;
    // Index into Periods, kept within 0 to 3; the glyph starts at "24 hours".
    int Period = 2;
};

} // namespace

Glyph* GalleryChoices()
{
    auto* Fields = new TableLayoutGlyph(5, 2, TableLayoutGlyph::LabelInputRows);
    const std::pair<const char*, Glyph*> Rows[] = {
        {"Control technology:",
         Dropdown({"Fabric filter", "Electrostatic precipitator", "Wet scrubber", "Cyclone", "Thermal oxidizer",
                   "Catalytic oxidizer", "Carbon adsorber", "Flare"},
                  StringDropdown::FitToWidestElementWidth)},
        {"Pollutant:",
         Dropdown({"Particulates", "Sulphur dioxide", "Nitrogen oxides", "Carbon monoxide", "Lead"}, 16)},
        {"Start of operation:", new DropdownDateGlyph(true, HVDate(15, 3, 1998))},
        {"Permit issued (pick only):", new DropdownDateGlyph(false, HVDate(31, 12, 1999))},
        {"Averaging period:", new AveragingPeriodGlyph()},
    };
    int Line = 0;
    for (const auto& [Label, Field] : Rows)
    {
        Fields->SetCellGlyph(Line, 0, new StoredLabelGlyph(Label));
        // Line advances only with the field, so a label and its field share one line.
        Fields->SetCellGlyph(Line++, 1, Field);
    }
    auto* Calendar = new CalenderGlyph(HVDate(1, 1, 2000));
    // Dates are given as day, month, year: the calendar opens at 1 January 2000 and is limited to
    // 1 January 1600 through 31 December 2999.
    Calendar->SetMinimumDate(HVDate(1, 1, 1600));
    Calendar->SetMaximumDate(HVDate(31, 12, 2999));
    auto* Page = new RowGlyph(HVFAlignStart);
    Page->SetSeparation(16);
    Page->Append(Fields);
    Page->Append(Calendar);
    return new MarginGlyph(Page, HVFPoint(8, 4));
}

// The first message type that matches decides the text. A message that matches none, including a
// control change from something other than the averaging period glyph, gives a default HVString.
// The static_cast for that glyph relies on the dynamic_cast in the condition before it.
HVString DescribeChoiceReport(HVFNotificationMessage& Message)
{
    HVStringStream Text(100);
    if (auto* Date = dynamic_cast<HVFDropdownDateChangeNotificationMessage*>(&Message))
        Text << "Date " << Date->GetDropdownDateGlyph()->GetDate().Format("{Date}");
    else if (auto* Choice = dynamic_cast<HVFDropdownControlChangeNotificationMessage*>(&Message))
    {
        // Null when the dropdown is not one of strings; the text then says "a value".
        auto* Strings = dynamic_cast<StringDropdown*>(Choice->GetControl());
        Text << "Chose " << (Strings ? Strings->GetSelectedElement() : HVString("a value"));
    }
    else if (auto* Calendar = dynamic_cast<HVFCalenderChangeNotificationMessage*>(&Message))
    {
        static const char* const Kinds[] = {"mouse", "keyboard", "arrow button"};
        // The remainder keeps a non-negative kind inside the three names: 1 gives "keyboard", and
        // 3 would wrap to "mouse".
        Text << "Calendar at " << Calendar->GetCalender()->GetDate().Format("{Date}") << " by "
             << Kinds[Calendar->GetChangeKind() % 3];
    }
    else if (auto* Change = dynamic_cast<HVFControlChangeNotificationMessage*>(&Message);
             Change and dynamic_cast<AveragingPeriodGlyph*>(Change->GetControl()))
        Text << "Averaging period " << static_cast<AveragingPeriodGlyph*>(Change->GetControl())->GetPeriod();
    else
        return HVString();
    return Text;
}

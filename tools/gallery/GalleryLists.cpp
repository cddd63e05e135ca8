#include "tools/gallery/GalleryLists.h"

#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_StoredSetOfStringsListGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_StringStream.h"

namespace {

// Shows on its line what the lists below it report; the reports travel on to the window.
class ListReportGlyph : public NullContainerGlyph
{
public:
    ListReportGlyph(Glyph* aChild, StoredLabelGlyph* aLine) : NullContainerGlyph(aChild), Line(aLine) {}

    void HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase) override
    {
        NullContainerGlyph::HandleNotificationMessage(Message, Phase);
        if (Phase)
            return;
        HVStringStream Text(100);
        if (auto* Selection = dynamic_cast<HVFListSelectionChangeNotificationMessage*>(&Message))
        {
            static const char* const Causes[] = {"mouse", "keyboard", "program"};
            HVFListGlyphElement* Focus = Selection->GetListGlyph()->GetFocusElement();
            auto* Row = dynamic_cast<HVFStringListGlyphElement*>(Focus);
            Text << "Selected " << (Row ? Row->GetText() : HVString("a row")) << " by "
                 << Causes[Selection->GetCause() % 3];
        }
        else if (auto* State = dynamic_cast<HVFListElementStateChangeNotificationMessage*>(&Message))
            Text << (State->GetElement()->GetState() ? "Ticked " : "Cleared ") << State->GetElement()->GetText();
        else
            return;
        Line->SetText(Text);
    }

private:
    StoredLabelGlyph* Line;
};

// Part of an emission model: sources with their pollutants, and the control technologies.
ListGlyph* ModelTree()
{
    auto* Tree = new ListGlyph(1);
    const struct
    {
        const char* Parent;
        const char* Children[5];
    } Branches[] = {
        {"Emission sources", {"Boiler house", "Cement kiln", "Paint shop"}},
        {"Pollutants", {"Particulates", "Sulphur dioxide", "Nitrogen oxides", "Volatile organic compounds"}},
        {"Control technologies", {"Fabric filter", "Electrostatic precipitator", "Wet scrubber", "Thermal oxidizer"}},
    };
    for (const auto& Branch : Branches)
    {
        auto* Parent = new HVFStoredStringListGlyphElement(Branch.Parent);
        Tree->AddElement(Parent);
        for (const char* Child : Branch.Children)
            if (Child)
            {
                auto* Row = new HVFStoredStringListGlyphElement(Child);
                Tree->AddChildElement(Parent, Row);
                if (Branch.Parent[0] == 'E')
                    for (const char* Stack : {"Main stack", "Fugitive emissions"})
                        Tree->AddChildElement(Row, new HVFStoredStringListGlyphElement(Stack));
            }
    }
    Tree->OpenElement(Tree->GetFirstElement());
    Tree->OpenElement(Tree->GetFirstElement()->GetFirstChild());
    Tree->SetFocusIndex(1);
    Tree->SelectFocusElement(true);
    return Tree;
}

StoredSetOfStringsListGlyph* PollutantChoice()
{
    auto* Set = new StoredSetOfStringsListGlyph(StoredSetOfStringsListGlyph::WithButtons);
    int Ticked = 1;
    for (const char* Name : {"Particulates", "Sulphur dioxide", "Nitrogen oxides", "Carbon monoxide", "Lead"})
    {
        Set->AddString(Name, Ticked);
        Ticked = 1 - Ticked;
    }
    return Set;
}

} // namespace

Glyph* GalleryLists()
{
    auto* Line = new StoredLabelGlyph("Open a node with a click on its box, a double-click, Right or +");
    auto* Lists = new RowGlyph(HVFAlignStart);
    Lists->SetSeparation(16);
    Lists->Append(ModelTree());
    Lists->Append(PollutantChoice());
    auto* Page = new ColumnGlyph(HVFAlignStart);
    Page->SetSeparation(4);
    Page->Append(Lists);
    Page->Append(Line);
    return new ListReportGlyph(Page, Line);
}

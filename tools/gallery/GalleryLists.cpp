/*
 * Builds a tree list and a list of tickable strings side by side, and turns their notifications
 * into text. The tree is filled from a small table, each parent being added before its children,
 * and is then opened, focused and selected.
 */
#include "tools/gallery/GalleryLists.h"

#include "lib/controls/HVF_ListGlyph.h"
#include "lib/controls/HVF_StoredSetOfStringsListGlyph.h"

#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_MarginGlyph.h"

#include "lib/core/HV_StringStream.h"

namespace {

// Part of an emission model: sources with their pollutants, and the control technologies.
ListGlyph* ModelTree()
{
    auto* Tree = new ListGlyph(1);
    // Branches with fewer than five children leave the remaining slots null, which the inner loop
    // skips.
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
                // Tests the first letter only: "Emission sources" is the one branch that starts
                // with E, so only its children get stacks. Another branch with that initial would
                // get them too.
                if (Branch.Parent[0] == 'E')
                    for (const char* Stack : {"Main stack", "Fugitive emissions"})
                        Tree->AddChildElement(Row, new HVFStoredStringListGlyphElement(Stack));
            }
    }
    // Opens "Emission sources" and then its first child, "Boiler house", before a row is focused
    // by its index.
    Tree->OpenElement(Tree->GetFirstElement());
    Tree->OpenElement(Tree->GetFirstElement()->GetFirstChild());
    Tree->SetFocusIndex(1);
    Tree->SelectFocusElement(true);
    return Tree;
}

StoredSetOfStringsListGlyph* PollutantChoice()
{
    auto* Set = new StoredSetOfStringsListGlyph(StoredSetOfStringsListGlyph::WithButtons);
    // Flips between 1 and 0, so the first, third and fifth names start ticked.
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
    auto* Lists = new RowGlyph(HVFAlignStart);
    Lists->SetSeparation(16);
    Lists->Append(ModelTree());
    Lists->Append(PollutantChoice());
    return new MarginGlyph(Lists, HVFPoint(8, 4));
}

// The two message types are tried in turn; a message of neither gives a null string.
HVString DescribeListReport(HVFNotificationMessage& Message)
{
    HVStringStream Text(100);
    if (auto* Selection = dynamic_cast<HVFListSelectionChangeNotificationMessage*>(&Message))
    {
        static const char* const Causes[] = {"mouse", "keyboard", "program"};
        // Null when there is no focus element or it is not a string row; the text then says "a
        // row".
        auto* Row = dynamic_cast<HVFStringListGlyphElement*>(Selection->GetListGlyph()->GetFocusElement());
        // The remainder keeps causes above 2 inside the table of three.
        Text << "Selected " << (Row ? Row->GetText() : HVString("a row")) << " by " << Causes[Selection->GetCause() % 3];
    }
    else if (auto* State = dynamic_cast<HVFListElementStateChangeNotificationMessage*>(&Message))
        Text << (State->GetElement()->GetState() ? "Ticked " : "Cleared ") << State->GetElement()->GetText();
    else
        return HVString();
    return Text;
}

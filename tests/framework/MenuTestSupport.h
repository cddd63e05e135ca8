// Helpers of the menu tests: a glyph tree that answers chosen commands the way a focused glyph would, and the
// items of a native menu read back as text.
#pragma once

#include "lib/gui/HVF_StandardMessages.h"
#include "lib/gui/HVF_TopLevelGlyph.h"

#include "lib/core/HV_Win32.h"

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

// Answers update messages of the classes it was told, records the commands it receives.
class CommandAnsweringGlyph : public Glyph
{
public:
    template <class UpdateMessage>
    void Answer(bool Enabled, bool Checked = false)
    {
        Answers[std::type_index(typeid(UpdateMessage))] = {Enabled, Checked};
    }

    void HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase) override
    {
        Glyph::HandleUpdateMessage(Message, Phase);
        const auto Found = Answers.find(std::type_index(typeid(Message)));
        if (Message.IsHandled() or Found == Answers.end())
            return;
        auto& Update = static_cast<HVFStandardCommandUpdateMessage&>(Message);
        Update.Enabled = Found->second.Enabled;
        if (auto* Toggle = dynamic_cast<HVFStandardToggleCommandUpdateMessage*>(&Message))
            Toggle->Checked = Found->second.Checked;
        Message.SetHandled();
    }

    void HandleCommandMessage(HVFCommandMessage& Message, bool Phase) override
    {
        Glyph::HandleCommandMessage(Message, Phase);
        if (Message.IsHandled())
            return;
        Received.push_back(typeid(Message).name());
        Message.SetHandled();
    }

    std::vector<std::string> Received;

private:
    struct Reply
    {
        bool Enabled;
        bool Checked;
    };
    std::unordered_map<std::type_index, Reply> Answers;
};

// A top-level glyph, without a window, over an answering glyph on its focus path.
struct CommandTarget
{
    CommandTarget() : Answering(new CommandAnsweringGlyph), Top(Answering) {}
    CommandAnsweringGlyph* Answering;
    TopLevelGlyph Top;
};

// The items of a native menu as "text [grey] [checked]", separators as "---", submenus as "text >", joined by
// " | ".
inline std::string DescribeMenu(HMENU Menu)
{
    std::string Description;
    const int Count = GetMenuItemCount(Menu);
    for (int i = 0; i < Count; ++i)
    {
        if (i > 0)
            Description += " | ";
        // The state of a popup's item carries the popup's item count in its high byte.
        const bool Popup = GetSubMenu(Menu, i) != nullptr;
        const UINT State = GetMenuState(Menu, static_cast<UINT>(i), MF_BYPOSITION) & (Popup ? 0xFF : ~0u);
        if (State & MF_SEPARATOR)
        {
            Description += "---";
            continue;
        }
        char Text[128] = "";
        GetMenuStringA(Menu, static_cast<UINT>(i), Text, sizeof Text, MF_BYPOSITION);
        Description += Text;
        if (Popup)
            Description += " >";
        if (State & MF_GRAYED)
            Description += " [grey]";
        if (State & MF_CHECKED)
            Description += " [checked]";
    }
    return Description;
}

// The popup of the menu bar item with this text, or null.
inline HMENU FindPopup(HMENU Bar, const std::string& Caption)
{
    for (int i = 0; i < GetMenuItemCount(Bar); ++i)
    {
        char Text[128] = "";
        GetMenuStringA(Bar, static_cast<UINT>(i), Text, sizeof Text, MF_BYPOSITION);
        if (Caption == Text)
            return GetSubMenu(Bar, i);
    }
    return nullptr;
}

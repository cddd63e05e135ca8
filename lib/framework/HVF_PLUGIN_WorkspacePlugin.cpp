/*
 * Carries a single workspace glyph through start-up and shut-down: PerformStage makes it, hands it
 * to the application as client, has it save its configuration and finally drops the pointer. The
 * glyph and the ownership flag live at file level, so the static getters reach them without a
 * plug-in object. The stages must arrive in ascending order.
 */
#include "lib/framework/HVF_PLUGIN_WorkspacePlugin.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_PLUGIN_StandardWorkspaceGlyph.h"

namespace {

Glyph* TheWorkspace = nullptr;
// Until installed the plug-in owns the workspace; afterwards the main window's tree does.
bool Installed = false;

constexpr int CreationStage = 0;
constexpr int InstallationStage = 3;
constexpr int SavingStage = 8;
constexpr int LastStage = 12;

} // namespace

HVF_PLUGIN_WorkspacePlugin::~HVF_PLUGIN_WorkspacePlugin() = default;

void HVF_PLUGIN_WorkspacePlugin::PerformStage(int Stage)
{
    switch (Stage)
    {
    case CreationStage:
        TheWorkspace = CreateWorkspaceGlyph();
        Installed = false;
        break;
    case InstallationStage:
        // The client tree takes the glyph before InstallWorkspace runs, and Installed is set in
        // between: should InstallWorkspace throw, the last stage will not delete a glyph it no
        // longer owns.
        HVFGetApplication()->SetClient(TheWorkspace);
        Installed = true;
        InstallWorkspace(TheWorkspace);
        break;
    case SavingStage:
        if (Installed)
            SaveWorkspaceConfiguration(TheWorkspace);
        break;
    case LastStage:
        // A start-up that ended before stage 3 never gave the workspace away.
        if (not Installed)
            delete TheWorkspace;
        TheWorkspace = nullptr;
        break;
    default:
        break;
    }
}

Glyph* HVF_PLUGIN_WorkspacePlugin::CreateWorkspaceGlyph()
{
    return new StandardWorkspaceGlyph();
}

void HVF_PLUGIN_WorkspacePlugin::InstallWorkspace(Glyph* Workspace)
{
    Workspace->EnsureInitialized();
    // A subclass may create a glyph that is no WorkspaceGlyph; it still becomes the client, but
    // gets no notice here and no save at stage 8.
    if (auto* Installed = dynamic_cast<WorkspaceGlyph*>(Workspace))
        Installed->Cust_InstalledAsClient();
}

void HVF_PLUGIN_WorkspacePlugin::SaveWorkspaceConfiguration(Glyph* Workspace)
{
    if (auto* Saving = dynamic_cast<WorkspaceGlyph*>(Workspace))
        Saving->Cust_SaveUserConfiguration();
}

Glyph* HVF_PLUGIN_WorkspacePlugin::GetWorkspaceGlyph()
{
    return TheWorkspace;
}

WorkspaceGlyph* HVFGetWorkspace()
{
    return dynamic_cast<WorkspaceGlyph*>(TheWorkspace);
}

// The workspace plug-in: makes the application's workspace (a standard workspace unless a subclass says otherwise)
// at stage 0, installs it as the main window's client at stage 3 - after the other plug-ins' stage-3 work, when the
// personality adds it last - and lets it save its configuration at stage 8, while the main window still exists.
// The standard personality does not create it; a personality that wants a workspace adds it in CreatePlugins.
#pragma once

#include "lib/framework/HVF_Plugins.h"

class Glyph;
class WorkspaceGlyph;

class HVF_PLUGIN_WorkspacePlugin : public HVF_PLUGIN_AbstractPlugin
{
public:
    ~HVF_PLUGIN_WorkspacePlugin() override;
    void PerformStage(int Stage) override;
    // A new StandardWorkspaceGlyph.
    virtual Glyph* CreateWorkspaceGlyph();
    // Initializes the glyph's tree, then tells the workspace it is installed.
    virtual void InstallWorkspace(Glyph* Workspace);
    virtual void SaveWorkspaceConfiguration(Glyph* Workspace);

    // The workspace made at stage 0; null before, and after the last stage.
    static Glyph* GetWorkspaceGlyph();
};

// The plug-in's workspace as a workspace, or null.
WorkspaceGlyph* HVFGetWorkspace();

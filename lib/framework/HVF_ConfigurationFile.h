// The configuration file: settings that persist between runs. The plug-in fills the application's configuration
// root (HV_ApplicationConfigurationRegistry.h) from the file at stage 1 and writes it back at stage 11; in between
// every part of the program reads and changes the tree in memory. It also records each run's start and end in the
// folder "Last Run Statistics", a record nothing reads back.
//
// The file is the executable's directory, the application's name and the extension "cfg", holding the root folder
// in the registry's binary form and nothing else. It is a convenience: a file that is missing or cannot be read
// leaves an empty tree, so every reader falls back to its defaults, and the log says why; a file that cannot be
// written stays as it was. It is written beside the old one, which is replaced only once the new one is complete.
#pragma once

#include "lib/framework/HVF_Plugins.h"

#include "lib/core/HV_FileName.h"

class HVRegistryFolder;

class HVF_PLUGIN_ApplicationConfigurationRegistryPlugin : public HVF_PLUGIN_AbstractPlugin
{
public:
    // Stage 1 loads and records the start; stage 11 records the end and saves.
    void PerformStage(int Stage) override;
    // Replaces the root's contents by the file's ("RF"): all of it, or nothing.
    virtual void LoadConfiguration(HVRegistryFolder* Root);
    // "Execution Count" one up, "Execution Began" now.
    virtual void RecordRunStart(HVRegistryFolder* Root);
    // "Execution Ended" now.
    virtual void RecordRunEnd(HVRegistryFolder* Root);
    virtual void SaveConfiguration(HVRegistryFolder* Root);
    virtual HVFileName GetConfigurationFileName();
};

// The folder Name inside "Dialog Box Configuration", or inside "Wizard Configuration", of the configuration root;
// both levels are made when missing. Usable between stages 0 and 12; before stage 1 the tree is empty.
HVRegistryFolder* HVFGetDialogBoxConfigurationFolder(const HVString& Name);
HVRegistryFolder* HVFGetWizardConfigurationFolder(const HVString& Name);

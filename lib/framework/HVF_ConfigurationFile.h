// The configuration file: settings that persist between runs. The plug-in fills the application's configuration
// root (HV_ApplicationConfigurationRegistry.h) from the file at stage 1 and writes it back at stage 11; in between
// every part of the program reads and changes the tree in memory. It also records each run's start and end in the
// folder "Last Run Statistics", a record nothing reads back.
//
// The file is the executable's directory, the application's name and the extension "cfg", a registry file
// (HV_RegistryFile.h) holding the root folder. A missing file leaves an empty tree, so every reader falls back to
// its defaults, and the log says so. Of a damaged file every setting that can be read exactly is kept; the file
// itself is kept beside under a name of its own, the same name with ".bad" added (".bad-2", ".bad-3" and so on when
// copies of other damage are there; a copy that holds the same bytes already is kept as it is), before the settings
// in use replace it at the end of the run, and a box at start-up (stage 6; the log alone in an unattended run) says
// which file could not be read whole, what was not read and where the damaged copy is. A file that can neither be
// read nor copied is never replaced. A file that cannot be written stays as it was; it is written beside the old
// one, which is replaced only once the new one is complete.
#pragma once

#include "lib/framework/HVF_Plugins.h"

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

class HVRegistryFolder;

class HVF_PLUGIN_ApplicationConfigurationRegistryPlugin : public HVF_PLUGIN_AbstractPlugin
{
public:
    // Stage 1 loads and records the start; stage 6 tells of a damaged file; stage 11 records the end and saves.
    void PerformStage(int Stage) override;
    // Replaces the root's contents by the file's ("RF"): every setting that can be read. A damaged file is copied
    // aside, and the notice of what was not read is logged and kept for ShowDamageNotice.
    virtual void LoadConfiguration(HVRegistryFolder* Root);
    // "Execution Count" one up, "Execution Began" now.
    virtual void RecordRunStart(HVRegistryFolder* Root);
    // "Execution Ended" now.
    virtual void RecordRunEnd(HVRegistryFolder* Root);
    virtual void SaveConfiguration(HVRegistryFolder* Root);
    virtual HVFileName GetConfigurationFileName();
    // Shows the notice of the damaged file that the last load kept, once; nothing when there is none.
    void ShowDamageNotice();

private:
    HVString DamageNotice;
    // The file could not be read, and no copy of it kept: it must not be replaced.
    bool LeaveFileAsItIs = false;
};

// Whether this run writes its settings back at its end (stage 11); it does unless told otherwise before stage 1. A
// run that will not, such as the workbench's batch run, which ends at start-up, leaves the file as it is, and the
// notice of a damaged file says so.
void HVFSetConfigurationSavedAtEnd(bool Saved);

// The folder Name inside "Dialog Box Configuration", or inside "Wizard Configuration", of the configuration root;
// both levels are made when missing. Usable between stages 0 and 12; before stage 1 the tree is empty.
HVRegistryFolder* HVFGetDialogBoxConfigurationFolder(const HVString& Name);
HVRegistryFolder* HVFGetWizardConfigurationFolder(const HVString& Name);

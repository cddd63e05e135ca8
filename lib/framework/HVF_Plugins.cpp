#include "lib/framework/HVF_Plugins.h"

#include "lib/framework/HVF_ConfigurationFile.h"
#include "lib/framework/HVF_MainMenu.h"
#include "lib/framework/HVF_PLUGIN_AboutDialogBox.h"
#include "lib/framework/HVF_PLUGIN_ApplicationOptionsDialogBox.h"

#include "lib/core/HV_Debug.h"

namespace {

uint16_t InstanceCount = 0;
HVF_PLUGIN_ApplicationPersonality* ThePersonality = nullptr;

} // namespace

HVF_PLUGIN_AbstractPlugin::~HVF_PLUGIN_AbstractPlugin() = default;

HVF_PLUGIN_ApplicationPersonality::HVF_PLUGIN_ApplicationPersonality() : Counted(InstanceCount)
{
    HVAssertText(InstanceCount == 1, "InstanceCount == 1");
    if (InstanceCount == 1)
        ThePersonality = this;
}

HVF_PLUGIN_ApplicationPersonality::~HVF_PLUGIN_ApplicationPersonality()
{
    if (ThePersonality == this)
        ThePersonality = nullptr;
    for (HVReadOnlyIterator<HVF_PLUGIN_AbstractPlugin*> It = Plugins.GetReadOnlyIterator(); It.IsValid(); It.Advance())
        delete *It;
}

void HVF_PLUGIN_ApplicationPersonality::PerformStage(int /*Stage*/)
{
}

void HVF_PLUGIN_ApplicationPersonality::AddPlugin(HVF_PLUGIN_AbstractPlugin* Plugin)
{
    Plugins.Append(Plugin);
}

void HVF_PLUGIN_ApplicationPersonality::PassStage(int Stage)
{
    if (Stage == 0)
        CreatePlugins();
    PerformStage(Stage);
    for (HVReadOnlyIterator<HVF_PLUGIN_AbstractPlugin*> It = Plugins.GetReadOnlyIterator(); It.IsValid(); It.Advance())
        (*It)->PerformStage(Stage);
}

HVF_PLUGIN_ApplicationPersonality* HVF_PLUGIN_ApplicationPersonality::GetInstance()
{
    return ThePersonality;
}

void HVF_PLUGIN_StandardApplicationPersonality::CreatePlugins()
{
    CreateMainMenuPlugin();
    CreateAboutBoxPlugin();
    CreateConfigurationRegistryPlugin();
    CreateApplicationOptionsPlugin();
}

void HVF_PLUGIN_StandardApplicationPersonality::CreateMainMenuPlugin()
{
    AddPlugin(new HVF_PLUGIN_AppMainMenuPlugin);
}

void HVF_PLUGIN_StandardApplicationPersonality::CreateAboutBoxPlugin()
{
    AddPlugin(new HVF_PLUGIN_AboutDialogBoxPlugin);
}

void HVF_PLUGIN_StandardApplicationPersonality::CreateConfigurationRegistryPlugin()
{
    AddPlugin(new HVF_PLUGIN_ApplicationConfigurationRegistryPlugin);
}

void HVF_PLUGIN_StandardApplicationPersonality::CreateApplicationOptionsPlugin()
{
    AddPlugin(new HVF_PLUGIN_ApplicationOptionsDialogBoxPlugin);
}

void HVF_PLUGIN_Stage(unsigned Stage)
{
    if (HVF_PLUGIN_ApplicationPersonality* Personality = HVF_PLUGIN_ApplicationPersonality::GetInstance())
        Personality->PassStage(static_cast<int>(Stage));
}

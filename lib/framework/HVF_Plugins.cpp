/*
 * Spreads each initialization stage from one callback to the program's plug-ins. HVF_PLUGIN_Stage
 * looks up the personality that registered itself on construction; PassStage has it create its
 * plug-ins at stage 0, act itself and then forward the stage. A derived standard personality can
 * replace a single creation step or extend CreatePlugins without touching this path.
 */
#include "lib/framework/HVF_Plugins.h"

#include "lib/framework/HVF_ConfigurationFile.h"
#include "lib/framework/HVF_MainMenu.h"
#include "lib/framework/HVF_PLUGIN_AboutDialogBox.h"
#include "lib/framework/HVF_PLUGIN_ApplicationOptionsDialogBox.h"

#include "lib/core/HV_Debug.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace {

// Both variables have constant initial values, so they are ready before any static object's
// constructor runs, and a personality defined in another source file can register at once.
uint16_t InstanceCount = 0;
HVF_PLUGIN_ApplicationPersonality* ThePersonality = nullptr;

} // namespace

HVF_PLUGIN_AbstractPlugin::~HVF_PLUGIN_AbstractPlugin() = default;

// Counted is initialized before the body runs, so the first personality finds a count of 1. A
// second one fails the assertion and leaves the registered pointer alone.
HVF_PLUGIN_ApplicationPersonality::HVF_PLUGIN_ApplicationPersonality() : Counted(InstanceCount)
{
    HVAssertText(InstanceCount == 1, "InstanceCount == 1");
    if (InstanceCount == 1)
        ThePersonality = this;
}

// Unregisters first, so a stage passed while the plug-ins are being deleted finds no personality.
// The loop resets them one by one because a vector's own destructor promises no order.
HVF_PLUGIN_ApplicationPersonality::~HVF_PLUGIN_ApplicationPersonality()
{
    if (ThePersonality == this)
        ThePersonality = nullptr;
    // In creation order.
    for (std::unique_ptr<HVF_PLUGIN_AbstractPlugin>& Plugin : Plugins)
        Plugin.reset();
}

void HVF_PLUGIN_ApplicationPersonality::PerformStage(int /*Stage*/)
{
}

void HVF_PLUGIN_ApplicationPersonality::AddPlugin(std::unique_ptr<HVF_PLUGIN_AbstractPlugin> Plugin)
{
    Plugins.push_back(std::move(Plugin));
}

void HVF_PLUGIN_ApplicationPersonality::PassStage(int Stage)
{
    // CreatePlugins is virtual and could not reach the derived class from the base constructor, so
    // the creation waits for stage 0.
    if (Stage == 0)
        CreatePlugins();
    PerformStage(Stage);
    // By index: a plug-in added during the stage receives it too.
    for (std::size_t Index = 0; Index < Plugins.size(); ++Index)
        Plugins[Index]->PerformStage(Stage);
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
    AddPlugin(std::make_unique<HVF_PLUGIN_AppMainMenuPlugin>());
}

void HVF_PLUGIN_StandardApplicationPersonality::CreateAboutBoxPlugin()
{
    AddPlugin(std::make_unique<HVF_PLUGIN_AboutDialogBoxPlugin>());
}

void HVF_PLUGIN_StandardApplicationPersonality::CreateConfigurationRegistryPlugin()
{
    AddPlugin(std::make_unique<HVF_PLUGIN_ApplicationConfigurationRegistryPlugin>());
}

void HVF_PLUGIN_StandardApplicationPersonality::CreateApplicationOptionsPlugin()
{
    AddPlugin(std::make_unique<HVF_PLUGIN_ApplicationOptionsDialogBoxPlugin>());
}

void HVF_PLUGIN_Stage(unsigned Stage)
{
    if (HVF_PLUGIN_ApplicationPersonality* Personality = HVF_PLUGIN_ApplicationPersonality::GetInstance())
        Personality->PassStage(static_cast<int>(Stage));
}

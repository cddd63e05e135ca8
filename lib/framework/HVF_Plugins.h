// Plug-ins: the framework's optional services (main menu, about box, configuration file, options dialog, the
// workspace as the main window's client). A plug-in receives every initialization stage and does its part of
// start-up and shut-down at the stages it cares about.
//
// The application personality decides which plug-ins an application has: it creates them at stage 0, passes every
// stage to them in the order they were created, and owns them. An application picks its services by defining one
// static personality object of a class derived from HVF_PLUGIN_StandardApplicationPersonality. Without a
// personality the stages run with no plug-ins: no main menu, no configuration file, no about box.
#pragma once

#include "lib/framework/HVF_InstanceCount.h"

#include <memory>
#include <vector>

class HVF_PLUGIN_AbstractPlugin
{
public:
    HVF_PLUGIN_AbstractPlugin() = default;
    HVF_PLUGIN_AbstractPlugin(const HVF_PLUGIN_AbstractPlugin&) = delete;
    HVF_PLUGIN_AbstractPlugin& operator=(const HVF_PLUGIN_AbstractPlugin&) = delete;
    virtual ~HVF_PLUGIN_AbstractPlugin();
    virtual void PerformStage(int Stage) = 0;
};

class HVF_PLUGIN_ApplicationPersonality
{
public:
    // Registers the one personality ("InstanceCount == 1").
    HVF_PLUGIN_ApplicationPersonality();
    HVF_PLUGIN_ApplicationPersonality(const HVF_PLUGIN_ApplicationPersonality&) = delete;
    HVF_PLUGIN_ApplicationPersonality& operator=(const HVF_PLUGIN_ApplicationPersonality&) = delete;
    // Deletes the plug-ins in creation order.
    virtual ~HVF_PLUGIN_ApplicationPersonality();

    // Adds the application's plug-ins with AddPlugin; called at stage 0.
    virtual void CreatePlugins() = 0;
    // The personality's own part of each stage, before its plug-ins'; nothing here.
    virtual void PerformStage(int Stage);

    // The plug-in receives the stages after those added before it.
    void AddPlugin(std::unique_ptr<HVF_PLUGIN_AbstractPlugin> Plugin);
    // Passes a stage: the plug-ins are created first at stage 0, then the personality and every plug-in in order
    // perform it.
    void PassStage(int Stage);

    // The personality, or null when the program defines none.
    static HVF_PLUGIN_ApplicationPersonality* GetInstance();

private:
    HVFInstanceCount Counted;
    std::vector<std::unique_ptr<HVF_PLUGIN_AbstractPlugin>> Plugins;
};

// The standard set: main menu, about box, configuration file and options dialog, created in that order. A
// personality that wants the workspace as client adds its plug-in in its own CreatePlugins.
class HVF_PLUGIN_StandardApplicationPersonality : public HVF_PLUGIN_ApplicationPersonality
{
public:
    void CreatePlugins() override;
    virtual void CreateMainMenuPlugin();
    virtual void CreateAboutBoxPlugin();
    virtual void CreateConfigurationRegistryPlugin();
    virtual void CreateApplicationOptionsPlugin();
};

// The stage callback of the plug-ins: passes each stage to the personality, when there is one.
void HVF_PLUGIN_Stage(unsigned Stage);

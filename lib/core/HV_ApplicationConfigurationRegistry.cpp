/*
 * Keeps the single root of the in-memory configuration tree, whose lifetime is driven by a stage
 * callback registered during static initialisation and which the lookup functions reach through
 * one checked getter.
 */
#include "lib/core/HV_ApplicationConfigurationRegistry.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Initialization.h"

namespace {

HVRegistryFolder* ApplicationConfigurationRegistry = nullptr;

// Nothing else depends on the order of this registration: the root is only used between stages 0 and 12.
const int StageCallbackIndex = HVRegisterInitializationCallback(&HVApplicationConfigurationRegistryStage);

} // namespace

HVRegistryFolder* HVGetApplicationConfigurationRegistry()
{
    HVAssert(ApplicationConfigurationRegistry);
    return ApplicationConfigurationRegistry;
}

// Even a mere lookup adds the missing folders to the tree. The result belongs to the root, so
// callers must not delete it.
HVRegistryFolder* HVGetNamedTopicsRegistryFolder(const HVString& TopicName)
{
    HVRegistryFolder* NamedTopics = HVGetApplicationConfigurationRegistry()->GetOrCreateSubFolder("Named Topics");
    return NamedTopics->GetOrCreateSubFolder(TopicName);
}

void HVApplicationConfigurationRegistryStage(unsigned Stage)
{
    (void)StageCallbackIndex;
    if (Stage == 0)
    {
        HVAssert(ApplicationConfigurationRegistry == NULL);
        if (not ApplicationConfigurationRegistry)
            ApplicationConfigurationRegistry = new HVRegistryFolder;
    }
    else if (Stage == stDeinitializeDefinition)
    {
        delete ApplicationConfigurationRegistry;
        // Makes a late call of the getter trip its assertion instead of returning a dangling
        // pointer.
        ApplicationConfigurationRegistry = nullptr;
    }
}

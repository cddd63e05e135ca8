// The application's configuration root: one registry folder that exists from initialization stage 0 to stage 12.
// The configuration-file plug-in fills it from the configuration file at stage 1 and writes it back at stage 11;
// in between every part of the program reads and changes it in memory.
#pragma once

#include "lib/core/HV_Registry.h"

// The root; asserts "ApplicationConfigurationRegistry" (it exists only between stages 0 and 12).
HVRegistryFolder* HVGetApplicationConfigurationRegistry();

// The root's sub-folder "Named Topics", and inside it the sub-folder TopicName; both are created when missing.
HVRegistryFolder* HVGetNamedTopicsRegistryFolder(const HVString& TopicName);

// The stage callback that manages the root, registered at static initialisation: stage 0 creates the empty root
// (asserting "ApplicationConfigurationRegistry == NULL"), stage 12 deletes it with the whole tree.
void HVApplicationConfigurationRegistryStage(unsigned Stage);

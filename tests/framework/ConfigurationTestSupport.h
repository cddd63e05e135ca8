// The configuration file plug-in of the tests: it reads and writes a temporary file instead of the one beside the
// program.
#pragma once

#include "lib/framework/HVF_ConfigurationFile.h"

#include "tests/core/HV_IOTestSupport.h"

class FilePlugin : public HVF_PLUGIN_ApplicationConfigurationRegistryPlugin
{
public:
    explicit FilePlugin(const HVTemporaryFile& aFile) : File(aFile) {}
    HVFileName GetConfigurationFileName() override { return HVFileName(File.GetName()); }

private:
    const HVTemporaryFile& File;
};

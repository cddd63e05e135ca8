#include "language/runtime/TAM_StateNodes.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "lib/core/HV_FileName.h"

void TAMSaveStateSetting::Apply(const HVString& Text)
{
    TAMGetProgram().SaveStateToFile(HVFileName(Text.Strip(3, ' ')));
}

void TAMProcessCommandsSetting::Apply(const HVString& Text)
{
    ProcessTAMCommandsFromFile(HVFileName(Text), true);
}

/*
 * Applies two settings by passing the file named in their text to the program services.
 */
#include "language/runtime/TAM_StateNodes.h"

#include "language/runtime/TAM_ProgramServices.h"
#include "lib/core/HV_FileName.h"

void TAMSaveStateSetting::Apply(const HVString& Text)
{
    TAMGetProgramServices().SaveStateToFile(HVFileName(Text.Strip(3, ' ')));
}

void TAMProcessCommandsSetting::Apply(const HVString& Text)
{
    TAMGetProgramServices().ProcessCommandsFromFile(HVFileName(Text), true);
}

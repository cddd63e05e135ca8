// Help availability and the operations that open the help. Help in this system is one document, the
// application's user's guide beside the executable; it is available when that file exists (looked up once per
// run) and nothing has disabled help for the moment - the print preview does while it is open. Without it the
// help items of the main menu are not made and the help keys do nothing.
//
// The command-line flag "help" opens the help contents at stage 5, before the application's own stage-5 work;
// when no help is available it ends start-up with "No Help Available".
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_Iterator.h"

struct HVF_Help_TopicType;

// The executable's directory followed by the metrics' user's guide name.
HVFileName HVF_Help_GetUsersGuideFileName();
bool HVF_Help_IsHelpAvailable();
// Disabling nests: help is available again after as many enables ("DisableHelpCount > 0").
void HVF_Help_DisableHelp();
void HVF_Help_EnableHelp();
// Open the user's guide at its contents, or at the best of the collected topics.
void HVF_Help_ShowContents();
void HVF_Help_ShowTopics(HVReadOnlyIterator<HVF_Help_TopicType> Topics);

// The help module's stage callback: the "help" flag at stage 5.
void HVF_Help_Stage(unsigned Stage);

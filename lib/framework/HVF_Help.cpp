/*
 * Decides whether help can be offered and opens the user's guide, at its contents or at given
 * topics. Availability combines a file check made once and then kept with a counter of current
 * disables. The stage callback uses the same check before it opens the guide for the command-line
 * flag.
 */
#include "lib/framework/HVF_Help.h"

#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_HelpDialogBox.h"

#include "lib/gui/HVF_HelpTopics.h"

#include "lib/core/HV_CommandLine.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"

namespace {

HVSimpleFlagCommandLineElement& HelpFlag()
{
    static HVSimpleFlagCommandLineElement Flag("help", false);
    return Flag;
}

// Declared before stage 0 parses the command line, whatever the order of the static initialisers.
HVSimpleFlagCommandLineElement& HelpFlagDeclaration = HelpFlag();

bool UsersGuideExists = false;
// Once cleared it is not set again here, so a guide added or removed later in the run goes
// unnoticed.
bool NeedCheck = true;
int DisableHelpCount = 0;

} // namespace

HVFileName HVF_Help_GetUsersGuideFileName()
{
    HVFApplicationMetrics* Metrics = HVFApplicationMetrics::GetInstance();
    // The two parts are joined as they are, so the directory must bring its own trailing
    // separator.
    return HVFileName(Metrics->GetExecutableDirectory() + Metrics->GetUsersGuideFileName());
}

bool HVF_Help_IsHelpAvailable()
{
    if (NeedCheck)
    {
        UsersGuideExists = HVDoesFileExist(HVF_Help_GetUsersGuideFileName());
        NeedCheck = false;
    }
    return UsersGuideExists and DisableHelpCount == 0;
}

void HVF_Help_DisableHelp()
{
    ++DisableHelpCount;
}

void HVF_Help_EnableHelp()
{
    HVAssert(DisableHelpCount > 0);
    // Keeps a surplus enable from making the count negative, which would switch help off, since
    // only 0 counts as enabled.
    if (DisableHelpCount > 0)
        --DisableHelpCount;
}

void HVF_Help_ShowContents()
{
    HVF_OpenUsersGuide(HVF_Help_GetUsersGuideFileName());
}

void HVF_Help_ShowTopics(HVReadOnlyIterator<HVF_Help_TopicType> Topics)
{
    HVF_OpenUsersGuideAtTopics(HVF_Help_GetUsersGuideFileName(), Topics);
}

void HVF_Help_Stage(unsigned Stage)
{
    (void)HelpFlagDeclaration;
    if (Stage != 5 or not HelpFlag().GetValue())
        return;
    if (not HVF_Help_IsHelpAvailable())
        throw HVException("No Help Available", "Sorry, but no help is available for this application.");
    HVF_Help_ShowContents();
}

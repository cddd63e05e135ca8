// The add-pollutant wizard: defines a new chemical for the model's user-defined chemical library, a VOC by its
// physical and chemical properties or a particulate matter pollutant by its phase, density and particle size
// distribution. The pages edit AddPollutantWizardAnswers directly; every opening empties it except its unit
// choices, which the configuration file keeps between runs. Finish adds the chemical to the library.
#pragma once

#include "workbench/TAMGUI_AddPollutantGeneration.h"
#include "workbench/TAMGUI_WizardPages.h"

// The answers the wizard edits; only the unit choices outlive an opening.
extern PollutantParametersType AddPollutantWizardAnswers;

// The twelve unit choices from and to "Wizard Configuration" / "Add Pollutant Wizard" of the configuration file;
// a missing one is its default. Stage 3 loads them, stage 9 saves them.
void LoadAddPollutantWizardUnits();
void SaveAddPollutantWizardUnits();

class AddPollutantWizardDialogBox : public TAMGUI_DefaultWizardDialogBox
{
public:
    // Category 0 a VOC, 1 particulate matter.
    explicit AddPollutantWizardDialogBox(long aCategory);

    HVFWizardDialogBoxPage* Cust_GetFirstPage() override;
    void Cust_FinishWizard() override;

private:
    long Category;
};

// Opens the wizard modally for the category; its end by Cancel is the cancel exception.
void OpenAddPollutantWizard(long Category);

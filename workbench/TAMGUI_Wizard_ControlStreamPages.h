// The control-technology wizard: seven pages that lead the user through one air-pollution control case study - a
// warning, the case study, the stream's properties, how the pollutants' concentrations are given, the pollutants,
// the costing parameters and a closing page. The pages edit ControlStreamWizardAnswers directly, each writing its
// fields back when the user moves on, so the wizard opens with the answers given last time; Finish turns them into
// the case study and runs the control-technologies analysis.
#pragma once

#include "workbench/TAMGUI_WizardPages.h"

class HVFSubmenuParentMenuElement;

class ControlStreamWizardDialogBox : public TAMGUI_DefaultWizardDialogBox
{
public:
    ControlStreamWizardDialogBox();

    HVFWizardDialogBoxPage* Cust_GetFirstPage() override;
    void Cust_FinishWizard() override;
};

// Opens the wizard modally; its end by Cancel is the cancel exception.
void OpenControlStreamWizard();

// The three entries of the "&Wizards" menu: the two add-pollutant wizards and this one.
void AddWizardMenuEntries(HVFSubmenuParentMenuElement* Submenu);

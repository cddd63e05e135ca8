// A control-technology case study into the model: the command stream that sets the installation's costing
// parameters and creates or replaces the case study's objects (one PollutionConcentrationData per pollutant, a
// StreamObject, a ReductionEfficiency and the worksheet's single ControlData scenario, which is redefined in place),
// the analysis action that then runs, and the small code fragments through which the wizard asks the model for
// object ids and for the names of its chemicals.
#pragma once

#include "workbench/TAMGUI_CommandStreamText.h"

#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

struct CaseStudyParametersType;

// The ids a case study needs: fresh ones for its new objects and those of objects the model already has. The
// program's source asks the model through code fragments; tests give fixed ones.
class TAMGUI_CaseStudyIdSource : public TAMGUI_ObjectIdSource
{
public:
    // The id of worksheet.SingleControlScenario.
    virtual HVString GetSingleControlScenarioId();
    // The id of the chemical that the model's SmartGetChem finds under the name, as the model writes it.
    virtual HVString GetChemicalInstanceIdText(const HVString& ChemicalName);
};

// The command stream of the case study. Every text of the record that goes into the stream or a fragment is
// checked first (title, cost period, units, chemical names: curly brackets that pair up; no single quote or line
// break in the cost period and the chemical names); a refused one raises an HVException naming the field before any
// id is asked for. Reals are written exactly.
HVString MakeControlStreamCommands(const CaseStudyParametersType& CaseStudy, TAMGUI_CaseStudyIdSource& Ids);
// Makes the stream with the model's ids and has the language process it; its errors pass to the caller.
void GenerateControlStreamCommands(const CaseStudyParametersType& CaseStudy);
// The model's analysis of the case study: the action "MenuAction32".
void RunControlTechnologiesAnalysis();

// The names of the library's VOC chemicals (stream type 0) or particulate chemicals (otherwise), from the DRO list
// and the user list, sorted by MakeChemicalSortKey without regard to letter case. Every name the model sends is
// kept: no name ends the list.
HVList<HVString> CollectChemicalNames(long StreamType);

// A name with a lower-case prefix such as "n-" sorts under the letter after it: the key is the name from its first
// upper-case letter, ChemicalSortKeySeparator and the prefix. Other names are their own key.
HVString MakeChemicalSortKey(const HVString& Name);
HVString RemoveChemicalSortKey(const HVString& Key);
extern const char* const ChemicalSortKeySeparator;   // "~!`l?.$"

#include "workbench/TAMGUI_DataFileImport.h"

#include "workbench/TAMGUI_ControlTechnologyGeneration.h"
#include "workbench/TAMGUI_DataFileReader.h"
#include "workbench/TAMGUI_ViewManagerGlyph.h"

#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_SlotMember.h"

#include "lib/framework/HVF_ErrorBoxes.h"
#include "lib/framework/HVF_FileNameQueryDialogBox.h"
#include "lib/framework/HVF_MessageDialogBoxes.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_ScopeGuard.h"

namespace {

// The records of a file go into the model as one run of command streams. Each stream turns slot caching off and
// keeps every object alive while it runs, and turning these on and off visits every object of the case; done once
// for the whole file instead of once a record, the import's cost grows with the file, not with the file times the
// case. The objects that nothing refers to once the import has ended go then, as they would after each stream.
class ImportScope
{
public:
    ImportScope()
    {
        SlotClassMemberInfo::DisableCaching();
        InstanceVMT::LockInstances();
    }
    ~ImportScope()
    {
        InstanceVMT::UnlockInstances();
        SlotClassMemberInfo::EnableCaching();
    }
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;
};

// Each record goes into the model as soon as it is read. An error of the commands a record became is placed by the
// record (the generators name it) and by the file.
class ModelRecordSink : public TAMGUI_DataFileRecordSink
{
public:
    explicit ModelRecordSink(const HVFileName& aDataFile) : DataFile(aDataFile) {}

    void AddPollutant(const PollutantParametersType& Pollutant) override
    {
        InDataFile([&Pollutant] { GenerateAddPollutantCommands(Pollutant); });
    }
    // The chemical the case study's stream will name: the model's SmartGetChem gives no object for an unknown name,
    // whose id the fragment then cannot send.
    bool HasChemical(const HVString& ChemicalName) override
    {
        HVBinaryStreamParser Results =
            TAMGetProgram().ExecuteCodeFragment("try\n"
                                                "    __SendString (SmartGetChem ('" + ChemicalName + "').GetInstanceID);\n"
                                                "catch (UndefinedValueException E)\n"
                                                "end try;\n");
        return not TAMGUI_ReadAllSentStrings(Results).IsEmpty();
    }
    void BuildCaseStudy(const CaseStudyParametersType& CaseStudy) override
    {
        InDataFile([&CaseStudy] { GenerateControlStreamCommands(CaseStudy); });
    }

private:
    template <class Step>
    void InDataFile(Step&& Run)
    {
        try
        {
            Run();
        }
        catch (HVException& Error)
        {
            Error.AppendMessage("This error occurred while attempting to import the control-technology data file \"" +
                                DataFile.GetAbsoluteName() + "\".");
            throw;
        }
    }

    HVFileName DataFile;
};

// The file chosen last from the menu in this run.
HVFileName& RememberedDataFile()
{
    static HVFileName Name("Air Pollution Control Technology Data.dat");
    return Name;
}

const char* const SuccessMessage =
    "The Air Pollution Control Technology Data has been successfully imported.\n\n"
    "To view and edit the data, go to 'What-if Scenarios / Size & Cost Air Pollution Control Technologies' in the "
    "DRO standard view.\n\n"
    "To perform a control technologies analysis of this data, choose 'Analysis / Apply Control Technologies' from "
    "the DRO main menu.";

} // namespace

void ImportControlTechnologyDataFile(const HVFileName& DataFile)
{
    TAMGUI_Wizards_InputFileParser Parser(DataFile);
    ModelRecordSink Model(DataFile);
    const ImportScope OneRunOfStreams;
    ReadControlTechnologyDataFile(Parser, Model);
}

void ImportControlTechnologyDataFromMenu()
{
    TAMGUI_ViewManagerGlyph* ViewManager = TAMGUI_ViewManagerGlyph::GetInstance();
    ViewManager->CommitActiveControl();
    HVFFileNameQueryDialogBox Query;
    Query.SetQueryType(HVFFileNameQueryDialogBox::qtOpen);
    Query.AddFilter("Air Pollution Control Technology Data", "dat", nullptr, true);
    Query.SetOmitAllFilesFilter(true);
    Query.SetFileName(RememberedDataFile());
    Query.SetFileMustExist(true);
    Query.SetTitle("Select the file you wish to import");
    Query.Open();
    RememberedDataFile() = Query.GetFileName();
    {
        const auto Notify = HVOnScopeExit([ViewManager] { ViewManager->NotifyCaseChanged(); });
        ImportControlTechnologyDataFile(RememberedDataFile());
    }
    HVFShowMessageBox(SuccessMessage, "Data Successfully Imported", HVFMessageDialogBox::itInformation,
                      HVFMessageDialogBox::sbOK, false);
}

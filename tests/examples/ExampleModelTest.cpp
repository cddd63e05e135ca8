// The example model under examples/, read the way the workbench reads it: the program list names source files
// whose declarations all parse; classes, member bodies and the names the workbench and its wizards call fit
// together; the program object compiles the whole model (every name used declared, classes without a cycle
// among them) and the command-stream processor loads its object files; the data file follows the import's
// grammar; the help files hold the topics the menus ask for and the documents are valid report XML; the reports
// of the analyses write their figures alike. How the model runs otherwise is the business of the tests of the
// workbench and of tamrun.
#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_ControlFlowASTNodes.h"
#include "language/compiler/TAM_DeclarationASTNodes.h"
#include "language/compiler/TAM_ExpressionASTNodes.h"
#include "language/compiler/TAM_GlobalDeclarationParser.h"
#include "language/compiler/TAM_LeafASTNodes.h"
#include "language/compiler/TAM_ObjectASTNodes.h"
#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/compiler/TAM_YAC.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_PhysicalUnits.h"
#include "language/runtime/TAM_Report.h"
#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_StringStream.h"
#include "lib/documents/HVFO_DocumentRenderer.h"
#include "lib/documents/HVFO_ExportDocumentToText.h"
#include "lib/documents/HVRPT_ReportDTD.h"
#include "lib/documents/HVRPT_ReportDocument.h"
#include "lib/xml/HVXML_Reader.h"
#include "tests/documents/HVFO_LayoutTestSupport.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::string Lower(std::string Text)
{
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return std::tolower(C); });
    return Text;
}

std::string ExamplePath(const std::string& FileName)
{
    const char* Root = std::getenv("WORKBENCH_SOURCE_DIR");
    return std::string(Root ? Root : "..") + "/examples/" + FileName;
}

std::string ReadExample(const std::string& FileName)
{
    return HVReadFileContents(HVString(ExamplePath(FileName).c_str())).GetChars();
}

std::string Describe(const TAMCompilerErrorException& E)
{
    std::ostringstream Text;
    Text << "error " << E.GetErrorCode() << " at line " << E.GetLine() << ", column " << E.GetColumn() << ": "
         << E.GetMessage().GetChars();
    return Text.str();
}

std::string TextOf(ASTNode* Node)
{
    return Node ? Node->GetText().GetChars() : "";
}

// The nodes of a left-nested list chain, in source order.
void ForEachInChain(ASTNode* Node, const std::function<void(ASTNode*)>& Visit)
{
    if (Node == nullptr)
        return;
    if (Node->IsListSeparator())
    {
        for (int I = 0; I < Node->GetNumChildren(); I++)
            ForEachInChain(Node->GetChild(I), Visit);
        return;
    }
    Visit(Node);
}

// How a slot type is written: a type keyword, a float with a unit, a list of something, or a name to resolve.
std::string SpellType(ASTNode* Type)
{
    if (dynamic_cast<DateASTNode*>(Type))
        return "date";
    if (dynamic_cast<TimeASTNode*>(Type))
        return "time";
    if (dynamic_cast<BooleanASTNode*>(Type))
        return "boolean";
    if (dynamic_cast<IntegerASTNode*>(Type))
        return "integer";
    if (dynamic_cast<FloatASTNode*>(Type))
        return "float";
    if (dynamic_cast<StringASTNode*>(Type))
        return "string";
    if (dynamic_cast<UnitOpASTNode*>(Type))
        return "float with units";
    if (dynamic_cast<ListASTNode*>(Type))
        return "list of " + SpellType(Type->GetChild(0));
    if (dynamic_cast<IdentifierASTNode*>(Type))
        return "named " + Lower(TextOf(Type));
    return "other";
}

// The unit of a unit operator as written: its unit expression's text, whose span runs to the closing quote.
std::string UnitTextOf(ASTNode* UnitOperator, const std::string& Source)
{
    const ASTNode* Expression = UnitOperator->GetChild(1);
    if (Expression == nullptr)
        return "";
    std::string Text = Source.substr(Expression->GetSourceStart(),
                                     Expression->GetSourceEnd() - Expression->GetSourceStart());
    while (not Text.empty() and (Text.back() == '"' or Text.back() == ' '))
        Text.pop_back();
    return Text;
}

// The unit texts of every unit operator of a tree.
void CollectUnitTexts(ASTNode* Node, const std::string& Source, std::set<std::string>& Units)
{
    if (Node == nullptr)
        return;
    if (dynamic_cast<UnitOpASTNode*>(Node) and Node->GetChild(1))
        Units.insert(UnitTextOf(Node, Source));
    for (int I = 0; I < Node->GetNumChildren(); I++)
        CollectUnitTexts(Node->GetChild(I), Source, Units);
}

// True when a value in unit From can be stored in a slot of unit To.
bool UnitsConvert(const std::string& From, const std::string& To)
{
    return TAMGetUnitConversionFactor(HVString(From.c_str()), HVString(To.c_str())) >= 0;
}

// Every member option of a body, as "name" and "name=value" for identifier and Boolean values.
void CollectMemberOptions(ASTNode* Node, std::set<std::string>& Options)
{
    if (Node == nullptr)
        return;
    if (dynamic_cast<MemberOptionASTNode*>(Node))
    {
        const std::string Name = Lower(TextOf(Node->GetChild(0)));
        Options.insert(Name);
        ASTNode* Value = Node->GetChild(1);
        if (dynamic_cast<IdentifierASTNode*>(Value))
            Options.insert(Name + "=" + Lower(TextOf(Value)));
        else if (dynamic_cast<TrueASTNode*>(Value))
            Options.insert(Name + "=true");
        else if (dynamic_cast<FalseASTNode*>(Value))
            Options.insert(Name + "=false");
    }
    for (int I = 0; I < Node->GetNumChildren(); I++)
        CollectMemberOptions(Node->GetChild(I), Options);
}

struct ModelClass
{
    std::string Name;
    std::string Superclass;                   // lower-cased; "object" when none is written
    std::map<std::string, int> Members;       // lower-cased name -> declaration category
    bool IsRoot = false;
};

// The declarations of the example, split, parsed and sorted by kind.
struct ExampleModel
{
    std::vector<std::string> SourceFiles;
    std::vector<std::string> Problems;
    std::map<std::string, std::string> Declarations;   // lower-cased name -> file
    std::map<std::string, ModelClass> Classes;         // lower-cased name
    std::set<std::string> MemberBodies;                // lower-cased "class.member"
    std::set<std::string> Actions;
    std::set<std::string> GlobalVariables;
    std::set<std::string> Routines;
    std::map<std::string, std::set<std::string>> OneOfTypes;               // type -> lower-cased value names
    std::set<std::string> SlotTypeSpellings;
    std::set<std::string> UnitTexts;       // of every unit operator
    std::map<std::string, std::map<std::string, std::string>> SlotUnits;   // class -> slot -> unit
    std::set<std::string> ClassOptions;    // lower-cased option names
    std::set<std::string> MemberOptions;   // see CollectMemberOptions

    void ReadProgramList()
    {
        std::unique_ptr<ASTNode> List;
        try
        {
            YaccParser Parser(HVString(ReadExample("tamgui.gam").c_str()));
            List.reset(Parser.ParseProgramList());
        }
        catch (const TAMCompilerErrorException& E)
        {
            Problems.push_back("tamgui.gam: " + Describe(E));
            return;
        }
        ForEachInChain(List.get(), [this](ASTNode* Entry) {
            if (dynamic_cast<UsesASTNode*>(Entry))
                SourceFiles.push_back(TextOf(Entry->GetChild(0)));
        });
    }

    void ReadClass(ClassASTNode* Class, const std::string& Name, const std::string& Source)
    {
        ModelClass& C = Classes[Lower(Name)];
        C.Name = Name;
        C.Superclass = Class->GetChild(1) ? Lower(TextOf(Class->GetChild(1))) : "object";
        std::map<std::string, std::string>& Units = SlotUnits[Lower(Name)];
        ForEachInChain(Class->GetChild(2), [&](ASTNode* Member) {
            if (auto* Prototype = dynamic_cast<ClassMemberASTNode*>(Member))
            {
                C.Members[Lower(TextOf(Prototype->GetChild(0)))] = Prototype->GetDecCategory();
                if (Prototype->GetDecCategory() == decSlotMember)
                    SlotTypeSpellings.insert(SpellType(Prototype->GetChild(2)));
                if (dynamic_cast<UnitOpASTNode*>(Prototype->GetChild(2)))
                    Units[Lower(TextOf(Prototype->GetChild(0)))] = UnitTextOf(Prototype->GetChild(2), Source);
            }
            else if (auto* Option = dynamic_cast<ClassOptionASTNode*>(Member))
            {
                ClassOptions.insert(Lower(TextOf(Option->GetChild(0))));
                if (Lower(TextOf(Option->GetChild(0))) == "root")
                    C.IsRoot = dynamic_cast<TrueASTNode*>(Option->GetChild(1)) != nullptr;
            }
        });
    }

    void ReadDeclaration(const std::string& File, const std::string& Name, ASTNode* Tree, const std::string& Source)
    {
        CollectUnitTexts(Tree, Source, UnitTexts);
        const std::string Key = Lower(Name);
        if (Declarations.count(Key))
            Problems.push_back(File + ": " + Name + " is declared again (first in " + Declarations[Key] + ")");
        Declarations[Key] = File;
        if (auto* Class = dynamic_cast<ClassASTNode*>(Tree))
            ReadClass(Class, Name, Source);
        else if (dynamic_cast<ActionASTNode*>(Tree))
            Actions.insert(Key);
        else if (dynamic_cast<VarASTNode*>(Tree))
            GlobalVariables.insert(Key);
        else if (dynamic_cast<TypeASTNode*>(Tree) and dynamic_cast<OneOfASTNode*>(Tree->GetChild(1)))
            ForEachInChain(Tree->GetChild(1)->GetChild(0),
                           [this, &Key](ASTNode* Value) { OneOfTypes[Key].insert(Lower(TextOf(Value))); });
        else if (auto* Routine = dynamic_cast<ProcedureASTNode*>(Tree))
        {
            CollectMemberOptions(Routine, MemberOptions);
            if (Routine->IsMemberDeclaration())
                MemberBodies.insert(Key);
            else
                Routines.insert(Key);
        }
    }

    void ReadSourceFile(const std::string& File)
    {
        try
        {
            TAMGlobalDeclarationParser Splitter(HVString(ExamplePath(File).c_str()));
            while (Splitter.Next())
            {
                const std::string Name = Splitter.GetName().GetChars();
                try
                {
                    YaccParser Parser(Splitter.GetText());
                    std::unique_ptr<ASTNode> Tree(Parser.ParseDeclaration());
                    ReadDeclaration(File, Name, Tree.get(), Parser.GetSource().GetChars());
                }
                catch (const TAMCompilerErrorException& E)
                {
                    Problems.push_back(File + ", " + Name + " (file line " +
                                       std::to_string(Splitter.GetStartLine() + E.GetLine()) + "): " + Describe(E));
                }
            }
        }
        catch (const TAMCompilerErrorException& E)
        {
            Problems.push_back(File + " (after line " + std::to_string(E.GetDeclarationStartLine()) +
                               "): " + Describe(E));
        }
    }

    // The member of the class or of one of its superclasses in the model; null when there is none.
    const int* FindMember(std::string Class, const std::string& Member) const
    {
        for (int Depth = 0; Depth < 50 and Classes.count(Class); Depth++)
        {
            const ModelClass& C = Classes.at(Class);
            auto Found = C.Members.find(Lower(Member));
            if (Found != C.Members.end())
                return &Found->second;
            Class = C.Superclass;
        }
        return nullptr;
    }

    // The unit of a slot of the class or of a superclass; empty when the slot has none.
    std::string FindSlotUnit(std::string Class, const std::string& Member) const
    {
        for (int Depth = 0; Depth < 50 and Classes.count(Class); Depth++)
        {
            const auto& Units = SlotUnits.at(Class);
            if (Units.count(Lower(Member)))
                return Units.at(Lower(Member));
            if (Classes.at(Class).Members.count(Lower(Member)))
                return "";
            Class = Classes.at(Class).Superclass;
        }
        return "";
    }

    bool IsSubclassOf(std::string Class, const std::string& Ancestor) const
    {
        for (int Depth = 0; Depth < 50; Depth++)
        {
            if (Class == Ancestor)
                return true;
            if (not Classes.count(Class))
                return false;
            Class = Classes.at(Class).Superclass;
        }
        return false;
    }
};

const ExampleModel& Model()
{
    static const ExampleModel Loaded = [] {
        TAMLoadUnitsDatabase();
        ExampleModel M;
        M.ReadProgramList();
        for (const std::string& File : M.SourceFiles)
            M.ReadSourceFile(File);
        return M;
    }();
    return Loaded;
}

std::string Join(const std::vector<std::string>& Lines)
{
    std::string Text;
    for (const std::string& Line : Lines)
        Text += Line + "\n";
    return Text;
}

// What a language error says, as tamrun writes it: its text, its number and where it occurred.
std::string ErrorReport(const TAMCompilerErrorException& E)
{
    HVStringStream Text;
    TAMGetProgram().WriteErrorReport(Text, E);
    return HVString(Text).GetChars();
}

// The model compiled by the program object, once for the test program; the error that stopped it, or nothing.
const std::string& CompileExample()
{
    static const std::string Error = [] {
        TAMLoadUnitsDatabase();
        TAMInitRuntimeLibrary();
        try
        {
            TAMGetProgram().SetProgramListFile(HVString(ExamplePath("tamgui.gam").c_str()));
            TAMGetProgram().CompileProgram();
        }
        catch (const TAMCompilerErrorException& E)
        {
            return ErrorReport(E);
        }
        return std::string();
    }();
    return Error;
}

struct LoadedObjectFile
{
    std::string Name;
    std::string Error;    // the error that stopped the file, or nothing
    int NewObjects = 0;   // the objects alive after it that were not before
};

// The object files loaded into the compiled model the first time, the library first; nothing when the model
// does not compile.
const std::vector<LoadedObjectFile>& LoadObjectFiles()
{
    static const std::vector<LoadedObjectFile> Loaded = [] {
        std::vector<LoadedObjectFile> Files;
        if (not CompileExample().empty())
            return Files;
        for (const char* Name : {"Library.nam", "Sample Case.nam"})
        {
            LoadedObjectFile File;
            File.Name = Name;
            const int Before = InstanceVMT::GetRegisteredInstances().GetLength();
            try
            {
                ProcessTAMCommandsFromFile(HVFileName(ExamplePath(Name).c_str()), false);
            }
            catch (const TAMCompilerErrorException& E)
            {
                File.Error = ErrorReport(E);
            }
            File.NewObjects = InstanceVMT::GetRegisteredInstances().GetLength() - Before;
            Files.push_back(File);
        }
        return Files;
    }();
    return Loaded;
}

TEST(ExampleModel, ProgramListNamesSourceFilesWhoseDeclarationsAllParse)
{
    const ExampleModel& M = Model();
    EXPECT_GE(M.SourceFiles.size(), 5u);
    for (const std::string& File : M.SourceFiles)
        EXPECT_EQ(Lower(File.substr(File.size() - 4)), ".tam") << File;
    EXPECT_TRUE(M.Problems.empty()) << Join(M.Problems);
    EXPECT_GT(M.Declarations.size(), 300u);
}

TEST(ExampleModel, EveryMemberPrototypeHasItsBodyAndEveryBodyItsPrototype)
{
    const ExampleModel& M = Model();
    std::vector<std::string> Missing;
    for (const auto& [Key, Class] : M.Classes)
        for (const auto& [Member, Category] : Class.Members)
            if (not M.MemberBodies.count(Key + "." + Member))
                Missing.push_back("no body for " + Class.Name + "." + Member);
    for (const std::string& Body : M.MemberBodies)
    {
        const std::string Class = Body.substr(0, Body.find('.'));
        const std::string Member = Body.substr(Body.find('.') + 1);
        if (not M.Classes.count(Class) or not M.Classes.at(Class).Members.count(Member))
            Missing.push_back("no prototype in its own class for " + Body);
    }
    EXPECT_TRUE(Missing.empty()) << Join(Missing);
}

// The program object compiles every declaration of the model, as the workbench does at start-up: a name used
// that is declared nowhere (in the model, the built-in routines or the run-time library), a member of the wrong
// class, a unit the database lacks, and classes whose superclasses, slot types or parameter types name each other
// in a cycle are its errors.
TEST(ExampleModel, TheProgramObjectCompilesTheWholeModel)
{
    EXPECT_EQ(CompileExample(), "");
    EXPECT_TRUE(TAMGetProgram().IsAction("InitializeGUI"));
    EXPECT_NE(TAMGetProgram().FindClass("ChemicalObject"), nullptr);
}

// The actions of the menus and of start-up, the globals, functions and members that generated code fragments
// and command streams name, and the slots the wizards and the data-file import write.
TEST(ExampleModel, DeclaresWhatTheWorkbenchCallsByName)
{
    const ExampleModel& M = Model();
    for (const char* Action :
         {"InitializeGUI", "MenuAction27", "SummarizeEmissions_DirectlyOutOfEmissionUnits",
          "SummarizeEmissions_FromStack", "MenuAction11", "MenuAction4", "MenuAction33", "MenuAction39",
          "MenuAction32", "LoadDRORegulations", "LoadDRO_P2s", "LoadDRO_Suggestions", "UnLoadRegs", "UnLoadP2",
          "UnLoadSugs", "CheckSchedulesForConsistency", "SetObjectNames", "ShowHelp_ViewDisclaimerOfWarranty",
          "ShowHelp_TipsOnUsingUnits"})
        EXPECT_TRUE(M.Actions.count(Lower(Action))) << "action " << Action;
    for (const char* Global : {"Library", "Installation", "worksheet"})
        EXPECT_TRUE(M.GlobalVariables.count(Lower(Global))) << "global " << Global;
    EXPECT_TRUE(M.Routines.count("smartgetchem"));

    struct Use
    {
        const char* Class;
        const char* Member;
    };
    const Use Members[] = {
        {"ReportObject", "Name"}, {"ReportObject", "CreateReport"},
        {"LibraryObject", "Get_All_Library_Reports"}, {"LibraryObject", "ChemicalLibrary"},
        {"LibraryObject", "AddChemicalToUserList"}, {"ChemicalLibraryObject", "DRO_ChemicalList"},
        {"ChemicalLibraryObject", "User_ChemicalList"}, {"InstallationObject", "WizardSupport_SetCostingSlots"},
        {"WorksheetObject", "SingleControlScenario"}, {"ControlData", "GetInstanceId"},
        {"ChemicalObject", "GetInstanceID"}, {"ChemicalObject", "Name"}, {"ChemicalObject", "VOC"},
        {"ChemicalObject", "Particulate"}, {"ChemicalObject", "SOX"}, {"ChemicalObject", "Organic"},
        {"ChemicalObject", "EPA_VOC"}, {"ChemicalObject", "particulatemassdistribution"},
        {"ChemicalObject", "molecular_weight"}, {"ChemicalObject", "heat_of_combustion"},
        {"ChemicalObject", "boiling_point"}, {"ChemicalObject", "critical_temperature"},
        {"ChemicalObject", "liquid_density"}, {"ChemicalObject", "heat_of_condensation_at_BP"},
        {"ChemicalObject", "Henrys_constant"}, {"ChemicalObject", "Diffusion_Coeff_Liquid_in_water"},
        {"ChemicalObject", "Diffusion_Coeff_Vapor_in_air"}, {"ChemicalObject", "heat_capacity"},
        {"ChemicalObject", "vapor_pressure"}, {"ChemicalObject", "LEL"}, {"ChemicalObject", "antoine_A"},
        {"ChemicalObject", "antoine_B"}, {"ChemicalObject", "antoine_C"}, {"ChemicalObject", "refractive_index"},
        {"ChemicalObject", "applicable_lower_temperature_range"},
        {"ChemicalObject", "applicable_upper_temperature_range"}, {"ChemicalObject", "Halogenated"},
        {"ChemicalObject", "Sulfonated"}, {"ChemicalObject", "Aminated"}, {"ChemicalObject", "Polyelemental"},
        {"ChemicalObject", "Phase"}, {"ChemicalObject", "solid_density"}, {"ChemicalObject", "Water_Soluble"},
        {"massdistributionobject", "aerodynamicdiameter"}, {"massdistributionobject", "percentmassabove"},
        {"PollutionConcentrationData", "chemical"}, {"PollutionConcentrationData", "User_MassConcentrationAtSTP"},
        {"PollutionConcentrationData", "User_MassConcentrationActual"}, {"PollutionConcentrationData", "User_MassFlow"},
        {"PollutionConcentrationData", "User_VolumetricConcentration"}, {"StreamObject", "temperature"},
        {"StreamObject", "pressure"}, {"StreamObject", "volumeflowrateatstp_user"},
        {"StreamObject", "volumeflowrateactual_user"}, {"StreamObject", "percentmoisturecontent"},
        {"StreamObject", "particulate"}, {"StreamObject", "percentoxygencontent"}, {"StreamObject", "acidgas"},
        {"StreamObject", "streamhasalkalis"}, {"StreamObject", "streamhasfluorides"},
        {"StreamObject", "hasmineralacids"}, {"StreamObject", "iscorrosive"}, {"StreamObject", "metal"},
        {"StreamObject", "condensiblemetal"}, {"StreamObject", "getmaterial"},
        {"StreamObject", "PollutantConcentrations"}, {"ReductionEfficiency", "PercentParticulate"},
        {"ReductionEfficiency", "PercentVOC"}, {"ControlData", "potentialoptions"}, {"ControlData", "Name"},
        {"ControlData", "operatinghours"}, {"ControlData", "reduce2"}, {"ControlData", "Stream"},
        {"ControlData", "duty"},
    };
    for (const Use& U : Members)
        EXPECT_TRUE(M.FindMember(Lower(U.Class), U.Member)) << U.Class << "." << U.Member;
    EXPECT_TRUE(M.IsSubclassOf("chemicalobject", "modelobject"));
    int RootClasses = 0;
    for (const auto& [Key, Class] : M.Classes)
        RootClasses += Class.IsRoot ? 1 : 0;
    EXPECT_GE(RootClasses, 3);
}

// Every unit the sources write is in the units database, and the wizards' generated values fit the slots they
// are written into.
TEST(ExampleModel, UnitsResolveAndWhatTheWizardsWriteFitsTheSlots)
{
    const ExampleModel& M = Model();
    EXPECT_GT(M.UnitTexts.size(), 40u);
    for (const std::string& Unit : M.UnitTexts)
        EXPECT_TRUE(UnitsConvert(Unit, Unit)) << "unit \"" << Unit << "\"";

    struct Written
    {
        const char* Class;
        const char* Member;
        const char* Unit;
    };
    const Written Values[] = {
        {"massdistributionobject", "aerodynamicdiameter", "um"},
        {"massdistributionobject", "percentmassabove", "percent"},
        {"ChemicalObject", "molecular_weight", "gram/gmmole"}, {"ChemicalObject", "heat_of_combustion", "BTU/ft^3"},
        {"ChemicalObject", "heat_of_combustion", "J/m^3"}, {"ChemicalObject", "boiling_point", "R"},
        {"ChemicalObject", "critical_temperature", "K"}, {"ChemicalObject", "liquid_density", "kg/m^3"},
        {"ChemicalObject", "heat_of_condensation_at_BP", "J/kg"}, {"ChemicalObject", "Henrys_constant", "gmmole/l atm"},
        {"ChemicalObject", "Diffusion_Coeff_Liquid_in_water", "in^2/sec"},
        {"ChemicalObject", "Diffusion_Coeff_Vapor_in_air", "cm^2/sec"}, {"ChemicalObject", "heat_capacity", "J/kg-K"},
        {"ChemicalObject", "vapor_pressure", "inches_water"}, {"ChemicalObject", "vapor_pressure", "Torr"},
        {"ChemicalObject", "LEL", "ppm"}, {"ChemicalObject", "applicable_lower_temperature_range", "K"},
        {"ChemicalObject", "applicable_upper_temperature_range", "R"}, {"ChemicalObject", "solid_density", "lb/ft^3"},
        {"PollutionConcentrationData", "User_MassConcentrationAtSTP", "grains/ft^3"},
        {"PollutionConcentrationData", "User_MassConcentrationActual", "pounds/ft^3"},
        {"PollutionConcentrationData", "User_MassFlow", "grains/hour"},
        {"PollutionConcentrationData", "User_VolumetricConcentration", "ppm"}, {"StreamObject", "temperature", "K"},
        {"StreamObject", "pressure", "feet_water"}, {"StreamObject", "pressure", "mb"},
        {"StreamObject", "volumeflowrateatstp_user", "m^3/min"},
        {"StreamObject", "volumeflowrateactual_user", "ft^3/sec"},
        {"StreamObject", "percentmoisturecontent", "percent"}, {"StreamObject", "percentoxygencontent", "percent"},
        {"ReductionEfficiency", "PercentVOC", "percent"}, {"ReductionEfficiency", "PercentParticulate", "percent"},
        {"ControlData", "operatinghours", "hr"}, {"InstallationObject", "InterestRate", "percent"},
        {"InstallationObject", "OperatingLaborRate", "DOLLAR/hr"},
        {"InstallationObject", "MaintenanceLaborRate", "DOLLAR/hr"},
        {"InstallationObject", "ElectricityPrice", "DOLLAR/(kilowatt-hr)"},
        {"InstallationObject", "CoolingWaterPrice", "dollar/kgallon"},
        {"InstallationObject", "WasteWaterDisposalPrice", "dollar/kgallon"},
        {"InstallationObject", "SteamPrice", "dollar/klb"}, {"InstallationObject", "DustDisposalPrice", "dollars/ton"},
        {"InstallationObject", "NaturalGasPrice", "DOLLAR/ft^3"},
    };
    for (const Written& V : Values)
    {
        const std::string SlotUnit = M.FindSlotUnit(Lower(V.Class), V.Member);
        EXPECT_TRUE(not SlotUnit.empty() and UnitsConvert(V.Unit, SlotUnit))
            << V.Class << "." << V.Member << " in \"" << SlotUnit << "\" takes no value in \"" << V.Unit << "\"";
    }
}

// The views and slot editors show every class and member option and an editor for every kind of slot: the
// model is where the workbench's tests find one of each.
// A slot row reads an ampersand in a label as the mark of its mnemonic letter: "Size & Cost" would show as an
// underlined blank before "Cost". The tree shows labels as they are, so no label carries one.
TEST(ExampleModel, NoLabelCarriesAnAmpersand)
{
    const ExampleModel& M = Model();
    ASSERT_FALSE(M.SourceFiles.empty());
    for (const std::string& File : M.SourceFiles)
    {
        const std::string Text = ReadExample(File);
        for (size_t At = Text.find("<Label,"); At != std::string::npos; At = Text.find("<Label,", At + 1))
        {
            const std::string Option = Text.substr(At, Text.find('>', At) - At);
            EXPECT_EQ(Option.find('&'), std::string::npos) << File << ": " << Option;
        }
    }
}

TEST(ExampleModel, UsesEveryOptionAndSlotTypeTheViewsHandle)
{
    const ExampleModel& M = Model();
    for (const char* Option : {"label", "icon", "order", "root", "userlevel"})
        EXPECT_TRUE(M.ClassOptions.count(Option)) << "class option " << Option;
    for (const char* Option :
         {"label", "order", "userlevel", "help", "startslotgroup", "hidden=true", "precious=true", "disabled=true",
          "objectref=copy", "objectref=link", "addfrom", "addfrom_allownew=true", "source=user",
          "source=calculation", "source=external", "minvalue", "maxvalue"})
        EXPECT_TRUE(M.MemberOptions.count(Option)) << "member option " << Option;

    std::set<std::string> Kinds;
    const std::function<std::string(const std::string&)> Kind = [&M, &Kind](const std::string& Spelling) {
        if (Spelling.rfind("list of ", 0) == 0)
            return "list of " + Kind(Spelling.substr(8));
        if (Spelling.rfind("named ", 0) == 0)
        {
            const std::string Name = Spelling.substr(6);
            if (M.Classes.count(Name))
                return std::string("object");
            if (M.OneOfTypes.count(Name))
                return std::string("one of");
            return Name;
        }
        return Spelling;
    };
    for (const std::string& Spelling : M.SlotTypeSpellings)
        Kinds.insert(Kind(Spelling));
    for (const char* Type : {"date", "time", "boolean", "one of", "float with units", "object", "list of object",
                             "list of one of", "list of string", "string", "integer", "float"})
        EXPECT_TRUE(Kinds.count(Type)) << "a slot of type " << Type;
}

// The object files load through the command-stream processor into the compiled model, the library first and
// the case after it, as the workbench opens them: each instance is of a class of the model, each member a slot of
// its class whose value reads by the slot's type and unit, each object a value names made above it, each code
// fragment compiles and runs.
TEST(ExampleModel, ObjectFilesAreCommandStreamsOfTheModelInDependencyOrder)
{
    for (const LoadedObjectFile& File : LoadObjectFiles())
    {
        EXPECT_EQ(File.Error, "") << File.Name;
        EXPECT_GT(File.NewObjects, 5) << File.Name;
    }
    EXPECT_EQ(LoadObjectFiles().size(), 2u);
}

// Reads a control-technology data file by the import's grammar: quoted strings with their escapes, words,
// numbers, comments from "#" to the line end; every token followed by at least one character.
class DataFileReader
{
public:
    explicit DataFileReader(std::string aText) : Text(std::move(aText)) {}

    std::string Token()
    {
        while (Position < Text.size() and (std::isspace(static_cast<unsigned char>(Text[Position])) or
                                           Text[Position] == '#'))
        {
            if (Text[Position] == '#')
                while (Position < Text.size() and Text[Position] != '\n')
                    Position++;
            else
                Advance();
        }
        Require(Position < Text.size());
        std::string Value;
        const char First = Text[Position];
        if (First == '"')
        {
            for (Advance(); Text.at(Position) != '"'; Advance())
            {
                const char C = Text[Position];
                if (C == '{' and std::string("n\"{}").find(Text.at(Position + 1)) != std::string::npos)
                {
                    Value += Text[Position + 1] == 'n' ? '\n' : Text[Position + 1];
                    Position += 2;
                    Require(Text.at(Position) == '}');
                }
                else
                    Value += C;
            }
            Advance();
        }
        else if (std::isalpha(static_cast<unsigned char>(First)) or First == '_')
            while (std::isalnum(static_cast<unsigned char>(Text.at(Position))) or Text[Position] == '_')
                Value += Text[Position++];
        else if (std::isdigit(static_cast<unsigned char>(First)) or std::string("+-.").find(First) != std::string::npos)
            while (std::isdigit(static_cast<unsigned char>(Text.at(Position))) or
                   std::string("+-.eE").find(Text[Position]) != std::string::npos)
                Value += Text[Position++];
        else
            Require(false);
        Require(Position < Text.size());
        return Value;
    }

    long Integer(long Min, long Max)
    {
        const std::string Word = Token();
        size_t Used = 0;
        const long Value = std::stol(Word, &Used);
        Require(Used == Word.size() and Value >= Min and Value <= Max);
        return Value;
    }

    double Real(double Min = -9.9e199, double Max = 9.9e199)
    {
        const std::string Word = Token();
        size_t Used = 0;
        const double Value = std::stod(Word, &Used);
        Require(Used == Word.size() and Value >= Min and Value <= Max);
        return Value;
    }

    bool AtEnd()
    {
        const size_t Saved = Position;
        const int SavedLine = Line;
        if (Lower(Token()) == "end")
            return true;
        Position = Saved;
        Line = SavedLine;
        return false;
    }

private:
    void Advance()
    {
        if (Text.at(Position++) == '\n')
            Line++;
    }

    void Require(bool Condition) const
    {
        if (not Condition)
            throw std::runtime_error("unexpected data at line " + std::to_string(Line));
    }

    std::string Text;
    size_t Position = 0;
    int Line = 1;
};

// The sample data file holds new chemicals and one case study whose pollutants are chemicals of the library or
// of the file, in the fields and ranges the import reads.
TEST(ExampleModel, ControlTechnologyDataFileFollowsTheImportGrammar)
{
    ASSERT_FALSE(LoadObjectFiles().empty());
    std::set<std::string> Chemicals;
    try
    {
        HVBinaryStreamParser Names = TAMGetProgram().ExecuteCodeFragment(
            "var Chemical: ChemicalObject;\n"
            "foreach Chemical in Library.ChemicalLibrary.DRO_ChemicalList do\n"
            "    __SendString (Chemical.Name);\n"
            "end foreach;\n");
        while (Names.GetSource()->IsDataAvailable())
        {
            HVString Name;
            Names >> Name;
            Chemicals.insert(Lower(Name.GetChars()));
        }
    }
    catch (const HVCancelCurrentOperationException&)
    {
        FAIL() << "the library's chemicals cannot be listed";
    }
    EXPECT_GE(Chemicals.size(), 10u);

    DataFileReader File(ReadExample("Air Pollution Control Technology Data.dat"));
    try
    {
        while (not File.AtEnd())
        {
            Chemicals.insert(Lower(File.Token()));
            if (File.Integer(0, 1) == 0)
            {
                for (int Property = 0; Property < 18; Property++)
                    File.Real();
                for (int Composition = 0; Composition < 4; Composition++)
                    File.Integer(0, 2);
            }
            else
            {
                File.Integer(0, 2);
                File.Integer(0, 1);
                File.Real();
                while (not File.AtEnd())
                {
                    File.Real();
                    File.Real(0, 100);
                }
            }
        }
        File.Token();
        File.Real(0, 8784);
        File.Integer(0, 2);
        const long StreamType = File.Integer(0, 1);
        File.Real(0, 100);
        for (int Condition = 0; Condition < 3; Condition++)
            File.Real();
        File.Integer(0, 1);
        File.Integer(0, 2);
        File.Real(0, 100);
        File.Real(0, 100);
        for (int Answer = 0; Answer < 7; Answer++)
            File.Integer(0, 2);
        File.Integer(0, 65);
        File.Real(0, 100);
        File.Integer(1900, 2100);
        const std::set<std::string> Periods = {
            "January", "February", "March", "First Quarter", "April", "May", "June", "Second Quarter", "July",
            "August", "September", "Third Quarter", "October", "November", "December", "Fourth Quarter"};
        EXPECT_TRUE(Periods.count(File.Token()));
        for (int Cost = 0; Cost < 8; Cost++)
            File.Real();
        File.Integer(0, StreamType == 0 ? 3 : 2);
        int Pollutants = 0;
        while (not File.AtEnd())
        {
            const std::string Pollutant = File.Token();
            EXPECT_TRUE(Chemicals.count(Lower(Pollutant))) << Pollutant << " is no chemical of the library";
            File.Real();
            Pollutants++;
        }
        EXPECT_GT(Pollutants, 0);
    }
    catch (const std::exception& E)
    {
        ADD_FAILURE() << E.what();
    }
}

// The wizards' Help buttons look topics up in the help text file; the Help menu opens the user's guide at an
// element id; the framework's user's guide answers the topics its dialogs carry.
TEST(ExampleModel, HelpFilesHoldTheTopicsTheWorkbenchAsksFor)
{
    std::vector<std::string> Markers;
    std::istringstream HelpText(ReadExample("DRO Help Text.dat"));
    for (std::string Line; std::getline(HelpText, Line);)
        if (Line.rfind("[[[[[>>>>>", 0) == 0)
            Markers.push_back(Line);
    for (const char* Topic :
         {"ControlStreamWizard_WarningPage", "ControlStreamWizard_CaseStudyPropertiesPage",
          "ControlStreamWizard_StreamPropertiesPage", "ControlStreamWizard_PollutantConcentrationMethodPage",
          "ControlStreamWizard_PollutantConcentrationDataPage", "ControlStreamWizard_CostParametersPage",
          "ControlStreamWizard_FinishedPage", "AddPollutantWizard_PollutantNamePage",
          "AddPollutantWizard_VOCRequiredProperties1Page", "AddPollutantWizard_VOCOptionalPropertiesPage",
          "AddPollutantWizard_VOCRequiredProperties2Page", "AddPollutantWizard_ParticulatePropertiesPage",
          "AddPollutantWizard_FinishedPage"})
        EXPECT_TRUE(std::any_of(Markers.begin(), Markers.end(),
                                [Topic](const std::string& Line) { return Line.find(Topic) != std::string::npos; }))
            << "help text topic " << Topic;

    const auto HasId = [](const std::string& Document, const std::string& Id) {
        return Document.find("id='" + Id + "'") != std::string::npos or
               Document.find("id=\"" + Id + "\"") != std::string::npos;
    };
    const std::string Guide = ReadExample("DRO User Guide.yam");
    for (const char* Topic :
         {"Estimating_Emission_Rates", "Help_for_Summarizing_Emissions", "Apply_Control_Technologies",
          "Check_for_Applicable_Regulations", "Check_for_Applicable_Pollution_Prevention_Opportunities",
          "Check_for_Applicable_Suggestions", "User_Specified_Analysis", "CreatingAdHocReports",
          "Appendix_A_-_TIPS_ON_USING_UNITS", "Estimating_Chem_Props", "Tips_on_Using_the_DRO_Wizards",
          "Appendix_C_End_User_Extendibility"})
        EXPECT_TRUE(HasId(Guide, Topic)) << "user's guide topic " << Topic;

    const std::string FrameworkGuide = ReadExample("Documentation/TAMGUI Users Guide.xml");
    for (const char* Topic :
         {"About-Box", "Accessing-Help", "Application-Options-Physical-Units", "Document-Display-Control",
          "Document-Title-Bar", "Dropdown-List-Control", "HVF-Application-Main-Window",
          "Multiple-Page-Dialog-Boxes", "Resizable-Dialog-Boxes", "Setting-Application-Options",
          "Spreadsheet-Control", "Users-Guide-Reader", "Workspace"})
        EXPECT_TRUE(HasId(FrameworkGuide, Topic)) << "framework guide topic " << Topic;
}
// The user's guides and the global declarations are shown as report documents; one that is not valid would show
// as raw text. The framework's guide may use the entities its help dialog declares.
TEST(ExampleModel, ShippedDocumentsAreValidReportXML)
{
    for (const char* File : {"DRO User Guide.yam", "Globals.dat", "Documentation/TAMGUI Users Guide.xml"})
    {
        HVXML_DocumentTypeDefinition DTD = HVRPT_GetReportDocumentTypeDefinition();
        for (const char* Entity : {"app_version", "app_build", "app_name", "app_short_description",
                                   "app_long_description"})
            DTD.DeclareInternalEntity(Entity, "TAMGUI");
        try
        {
            const std::string Activity = std::string("reading ") + File;
            HVXML_Reader Reader(HVString(ReadExample(File).c_str()), HVString(Activity.c_str()));
            Reader.SetDocumentTypeDefinition(DTD);
            Reader.Read();
        }
        catch (const HVException& E)
        {
            ADD_FAILURE() << File << ": " << E.GetTitle().GetChars() << "\n" << E.GetMessage().GetChars();
        }
    }
}

// The analyses of the Analysis menu: their actions and the reports they write.
const struct
{
    const char* Action;
    const char* File;
} Analyses[] = {{"MenuAction27", "Emission Rates"},
                {"SummarizeEmissions_DirectlyOutOfEmissionUnits", "Uncontrolled Emissions"},
                {"SummarizeEmissions_FromStack", "Stack Emissions"},
                {"MenuAction32", "Control Technology Analysis"},
                {"MenuAction4", "Applicable Regulations"},
                {"MenuAction33", "Pollution Prevention"},
                {"MenuAction39", "Suggestions"}};

// The figures in the table cells of a report: each run of digits with the separators and point among them.
std::vector<std::string> TableFigures(const std::string& Report)
{
    static const std::regex Cell("<tablecell>([^<]*)</tablecell>");
    static const std::regex Figure("[0-9][0-9,.]*");
    std::vector<std::string> Figures;
    for (std::sregex_iterator C(Report.begin(), Report.end(), Cell), End; C != End; ++C)
    {
        const std::string Text = (*C)[1];
        for (std::sregex_iterator F(Text.begin(), Text.end(), Figure); F != End; ++F)
            Figures.push_back(F->str());
    }
    return Figures;
}

// Makes Folder a new empty folder under the temporary one, named Stem and the process id, and has the model write
// its reports there.
static void UseFreshReportFolder(const char* Stem, std::string& Folder)
{
    char Temp[MAX_PATH];
    GetTempPathA(MAX_PATH, Temp);
    Folder = std::string(Temp) + Stem + std::to_string(GetCurrentProcessId());
    RemoveFolder(Folder + "\\");
    ASSERT_TRUE(CreateDirectoryA(Folder.c_str(), nullptr));
    TAMSetReportFolder(HVString(Folder.c_str()));
}

// The analyses of the Analysis menu, run on the sample case as the workbench runs them, write the figures of their
// tables alike: a figure of four digits or more has its thousands grouped, as the amounts in dollars beside it
// have; the text the analysis report renders to shows them so.
TEST(ExampleModel, TheAnalysesWriteTheirTableFiguresWithTheThousandsGrouped)
{
    ASSERT_EQ(LoadObjectFiles().size(), 2u);
    ASSERT_EQ(LoadObjectFiles()[1].Error, "");
    std::string Folder;
    ASSERT_NO_FATAL_FAILURE(UseFreshReportFolder("tam_example_reports_", Folder));

    std::vector<std::string> Grouped;
    for (const auto& Analysis : Analyses)
    {
        try
        {
            TAMGetProgram().ExecuteAction(Analysis.Action);
        }
        catch (const TAMCompilerErrorException& E)
        {
            ADD_FAILURE() << Analysis.Action << ": " << ErrorReport(E);
            continue;
        }
        catch (const HVException& E)
        {
            ADD_FAILURE() << Analysis.Action << ": " << E.GetTitle().GetChars() << "\n" << E.GetMessage().GetChars();
            continue;
        }
        for (const std::string& Figure : TableFigures(ReadFile(Folder + "\\" + Analysis.File + ".yam")))
        {
            const std::string Whole = Figure.substr(0, Figure.find('.'));
            EXPECT_FALSE(std::regex_search(Whole, std::regex("[0-9]{4}"))) << Analysis.File << ": " << Figure;
            if (Figure.find(',') != std::string::npos and std::string(Analysis.Action) == "MenuAction32")
                Grouped.push_back(Figure);
        }
    }
    TAMSetReportFolder(HVString());

    // The case's kiln dust: tons removed a year and dollars, with their separators.
    ASSERT_GE(Grouped.size(), 3u);
    const std::string Report = Folder + "\\Control Technology Analysis";
    HVFO_ExportDocumentToText(HVRPT_ReadReportFile(HVFileName(HVString((Report + ".yam").c_str())),
                                                   HVRPT_FormattingStylesheetOptions()),
                              HVFileName(HVString((Report + ".txt").c_str())));
    const std::string Text = ReadFile(Report + ".txt");
    for (const std::string& Figure : Grouped)
        EXPECT_NE(Text.find(Figure), std::string::npos) << Figure << "\n" << Text;
    RemoveFolder(Folder + "\\");
}

// The words of a report laid out on pages of the size as the page images lay them out that the pages do not show
// whole, each with its page; the report's name and why when it cannot be read.
std::vector<std::string> WordsCutOffOnPaper(const std::string& Report, const HVPoint2DDouble& PageSize)
{
    try
    {
        HVFO_DocumentRenderer Renderer(HVRPT_ReadReportFile(HVFileName(HVString(Report.c_str())),
                                                            HVRPT_FormattingStylesheetOptions()));
        RepaginateAsPageImages(Renderer, PageSize);
        std::vector<std::string> CutOff = WordsCutOff(Renderer);
        if (Report.find("Chemical Library") != std::string::npos)
            // The vapour pressures of benzene, acetone and n-hexane, the last column of the widest table.
            for (const char* Figure : {"74.66", "184.2", "120.6"})
                if (not ShowsWord(Renderer, Figure))
                    CutOff.push_back(std::string(Figure) + " (on no page)");
        return CutOff;
    }
    catch (const HVException& E)
    {
        return {Report + ": " + E.GetTitle().GetChars() + "\n" + E.GetMessage().GetChars()};
    }
}

// Every report of the example, those of the Reports menu and of the analyses as the model writes them and the
// documents it ships, on A4 and on A5 paper: the pages show every word whole, the values of the widest tables
// included, however narrow the paper.
TEST(ExampleModel, EveryReportOnPaperShowsEveryWordWhole)
{
    ASSERT_EQ(LoadObjectFiles().size(), 2u);
    ASSERT_EQ(LoadObjectFiles()[1].Error, "");
    std::string Folder;
    ASSERT_NO_FATAL_FAILURE(UseFreshReportFolder("tam_example_paper_", Folder));
    std::vector<std::string> Reports;
    try
    {
        // The Reports menu runs each report of the library's list so.
        TAMGetProgram().ExecuteCodeFragment(HVString("foreach Report in Library.Get_All_Library_Reports do\n"
                                                     "    Report.CreateReport;\n"
                                                     "end foreach;\n"));
        for (const auto& Analysis : Analyses)
        {
            TAMGetProgram().ExecuteAction(Analysis.Action);
            Reports.push_back(Folder + "\\" + Analysis.File + ".yam");
        }
    }
    catch (const TAMCompilerErrorException& E)
    {
        ADD_FAILURE() << ErrorReport(E);
    }
    TAMSetReportFolder(HVString());
    for (const char* Library : {"Emission Inventory", "Control Technology Options", "Chemical Library",
                                "Cost Parameters"})
        Reports.push_back(Folder + "\\" + Library + ".yam");
    Reports.push_back(ExamplePath("DRO User Guide.yam"));
    for (const HVPoint2DDouble& Paper : PaperSizes)
        for (const std::string& Report : Reports)
            EXPECT_EQ(WordsCutOffOnPaper(Report, Paper), std::vector<std::string>()) << Report << " " << Paper.X;
    RemoveFolder(Folder + "\\");
}
}  // namespace

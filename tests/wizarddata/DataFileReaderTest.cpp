// The control-technology data file's reader: the sample file's records as read, the grammar's edges, the line ends
// of every system, every error with its message and line, and the sample file cut short at every byte.
#include "tests/wizarddata/ExampleModelSupport.h"

#include "workbench/TAMGUI_DataFileReader.h"

#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_Numeric.h"
#include "lib/core/HV_Win32.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The chemicals a model knows: a library, and those the file added before the case study asks for them.
class RecordingSink : public TAMGUI_DataFileRecordSink
{
public:
    void AddPollutant(const PollutantParametersType& Pollutant) override
    {
        Pollutants.push_back(Pollutant);
        Known.insert(Pollutant.Name.GetChars());
    }
    bool HasChemical(const HVString& ChemicalName) override { return Known.count(ChemicalName.GetChars()) > 0; }
    void BuildCaseStudy(const CaseStudyParametersType& C) override
    {
        CaseStudies.push_back(C);
    }

    std::vector<PollutantParametersType> Pollutants;
    std::vector<CaseStudyParametersType> CaseStudies;
    std::set<std::string> Known{"Toluene", "Fly ash", "A", "B", "END", "end", ""};
};

const char* const FileName = "Data.dat";

RecordingSink Read(const std::string& Text)
{
    TAMGUI_Wizards_InputFileParser Parser(HVString(Text.c_str(), static_cast<int>(Text.size())), HVFileName(FileName));
    RecordingSink Sink;
    ReadControlTechnologyDataFile(Parser, Sink);
    return Sink;
}

// The message of the error that reading Text raises, or a note that none was raised.
std::string ErrorOf(const std::string& Text)
{
    try
    {
        Read(Text);
    }
    catch (const HVException& E)
    {
        return std::string(E.GetTitle().GetChars()) + "|" + E.GetMessage().GetChars();
    }
    return "no error";
}

// Text with its first From replaced by To.
std::string Replaced(std::string Text, const std::string& From, const std::string& To)
{
    const size_t Place = Text.find(From);
    EXPECT_NE(Place, std::string::npos) << From;
    return Place == std::string::npos ? Text : Text.replace(Place, From.size(), To);
}

// Text with every line feed made LineEnd.
std::string WithLineEnds(const std::string& Text, const std::string& LineEnd)
{
    std::string Result;
    for (const char Ch : Text)
        Result += Ch == '\n' ? LineEnd : std::string(1, Ch);
    return Result;
}

std::string AtLine(int Line)
{
    return "\n\nThis error occurred at line " + std::to_string(Line) + " of file " +
           HVFileName(FileName).GetAbsoluteName().GetChars();
}

// A control-stream record, line by line, with the fields a test changes.
std::string ControlStream(const std::string& DutyCycle = "2", const std::string& StreamType = "0",
                          const std::string& Method = "3", const std::string& Pollutants = "\"Toluene\" 5\n")
{
    return "\"Case\"\n"                 // 1
           "8000\n"                     // 2
           + DutyCycle + "\n"           // 3
           + StreamType + "\n"          // 4
           "95\n"                       // 5
           "298 1 20000\n"              // 6
           "1 0 20 1.5\n"               // 7
           "0 0 0 0 0 0 0\n"            // 8
           "13\n"                       // 9
           "7 1997 \"Fourth Quarter\"\n" // 10
           "1 2 3 4 5 6 7 8\n"          // 11
           + Method + "\n"              // 12
           + Pollutants + "END\n";
}

TEST(DataFileReader, TheSampleFileGivesItsChemicalsAndItsCaseStudy)
{
    TAMGUI_Wizards_InputFileParser Parser(HVFileName(ExamplePath("Air Pollution Control Technology Data.dat").c_str()));
    RecordingSink Sink;
    ReadControlTechnologyDataFile(Parser, Sink);

    ASSERT_EQ(Sink.Pollutants.size(), 2u);
    const PollutantParametersType& Styrene = Sink.Pollutants[0];
    EXPECT_EQ(Styrene.Name, HVString("Styrene"));
    EXPECT_EQ(Styrene.Category, 0);
    EXPECT_EQ(Styrene.MolecularWeight, 104.15);
    EXPECT_EQ(Styrene.AntoineB, 1507.434);
    EXPECT_EQ(Styrene.HenrysLawConstant, 0.37);
    EXPECT_EQ(Styrene.DiffusionCoefficientLiquidInWater, 0.80e-5);
    EXPECT_EQ(Styrene.ApplicableUpperTemperature, 373.0);
    EXPECT_EQ(Styrene.Polyelemental, 0);
    EXPECT_EQ(Styrene.VaporPressureUnits, HVString("psi"));
    EXPECT_EQ(Styrene.HenrysLawConstantUnits, HVString("gmmole/l atm"));
    EXPECT_TRUE(HVIsUndefinedDouble(Styrene.SolidDensity));
    EXPECT_EQ(Styrene.WaterSoluble, ThreeStateNotSpecified);

    const PollutantParametersType& Glass = Sink.Pollutants[1];
    EXPECT_EQ(Glass.Name, HVString("Glass fiber dust"));
    EXPECT_EQ(Glass.Category, 1);
    EXPECT_EQ(Glass.WaterSoluble, 0);
    EXPECT_EQ(Glass.ParticlePhase, 0);
    EXPECT_EQ(Glass.SolidDensity, 156.0);
    ASSERT_EQ(Glass.ParticleSizeDistribution.CountElements(), 5);
    EXPECT_EQ(Glass.ParticleSizeDistribution.GetFirst().AerodynamicDiameter, 2.0);
    EXPECT_EQ(Glass.ParticleSizeDistribution.GetLast().PercentMassAbove, 10.0);
    EXPECT_TRUE(HVIsUndefinedDouble(Glass.MolecularWeight));

    ASSERT_EQ(Sink.CaseStudies.size(), 1u);
    const CaseStudyParametersType& C = Sink.CaseStudies[0];
    EXPECT_EQ(C.CaseStudyTitle, HVString("Reinforced plastics molding exhaust"));
    EXPECT_EQ(C.HoursOfOperationPerYear, 6000.0);
    EXPECT_EQ(C.DutyCycle, 1);
    EXPECT_EQ(C.VolumetricFlowRate, 30000.0);
    EXPECT_EQ(C.TemperatureUnits, HVString("K"));
    EXPECT_EQ(C.PressureUnits, HVString("atm"));
    EXPECT_EQ(C.VolumetricFlowRateUnits, HVString("ft^3/min"));
    EXPECT_EQ(C.CostYear, 2023);
    EXPECT_EQ(C.CostMonthOrQuarter, HVString("Fourth Quarter"));
    EXPECT_EQ(C.MaintenanceLaborCost, 31.35);
    EXPECT_EQ(C.NaturalGasCost, 0.0045);
    EXPECT_EQ(C.PollutantConcentrationSpecificationMethod, 2);
    EXPECT_EQ(C.MassFlowRateUnits, HVString("pounds/hour"));
    EXPECT_EQ(C.STPMassConcentrationUnits, HVString("pounds/ft^3"));
    ASSERT_EQ(C.VOCPollutantFlows.CountElements(), 2);
    EXPECT_EQ(C.VOCPollutantFlows.GetLast().ChemicalName, HVString("Toluene"));
    EXPECT_EQ(C.VOCPollutantFlows.GetLast().Value, 12.0);
    EXPECT_TRUE(C.PMPollutantFlows.IsEmpty());
}

// A file that holds nothing, and a name that stands for a device, are refused by name before anything is read:
// the system would say only that an empty file is "invalid", and a device would read as nothing or wait.
TEST(DataFileReader, AnEmptyFileAndADeviceAreRefusedByName)
{
    char Folder[MAX_PATH];
    GetTempPathA(MAX_PATH, Folder);
    const std::string Empty = std::string(Folder) + "empty-data-" + std::to_string(GetCurrentProcessId()) + ".dat";
    CloseHandle(CreateFileA(Empty.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const struct
    {
        std::string Name;
        const char* Title;
        std::string Message;
    } Cases[] = {{Empty, "File is empty", "The file " + Empty + " is empty."},
                 {"NUL.dat", "Name of a device", "The name NUL.dat stands for the device NUL, not for a file"}};
    for (const auto& Case : Cases)
    {
        try
        {
            TAMGUI_Wizards_InputFileParser Parser{HVFileName(Case.Name.c_str())};
            ADD_FAILURE() << Case.Name << " was read";
        }
        catch (const HVException& E)
        {
            EXPECT_EQ(E.GetTitle(), Case.Title);
            EXPECT_TRUE(E.GetMessage().StartsWith(Case.Message.c_str())) << E.GetMessage().GetChars();
        }
    }
    DeleteFileA(Empty.c_str());
}

TEST(DataFileReader, GrammarEdges)
{
    // No chemicals, one case study; "end" ends a list as END does.
    RecordingSink Sink = Read("END\n" + ControlStream());
    EXPECT_TRUE(Sink.Pollutants.empty());
    ASSERT_EQ(Sink.CaseStudies.size(), 1u);
    EXPECT_EQ(Sink.CaseStudies[0].DustType, 13);
    EXPECT_EQ(Sink.CaseStudies[0].VOCPollutantFlows.CountElements(), 1);
    EXPECT_EQ(Read("end\n" + ControlStream("2", "0", "3", "\"A\" 1 \"B\" 2\n")).CaseStudies[0]
                  .VOCPollutantFlows.CountElements(),
              2);

    // A comment line between any two tokens; white space and comments may follow the last END.
    Sink = Read("# new chemicals: none\nEND # done\n" + ControlStream("1", "0", "3", "# first\n\"A\"\n# its value\n7\n") +
                "\n  # the end\n\t\n# really");
    EXPECT_EQ(Sink.CaseStudies[0].DutyCycle, 1);
    EXPECT_EQ(Sink.CaseStudies[0].VOCPollutantFlows.GetFirst().Value, 7.0);
    // The end of the file ends the last END as it ends any token.
    const std::string WithoutLastLineFeed = "END\n" + ControlStream().substr(0, ControlStream().size() - 1);
    EXPECT_EQ(Read(WithoutLastLineFeed).CaseStudies[0].VOCPollutantFlows.GetFirst().ChemicalName, HVString("Toluene"));
    EXPECT_EQ(Read("END\n" + ControlStream() + "# a last comment, without a line feed").CaseStudies.size(), 1u);

    // Method 3 is for VOC streams; a particulate stream's pairs go to its own list.
    EXPECT_EQ(Read("END\n" + ControlStream("2", "0", "3")).CaseStudies[0].PollutantConcentrationSpecificationMethod, 3);
    Sink = Read("END\n" + ControlStream("2", "1", "2", "\"Fly ash\" 3\n"));
    EXPECT_EQ(Sink.CaseStudies[0].PMPollutantFlows.CountElements(), 1);
    EXPECT_TRUE(Sink.CaseStudies[0].VOCPollutantFlows.IsEmpty());

    // A quoted END is a name, not the end of a list; so is an empty quoted name.
    Sink = Read("\"END\" 1 0 0 1.5 4 50 END\n\"\" 1 0 0 2 END\nEND\n" +
                ControlStream("2", "0", "3", "\"END\" 1 \"end\" 2 \"\" 3\n"));
    ASSERT_EQ(Sink.Pollutants.size(), 2u);
    EXPECT_EQ(Sink.Pollutants[0].Name, HVString("END"));
    EXPECT_EQ(Sink.Pollutants[1].Name, HVString(""));
    EXPECT_EQ(Sink.CaseStudies[0].VOCPollutantFlows.CountElements(), 3);
    EXPECT_EQ(Sink.CaseStudies[0].VOCPollutantFlows.GetFirst().ChemicalName, HVString("END"));

    // A particulate's points in file order, not sorted.
    Sink = Read("\"Dust\" 1 2 1 150 10 20 1 90 END END\n" + ControlStream());
    EXPECT_EQ(Sink.Pollutants[0].ParticleSizeDistribution.GetFirst().AerodynamicDiameter, 10.0);
    EXPECT_EQ(Sink.Pollutants[0].ParticlePhase, 1);

    // The largest numbers a Float holds; a pollutant's property far below them is left undefined.
    Sink = Read("\"Dust\" 1 2 1 -1e150 3.4e38 20 END END\n" + Replaced(ControlStream(), "298", "-3.4e38"));
    EXPECT_EQ(Sink.Pollutants[0].SolidDensity, -1e150);
    EXPECT_EQ(Sink.Pollutants[0].ParticleSizeDistribution.GetFirst().AerodynamicDiameter, 3.4e38);
    EXPECT_EQ(Sink.CaseStudies[0].Temperature, -3.4e38);

    // The case study may name a chemical that the file itself added before it.
    Sink = Read("\"Solvent Q\" 1 0 0 2 END\nEND\n" + ControlStream("2", "1", "2", "\"Solvent Q\" 4\n"));
    EXPECT_EQ(Sink.CaseStudies[0].PMPollutantFlows.GetFirst().ChemicalName, HVString("Solvent Q"));
}

TEST(DataFileReader, LineEndsOfEverySystemReadAlike)
{
    const HVString Whole =
        HVReadFileContents(HVFileName(ExamplePath("Air Pollution Control Technology Data.dat").c_str()));
    const std::string Sample(Whole.GetChars(), static_cast<size_t>(Whole.GetLength()));
    // A title over two lines, to see the line end the value keeps.
    const std::string Text = Replaced(Sample, "Reinforced plastics", "Reinforced\nplastics");
    for (const char* LineEnd : {"\n", "\r\n", "\r"})
    {
        const RecordingSink Sink = Read(WithLineEnds(Text, LineEnd));
        ASSERT_EQ(Sink.Pollutants.size(), 2u) << LineEnd;
        EXPECT_EQ(Sink.Pollutants[1].ParticleSizeDistribution.CountElements(), 5);
        ASSERT_EQ(Sink.CaseStudies.size(), 1u);
        EXPECT_EQ(Sink.CaseStudies[0].CaseStudyTitle, HVString("Reinforced\nplastics molding exhaust"));
        EXPECT_EQ(Sink.CaseStudies[0].VOCPollutantFlows.GetLast().Value, 12.0);
    }
}

TEST(DataFileReader, QuotedStringsAndTheirEscapes)
{
    const struct
    {
        const char* Quoted;
        const char* Value;
    } Cases[] = {
        {"\"two{n}lines\"", "two\nlines"},
        {"\"say {\"}hi{\"}\"", "say \"hi\""},
        {"\"{{}x{}}\"", "{x}"},
        // Any other character after the bracket keeps it, and the closing bracket is an ordinary character.
        {"\"{a}\"", "{a}"},
        {"\"a{b\"", "a{b"},
        {"\"#not a comment\"", "#not a comment"},
    };
    for (const auto& Case : Cases)
    {
        TAMGUI_Wizards_InputFileParser Parser(HVString(Case.Quoted) + "\n", HVFileName(FileName));
        EXPECT_EQ(Parser.ReadString(), HVString(Case.Value)) << Case.Quoted;
    }
}

TEST(DataFileReader, ErrorsSayWhatAndWhere)
{
    const struct
    {
        std::string Text;
        std::string Error;
    } Cases[] = {
        {"END\n" + ControlStream("3"),
         "Error reading file|The integer 3 is out of range.  The value must be between 0 and 2" + AtLine(4)},
        {"END\n" + ControlStream("2", "1", "3"),
         "Error reading file|The integer 3 is out of range.  The value must be between 0 and 2" + AtLine(13)},
        {"END\n\"Case\"\n8785\n",
         "Error reading file|The floating point value 8785 is out of range.  The value must be between 0 and 8784" +
             AtLine(3)},
        {"\"Dust\" 1 0 0 1.5\n 2 101 END\n",
         "Error reading file|The floating point value 101 is out of range.  The value must be between 0 and 100" +
             AtLine(2)},
        {"END\n\"Case\"\n8e0e\n",
         "Cannot recognize number|The text '8e0e' cannot be recognized as a floating-point number." + AtLine(3)},
        {"END\n\"Case\"\n8000\nContinuous\n",
         "Cannot recognize number|The text 'Continuous' cannot be recognized as an integer." + AtLine(4)},
        {"END\n\"Case\"\n@\n", "Error reading file|Unrecognized character @" + AtLine(3)},
        {std::string("END\n\"Case\"\n\x01\n"), "Error reading file|Unrecognized character with code 1" + AtLine(3)},
        {"END\n\"two{n\"", "Error reading file|Closing curley bracket } expected." + AtLine(2)},
        {"END\n\"open", "Error reading file|Unexpected end of file" + AtLine(2)},
        {"END\n# only a comment", "Error reading file|Unexpected end of file" + AtLine(2)},
        {"", "Error reading file|Unexpected end of file" + AtLine(1)},
        {"END\n\"Case\"\n8000", "Error reading file|Unexpected end of file" + AtLine(3)},
        // Nothing but white space and comments may follow the last END, which would otherwise end a file cut
        // short or joined to another unseen.
        {"END\n" + ControlStream() + "\n# more\ngarbage @@@",
         "Error reading file|Unexpected text after the end of the control-stream record: only white space and "
         "comments may follow its final END" + AtLine(18)},
        {"END\n" + ControlStream() + "END\n", "Error reading file|Unexpected text after the end of the control-stream "
                                             "record: only white space and comments may follow its final END" +
                                                 AtLine(16)},
        {"END\n" + ControlStream() + std::string("\0", 1),
         "Error reading file|Unexpected text after the end of the control-stream record: only white space and "
         "comments may follow its final END" + AtLine(16)},
        // Numbers that no Float of the model can hold; a pollutant's property may still be left undefined.
        {"END\n" + Replaced(ControlStream(), "298", "1e39"),
         "Error reading file|The floating point value 1E39 is out of range.  The value must be between "
         "-3.40282E38 and 3.40282E38" + AtLine(7)},
        {"END\n" + Replaced(ControlStream(), "1 2 3 4", "1 2 3 -4e38"),
         "Error reading file|The floating point value -4E38 is out of range.  The value must be between "
         "-3.40282E38 and 3.40282E38" + AtLine(12)},
        {"END\n" + ControlStream("2", "0", "3", "\"Toluene\"\n1e40\n"),
         "Error reading file|The floating point value 1E40 is out of range.  The value must be between "
         "-3.40282E38 and 3.40282E38" + AtLine(15)},
        {"END\n" + Replaced(ControlStream(), "298", "-1e-50"),
         "Error reading file|The floating point value -1E-50 is out of range.  A value other than 0 must be at least "
         "1.4013E-45 in size" + AtLine(7)},
        {"\"Dust\" 1 0 0 1.5\n 1e39 50 END\n",
         "Error reading file|The floating point value 1E39 is out of range.  The value must be between "
         "-3.40282E38 and 3.40282E38" + AtLine(2)},
        {"\"Solvent\" 0\n 50 -1e39\n",
         "Error reading file|The floating point value -1E39 is out of range.  The value must be between "
         "-3.40282E38 and 3.40282E38, or below -9.89E99 for an undefined value" + AtLine(2)},
        {"\"Solvent\" 0\n -1e300\n",
         "Error reading file|The floating point value -1E300 is out of range.  The value must be between "
         "-9.9E199 and 9.9E199" + AtLine(2)},
        // Texts that cannot stand where the model's command streams write them.
        {"\"Dust}\" 1 0 0 1.5 END\n",
         "Text cannot be used|The pollutant name cannot be used: its curly brackets { } do not pair up.  Please "
         "change it and try again." + AtLine(1)},
        {"END\n" + Replaced(ControlStream(), "\"Case\"", "\"Case {x\""),
         "Text cannot be used|The case study title cannot be used: its curly brackets { } do not pair up.  Please "
         "change it and try again." + AtLine(2)},
        {"END\n" + Replaced(ControlStream(), "Fourth Quarter", "Fourth's"),
         "Text cannot be used|The cost month or quarter cannot be used: it holds a single quote '.  Please change "
         "it and try again." + AtLine(11)},
        {"END\n" + ControlStream("2", "0", "3", "\"Toluene\" 5\n\"two{n}lines\" 1\n"),
         "Text cannot be used|The chemical name cannot be used: it holds a line break.  Please change it and try "
         "again." + AtLine(15)},
        // A chemical that the model does not know.
        {"END\n" + ControlStream("2", "0", "3", "\"Toluene\" 5\n\"Unobtainium\" 1\n"),
         "Error reading file|Unknown chemical \"Unobtainium\": the model's chemical libraries have no chemical of "
         "this name" + AtLine(15)},
    };
    // Every line end counts as one, whichever system's it is.
    for (const auto& Case : Cases)
        for (const char* LineEnd : {"\n", "\r\n", "\r"})
            EXPECT_EQ(ErrorOf(WithLineEnds(Case.Text, LineEnd)), Case.Error) << Case.Text;
}

TEST(DataFileReader, TheSampleFileCutShortAtAnyByteFailsWithAnErrorUntilItsLastEND)
{
    const HVString Whole = HVReadFileContents(HVFileName(ExamplePath("Air Pollution Control Technology Data.dat").c_str()));
    const std::string Text(Whole.GetChars(), static_cast<size_t>(Whole.GetLength()));
    EXPECT_EQ(Read(Text).CaseStudies.size(), 1u);
    const size_t EndOfLastEND = Text.rfind("END") + 3;
    for (size_t Length = 0; Length < Text.size(); Length++)
    {
        const std::string Error = ErrorOf(Text.substr(0, Length));
        if (Length >= EndOfLastEND)
        {
            EXPECT_EQ(Error, "no error") << Length;
            continue;
        }
        // One place, the last line there is, for every cut.
        const size_t Place = Error.find("This error occurred at line ");
        ASSERT_NE(Place, std::string::npos) << Length << ": " << Error;
        EXPECT_EQ(Error.find("This error occurred", Place + 1), std::string::npos) << Error;
    }
}

} // namespace

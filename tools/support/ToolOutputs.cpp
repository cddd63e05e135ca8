/*
 * Every check here comes down to one comparison of an output with an input, which throws at the
 * first match and otherwise returns silently. A caller therefore runs the checks before it opens
 * or removes the output.
 */
#include "tools/support/ToolOutputs.h"

#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_Program.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"

#include <set>
#include <string>

void HVTOOL_RefuseOutputOverInput(const HVFileName& Output, const HVFileName& Input, const HVString& What,
                                  HVFileSetChange Change)
{
    if (not HVAreSameFile(Output, Input))
        return;
    const HVString Same = " is the same file as " + What + " " + Input.GetName();
    if (Change == HVFileSetChange::Write)
        throw HVException("Output is an input", "The output file " + Output.GetName() + Same +
                                                    ": writing it would replace what is being read.");
    throw HVException("Output is an input", "The file " + Output.GetName() +
                                                ", which the output would remove as left over from an earlier one," +
                                                Same + ": removing it would lose what is being read.");
}

// Source files are found through the program's declarations, so this belongs after the compile;
// before it, there may be no declarations to take file names from.
void HVTOOL_RefuseOutputOverProgram(const HVFileName& Output)
{
    TAMProgram& Program = TAMGetProgram();
    HVTOOL_RefuseOutputOverInput(Output, HVFileName(Program.GetProgramListFileName()), "the program list");
    std::set<std::string> SourceFiles;
    for (auto Entry = Program.GetDeclarationIterator(); Entry.IsValid(); Entry.Advance())
    {
        const HVString& Source = Entry->Value->GetFileName();
        // A file with many declarations comes up once for each of them; insert reports true only
        // for a name not seen yet, so the file comparison runs once per spelling.
        if (SourceFiles.insert(std::string(Source.GetChars(), static_cast<size_t>(Source.GetLength()))).second)
            HVTOOL_RefuseOutputOverInput(Output, HVFileName(Source), "the source file");
    }
}

void HVTOOL_Inputs::Add(const HVFileName& File, const HVString& What)
{
    Files.push_back(Input{File, What});
}

void HVTOOL_Inputs::RefuseOutput(const HVFileName& Output, HVFileSetChange Change) const
{
    for (const Input& Each : Files)
        HVTOOL_RefuseOutputOverInput(Output, Each.File, Each.What, Change);
}

HVFileSetCheck HVTOOL_Inputs::GetFileSetCheck() const
{
    // Files is read when the check is called, so inputs added after the check was handed out count
    // too.
    return [this](const HVFileName& File, HVFileSetChange Change) { RefuseOutput(File, Change); };
}

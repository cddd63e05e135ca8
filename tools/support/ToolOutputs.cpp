#include "tools/support/ToolOutputs.h"

#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_Program.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"

#include <set>
#include <string>

void HVTOOL_RefuseOutputOverInput(const HVFileName& Output, const HVFileName& Input, const HVString& What)
{
    if (HVAreSameFile(Output, Input))
        throw HVException("Output is an input", "The output file " + Output.GetName() + " is the same file as " +
                                                    What + " " + Input.GetName() +
                                                    ": writing it would replace what is being read.");
}

void HVTOOL_RefuseOutputOverProgram(const HVFileName& Output)
{
    TAMProgram& Program = TAMGetProgram();
    HVTOOL_RefuseOutputOverInput(Output, HVFileName(Program.GetProgramListFileName()), "the program list");
    std::set<std::string> SourceFiles;
    for (auto Entry = Program.GetDeclarationIterator(); Entry.IsValid(); Entry.Advance())
    {
        const HVString& Source = Entry->Value->GetFileName();
        if (SourceFiles.insert(std::string(Source.GetChars(), static_cast<size_t>(Source.GetLength()))).second)
            HVTOOL_RefuseOutputOverInput(Output, HVFileName(Source), "the source file");
    }
}

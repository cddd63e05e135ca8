// The example model of the source tree, compiled once for the test program and started as the workbench starts it
// (InitializeGUI loads its library), so that generated command streams are processed by the language against the
// classes they are written for, and the objects they make can be asked about through code fragments.
#pragma once

#include "workbench/TAMGUI_CommandStreamText.h"

#include "language/compiler/TAM_Program.h"
#include "language/compiler/TAM_RuntimeLibrary.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Report.h"

#include "lib/core/HV_BinaryStream.h"
#include "lib/core/HV_CancelCurrentOperationException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

inline std::string ExamplePath(const std::string& FileName)
{
    const char* Root = std::getenv("WORKBENCH_SOURCE_DIR");
    return std::string(Root ? Root : "..") + "/examples/" + FileName;
}

// What failed code fragments showed, title and message.
inline std::vector<std::string>& ShownFragmentErrors()
{
    static std::vector<std::string> Shown;
    return Shown;
}

inline void RecordFragmentError(const HVString& Title, const HVString& Message)
{
    ShownFragmentErrors().push_back(std::string(Title.GetChars()) + ": " + Message.GetChars());
}

// Compiles the model and runs InitializeGUI the first time; later calls find it loaded.
inline void LoadExampleModel()
{
    static bool Loaded = false;
    if (Loaded)
        return;
    TAMLoadUnitsDatabase();
    TAMInitRuntimeLibrary();
    TAMRegisterUserOptionHooks();
    TAMReportStageCallback(3);
    TAMSetCodeFragmentErrorCallback(TAMCodeFragmentErrorCallback(&RecordFragmentError));
    TAMProgram& Program = TAMGetProgram();
    Program.SetProgramListFile(HVString(ExamplePath("tamgui.gam").c_str()));
    Program.CompileProgram();
    Program.ExecuteAction("InitializeGUI");
    Loaded = true;
}

// The strings a fragment sends; a fragment that fails fails the test with its error.
inline std::vector<std::string> AskModel(const std::string& Fragment)
{
    std::vector<std::string> Answers;
    try
    {
        HVBinaryStreamParser Results = TAMGetProgram().ExecuteCodeFragment(Fragment.c_str());
        HVList<HVString> Sent = TAMGUI_ReadAllSentStrings(Results);
        for (HVReadOnlyIterator<HVString> Text = Sent.GetReadOnlyIterator(); Text.IsValid(); Text.Advance())
            Answers.push_back(Text->GetChars());
    }
    catch (const HVCancelCurrentOperationException&)
    {
        ADD_FAILURE() << "the fragment failed: "
                      << (ShownFragmentErrors().empty() ? std::string() : ShownFragmentErrors().back()) << "\n"
                      << Fragment;
    }
    return Answers;
}

// A test of the loaded example model.
class ExampleModelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LoadExampleModel(); }
};

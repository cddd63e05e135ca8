/*
 * Writes state files as the command streams of all registered instances, and records each command
 * file it is asked to run instead of running it. The record is one static list shared by the whole
 * test program, so a test that counts entries has to clear or allow for earlier ones.
 */
#include "tests/language/fakes/TAM_FakeHostServices.h"

#include "tests/language/fakes/TAM_FakeCompiler.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_SlotMember.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_TextOutputFile.h"

// ---- State files: written as the program writes instances; read files are kept for the test ---------------------

void FakeProgramServices::SaveStateToFile(const HVFileName& Name)
{
    HVStringStream State;
    const HVArray<InstanceVMT*> Instances = InstanceVMT::GetRegisteredInstances();
    for (int Index = 0; Index < Instances.GetLength(); ++Index)
        Instances[Index]->WriteCommandStream(State);
    HVWriteFileContents(State, Name);
}

std::vector<FakeCommandFileRun>& FakeGetCommandFileRuns()
{
    static std::vector<FakeCommandFileRun> Runs;
    return Runs;
}

void FakeProgramServices::ProcessCommandsFromFile(const HVFileName& Name, bool ShowProgress)
{
    // An unreadable file raises error 118 before anything is recorded.
    if (!HVIsFileReadable(Name))
        TAMRaiseCompilerError(118, TAMNoLine, TAMNoColumn, Name.GetName(), "input");
    FakeGetCommandFileRuns().push_back({Name.GetName(), ShowProgress, HVReadFileContents(Name)});
}

// The Windows entry point of every application built on the framework. A static library's entry point is not
// taken by the linker unless asked for: programs link it with workbench_application (lib/framework/CMakeLists.txt).
#include "lib/core/HV_MemoryManager.h"
#include "lib/framework/HVF_Application.h"

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE /*PreviousInstance*/, LPSTR /*CommandLine*/, int ShowCode)
{
    HVMemorySetLimitFromEnvironment();
    // The command line is read from the system by the command-line parser at stage 0.
    return HVFRunApplication(Instance, ShowCode);
}

/*
 * Holds the services installed for the process and defines the default behaviour of each
 * operation: a lookup finds nothing, a request for an exception class fails an assertion, and a
 * state file operation throws.
 */
#include "language/runtime/TAM_ProgramServices.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_InstalledService.h"

namespace
{
HVInstalledService<TAMProgramServices> InstalledServices;

// Never returns. Activity fills the gap in the message: "load" with the name a.txt gives "No
// program can load the file a.txt."
[[noreturn]] void RefuseStateFile(const char* Activity, const HVFileName& Name)
{
    throw HVException("State files are not available",
                      HVString("No program can ") + Activity + " the file " + Name.GetName() + ".");
}
}

TAMProgramServices::~TAMProgramServices() = default;

IdentifierInfo* TAMProgramServices::LookupDeclaration(const HVString&, int, int)
{
    return nullptr;
}

TAMClassInfo* TAMProgramServices::GetExceptionClass()
{
    // The null below reaches a caller only if HVAssertText returns.
    HVAssertText(false, "ExceptionClass != NULL");
    return nullptr;
}

TAMClassInfo* TAMProgramServices::GetUndefinedValueExceptionClass()
{
    HVAssertText(false, "UndefinedValueExceptionClass != NULL");
    return nullptr;
}

void TAMProgramServices::SaveStateToFile(const HVFileName& Name)
{
    RefuseStateFile("save its state to", Name);
}

void TAMProgramServices::ProcessCommandsFromFile(const HVFileName& Name, bool)
{
    RefuseStateFile("load", Name);
}

TAMProgramServices* TAMInstallProgramServices(TAMProgramServices* Installed)
{
    // Hands back the previous services, which the caller needs to keep in order to reinstall them
    // later.
    return InstalledServices.Install(Installed);
}

TAMProgramServices& TAMGetProgramServices()
{
    return InstalledServices.Get();
}

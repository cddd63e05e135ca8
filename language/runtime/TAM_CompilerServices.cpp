/*
 * Keeps the installed TAMCompilerServices object and supplies the base behaviour for services that
 * a compiler does not override. TAMInstallCompilerServices has to store a compiler's object before
 * TAMGetCompilerServices can hand it out.
 */
#include "language/runtime/TAM_CompilerServices.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_InstalledService.h"

namespace
{
HVInstalledService<TAMCompilerServices> InstalledServices;
}

TAMCompilerServices::~TAMCompilerServices() = default;

bool TAMCompilerServices::IsUndefinedText(const HVString&)
{
    HVAssertText(false, "a compiler reads slot texts");
    return false;
}

EXENode* TAMCompilerServices::CompileSlotSource(const HVString&, TAMClassInfo*, const TAMType&)
{
    HVAssertText(false, "a compiler compiles slot sources");
    // There is no node to return, so execution that gets past the assertion ends in an exception.
    throw HVException("No compiler", "This program has no compiler for slot sources.");
}

TAMCompilerServices* TAMInstallCompilerServices(TAMCompilerServices* Installed)
{
    return InstalledServices.Install(Installed);
}

TAMCompilerServices& TAMGetCompilerServices()
{
    return InstalledServices.Get();
}

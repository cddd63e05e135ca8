#include "language/runtime/TAM_CompilerServices.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"

namespace
{
TAMCompilerServices* InstalledServices = nullptr;

TAMCompilerServices& DefaultServices()
{
    static TAMCompilerServices Default;
    return Default;
}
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
    throw HVException("No compiler", "This program has no compiler for slot sources.");
}

TAMCompilerServices* TAMInstallCompilerServices(TAMCompilerServices* Services)
{
    TAMCompilerServices* Previous = InstalledServices;
    InstalledServices = Services;
    return Previous;
}

TAMCompilerServices& TAMGetCompilerServices()
{
    return InstalledServices ? *InstalledServices : DefaultServices();
}

// What the runtime core and the compiler's name lookup need of the program that holds the declarations: the
// global names, the run-time library's exception classes, and the state files. The program object sits above
// them and installs itself as these services when it is made; tests install doubles of their own. Until a program
// is installed the defaults stand for an empty program (see each operation).
#pragma once

class HVFileName;
class HVString;
class IdentifierInfo;
class TAMClassInfo;

class TAMProgramServices
{
public:
    virtual ~TAMProgramServices();

    // The identifier information of the global declaration named Name (any letter case), compiled first when it
    // is not and recorded as a dependency of the declaration being compiled; null when nothing of that name is
    // declared (the default). Line and Column are where the name is used.
    virtual IdentifierInfo* LookupDeclaration(const HVString& Name, int Line, int Column);

    // The run-time library's classes "Exception" and "UndefinedValueException": errors caught in TAM code become
    // their instances. The default has none and fails the assertion "ExceptionClass != NULL" or
    // "UndefinedValueExceptionClass != NULL".
    virtual TAMClassInfo* GetExceptionClass();
    virtual TAMClassInfo* GetUndefinedValueExceptionClass();

    // The built-ins SaveStateToFile and LoadStateFromFile: write every object and global variable to the file, or
    // run the command stream of the file. Without a program that can, each raises an HVException saying so.
    virtual void SaveStateToFile(const HVFileName& Name);
    virtual void ProcessCommandsFromFile(const HVFileName& Name, bool ShowProgress);
};

// Installs Services (not owned; null puts the default back) and returns the services in use before, so that the
// installer can put them back.
TAMProgramServices* TAMInstallProgramServices(TAMProgramServices* Services);
// The installed services, or the default.
TAMProgramServices& TAMGetProgramServices();

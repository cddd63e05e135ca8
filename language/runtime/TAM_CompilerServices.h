// What the runtime core needs of the compiler: the scanner's reading of a slot text, and the compilation of an
// instance's own slot source. The compiler sits above the runtime; every program that links it has the
// compiler's services installed before it starts (language/compiler/TAM_InstalledCompilerServices.cpp), and
// tests may install doubles. Until services are installed the defaults stand for a program without a compiler:
// each fails an assertion (see each operation).
#pragma once

class EXENode;
class HVString;
class TAMClassInfo;
class TAMType;

class TAMCompilerServices
{
public:
    virtual ~TAMCompilerServices();

    // The text is the undefined value: its first token, after blanks and comments, is "?" (see TAMIsUndefinedText).
    // The default fails the assertion "a compiler reads slot texts" and answers false.
    virtual bool IsUndefinedText(const HVString& Text);
    // Source compiled as the body of a slot of SlotType for instances of ContainingClass: member names resolve
    // against the class, "self" and the result lie where a slot's evaluation puts them. Returns the code, which
    // the caller owns. A compile error propagates and leaves the code-node stack as it was. The default fails the
    // assertion "a compiler compiles slot sources" and raises an HVException saying that no compiler is there.
    virtual EXENode* CompileSlotSource(const HVString& Source, TAMClassInfo* ContainingClass, const TAMType& SlotType);
};

// Installs Services (not owned; null puts the default back) and returns the services in use before, so that the
// installer can put them back.
TAMCompilerServices* TAMInstallCompilerServices(TAMCompilerServices* Services);
// The installed services, or the default.
TAMCompilerServices& TAMGetCompilerServices();

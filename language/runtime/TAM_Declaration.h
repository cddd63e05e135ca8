// A top-level declaration of the program as running code and the class model see it: classes and members point
// back to the declarations that made them, code nodes and the stack-frame record to the declaration whose code
// runs. The compiler's declarations (DecNode) are these; the runtime only reads them.
#pragma once

#include "lib/core/HV_String.h"

class IdentifierInfo;

class TAMDeclaration
{
public:
    virtual ~TAMDeclaration() = default;

    // The key: lower-cased; for a member body the class name, a period and the member name.
    virtual const HVString& GetName() const = 0;
    // The name as the declaration's header spells it.
    virtual const HVString& GetDeclaredName() const = 0;
    // The source file the text came from, or "RESOURCE:" and a resource name.
    virtual const HVString& GetFileName() const = 0;
    // The lines of the file before the declaration's first line.
    virtual long GetLine() const = 0;
    virtual const HVString& GetSource() const = 0;
    // The identifier information of its last successful compilation; asserts that there is one.
    virtual IdentifierInfo* GetIdInfo() const = 0;
    // A member slot, member function or member procedure; asserts that it has been compiled.
    virtual bool IsClassMember() const = 0;
    // The body as the user wrote it (see DecNode::GetBodyText); asserts that it has been compiled.
    virtual HVString GetBodyText() const = 0;
};

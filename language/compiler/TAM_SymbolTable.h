// The compiler's symbol table. The runtime's compile context holds one; the symbol-table module defines its
// scopes and lookups. Declared here with the operations through which the runtime compiles an instance's own
// source for a slot.
#pragma once

#include "language/runtime/TAM_Type.h"
#include "lib/core/HV_String.h"

class IdentifierInfo;

class SymbolTable
{
public:
    SymbolTable();
    ~SymbolTable();
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    // The class against which unqualified member names resolve; Void for none.
    void SetEnclosingClassType(const TAMType& ClassType);
    // Pushes a subprogram scope and raises the frame nest level.
    void EnterSubprogramScope();
    // Lowers the current subprogram scope's frame offset by NumBytes and returns the new offset, with the scope's
    // nest level in NestLevel: the first allocation of a new scope lies at BP - NumBytes.
    long AllocateVariable(long NumBytes, long& NestLevel);
    // Declares a name in the top scope, which takes Info; a duplicate raises error 37.
    void AddIdentifier(const HVString& Name, IdentifierInfo* Info);
    // Where and as what the scope's return statements store their value.
    void SetReturnLocation(long Offset, long NestLevel);
    void SetReturnType(const TAMType& ReturnType);
    void LeaveScope();
};

// The compiler's symbol table. The runtime's compile context holds one; the symbol-table module defines its
// scopes and lookups.
#pragma once

class SymbolTable
{
public:
    SymbolTable();
    ~SymbolTable();
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;
};

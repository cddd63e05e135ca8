// The built-in routines: the routines that TAM programs call without declaring them and that are not written in
// TAM. Each is inline identifier information whose code generator pushes the one code node of a call (the
// call's argument values become the node's children). The global routines live in one table, which the symbol
// table searches last; the members of String, List and Date are entered into those types' member tables. The
// rest of the language's library is TAM source, the run-time library resource the program object reads.
#pragma once

#include "lib/core/HV_List.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

class IdentifierInfo;
class TAMType;

class RTLibSymbolManager
{
public:
    RTLibSymbolManager() = default;
    RTLibSymbolManager(const RTLibSymbolManager&) = delete;
    RTLibSymbolManager& operator=(const RTLibSymbolManager&) = delete;
    // Deletes every routine it holds.
    virtual ~RTLibSymbolManager();

    // Enters a global routine under its lower-cased name and takes it; an earlier routine of that name is
    // replaced without being deleted.
    void AddRoutine(const HVString& Name, IdentifierInfo* Routine);
    // Enters a member routine into Type's member table (error 37 when the name is there already) and takes it.
    void AddMemberRoutine(const TAMType& Type, const HVString& Name, IdentifierInfo* Routine);
    // The global routine of that name (any letter case), or null.
    IdentifierInfo* LookupRoutine(const HVString& Name) const;
    // Creates and enters the 51 global and 11 member routines, in the order of the language's table.
    void FillRuntimeLibrary();

private:
    HVMap<HVString, IdentifierInfo*> Routines{101};
    // Kept only so that they can be deleted: the type member tables do not own them.
    HVList<IdentifierInfo*> MemberRoutines;
};

// The one table of the process: empty until TAMInitRuntimeLibrary, full from then to exit.
RTLibSymbolManager& TAMGetRuntimeLibrarySymbols();

// Fills the table and registers the slot caching level's system hook; start-up calls it once, before any program
// is compiled. Later calls do nothing.
void TAMInitRuntimeLibrary();

// The built-in routine of that name (any letter case), or null: the last step of every name lookup.
IdentifierInfo* TAMLookupBuiltinRoutine(const HVString& Name);

// The system-hook key of the slot caching level: 0 no caching, 1 no caching of exceptions, 2 full caching.
constexpr long TAMSlotCachingLevelHookKey = 3;
// -1 queries; 0, 1 and 2 set the level; any other value is refused and changes nothing. Returns the level.
long TAMSlotCachingLevelHook(long Value);

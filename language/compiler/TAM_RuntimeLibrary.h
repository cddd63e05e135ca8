// The built-in routine table of the compiler and the hook callbacks it registers when it is filled at start-up.
// Declared here with the hook the runtime's TAMSystemHook built-in reaches and the lookup the symbol table ends
// with; the run-time library module implements them.
#pragma once

class HVString;
class IdentifierInfo;

// The built-in routine of that name (any letter case), or null.
IdentifierInfo* TAMLookupBuiltinRoutine(const HVString& Name);

// The system-hook key of the slot caching level: 0 no caching, 1 no caching of exceptions, 2 full caching.
constexpr long TAMSlotCachingLevelHookKey = 3;
// -1 queries; 0, 1 and 2 set the level; anything else is refused. Returns the level.
long TAMSlotCachingLevelHook(long Value);

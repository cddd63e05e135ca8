// The built-in function TAMSystemHook (Id, Value): Integer, through which TAM code (in practice the run-time
// library) reads and sets settings that live in the host or in the runtime, by the numeric id under which their
// callback is registered (TAM_SystemHooks): 2 the user level, 3 the slot caching level, 564 the report level,
// 23983 the warning level, 3320395 the report display method. Value -1 queries; other values ask for a setting.
#pragma once

#include "language/runtime/TAM_EXENode.h"

// Children: the hook id, the value (Integers). Pushes what the id's callback returns for the value. An id without
// a callback is noted in the debug log ("Hook not defined, ID = " and the id) and yields 0; nothing is raised.
class TAMSystemHookEXENode : public TwoChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

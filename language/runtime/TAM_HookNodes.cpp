/*
 * Answers a setting request by running the callback found under a numeric id.
 */
#include "language/runtime/TAM_HookNodes.h"

#include "language/runtime/TAM_SystemHooks.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_TextStreamFormatter.h"

#include <cstdint>

HVTextStreamFormatter& TAMSystemHookEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "TAMSystemHook";
}

void TAMSystemHookEXENode::Execute()
{
    Child0->Execute();
    Child1->Execute();
    // The value was pushed last, so it comes off first: for TAMSystemHook (2, -1) this pops -1,
    // then the id 2.
    const long Value = TAMPop<int32_t>();
    const long Id = TAMPop<int32_t>();
    const TAMSystemHookCallback Callback = TAMFindSystemHook(Id);
    if (!Callback)
    {
        HVDebugLog << "Hook not defined, ID = " << Id << "\n";
        TAMPush<int32_t>(0);
        return;
    }
    TAMPush(static_cast<int32_t>(Callback(Value)));
}

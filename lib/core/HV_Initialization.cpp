/*
 * Runs numbered stages over a fixed table of callbacks, with one registry behind the two free
 * functions. Registration fills the table, and performing a stage checks the order, marks the
 * stage and walks the table.
 */
#include "lib/core/HV_Initialization.h"

#include "lib/core/HV_Debug.h"

namespace {

// Constant-initialised: usable from any static initialiser, whatever the link order.
HVInitializationStageRegistry TheRegistry;

} // namespace

int HVInitializationStageRegistry::RegisterCallback(HVInitializationCallback Callback)
{
    HVAssert(NumCallbacks < MaxNumCallbacks);
    if (NumCallbacks >= MaxNumCallbacks)
        return -1;
    Callbacks[NumCallbacks] = Callback;
    return NumCallbacks++;
}

int HVInitializationStageRegistry::PerformStage(int Stage)
{
    HVAssert(Stage >= 0);
    HVAssert(Stage <= stDeinitializeDefinition);
    if (Stage < 0 || Stage > stDeinitializeDefinition)
        return 0;
    for (int i = 0; i < Stage; ++i)
        HVAssert(StagePerformed [i]);
    for (int i = Stage; i <= stDeinitializeDefinition; ++i)
        HVAssert(not StagePerformed [i]);
    StagePerformed[Stage] = true;
    int NumCalled = 0;
    // NumCallbacks is read again on each pass, so a callback registered during a stage is still
    // called in that stage.
    for (; NumCalled < NumCallbacks; ++NumCalled)
        Callbacks[NumCalled](static_cast<unsigned>(Stage));
    return NumCalled;
}

int HVRegisterInitializationCallback(HVInitializationCallback Callback)
{
    return TheRegistry.RegisterCallback(Callback);
}

int HVPerformInitializationStage(int Stage)
{
    return TheRegistry.PerformStage(Stage);
}

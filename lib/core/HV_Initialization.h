// Start-up and shut-down work ordered by thirteen numbered stages, 0 to 12. Modules register a callback, usually
// from a static initialiser; the application performs the stages in order and every callback sees every stage.
#pragma once

enum HVInitializationStageNumber
{
    stDeinitializeDefinition = 12   // the last stage
};

// Called with each stage number in turn; acts on the stages it cares about.
using HVInitializationCallback = void (*)(unsigned Stage);

// The callbacks and the stages done so far. Its constructor is a constant expression, so the one registry of the
// process is built at compile time, before any static initialiser registers with it. Tests make their own.
class HVInitializationStageRegistry
{
public:
    static constexpr int MaxNumCallbacks = 64;
    static constexpr int NumStages = stDeinitializeDefinition + 1;

    // Appends the callback and returns its index.
    int RegisterCallback(HVInitializationCallback Callback);
    // Performs one stage: all earlier stages must be done, this one and the later ones not. Calls every callback
    // in registration order and returns how many were called. An exception from a callback passes to the caller;
    // the stage counts as performed.
    int PerformStage(int Stage);

private:
    HVInitializationCallback Callbacks[MaxNumCallbacks] = {};
    int NumCallbacks = 0;
    bool StagePerformed[NumStages] = {};
};

// The process-wide registry.
int HVRegisterInitializationCallback(HVInitializationCallback Callback);
int HVPerformInitializationStage(int Stage);

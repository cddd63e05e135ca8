// The record of stack frames: the declarations, lines and instances that the last language error passed through
// on its way out. Every raise empties it; every block node that the error leaves appends itself, so after an
// error it lists the activations from the innermost outward. There is one record; the program object offers its
// operations, and the stack-frame built-ins read it for TAM code's own error reports.
#pragma once

#include "language/runtime/TAM_Class.h"
#include "lib/core/HV_Array.h"

#include <cstdint>
#include <vector>

class TAMDeclaration;

class StackFrameRecord
{
public:
    StackFrameRecord();

    // Empties the record, unless logging is deactivated.
    void ClearStackFrames();
    // Appends a frame, unless logging is deactivated, Declaration is null or the newest frame already names
    // Declaration (nested blocks of one declaration, or a routine calling itself, give one frame). For a class
    // member the frame keeps the instance whose object pointer lies just below the member's frame, LevelsNested
    // display links up from BP. Asserts "LevelsNested >= 0".
    void RecordStackFrame(long Line, TAMDeclaration* Declaration, long LevelsNested);

    // While deactivated (the calls nest), frames are neither recorded nor cleared.
    void DeactivateStackFrameLogging();
    // Asserts "StackFrameLoggingDeactive".
    void ReactivateStackFrameLogging();

    long GetNumStackFrames() const { return NumStackFrames; }
    // Frame Index, 0 the innermost; asserts "Index < NumStackFrames". Instance is the default (classless)
    // instance for a frame that is not a class member's.
    void GetStackFrame(long Index, long& Line, TAMDeclaration*& Declaration, InstanceVMT*& Instance) const;
    // The instance of every frame that keeps one, once per frame: what the record holds alive.
    std::vector<InstanceVMT*> GetInstances() const;

private:
    struct Frame
    {
        long Line = 0;
        TAMDeclaration* Declaration = nullptr;
        TAMObjectHandle Instance;
    };

    uint16_t StackFrameLoggingDeactive = 0;
    long NumStackFrames = 0;
    HVAutosizeArray<Frame> Frames;
};

// The one record of the process, which every raise clears and every block node fills.
StackFrameRecord& TAMGetStackFrameRecord();

// The steps of a command-line tool's run, named for what the tool says when one of them runs out of memory: "not
// enough memory to read report "big.yam"" tells the user which of the things asked for could not be done.
#pragma once

#include "lib/core/HV_MemoryManager.h"
#include "lib/core/HV_String.h"

#include <cstdio>
#include <new>

// A request for memory that failed in a named step of a tool's run.
class HVTOOL_OutOfMemory : public std::bad_alloc
{
public:
    explicit HVTOOL_OutOfMemory(const HVString& aStep) : Step(aStep) {}

    // What the tool was doing, as a phrase that follows "to": "read report "big.yam"".
    const HVString& GetStep() const { return Step; }

private:
    HVString Step;
};

// Runs Body as the step Step and returns what it returns. A failed request for memory in it leaves as
// HVTOOL_OutOfMemory naming the innermost step, once all that the step had made is given back.
template <class Body>
decltype(auto) HVTOOL_RunStep(const HVString& Step, Body&& Run)
{
    try
    {
        return Run();
    }
    catch (const HVTOOL_OutOfMemory&)
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        throw HVTOOL_OutOfMemory(Step);
    }
}

// Writes Prefix, ": not enough memory to " and the failed step (only ": not enough memory" outside any step) as one
// line to Stream. It asks for no memory: the memory may still be short.
void HVTOOL_WriteOutOfMemory(std::FILE* Stream, const char* Prefix, const std::bad_alloc& Failure);

// Runs a tool's whole run, Body, whose steps name themselves; a failed request for memory outside them (reading the
// command line, making what the steps share) is the step "start". It ends the tool as a failed step does: the line on
// Stream (see HVTOOL_WriteOutOfMemory) and exit code 1. The environment's memory limit holds from here on.
template <class Body>
int HVTOOL_RunTool(std::FILE* Stream, const char* Prefix, Body&& Run)
{
    HVMemorySetLimitFromEnvironment();
    try
    {
        return HVTOOL_RunStep("start", Run);
    }
    catch (const std::bad_alloc& Failure)
    {
        HVTOOL_WriteOutOfMemory(Stream, Prefix, Failure);
        return 1;
    }
}

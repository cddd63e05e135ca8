// Stand-ins for the parts of the language that the runtime core's tests need before those parts exist: the
// program object, classes, instances and object handles, the symbol table and the command-stream tokenizer.
// Each behaves as the real one does in the few ways the runtime relies on.
#pragma once

#include "language/runtime/TAM_Class.h"
#include "lib/core/HV_String.h"

// A class of the fake program, named Name, created on first request and kept for the run.
TAMClassInfo* FakeGetClass(const HVString& Name);
// The text of a String slot set through TAMObjectHandle::SetStringSlot; empty when never set.
HVString FakeGetStringSlot(const TAMObjectHandle& Object, const HVString& SlotName);
// Instances alive now (created and not yet released by their last handle).
int FakeCountLiveInstances();

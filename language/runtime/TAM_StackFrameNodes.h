// The built-ins with which TAM code (the run-time library's error reporting) reads the program's record of
// stack frames. Each query pops an Integer index counted from 1 (1 is the innermost frame); an index outside the
// record yields the empty text, 0, or (for the instance) leaves the result as it was, never an error. Text
// results live in the node's own string backing object, whose pointer is pushed.
#pragma once

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_VirtualMachine.h"

#include <cstdint>

class TAMDeclaration;

// One recorded frame.
struct TAMStackFrame
{
    long Line = 0;
    TAMDeclaration* Declaration = nullptr;
    InstanceVMT* Instance = nullptr;
};

class GetNumberStackFramesEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// A text about the frame the child's index names.
class TAMStackFrameTextEXENode : public OneChildEXENode
{
public:
    void Execute() override;

private:
    virtual HVString GetFrameText(const TAMStackFrame& Frame) = 0;

    StringBackingTAMObjectClass Result;
};

// An Integer about the frame the child's index names.
class TAMStackFrameIntegerEXENode : public OneChildEXENode
{
public:
    void Execute() override;

private:
    virtual int32_t GetFrameValue(const TAMStackFrame& Frame) = 0;
};

// The declaration's name.
class GetStackFrameDeclarationNameEXENode : public TAMStackFrameTextEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

private:
    HVString GetFrameText(const TAMStackFrame& Frame) override;
};

// The label of the class member the declaration implements, when the frame's instance is a defined object;
// otherwise empty.
class GetStackFrameDeclarationDescriptionEXENode : public TAMStackFrameTextEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

private:
    HVString GetFrameText(const TAMStackFrame& Frame) override;
};

// The declaration's file name.
class GetStackFrameFileNameEXENode : public TAMStackFrameTextEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

private:
    HVString GetFrameText(const TAMStackFrame& Frame) override;
};

// The declaration's category as the run-time library numbers it (DeclarationCatagoryType): 0 action (and any
// other kind), 1 procedure, 2 function, 3 member procedure, 4 member function, 5 slot.
class __GetStackFrameDeclarationCategoryEXENode : public TAMStackFrameIntegerEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

private:
    int32_t GetFrameValue(const TAMStackFrame& Frame) override;
};

// The line within the declaration.
class GetStackFrameDeclarationLineNumberEXENode : public TAMStackFrameIntegerEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

private:
    int32_t GetFrameValue(const TAMStackFrame& Frame) override;
};

// The same line counted in the declaration's file.
class GetStackFrameFileLineNumberEXENode : public TAMStackFrameIntegerEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

private:
    int32_t GetFrameValue(const TAMStackFrame& Frame) override;
};

// The body of the run-time library's "function GetStackFrameInstance (StackFrameIndex: integer): Object": makes
// the object in that function's result slot (below its one Integer parameter, below BP) refer to the frame's
// instance. Pushes nothing. The compiler lets it run only in a frame whose Object result lies at ResultOffset.
class __GetStackFrameInstanceEXENode : public OneChildEXENode
{
public:
    static constexpr long ResultOffset = -(4 + TAMPointerCellSize);

    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// Helpers of the runtime tests: building code trees by hand on the node stack and running them on a fresh value
// stack, and catching language errors by number.
#pragma once

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_DataNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_StringStream.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Pushes a new node built from the arguments (its constructor pops its children) and returns it.
template <class Node, class... Args>
EXENode* Make(Args&&... Arguments)
{
    return EXENodeStack.Push(new Node(std::forward<Args>(Arguments)...));
}

inline EXENode* Int(int32_t Value) { return Make<IntegerConstantEXENode>(Value); }
inline EXENode* Flt(float Value) { return Make<FloatConstantEXENode>(Value); }
inline EXENode* Bool(bool Value) { return Make<BooleanConstantEXENode>(Value ? 1 : 0); }
inline EXENode* Str(const char* Text) { return Make<StringConstantEXENode>(HVString(Text)); }

// Every test starts from an empty node stack and the outermost frame of a fresh value stack, and checks that the
// node stack is empty again at the end.
class RuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EXENodeStack.DeleteAll();
        TAMResetValueStack();
        Base = SP;
    }
    void TearDown() override
    {
        EXPECT_EQ(EXENodeStack.GetMark(), 0);
        EXENodeStack.DeleteAll();
    }

    // Pops the tree on top of the node stack and runs it.
    void Run()
    {
        std::unique_ptr<EXENode> Tree(EXENodeStack.Pop());
        Tree->Execute();
    }
    // Runs the tree and pops its one result of type T, checking that nothing else was left on the stack.
    template <class T>
    T RunFor()
    {
        Run();
        const T Value = TAMPop<T>();
        EXPECT_EQ(SP, Base);
        return Value;
    }
    // The code of the language error that running the tree raises; 0 when none.
    long RunForError(HVString* Argument = nullptr)
    {
        try
        {
            Run();
        }
        catch (const TAMCompilerErrorException& E)
        {
            if (Argument)
                *Argument = E.GetTitle();
            return E.GetErrorCode();
        }
        return 0;
    }

    TAMByte* Base = nullptr;
};

// The code of the language error Action raises; 0 when none. The title goes to Title when asked for.
inline long ErrorCodeOf(const std::function<void()>& Action, HVString* Title = nullptr)
{
    try
    {
        Action();
    }
    catch (const TAMCompilerErrorException& E)
    {
        if (Title)
            *Title = E.GetTitle();
        return E.GetErrorCode();
    }
    return 0;
}

// The dump text of a node of that class built with Arguments over NumChildren placeholder children.
template <class Node, class... Args>
HVString DumpOfNode(int NumChildren, Args&&... Arguments)
{
    for (int Index = 0; Index < NumChildren; ++Index)
        EXENodeStack.Push(new NoOpEXENode);
    std::unique_ptr<EXENode> Built(new Node(std::forward<Args>(Arguments)...));
    HVStringStream Text;
    Built->Dump(Text);
    return Text;
}

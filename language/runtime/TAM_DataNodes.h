// The leaf and data-moving code nodes: constants, loads of variables and of their addresses, assignment, the
// write statement's output, fused float operations of unit conversions, and nodes that reshape the top of the
// value stack. The type classes choose among them; a variable's address category chooses the Absolute,
// Relative or Nested form.
#pragma once

#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_StackValues.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_FormatSpecification.h"
#include "lib/core/HV_ScopeGuard.h"

#include <cstdint>
#include <type_traits>

class TAMTemporaryEXENode;

// ---- Constants ---------------------------------------------------------------------------------------------------

template <class V>
class TAMConstantEXENode : public EXENode
{
public:
    explicit TAMConstantEXENode(const typename V::Type& aValue) : Value(aValue) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override
    {
        F << V::TypeWord << " Constant ";
        V::Write(F, Value);
        return F;
    }
    void Execute() override { TAMPush(Value); }
    const typename V::Type& GetValue() const { return Value; }

private:
    typename V::Type Value;
};

using IntegerConstantEXENode = TAMConstantEXENode<TAMIntegerValue>;
using FloatConstantEXENode = TAMConstantEXENode<TAMFloatValue>;
using BooleanConstantEXENode = TAMConstantEXENode<TAMBooleanValue>;
using TimeConstantEXENode = TAMConstantEXENode<TAMTimeValue>;
using DateConstantEXENode = TAMConstantEXENode<TAMDateValue>;

// Pushes a pointer to its own string backing object; the nodes that receive it only read it.
class StringConstantEXENode : public EXENode
{
public:
    explicit StringConstantEXENode(const HVString& Text) : Backing(Text) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override { TAMPush<BackingTAMObjectClass*>(&Backing); }
    HVString GetText() const { return Backing.Text; }
    BackingTAMObjectClass* GetBacking() { return &Backing; }

private:
    StringBackingTAMObjectClass Backing;
};

// Freezes a computed backing value: pops the pointer on top of the value stack and keeps a clone.
class BackingConstantEXENode final : public EXENode
{
public:
    explicit BackingConstantEXENode(bool Deep);
    ~BackingConstantEXENode() override;
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override { TAMPush(Backing); }
    const BackingTAMObjectClass* GetHeldBacking() const override { return Backing; }

private:
    BackingTAMObjectClass* Backing;
};

class PushCurrentTAMTimeEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

class PushCurrentTAMDateEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// ---- Address loads -------------------------------------------------------------------------------------------

class LoadAbsoluteAddressEXENode : public EXENode
{
public:
    explicit LoadAbsoluteAddressEXENode(void* anAddress) : Address(static_cast<TAMByte*>(anAddress)) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override { TAMPush(Address); }
    TAMByte* GetAddress() const { return Address; }

private:
    TAMByte* Address;
};

class LoadRelativeAddressEXENode : public EXENode
{
public:
    explicit LoadRelativeAddressEXENode(long anOffset) : Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override { TAMPush(BP + Offset); }
    long GetOffset() const { return Offset; }

private:
    long Offset;
};

class LoadNestedAddressEXENode : public EXENode
{
public:
    LoadNestedAddressEXENode(long aLevels, long anOffset) : Levels(aLevels), Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override { TAMPush(TAMGetNestBP(Levels) + Offset); }

private:
    long Levels;
    long Offset;
};

// ---- Value loads: the value of the kind's size at the address the form gives --------------------------------

template <class V>
class TAMLoadAbsoluteEXENode : public EXENode
{
public:
    explicit TAMLoadAbsoluteEXENode(void* anAddress) : Address(anAddress) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override
    {
        return F << "Load " << V::TypeWord << " Absolute";
    }
    void Execute() override { TAMPush(TAMReadAt<typename V::Type>(Address)); }
    void* GetAddress() const { return Address; }

private:
    void* Address;
};

template <class V>
class TAMLoadRelativeEXENode : public EXENode
{
public:
    explicit TAMLoadRelativeEXENode(long anOffset) : Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override
    {
        return F << "Load " << V::TypeWord << " Relative, BP+" << Offset;
    }
    void Execute() override { TAMPush(TAMReadAt<typename V::Type>(BP + Offset)); }
    long GetOffset() const { return Offset; }

private:
    long Offset;
};

template <class V>
class TAMLoadNestedEXENode : public EXENode
{
public:
    TAMLoadNestedEXENode(long aLevels, long anOffset) : Levels(aLevels), Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override
    {
        return F << "Load " << V::TypeWord << " Nested, BP[-" << Levels << "]+" << Offset;
    }
    void Execute() override { TAMPush(TAMReadAt<typename V::Type>(TAMGetNestBP(Levels) + Offset)); }

private:
    long Levels;
    long Offset;
};

using IntegerLoadAbsoluteEXENode = TAMLoadAbsoluteEXENode<TAMIntegerValue>;
using IntegerLoadRelativeEXENode = TAMLoadRelativeEXENode<TAMIntegerValue>;
using IntegerLoadNestedEXENode = TAMLoadNestedEXENode<TAMIntegerValue>;
using FloatLoadAbsoluteEXENode = TAMLoadAbsoluteEXENode<TAMFloatValue>;
using FloatLoadRelativeEXENode = TAMLoadRelativeEXENode<TAMFloatValue>;
using FloatLoadNestedEXENode = TAMLoadNestedEXENode<TAMFloatValue>;
using BooleanLoadAbsoluteEXENode = TAMLoadAbsoluteEXENode<TAMBooleanValue>;
using BooleanLoadRelativeEXENode = TAMLoadRelativeEXENode<TAMBooleanValue>;
using BooleanLoadNestedEXENode = TAMLoadNestedEXENode<TAMBooleanValue>;
using TimeLoadAbsoluteEXENode = TAMLoadAbsoluteEXENode<TAMTimeValue>;
using TimeLoadRelativeEXENode = TAMLoadRelativeEXENode<TAMTimeValue>;
using TimeLoadNestedEXENode = TAMLoadNestedEXENode<TAMTimeValue>;
using DateLoadAbsoluteEXENode = TAMLoadAbsoluteEXENode<TAMDateValue>;
using DateLoadRelativeEXENode = TAMLoadRelativeEXENode<TAMDateValue>;
using DateLoadNestedEXENode = TAMLoadNestedEXENode<TAMDateValue>;
// A backing load pushes the pointer the variable holds; the backing object is not copied.
using BackingLoadAbsoluteEXENode = TAMLoadAbsoluteEXENode<TAMBackingValue>;
using BackingLoadRelativeEXENode = TAMLoadRelativeEXENode<TAMBackingValue>;
using BackingLoadNestedEXENode = TAMLoadNestedEXENode<TAMBackingValue>;

// ---- Operands: how a node reads the values of its children -----------------------------------------------------
//
// A child runs and leaves its value on the value stack, which the node then pops. But a child that is a constant,
// or a load of a global or of a variable of the current frame, has its value where the node can read it without
// running it; and a child that computes a scalar (arithmetic, comparisons, conversions) can hand its value over
// directly, as TAMValueSource: neither goes through the value stack. The node classifies each child once, when it
// is built; the children stay its own either way, and the values are taken in the order in which the node would
// run the children.
//
// Taking a value as soon as its child ran presumes that the child pushed that one value. Code built over values
// already on the stack breaks that: a no-op child stands for such a value (the comparison that a type evaluates, the
// tests of Min and Max), and a sibling may push two. Beside a no-op every operand runs, and two operands that run
// are popped after both ran, as they always were.

// A node whose value, a scalar of kind V, a parent can take straight from it: Evaluate runs the node and returns
// the value that Execute pushes.
template <class V>
class TAMValueSource
{
public:
    virtual typename V::Type Evaluate() = 0;

protected:
    ~TAMValueSource() = default;
};

template <class V>
class TAMOperand
{
public:
    using Type = typename V::Type;

    explicit TAMOperand(EXENode* Child, const EXENode* Sibling = nullptr)
    {
        if (dynamic_cast<const NoOpEXENode*>(Sibling))
            return;
        if (const auto* Constant = dynamic_cast<const TAMConstantEXENode<V>*>(Child))
        {
            Source = osConstant;
            ConstantValue = Constant->GetValue();
        }
        else if (const auto* Local = dynamic_cast<const TAMLoadRelativeEXENode<V>*>(Child))
            ReadFromFrame(Local->GetOffset());
        else if (const auto* Global = dynamic_cast<const TAMLoadAbsoluteEXENode<V>*>(Child))
            ReadFromAddress(Global->GetAddress());
        else if ((Computed = dynamic_cast<TAMValueSource<V>*>(Child)) != nullptr)
            Source = osComputed;
        else if constexpr (std::is_same_v<Type, BackingTAMObjectClass*>)
        {
            // Strings, lists and objects are loaded as backing values whatever their kind; a text constant pushes
            // the same backing object every time.
            if (auto* Text = dynamic_cast<StringConstantEXENode*>(Child))
            {
                Source = osConstant;
                ConstantValue = Text->GetBacking();
            }
            else if (const auto* BackingLocal = dynamic_cast<const BackingLoadRelativeEXENode*>(Child))
                ReadFromFrame(BackingLocal->GetOffset());
            else if (const auto* BackingGlobal = dynamic_cast<const BackingLoadAbsoluteEXENode*>(Child))
                ReadFromAddress(BackingGlobal->GetAddress());
        }
    }

    bool MustRun() const { return Source == osRun; }

    // The value of Child, the child this operand was made for: read, handed over, or run and popped.
    [[gnu::always_inline]] Type Take(EXENode* Child) const
    {
        switch (Source)
        {
        case osConstant:
            return ConstantValue;
        case osFrame:
            return TAMReadAt<Type>(BP + Offset);
        case osAddress:
            return TAMReadAt<Type>(Address);
        case osComputed:
            return Computed->Evaluate();
        case osRun:
            break;
        }
        Child->Execute();
        return TAMPop<Type>();
    }

private:
    template <class> friend class TAMOperandPair;
    template <class> friend class TAMAssignEXENode;

    void ReadFromFrame(long FrameOffset)
    {
        Source = osFrame;
        Offset = FrameOffset;
    }
    void ReadFromAddress(const void* Global)
    {
        Source = osAddress;
        Address = static_cast<const TAMByte*>(Global);
    }

    enum OperandSource
    {
        osRun,
        osConstant,
        osFrame,
        osAddress,
        osComputed
    };

    OperandSource Source = osRun;
    Type ConstantValue{};
    long Offset = 0;
    const TAMByte* Address = nullptr;
    TAMValueSource<V>* Computed = nullptr;
};

// The destination of an assignment: the address a child pushes, or the address of a variable of the current frame
// or of a global, computed without running the child.
class TAMAddressOperand
{
public:
    explicit TAMAddressOperand(EXENode* Child, const EXENode* Sibling)
    {
        if (dynamic_cast<const NoOpEXENode*>(Sibling))
            return;
        if (const auto* Local = dynamic_cast<const LoadRelativeAddressEXENode*>(Child))
        {
            Source = asFrame;
            Offset = Local->GetOffset();
        }
        else if (const auto* Global = dynamic_cast<const LoadAbsoluteAddressEXENode*>(Child))
        {
            Source = asAddress;
            Address = Global->GetAddress();
        }
    }

    bool MustRun() const { return Source == asRun; }

    TAMByte* Take(EXENode* Child) const
    {
        switch (Source)
        {
        case asFrame:
            return BP + Offset;
        case asAddress:
            return Address;
        case asRun:
            break;
        }
        Child->Execute();
        return TAMPop<TAMByte*>();
    }

private:
    enum AddressSource
    {
        asRun,
        asFrame,
        asAddress
    };

    AddressSource Source = asRun;
    long Offset = 0;
    TAMByte* Address = nullptr;
};

// The two operands of a binary node. The shape of the pair is classified once, so that the common shapes (a
// variable of the frame or a computed value, with a constant, a variable of the frame or a computed value) take both
// values after one dispatch.
template <class V>
class TAMOperandPair
{
public:
    using Type = typename V::Type;

    TAMOperandPair(EXENode* LeftChild, EXENode* RightChild)
        : Left(LeftChild, RightChild), Right(RightChild, LeftChild), Shape(ShapeOf(Left.Source, Right.Source))
    {
    }

    // Apply (Left, Right) to the values of the two children these operands were made for, the left one taken
    // first.
    template <class Combiner>
    [[gnu::always_inline]] auto Combine(EXENode* LeftChild, EXENode* RightChild, Combiner Apply) const
    {
        switch (Shape)
        {
        case psFrameConstant:
            return Apply(TAMReadAt<Type>(BP + Left.Offset), Right.ConstantValue);
        case psFrameFrame:
        {
            const Type LeftValue = TAMReadAt<Type>(BP + Left.Offset);
            return Apply(LeftValue, TAMReadAt<Type>(BP + Right.Offset));
        }
        case psFrameComputed:
        {
            const Type LeftValue = TAMReadAt<Type>(BP + Left.Offset);
            return Apply(LeftValue, Right.Computed->Evaluate());
        }
        case psComputedConstant:
            return Apply(Left.Computed->Evaluate(), Right.ConstantValue);
        case psComputedFrame:
        {
            const Type LeftValue = Left.Computed->Evaluate();
            return Apply(LeftValue, TAMReadAt<Type>(BP + Right.Offset));
        }
        case psComputedComputed:
        {
            const Type LeftValue = Left.Computed->Evaluate();
            return Apply(LeftValue, Right.Computed->Evaluate());
        }
        case psBothRun:
        {
            LeftChild->Execute();
            RightChild->Execute();
            const Type RightValue = TAMPop<Type>();
            const Type LeftValue = TAMPop<Type>();
            return Apply(LeftValue, RightValue);
        }
        case psOther:
            break;
        }
        const Type LeftValue = Left.Take(LeftChild);
        return Apply(LeftValue, Right.Take(RightChild));
    }

    // The left operand is the variable of the frame at Offset.
    bool IsFrameVariableLeft(long Offset) const { return Left.Source == TAMOperand<V>::osFrame and Left.Offset == Offset; }
    // A variable of the frame with a constant: the variable's offset and the constant.
    bool IsFrameVariableWithConstant(long& Offset, Type& Constant) const
    {
        if (Shape != psFrameConstant)
            return false;
        Offset = Left.Offset;
        Constant = Right.ConstantValue;
        return true;
    }
    const TAMOperand<V>& GetRight() const { return Right; }

private:
    enum PairShape
    {
        psOther,
        psFrameConstant,
        psFrameFrame,
        psFrameComputed,
        psComputedConstant,
        psComputedFrame,
        psComputedComputed,
        psBothRun
    };

    using Source = typename TAMOperand<V>::OperandSource;

    static PairShape ShapeOf(Source LeftSource, Source RightSource)
    {
        using O = TAMOperand<V>;
        if (LeftSource == O::osRun and RightSource == O::osRun)
            return psBothRun;
        if (LeftSource == O::osFrame)
            return RightSource == O::osConstant ? psFrameConstant
                 : RightSource == O::osFrame    ? psFrameFrame
                 : RightSource == O::osComputed ? psFrameComputed
                                                : psOther;
        if (LeftSource == O::osComputed)
            return RightSource == O::osConstant ? psComputedConstant
                 : RightSource == O::osFrame    ? psComputedFrame
                 : RightSource == O::osComputed ? psComputedComputed
                                                : psOther;
        return psOther;
    }

    const TAMOperand<V> Left;
    const TAMOperand<V> Right;
    const PairShape Shape;
};

// ---- Assignment: Child0 pushes the destination address, Child1 the value ------------------------------------

// When Value is an Integer sum whose left operand is the variable of the frame at Offset (Local := Local + X): how
// to take X, whose node is Increment; null for any other value.
const TAMOperand<TAMIntegerValue>* TAMFindIncrementOfFrameVariable(EXENode* Value, long Offset, EXENode*& Increment);
// When Value is an Integer sum or difference of a variable of the frame and a constant (N + 1, N - 1): true, with
// the variable's offset and the constant to add (wrapping, as the Integer operations do).
bool TAMFindFrameVariablePlusConstant(EXENode* Value, long& Offset, int32_t& Addend);

template <class V>
class TAMAssignEXENode final : public TwoChildEXENode
{
public:
    TAMAssignEXENode();
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << V::TypeWord << " :="; }
    void Execute() override { Store(); }
    // What Execute does, for a node that runs this one as the last part of its own work.
    [[gnu::always_inline]] inline void Store();

private:
    const TAMAddressOperand Destination;
    const TAMOperand<V> Value;
    // The most common assignments, to a variable of the frame, at that variable's offset: of a computed value, and
    // of the variable's own value plus an increment (Integer only), taken without running the sum.
    bool StoresComputedInFrame = false;
    long FrameOffset = 0;
    const TAMOperand<TAMIntegerValue>* Increment = nullptr;
    EXENode* IncrementNode = nullptr;
    // The increment's node when it hands its value over, the most common case.
    TAMValueSource<TAMIntegerValue>* ComputedIncrement = nullptr;
};

template <class V>
TAMAssignEXENode<V>::TAMAssignEXENode() : Destination(Child0, Child1), Value(Child1, Child0)
{
    const auto* Local = dynamic_cast<const LoadRelativeAddressEXENode*>(Child0);
    if (!Local or Destination.MustRun())
        return;
    FrameOffset = Local->GetOffset();
    StoresComputedInFrame = Value.Source == TAMOperand<V>::osComputed;
    if constexpr (std::is_same_v<V, TAMIntegerValue>)
    {
        Increment = TAMFindIncrementOfFrameVariable(Child1, FrameOffset, IncrementNode);
        if (Increment and Increment->Source == TAMOperand<TAMIntegerValue>::osComputed)
            ComputedIncrement = Increment->Computed;
    }
}

template <class V>
void TAMAssignEXENode<V>::Store()
{
    using Type = typename V::Type;
    if constexpr (std::is_same_v<V, TAMIntegerValue>)
        if (Increment)
        {
            // The variable is read before the increment runs, as the sum would read it; Integers wrap.
            const auto Old = static_cast<uint32_t>(TAMReadAt<int32_t>(BP + FrameOffset));
            const auto Step = static_cast<uint32_t>(ComputedIncrement ? ComputedIncrement->Evaluate()
                                                                      : Increment->Take(IncrementNode));
            TAMWriteAt(BP + FrameOffset, static_cast<int32_t>(Old + Step));
            return;
        }
    if (StoresComputedInFrame)
    {
        const Type Stored = Value.Computed->Evaluate();
        TAMWriteAt(BP + FrameOffset, Stored);
        return;
    }
    if (Destination.MustRun() and Value.MustRun())
    {
        Child0->Execute();
        Child1->Execute();
        const Type Stored = TAMPop<Type>();
        TAMWriteAt(TAMPop<TAMByte*>(), Stored);
        return;
    }
    TAMByte* Address = Destination.Take(Child0);
    TAMWriteAt(Address, Value.Take(Child1));
}

using IntegerAssignEXENode = TAMAssignEXENode<TAMIntegerValue>;
using FloatAssignEXENode = TAMAssignEXENode<TAMFloatValue>;
using BooleanAssignEXENode = TAMAssignEXENode<TAMBooleanValue>;
using TimeAssignEXENode = TAMAssignEXENode<TAMTimeValue>;
using DateAssignEXENode = TAMAssignEXENode<TAMDateValue>;

// The "address" of a backing-typed variable is its backing object, which takes the source's value. Both are
// read as operands: most often variables or a text constant.
class BackingAssignEXENode final : public TwoChildEXENode
{
public:
    BackingAssignEXENode() : Destination(Child0, Child1), Value(Child1, Child0) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    const TAMOperand<TAMBackingValue> Destination;
    const TAMOperand<TAMBackingValue> Value;
};

// ---- Writes to the language's output formatter: each pops one value -----------------------------------------

template <class V>
class TAMWriteEXENode : public EXENode
{
public:
    // Only the Integer and Float writes are given a format; the others write as the formatter stands.
    explicit TAMWriteEXENode(const HVString& aFormat = HVString()) : Format(aFormat) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override { return F << "Write " << V::TypeWord; }
    void Execute() override;

private:
    HVString Format;
};

template <class V>
void TAMWriteEXENode<V>::Execute()
{
    const auto Value = TAMPop<typename V::Type>();
    HVTextStreamFormatter& F = TAMGetOutputFormatter();
    if (Format.IsNull())
    {
        V::Write(F, Value);
        return;
    }
    F.PushState();
    const auto PopState = HVOnScopeExit([&F] { F.PopState(); });
    F << HVSetFormat(Format);
    V::Write(F, Value);
}

using IntegerWriteEXENode = TAMWriteEXENode<TAMIntegerValue>;
using FloatWriteEXENode = TAMWriteEXENode<TAMFloatValue>;
using BooleanWriteEXENode = TAMWriteEXENode<TAMBooleanValue>;
using StringWriteEXENode = TAMWriteEXENode<TAMStringValue>;
using TimeWriteEXENode = TAMWriteEXENode<TAMTimeValue>;
using DateWriteEXENode = TAMWriteEXENode<TAMDateValue>;

class NewlineWriteEXENode : public EXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// ---- Fused float operations of unit conversions (the child leaves a Float) ----------------------------------

// Top x K, computed in double; a result beyond the single-precision range (or NaN) raises error 127
// "Overflow: X*Y".
class MultiplyByFloatConstantEXENode : public OneChildEXENode
{
public:
    explicit MultiplyByFloatConstantEXENode(float aFactor) : Factor(aFactor) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    float Factor;
};

// Top + K, without a range test.
class AddFloatConstantEXENode : public OneChildEXENode
{
public:
    explicit AddFloatConstantEXENode(float anAddend) : Addend(anAddend) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    float Addend;
};

// Top x K + C, computed in double, with the range test of "Overflow: X*Y+Z".
class MultThenAddFloatConstantsEXENode : public OneChildEXENode
{
public:
    MultThenAddFloatConstantsEXENode(float aFactor, float anAddend) : Factor(aFactor), Addend(anAddend) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    float Factor;
    float Addend;
};

// ---- Stack shaping ---------------------------------------------------------------------------------------------

// Reserves N bytes for the result of the call it wraps, then runs it.
class IncSPEXENode : public OneChildEXENode
{
public:
    explicit IncSPEXENode(int aNumBytes) : NumBytes(aNumBytes) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    int NumBytes;
};

// Pushes the pointer stored at BP + Offset (a temporary backing object of the frame), then runs the child.
class PushPointerCopyRelativeToBPEXENode : public OneChildEXENode
{
public:
    explicit PushPointerCopyRelativeToBPEXENode(long anOffset) : Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    long Offset;
};

// Runs the child; the temporary whose pointer is at BP + Offset takes the value, and its pointer replaces the
// child's on the stack.
class ConvertBackingToTemporaryEXENode : public OneChildEXENode
{
public:
    explicit ConvertBackingToTemporaryEXENode(long anOffset) : Offset(anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
    long GetOffset() const { return Offset; }
    const EXENode* GetSource() const { return Child.get(); }
    // The temporary is Temporary, which this copy makes (TAMTemporaryEXENode::SetMadeByCopy).
    void SetTemporary(const TAMTemporaryEXENode* Temporary) { MadeTemporary = Temporary; }
    const TAMTemporaryEXENode* GetTemporary() const { return MadeTemporary; }
    // The temporary takes Source's value; returns the temporary.
    BackingTAMObjectClass* Fill(const BackingTAMObjectClass& Source) const;
    // The source is a variable of the frame that holds the same value as long as the frame runs: a member call
    // may pass it in place to a member that does not assign the argument, as long as the temporary is not made
    // (TAMCallParameter).
    void SetBorrowsSource() { BorrowsSource = true; }
    bool MayBorrowSource() const { return BorrowsSource; }

private:
    long Offset;
    const TAMTemporaryEXENode* MadeTemporary = nullptr;
    bool BorrowsSource = false;
};

// Copies the top N bytes onto the stack.
class DuplicateTopOfStackEXENode : public EXENode
{
public:
    explicit DuplicateTopOfStackEXENode(int aNumBytes) : NumBytes(aNumBytes) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    int NumBytes;
};

// Pops a Boolean and an N-byte item B; when the Boolean is true, B replaces the N-byte item below it.
class BooleanSelectStackItemEXENode : public EXENode
{
public:
    explicit BooleanSelectStackItemEXENode(int aNumBytes) : NumBytes(aNumBytes) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    int NumBytes;
};

// The code nodes that create, test, cast, copy and find object instances, change slots from TAM code, and answer
// the identity questions the run-time library asks about an instance (class name and label, id, display name).
// Objects travel on the value stack as pointers to object backing objects; an undefined object refers to the
// classless default instance. Casting an undefined object passes it on unchanged, testing its type gives false,
// and its class name and label are empty texts.
#pragma once

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_Type.h"
#include "language/runtime/TAM_VirtualMachine.h"

class SlotClassMemberInfo;
class TAMClassInfo;

// Makes the object temporary on top of the stack (pushed before) refer to a new instance of the class type's
// class, with a fresh id; the top stays as the node's result.
class NewTAMObjectInstanceEXENode : public EXENode
{
public:
    explicit NewTAMObjectInstanceEXENode(const TAMType& aClassType) : ClassType(aClassType) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    TAMType ClassType;
};

// A cast: the object stays on top when its class is Target or a subclass of it, else error 83.
class ConfirmTypeEXENode : public OneChildEXENode
{
public:
    explicit ConfirmTypeEXENode(TAMClassInfo* aTarget) : Target(aTarget) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    TAMClassInfo* Target;
};

// Pops the object and pushes whether its class is Target or a subclass of it.
class TestTypeEXENode : public OneChildEXENode
{
public:
    explicit TestTypeEXENode(TAMClassInfo* aTarget) : Target(aTarget) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    TAMClassInfo* Target;
};

// Children Value and Object: the value becomes the slot's user value as the language gives it (object
// references are stored, not copied); a value that is undefined makes the slot undefined.
class SetSlotEXENode : public TwoChildEXENode
{
public:
    explicit SetSlotEXENode(SlotClassMemberInfo* aMember) : Member(aMember) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    SlotClassMemberInfo* Member;
};

// Drops the slot's cached value and uncaches its dependants.
class ClearSlotEXENode : public OneChildEXENode
{
public:
    explicit ClearSlotEXENode(SlotClassMemberInfo* aMember) : Member(aMember) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    SlotClassMemberInfo* Member;
};

// Returns the slot to its class default.
class ResetSlotEXENode : public OneChildEXENode
{
public:
    explicit ResetSlotEXENode(SlotClassMemberInfo* aMember) : Member(aMember) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;

private:
    SlotClassMemberInfo* Member;
};

// Pops the source object; the object temporary then on top (pushed before the child) refers to a copy of it.
class CopyInstanceEXENode : public OneChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// The body of the run-time library's GetInstanceFromId (Id: string): Object. Pops the id text; the function's
// result, two pointer cells below BP, refers to the live instance of that id; error 132 when the text is no id
// or names no live instance. Nothing is pushed. The compiler lets it run only in a frame whose Object result lies
// at ResultOffset.
class __GetInstanceFromIdEXENode : public OneChildEXENode
{
public:
    static constexpr long ResultOffset = -2 * TAMPointerCellSize;

    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// The four identity queries: pop the object and push the node's own string backing object holding the answer,
// which the node's next run overwrites.
class TAMInstanceQueryEXENode : public OneChildEXENode
{
public:
    void Execute() override;

protected:
    virtual HVString Answer(const TAMObjectHandle& Object) = 0;

private:
    StringBackingTAMObjectClass Result;
};

class __GetInstanceClassNameEXENode : public TAMInstanceQueryEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

protected:
    HVString Answer(const TAMObjectHandle& Object) override;
};

// The Label class option, or the class name when it is empty.
class __GetInstanceClassLabelEXENode : public TAMInstanceQueryEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

protected:
    HVString Answer(const TAMObjectHandle& Object) override;
};

class __GetInstanceIdEXENode : public TAMInstanceQueryEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

protected:
    HVString Answer(const TAMObjectHandle& Object) override;
};

// The instance's name with the XML markup characters escaped, for the report XML that TAM code builds. The
// record of stack frames is left alone while the instance's GetName runs.
class __GetInstanceNameEXENode : public TAMInstanceQueryEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;

protected:
    HVString Answer(const TAMObjectHandle& Object) override;
};

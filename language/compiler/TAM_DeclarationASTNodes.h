// The declaration nodes: actions, routines and member bodies, constants, types and variables (global and local),
// the type constructors OneOf and List, classes with their member prototypes and options, and the two
// statements of the program list.
#pragma once

#include "language/compiler/TAM_LeafASTNodes.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_EXETree.h"

#include <vector>

class LocalVarIdInfo;

// action Name; Body end action: child 0 the name, 1 the body block.
class ActionASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Action"; }
    bool IsDeclaration() const override { return true; }
    // The body in a frame of its own with a link word, as the declaration's code.
    void GenerateCode(TAMCompileContext& Context) override;
    // With flag 1, keeps only the body's text.
    void MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context) override;
};

// A procedure, function or slot declaration: 0 the name (an identifier, or a period node for a member body),
// 1 the formal parameters or null, 2 the result type or null, 3 the body.
class ProcedureASTNode : public FourChildASTNode
{
public:
    explicit ProcedureASTNode(bool anIsSlot) : IsSlot(anIsSlot) {}
    HVString GetNodeName() const override { return "Procedure"; }
    bool IsDeclaration() const override { return true; }
    // A global or local routine, or the body of a class member: the frame laid out, the parameters and the result
    // declared, the body compiled into the routine's code.
    void GenerateCode(TAMCompileContext& Context) override;
    // The name is Class.Member.
    bool IsMemberDeclaration();
    // With flag 1, an outermost routine keeps only its body's text; routines inside it are masked as code.
    void MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context) override;

    bool IsSlot;

private:
    void GenerateRoutineCode(TAMCompileContext& Context);
    void GenerateMemberCode(TAMCompileContext& Context);
    // Declares the parameters of every group, the last one first, in the current routine's frame; returns their
    // types in declaration order, and keeps their information for GenerateBody.
    std::vector<TAMType> DeclareParameters(TAMCompileContext& Context);
    // The result slot below the parameters, when the routine returns a value; then the body, the scope's prologue
    // around it, and the code tree that results. The prologue tells which parameters the body assigns; those it
    // does not assign let their copies into member calls' arguments pass them in place.
    EXETree GenerateBody(TAMCompileContext& Context, const TAMType& ResultType);

    // The parameters declared last, in declaration order; valid until their scope closes.
    std::vector<LocalVarIdInfo*> ParameterInfos;
};

// const Name = Value: child 0 the name, 1 the value expression.
class ConstASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Const"; }
    bool IsDeclaration() const override { return true; }
    // Its value's code, run again at every use: under its name in the current scope for a local constant, as the
    // declaration's information for a global one.
    void GenerateCode(TAMCompileContext& Context) override;

    // Declared inside a routine body.
    bool IsLocal = false;
};

// type Name = Type: child 0 the name, 1 the type expression.
class TypeASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Type"; }
    bool IsDeclaration() const override { return true; }
    // The type under its name in the current scope, or as the declaration's information.
    void GenerateCode(TAMCompileContext& Context) override;

    bool IsLocal = false;
};

// A global var declaration: child 0 the name, 1 the type expression.
class VarASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Var"; }
    bool IsDeclaration() const override { return true; }
    // A global variable with storage of its own, holding the type's first value.
    void GenerateCode(TAMCompileContext& Context) override;
};

// A var declaration inside a block.
class LocalVarASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "Local Var"; }
    bool IsDeclaration() const override { return true; }
    // A slot of the current frame under the name in the current scope; a value kept in a backing object gets it
    // when the scope starts and loses it when the scope ends.
    void GenerateCode(TAMCompileContext& Context) override;
};

// OneOf ('A', 'B', ...): child 0 the chain of value names.
class OneOfASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "OneOf"; }
    // A new One Of type of the names, in order.
    TAMType EvaluateType(TAMCompileContext& Context) override;
};

// List of Type: child 0 the element type.
class ListASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "List"; }
    // A new List type of the element type.
    TAMType EvaluateType(TAMCompileContext& Context) override;
};

// ---- Classes ------------------------------------------------------------------------------------------------

// class Name (Superclass); Members end class: 0 the name, 1 the superclass name or null, 2 the member chain.
class ClassASTNode : public ThreeChildASTNode
{
public:
    HVString GetNodeName() const override { return "Class"; }
    // The class's run-time description: its superclass's members and options, then its own members and options
    // in the order written.
    void GenerateCode(TAMCompileContext& Context) override;
};

// A member prototype: 0 the name, 1 the formal parameters or null, 2 the type or null.
class ClassMemberASTNode : public ThreeChildASTNode
{
public:
    // aDecCategory is decSlotMember, decFunctionMember or decProcedureMember (asserted).
    explicit ClassMemberASTNode(int aDecCategory);
    HVString GetNodeName() const override { return "Class Member"; }
    int GetDecCategory() const { return DecCategory; }
    // A new member placed after the inherited ones, or an override in the inherited member's place.
    void ApplyToClass(TAMCompileContext& Context, const HVString& ClassName, TAMClassInfo& ClassInfo) override;

private:
    int DecCategory;
};

// ClassOption <Name, Value>: child 0 the option name, 1 the value.
class ClassOptionASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "ClassOption"; }
    void ApplyToClass(TAMCompileContext& Context, const HVString& ClassName, TAMClassInfo& ClassInfo) override;
};

// MemberOption <Name, Value>, a statement of a member body: child 0 the option name, 1 the value.
class MemberOptionASTNode : public TwoChildASTNode
{
public:
    HVString GetNodeName() const override { return "MemberOption"; }
    bool IsDeclaration() const override { return true; }
    // Sets an option of the member whose body is compiled; pushes no code.
    void GenerateCode(TAMCompileContext& Context) override;
    // With flag 2, removes the statement's text with what trails it on its line.
    void MaskSourceText(HVStringStencil& Stencil, unsigned Flags, MaskContext& Context) override;
};

// ---- The program list ---------------------------------------------------------------------------------------

// program Name: child 0 the name. Applied to the program object, never compiled.
class ProgramASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Program"; }
    void GenerateCode(TAMCompileContext&) override {}
    // Records the program's name.
    void ApplyProgramList() override;
};

// uses 'File': child 0 the file name (a string constant).
class UsesASTNode : public OneChildASTNode
{
public:
    HVString GetNodeName() const override { return "Uses"; }
    void GenerateCode(TAMCompileContext&) override {}
    // Adds the source file, found along the program's search path, to the program's files: error 20 when it is
    // not found, 21 when it is not a ".TAM" file.
    void ApplyProgramList() override;
};

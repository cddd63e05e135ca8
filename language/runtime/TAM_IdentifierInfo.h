// Identifier information: the compiler's description of one name it can resolve. It tells what kind of
// declaration the name stands for (its DecCategory), its type, and how code that uses the name is generated:
// where the value lives, whether the name can be called, and whether a call expands in place.
//
// Whatever maps a name holds its information: a scope its local names, a top-level declaration (DecNode) the
// information its compilation produced, the built-in table the built-in routines. A class member's information is
// the one kind held twice: by the class that declares the member, and by the declaration of the member's body.
// It counts its holders and lives until the last one lets it go. The runtime's type member tables only point to
// identifier information. It belongs to the runtime core, whose classes, members, type member tables and stack
// frames hold it; the compiler makes it.
#pragma once

#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_SlotMember.h"
#include "language/runtime/TAM_Type.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Array.h"
#include "lib/core/HV_List.h"

#include <vector>

// A member slot, member function or member procedure.
inline bool IsClassMemberCategory(int Category)
{
    return Category == decSlotMember or Category == decFunctionMember or Category == decProcedureMember;
}

class ClassMemberIdInfo;
class ConvertBackingToTemporaryEXENode;
class TAMCompileContext;

class IdentifierInfo
{
public:
    explicit IdentifierInfo(DecCategory aCategory = decUnknown) : Category(aCategory) {}
    virtual ~IdentifierInfo();
    IdentifierInfo(const IdentifierInfo&) = delete;
    IdentifierInfo& operator=(const IdentifierInfo&) = delete;

    DecCategory GetDecCategory() const { return Category; }
    // The declared type of a variable or type, the type of a constant's value, the result type of a function or
    // slot, the class type of a class; Void for procedures and actions (and until the declaring node sets it).
    const TAMType& GetTAMType() const { return Type; }
    void SetTAMType(const TAMType& aType) { Type = aType; }

    // Holding. A holder that takes information it did not create calls AddHolder; every holder lets go with
    // Release. Information held once is deleted by Release; a class member's counts its holders.
    virtual void AddHolder() {}
    virtual void Release() { delete this; }

    virtual bool HasAddress() const { return false; }
    virtual bool HasValue() const { return false; }
    virtual bool IsVariable() const { return false; }
    virtual bool IsCallable() const { return false; }
    virtual bool IsInline() const { return false; }
    // Frees a global variable's value; nothing for other names.
    virtual void ReleaseStorage() {}
    // Runs the compiled code of a routine or action; asserts for names that have none.
    virtual void Execute();
    // Where the value or code lives. Asserts for names without an address.
    virtual TAMGenericPointer GetAddress() const;
    // Pushes the node that loads the value at Pointer. Asserts for names that are not variables.
    virtual void GenerateLoad(const TAMGenericPointer& Pointer) const;
    // Pushes the node that loads the address Pointer; asserts "HasAddress ()".
    virtual void GenerateLoadAddress(const TAMGenericPointer& Pointer) const;

private:
    DecCategory Category;
    TAMType Type;
};

// A type declaration; the declaration sets the type it names.
class TypeIdInfo : public IdentifierInfo
{
public:
    TypeIdInfo() : IdentifierInfo(decType) {}
};

// A class declaration. It owns the class's run-time description, and holds the information of every member the
// class declares itself (not the inherited ones); destroying it lets those go and destroys the class. The
// class's instances must be gone by then.
class ClassIdInfo : public IdentifierInfo
{
public:
    // A new, empty class; the type is the class type over it.
    ClassIdInfo();
    ~ClassIdInfo() override;

    TAMClassInfo* GetClassInfo() const { return ClassInfo; }
    // Takes over the class's holder of a member it declares itself (a new member's first holder).
    void AddOwnMember(ClassMemberIdInfo* Member);
    // Takes the class out of its superclass's subclasses, once: the class tree no longer shows it. The superclass
    // must still exist; the class's own superclass link stays for the instances it may still have.
    void Detach();

private:
    TAMClassInfo* ClassInfo;
    HVList<ClassMemberIdInfo*> OwnMembers;
    bool Detached = false;
};

// A routine, action, constant or class member: something with compiled code, reached through the head node of
// its code tree.
class SubroutineIdInfo : public IdentifierInfo
{
public:
    // Category: decAction, decProcedure, decFunction, decConst, decSlotMember, decProcedureMember or
    // decFunctionMember (asserted).
    explicit SubroutineIdInfo(DecCategory aCategory);

    bool HasAddress() const override { return true; }
    // Constants, functions, slots and member functions yield a value.
    bool HasValue() const override;
    bool IsCallable() const override { return true; }
    void Execute() override;
    // An absolute pointer to the head node of the code tree.
    TAMGenericPointer GetAddress() const override;

    // The depth of the routine's own frame (1 for a top-level routine); asserts "NestLevel >= 0", so it may not
    // be read before the declaring node has set it.
    virtual int GetNestLevel() const;
    virtual void SetNestLevel(int aNestLevel) { NestLevel = aNestLevel; }
    virtual bool IsClassMember() const { return false; }

    // The compiled code, stored by the declaring node when the body has been generated.
    const EXETree& GetCompiledBody() const { return CompiledBody; }
    virtual void SetCompiledBody(const EXETree& aBody) { CompiledBody = aBody; }

    // The parameter types in declaration order: the length is set once, then each type.
    int GetNumParameters() const { return ParameterTypes.GetLength(); }
    void SetNumParameters(int NumParameters);
    const TAMType& GetParameterType(int Index) const { return ParameterTypes[Index]; }
    void SetParameterType(int Index, const TAMType& aType) { ParameterTypes[Index] = aType; }

protected:
    int NestLevel = -1;

private:
    EXETree CompiledBody;
    HVArray<TAMType> ParameterTypes;
};

// A member slot, member function or member procedure. It creates and owns the member's run-time description (a
// SlotClassMemberInfo for a slot), which points back to it. Held by the class that declares the member and by
// the declaration of the member's body; a new one has one holder, the class.
//
// Instances keep the head of the member's code as their entries' class default. A new body becomes the default
// of the instances of the class tree as it is now; it never frees the code it replaces while the member lives, so
// that instances of a replaced class, which still hold it, stay valid.
class ClassMemberIdInfo : public SubroutineIdInfo
{
public:
    // Category: decSlotMember, decFunctionMember or decProcedureMember (asserted).
    explicit ClassMemberIdInfo(DecCategory aCategory);
    ~ClassMemberIdInfo() override;

    void AddHolder() override { ++NumHolders; }
    void Release() override;

    bool IsClassMember() const override { return true; }
    // Members run through their instance.
    void Execute() override;
    // A new body replaces the class default of every live instance that had the old one.
    void SetCompiledBody(const EXETree& aBody) override;
    // The head of the current body or of one it replaced.
    bool HoldsBody(const EXENode* Head) const;

    ClassMemberInfo* GetClassMemberInfo() const { return Member; }

private:
    ClassMemberInfo* Member;
    int NumHolders = 1;
    // Bodies compiled before the current one.
    HVList<EXETree> ReplacedBodies;
};

// A routine whose calls expand in place: no address, code of its own kind.
class InlineIdInfo : public SubroutineIdInfo
{
public:
    explicit InlineIdInfo(DecCategory aCategory);

    bool HasAddress() const override { return false; }
    bool IsInline() const override { return true; }
    // Pushes the code of a use of the name onto EXENodeStack; every inline kind defines it.
    virtual void GenerateInlineCode();
    // Refuses a call at (Line, Column) of the code that Context compiles, where the code could not run safely;
    // every place will do by default.
    virtual void CheckCallSite(TAMCompileContext& /*Context*/, int /*Line*/, int /*Column*/) const {}
};

// A built-in routine: its code generator pushes the one code node of a call.
class InlineSubroutineIdInfo : public InlineIdInfo
{
public:
    using CodeGenerator = void (*)();

    InlineSubroutineIdInfo(DecCategory aCategory, CodeGenerator aGenerator);
    void GenerateInlineCode() override { Generator(); }

private:
    CodeGenerator Generator;
};

// A constant: a use runs the constant's own code in place.
class ConstIdInfo : public InlineIdInfo
{
public:
    ConstIdInfo() : InlineIdInfo(decConst) {}
    void GenerateInlineCode() override;
};

// A variable of any kind.
class VarIdInfo : public IdentifierInfo
{
public:
    explicit VarIdInfo(const TAMType& aType);

    bool HasAddress() const override { return true; }
    bool HasValue() const override { return true; }
    bool IsVariable() const override { return true; }
    void GenerateLoad(const TAMGenericPointer& Pointer) const override;

    // Whether code compiled so far may change the variable (an assignment to it).
    bool IsAssigned() const { return Assigned; }
    void MarkAssigned() { Assigned = true; }

private:
    bool Assigned = false;
};

// A global variable: its value lives in storage of its own from creation until ReleaseStorage or destruction.
class GlobalVarIdInfo : public VarIdInfo
{
public:
    explicit GlobalVarIdInfo(const TAMType& aType);
    ~GlobalVarIdInfo() override;

    // Asserts that the value is still held.
    void ReleaseStorage() override;
    // Destroys the value and puts the type's first value in its place, in the same storage.
    void ResetValue();
    // An absolute pointer to the storage; null once it is released.
    TAMGenericPointer GetAddress() const override;

    // The value as text, and a text read into the value: how state files save and set global variables.
    HVString FormatValue(const HVString& Format) const;
    void ParseValue(const HVString& Text);

private:
    void* pStoreageLocation;
};

// A local variable or parameter: a BP offset and the absolute depth of the frame that holds it.
class LocalVarIdInfo : public VarIdInfo
{
public:
    LocalVarIdInfo(const TAMType& aType, const TAMGenericPointer& aPointer) : VarIdInfo(aType), Pointer(aPointer) {}

    TAMGenericPointer GetAddress() const override { return Pointer; }

    // The copies of a parameter into the temporaries of member calls' arguments. A parameter that its routine
    // never assigns holds the same object for the whole run of the routine, longer than any of those temporaries:
    // when its routine is compiled, such a parameter lets the copies pass it to members that do not assign the
    // argument, in place, without copying it (ConvertBackingToTemporaryEXENode::SetBorrowsSource).
    void AddArgumentCopy(ConvertBackingToTemporaryEXENode* Copy) { ArgumentCopies.push_back(Copy); }
    void LetArgumentCopiesBorrow() const;

private:
    TAMGenericPointer Pointer;
    std::vector<ConvertBackingToTemporaryEXENode*> ArgumentCopies;
};

// Stand-ins for the parts of the language that the runtime core's and the compiler's unit tests build on: the
// program's services (its declarations, exception classes and state files), and the compiler's building of
// classes and members. Each behaves as the real one does in the few ways its callers rely on. A test program that
// links them runs every test with the stand-in services installed.
#pragma once

#include "language/compiler/TAM_DecNode.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_ProgramServices.h"
#include "language/runtime/TAM_SlotMember.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_String.h"

class EXENode;
class IdentifierInfo;

// A class built the way the compiler builds one from its declaration: a root class without a superclass, or a
// subclass that inherits its superclass's members and options and is added to its subclasses. Members are
// placed as the compiler places them: an override takes the inherited member's place and options, a new member
// goes at the end of the member table. The class owns its declarations and, through them, its members; its
// instances must be gone before it is destroyed.
class FakeClass
{
public:
    explicit FakeClass(const HVString& Name, FakeClass* Superclass = nullptr);
    ~FakeClass();
    FakeClass(const FakeClass&) = delete;
    FakeClass& operator=(const FakeClass&) = delete;

    TAMClassInfo* operator->() { return &Info; }
    TAMClassInfo* Get() { return &Info; }

    // Body, owned by the member, is the class-default code: with the frame of a member call it writes the result
    // at BP - pointer cell - size of the type.
    SlotClassMemberInfo* AddSlot(const HVString& Name, const TAMType& Type, EXENode* Body);
    ClassMemberInfo* AddFunction(const HVString& Name, const TAMType& Type, EXENode* Body);
    ClassMemberInfo* AddProcedure(const HVString& Name, EXENode* Body);
    // A member whose body has not been compiled (a declaration that failed).
    ClassMemberInfo* AddUnimplementedProcedure(const HVString& Name);

private:
    ClassMemberInfo* AddMember(const HVString& Name, DecCategory Category, const TAMType& Type, EXENode* Body);

    DecNode Declaration;
    TAMClassInfo Info;
    HVList<DecNode*> MemberDeclarations;
    // The class's hold on the information of the members it declares.
    HVList<IdentifierInfo*> MemberIdInfos;
};

// A class of the fake program, named Name, created on first request and kept for the run: a subclass of the fake
// program's class SuperclassName when one is given, otherwise a root class with the String slots "name" and
// "description" of the run-time library's Exception class, undefined by default. "UndefinedValueException" is a
// subclass of "Exception", as in the run-time library.
TAMClassInfo* FakeGetClass(const HVString& Name, const HVString& SuperclassName = HVString());
// The text of a String slot; empty when it is undefined.
HVString FakeGetStringSlot(const TAMObjectHandle& Object, const HVString& SlotName);
// Instances alive now, the default instance not counted.
int FakeCountLiveInstances();

// The program as the tests' stand-in: its declarations are those of FakeDeclare, its exception classes those of
// FakeGetClass; it writes state files as a list of its instances and keeps the command files it is asked to run
// (see TAM_FakeHostServices.h).
class FakeProgramServices : public TAMProgramServices
{
public:
    // Finds a declaration by name (any letter case), compiles one that is not compiled and records it as a
    // dependency.
    IdentifierInfo* LookupDeclaration(const HVString& Name, int Line, int Column) override;
    TAMClassInfo* GetExceptionClass() override;
    TAMClassInfo* GetUndefinedValueExceptionClass() override;
    void SaveStateToFile(const HVFileName& Name) override;
    void ProcessCommandsFromFile(const HVFileName& Name, bool ShowProgress) override;
};

// The declarations the stand-in program knows; the caller keeps them.
void FakeDeclare(DecNode* Declaration);
void FakeForgetDeclarations();

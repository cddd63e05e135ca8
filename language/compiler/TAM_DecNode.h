// Top-level declarations: each constant, variable, type, routine, action, class and member body of a program is
// one DecNode, with its name, the file and line its text came from, the text itself, its compilation state, the
// identifier information its last compilation produced and the declarations that compilation used.
//
// Declarations compile on demand: the compilation of one looks another up by name, and the program object
// compiles that one first, so compilations nest. A declaration met again while it compiles is a circular
// reference, reported with the chain of declarations (error 65); the nesting is bounded, so a damaged or huge
// source ends in an error instead of exhausting the native stack.
#pragma once

#include "language/runtime/TAM_Declaration.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "lib/core/HV_Array.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"

#include <memory>
#include <vector>

class TAMCompileContext;

// The most compilations of declarations that may be running at once, each started by a lookup in the one
// outside it. A level takes a few kilobytes of native stack (the parse's tables live on the heap); this many
// levels leave the main thread's 2 MB room for deep expressions and for the raising of errors.
constexpr int TAMMaxNestedDeclarationCompilations = 200;

class DecNode : public TAMDeclaration
{
public:
    // Compilation states; the program object stores and compares them.
    enum CompileState
    {
        OK = 0,          // compiled; the identifier information is valid
        ToCompile = 1,   // text (re)read, or the last compilation failed
        Compiling = 2,   // Compile is running for it
        Stale = 3,       // its file changed; deleted unless the file declares it again
        New = 4          // made for a name first met; no text yet
    };

    DecNode() = default;
    DecNode(const DecNode&) = delete;
    DecNode& operator=(const DecNode&) = delete;
    ~DecNode() override;

    // The key: lower-cased; for a member body the class name, a period and the member name.
    const HVString& GetName() const override { return Name; }
    void SetName(const HVString& aName) { Name = aName; }
    // The name as the declaration's header spells it (saved object files name members so); the key until one is
    // given.
    const HVString& GetDeclaredName() const override { return DeclaredName.IsNull() ? Name : DeclaredName; }
    void SetDeclaredName(const HVString& aDeclaredName) { DeclaredName = aDeclaredName; }
    // The source file the text came from, or "RESOURCE:" and a resource name.
    const HVString& GetFileName() const override { return FileName; }
    void SetFileName(const HVString& aFileName) { FileName = aFileName; }
    // The lines of the file before the declaration's first line: a line counted from 1 within the declaration
    // plus this is the line in the file.
    long GetLine() const override { return Line; }
    void SetLine(long aLine) { Line = aLine; }
    const HVString& GetSource() const override { return Source; }
    void SetSource(const HVString& aSource) { Source = aSource; }
    int GetState() const { return State; }
    void SetState(int aState) { State = aState; }

    // Compiles the text. The identifier information and dependencies of an earlier compilation go first. On
    // success the state is OK; on any failure it is ToCompile, the identifier information is gone, the code
    // nodes the compilation pushed are deleted and the error propagates, carrying this declaration's file and
    // line when it names none.
    void Compile();
    // Runs the compiled code as an entry of the host: in a fresh frame, above any TAM code that is running.
    // Asserts "IdInfo".
    void Execute();
    // A member slot, member function or member procedure; asserts "IdInfo != NULL".
    bool IsClassMember() const override;
    // Frees a global variable's value.
    void ReleaseStorage();

    // Takes Info, letting go of the one held before; the declaration nodes' code generation hands over what it
    // made (a class member's information is shared with its class: taking it adds a holder).
    void SetIdInfo(IdentifierInfo* Info);
    // Asserts "IdInfo".
    IdentifierInfo* GetIdInfo() const override;
    // Null before a successful compilation.
    IdentifierInfo* FindIdInfo() const { return IdInfo; }
    // Hands the identifier information to the caller without letting go of it, and forgets the dependencies: the
    // program object disposes of what a declaration that must be compiled again held.
    IdentifierInfo* TakeIdInfo();

    // The body of the compiled declaration as the user wrote it: only the bodies of routines, slots and actions,
    // without member options, the first line keeping its indentation. Asserts "State == OK".
    HVString GetBodyText() const override;

protected:
    // Parses the text with the declaration goal and generates its code in Context; the declaration's node hands
    // its identifier information to this declaration.
    virtual void GenerateDeclarationCode(TAMCompileContext& Context);

private:
    friend class DecNodeDependenciesIterator;

    // Lets go of the identifier information and forgets the dependencies.
    void Discard();
    // What any failed compilation leaves: no code above Mark, no identifier information, state ToCompile.
    void AbandonCompilation(long Mark);

    HVString Name;
    HVString DeclaredName;
    HVString FileName;
    long Line = 0;
    HVString Source;
    int State = New;
    IdentifierInfo* IdInfo = nullptr;
    // The declarations looked up while it was last compiled successfully; null when there were none.
    std::unique_ptr<HVArray<DecNode*>> NodesThatDecNodeDependsOn;
};

// While one lives, the declarations looked up are recorded in a set of its own. Recorders nest: each one hides
// the set of the one made before it until it is destroyed.
class DecNodeDependencyRecorder
{
public:
    DecNodeDependencyRecorder();
    ~DecNodeDependencyRecorder();
    DecNodeDependencyRecorder(const DecNodeDependencyRecorder&) = delete;
    DecNodeDependencyRecorder& operator=(const DecNodeDependencyRecorder&) = delete;

    // Adds the declaration to the set of the newest recorder, once; nothing when no recorder lives (a lookup
    // outside any compilation).
    static void RecordDependency(DecNode* Declaration);
    // Null when nothing was recorded; otherwise a new array of the recorded declarations in the order the
    // compilation first looked them up. That order comes from the text alone, never from where the declarations
    // lie in memory: saved cases are written in it and must come out the same in every run.
    std::unique_ptr<HVArray<DecNode*>> GetDependencies() const;

private:
    HVSet<DecNode*> Recorded{37};
    std::vector<DecNode*> InLookupOrder;
    DecNodeDependencyRecorder* Saved;
};

// The declarations one declaration used when it was last compiled.
class DecNodeDependenciesIterator
{
public:
    explicit DecNodeDependenciesIterator(const DecNode& Declaration)
        : NodesThatDecNodeDependsOn(Declaration.NodesThatDecNodeDependsOn.get())
    {
    }
    bool IsValid() const
    {
        return NodesThatDecNodeDependsOn and Index < NodesThatDecNodeDependsOn->GetLength();
    }
    // The declaration at the position, then advances; asserts that there is one.
    DecNode* Next();

private:
    const HVArray<DecNode*>* NodesThatDecNodeDependsOn;
    int Index = 0;
};

// Prefix nodes: the prologue of a subprogram, block or statement scope, built without a child. When the scope
// closes, the compiler links its prefixes into a chain: each prefix's child is the prefix added before it, the
// first one's child is the scope's code, and the last one added (the frame prefix) runs first.
//
// The frame prefixes reserve the frame's locals; the temporary prefixes give the scope the backing objects its
// String, List and Object arguments and results need, each for exactly the time the scope runs: a fresh backing
// object in the frame cell BP + Offset, destroyed when the scope ends, normally or by an exception. The frame
// prefix, or the first of a run of temporaries, creates the temporaries of its chain together (TAMTemporaryChain).
#pragma once

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_BlockNodes.h"
#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_EXETree.h"
#include "language/runtime/TAM_Type.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

class BackingTAMObjectClass;
class TAMTemporaryEXENode;

// The bit of the parameter at Index (from 0, in declaration order) in a set of parameters; the parameters from the
// 32nd on share the last bit.
constexpr uint32_t TAMParameterBit(int Index)
{
    return Index < 31 ? uint32_t{1} << Index : uint32_t{1} << 31;
}

// Room for the backing object of any temporary.
constexpr size_t TAMTemporaryStorageSize = 4 * sizeof(void*);

// Where a temporary's backing object lives while its scope runs; the frame cell points at it. Made is the object
// once it is made: at once, or for a temporary that a call's argument fills (TAMTemporaryEXENode::SetMadeByCopy),
// when the argument is copied into it.
struct TAMTemporaryRoom
{
    alignas(std::max_align_t) unsigned char Storage[TAMTemporaryStorageSize];
    BackingTAMObjectClass* Made;
};

// The temporaries with which a chain of prefixes goes on, created together: the first prefix of the chain creates
// them all in its own native frame, in the order of the chain, and runs the code that follows them, instead of each
// temporary running the rest of the chain from a frame of its own. They are destroyed in the reverse order when
// that code ends, normally or by an exception. Found when the chain first runs: the compiler links a chain from
// its outer end, so it is complete only then.
class TAMTemporaryChain
{
public:
    // At most this many are created together; a temporary beyond them runs the rest of the chain itself.
    static constexpr int MaxTemporaries = 4;

    bool IsFound() const { return Found; }
    // The temporaries at the start of Chain (none when it does not start with one) and the code after them.
    void Find(EXENode* Chain);
    bool IsEmpty() const { return NumTemporaries == 0; }
    // Creates the temporaries, each in its frame cell, and runs the code after them.
    [[gnu::always_inline]] inline void Run() const;

private:
    bool Found = false;
    int NumTemporaries = 0;
    const TAMTemporaryEXENode* Temporaries[MaxTemporaries] = {};
    EXENode* Code = nullptr;
    TAMStatementChild CodeStatement{nullptr};
};

// Sets SP to BP + InitialSize (reserving the frame's locals) while the child runs, then puts SP back.
class TAMFramePrefixEXENode : public PrefixEXENode
{
public:
    explicit TAMFramePrefixEXENode(long anInitialSize) : InitialSize(anInitialSize) {}
    // Also forgets the temporaries found after the old child.
    void SetChild(std::unique_ptr<EXENode> aChild) override;
    void Execute() override;
    TAMFramePrefixEXENode* GetFramePrefix() override { return this; }
    // The parameters (TAMParameterBit) that the routine this prologue opens may assign; all until its compiler
    // says otherwise.
    uint32_t GetAssignedParameters() const { return AssignedParameters; }
    void SetAssignedParameters(uint32_t Parameters) { AssignedParameters = Parameters; }
    // Runs the frame's code as Execute does, but leaves SP where the code left it: for a call, which puts SP back
    // itself.
    [[gnu::always_inline]] void RunAsCalled()
    {
        TAMSetSP(BP + InitialSize);
        RunScope();
    }

protected:
    long InitialSize;

private:
    // Runs the child: the temporaries that follow it, then the scope's code.
    [[gnu::always_inline]] void RunScope()
    {
        if (!Temporaries.IsFound())
            Temporaries.Find(Child.get());
        if (Temporaries.IsEmpty())
            Body.Run(Child.get());
        else
            Temporaries.Run();
    }

    // The child is most often the scope's block: run as a statement, without a virtual call.
    TAMStatementChild Body{nullptr};
    TAMTemporaryChain Temporaries;
    uint32_t AssignedParameters = ~uint32_t{0};
};

// The code a call runs: the head of a routine's code tree, whose frame prologue runs in the call's own native
// frame.
class TAMCalledCode
{
public:
    explicit TAMCalledCode(EXENode* aHead) : Head(aHead), Prologue(aHead ? aHead->GetFramePrefix() : nullptr) {}
    EXENode* GetHead() const { return Head; }
    // The parameters the code may assign (TAMParameterBit); all when it has no prologue of its own.
    uint32_t GetAssignedParameters() const { return Prologue ? Prologue->GetAssignedParameters() : ~uint32_t{0}; }
    [[gnu::always_inline]] void Run() const
    {
        if (Prologue)
            Prologue->RunAsCalled();
        else
            Head->Execute();
    }

private:
    EXENode* Head;
    TAMFramePrefixEXENode* Prologue;
};

// The prologue of a routine body.
class EnterSubprogramEXENode : public TAMFramePrefixEXENode
{
public:
    using TAMFramePrefixEXENode::TAMFramePrefixEXENode;
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
};

// The prologue of a block or statement that declares locals beyond the enclosing ones.
class EnterBlockEXENode : public TAMFramePrefixEXENode
{
public:
    using TAMFramePrefixEXENode::TAMFramePrefixEXENode;
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
};

// Keeps a local routine's (or local constant's) code alive as long as the enclosing code exists: call nodes only
// refer to the head of the code they call. Running it runs the child.
class ManageLocalSubprogramEXENode : public PrefixEXENode
{
public:
    explicit ManageLocalSubprogramEXENode(const EXETree& aSubprogram) : Subprogram(aSubprogram) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    const EXETree& GetSubprogram() const { return Subprogram; }

private:
    EXETree Subprogram;
};

// A temporary: a fresh backing object in the frame cell BP + Offset while the rest of the chain runs.
class TAMTemporaryEXENode : public PrefixEXENode
{
public:
    enum Kind
    {
        tkString,
        tkList,
        tkObject
    };

    void SetChild(std::unique_ptr<EXENode> aChild) override;
    // Runs the chain from this temporary on.
    void Execute() override;
    long GetOffset() const { return Offset; }
    EXENode* GetNext() const { return Child.get(); }

    // The temporary of a call's argument, which nothing but the argument's copy uses: the copy makes it from the
    // argument's value (TAMFillTemporary), instead of the scope making an empty one first. Until then its frame
    // cell points at the room the object will take.
    void SetMadeByCopy() { MadeByCopy = true; }
    bool IsMadeByCopy() const { return MadeByCopy; }

    // Makes the empty backing object in Room.
    inline BackingTAMObjectClass* MakeIn(TAMTemporaryRoom& Room) const;
    // Makes in Room a backing object holding Source's value, as MakeIn and then Assign would.
    inline BackingTAMObjectClass* CopyIn(TAMTemporaryRoom& Room, const BackingTAMObjectClass& Source) const;
    // Destroys what MakeIn or CopyIn made.
    inline void Destroy(BackingTAMObjectClass* Made) const;

protected:
    TAMTemporaryEXENode(Kind aKind, long anOffset) : TheKind(aKind), Offset(anOffset) {}

private:
    const Kind TheKind;
    const long Offset;
    TAMTemporaryChain Chain;
    bool MadeByCopy = false;
};

// An empty string.
class StringTemporaryEXENode : public TAMTemporaryEXENode
{
public:
    explicit StringTemporaryEXENode(long anOffset) : TAMTemporaryEXENode(tkString, anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
};

// An empty list.
class TAMListTemporaryEXENode : public TAMTemporaryEXENode
{
public:
    // ElementType: the element type of the list held (the list type's template parameter).
    TAMListTemporaryEXENode(const TAMType& anElementType, long anOffset)
        : TAMTemporaryEXENode(tkList, anOffset), ElementType(anElementType)
    {
    }
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    const TAMType& GetElementType() const { return ElementType; }

private:
    TAMType ElementType;
};

// The undefined object.
class TAMObjectTemporaryEXENode : public TAMTemporaryEXENode
{
public:
    explicit TAMObjectTemporaryEXENode(long anOffset) : TAMTemporaryEXENode(tkObject, anOffset) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
};

inline BackingTAMObjectClass* TAMTemporaryEXENode::MakeIn(TAMTemporaryRoom& Room) const
{
    switch (TheKind)
    {
    case tkString:
        return new (Room.Storage) StringBackingTAMObjectClass;
    case tkList:
        return new (Room.Storage)
            TAMListBackingTAMObjectClass{TAMList(static_cast<const TAMListTemporaryEXENode*>(this)->GetElementType())};
    case tkObject:
        break;
    }
    return new (Room.Storage) TAMObjectBackingTAMObjectClass;
}

inline BackingTAMObjectClass* TAMTemporaryEXENode::CopyIn(TAMTemporaryRoom& Room,
                                                         const BackingTAMObjectClass& Source) const
{
    switch (TheKind)
    {
    case tkString:
        return new (Room.Storage)
            StringBackingTAMObjectClass(static_cast<const StringBackingTAMObjectClass&>(Source).Text);
    case tkList:
        return new (Room.Storage)
            TAMListBackingTAMObjectClass(static_cast<const TAMListBackingTAMObjectClass&>(Source).List);
    case tkObject:
        break;
    }
    return new (Room.Storage)
        TAMObjectBackingTAMObjectClass(static_cast<const TAMObjectBackingTAMObjectClass&>(Source).Object);
}

inline void TAMTemporaryEXENode::Destroy(BackingTAMObjectClass* Made) const
{
    switch (TheKind)
    {
    case tkString:
        static_cast<StringBackingTAMObjectClass*>(Made)->StringBackingTAMObjectClass::~StringBackingTAMObjectClass();
        return;
    case tkList:
        static_cast<TAMListBackingTAMObjectClass*>(Made)->TAMListBackingTAMObjectClass::~TAMListBackingTAMObjectClass();
        return;
    case tkObject:
        break;
    }
    static_cast<TAMObjectBackingTAMObjectClass*>(Made)->TAMObjectBackingTAMObjectClass::~TAMObjectBackingTAMObjectClass();
}

// The temporary in the frame cell Cell takes Source's value; returns it. MadeTemporary, when not null, is the
// temporary (made by the copy) whose room Cell points at.
inline BackingTAMObjectClass* TAMFillTemporary(BackingTAMObjectClass* Cell, const TAMTemporaryEXENode* MadeTemporary,
                                               const BackingTAMObjectClass& Source)
{
    if (MadeTemporary)
    {
        auto& Room = *reinterpret_cast<TAMTemporaryRoom*>(Cell);
        if (!Room.Made)
            return Room.Made = MadeTemporary->CopyIn(Room, Source);
        Cell = Room.Made;
    }
    Cell->Assign(Source);
    return Cell;
}

inline void TAMTemporaryChain::Run() const
{
    // The rooms in use; the objects made in them go in the reverse order, however the code ends.
    struct Rooms
    {
        explicit Rooms(const TAMTemporaryEXENode* const* aTemporaries) : Temporaries(aTemporaries) {}
        Rooms(const Rooms&) = delete;
        Rooms& operator=(const Rooms&) = delete;
        ~Rooms()
        {
            while (NumInUse > 0)
            {
                --NumInUse;
                if (BackingTAMObjectClass* Made = Room[NumInUse].Made)
                    Temporaries[NumInUse]->Destroy(Made);
            }
        }
        const TAMTemporaryEXENode* const* Temporaries;
        TAMTemporaryRoom Room[MaxTemporaries];
        int NumInUse = 0;
    } InUse(Temporaries);
    for (int Index = 0; Index < NumTemporaries; ++Index)
    {
        const TAMTemporaryEXENode* Temporary = Temporaries[Index];
        TAMTemporaryRoom& Room = InUse.Room[Index];
        Room.Made = nullptr;
        ++InUse.NumInUse;
        if (!Temporary->IsMadeByCopy())
            Room.Made = Temporary->MakeIn(Room);
        TAMWriteAt(BP + Temporary->GetOffset(),
                   Room.Made ? Room.Made : reinterpret_cast<BackingTAMObjectClass*>(&Room));
    }
    CodeStatement.Run(Code);
}

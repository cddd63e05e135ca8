#include "language/compiler/TAM_StateSaver.h"

#include "language/compiler/TAM_DecNode.h"
#include "language/compiler/TAM_ObjectFileSorter.h"
#include "language/compiler/TAM_Program.h"
#include "language/runtime/TAM_BracedText.h"
#include "language/runtime/TAM_Class.h"
#include "language/runtime/TAM_CoreServices.h"
#include "language/runtime/TAM_IdentifierInfo.h"
#include "language/runtime/TAM_Instance.h"
#include "language/runtime/TAM_StackFrameRecord.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_StringSubroutines.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
TAMClassInfo* GetDeclaredClass(const DecNode* Declaration)
{
    auto* Class = dynamic_cast<ClassIdInfo*>(Declaration->FindIdInfo());
    return Class ? Class->GetClassInfo() : nullptr;
}

std::vector<DecNode*> GetDependencies(const DecNode& Declaration)
{
    std::vector<DecNode*> Dependencies;
    for (DecNodeDependenciesIterator Dependency(Declaration); Dependency.IsValid();)
        Dependencies.push_back(Dependency.Next());
    return Dependencies;
}

// The declarations a class's objects come after: those the class's declaration depends on, where the declaration
// of its base class stands for what that one depends on, and so on up the class tree. The base class itself
// comes later: a class is visited before its subclasses.
std::vector<DecNode*> GetClassDependencies(const DecNode& Declaration, const TAMClassInfo* Class)
{
    std::vector<DecNode*> Result;
    // Each level: the dependencies still to go through and the class whose base's declaration is expanded.
    struct Level
    {
        std::vector<DecNode*> Dependencies;
        size_t Next;
        const TAMClassInfo* Class;
    };
    std::vector<Level> Levels{{GetDependencies(Declaration), 0, Class}};
    while (not Levels.empty())
    {
        Level& Top = Levels.back();
        if (Top.Next == Top.Dependencies.size())
        {
            Levels.pop_back();
            continue;
        }
        DecNode* Dependency = Top.Dependencies[Top.Next++];
        const TAMClassInfo* Base = Top.Class->GetSuperclass();
        if (Base and GetDeclaredClass(Dependency) == Base)
            Levels.push_back({GetDependencies(*Dependency), 0, Base});
        else
            Result.push_back(Dependency);
    }
    return Result;
}

// The order of the ids' text: the day, the time of day and the run of the ids' making, then their count.
bool IsBefore(const TAMObjectID& A, const TAMObjectID& B)
{
    for (int Word : {1, 2, 3, 0})
        if (A.GetWord(Word) != B.GetWord(Word))
            return A.GetWord(Word) < B.GetWord(Word);
    return false;
}

// Writes the objects of every class once, after the declarations its class depends on and before the objects of
// its subclasses. A declaration met again while it is being visited (two that depend on each other through a
// subclass) is passed over there: its own visit writes its objects.
class ObjectWriter
{
public:
    // Leaves out the objects of Left.
    ObjectWriter(HVTextStreamFormatter& aF, const std::unordered_set<const InstanceVMT*>& aLeft)
        : F(aF), Left(aLeft), ObjectsToWrite(InstanceVMT::GetNumInstancesOfClasses() - static_cast<int>(Left.size()))
    {
    }

    void Visit(DecNode* Declaration)
    {
        Enter(Declaration);
        while (not Stack.empty())
        {
            Frame& Top = Stack.back();
            if (Top.Next < Top.Pending.size())
            {
                Enter(Top.Pending[Top.Next++]);
                continue;
            }
            if (Top.Class and not Top.ObjectsWritten)
            {
                Top.ObjectsWritten = true;
                WriteObjects(Top.Class);
                Top.Pending = GetSubclassDeclarations(Top.Class);
                Top.Next = 0;
                continue;
            }
            Done[Top.Declaration] = true;
            Stack.pop_back();
        }
    }

private:
    struct Frame
    {
        DecNode* Declaration;
        TAMClassInfo* Class;
        std::vector<DecNode*> Pending;
        size_t Next;
        bool ObjectsWritten;
    };

    void Enter(DecNode* Declaration)
    {
        if (Done.count(Declaration))
            return;
        Done[Declaration] = false;
        TAMClassInfo* Class = GetDeclaredClass(Declaration);
        Stack.push_back(Frame{Declaration, Class,
                              Class ? GetClassDependencies(*Declaration, Class) : GetDependencies(*Declaration), 0,
                              false});
    }

    static std::vector<DecNode*> GetSubclassDeclarations(TAMClassInfo* Class)
    {
        std::vector<DecNode*> Declarations;
        for (TAMClassInfoIterator Subclasses(Class, true); Subclasses.IsValid();)
            if (auto* Declaration = static_cast<DecNode*>(Subclasses.GetNext()->ParentDecNode))
                Declarations.push_back(Declaration);
        return Declarations;
    }

    void WriteObjects(TAMClassInfo* Class)
    {
        // Held while they are written: reading a slot runs code.
        std::vector<TAMObjectHandle> Objects;
        for (InstanceVMT* Object = Class->GetFirstInstance(); Object; Object = Object->GetNextOfClass())
            if (!Left.count(Object))
                Objects.emplace_back(Object);
        // In the order of their ids, which is the order in which they were first made, rather than the order in
        // which this run made them: a case reopened makes its objects in the order of its file, and must save to
        // the same file again.
        std::sort(Objects.begin(), Objects.end(), [](const TAMObjectHandle& A, const TAMObjectHandle& B) {
            return IsBefore(A.GetObjectID(), B.GetObjectID());
        });
        for (const TAMObjectHandle& Object : Objects)
        {
            TAMNotifyWorkStep(ObjectsToWrite > 0 ? static_cast<double>(ObjectsWritten++) / ObjectsToWrite : -1.0);
            Object.GetInstanceVMT()->WriteCommandStream(F);
            F << NewLine;
        }
    }

    HVTextStreamFormatter& F;
    const std::unordered_set<const InstanceVMT*>& Left;
    const int ObjectsToWrite;
    int ObjectsWritten = 0;
    std::vector<Frame> Stack;
    // Declarations being visited (false) and visited (true).
    std::unordered_map<DecNode*, bool> Done;
};

// The objects that only the last error's record of frames keeps alive (a temporary whose member failed, with what
// only it reaches): the record names them for the error's report, but they are no part of the case.
std::unordered_set<const InstanceVMT*> FindObjectsOnlyTheErrorKeeps()
{
    const std::vector<InstanceVMT*> Kept =
        InstanceVMT::FindInstancesKeptOnlyBy(TAMGetStackFrameRecord().GetInstances());
    return {Kept.begin(), Kept.end()};
}

[[noreturn]] void ThrowSorterError(TAMSortResult Result, const HVString& Problem)
{
    HVString Message = "The NAM sorter returned an error code of " + HVToString(Result, HVString());
    if (Problem.IsNotNull())
        Message += "\n\n" + Problem + ".";
    throw HVException("Error in NAM File Sorter", Message);
}
}

void TAMProgram::WriteState(HVTextStreamFormatter& F)
{
    std::vector<DecNode*> InMapOrder;
    for (auto Entry = GetDeclarationIterator(); Entry.IsValid(); Entry.Advance())
        InMapOrder.push_back(Entry->Value);

    const std::unordered_set<const InstanceVMT*> OnlyTheErrorKeeps = FindObjectsOnlyTheErrorKeeps();
    ObjectWriter Objects(F, OnlyTheErrorKeeps);
    for (DecNode* Declaration : InMapOrder)
        Objects.Visit(Declaration);

    for (DecNode* Declaration : InMapOrder)
        if (auto* Variable = dynamic_cast<GlobalVarIdInfo*>(Declaration->FindIdInfo()))
        {
            const TAMType& Type = Variable->GetTAMType();
            const HVString Value = Type.FormatExactValue(Variable->GetAddress().GetAbsoluteAddress());
            F << NewLine << "{setvar " << Declaration->GetName() << " {" << TAMEscapeBracedValueText(Value, Type)
              << "}}" << NewLine;
        }
}

void TAMSaveStateToFile(TAMProgram& Program, const HVFileName& Name, const HVFileSinkFactory& CreateSink)
{
    HVStringStream State;
    Program.WriteState(State);
    HVString Sorted;
    HVString Problem;
    const TAMSortResult Result = TAMSortCommandStream(State, Sorted, Problem);
    if (Result == srSectionNotClosed)
        ThrowSorterError(Result, Problem);
    HVWriteFileContents(Sorted, Name, CreateSink);
    if (Result != srOK)
        ThrowSorterError(Result, Problem);
}

void TAMProgram::SaveStateToFile(const HVFileName& Name)
{
    TAMSaveStateToFile(*this, Name, HVFileSinkFactory());
}

/*
 * Builds a nondeterministic state graph from an element's content model and then steps through it
 * one child element at a time. The building calls work in postfix order on a stack of fragments:
 * AddElementName pushes one, the Make methods combine the topmost ones, and Finish completes the
 * graph from the single one left. A fragment is an entry state plus the next-state entries still
 * unwired. A state with a name stands for that child element; one without a name only branches.
 * AdvanceState searches from the current state for the next named one, and IsEndAllowed searches
 * for the end in the same way.
 */
#include "lib/xml/HVXML_ElementContentModel.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_Queue.h"
#include "lib/core/HV_StringSubroutines.h"

#include <utility>
#include <vector>

using Imp_ = HVXML_ElementContentModelImp;

// ---- Body --------------------------------------------------------------------------------------------------

long HVXML_ElementContentModelImp::AddState(HVString ElementName, long NumNextStates)
{
    // Tested before anything is stored, so a refused state leaves the tables as they were. Nested
    // "+" groups grow fastest, since each copies its operand: a takes 1 state, a+ takes 3, (a+)+
    // takes 7 and ((a+)+)+ takes 15.
    if (NumStates >= MaximumNumberOfStates)
        throw HVException("XML content model too large",
                          "The XML element content model needs more than " +
                              HVToString(MaximumNumberOfStates, HVString()) +
                              " states to check; simplify its nested \"+\" groups.");
    // The next entries of a state lie side by side in NextStateTable: states with 1, 2 and 1
    // entries start at 0, 1 and 3.
    const long First = NumNextStateEntries;
    NumNextStateEntries += NumNextStates;
    for (long k = 0; k < NumNextStates; ++k)
        NextStateTable[First + k] = UndefinedNextState;
    StateStruct& State = StateTable[NumStates];
    // The parameter came by value, so a name taken from StateTable itself, as in
    // DuplicateTopFragment, was copied before this table is touched.
    State.ElementName = std::move(ElementName);
    State.FirstNextStateIndex = First;
    State.NumNextStates = NumNextStates;
    return NumStates++;
}

void HVXML_ElementContentModelImp::Push(long aInitialState, HVArray<long> OpenNextStates)
{
    StateConstructionStruct& Fragment = StateConstructionStack[StateConstructionStackSize++];
    Fragment.InitialState = aInitialState;
    Fragment.OpenNextStates = std::move(OpenNextStates);
}

// OpenNextStates holds positions in NextStateTable, not state numbers. The list itself stays as it
// is, so the caller has to replace it or drop the fragment.
void HVXML_ElementContentModelImp::WireOpenNextStates(const StateConstructionStruct& Fragment, long Target)
{
    for (int i = 0; i < Fragment.OpenNextStates.GetLength(); ++i)
        NextStateTable[Fragment.OpenNextStates[i]] = Target;
}

// Needs the exits of the top fragment still unwired: they keep the walk inside the fragment and
// tell which entries of the copy are open. It takes two passes because a state may lead to one
// that has no copy yet.
void HVXML_ElementContentModelImp::DuplicateTopFragment()
{
    HVAssert(StateConstructionStackSize > 0);
    const long OldInitial = TopFragment().InitialState;

    // Copy every state reachable from the fragment's entry, breadth first.
    HVMap<long, long> NewIndexOf(37);
    HVQueue<long> ToVisit;
    HVAutosizeArray<long> Copied(16);
    long NumCopied = 0;
    NewIndexOf[OldInitial] = AddState(StateTable[OldInitial].ElementName, StateTable[OldInitial].NumNextStates);
    ToVisit.Enqueue(OldInitial);
    while (not ToVisit.IsEmpty())
    {
        const long Old = ToVisit.Dequeue();
        Copied[NumCopied++] = Old;
        for (long k = 0; k < StateTable[Old].NumNextStates; ++k)
        {
            const long Next = NextState(Old, k);
            // The map doubles as the mark of visited states, so a loop inside the fragment is
            // copied once and the walk ends.
            if (Next >= 0 and not NewIndexOf.ContainsKey(Next))
            {
                NewIndexOf[Next] = AddState(StateTable[Next].ElementName, StateTable[Next].NumNextStates);
                ToVisit.Enqueue(Next);
            }
        }
    }

    // Wire the copies as the originals are wired; the originals' open entries become the copy's.
    HVAutosizeArray<long> Open(4);
    long NumOpen = 0;
    for (long i = 0; i < NumCopied; ++i)
    {
        const long Old = Copied[i];
        long New = 0;
        NewIndexOf.GetValue(Old, New);
        // No state is added in this pass, so these references into StateTable stay good.
        const StateStruct& OldState = StateTable[Old];
        const StateStruct& NewState = StateTable[New];
        HVAssert(OldState.ElementName == NewState.ElementName);
        HVAssert(OldState.NumNextStates == NewState.NumNextStates);
        for (long k = 0; k < OldState.NumNextStates; ++k)
        {
            const long Next = NextState(Old, k);
            if (Next == UndefinedNextState)
            {
                HVAssert(NextStateTable [NewState.FirstNextStateIndex + k] == UndefinedNextState);
                Open[NumOpen++] = NewState.FirstNextStateIndex + k;
            }
            else if (Next < 0)
                NextState(New, k) = Next;
            else
                NewIndexOf.GetValue(Next, NextState(New, k));
        }
    }

    // The exits come in the order of the walk, which may differ from the original's list.
    // WireOpenNextStates sends them all to one target, so their order has no effect.
    HVArray<long> OpenNextStates(NumOpen);
    for (long i = 0; i < NumOpen; ++i)
        OpenNextStates[i] = Open[i];
    long NewInitial = 0;
    NewIndexOf.GetValue(OldInitial, NewInitial);
    Push(NewInitial, std::move(OpenNextStates));
}

// Returns the first state called Name that can be reached from FromState through unnamed states,
// FinalStateIndex for a null Name when the end can be reached, and otherwise NoMatch. The name of
// FromState itself is not tested. No alternative is kept: in (a,b)|(a,c) an a leads to the first
// branch, so the next name alone has to settle each choice, as XML requires of content models.
long HVXML_ElementContentModelImp::FindMatchingState(const HVString& Name, long FromState) const
{
    // Depth first with an explicit stack: next states are pushed in reverse so that they are tried in order. The
    // stack and the marks of entered states are kept from search to search: a search costs no allocation, and
    // a new stamp clears the marks.
    std::vector<long>& Pending = Search.Pending;
    Pending.clear();
    // The stamp advances only when the marks cover all states. When it wraps to 0, old marks could
    // equal coming stamps, so the marks are cleared to 0 and the stamps restart at 1.
    if (Search.Entered.size() < static_cast<size_t>(NumStates) or ++Search.Stamp == 0)
    {
        Search.Entered.assign(static_cast<size_t>(NumStates), 0);
        Search.Stamp = 1;
    }
    auto PushNextStates = [&](long State) {
        for (long k = StateTable[State].NumNextStates - 1; k >= 0; --k)
            Pending.push_back(NextState(State, k));
    };
    PushNextStates(FromState);
    while (not Pending.empty())
    {
        const long State = Pending.back();
        Pending.pop_back();
        if (State == FinalStateIndex)
        {
            if (Name.IsNull())
                return FinalStateIndex;
            continue;
        }
        if (State < 0 or State >= NumStates)   // an unwired entry leads nowhere
            continue;
        const StateStruct& Candidate = StateTable[State];
        // A named state ends this branch of the search whether it matches or not, since going past
        // it would mean accepting a child that was not there.
        if (Candidate.ElementName.IsNotNull())
        {
            if (Candidate.ElementName == Name)
                return State;
            continue;
        }
        // Needed where unnamed states form a loop: in (a?)* the loop leads to the option and the
        // option's bypass leads back to the loop, which would never end. Named states need no
        // mark, as the search does not go through them.
        if (Search.Entered[static_cast<size_t>(State)] == Search.Stamp)
            continue;
        Search.Entered[static_cast<size_t>(State)] = Search.Stamp;
        PushNextStates(State);
    }
    return NoMatch;
}

// Keeps the latest searches of each state, failed ones included, so that repeated children skip
// the graph. Although const, it writes to memory that all handles of the body share, so they must
// not be queried on two threads at once.
long HVXML_ElementContentModelImp::FindMatchingStateRemembered(const HVString& Name, long FromState) const
{
    const size_t NumEntries = static_cast<size_t>(NumStates) * RememberedSearchesPerState;
    // Adding a state changes the expected size, which discards everything remembered.
    if (LatestSearches.size() != NumEntries)
    {
        LatestSearches.assign(NumEntries, RememberedSearch());
        NextReplaced.assign(static_cast<size_t>(NumStates), 0);
    }
    RememberedSearch* Latest = &LatestSearches[static_cast<size_t>(FromState) * RememberedSearchesPerState];
    // Names are compared by reference and not by text; an equal name with another reference merely
    // costs a search. Entries fill up from index 0, so the first one not yet made ends the list.
    for (int i = 0; i < RememberedSearchesPerState and Latest[i].Made; ++i)
        if (Latest[i].Name.GetReference() == Name.GetReference())
            return Latest[i].Found;
    unsigned char& Replaced = NextReplaced[static_cast<size_t>(FromState)];
    RememberedSearch& Made = Latest[Replaced];
    // The entries are replaced in turn: after the last one, index 0 is next, which then holds the
    // oldest search.
    Replaced = static_cast<unsigned char>((Replaced + 1) % RememberedSearchesPerState);
    Made.Found = FindMatchingState(Name, FromState);
    Made.Name = Name;
    Made.Made = true;
    return Made.Found;
}

// ---- Handle ------------------------------------------------------------------------------------------------

HVXML_ElementContentModel::HVXML_ElementContentModel() : Imp(new HVXML_ElementContentModelImp)
{
    // The first handle counts itself just as a copy does. There is no copy on write here: a
    // building call through one handle changes the model for all its copies.
    ++Imp->ReferenceCount;
}

HVXML_ElementContentModel::HVXML_ElementContentModel(const HVXML_ElementContentModel& Other) : Imp(Other.Imp)
{
    ++Imp->ReferenceCount;
}

HVXML_ElementContentModel& HVXML_ElementContentModel::operator=(const HVXML_ElementContentModel& Other)
{
    // Raised first, so that assigning a model to itself does not delete the body.
    ++Other.Imp->ReferenceCount;
    if (--Imp->ReferenceCount == 0)
        delete Imp;
    Imp = Other.Imp;
    return *this;
}

HVXML_ElementContentModel::~HVXML_ElementContentModel()
{
    if (--Imp->ReferenceCount == 0)
        delete Imp;
}

void HVXML_ElementContentModel::AddElementName(const HVString& Name)
{
    const long s = Imp->AddState(Name, 1);
    HVArray<long> Open(1);
    Open[0] = Imp->StateTable[s].FirstNextStateIndex;
    Imp->Push(s, std::move(Open));
}

// The fragments must have been pushed in document order. For a, b, c with n = 3, the exits of a go
// to b and those of b to c; the result enters at a and keeps the exits of c. No state is added.
void HVXML_ElementContentModel::MakeSequence(long n)
{
    HVAssertText(Imp->StateConstructionStackSize >= n, "StateConstructionStackSize >= n");
    HVAssert(n > 1);
    const long First = Imp->StateConstructionStackSize - n;
    for (long i = First; i < First + n - 1; ++i)
        Imp->WireOpenNextStates(Imp->StateConstructionStack[i], Imp->StateConstructionStack[i + 1].InitialState);
    Imp->StateConstructionStack[First].OpenNextStates =
        std::move(Imp->StateConstructionStack[First + n - 1].OpenNextStates);
    Imp->StateConstructionStackSize = First + 1;
}

// For a|b with a as state 0 and b as state 1, state 2 is added with entries leading to 0 and 1,
// and the exits of both stay open. Alternatives are tried in the order in which they were pushed.
void HVXML_ElementContentModel::MakeChoice(long n)
{
    HVAssertText(Imp->StateConstructionStackSize >= n, "StateConstructionStackSize >= n");
    HVAssert(n > 1);
    const long First = Imp->StateConstructionStackSize - n;
    const long s = Imp->AddState(HVString(), n);
    long NumOpen = 0;
    for (long k = 0; k < n; ++k)
    {
        Imp->NextState(s, k) = Imp->StateConstructionStack[First + k].InitialState;
        NumOpen += Imp->StateConstructionStack[First + k].OpenNextStates.GetLength();
    }
    HVArray<long> Open(NumOpen);
    long i = 0;
    for (long k = 0; k < n; ++k)
    {
        const HVArray<long>& Exits = Imp->StateConstructionStack[First + k].OpenNextStates;
        for (int j = 0; j < Exits.GetLength(); ++j)
            Open[i++] = Exits[j];
    }
    // The exits had to be gathered before this point, since Push writes over the slot at First.
    Imp->StateConstructionStackSize = First;
    Imp->Push(s, std::move(Open));
}

// For a*, a is state 0 with entry 0, and s is state 1 with entries 1 and 2. Entry 1 leads to a,
// entry 0 leads back to s, and entry 2 stays open as the only exit.
void HVXML_ElementContentModel::MakeZeroOrMore()
{
    HVAssertText(Imp->StateConstructionStackSize >= 1, "StateConstructionStackSize >= 1");
    const long s = Imp->AddState(HVString(), 2);
    Imp_::StateConstructionStruct& F = Imp->TopFragment();
    Imp->NextState(s, 0) = F.InitialState;   // the loop is tried before the exit
    Imp->WireOpenNextStates(F, s);
    F.InitialState = s;
    F.OpenNextStates = HVArray<long>(1);
    F.OpenNextStates[0] = Imp->StateTable[s].FirstNextStateIndex + 1;
}

// For a?, numbered as in MakeZeroOrMore, entry 1 leads to a while entries 0 and 2 both stay open:
// the exit of a itself and the bypass.
void HVXML_ElementContentModel::MakeOptional()
{
    HVAssertText(Imp->StateConstructionStackSize >= 1, "StateConstructionStackSize >= 1");
    const long s = Imp->AddState(HVString(), 2);
    Imp_::StateConstructionStruct& F = Imp->TopFragment();
    Imp->NextState(s, 0) = F.InitialState;   // the particle is tried before the bypass
    F.InitialState = s;
    const int NumOpen = F.OpenNextStates.GetLength();
    F.OpenNextStates.Resize(NumOpen + 1);
    F.OpenNextStates[NumOpen] = Imp->StateTable[s].FirstNextStateIndex + 1;
}

void HVXML_ElementContentModel::MakeOneOrMore()
{
    // p+ is p followed by a starred copy of p.
    Imp->DuplicateTopFragment();
    // Stars the copy, which now lies on top; the original below it is still unwired until
    // MakeSequence joins the two. For a+, state 0 is a, 1 its copy and 2 the loop, linked 0 to 2,
    // 2 to 1 and 1 to 2, with the second entry of 2 left open.
    MakeZeroOrMore();
    MakeSequence(2);
}

void HVXML_ElementContentModel::Finish()
{
    HVAssertText(Imp->StateConstructionStackSize == 1, "StateConstructionStackSize == 1");
    const Imp_::StateConstructionStruct& F = Imp->TopFragment();
    Imp->WireOpenNextStates(F, Imp_::FinalStateIndex);
    // Read now, because F refers into the stack that is replaced below.
    const long FragmentInitial = F.InitialState;
    // A search looks at the next states of where it stands and not at that state itself. Starting
    // at the first named state would skip its element, so an unnamed start state is put in front.
    const long s = Imp->AddState(HVString(), 1);
    Imp->NextState(s, 0) = FragmentInitial;
    Imp->InitialState = s;
    Imp->StateConstructionStack = HVAutosizeArray<Imp_::StateConstructionStruct>();
    Imp->StateConstructionStackSize = 0;
    // Searches remembered from the unfinished graph do not hold for this one.
    Imp->LatestSearches.clear();
    Imp->NextReplaced.clear();
}

// CurrentState moves only on a match, so after a refused child the caller still has the state at
// which it was refused. A null ElementName asks for the end of the content.
bool HVXML_ElementContentModel::AdvanceState(const HVString& ElementName, long& CurrentState) const
{
    HVAssertText(CurrentState != Imp_::FinalStateIndex, "CurrentState != FinalStateIndex");
    if (CurrentState < 0 or CurrentState >= Imp->NumStates)
        return false;
    const long Found = Imp->FindMatchingStateRemembered(ElementName, CurrentState);
    if (Found == Imp_::NoMatch)
        return false;
    CurrentState = Found;
    return true;
}

bool HVXML_ElementContentModel::IsEndAllowed(long StateIndex) const
{
    HVAssertText(not (StateIndex == Imp_::FinalStateIndex), "not (StateIndex == FinalStateIndex)");
    // Works on a copy, so that asking does not move the caller's position. For (a, b?) the answer
    // is false at the start, where the search stops at a, and true after a, where the bypass of b
    // leads to the end.
    long State = StateIndex;
    return AdvanceState(HVString(), State) and State == Imp_::FinalStateIndex;
}

// The name is null for a state that only branches.
HVString HVXML_ElementContentModel::GetStateElementName(long State) const
{
    HVAssert(State >= 0 and State < Imp->NumStates);
    return Imp->StateTable[State].ElementName;
}

long HVXML_ElementContentModel::GetNumNextStates(long State) const
{
    HVAssert(State >= 0 and State < Imp->NumStates);
    return Imp->StateTable[State].NumNextStates;
}

// State is checked inside GetNumNextStates. In a finished model the result can be FinalStateIndex,
// which marks the end of the content and is no state to ask further about.
long HVXML_ElementContentModel::GetNextState(long State, long k) const
{
    HVAssert(k >= 0 and k < GetNumNextStates(State));
    return Imp->NextState(State, k);
}

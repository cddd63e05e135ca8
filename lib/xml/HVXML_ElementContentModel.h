// The automaton of an element-content model: named states that accept one child element each and pass-through
// states that only lead on, built from the content particle by a stack of fragments while the particle is read
// (names, then sequences, choices and the marks ?, * and + acting on the fragments on top).
//
// The automaton is never made deterministic and nothing is undone: for each child the first accepting state
// found, in the fixed order of next states, becomes the current state. That order decides which documents
// validate, so it is part of the contract.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_String.h"

#include <cstdint>
#include <vector>

class HVXML_ElementContentModelImp
{
public:
    // Values in the next-state table and results of the search.
    static constexpr long FinalStateIndex = -1;      // the end of the content
    static constexpr long NoMatch = -2;
    static constexpr long UndefinedNextState = -3;   // an entry not wired yet
    // A model beyond this size is refused: nested "+" double the states each time, and a DTD must not make the
    // program allocate without bound.
    static constexpr long MaximumNumberOfStates = 20000;

    struct StateStruct
    {
        HVString ElementName;   // empty for a pass-through state
        long FirstNextStateIndex = 0;
        long NumNextStates = 0;
    };

    // A fragment under construction: its entry state and its exits, the next-state entries still unwired.
    struct StateConstructionStruct
    {
        long InitialState = 0;
        HVArray<long> OpenNextStates;
    };

    long ReferenceCount = 0;
    long InitialState = FinalStateIndex;
    long NumStates = 0;
    long NumNextStateEntries = 0;
    long StateConstructionStackSize = 0;
    HVAutosizeArray<StateStruct> StateTable;
    HVAutosizeArray<long> NextStateTable;
    HVAutosizeArray<StateConstructionStruct> StateConstructionStack;

    // ElementName is taken by value: callers pass names of states that adding may move.
    long AddState(HVString ElementName, long NumNextStates);
    long& NextState(long State, long k) { return NextStateTable[StateTable[State].FirstNextStateIndex + k]; }
    long NextState(long State, long k) const { return NextStateTable[StateTable[State].FirstNextStateIndex + k]; }
    StateConstructionStruct& TopFragment() { return StateConstructionStack[StateConstructionStackSize - 1]; }
    void Push(long InitialState, HVArray<long> OpenNextStates);
    void WireOpenNextStates(const StateConstructionStruct& Fragment, long Target);
    void DuplicateTopFragment();
    // The state that accepts Name, searched depth first from the next states of State in their order; a
    // pass-through state is entered at most once per search, so cycles of pass-through states end. An empty Name
    // finds FinalStateIndex when the end is reachable. NoMatch when nothing accepts.
    long FindMatchingState(const HVString& Name, long State) const;

    // FindMatchingState, answered from one of the latest searches from the same state for the same string: a
    // document names its elements with the strings of their declarations, so most searches repeat one made
    // before. A remembered name holds its block, which therefore stays that name's.
    long FindMatchingStateRemembered(const HVString& Name, long State) const;

    // The scratch of the searches, reused by each: validation runs on one thread, as its last error shows.
    struct SearchScratch
    {
        std::vector<long> Pending;
        std::vector<uint32_t> Entered;   // a state is entered in the current search when it holds Stamp
        uint32_t Stamp = 0;
    };
    mutable SearchScratch Search;
    static constexpr int RememberedSearchesPerState = 4;
    struct RememberedSearch
    {
        bool Made = false;
        HVString Name;
        long Found = NoMatch;
    };
    // By state, RememberedSearchesPerState each, replaced in turn.
    mutable std::vector<RememberedSearch> LatestSearches;
    mutable std::vector<unsigned char> NextReplaced;
};

class HVXML_ElementContentModel
{
public:
    // An empty automaton under construction.
    HVXML_ElementContentModel();
    // Copies share the automaton; there is no copy on write, so a builder and the declaration that receives
    // the finished model hold the same one.
    HVXML_ElementContentModel(const HVXML_ElementContentModel& Other);
    HVXML_ElementContentModel& operator=(const HVXML_ElementContentModel& Other);
    ~HVXML_ElementContentModel();

    // Construction, in the order a particle is read, depth first.
    void AddElementName(const HVString& Name);
    // After the N > 1 particles of a group separated by ",".
    void MakeSequence(long N);
    // After the N > 1 particles of a group separated by "|".
    void MakeChoice(long N);
    // After a particle followed by "?", "*" or "+".
    void MakeOptional();
    void MakeZeroOrMore();
    void MakeOneOrMore();
    // Once, after the outermost group.
    void Finish();

    // Use.
    long GetInitialState() const { return Imp->InitialState; }
    // Accepts one child element: moves CurrentState on and returns true, or returns false and leaves it.
    bool AdvanceState(const HVString& ElementName, long& CurrentState) const;
    // Whether the element may end in this state.
    bool IsEndAllowed(long StateIndex) const;

    // Inspection of the states, for diagnostics.
    long GetNumStates() const { return Imp->NumStates; }
    HVString GetStateElementName(long State) const;
    long GetNumNextStates(long State) const;
    long GetNextState(long State, long k) const;

private:
    HVXML_ElementContentModelImp* Imp;
};

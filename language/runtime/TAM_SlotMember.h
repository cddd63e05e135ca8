// Slot members: a slot is a class member whose value each instance can define for itself, by the class's
// calculation, by its own source code, or by a value the user supplied. This module evaluates slots on demand,
// caches their values, records while a slot is computed which slots it read (two-way dependency sets), and
// uncaches everything computed from a slot when that slot changes or its cache is cleared. It also holds the
// program-wide caching level and the counter that switches caching off while object files are read, and the
// operations that move an entry between its definitions (TAM_SlotChanges.cpp).
//
// Entry states, derived and never stored:
//   0 class calculation, not cached       1 class calculation, cached
//   2 own source code, not cached         3 own source code, cached
//   4 user value (possibly "?")           5 user value with the text it was typed as
//
// Sound behaviour where a naive walk would fail: a slot whose computation needs its own value, directly or
// through other slots, is language error 137 instead of endless recursion; a change to a slot while its own value
// is being computed is error 138 instead of freeing the running code; invalidation walks its dependants with an
// explicit work list, so a long chain of dependent slots cannot exhaust the native stack; and an evaluation whose
// inputs were invalidated or cleared while it ran leaves no cache behind.
#pragma once

#include "language/runtime/TAM_ClassMember.h"
#include "language/runtime/TAM_SlotEntry.h"

class HVTextStreamFormatter;

class SlotClassMemberInfo : public ClassMemberInfo
{
public:
    // ---- The entry in an instance's member table ----
    bool IsSlotMember() const override;
    int GetVMTElementSize() const override;
    // Evaluation with caching and dependency recording. The caller has reserved the result location, pushed the
    // self pointer and set BP just above it; the result lies at BP - pointer cell - size of the slot type.
    void Execute(TAMByte* Entry) override;
    // A cached undefined value is answered without a throw.
    bool ExecuteIfDefined(TAMByte* Entry) override;
    // State 0: the class default code, no source, no cache, no links.
    void InitVMTEntry(TAMByte* Entry) override;
    // An entry at the replaced class default takes the new one and drops its cache and what was computed from
    // it; one whose value is being computed keeps the code it runs.
    void RetargetVMTEntry(TAMByte* Entry, const EXENode* Replaced) override;
    // The destination takes the source's kind of definition: own source is compiled again for the destination's
    // class, a user value is evaluated and set again (copy-option objects are copied), a typed text is parsed
    // again. A cached value is not copied.
    void CopyVMTEntry(TAMByte* Source, TAMByte* Destination, TAMClassInfo* DestinationClass) override;
    // Invalidates the entry (its links go) and frees what it owns.
    void DestroyVMTEntry(TAMByte* Entry) override;

    // ---- Queries ----
    static SlotVMTEntry& AsEntry(TAMByte* Entry) { return *reinterpret_cast<SlotVMTEntry*>(Entry); }
    int GetSlotEntryState(const SlotVMTEntry& Entry) const;
    bool IsSlotOverridden(const SlotVMTEntry& Entry) const;
    bool IsSlotSetToUserValue(const SlotVMTEntry& Entry) const;
    bool IsSlotSetToUserFunction(const SlotVMTEntry& Entry) const;
    bool HasSlotSourceCode(const SlotVMTEntry& Entry) const { return Entry.SourceCode != nullptr; }
    // Asserts "P->SourceCode".
    HVString GetSlotSourceCode(const SlotVMTEntry& Entry) const;
    // The entry's value is being computed now.
    static bool IsBeingComputed(const SlotVMTEntry& Entry);
    // Whether the entry's code throws the undefined value.
    static bool IsUndefinedNode(const EXENode* Node);

    // ---- Changes (state after the change in brackets) ----
    // Invalidates the entry, drops its cache and source and takes New as its code; the caller sets the rest.
    void ReplaceCode(SlotVMTEntry& Entry, EXENode* New);
    // The value on top of the value stack becomes the user value [4]. Object values of a copy-option slot are
    // stored as copies unless FromLanguage.
    void SetSlot(SlotVMTEntry& Entry, bool FromLanguage);
    void SetSlotToUndefined(SlotVMTEntry& Entry);   // [4], the value "?"
    // "?" gives the undefined value; other text is parsed by the slot type [4]; KeepText keeps the text [5]. A
    // parse error leaves the entry as it was.
    void SetSlotFromText(SlotVMTEntry& Entry, const HVString& Text, bool KeepText, bool FromLanguage);
    // Compiles Source as this slot's body for instances of ContainingClass [2]. A compile error leaves the entry
    // and the code-node stack as they were.
    void SetSlotSourceCode(SlotVMTEntry& Entry, const HVString& Source, TAMClassInfo* ContainingClass);
    // Takes Code, compiled from Source, as the entry's own definition [2].
    void SetSlotCompiledSource(SlotVMTEntry& Entry, EXENode* Code, const HVString& Source);
    // Back to the class default [0]; an entry already there keeps even its cache.
    void ResetSlot(SlotVMTEntry& Entry);
    // Drops the entry's cached value and uncaches its dependants [1 -> 0, 3 -> 2].
    static void ClearSlot(SlotVMTEntry& Entry) { Invalidate(Entry, nullptr); }

    // ---- Invalidation ----
    // Removes Entry's cached value and every value computed from it; Entry and all its direct and indirect
    // dependants end uncached and without links. From is the dependency whose own walk called this one. Does
    // nothing while caching is disabled.
    static void Invalidate(SlotVMTEntry& Entry, SlotVMTEntry* From);
    // Uncaches Entry's dependants but keeps Entry's own cache and the entries it read (after a list held by the
    // slot was changed in place). Asserts "DisableCachingCount == 0".
    static void InvalidateSlotDependants(SlotVMTEntry& Entry);

    // ---- Caching control ----
    enum CachingLevelType
    {
        clNoCaching = 0,
        clNoExceptionCaching = 1,
        clFullCaching = 2
    };
    static int GetCachingLevel();
    // 0, 1 or 2; takes effect at the next evaluation, cached values stay. While caching is disabled the level
    // is kept for the moment caching is enabled again.
    static void SetCachingLevel(int Level);
    // Nested: the outermost call saves the level, switches caching off and clears every cache and link.
    static void DisableCaching();
    // Asserts "DisableCachingCount > 0"; the last call restores the saved level.
    static void EnableCaching();
    static bool IsCachingDisabled();
    // Every cache and link of every live instance with a class.
    static void ClearAllSlotCaches();
    // Drops the entry's cache (unless it is a user value's code) and frees both link arrays, leaving the other
    // side of each link alone: only for clearing every entry together.
    static void ClearEntryCacheAndLinks(SlotVMTEntry& Entry);

    // ---- Debugging ----
    // Writes the member's entry as the slot debug dump lines; Instance is described by its id and class.
    void DumpEntry(HVTextStreamFormatter& F, const SlotVMTEntry& Entry, const HVString& InstanceIDText,
                   const TAMClassInfo* InstanceClass) const;

private:
    // Execute; with AnswerUndefined, an undefined value known without a throw (cached, or all that the code
    // yields) returns false instead of being thrown.
    bool Evaluate(TAMByte* Place, bool AnswerUndefined);
    // Computes the entry's value into the result location and caches it unless Invalidated was set meanwhile. With
    // AnswerUndefined, code that yields nothing but the undefined value returns false instead of throwing it.
    bool ComputeAndCache(SlotVMTEntry& Entry, const bool& Invalidated, bool AnswerUndefined);
    // Pops the node that writes the value now in the result location.
    EXENode* BuildValueNode(bool Deep);
    // Deletes Code unless it is class-default code, which the member's declaration owns.
    void DeleteOwnCode(EXENode* Code) const;
    // Raises error 138 when the entry's value is being computed.
    void RefuseChangeWhileComputing(const SlotVMTEntry& Entry) const;
    // Finishes the invalidation of Entry after its dependants: unlinks it from what it read, drops its cache.
    static void InvalidateOne(SlotVMTEntry& Entry, SlotVMTEntry* From);
};

// The text is the undefined value: its first token, after blanks and comments, is "?". Carriage returns are
// removed first; a text the scanner refuses is not undefined.
bool TAMIsUndefinedText(const HVString& Text);

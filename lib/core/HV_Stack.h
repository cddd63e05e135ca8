// HVStack: a stack kept in chunks of ChunkSize elements, so pushing never moves elements and a stack of
// pointers allocates once per ChunkSize pushes. The first chunk lives as long as the stack.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Iterator.h"

#include <utility>

template <class T, int ChunkSize>
class HVStack;

// Walks a stack from the top down: the most recently pushed element first.
template <class T, int ChunkSize>
class HVStackIteratorReference : public HVIteratorReference<T>
{
public:
    using Chunk = typename HVStack<T, ChunkSize>::Chunk;

    explicit HVStackIteratorReference(const HVStack<T, ChunkSize>& aStack) : Stack(&aStack) { Restart(); }

    bool Advance() override
    {
        HVAssert(IsValid());
        if (!IsValid())
            return false;
        --RemainingCount;
        if (IndexInChunk == 0)
        {
            CurrentChunk = CurrentChunk->Previous;
            IndexInChunk = ChunkSize - 1;
        }
        else
            --IndexInChunk;
        return IsValid();
    }
    using HVIteratorReference<T>::Advance;
    bool IsValid() const override { return RemainingCount > 0; }
    void Restart() override
    {
        RemainingCount = Stack->N;
        IndexInChunk = Stack->TopIndex;
        CurrentChunk = Stack->Current;
    }
    HVAdvanceOnlyIteratorReference* Clone() const override { return new HVStackIteratorReference(*this); }
    T* GetCurrent() override
    {
        HVAssert(IsValid());
        return &CurrentChunk->Elements[IndexInChunk];
    }

private:
    const HVStack<T, ChunkSize>* Stack;
    int RemainingCount = 0;
    int IndexInChunk = -1;
    Chunk* CurrentChunk = nullptr;
};

template <class T, int ChunkSize>
class HVStack
{
    static_assert(ChunkSize > 0, "a chunk holds at least one element");

public:
    HVStack() : Current(new Chunk()) {}
    HVStack(const HVStack& Other) : HVStack()
    {
        // Push the other's elements bottom first: collect them top down, then push in reverse.
        HVArray<const T*> TopDown(Other.N);
        int i = 0;
        for (HVReadOnlyIterator<T> It = Other.GetReadOnlyIterator(); It.IsValid(); It.Advance())
            TopDown[i++] = &*It;
        while (i > 0)
            Push(*TopDown[--i]);
    }
    HVStack& operator=(const HVStack& Other)
    {
        if (this != &Other)
        {
            HVStack Copy(Other);
            std::swap(N, Copy.N);
            std::swap(TopIndex, Copy.TopIndex);
            std::swap(Current, Copy.Current);
        }
        return *this;
    }
    ~HVStack()
    {
        Clear();
        delete Current;
    }

    void Push(const T& Value)
    {
        if (TopIndex == ChunkSize - 1)
        {
            Chunk* NewChunk = new Chunk();
            NewChunk->Previous = Current;
            Current = NewChunk;
            TopIndex = 0;
        }
        else
            ++TopIndex;
        Current->Elements[TopIndex] = Value;
        ++N;
    }

    T Pop()
    {
        HVAssert(N > 0);
        if (N == 0)
            return T();
        --N;
        T Value = std::move(Current->Elements[TopIndex]);
        if (TopIndex > 0)
            --TopIndex;
        else if (Current->Previous)
        {
            Chunk* Emptied = Current;
            Current = Current->Previous;
            delete Emptied;
            TopIndex = ChunkSize - 1;
        }
        else
            TopIndex = -1;
        return Value;
    }

    T& Top()
    {
        HVAssert(N > 0);
        return Current->Elements[TopIndex];
    }
    const T& Top() const
    {
        HVAssert(N > 0);
        return Current->Elements[TopIndex];
    }

    int CountElements() const { return N; }
    bool IsEmpty() const { return N == 0; }

    // Frees every chunk but the first and empties the stack.
    void Clear()
    {
        while (Current->Previous)
        {
            Chunk* Emptied = Current;
            Current = Current->Previous;
            delete Emptied;
        }
        // The first chunk stays: let go of what its slots still hold.
        for (T& Slot : Current->Elements)
            Slot = T();
        N = 0;
        TopIndex = -1;
    }

    HVIterator<T> GetIterator() { return HVIterator<T>(new HVStackIteratorReference<T, ChunkSize>(*this)); }
    HVReadOnlyIterator<T> GetReadOnlyIterator() const
    {
        return HVReadOnlyIterator<T>(new HVStackIteratorReference<T, ChunkSize>(*this));
    }

private:
    friend class HVStackIteratorReference<T, ChunkSize>;

    struct Chunk
    {
        Chunk* Previous;
        T Elements[ChunkSize];
    };

    int N = 0;
    int TopIndex = -1;   // within the current chunk; -1 when the first chunk is empty
    Chunk* Current;
};

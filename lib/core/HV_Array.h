// Arrays whose every index is checked: HVArray (fixed length), HVAutosizeArray (grows when indexed past its
// end) and HVArray2D (rows by columns), with the iterator references that walk arrays by index.
#pragma once

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Iterator.h"

#include <algorithm>
#include <utility>

// Walks NumElements elements from First by index.
template <class T>
class HVArrayIteratorReference : public HVIteratorReference<T>
{
public:
    HVArrayIteratorReference(T* aFirst, int aNumElements) : First(aFirst), NumElements(aNumElements) {}

    bool Advance() override
    {
        ++Index;
        return IsValid();
    }
    using HVIteratorReference<T>::Advance;
    bool IsValid() const override { return Index < NumElements; }
    void Restart() override { Index = 0; }
    HVAdvanceOnlyIteratorReference* Clone() const override { return new HVArrayIteratorReference(*this); }
    T* GetCurrent() override
    {
        // Reading past the range would read outside the array.
        HVAssert(Index < NumElements);
        return First + Index;
    }

private:
    T* First;
    int NumElements;
    int Index = 0;
};

template <class T>
class HVArray
{
public:
    // N value-initialised elements: numbers 0, pointers null.
    explicit HVArray(int aN = 0) : N(aN < 0 ? 0 : aN), Elements(Allocate(N)) {}
    HVArray(int aN, const T& FillValue) : HVArray(aN) { std::fill(Elements, Elements + N, FillValue); }
    HVArray(const HVArray& Other) : HVArray(Other.N) { std::copy(Other.Elements, Other.Elements + N, Elements); }
    HVArray(HVArray&& Other) noexcept : N(Other.N), Elements(Other.Elements)
    {
        Other.N = 0;
        Other.Elements = nullptr;
    }
    HVArray& operator=(const HVArray& Other)
    {
        if (this != &Other)
        {
            HVArray Copy(Other);
            Swap(Copy);
        }
        return *this;
    }
    HVArray& operator=(HVArray&& Other) noexcept
    {
        Swap(Other);
        return *this;
    }
    ~HVArray() { delete[] Elements; }

    T& operator[](int Index)
    {
        CheckIndex(Index);
        return Elements[Index];
    }
    const T& operator[](int Index) const
    {
        CheckIndex(Index);
        return Elements[Index];
    }
    int GetLength() const { return N; }

    // Keeps the first min(N, NewN) elements; new places are value-initialised.
    void Resize(int NewN)
    {
        if (NewN < 0)
            NewN = 0;
        if (NewN == N)
            return;
        T* NewElements = Allocate(NewN);
        std::move(Elements, Elements + std::min(N, NewN), NewElements);
        delete[] Elements;
        Elements = NewElements;
        N = NewN;
    }

    // Opens NumElementsToInsert places at InsertLocationIndex among the first NumLogicalElementsInArray
    // elements, growing the array to exactly the needed length first. Elements are assigned, not moved: the
    // opened places keep their old values until the caller assigns them.
    void Insert(int InsertLocationIndex, int NumLogicalElementsInArray, int NumElementsToInsert)
    {
        HVAssert(0 <= InsertLocationIndex and 0 <= NumElementsToInsert);
        HVAssert(InsertLocationIndex <= NumLogicalElementsInArray and NumLogicalElementsInArray <= N);
        if (NumLogicalElementsInArray + NumElementsToInsert > N)
            Resize(NumLogicalElementsInArray + NumElementsToInsert);
        std::copy_backward(Elements + InsertLocationIndex, Elements + NumLogicalElementsInArray,
                           Elements + NumLogicalElementsInArray + NumElementsToInsert);
    }
    // The same over the whole array.
    void Insert(int InsertLocationIndex, int NumElementsToInsert) { Insert(InsertLocationIndex, N, NumElementsToInsert); }

    // Closes NumElementsToRemove places at RemoveLocationIndex among the first NumLogicalElementsInArray
    // elements. N does not change; the places freed at the end keep their old values.
    void Remove(int RemoveLocationIndex, int NumLogicalElementsInArray, int NumElementsToRemove)
    {
        HVAssert(0 <= RemoveLocationIndex and 0 <= NumElementsToRemove);
        HVAssert((RemoveLocationIndex + NumElementsToRemove) <= NumLogicalElementsInArray);
        HVAssert(NumLogicalElementsInArray <= N);
        std::copy(Elements + RemoveLocationIndex + NumElementsToRemove, Elements + NumLogicalElementsInArray,
                  Elements + RemoveLocationIndex);
    }
    void Remove(int RemoveLocationIndex, int NumElementsToRemove) { Remove(RemoveLocationIndex, N, NumElementsToRemove); }

    // Stores Value after the caller's logical count, doubling the array when it is full (N must be at least 1).
    void Append(int& NumLogicalElementsInArray, const T& Value)
    {
        if (NumLogicalElementsInArray == N)
            Resize(2 * N);
        (*this)[NumLogicalElementsInArray] = Value;
        ++NumLogicalElementsInArray;
    }

    HVIterator<T> GetIterator(int StartIndex, int NumElements)
    {
        return HVIterator<T>(NewIteratorReference(StartIndex, NumElements));
    }
    HVIterator<T> GetIterator(int NumElements) { return GetIterator(0, NumElements); }
    HVReadOnlyIterator<T> GetReadOnlyIterator(int StartIndex, int NumElements) const
    {
        return HVReadOnlyIterator<T>(NewIteratorReference(StartIndex, NumElements));
    }
    HVReadOnlyIterator<T> GetReadOnlyIterator(int NumElements) const { return GetReadOnlyIterator(0, NumElements); }

    // Heap sort of the first NumElements elements (all of them when negative) by the elements' operator<:
    // ascending for Direction 1, descending for any other value. Not stable.
    void Sort(int NumElements = -1, int Direction = 1)
    {
        if (NumElements < 0 || NumElements > N)
            NumElements = N;
        if (NumElements < 2)
            return;
        auto Sorted = [&](auto Less) {
            std::make_heap(Elements, Elements + NumElements, Less);
            std::sort_heap(Elements, Elements + NumElements, Less);
        };
        if (Direction == 1)
            Sorted([](const T& A, const T& B) { return A < B; });
        else
            Sorted([](const T& A, const T& B) { return B < A; });
    }

    void CheckIndex(int Index) const { HVAssert(Index >= 0 and Index < N); }

private:
    static T* Allocate(int Count) { return Count > 0 ? new T[Count]() : nullptr; }

    void Swap(HVArray& Other) noexcept
    {
        std::swap(N, Other.N);
        std::swap(Elements, Other.Elements);
    }

    HVArrayIteratorReference<T>* NewIteratorReference(int StartIndex, int NumElements) const
    {
        HVAssert((StartIndex >= 0) and (NumElements >= 0));
        HVAssert((StartIndex + NumElements - 1) < N);
        return new HVArrayIteratorReference<T>(Elements + StartIndex, NumElements);
    }

    int N;
    T* Elements;
};

// An array that grows to include any index written through operator[].
template <class T>
class HVAutosizeArray : public HVArray<T>
{
public:
    using HVArray<T>::HVArray;

    T& operator[](int Index)
    {
        if (Index >= this->GetLength())
            GrowToInclude(Index);
        return HVArray<T>::operator[](Index);
    }
    const T& operator[](int Index) const { return HVArray<T>::operator[](Index); }

    // Grows to 2 x (Index + 1), or to twice the length when that is more.
    void GrowToInclude(int Index) { this->Resize(std::max(2 * (Index + 1), 2 * this->GetLength())); }
};

// NI x NJ elements stored row by row.
template <class T>
class HVArray2D
{
public:
    explicit HVArray2D(int aNI = 0, int aNJ = 0) : NI(std::max(aNI, 0)), NJ(std::max(aNJ, 0)), Elements(NI * NJ) {}

    T& operator()(int i, int j)
    {
        CheckIndex(i, j);
        return Elements[i * NJ + j];
    }
    const T& operator()(int i, int j) const
    {
        CheckIndex(i, j);
        return Elements[i * NJ + j];
    }
    int GetNI() const { return NI; }
    int GetNJ() const { return NJ; }

    // New default elements; every element inside both sizes keeps its (i, j).
    void Resize(int NewNI, int NewNJ)
    {
        HVArray2D Resized(NewNI, NewNJ);
        const int CommonJ = std::min(NJ, Resized.NJ);
        for (int i = std::min(NI, Resized.NI) - 1; i >= 0; --i)
            for (int j = 0; j < CommonJ; ++j)
                Resized.Elements[i * Resized.NJ + j] = std::move(Elements[i * NJ + j]);
        *this = std::move(Resized);
    }

private:
    void CheckIndex(int i, int j) const
    {
        HVAssert(i < NI);
        HVAssert(j < NJ);
        HVAssert(i >= 0);
        HVAssert(j >= 0);
    }

    int NI;
    int NJ;
    HVArray<T> Elements;
};

// Shared by the iterator references that own their values and walk them by index.
template <class T>
class HVOwnedValuesIteratorReference : public HVIteratorReference<T>
{
public:
    bool IsValid() const override { return Index < N; }
    void Restart() override { Index = 0; }
    T* GetCurrent() override { return &Values.HVArray<T>::operator[](Index); }

protected:
    bool Step()
    {
        ++Index;
        return IsValid();
    }

    HVAutosizeArray<T> Values;
    int N = 0;
    int Index = 0;
};

// An iterator over values its maker appends before iterating, in the order appended.
template <class T>
class HVAccumulatingIteratorReference : public HVOwnedValuesIteratorReference<T>
{
public:
    void Append(const T& Value)
    {
        this->Values[this->N] = Value;
        ++this->N;
    }

    bool Advance() override
    {
        HVAssertText(this->Index < this->N, "Index < N");
        return this->Step();
    }
    using HVOwnedValuesIteratorReference<T>::Advance;
    HVAdvanceOnlyIteratorReference* Clone() const override { return new HVAccumulatingIteratorReference(*this); }
};

// An iterator over a private copy, taken when it is made, of the elements Source still yields.
template <class T>
class HVCopyIteratorReference : public HVOwnedValuesIteratorReference<T>
{
public:
    explicit HVCopyIteratorReference(HVReadOnlyIterator<T> Source)
    {
        this->Values.Resize(HVCountElements(Source));
        for (; Source.IsValid(); Source.Advance())
            this->Values[this->N++] = *Source;
    }

    bool Advance() override
    {
        HVAssertText(this->Index < this->N, "Index < A.GetLength()");
        return this->Step();
    }
    using HVOwnedValuesIteratorReference<T>::Advance;
    HVAdvanceOnlyIteratorReference* Clone() const override { return new HVCopyIteratorReference(*this); }
};

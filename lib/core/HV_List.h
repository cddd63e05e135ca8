// HVList: a singly linked list {Head, Tail} of links {Data, Next}. Elements are values; copying a list
// copies them. Elements are found by their operator==.
#pragma once

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Iterator.h"

#include <cstddef>
#include <utility>

template <class T>
class HVList;

// Walks a list from its head. Restart reads the head again, so it sees links prepended since.
template <class T>
class HVListIteratorReference : public HVIteratorReference<T>
{
public:
    using Link = typename HVList<T>::Link;

    explicit HVListIteratorReference(Link* const* aHeadAddress) : HeadAddress(aHeadAddress), Current(*aHeadAddress) {}

    bool Advance() override
    {
        HVAssert(IsValid());
        if (Current)
            Current = Current->Next;
        return IsValid();
    }
    using HVIteratorReference<T>::Advance;
    bool IsValid() const override { return Current != nullptr; }
    void Restart() override { Current = *HeadAddress; }
    HVAdvanceOnlyIteratorReference* Clone() const override { return new HVListIteratorReference(*this); }
    T* GetCurrent() override
    {
        HVAssert(IsValid());
        return &Current->Data;
    }

private:
    Link* const* HeadAddress;
    Link* Current;
};

template <class T>
class HVList
{
public:
    struct Link
    {
        T Data;
        Link* Next;
    };

    HVList() = default;
    HVList(const HVList& Other)
    {
        for (const Link* L = Other.Head; L; L = L->Next)
            Append(L->Data);
    }
    HVList(HVList&& Other) noexcept : Head(Other.Head), Tail(Other.Tail) { Other.Head = Other.Tail = nullptr; }
    HVList& operator=(const HVList& Other)
    {
        if (this != &Other)
        {
            HVList Copy(Other);
            Swap(Copy);
        }
        return *this;
    }
    HVList& operator=(HVList&& Other) noexcept
    {
        Swap(Other);
        return *this;
    }
    ~HVList() { DeleteLinks(Head); }

    Link* Append(const T& Value)
    {
        Link* NewLink = new Link{Value, nullptr};
        if (Tail)
            Tail->Next = NewLink;
        else
            Head = NewLink;
        Tail = NewLink;
        return NewLink;
    }

    void Prepend(const T& Value)
    {
        Head = new Link{Value, Head};
        if (!Tail)
            Tail = Head;
    }

    void RemoveFirst()
    {
        HVAssert(Head != NULL);
        if (!Head)
            return;
        Link* Old = Head;
        Head = Head->Next;
        if (!Head)
            Tail = nullptr;
        delete Old;
    }

    // Deletes the first link holding Value.
    void Remove(const T& Value)
    {
        HVAssert(Head != NULL);
        Link* Previous = nullptr;
        Link* LinkToDelete = Head;
        while (LinkToDelete && !(LinkToDelete->Data == Value))
        {
            Previous = LinkToDelete;
            LinkToDelete = LinkToDelete->Next;
        }
        HVAssert(LinkToDelete != NULL);
        if (!LinkToDelete)
            return;
        (Previous ? Previous->Next : Head) = LinkToDelete->Next;
        if (LinkToDelete == Tail)
            Tail = Previous;
        delete LinkToDelete;
    }

    T& GetFirst()
    {
        HVAssert(Head != NULL);
        return Head->Data;
    }
    const T& GetFirst() const
    {
        HVAssert(Head != NULL);
        return Head->Data;
    }
    T& GetLast()
    {
        HVAssert(Tail != NULL);
        return Tail->Data;
    }
    const T& GetLast() const
    {
        HVAssert(Tail != NULL);
        return Tail->Data;
    }

    // The element after the first link holding Element.
    const T& GetNext(const T& Element) const
    {
        const Link* ThisLink = FindLink(Element);
        HVAssert(ThisLink != NULL);
        const Link* NextLink = ThisLink ? ThisLink->Next : nullptr;
        HVAssert(NextLink != NULL);
        return NextLink->Data;
    }

    // The element before the first link holding ExistingElement, which must not be the head.
    const T& GetPrevious(const T& ExistingElement) const
    {
        HVAssert(Head != NULL);
        HVAssert(not (Head->Data == ExistingElement));
        const Link* Previous = Head;
        const Link* CurrentLink = Head->Next;
        while (CurrentLink && !(CurrentLink->Data == ExistingElement))
        {
            Previous = CurrentLink;
            CurrentLink = CurrentLink->Next;
        }
        HVAssert(CurrentLink != NULL);
        return Previous->Data;
    }

    // 0-based position of the first element equal to Element, which must be in the list.
    int GetIndexOf(const T& Element) const
    {
        HVAssert(Head != NULL);
        int Index = 0;
        const Link* L = Head;
        for (; L && !(L->Data == Element); L = L->Next)
            ++Index;
        HVAssert(L != NULL);
        return L ? Index : HV_NoMatch;
    }

    // The element at a 0-based position, which must lie in the list.
    const T& GetElement(int Index) const
    {
        HVAssert(Head != NULL);
        HVAssert(Index >= 0);
        const Link* L = Head;
        for (int i = 0; L && i < Index; ++i)
            L = L->Next;
        HVAssert(L != NULL);
        return L->Data;
    }

    // The first link from StartLink on whose element equals Element, or null.
    Link* FindLink(const T& Element, Link* StartLink) const
    {
        Link* L = StartLink;
        while (L && !(L->Data == Element))
            L = L->Next;
        return L;
    }
    Link* FindLink(const T& Element) const { return FindLink(Element, Head); }
    bool Contains(const T& Element) const { return FindLink(Element) != nullptr; }

    int CountElements() const
    {
        int Count = 0;
        for (const Link* L = Head; L; L = L->Next)
            ++Count;
        return Count;
    }
    bool IsEmpty() const { return Head == nullptr; }
    bool ContainsTwoOrMoreElements() const { return Head != nullptr && Head != Tail; }

    void Clear()
    {
        DeleteLinks(Head);
        Head = Tail = nullptr;
    }

    HVIterator<T> GetIterator() { return HVIterator<T>(new HVListIteratorReference<T>(&Head)); }
    HVReadOnlyIterator<T> GetReadOnlyIterator() const
    {
        // The reference is writable in general; the read-only handle gives no write access through it.
        return HVReadOnlyIterator<T>(new HVListIteratorReference<T>(const_cast<Link* const*>(&Head)));
    }

    // Merge sort of the links by the elements' operator<, ascending unless Descending.
    void Sort(bool Descending = false)
    {
        if (Descending)
            Sort([](const T& A, const T& B) { return B < A; });
        else
            Sort([](const T& A, const T& B) { return A < B; });
    }

    // Merge sort of the links by Less (a less-than function of two elements). A merge takes the element of
    // the right-hand run whenever the left-hand one is not less than it, so equal elements come out in the
    // reverse of their order before the sort.
    template <class LessThan>
    void Sort(LessThan Less)
    {
        // Bottom-up: merge neighbouring runs of RunLength links until one run remains.
        for (int RunLength = 1;; RunLength *= 2)
        {
            Link* Rest = Head;
            Link* SortedHead = nullptr;
            Link** SortedEnd = &SortedHead;
            Link* SortedTail = nullptr;
            int NumMerges = 0;
            while (Rest)
            {
                ++NumMerges;
                Link* Left = Rest;
                int LeftLength = 0;
                while (Rest && LeftLength < RunLength)
                {
                    Rest = Rest->Next;
                    ++LeftLength;
                }
                Link* Right = Rest;
                int RightLength = 0;
                while (Rest && RightLength < RunLength)
                {
                    Rest = Rest->Next;
                    ++RightLength;
                }
                while (LeftLength > 0 || RightLength > 0)
                {
                    Link* Taken;
                    if (RightLength == 0 || (LeftLength > 0 && Less(Left->Data, Right->Data)))
                    {
                        Taken = Left;
                        Left = Left->Next;
                        --LeftLength;
                    }
                    else
                    {
                        Taken = Right;
                        Right = Right->Next;
                        --RightLength;
                    }
                    *SortedEnd = Taken;
                    SortedEnd = &Taken->Next;
                    SortedTail = Taken;
                }
            }
            *SortedEnd = nullptr;
            Head = SortedHead;
            Tail = SortedTail;
            if (NumMerges <= 1)
                return;
        }
    }

private:
    static void DeleteLinks(Link* First)
    {
        while (First)
        {
            Link* Next = First->Next;
            delete First;
            First = Next;
        }
    }

    void Swap(HVList& Other) noexcept
    {
        std::swap(Head, Other.Head);
        std::swap(Tail, Other.Tail);
    }

    Link* Head = nullptr;
    Link* Tail = nullptr;
};

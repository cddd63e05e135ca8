// HVQueue: a first-in first-out queue on the list's links.
#pragma once

#include "lib/core/HV_List.h"

#include <utility>

template <class T>
class HVQueue
{
public:
    void Enqueue(const T& Value) { Elements.Append(Value); }

    // Takes the element that has waited longest; the queue must not be empty.
    T Dequeue()
    {
        T Value = std::move(Elements.GetFirst());
        Elements.RemoveFirst();
        return Value;
    }

    void Clear() { Elements.Clear(); }
    int CountElements() const { return Elements.CountElements(); }
    bool IsEmpty() const { return Elements.IsEmpty(); }

private:
    HVList<T> Elements;
};

// A fixed number of flags with checked indexes.
#pragma once

#include <vector>

class HVBoolSet
{
public:
    HVBoolSet(int InitialSize, bool InitialValue);

    int GetLength() const { return N; }
    bool Get(int Index) const;
    void Set(int Index, bool Value);
    void SetTrue(int Index) { Set(Index, true); }
    void SetFalse(int Index) { Set(Index, false); }
    // Sets the flags [Index, Index + Length); an empty range at the end is allowed.
    void SetRange(int Index, int Length, bool Value);
    void ClearRange(int Index, int Length) { SetRange(Index, Length, false); }

private:
    void CheckIndex(int Index) const;

    std::vector<unsigned char> Entries;   // one byte per flag, 0 or 1
    int N;
};

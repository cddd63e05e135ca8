// The value stack on which compiled TAM code runs: one fixed block with a stack pointer (SP, the next free byte;
// the stack grows upward) and a base pointer (BP, the current frame). Code nodes push their results and pop their
// operands here; values follow each other unaligned, byte by byte.
//
// Cell sizes: Boolean 1 byte; Integer, One Of, Float, Time and Date 4 bytes; a pointer to a backing object, an
// address and a frame's link word TAMPointerCellSize bytes. Frame offsets of pointer cells follow that size.
//
// Every push checks the room left and raises language error 136 when the block is full, so that deep recursion
// or a runaway expression stops with a clear error instead of writing past the block.
#pragma once

#include "lib/core/HV_Debug.h"

#include <cstdint>
#include <cstring>

using TAMByte = unsigned char;

// A pointer, counted handle, address or link word on the value stack.
constexpr int TAMPointerCellSize = static_cast<int>(sizeof(void*));
// Layouts fixed for 4-byte pointers scale by this on wider ones.
constexpr int TAMPointerCellScale = TAMPointerCellSize / 4;
// 20,000 bytes with 4-byte pointers, scaled so that a program that fits on one build fits on the other.
constexpr int TAMValueStackSize = 20000 * TAMPointerCellScale;

// Defined here rather than in one file so that every node reaches them directly, not through the indirection
// that the linker gives data of other object files.
inline TAMByte* SB = nullptr;                 // the base of the block
inline TAMByte* TAMValueStackEnd = nullptr;   // SB + TAMValueStackSize
inline TAMByte* SP = nullptr;                 // the next free byte
inline TAMByte* BP = nullptr;                 // the current frame

// Raises language error 136 "Value stack overflow.".
[[noreturn]] void TAMRaiseValueStackOverflow();

// Makes sure NumBytes more bytes fit above SP.
inline void TAMCheckValueStackRoom(long NumBytes)
{
    if (NumBytes > TAMValueStackEnd - SP)
        TAMRaiseValueStackOverflow();
}

// Moves SP to NewSP, which must lie within the block (a frame's or a block's reserved size).
inline void TAMSetSP(TAMByte* NewSP)
{
    if (NewSP > TAMValueStackEnd)
        TAMRaiseValueStackOverflow();
    SP = NewSP;
}

// Values of trivially copyable types: T is int32_t, float, uint8_t, HVTime, HVDate or a pointer. SP moves before
// the value is stored: a store through a byte pointer might change any variable, SP included, for all the
// compiler knows, and would make it read SP again.
template <class T>
inline void TAMPush(const T& Value)
{
    TAMByte* Place = SP;
    if (static_cast<long>(sizeof(T)) > TAMValueStackEnd - Place)
        TAMRaiseValueStackOverflow();
    SP = Place + sizeof(T);
    std::memcpy(Place, &Value, sizeof(T));
}

template <class T>
inline T TAMPop()
{
    SP -= sizeof(T);
    T Value;
    std::memcpy(&Value, SP, sizeof(T));
    return Value;
}

// The value of type T that ends at SP, read or replaced in place.
template <class T>
inline T TAMPeekTop()
{
    T Value;
    std::memcpy(&Value, SP - sizeof(T), sizeof(T));
    return Value;
}

template <class T>
inline void TAMReplaceTop(const T& Value)
{
    std::memcpy(SP - sizeof(T), &Value, sizeof(T));
}

// Reads and writes a value of type T at an address: a stack cell or a global's storage.
template <class T>
inline T TAMReadAt(const void* Address)
{
    T Value;
    std::memcpy(&Value, Address, sizeof(T));
    return Value;
}

template <class T>
inline void TAMWriteAt(void* Address, const T& Value)
{
    std::memcpy(Address, &Value, sizeof(T));
}

// Copies NumBytes from Address onto the stack.
void TAMPushBytes(const void* Address, long NumBytes);

// The outermost frame of a run from the host: SP and BP at SB, a null link word at SB, SP past it.
void TAMResetValueStack();

// The frame LevelsNested links up the display from BP (BP itself for 0); asserts "NestBP" after each step.
TAMByte* TAMGetNestBP(long LevelsNested);

// Saves SP and BP when made; Restore puts both back. Host code and nodes that survive an exception of their
// operands use it to leave the stack as they found it.
class TAMSavedStackPointers
{
public:
    TAMSavedStackPointers() : SavedSP(SP), SavedBP(BP) {}
    void Restore() const
    {
        SP = SavedSP;
        BP = SavedBP;
    }
    TAMByte* GetSP() const { return SavedSP; }

private:
    TAMByte* SavedSP;
    TAMByte* SavedBP;
};

// Address categories of a TAMGenericPointer.
enum TAMPointerCategory
{
    pcAbsolute = 0,   // a global's storage
    pcRelative = 1,   // BP + offset
    pcNested = 2      // the frame some links up the display + offset
};

// Where a variable or a routine's code lives, as the compiler knows it.
class TAMGenericPointer
{
public:
    // Not yet assigned.
    TAMGenericPointer() = default;
    static TAMGenericPointer MakeAbsolute(void* Address);
    // NestLevel 0 is the current frame, n > 0 the frame n links up the display.
    static TAMGenericPointer MakeFrameRelative(long Offset, long NestLevel);

    void* GetAbsoluteAddress() const;   // asserts "NestLevel == -1"
    long GetOffset() const;             // asserts "NestLevel >= 0"
    long GetNestLevel() const;          // asserts "NestLevel >= 0"
    TAMPointerCategory GetCategory() const;   // asserts "NestLevel != -2"

private:
    void* AbsoluteAddress = nullptr;
    long Offset = 0;
    long NestLevel = -2;   // -1 absolute, 0 current frame, n > 0 enclosing frame, -2 invalid
};

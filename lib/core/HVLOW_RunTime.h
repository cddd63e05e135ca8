// The few C run-time calls the class library makes, each doing exactly what the run-time call does. Keeping them
// in one place keeps the rest of the library free of the run time's headers and names.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

// strlen, strcpy and strcat.
inline size_t HVLOW_StringLength(const char* Text) { return std::strlen(Text); }
inline char* HVLOW_StringCopy(char* To, const char* From) { return std::strcpy(To, From); }
inline char* HVLOW_StringConcatenate(char* To, const char* From) { return std::strcat(To, From); }

// strtod and strtol: leading white space and a sign are accepted; End receives the first character not read.
inline double HVLOW_StringToDouble(const char* Text, char** End) { return std::strtod(Text, End); }
inline long HVLOW_StringToLong(const char* Text, char** End, int Base) { return std::strtol(Text, End, Base); }

// A block from the program heap, and its release.
inline void* HVLOW_Allocate(size_t NumBytes) { return std::malloc(NumBytes); }
inline void HVLOW_Free(void* Block) { std::free(Block); }

// memcpy (the two blocks must not overlap), memmove (they may) and memset.
inline void HVLOW_CopyMemory(void* To, const void* From, size_t NumBytes) { std::memcpy(To, From, NumBytes); }
inline void HVLOW_MoveMemory(void* To, const void* From, size_t NumBytes) { std::memmove(To, From, NumBytes); }
inline void HVLOW_FillMemory(void* To, size_t NumBytes, int Value) { std::memset(To, Value, NumBytes); }

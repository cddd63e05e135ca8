/*
 * Owns the memory of the value stack and holds its operations that are not inline. The block is
 * allocated during static initialisation; TAMResetValueStack then prepares the outermost frame
 * before a run. Each frame begins with a link word, which TAMGetNestBP follows to reach enclosing
 * frames.
 */
#include "language/runtime/TAM_VirtualMachine.h"

#include "language/runtime/TAM_CompilerErrorException.h"
#include "lib/core/HVLOW_RunTime.h"

namespace
{
// Owns the block from static initialisation to program exit.
class StartupClass
{
public:
    StartupClass()
    {
        SB = static_cast<TAMByte*>(HVLOW_Allocate(TAMValueStackSize));
        HVAssert(SB);
        HVLOW_FillMemory(SB, TAMValueStackSize, 0xCC);
        TAMValueStackEnd = SB + TAMValueStackSize;
        SP = BP = SB;
    }
    ~StartupClass()
    {
        HVLOW_Free(SB);
        SB = TAMValueStackEnd = SP = BP = nullptr;
    }
};

// Static initialisers in other source files must not use the stack, as their order relative to
// this one is not fixed.
StartupClass TheValueStack;
}

void TAMRaiseValueStackOverflow()
{
    TAMRaiseCompilerError(136, TAMNoLine, TAMNoColumn);
}

void TAMPushBytes(const void* Address, long NumBytes)
{
    // Checked before the copy, so an overflow leaves both SP and the block unchanged.
    TAMCheckValueStackRoom(NumBytes);
    HVLOW_MoveMemory(SP, Address, static_cast<size_t>(NumBytes));
    SP += NumBytes;
}

void TAMResetValueStack()
{
    SP = BP = SB;
    TAMPush<TAMByte*>(nullptr);
}

TAMByte* TAMGetNestBP(long LevelsNested)
{
    TAMByte* NestBP = BP;
    for (long Level = 0; Level < LevelsNested; ++Level)
    {
        // With LevelsNested 2, the first step reads the link at BP and the second the link at the
        // frame it found.
        NestBP = TAMReadAt<TAMByte*>(NestBP);
        HVAssert(NestBP);
        if (!NestBP)
            break;
    }
    return NestBP;
}

TAMGenericPointer TAMGenericPointer::MakeAbsolute(void* Address)
{
    TAMGenericPointer P;
    P.AbsoluteAddress = Address;
    P.NestLevel = -1;
    return P;
}

TAMGenericPointer TAMGenericPointer::MakeFrameRelative(long anOffset, long aNestLevel)
{
    TAMGenericPointer P;
    P.Offset = anOffset;
    P.NestLevel = aNestLevel;
    return P;
}

void* TAMGenericPointer::GetAbsoluteAddress() const
{
    HVAssert(NestLevel == -1);
    return AbsoluteAddress;
}

long TAMGenericPointer::GetOffset() const
{
    HVAssert(NestLevel >= 0);
    return Offset;
}

long TAMGenericPointer::GetNestLevel() const
{
    HVAssert(NestLevel >= 0);
    return NestLevel;
}

TAMPointerCategory TAMGenericPointer::GetCategory() const
{
    HVAssert(NestLevel != -2);
    // Levels above 0 are nested, 0 is relative and -1 absolute.
    if (NestLevel > 0)
        return pcNested;
    return NestLevel == -1 ? pcAbsolute : pcRelative;
}

/*
 * Puts the out-of-memory line on the stream piece by piece, because joining it into one HVString
 * first could need the very memory that ran out.
 */
#include "tools/support/ToolSteps.h"

void HVTOOL_WriteOutOfMemory(std::FILE* Stream, const char* Prefix, const std::bad_alloc& Failure)
{
    std::fputs(Prefix, Stream);
    std::fputs(": not enough memory", Stream);
    if (const auto* InStep = dynamic_cast<const HVTOOL_OutOfMemory*>(&Failure))
    {
        std::fputs(" to ", Stream);
        std::fwrite(InStep->GetStep().GetChars(), 1, static_cast<size_t>(InStep->GetStep().GetLength()), Stream);
    }
    std::fputc('\n', Stream);
    std::fflush(Stream);
}

/*
 * Collects the values a code fragment sends into a byte string that its runner parses afterwards.
 * Constructing the buffer object publishes its formatter through one file-wide pointer. The send
 * nodes run their child, pop its result from the stack and write it through that pointer.
 * Destruction withdraws it.
 */
#include "language/runtime/TAM_ResultsBuffer.h"

#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_StreamSource.h"

#include <cstdint>

namespace
{
// The buffer of the running code fragment; null while none runs.
HVBinaryStreamFormatter* InstalledBuffer = nullptr;
}

TAMResultsBuffer::TAMResultsBuffer() : Formatter(HVCreateStringStreamSink(Bytes))
{
    HVAssertText(InstalledBuffer == nullptr, "TAMExecuteCodeFragmentResultsBufferBSF == NULL");
    InstalledBuffer = &Formatter;
}

TAMResultsBuffer::~TAMResultsBuffer()
{
    // Compared first, so that an object that is not the installed one leaves the other's buffer in
    // place.
    if (InstalledBuffer == &Formatter)
        InstalledBuffer = nullptr;
}

bool TAMResultsBuffer::IsInstalled()
{
    return InstalledBuffer != nullptr;
}

HVBinaryStreamParser TAMResultsBuffer::GetResults() const
{
    return HVBinaryStreamParser(HVCreateStringStreamSource(Bytes));
}

namespace
{
// The installed buffer, or null after noting in the debug log that the sender's value is dropped.
HVBinaryStreamFormatter* GetResultsBuffer(const char* Sender)
{
    HVBinaryStreamFormatter* Buffer = InstalledBuffer;
    if (!Buffer)
        HVDebugLog << Sender << " outside an internal code fragment: the value is dropped.\n";
    return Buffer;
}
}

HVTextStreamFormatter& __SendStringEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "__SendString";
}

void __SendStringEXENode::Execute()
{
    Child->Execute();
    // Popped before the buffer is looked up, so the stack stays balanced even when the value is
    // dropped.
    const HVString Text = TAMPopStringArgument();
    if (HVBinaryStreamFormatter* Buffer = GetResultsBuffer("__SendString"))
        *Buffer << Text;
}

HVTextStreamFormatter& __SendFloatEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "__SendFloat";
}

void __SendFloatEXENode::Execute()
{
    Child->Execute();
    const float Value = TAMPop<float>();
    if (HVBinaryStreamFormatter* Buffer = GetResultsBuffer("__SendFloat"))
        *Buffer << Value;
}

HVTextStreamFormatter& __SendIntegerEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "__SendInteger";
}

void __SendIntegerEXENode::Execute()
{
    Child->Execute();
    // Takes the four bytes of an int32_t off the stack, whatever the width of long.
    const long Value = TAMPop<int32_t>();
    if (HVBinaryStreamFormatter* Buffer = GetResultsBuffer("__SendInteger"))
        *Buffer << Value;
}

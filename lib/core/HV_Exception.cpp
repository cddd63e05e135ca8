/*
 * Fills and extends the exceptions the program throws, each with a title, a message and, if known,
 * a place in a file.
 */
#include "lib/core/HV_Exception.h"

#include "lib/core/HV_Debug.h"

HVException::HVException(const HVString& aTitle, const HVString& aMessage) : Title(aTitle), Message(aMessage) {}

HVException::HVException(const HVString& aTitle, const HVString& aMessage, const HVString& aFileName,
                         int aFileLineNumber)
    : Title(aTitle), Message(aMessage), FileName(aFileName), FileLineNumber(aFileLineNumber)
{
    HVAssert(not HVXor (aFileName==HVString(), aFileLineNumber==0));
}

HVException::~HVException() = default;

HVException HVMakeOutOfMemoryException()
{
    return HVException("Out Of Memory", "A request for a block of memory failed: there was not enough memory to "
                                        "finish the operation.");
}

void HVException::AppendMessage(const HVString& Text)
{
    Message = GetMessage() + "\n\n" + Text;
}

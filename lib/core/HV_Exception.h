// HVException: the one exception type that crosses layers.
#pragma once

#include "lib/core/HV_String.h"

class HVException
{
public:
    HVException(const HVString& aTitle, const HVString& aMessage);
    HVException(const HVString& aTitle, const HVString& aMessage, const HVString& aFileName, int aFileLineNumber);
    HVException(const HVException& Other) = default;
    HVException& operator=(const HVException& Other) = default;
    virtual ~HVException();

    const HVString& GetTitle() const { return Title; }
    // The Message, or the Title when the Message is empty.
    const HVString& GetMessage() const { return Message.IsNull() ? Title : Message; }
    const HVString& GetFileName() const { return FileName; }
    int GetFileLineNumber() const { return FileLineNumber; }
    // Message = GetMessage() + "\n\n" + Text: catch blocks add context before rethrowing.
    void AppendMessage(const HVString& Text);

private:
    HVString Title;
    HVString Message;
    HVString FileName;
    int FileLineNumber = 0;
};

// What a failed request for memory (std::bad_alloc) is reported as where the program goes on after it, as from a
// window procedure or a timer: "Out Of Memory", and that the operation could not be finished.
HVException HVMakeOutOfMemoryException();

// What a failed assertion throws in assertion mode 3: a fault of the program, not of its input, which tests tell
// from the errors they expect.
class HVFailedAssertion : public HVException
{
public:
    using HVException::HVException;
};

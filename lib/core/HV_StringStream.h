// HVStringStream: the usual way to build a message or any text in memory. It is a string and a text formatter at
// once: everything written with the formatter's operators is appended to the string part, which the caller then
// uses as an HVString (copying it shares the text).
#pragma once

#include "lib/core/HV_String.h"
#include "lib/core/HV_TextStreamFormatter.h"

// The string part comes first, so it is built before the formatter's sink refers to it and outlives that sink.
class HVStringStream : public HVString, public HVTextStreamFormatter
{
public:
    explicit HVStringStream(int InitialCapacity = 0);
    HVStringStream(const HVStringStream&) = delete;
    virtual ~HVStringStream();

    // Replace the text collected so far; assigning an empty text clears the stream for reuse. Formatting
    // attributes and states stay as they are.
    HVStringStream& operator=(const char* Text);
    HVStringStream& operator=(const HVString& Text);
    HVStringStream& operator=(const HVStringStream&) = delete;
};

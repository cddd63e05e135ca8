/*
 * Ties a string to a formatter whose sink appends to it; assignment goes to the string base alone,
 * so the formatter is untouched.
 */
#include "lib/core/HV_StringStream.h"

#include "lib/core/HV_StreamSink.h"

HVStringStream::HVStringStream(int InitialCapacity)
    : HVString(InitialCapacity), HVTextStreamFormatter(HVCreateStringStreamSink(*this))
{
}

HVStringStream::~HVStringStream() = default;

HVStringStream& HVStringStream::operator=(const char* Text)
{
    HVString::operator=(Text);
    return *this;
}

HVStringStream& HVStringStream::operator=(const HVString& Text)
{
    HVString::operator=(Text);
    return *this;
}

#include "lib/xml/HVXML_ValidationError.h"

namespace {

struct LastValidationError
{
    HVString Message;
    long Offset = 0;
};

// Made on first use, so that no static initialiser depends on it.
LastValidationError& Last()
{
    static LastValidationError Error;
    return Error;
}

} // namespace

const HVString& HVXML_GetLastValidationErrorMessage()
{
    return Last().Message;
}

long HVXML_GetLastValidationErrorOffset()
{
    return Last().Offset;
}

void HVXML_SetLastValidationError(const HVString& Message, long Offset)
{
    Last().Message = Message;
    Last().Offset = Offset;
}

void HVXML_SetLastValidationErrorMessage(const HVString& Message)
{
    Last().Message = Message;
}

// The exception that cancels the operation the user is doing (Cancel in a print or settings dialog). It carries
// no data and is no HVException: error reports and top-level handlers let it pass silently, and callers that
// offer a cancel button catch it by type.
#pragma once

class HVCancelCurrentOperationException
{
};

// Tests run with assertions that throw: this tells which assertion an action failed.
#pragma once

#include "lib/core/HV_Exception.h"
#include "tests/support/FailedAssertions.h"

#include <string>

// The condition text of the assertion that Action fails, or an empty text when it fails none.
template <class Action>
std::string FailedAssertion(Action&& Run)
{
    ExpectedAssertions Expected;
    try
    {
        Run();
    }
    catch (const HVException& E)
    {
        const std::string Title = E.GetTitle().GetChars();
        const std::string Prefix = "Assertion failed: ";
        const size_t End = Title.rfind(", file ");
        if (dynamic_cast<const HVFailedAssertion*>(&E) && Title.compare(0, Prefix.size(), Prefix) == 0
            && End != std::string::npos)
            return Title.substr(Prefix.size(), End - Prefix.size());
        return "not an assertion: " + Title;
    }
    return "";
}

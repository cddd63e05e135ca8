// Format specifications: short texts that set several formatter attributes at once, such as "#4" (four
// significant digits), ",2" (grouped, two places) or "H[WIDTH=8][PADCHAR=0]". They come from users' programs,
// so every form is accepted as written and nothing in them is ever an error: what cannot be used is skipped.
//
//   digits       N, the precision (a later run replaces an earlier one)
//   #            N counts significant digits instead of places after the point
//   ,   -,       digits grouped by three with ",", or not grouped
//   E   -E  ?E   exponent always, never, as needed
//   B O D H      base 2, 8, 10, 16
//   [KEY=VALUE]  WIDTH, PADCHAR, BASE, PRECISION, PRECISIONORIGIN, SHOWEXPONENT, SHOWPLUS, SHOWTRAILINGPOINT,
//                SHOWTRAILINGZEROS, EXPONENTSYMBOL (keys in any case)
//
// N is applied last, as HVSetNumDigitsDisplayed (with '#') or HVSetNumDigitsPastDecimalPoint, so it overrides
// the exponent, trailing-zeros and precision-origin settings made before it.
#pragma once

#include "lib/core/HV_ScopeGuard.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_TextStreamFormatter.h"

// Sets the attributes of the formatter's top state that Specification names; usually written between PushState
// and PopState so that it affects one item only. An empty specification changes nothing.
class HVSetFormat : public HVTextStreamFormatterManipulator
{
public:
    explicit HVSetFormat(const HVString& aSpecification) : Specification(aSpecification) {}
    void Apply(HVTextStreamFormatter& Formatter) const override;

    // The largest precision a specification's digits give; a longer number would only ask for a text of
    // that many zeros.
    static constexpr int MaxPrecision = 9999;

private:
    HVString Specification;
};

// Writes one value under a format specification and leaves the formatter's attributes as they were:
// F << HVFormat<long>(Line, "[Width=6]").
template <typename T>
class HVFormat : public HVTextStreamFormatterManipulator
{
public:
    HVFormat(const T& aValue, const HVString& aSpecification) : Value(aValue), Specification(aSpecification) {}

    void Apply(HVTextStreamFormatter& Formatter) const override
    {
        Formatter.PushState();
        const auto Restore = HVOnScopeExit([&Formatter] { Formatter.PopState(); });
        Formatter << HVSetFormat(Specification) << Value;
    }

private:
    T Value;
    HVString Specification;
};

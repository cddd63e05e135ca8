#include "lib/core/HV_Numeric.h"

#include "lib/core/HV_Win32.h"

#include <cfloat>
#include <cstdint>
#include <cstring>

double HVLOW_GetMaxFloat()
{
    return FLT_MAX;
}

double HVLOW_GetMaxDouble()
{
    return DBL_MAX;
}

double HVLOW_GetMostNegativeDouble()
{
    return -DBL_MAX;
}

double HVGetUndefinedDouble()
{
    static const double Undefined = []
    {
        const uint32_t Bits = 0x7FFFFFFF;
        float F;
        std::memcpy(&F, &Bits, sizeof F);
        return static_cast<double>(F);
    }();
    return Undefined;
}

bool HVIsUndefinedDouble(double X)
{
    return HVClassifyDouble(X) == HVDoubleNaN;
}

int HVClassifyDouble(double X)
{
    uint64_t Bits;
    std::memcpy(&Bits, &X, sizeof Bits);
    const uint64_t ExponentMask = 0x7FF0000000000000ull;
    const uint64_t MantissaMask = 0x000FFFFFFFFFFFFFull;
    const uint64_t SignMask = 0x8000000000000000ull;
    if ((Bits & ExponentMask) != ExponentMask)
        return HVDoubleFinite;
    if ((Bits & MantissaMask) != 0)
        return HVDoubleNaN;
    return (Bits & SignMask) ? HVDoubleMinusInfinity : HVDoublePlusInfinity;
}

long HVMulDiv(long Number, long Numerator, long Denominator)
{
    return MulDiv(Number, Numerator, Denominator);
}

bool IsApproximatelyEqual(const double& A, const double& B, const double& Tolerance)
{
    // A NaN on either side is never equal to anything.
    return std::fabs(A - B) <= Tolerance;
}

double Round(const double& X)
{
    // From 2^52 on every double is whole, and X - 0.5 would itself round, up to two units away from X.
    const double AllWholeFrom = 4503599627370496.0;
    if (!(std::fabs(X) < AllWholeFrom))
        return X;
    return std::ceil(X - 0.5);
}

double NormalizeAngle(double Degrees)
{
    if (!std::isfinite(Degrees))
        return HVGetUndefinedDouble();
    // Each step brings the angle nearer to [0, 360); a step can land just outside it through rounding
    // (-1e-14 + 360 is 360), so keep going until it is inside.
    while (!(Degrees >= 0 && Degrees < 360))
    {
        if (Degrees >= 720)
            Degrees -= std::trunc(Degrees / 360) * 360;
        else if (Degrees >= 360)
            Degrees -= 360;
        else if (Degrees >= -360)
            Degrees += 360;
        else
            Degrees += (std::trunc(-Degrees / 360) + 1) * 360;
    }
    return Degrees;
}

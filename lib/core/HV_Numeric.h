// The numeric toolbox: limits, the undefined number and the classification of doubles, rounding with fixed tie
// rules, angle normalisation, thin wrappers over the run time's mathematics, and unit conversion factors.
#pragma once

#include <cmath>

// ---- Constants ---------------------------------------------------------------------------------------------

constexpr double HVPi = 3.141592653589793;
constexpr double HVDegreesToRadians = HVPi * (1.0 / 180.0);
constexpr double HVRadiansToDegrees = 180.0 / HVPi;
constexpr double HVLn10 = 2.302585092994046;

// Conversion factors used by the document layer and the GUI.
struct HVUnitFactors
{
    static constexpr double MillisecondsPerSecond = 1.0 / 0.001;
    static constexpr double MetresPerInch = 0.0254;
    static constexpr double MetresPerCentimetre = 0.01;
    static constexpr double MetresPerPoint = 0.0254 * (1.0 / 72.0);
    static constexpr double MillimetresPerMetre = 1.0 / 0.001;
};

// ---- Limits, the undefined number and classification -------------------------------------------------------

// The largest single-precision value (3.4028235e38), as a double.
double HVLOW_GetMaxFloat();
// Plus and minus the largest double (1.7976931348623157e308): sentinels and start values of bounds.
double HVLOW_GetMaxDouble();
double HVLOW_GetMostNegativeDouble();

// The value that stands for "no number": the single-precision quiet NaN 0x7FFFFFFF widened to a double.
double HVGetUndefinedDouble();
// True for any NaN, the undefined number included.
bool HVIsUndefinedDouble(double X);

enum HVDoubleClass
{
    HVDoubleFinite = 0,
    HVDoubleNaN = 1,
    HVDoublePlusInfinity = 2,
    HVDoubleMinusInfinity = 3
};
// 0 finite, 1 NaN, 2 plus infinity, 3 minus infinity, read from the IEEE bits.
int HVClassifyDouble(double X);

// ---- Integer arithmetic ------------------------------------------------------------------------------------

// Number x Numerator / Denominator with a 64-bit intermediate, rounded (Win32 MulDiv: -1 on overflow or a zero
// Denominator).
long HVMulDiv(long Number, long Numerator, long Denominator);

// ---- Comparison and rounding -------------------------------------------------------------------------------

// True when fabs(A - B) is not greater than Tolerance.
bool IsApproximatelyEqual(const double& A, const double& B, const double& Tolerance);

// The nearest whole number, halves going down: ceil(X - 0.5), so 2.5 gives 2 and -2.5 gives -3.
double Round(const double& X);
inline double Ceiling(const double& X) { return std::ceil(X); }
inline double Floor(const double& X) { return std::floor(X); }
// Toward zero.
inline double Truncate(const double& X) { return X >= 0 ? std::floor(X) : std::ceil(X); }

// ---- Mathematics: what the run time's functions of these names do -----------------------------------------

inline double Abs(const double& X) { return std::fabs(X); }
inline double Abs(const float& X) { return std::fabs(static_cast<double>(X)); }
inline double Sqrt(const double& X) { return std::sqrt(X); }
inline float Sqrt(const float& X) { return std::sqrt(X); }
inline double Exp(const double& X) { return std::exp(X); }
// 10 to the power X, as exp(X x ln 10).
inline double Exp10(const double& X) { return std::exp(X * HVLn10); }
inline double Pow(const double& Base, const double& Exponent) { return std::pow(Base, Exponent); }
inline double Log(const double& X) { return std::log(X); }
inline double Log10(const double& X) { return std::log10(X); }
inline double Sin(const double& Radians) { return std::sin(Radians); }
inline double Cos(const double& Radians) { return std::cos(Radians); }
inline double Tan(const double& Radians) { return std::tan(Radians); }
inline void SinCos(const double& Radians, double& Sin, double& Cos)
{
    Sin = std::sin(Radians);
    Cos = std::cos(Radians);
}
inline double ArcSin(const double& X) { return std::asin(X); }
inline double ArcCos(const double& X) { return std::acos(X); }
inline double ArcTan(const double& X) { return std::atan(X); }
inline double ArcTan2(const double& Y, const double& X) { return std::atan2(Y, X); }

// ---- Angles ------------------------------------------------------------------------------------------------

// The angle in degrees brought into [0, 360) by whole turns. A NaN or an infinity gives a NaN.
double NormalizeAngle(double Degrees);

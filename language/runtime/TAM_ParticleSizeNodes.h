// The particle-size built-ins of emission control:
//   AeroDiameter (mass_percentages, particle_diameters, NumPoints, Fraction) reads a measured cumulative mass
//   distribution and returns the particle diameter at a cumulative fraction. It fits a log-normal distribution to
//   the points (FIG2) and falls back to the measured table where the fit is not trustworthy; a negative result
//   tells that the diameter comes from the table (interpolated, extrapolated or clamped) rather than the fit.
//   CutDiameter (Diameter, Ratio, SigmaG) solves a tabulated relation for the ratio of the cut diameter to the
//   diameter, for sigma g from 1 to 6 (FIG3).
// Bad input and numerical failures reach TAM code as instances of its class Exception (name and description), so
// a catch clause can handle them.
#pragma once

#include "language/runtime/TAM_EXENode.h"
#include "language/runtime/TAM_ParticleSizeNumerics.h"

#include <functional>

namespace TAMNumerics
{
// The log-normal fit of a cumulative mass distribution, written through the median diameter d50 (fraction 0.5)
// and the diameter d84 (fraction 0.84): F(x) = 0.5 + 0.5 erf((ln x - ln d50) / ((ln d84 - ln d50) sqrt 2)).
class FIG2
{
public:
    // Fits d50 and d84 to the pairs of m (fractions) and d (diameters) with d > 0 and 0 < m <= 1; fewer than five
    // such pairs, or a fit that does not settle, fail as NumericsFailure.
    void Fit(const double* m, const double* d, int count);
    double CumulativeFraction(double x) const;
    // The diameter whose cumulative fraction is within 0.0001 of T; a T of 1 or more has none and fails as a
    // NumericsFailure, as does a search that finds no bracket.
    double DiameterAt(double T) const;

    double GetD50() const { return Params[1]; }
    double GetD84() const { return Params[2]; }
    double GetSigmaG() const { return SigmaG; }

private:
    double Bisect(double lo, double hi, double T) const;

    double Params[3] = {0.0, 0.0, 0.0};   // 1: d50, 2: d84
    double SigmaG = 0.0;
};

// The cut-diameter relation: for the rows of sigma g 1 to 6 the ratio lambda of cut diameter to diameter solves
// exp (A1 lambda^-B1 + A2 lambda^-B2) = Ratio on [0.003, 1]; between integer sigma g the two rows' results are
// interpolated with an exponent chosen by Ratio and sigma g. Failures are NumericsFailures.
class FIG3
{
public:
    double CutDiameter(double D, double R, double s);

private:
    // The cut diameter of the integer row k.
    double CutDiameterForRow(int k, double D, double R);

    RTSAFE_PKG Roots;
    VM_PKG Errors;
};

// Runs Computation, a use of the numerics by the built-in whose TAM exceptions are named ExceptionName: a
// NumericsFailure becomes a TAM exception described by its text, and any other failure one described "No details
// available". HVExceptions (errors of the language, failed assertions) and a cancel pass through unchanged.
void RunNumerics(const HVString& ExceptionName, const std::function<void()>& Computation);
}

// Children: the fraction list, the diameter list, NumPoints, Fraction. Pushes the diameter (a Float).
class KorvilAeroDiameterEXENode : public MultichildEXENode
{
public:
    KorvilAeroDiameterEXENode() : MultichildEXENode(4) {}
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

// Children: Diameter, Ratio, SigmaG. Pushes the cut diameter (a Float).
class KorvilCutDiameterEXENode : public ThreeChildEXENode
{
public:
    HVTextStreamFormatter& Dump(HVTextStreamFormatter& F) override;
    void Execute() override;
};

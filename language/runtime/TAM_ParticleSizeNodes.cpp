#include "language/runtime/TAM_ParticleSizeNodes.h"

#include "language/runtime/TAM_BackingObject.h"
#include "language/runtime/TAM_CompilerErrorException.h"
#include "language/runtime/TAM_VirtualMachine.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace TAMNumerics
{
namespace
{
const double Sqrt2 = std::sqrt(2.0);

// A search for a bracket or a root that has not ended after this many steps never will: the fitted parameters
// make no usable distribution. Honest searches end after a few hundred steps.
constexpr int MaxSearchSteps = 100000;
constexpr int MaxBisectionSteps = 200;
// A fit still lowering its chi-square after this many steps does not settle.
constexpr int MaxFitSteps = 10000;

const char* const NoBracketText = "No diameter could be found for the fraction";
const char* const FitDoesNotSettleText = "The fit of the distribution does not settle";

// The model of the fit: y = F(x) for a[1] = d50, a[2] = d84, and as derivatives those of the argument z of the
// error function, not of F (the chain rule's factor exp (-z^2) / sqrt pi is left out, and the fitted values
// depend on that).
void LogNormalModel(double x, const double* a, double& y, double* dyda)
{
    const double LnD50 = std::log(a[1]);
    const double LnD84 = std::log(a[2]);
    const double LnX = std::log(x);
    const double Spread = LnD84 - LnD50;
    y = 0.5 + 0.5 * ErrorFunction((LnX - LnD50) / (Spread * Sqrt2));
    dyda[1] = -(LnD84 - LnX) / (Sqrt2 * a[1] * Spread * Spread);
    dyda[2] = (LnD50 - LnX) / (Sqrt2 * a[2] * Spread * Spread);
}
}

void FIG2::Fit(const double* m, const double* d, int count)
{
    // The legal points, 1-based.
    std::vector<double> x(1);
    std::vector<double> y(1);
    for (int i = 0; i < count; ++i)
        if (d[i] > 0.0 and m[i] > 0.0 and m[i] <= 1.0)
        {
            x.push_back(d[i]);
            y.push_back(m[i]);
        }
    const int ndata = static_cast<int>(x.size()) - 1;
    if (ndata < 5)
        throw NumericsFailure("At least 5 legal data points are needed..");
    std::vector<double> sig(ndata + 1);
    for (int i = 1; i <= ndata; ++i)
        sig[i] = 0.0001 * y[i];

    double a[3] = {0.0, 0.5, 1.0};
    const int32_t ia[3] = {0, 1, 1};
    struct Matrices
    {
        double** covar = matrix(1, 2, 1, 2);
        double** alpha = matrix(1, 2, 1, 2);
        ~Matrices()
        {
            release_matrix(alpha, 1, 2, 1, 2);
            release_matrix(covar, 1, 2, 1, 2);
        }
    } M;
    double chisq = 0.0;
    double alamda = -1.0;
    LMFitStep(x.data(), y.data(), sig.data(), ndata, a, ia, 2, M.covar, M.alpha, chisq, LogNormalModel, alamda);
    // Steps that lower the chi-square by less than 0.1 (a rejected step changes nothing) end the fit at the fourth.
    int SmallSteps = 0;
    for (int Step = 0; SmallSteps < 4; ++Step)
    {
        if (Step == MaxFitSteps or !std::isfinite(chisq))
            throw NumericsFailure(FitDoesNotSettleText);
        const double Previous = chisq;
        LMFitStep(x.data(), y.data(), sig.data(), ndata, a, ia, 2, M.covar, M.alpha, chisq, LogNormalModel, alamda);
        if (std::fabs(Previous - chisq) < 0.1)
            ++SmallSteps;
    }
    alamda = 0.0;
    LMFitStep(x.data(), y.data(), sig.data(), ndata, a, ia, 2, M.covar, M.alpha, chisq, LogNormalModel, alamda);
    Params[1] = a[1];
    Params[2] = a[2];
    SigmaG = Params[2] / Params[1];
}

double FIG2::CumulativeFraction(double x) const
{
    if (x == Params[1])
        return 0.5;
    if (x == Params[2])
        return 0.84;
    double y = 0.0;
    double dyda[3];
    LogNormalModel(x, Params, y, dyda);
    return y;
}

double FIG2::DiameterAt(double T) const
{
    if (T == 0.5)
        return Params[1];
    if (T == 0.84)
        return Params[2];
    // No diameter has a cumulative fraction of 1 or more: the upward search would never end.
    if (!(T < 1.0))
        throw NumericsFailure(NoBracketText);
    double lo = Params[1];
    double hi = Params[2];
    double s = 0.0;
    for (int Step = 0; Step < MaxSearchSteps; ++Step)
    {
        if (CumulativeFraction(lo) <= T and T <= CumulativeFraction(hi))
            return Bisect(lo, hi, T);
        if (s == 0.0)
            s = T < 0.5 ? 0.1 : 10.0;
        else if (T >= 0.5)
        {
            if (CumulativeFraction(hi + s) > 1.001)
                s /= 2.0;
            else
            {
                lo = hi;
                hi += s;
            }
        }
        else
        {
            // A diameter of 0 or less has the fraction 0: the search halves its step there instead of leaving
            // the domain of the logarithm.
            if (lo - s <= 0.0 or CumulativeFraction(lo - s) < 0.0055)
                s /= 2.0;
            else
            {
                hi = lo;
                lo -= s;
            }
        }
    }
    throw NumericsFailure(NoBracketText);
}

double FIG2::Bisect(double lo, double hi, double T) const
{
    double mid = (lo + hi) / 2.0;
    for (int Step = 0; Step < MaxBisectionSteps; ++Step)
    {
        if (std::fabs(hi - lo) == 0.0001)
            return (lo + hi) / 2.0;
        mid = (lo + hi) / 2.0;
        const double c = CumulativeFraction(mid);
        if (T - 0.0001 <= c and c <= T + 0.0001)
            return mid;
        if (c < T - 0.0001)
            lo = mid;
        else
            hi = mid;
    }
    return mid;
}

namespace
{
// The coefficients of the relation for sigma g 1 to 6 (row k - 1): A1, A2, B1, B2.
const double SigmaLambdaTable[6][4] = {{-5.337e-10, -0.794087, 16.7996, 1.40615},
                                       {39217.1, -39217.5, 0.361476, 0.361501},
                                       {3.63179, -4.30668, 0.156461, 0.31437},
                                       {-4.97866, 4.34202, 0.231548, 0.107746},
                                       {-3473.54, 3472.74, 0.653246, 0.653276},
                                       {1584.82, -1585.62, 0.582804, 0.582744}};

// The interpolation exponent: rows by Ratio (<= 0.01, <= 0.1, above), columns by sigma g (<= 2, <= 3, <= 4,
// above).
const double ExponentTable[3][4] = {{0.5624257, 0.56327755, 0.68629665, 0.35845068},
                                    {0.5884334, 0.54266272, 0.56429708, 0.4779515},
                                    {0.690548, 0.47099676, 0.51412294, 0.52551782}};

struct RelationRow
{
    double A1, A2, B1, B2, Ratio;
};

double RelationLeftSide(double Lambda, const RelationRow& Row)
{
    return std::exp(Row.A1 * std::pow(Lambda, -Row.B1) + Row.A2 * std::pow(Lambda, -Row.B2));
}

double Relation(double Lambda, void* Params)
{
    const auto& Row = *static_cast<const RelationRow*>(Params);
    return RelationLeftSide(Lambda, Row) - Row.Ratio;
}

void RelationWithDerivative(double Lambda, void* Params, double& f, double& df)
{
    const auto& Row = *static_cast<const RelationRow*>(Params);
    const double Left = RelationLeftSide(Lambda, Row);
    f = Left - Row.Ratio;
    df = Left * (-Row.B1 * Row.A1 * std::pow(Lambda, -Row.B1 - 1.0) -
                 Row.B2 * Row.A2 * std::pow(Lambda, -Row.B2 - 1.0));
}
}

double FIG3::CutDiameterForRow(int k, double D, double R)
{
    if (k < 1 or k > 6)
        Errors.ererror("Sigma g value is out of range");
    const double* Coefficients = SigmaLambdaTable[k - 1];
    RelationRow Row{Coefficients[0], Coefficients[1], Coefficients[2], Coefficients[3], R};
    double** Brackets = Roots.zbrak(Relation, 0.003, 1.0, &Row, 1, 10);
    const double Lower = Brackets[0][0];
    const double Upper = Brackets[0][1];
    ReleaseRows(Brackets, 1);
    const double Lambda = Roots.Rtsafe(RelationWithDerivative, Lower, Upper, (Lower + Upper) * 5e-7, &Row);
    return Lambda * D + (k == 1 ? 0.1 : 0.0);
}

double FIG3::CutDiameter(double D, double R, double s)
{
    // Tested before s is truncated, so that no value (nor NaN) reaches the conversion to an integer.
    if (!(s >= 1.0 and s <= 6.0))
        Errors.ererror("Sigma g value is out of range");
    const int k = static_cast<int>(s);
    const int k2 = k == 6 ? 6 : k + 1;
    const double r1 = CutDiameterForRow(k, D, R);
    const double r2 = CutDiameterForRow(k2, D, R);
    if (s - k <= 1e-6)
        return r1;
    if (k2 - s <= 1e-6)
        return r2;

    // The Ratio comes from a TAM Float: a Ratio written as 0.1 is the single nearest 0.1, a little above the
    // double 0.1, and belongs to the row "<= 0.1" all the same.
    const int Row = R <= static_cast<double>(0.01f) ? 0 : R <= static_cast<double>(0.1f) ? 1 : 2;
    const int Column = s <= 2.0 ? 0 : s <= 3.0 ? 1 : s <= 4.0 ? 2 : 3;
    const double h = ExponentTable[Row][Column];
    // Bisects [k, k2] towards s; the value at a midpoint is the weighted geometric mean of the ends' values.
    double lo = k;
    double hi = k2;
    double rlo = r1;
    double rhi = r2;
    double v = rlo / std::pow(rlo / rhi, h);
    double mid = (lo + hi) / 2.0;
    if (std::fabs(s - mid) <= 1e-5)
        return v;
    while (std::fabs(hi - lo) > 1e-5)
    {
        if (s <= mid + 1e-5)
        {
            hi = mid;
            rhi = v;
        }
        else
        {
            lo = mid;
            rlo = v;
        }
        v = rlo / std::pow(rlo / rhi, h);
        mid = (lo + hi) / 2.0;
    }
    return v;
}

void RunNumerics(const HVString& ExceptionName, const std::function<void()>& Computation)
{
    try
    {
        Computation();
    }
    catch (const NumericsFailure& Failure)
    {
        TAMThrowUserException(ExceptionName, Failure.GetMessage());
    }
    catch (const HVException&)
    {
        throw;
    }
    catch (const HVCancelCurrentOperationException&)
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        // Not a failure of the numerics: the program ran out of memory, which a model must not take for one.
        throw;
    }
    catch (...)
    {
        TAMThrowUserException(ExceptionName, "No details available");
    }
}
}

using namespace TAMNumerics;

namespace
{
// The Float elements of the list on top of the stack, popped. Element counts come from the list itself, so a
// NumPoints that disagrees with it never sizes anything.
std::vector<double> PopFloatList()
{
    auto* Collection = dynamic_cast<TAMCollectionBackingTAMObjectClass*>(TAMPop<BackingTAMObjectClass*>());
    HVAssertText(Collection, "dynamic_cast <TAMCollectionBackingTAMObjectClass*> (Collection)");
    std::vector<double> Values;
    std::unique_ptr<TAMContainerIterator> Elements(Collection->GetContainerIterator());
    while (Elements->IsValid())
    {
        float Element = 0.0f;
        Elements->GetNext(&Element);
        Values.push_back(Element);
    }
    return Values;
}

// Fails with one of the texts of a list whose length is not NumPoints.
void CheckLength(const std::vector<double>& List, int NumPoints, const char* TooMany, const char* TooFew)
{
    if (static_cast<long long>(List.size()) > NumPoints)
        TAMThrowUserException("4", TooMany);
    if (static_cast<long long>(List.size()) < NumPoints)
        TAMThrowUserException("4", TooFew);
}

HVString PercentText(double Fraction)
{
    HVStringStream Text;
    Text << 100.0 - 100.0 * Fraction << " %";
    return Text;
}

// The first i in 1 .. N - 1 with m[i - 1] <= Fraction <= m[i], or 0 when there is none.
int FindInterval(const std::vector<double>& m, int N, double Fraction)
{
    for (int i = 1; i < N; ++i)
        if (m[i - 1] <= Fraction and Fraction <= m[i])
            return i;
    return 0;
}

double Interpolate(const std::vector<double>& m, const std::vector<double>& d, int i, double Fraction)
{
    return (Fraction - m[i - 1]) * (d[i] - d[i - 1]) / (m[i] - m[i - 1]) + d[i - 1];
}
}

HVTextStreamFormatter& KorvilAeroDiameterEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "KorvilAeroDiameter";
}

void KorvilAeroDiameterEXENode::Execute()
{
    MultichildEXENode::Execute();
    const double Fraction = TAMPop<float>();
    const int NumPoints = TAMPop<int32_t>();
    std::vector<double> d = PopFloatList();
    std::vector<double> m = PopFloatList();
    CheckLength(m, NumPoints, "Too many mass_percentages elements", "Too few mass_percentages elements");
    CheckLength(d, NumPoints, "Too many particle_diameters elements", "Too few particle_diameters elements");
    const int N = NumPoints;
    TAMSortPairsByKey(m.data(), d.data(), N);
    for (int i = 1; i < N; ++i)
        if (d[i] <= d[i - 1])
            TAMThrowUserException("1", "1");

    FIG2 Distribution;
    double x = 0.0;
    bool FromTable = false;
    RunNumerics("4", [&] {
        Distribution.Fit(m.data(), d.data(), N);
        if (Fraction >= 0.006)
            x = Distribution.DiameterAt(Fraction);
        else
        {
            FromTable = true;
            if (Fraction >= m[0])
            {
                // Every measured fraction lies below 0.006: the diameter is the table's last.
                const int i = FindInterval(m, N, Fraction);
                x = i ? Interpolate(m, d, i, Fraction) : d[N - 1];
            }
            else
            {
                const double x0 = Distribution.DiameterAt(0.006);
                x = x0 + (Fraction - 0.006) * (d[0] - x0) / (m[0] - 0.006);
            }
        }
    });

    if (Fraction < m[0])
    {
        if (x < std::min(0.1 * d[0], 0.1) or x > d[0])
            TAMThrowUserException("2", PercentText(m[0]));
    }
    else if (Fraction > m[N - 1])
    {
        if (x < d[N - 1] or x > std::max(15.0 * d[N - 1], 120.0))
            TAMThrowUserException("3", PercentText(m[N - 1]));
    }
    else if (const int i = FindInterval(m, N, Fraction); i and (x < d[i - 1] or x > d[i]))
    {
        FromTable = true;
        if (m[i] - m[i - 1] >= 0.01)
            x = std::max(std::min(x, d[i]), d[i - 1]);
        else
            x = Interpolate(m, d, i, Fraction);
    }
    TAMPush(static_cast<float>(FromTable ? -x : x));
}

HVTextStreamFormatter& KorvilCutDiameterEXENode::Dump(HVTextStreamFormatter& F)
{
    return F << "KorvilCutDiameter";
}

void KorvilCutDiameterEXENode::Execute()
{
    ThreeChildEXENode::Execute();
    const double SigmaG = TAMPop<float>();
    const double Ratio = TAMPop<float>();
    const double Diameter = TAMPop<float>();
    double Result = 0.0;
    RunNumerics("CutDiameter", [&] {
        FIG3 Relation;
        Result = Relation.CutDiameter(Diameter, Ratio, SigmaG);
    });
    TAMPush(static_cast<float>(Result));
}

// The numerical package of the particle-size built-ins, against independent figures: published values of the
// error function and the run time's erf, closed-form solutions, inverses and least-squares estimates, and roots
// known in closed form. Failures are thrown as NumericsFailure with their texts and logged.
#include "language/runtime/TAM_ParticleSizeNumerics.h"
#include "lib/core/HV_DebugLog.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace TAMNumerics;

namespace
{
// The text a failure throws; empty when nothing is thrown.
std::string ThrownText(const std::function<void()>& Action)
{
    try
    {
        Action();
    }
    catch (const NumericsFailure& Failure)
    {
        return Failure.GetMessage().GetChars();
    }
    return std::string();
}

// A 1-based n x m matrix filled row by row from Values; released with the object.
class Matrix
{
public:
    Matrix(int Rows, int Columns, std::initializer_list<double> Values = {})
        : NumRows(Rows), NumColumns(Columns), Elements(matrix(1, Rows, 1, Columns))
    {
        auto Value = Values.begin();
        for (int i = 1; i <= Rows; ++i)
            for (int j = 1; j <= Columns; ++j)
                Elements[i][j] = Value != Values.end() ? *Value++ : 0.0;
    }
    ~Matrix() { release_matrix(Elements, 1, NumRows, 1, NumColumns); }
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;
    double** Get() const { return Elements; }
    double* operator[](int Row) const { return Elements[Row]; }

private:
    int NumRows, NumColumns;
    double** Elements;
};
}

// ---- Error function --------------------------------------------------------------------------------------------

TEST(ParticleSizeNumerics, ErrorFunctionMatchesPublishedValues)
{
    // Values of erf to ten places, as tables of the function give them.
    const double Published[][2] = {{0.1, 0.1124629160}, {0.5, 0.5204998778}, {1.0, 0.8427007929},
                                   {1.5, 0.9661051465}, {2.0, 0.9953222650}, {3.0, 0.9999779095}};
    for (const auto& P : Published)
    {
        EXPECT_NEAR(ErrorFunction(P[0]), P[1], 1.5e-7) << P[0];
        EXPECT_NEAR(ErrorFunction(-P[0]), -P[1], 1.5e-7) << -P[0];
        EXPECT_EQ(ErrorFunction(-P[0]), -ErrorFunction(P[0]));
    }
    // The approximation's bound holds everywhere against the run time's own erf.
    for (double x = -5.0; x <= 5.0; x += 0.01)
        ASSERT_NEAR(ErrorFunction(x), std::erf(x), 1.5e-7) << x;
    // At 0 the coefficients do not quite add up to 1.
    const double AtZero = 1.0 - (0.254829592 - 0.284496736 + 1.421413741 - 1.453152027 + 1.061405429);
    EXPECT_NEAR(AtZero, 1e-9, 1e-12);
    EXPECT_NEAR(ErrorFunction(0.0), AtZero, 1e-15);
    EXPECT_NE(ErrorFunction(0.0), 0.0);
}

// ---- Storage and error exits -----------------------------------------------------------------------------------

TEST(ParticleSizeNumerics, StorageIsAddressedFromItsLowerBound)
{
    double* v = vector(1, 5);
    for (int i = 1; i <= 5; ++i)
        v[i] = i;
    EXPECT_EQ(v[1] + v[5], 6.0);
    release_vector(v, 1, 5);

    int32_t* iv = ivector(0, 3);
    for (int i = 0; i <= 3; ++i)
        iv[i] = -i;
    EXPECT_EQ(iv[0] + iv[3], -3);
    release_ivector(iv, 0, 3);

    // The rows of a matrix lie one after another in one block.
    double** m = matrix(1, 3, 1, 4);
    EXPECT_EQ(m[2], m[1] + 4);
    EXPECT_EQ(m[3], m[2] + 4);
    m[3][4] = 7.0;
    EXPECT_EQ(m[1][12], 7.0);
    release_matrix(m, 1, 3, 1, 4);

    double** Rows = AllocateRows(3, 2);
    Rows[2][1] = 1.5;
    EXPECT_EQ(Rows[2][1], 1.5);
    ReleaseRows(Rows, 3);

    // A size that cannot be allocated fails with the allocator's own text.
    EXPECT_EQ(ThrownText([] { vector(5, 1); }), "allocation failure in vector()");
    EXPECT_EQ(ThrownText([] { ivector(5, 1); }), "allocation failure in ivector()");
    EXPECT_EQ(ThrownText([] { matrix(3, 1, 1, 2); }), "allocation failure 1 in matrix()");
    EXPECT_EQ(ThrownText([] { matrix(1, 2, 3, 1); }), "allocation failure 2 in matrix()");
    EXPECT_EQ(ThrownText([] { AllocateRows(-1, 2); }), "allocation failure in AllocateRows()");
}

TEST(ParticleSizeNumerics, ErrorExitsLogTheMessageAndThrowText)
{
    HVTemporaryFile Log("numerics");
    HVOpenDebugLogFile(Log.GetName());
    EXPECT_EQ(ThrownText([] { ererror("first message"); }), "first message");
    VM_PKG Package;
    EXPECT_EQ(ThrownText([&] { Package.ererror("second message"); }), "...now exiting to system...");
    HVCloseDebugLogFile();
    const std::string Text = Log.ReadAll();
    EXPECT_NE(Text.find("At vm_pkg2, ererror, Error - Message = first message\n"), std::string::npos) << Text;
    EXPECT_NE(Text.find("At vm_pkg, VM_PKG::ererror, Error - Message = second message\n"), std::string::npos)
        << Text;
}

// ---- Gauss-Jordan elimination ----------------------------------------------------------------------------------

TEST(ParticleSizeNumerics, GaussJordanSolvesAndInverts)
{
    const std::initializer_list<double> A = {2, 1, -1, -3, -1, 2, -2, 1, 2};
    Matrix a(3, 3, A), Original(3, 3, A);
    // Two right-hand sides: the solutions (2, 3, -1) and (1, 0, 0) by construction.
    Matrix b(3, 2, {8, 2, -11, -3, -3, -2});
    GAUSSJ(a.Get(), 3, b.Get(), 2);
    const double Expected[3][2] = {{2, 1}, {3, 0}, {-1, 0}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            EXPECT_NEAR(b[i][j], Expected[i - 1][j - 1], 1e-12) << i << "," << j;
    // The original times what a became is the identity.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
        {
            double Sum = 0;
            for (int k = 1; k <= 3; ++k)
                Sum += Original[i][k] * a[k][j];
            EXPECT_NEAR(Sum, i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
        }

    // A zero diagonal needs the row and column interchanges.
    Matrix Swapped(2, 2, {0, 4, 2, 0});
    Matrix Right(2, 1, {8, 6});
    GAUSSJ(Swapped.Get(), 2, Right.Get(), 1);
    EXPECT_NEAR(Right[1][1], 3.0, 1e-15);
    EXPECT_NEAR(Right[2][1], 2.0, 1e-15);
    EXPECT_NEAR(Swapped[1][2], 0.5, 1e-15);
    EXPECT_NEAR(Swapped[2][1], 0.25, 1e-15);
}

TEST(ParticleSizeNumerics, GaussJordanRefusesSingularMatrices)
{
    struct Case
    {
        std::initializer_list<double> Elements;
        const char* Failure;
    };
    const double NaN = std::nan("");
    const Case Cases[] = {
        {{1, 2, 0, 0}, "GAUSSJ: Singular Matrix-2"},   // a zero row
        {{1, 2, 2, 4}, "GAUSSJ: Singular Matrix-2"},   // dependent rows
        {{NaN, NaN, NaN, NaN}, "GAUSSJ: Singular Matrix-1"},
    };
    for (const Case& C : Cases)
    {
        Matrix a(2, 2, C.Elements), b(2, 1, {1, 1});
        EXPECT_EQ(ThrownText([&] { GAUSSJ(a.Get(), 2, b.Get(), 1); }), C.Failure);
    }
}

// ---- Levenberg-Marquardt fit -----------------------------------------------------------------------------------

namespace
{
void Line(double x, const double* a, double& y, double* dyda)
{
    y = a[1] + a[2] * x;
    dyda[1] = 1.0;
    dyda[2] = x;
}

void Decay(double x, const double* a, double& y, double* dyda)
{
    const double e = std::exp(-a[2] * x);
    y = a[1] * e;
    dyda[1] = e;
    dyda[2] = -a[1] * x * e;
}

void Constant(double, const double* a, double& y, double* dyda)
{
    y = a[1];
    dyda[1] = 1.0;
}

// Data points and the parameters of one fit, 1-based (element 0 unused).
struct Fit
{
    std::vector<double> x{0.0}, y{0.0}, sig{0.0};
    std::vector<double> a{0.0};
    std::vector<int32_t> ia{0};
    int ma() const { return static_cast<int>(a.size()) - 1; }
    int ndata() const { return static_cast<int>(x.size()) - 1; }

    void AddPoint(double X, double Y, double Sigma = 1.0)
    {
        x.push_back(X);
        y.push_back(Y);
        sig.push_back(Sigma);
    }
    void AddParameter(double Start, bool Fitted = true)
    {
        a.push_back(Start);
        ia.push_back(Fitted ? 1 : 0);
    }
    void Step(Matrix& covar, Matrix& alpha, double& chisq, LMModel Model, double& alamda)
    {
        LMFitStep(x.data(), y.data(), sig.data(), ndata(), a.data(), ia.data(), ma(), covar.Get(), alpha.Get(),
                  chisq, Model, alamda);
    }
    // A whole fit: the first call, Steps more, and the last call that leaves the covariance.
    void Run(Matrix& covar, LMModel Model, int Steps = 30)
    {
        Matrix alpha(ma(), ma());
        double chisq = 0, alamda = -1;
        Step(covar, alpha, chisq, Model, alamda);
        for (int i = 0; i < Steps; ++i)
            Step(covar, alpha, chisq, Model, alamda);
        alamda = 0;
        Step(covar, alpha, chisq, Model, alamda);
    }
};
}

// A straight line is a linear least-squares problem: the fit must reach the normal equations' solution, and
// the covariance is the inverse of their matrix.
TEST(ParticleSizeNumerics, FitOfALineReachesTheLeastSquaresSolution)
{
    Fit F;
    const double Points[][2] = {{0, 1.1}, {1, 2.9}, {2, 5.2}, {3, 6.8}, {4, 9.1}, {5, 11.0}};
    for (const auto& P : Points)
        F.AddPoint(P[0], P[1]);
    F.AddParameter(0.0);
    F.AddParameter(0.0);
    Matrix covar(2, 2);
    F.Run(covar, &Line);

    double n = 0, Sx = 0, Sy = 0, Sxx = 0, Sxy = 0;
    for (const auto& P : Points)
    {
        n += 1;
        Sx += P[0];
        Sy += P[1];
        Sxx += P[0] * P[0];
        Sxy += P[0] * P[1];
    }
    const double Det = n * Sxx - Sx * Sx;
    EXPECT_NEAR(F.a[2], (n * Sxy - Sx * Sy) / Det, 1e-9);
    EXPECT_NEAR(F.a[1], (Sxx * Sy - Sx * Sxy) / Det, 1e-9);
    EXPECT_NEAR(covar[1][1], Sxx / Det, 1e-9);
    EXPECT_NEAR(covar[2][2], n / Det, 1e-9);
    EXPECT_NEAR(covar[1][2], -Sx / Det, 1e-9);
    EXPECT_NEAR(covar[2][1], -Sx / Det, 1e-9);
}

TEST(ParticleSizeNumerics, FitOfANonlinearModelFindsTheParametersOfExactData)
{
    Fit F;
    for (int i = 0; i < 12; ++i)
    {
        const double x = 0.25 * i;
        F.AddPoint(x, 2.5 * std::exp(-0.7 * x), 0.01);
    }
    F.AddParameter(1.0);
    F.AddParameter(0.2);
    Matrix covar(2, 2);
    F.Run(covar, &Decay);
    EXPECT_NEAR(F.a[1], 2.5, 1e-8);
    EXPECT_NEAR(F.a[2], 0.7, 1e-8);
}

TEST(ParticleSizeNumerics, FixedParametersKeepTheirValueAndGetNoCovariance)
{
    Fit F;
    for (int i = 0; i < 4; ++i)
        F.AddPoint(i, 3.0 + 2.0 * i + (i % 2 ? 0.1 : -0.1));
    F.AddParameter(0.0);
    F.AddParameter(2.0, false);
    Matrix covar(2, 2);
    F.Run(covar, &Line);
    EXPECT_EQ(F.a[2], 2.0);
    // The intercept alone: the mean of y - 2x, with variance 1/n.
    EXPECT_NEAR(F.a[1], 3.0, 1e-12);
    EXPECT_NEAR(covar[1][1], 0.25, 1e-12);
    EXPECT_EQ(covar[1][2], 0.0);
    EXPECT_EQ(covar[2][1], 0.0);
    EXPECT_EQ(covar[2][2], 0.0);
}

TEST(ParticleSizeNumerics, ExpandCovarianceSpreadsTheFittedBlockInParameterOrder)
{
    // Parameters 1 and 3 fitted, 2 held fixed.
    Matrix covar(3, 3, {11, 13, 0, 31, 33, 0, 0, 0, 0});
    const int32_t ia[] = {0, 1, 0, 1};
    ExpandCovariance(covar.Get(), 3, ia, 2);
    const double Expected[3][3] = {{11, 0, 13}, {0, 0, 0}, {31, 0, 33}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(covar[i][j], Expected[i - 1][j - 1]) << i << "," << j;
}

TEST(ParticleSizeNumerics, AStepIsAcceptedOnlyWhenItLowersTheChiSquare)
{
    // A step that lowers the chi-square is taken, and the damping drops.
    Fit Better;
    for (int i = 0; i < 3; ++i)
        Better.AddPoint(i, 1.0 + i);
    Better.AddParameter(0.0);
    Better.AddParameter(0.0);
    Matrix covar(2, 2), alpha(2, 2);
    double chisq = 0, alamda = -1;
    // The first call already tries a step from the start's chi-square of 1 + 4 + 9.
    Better.Step(covar, alpha, chisq, &Line, alamda);
    EXPECT_DOUBLE_EQ(alamda, 0.0001);
    EXPECT_LT(chisq, 14.0);
    EXPECT_NE(Better.a[1], 0.0);
    alamda = 0;
    Better.Step(covar, alpha, chisq, &Line, alamda);

    // Data the start already fits exactly: the step changes nothing, the same chi-square is no improvement.
    Fit Same;
    for (int i = 0; i < 3; ++i)
        Same.AddPoint(i, 4.0);
    Same.AddParameter(4.0);
    Matrix covar1(1, 1), alpha1(1, 1);
    chisq = -1;
    alamda = -1;
    Same.Step(covar1, alpha1, chisq, &Constant, alamda);
    EXPECT_DOUBLE_EQ(alamda, 0.01);
    EXPECT_EQ(chisq, 0.0);
    EXPECT_EQ(Same.a[1], 4.0);
    alamda = 0;
    Same.Step(covar1, alpha1, chisq, &Constant, alamda);
    EXPECT_NEAR(covar1[1][1], 1.0 / 3.0, 1e-12);
}

// ---- Roots -----------------------------------------------------------------------------------------------------

namespace
{
constexpr double Pi = 3.14159265358979323846;
int Evaluations = 0;

void Linear(double x, void*, double& f, double& df)
{
    ++Evaluations;
    f = x - 0.5;
    df = 1.0;
}

void Cosine(double x, void*, double& f, double& df)
{
    f = std::cos(x);
    df = -std::sin(x);
}

// x^3 - c, with c passed through the parameters.
void CubeMinus(double x, void* Params, double& f, double& df)
{
    const double c = *static_cast<double*>(Params);
    f = x * x * x - c;
    df = 3 * x * x;
}

// A step without a slope: only bisection can close in on it.
void Step(double x, void*, double& f, double& df)
{
    f = x < 0.25 ? -1.0 : 1.0;
    df = 0.0;
}

double Sine(double x, void*)
{
    return std::sin(x);
}

void SineWithDerivative(double x, void*, double& f, double& df)
{
    f = std::sin(x);
    df = std::cos(x);
}
}

TEST(ParticleSizeNumerics, RtsafeFindsRootsKnownInClosedForm)
{
    RTSAFE_PKG Roots;
    // The midpoint of [0, 1] is already the root of x - 0.5: the Newton step does not move and it is returned.
    Evaluations = 0;
    EXPECT_EQ(Roots.Rtsafe(&Linear, 0.0, 1.0, 1e-6, nullptr), 0.5);
    EXPECT_EQ(Evaluations, 3);

    EXPECT_NEAR(Roots.Rtsafe(&Cosine, 1.0, 2.0, 1e-12, nullptr), Pi / 2, 1e-12);
    EXPECT_NEAR(Roots.Rtsafe(&Cosine, 2.0, 1.0, 1e-12, nullptr), Pi / 2, 1e-12);
    double Two = 2.0;
    EXPECT_NEAR(Roots.Rtsafe(&CubeMinus, 0.0, 2.0, 1e-12, &Two), std::cbrt(2.0), 1e-12);
    // Bisection alone closes in to within the accuracy asked for.
    EXPECT_NEAR(Roots.Rtsafe(&Step, -1.0, 1.0, 1e-9, nullptr), 0.25, 1e-9);
}

TEST(ParticleSizeNumerics, RtsafeNeedsABracketAndAFewIterations)
{
    HVTemporaryFile Log("rtsafe");
    HVOpenDebugLogFile(Log.GetName());
    RTSAFE_PKG Roots;
    const std::string Exit = "...now exiting to system...";
    // Both ends on one side, and an end exactly on the root, count as unbracketed.
    EXPECT_EQ(ThrownText([&] { Roots.Rtsafe(&Linear, 0.6, 1.0, 1e-6, nullptr); }), Exit);
    EXPECT_EQ(ThrownText([&] { Roots.Rtsafe(&Linear, 0.5, 1.0, 1e-6, nullptr); }), Exit);
    // Halving an interval of 1e300 a hundred times leaves it far wider than the accuracy.
    EXPECT_EQ(ThrownText([&] { Roots.Rtsafe(&Step, -1e300, 1e300, 1e-6, nullptr); }), Exit);
    HVCloseDebugLogFile();
    const std::string Text = Log.ReadAll();
    const std::string Unbracketed = "At vm_pkg, VM_PKG::ererror, Error - Message = Root must be bracketed in zbrak\n";
    const size_t First = Text.find(Unbracketed);
    ASSERT_NE(First, std::string::npos) << Text;
    EXPECT_NE(Text.find(Unbracketed, First + 1), std::string::npos) << Text;
    EXPECT_NE(Text.find("Message = Rtsafe: Maximum number of iterations achieved\n"), std::string::npos) << Text;
}

TEST(ParticleSizeNumerics, ZbrakBracketsSignChangesFromTheLeft)
{
    RTSAFE_PKG Roots;
    // Segments of 0.5 from 0.5 to 10: the sine changes sign at pi, 2 pi and 3 pi.
    int Found = -1;
    double** Brackets = Roots.zbrak(&Sine, 0.5, 10.0, nullptr, 5, 19, &Found);
    ASSERT_EQ(Found, 3);
    for (int i = 0; i < 3; ++i)
    {
        const double Root = (i + 1) * Pi;
        EXPECT_LT(Brackets[i][0], Root);
        EXPECT_GT(Brackets[i][1], Root);
        EXPECT_DOUBLE_EQ(Brackets[i][1] - Brackets[i][0], 0.5);
        EXPECT_NEAR(Roots.Rtsafe(&SineWithDerivative, Brackets[i][0], Brackets[i][1], 1e-12, nullptr), Root, 1e-11);
    }
    // The rows without a sign change hold a bracket that Rtsafe refuses.
    EXPECT_EQ(Brackets[4][0], 0.5);
    EXPECT_EQ(Brackets[4][1], 0.5);
    EXPECT_EQ(ThrownText([&] { Roots.Rtsafe(&SineWithDerivative, Brackets[3][0], Brackets[3][1], 1e-9, nullptr); }),
              "...now exiting to system...");
    ReleaseRows(Brackets, 5);

    // One bracket asked for: the first sign change only.
    Brackets = Roots.zbrak(&Sine, 0.5, 10.0, nullptr, 1, 19, &Found);
    EXPECT_EQ(Found, 1);
    EXPECT_EQ(Brackets[0][0], 3.0);
    EXPECT_EQ(Brackets[0][1], 3.5);
    ReleaseRows(Brackets, 1);
}

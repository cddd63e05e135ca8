// The numerical package of the particle-size built-ins: vectors and matrices with 1-based indices, Gauss-Jordan
// elimination with full pivoting, a Levenberg-Marquardt least-squares fit, root bracketing and a Newton-Raphson
// root finder safeguarded by bisection, and the error function. The routines keep the classic published
// formulations: the same loops, the same 1-based arrays and the same constants, on doubles.
//
// Failures are thrown as NumericsFailure: ererror throws its message, VM_PKG::ererror throws a fixed text after
// logging the message. The built-ins turn either into a TAM exception.
#pragma once

#include "lib/core/HV_Exception.h"

#include <cstdint>

namespace TAMNumerics
{
// A failure of the numerics; its message is the routine's text.
class NumericsFailure : public HVException
{
public:
    explicit NumericsFailure(const HVString& Message);
};

// ---- Storage -------------------------------------------------------------------------------------------------

// A block of doubles addressed by lo..hi. The allocators fail through ererror, also for a negative size.
double* vector(long lo, long hi);
// The same with 32-bit integers.
int32_t* ivector(long lo, long hi);
// Rows rl..rh of columns cl..ch: row pointers into one contiguous block.
double** matrix(long rl, long rh, long cl, long ch);
void release_vector(double* v, long lo, long hi);
void release_ivector(int32_t* v, long lo, long hi);
void release_matrix(double** m, long rl, long rh, long cl, long ch);

// Rows pointers indexed from 0, each to its own block of Columns doubles, not initialised.
double** AllocateRows(int Rows, int Columns);
void ReleaseRows(double** Block, int Rows);

// ---- Error exits ---------------------------------------------------------------------------------------------

// Logs "At vm_pkg2, ererror, Error - Message = " and the message, then throws a NumericsFailure with the message
// itself.
[[noreturn]] void ererror(const char* Message);

class VM_PKG
{
public:
    // Logs "At vm_pkg, VM_PKG::ererror, Error - Message = " and the message, then throws a NumericsFailure with
    // the fixed text "...now exiting to system...".
    [[noreturn]] void ererror(const char* Message);
};

// ---- Linear algebra and fitting --------------------------------------------------------------------------------

// Solves a x = b in place for the n x n matrix a and the n x m matrix b (1-based): a becomes its inverse and b
// the solutions. A singular matrix fails with "GAUSSJ: Singular Matrix-1" or "GAUSSJ: Singular Matrix-2".
void GAUSSJ(double** a, int n, double** b, int m);

// Spreads the mfit x mfit covariance of the fitted parameters over the whole ma x ma matrix in parameter order,
// with zero rows and columns for the parameters held fixed (ia[j] = 0).
void ExpandCovariance(double** covar, int ma, const int32_t* ia, int mfit);

// The model of a fit: the value y at the abscissa x for the parameters a[1..ma], and its derivatives with respect
// to each parameter in dyda[1..ma].
using LMModel = void (*)(double x, const double* a, double& y, double* dyda);

// The curvature matrix alpha, the vector beta and the chi-square of the parameters a over the data points
// x, y with uncertainties sig (all 1-based).
void LMCurvature(const double* x, const double* y, const double* sig, int ndata, const double* a,
                 const int32_t* ia, int ma, double** alpha, double* beta, double& chisq, LMModel model);

// One Levenberg-Marquardt iteration. A fit starts with alamda < 0, which sets up the work arrays and sets
// alamda to 0.001; each call then tries one step, accepting it (alamda / 10, a updated) only when it lowers the
// chi-square, and otherwise rejecting it (alamda x 10, chisq back to the previous value). The last call, with
// alamda = 0, leaves the covariance in covar and frees the work arrays. One fit runs at a time.
void LMFitStep(const double* x, const double* y, const double* sig, int ndata, double* a, const int32_t* ia,
               int ma, double** covar, double** alpha, double& chisq, LMModel model, double& alamda);

// ---- Roots -----------------------------------------------------------------------------------------------------

// A function of x; Params is the caller's, passed through.
using RootFunction = double (*)(double x, void* Params);
// A function's value f and derivative df at x.
using RootFunctionWithDerivative = void (*)(double x, void* Params, double& f, double& df);

class RTSAFE_PKG
{
public:
    RTSAFE_PKG();
    ~RTSAFE_PKG();
    RTSAFE_PKG(const RTSAFE_PKG&) = delete;
    RTSAFE_PKG& operator=(const RTSAFE_PKG&) = delete;

    // Divides [x1, x2] into n equal segments and returns, in an AllocateRows (nbmax, 2) block the caller
    // releases, up to nbmax segments (lower end, upper end) over which f changes sign, from x1 on. Rows beyond
    // the last segment found hold the empty bracket (x1, x1), on which Rtsafe fails; NumFound, when given,
    // receives the count.
    double** zbrak(RootFunction f, double x1, double x2, void* Params, int nbmax, int n, int* NumFound = nullptr);

    // The root of fdf inside [x1, x2], to within xacc, in at most 100 iterations. The ends must give values of
    // opposite signs ("Root must be bracketed in zbrak" otherwise, also for a value of exactly 0); more
    // iterations fail with "Rtsafe: Maximum number of iterations achieved". Both go through VM_PKG::ererror.
    double Rtsafe(RootFunctionWithDerivative fdf, double x1, double x2, double xacc, void* Params);

private:
    VM_PKG* Errors;
};

// ---- Special function ----------------------------------------------------------------------------------------

// The error function by the rational approximation 7.1.26 of Abramowitz and Stegun (absolute error below
// 1.5e-7); odd, and about 1e-9 rather than 0 at 0.
double ErrorFunction(double x);
}

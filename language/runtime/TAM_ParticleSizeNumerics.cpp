/*
 * Allocates index-biased vectors and matrices, fits a model by damped least squares, finds roots
 * and evaluates the error function. Each LMFitStep call solves its damped equations with GAUSSJ
 * and, unless it is the closing call, has LMCurvature measure the trial parameters; the closing
 * call spreads the inverse with ExpandCovariance. A fit keeps its state between calls in one
 * static record, so its calls must run in order: alamda below 0, then the steps, then alamda 0.
 * For roots, zbrak proposes brackets by sign change and Rtsafe narrows one of them. Failures leave
 * as exceptions.
 */
#include "language/runtime/TAM_ParticleSizeNumerics.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DebugLog.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace TAMNumerics
{
namespace
{
// Every block keeps one spare element in front, so that the biased pointer of a block indexed from 0 or 1 still
// points into the block.
constexpr long SpareElements = 1;

// The bytes of Count elements of Size bytes each; false when the count is negative or the bytes overflow.
bool GetBlockBytes(long long Count, size_t Size, size_t& Bytes)
{
    // The sign is tested before the cast, since a negative count would turn into a huge unsigned
    // one. Dividing the limit instead of multiplying the count keeps the test itself from
    // overflowing.
    if (Count < 0 or static_cast<unsigned long long>(Count) > SIZE_MAX / Size)
        return false;
    Bytes = static_cast<size_t>(Count) * Size;
    return true;
}

// A block for the indices lo..hi, biased so that index lo is the element after the spare one.
template <class T>
T* AllocateIndexed(long lo, long hi, const char* FailureText)
{
    size_t Bytes = 0;
    // The bounds are widened first, so that hi - lo cannot overflow a 32-bit long. For 1..3 this
    // asks for 4 elements; for the empty range 1..0 it asks for the spare one alone.
    if (!GetBlockBytes(static_cast<long long>(hi) - lo + 1 + SpareElements, sizeof(T), Bytes))
        ererror(FailureText);
    T* Block = static_cast<T*>(std::malloc(Bytes));
    if (Block == nullptr)
        ererror(FailureText);
    // With lo = 1 the bias cancels out and the block's own address is returned: v[1] is its second
    // element and element 0 is the spare.
    return Block + SpareElements - lo;
}

// Undoes the bias of AllocateIndexed, so lo must be the value the block was allocated with;
// another one would hand free an address that malloc did not return. Null is tested before the
// arithmetic.
template <class T>
void ReleaseIndexed(T* v, long lo)
{
    if (v != nullptr)
        std::free(v + lo - SpareElements);
}

// A 1-based integer vector that releases itself, also when a failure leaves the routine.
class OwnedIntegerVector
{
public:
    OwnedIntegerVector(long lo, long hi) : Lo(lo), Hi(hi), Elements(ivector(lo, hi)) {}
    ~OwnedIntegerVector() { release_ivector(Elements, Lo, Hi); }
    // A copy would hold the same block and free it a second time.
    OwnedIntegerVector(const OwnedIntegerVector&) = delete;
    OwnedIntegerVector& operator=(const OwnedIntegerVector&) = delete;
    int32_t& operator[](long Index) { return Elements[Index]; }

private:
    long Lo, Hi;
    int32_t* Elements;
};

// The counterpart for doubles; Get lends the 1-based pointer to a model function, while the
// ownership stays here.
class OwnedVector
{
public:
    OwnedVector(long lo, long hi) : Lo(lo), Hi(hi), Elements(vector(lo, hi)) {}
    ~OwnedVector() { release_vector(Elements, Lo, Hi); }
    OwnedVector(const OwnedVector&) = delete;
    OwnedVector& operator=(const OwnedVector&) = delete;
    double* Get() { return Elements; }

private:
    long Lo, Hi;
    double* Elements;
};

void Swap(double& A, double& B)
{
    const double Temporary = A;
    A = B;
    B = Temporary;
}

// Any nonzero flag counts as fitted. The result is the size of the compact system, in which the
// parameters held fixed have no row or column.
int CountFittedParameters(const int32_t* ia, int ma)
{
    int mfit = 0;
    for (int j = 1; j <= ma; ++j)
        if (ia[j])
            ++mfit;
    return mfit;
}
}

// ---- Storage -------------------------------------------------------------------------------------------------

double* vector(long lo, long hi)
{
    return AllocateIndexed<double>(lo, hi, "allocation failure in vector()");
}

int32_t* ivector(long lo, long hi)
{
    return AllocateIndexed<int32_t>(lo, hi, "allocation failure in ivector()");
}

double** matrix(long rl, long rh, long cl, long ch)
{
    const long long NumRows = static_cast<long long>(rh) - rl + 1;
    const long long NumColumns = static_cast<long long>(ch) - cl + 1;
    // The row pointers keep a spare at each end, so that the first row's pointer has a place even without rows.
    size_t RowBytes = 0;
    if (NumRows < 0 or !GetBlockBytes(NumRows + 2 * SpareElements, sizeof(double*), RowBytes))
        ererror("allocation failure 1 in matrix()");
    auto** Rows = static_cast<double**>(std::malloc(RowBytes));
    if (Rows == nullptr)
        ererror("allocation failure 1 in matrix()");
    size_t BlockBytes = 0;
    double* Block = nullptr;
    // The order of the tests matters: a negative column count stops first, zero columns skip the
    // division, and the product is formed after it is known to fit.
    if (NumColumns >= 0 and (NumColumns == 0 or NumRows <= LLONG_MAX / NumColumns) and
        GetBlockBytes(NumRows * NumColumns + SpareElements, sizeof(double), BlockBytes))
        Block = static_cast<double*>(std::malloc(BlockBytes));
    if (Block == nullptr)
    {
        // ererror does not return, so the row pointers have to be freed before it is called.
        std::free(Rows);
        ererror("allocation failure 2 in matrix()");
    }
    double** m = Rows + SpareElements - rl;
    // For rows 1..2 and columns 1..3 the block has 7 doubles: m[1] is Block and m[2] is Block + 3,
    // so m[2][1] is element 4 and m[2][3] is element 6, the last.
    m[rl] = Block + SpareElements - cl;
    for (long i = rl + 1; i <= rh; ++i)
        m[i] = m[i - 1] + NumColumns;
    return m;
}

void release_vector(double* v, long lo, long)
{
    ReleaseIndexed(v, lo);
}

void release_ivector(int32_t* v, long lo, long)
{
    ReleaseIndexed(v, lo);
}

void release_matrix(double** m, long rl, long, long cl, long)
{
    if (m == nullptr)
        return;
    // The address of the elements is kept in the first row pointer, so the elements must go before
    // the pointers. Both lower bounds must be those given to matrix.
    ReleaseIndexed(m[rl], cl);
    ReleaseIndexed(m, rl);
}

double** AllocateRows(int Rows, int Columns)
{
    size_t RowBytes = 0, ColumnBytes = 0;
    if (!GetBlockBytes(Rows, sizeof(double*), RowBytes) or !GetBlockBytes(Columns, sizeof(double), ColumnBytes))
        ererror("allocation failure in AllocateRows()");
    // malloc (0) may give null; a block without rows or columns is still a block.
    auto** Block = static_cast<double**>(std::malloc(RowBytes > 0 ? RowBytes : 1));
    if (Block == nullptr)
        ererror("allocation failure in AllocateRows()");
    for (int i = 0; i < Rows; ++i)
    {
        Block[i] = static_cast<double*>(std::malloc(ColumnBytes > 0 ? ColumnBytes : 1));
        if (Block[i] == nullptr)
        {
            // Releases the i rows obtained so far; row i itself is null and is not among them.
            ReleaseRows(Block, i);
            ererror("allocation failure in AllocateRows()");
        }
    }
    return Block;
}

void ReleaseRows(double** Block, int Rows)
{
    if (Block == nullptr)
        return;
    for (int i = 0; i < Rows; ++i)
        std::free(Block[i]);
    std::free(Block);
}

// ---- Error exits ---------------------------------------------------------------------------------------------

NumericsFailure::NumericsFailure(const HVString& Message) : HVException("Numerical failure", Message) {}

void ererror(const char* Message)
{
    HVDebugLog << "At vm_pkg2, ererror, Error - Message = " << Message << NewLine;
    throw NumericsFailure(Message);
}

void VM_PKG::ererror(const char* Message)
{
    HVDebugLog << "At vm_pkg, VM_PKG::ererror, Error - Message = " << Message << NewLine;
    throw NumericsFailure("...now exiting to system...");
}

// ---- Linear algebra and fitting --------------------------------------------------------------------------------

void GAUSSJ(double** a, int n, double** b, int m)
{
    // If a later allocation throws, the vectors already constructed release themselves. ipiv marks
    // the columns already used as pivots; indxr and indxc record the row and column of each pivot
    // for the unscrambling at the end.
    OwnedIntegerVector indxc(1, n), indxr(1, n), ipiv(1, n);
    for (int j = 1; j <= n; ++j)
        ipiv[j] = 0;
    for (int i = 1; i <= n; ++i)
    {
        double big = 0.0;
        int irow = 0, icol = 0;
        for (int j = 1; j <= n; ++j)
            if (ipiv[j] != 1)
                for (int k = 1; k <= n; ++k)
                {
                    if (ipiv[k] == 0)
                    {
                        // The comparison admits equality so that a remainder of zeros still yields
                        // a pivot position; it then fails the zero test below as Singular
                        // Matrix-2. A NaN compares false and is passed over.
                        if (std::fabs(a[j][k]) >= big)
                        {
                            big = std::fabs(a[j][k]);
                            irow = j;
                            icol = k;
                        }
                    }
                    else if (ipiv[k] > 1)
                        ererror("GAUSSJ: Singular Matrix-1");
                }
        // Only elements that are not numbers are left: the pass would pivot on a column again.
        if (icol == 0)
            ererror("GAUSSJ: Singular Matrix-1");
        ++ipiv[icol];
        if (irow != icol)
        {
            // The interchange brings the pivot onto the diagonal. b takes part in it, so its
            // solutions need no reordering afterwards, while the columns of a do.
            for (int l = 1; l <= n; ++l)
                Swap(a[irow][l], a[icol][l]);
            for (int l = 1; l <= m; ++l)
                Swap(b[irow][l], b[icol][l]);
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (a[icol][icol] == 0.0)
            ererror("GAUSSJ: Singular Matrix-2");
        const double pivinv = 1.0 / a[icol][icol];
        // The inverse grows in the place of the matrix: the pivot is replaced by 1 before the row
        // is scaled, which leaves 1/pivot there. For n = 1 with a = 4 and b = 8, a ends as 0.25
        // and b as 2.
        a[icol][icol] = 1.0;
        for (int l = 1; l <= n; ++l)
            a[icol][l] *= pivinv;
        for (int l = 1; l <= m; ++l)
            b[icol][l] *= pivinv;
        for (int ll = 1; ll <= n; ++ll)
            if (ll != icol)
            {
                const double dum = a[ll][icol];
                // Cleared before the subtraction for the same reason: the element then receives
                // its part of the inverse instead of the 0 of plain elimination. dum holds the old
                // value meanwhile.
                a[ll][icol] = 0.0;
                for (int l = 1; l <= n; ++l)
                    a[ll][l] -= a[icol][l] * dum;
                for (int l = 1; l <= m; ++l)
                    b[ll][l] -= b[icol][l] * dum;
            }
    }
    // The row interchanges left the columns of the inverse permuted. They are swapped back in the
    // reverse order of the pivots, since a later interchange acted on the result of the earlier
    // ones.
    for (int l = n; l >= 1; --l)
        if (indxr[l] != indxc[l])
            for (int k = 1; k <= n; ++k)
                Swap(a[k][indxr[l]], a[k][indxc[l]]);
}

void ExpandCovariance(double** covar, int ma, const int32_t* ia, int mfit)
{
    for (int i = mfit + 1; i <= ma; ++i)
        for (int j = 1; j <= i; ++j)
            covar[i][j] = covar[j][i] = 0.0;
    int k = mfit;
    // Working down from the last parameter keeps k <= j, so a compact row or column moves out
    // before its place is needed. With ia = 1, 0, 1 and mfit = 2, row and column 2 move to 3, 1
    // stays, and the zeros end up at 2.
    for (int j = ma; j >= 1; --j)
        if (ia[j])
        {
            for (int i = 1; i <= ma; ++i)
                Swap(covar[i][k], covar[i][j]);
            for (int i = 1; i <= ma; ++i)
                Swap(covar[k][i], covar[j][i]);
            --k;
        }
}

void LMCurvature(const double* x, const double* y, const double* sig, int ndata, const double* a,
                 const int32_t* ia, int ma, double** alpha, double* beta, double& chisq, LMModel model)
{
    // The vector is not initialised and serves all points in turn, so the model must write the
    // derivative of each fitted parameter at every call.
    OwnedVector dyda(1, ma);
    const int mfit = CountFittedParameters(ia, ma);
    for (int j = 1; j <= mfit; ++j)
    {
        for (int k = 1; k <= j; ++k)
            alpha[j][k] = 0.0;
        beta[j] = 0.0;
    }
    chisq = 0.0;
    for (int i = 1; i <= ndata; ++i)
    {
        double ymod = 0.0;
        model(x[i], a, ymod, dyda.Get());
        // The weight of a point is 1/sig squared: an uncertainty of 0.5 weighs 4 where one of 1
        // weighs 1. sig must not be 0.
        const double sig2i = 1.0 / (sig[i] * sig[i]);
        const double dy = y[i] - ymod;
        // l and m run over all parameters, j and k over the fitted ones, which packs the sums into
        // the leading mfit rows. As m stops at l, just the lower triangle is summed.
        for (int j = 0, l = 1; l <= ma; ++l)
            if (ia[l])
            {
                const double wt = dyda.Get()[l] * sig2i;
                ++j;
                for (int k = 0, m = 1; m <= l; ++m)
                    if (ia[m])
                        alpha[j][++k] += wt * dyda.Get()[m];
                beta[j] += dy * wt;
            }
        chisq += dy * dy * sig2i;
    }
    // GAUSSJ needs the full matrix, so the symmetric upper half is copied from the lower one.
    for (int j = 2; j <= mfit; ++j)
        for (int k = 1; k < j; ++k)
            alpha[k][j] = alpha[j][k];
}

namespace
{
// What one fit keeps between its calls of LMFitStep: the trial parameters, the right-hand side, the step, the
// one-column matrix of the solver, the number of fitted parameters and the previous chi-square.
struct LMFitWork
{
    bool Active = false;
    int ma = 0;
    int mfit = 0;
    double ochisq = 0.0;
    double* atry = nullptr;
    double* beta = nullptr;
    // Used twice in a step: first for the parameter changes, then for the right-hand side that
    // LMCurvature computes at the trial point.
    double* da = nullptr;
    double** oneda = nullptr;

    void Release()
    {
        // The sizes are those stored at the start of the fit. On an idle record the pointers are
        // null and the release functions return at once, so the first fit can call this too.
        release_matrix(oneda, 1, mfit, 1, 1);
        release_vector(da, 1, ma);
        release_vector(beta, 1, ma);
        release_vector(atry, 1, ma);
        *this = LMFitWork();
    }
};

LMFitWork& GetLMFitWork()
{
    // The record is shared by all callers: starting a second fit before the first has ended
    // releases the first one's arrays.
    static LMFitWork Work;
    return Work;
}
}

void LMFitStep(const double* x, const double* y, const double* sig, int ndata, double* a, const int32_t* ia,
               int ma, double** covar, double** alpha, double& chisq, LMModel model, double& alamda)
{
    LMFitWork& W = GetLMFitWork();
    if (alamda < 0.0)
    {
        // A fit that a failure ended left its work arrays behind; they are of no further use.
        W.Release();
        W.Active = true;
        W.ma = ma;
        W.atry = vector(1, ma);
        W.beta = vector(1, ma);
        W.da = vector(1, ma);
        W.mfit = CountFittedParameters(ia, ma);
        W.oneda = matrix(1, W.mfit, 1, 1);
        alamda = 0.001;
        // Gives the starting point its alpha, beta and chi-square, against which the first trial
        // step is judged.
        LMCurvature(x, y, sig, ndata, a, ia, ma, alpha, W.beta, chisq, model);
        W.ochisq = chisq;
        // The whole vector is copied because the steps write just the fitted entries; the fixed
        // parameters reach the model through this copy.
        for (int j = 1; j <= ma; ++j)
            W.atry[j] = a[j];
    }
    HVAssertText(W.Active and W.ma == ma, "LMFitStep: the fit begins with alamda < 0");
    const int mfit = W.mfit;
    for (int j = 1; j <= mfit; ++j)
    {
        // GAUSSJ overwrites its input with the inverse, so it works on a copy; alpha must survive
        // for the next try if this step is rejected.
        for (int k = 1; k <= mfit; ++k)
            covar[j][k] = alpha[j][k];
        // A larger alamda strengthens the diagonal and shortens the step towards the gradient
        // direction; a small one leaves nearly the full Gauss-Newton step. At 0.001 the diagonal
        // grows by a factor of 1.001.
        covar[j][j] = alpha[j][j] * (1.0 + alamda);
        W.oneda[j][1] = W.beta[j];
    }
    GAUSSJ(covar, mfit, W.oneda, 1);
    for (int j = 1; j <= mfit; ++j)
        W.da[j] = W.oneda[j][1];
    // With alamda at 0 nothing was added to the diagonal, so covar is now the plain inverse of
    // alpha. The call ends before a trial step and leaves a and chisq as they were.
    if (alamda == 0.0)
    {
        ExpandCovariance(covar, ma, ia, mfit);
        W.Release();
        return;
    }
    for (int j = 0, l = 1; l <= ma; ++l)
        if (ia[l])
            W.atry[l] = a[l] + W.da[++j];
    // covar and da are reused for the curvature and right-hand side of the trial point; the step
    // in da has already gone into atry.
    LMCurvature(x, y, sig, ndata, W.atry, ia, ma, covar, W.da, chisq, model);
    // A chi-square that is equal, or not a number, counts as a rejection.
    if (chisq < W.ochisq)
    {
        alamda *= 0.1;
        W.ochisq = chisq;
        for (int j = 1; j <= mfit; ++j)
        {
            // The trial's curvature becomes the current one together with a, so the next call can
            // solve without evaluating the model at a again.
            for (int k = 1; k <= mfit; ++k)
                alpha[j][k] = covar[j][k];
            W.beta[j] = W.da[j];
        }
        for (int l = 1; l <= ma; ++l)
            a[l] = W.atry[l];
    }
    else
    {
        // a, alpha and beta still describe the last accepted point; the next call solves the same
        // equations with ten times the damping.
        alamda *= 10.0;
        chisq = W.ochisq;
    }
}

// ---- Roots -----------------------------------------------------------------------------------------------------

RTSAFE_PKG::RTSAFE_PKG() : Errors(new VM_PKG) {}

RTSAFE_PKG::~RTSAFE_PKG()
{
    delete Errors;
}

double** RTSAFE_PKG::zbrak(RootFunction f, double x1, double x2, void* Params, int nbmax, int n, int* NumFound)
{
    double** Brackets = AllocateRows(nbmax, 2);
    int nb = 0;
    if (n > 0)
    {
        const double dx = (x2 - x1) / n;
        double x = x1;
        double fp = f(x, Params);
        // The value at the end of a segment is carried over as the start of the next, so f is
        // called at most n + 1 times.
        for (int i = 1; i <= n and nb < nbmax; ++i)
        {
            x += dx;
            const double fc = f(x, Params);
            // The test is strict, so a segment with an end value of exactly 0 is not reported;
            // Rtsafe would refuse such an end as well.
            if (fc * fp < 0.0)
            {
                Brackets[nb][0] = x - dx;
                Brackets[nb][1] = x;
                ++nb;
            }
            fp = fc;
        }
    }
    // Rows without a sign change get a bracket without width, which Rtsafe refuses as unbracketed.
    for (int i = nb; i < nbmax; ++i)
        Brackets[i][0] = Brackets[i][1] = x1;
    if (NumFound != nullptr)
        *NumFound = nb;
    return Brackets;
}

double RTSAFE_PKG::Rtsafe(RootFunctionWithDerivative fdf, double x1, double x2, double xacc, void* Params)
{
    constexpr int MaxIterations = 100;
    double fl = 0.0, fh = 0.0, df = 0.0;
    fdf(x1, Params, fl, df);
    fdf(x2, Params, fh, df);
    // Written as a negation so that a NaN from the function is refused too.
    if (!(fl * fh < 0.0))
        Errors->ererror("Root must be bracketed in zbrak");
    // xl is the end where the function is negative.
    double xl = fl < 0.0 ? x1 : x2;
    // The ends are ordered by sign, not by position: for a falling function xl is the larger
    // abscissa. The bisection copes with this because its dx is signed.
    double xh = fl < 0.0 ? x2 : x1;
    double rts = 0.5 * (x1 + x2);
    double dxold = std::fabs(x2 - x1);
    double dx = dxold;
    double f = 0.0;
    fdf(rts, Params, f, df);
    for (int j = 1; j <= MaxIterations; ++j)
    {
        // Bisect when a Newton step would leave the bracket or would not halve the step before the last.
        if (((rts - xh) * df - f) * ((rts - xl) * df - f) >= 0.0 or std::fabs(2.0 * f) > std::fabs(dxold * df))
        {
            dxold = dx;
            dx = 0.5 * (xh - xl);
            rts = xl + dx;
            // The halved bracket no longer moves the abscissa, so the precision of a double is
            // used up and further passes would change nothing.
            if (xl == rts)
                return rts;
        }
        else
        {
            dxold = dx;
            // df cannot be 0 here, because the first test would then be f squared >= 0 and choose
            // bisection. For x squared - 2 on [1, 2], rts = 1.5 gives f = 0.25 and df = 3; both
            // tests allow Newton, and dx = 0.0833 leads to 1.4167.
            dx = f / df;
            const double Previous = rts;
            rts -= dx;
            if (Previous == rts)
                return rts;
        }
        if (std::fabs(dx) < xacc)
            return rts;
        fdf(rts, Params, f, df);
        // Replaces the end of the same sign, which keeps the root between xl and xh for the next
        // choice of step.
        if (f < 0.0)
            xl = rts;
        else
            xh = rts;
    }
    Errors->ererror("Rtsafe: Maximum number of iterations achieved");
}

// ---- Special function ----------------------------------------------------------------------------------------

double ErrorFunction(double x)
{
    // Works on the absolute value of x; p approximates 1 - erf of it, and the sign is restored at
    // the return. At x = 0, t is 1 and the coefficients sum to 0.999999999, which is why the
    // result there is not quite 0.
    const double t = 1.0 / (1.0 + 0.3275911 * std::fabs(x));
    const double p = (0.254829592 * t - 0.284496736 * t * t + 1.421413741 * std::pow(t, 3) -
                      1.453152027 * std::pow(t, 4) + 1.061405429 * std::pow(t, 5)) *
                     std::exp(-x * x);
    return x >= 0.0 ? 1.0 - p : p - 1.0;
}
}

/*
 * Checks the two particle-size built-ins and the numerics under them. A helper makes the operand
 * nodes and the built-in's node, and RunBuiltin executes the tree and turns either the float left
 * on the value stack or the Exception object thrown into an Outcome. A null Name therefore means
 * success, and the tests of failures compare the name and the description. The log-normal fit and
 * the translation of numeric failures are also called directly, without a tree.
 */
#include "language/runtime/TAM_ParticleSizeNodes.h"
#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_DebugLog.h"
#include "tests/core/HV_IOTestSupport.h"
#include "tests/language/TAM_TestSupport.h"
#include "tests/language/fakes/TAM_FakeCompiler.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// A list of Floats the code loads as a variable.
struct FloatList
{
    // The value goes on the value stack first, and Add takes it from there into the list. Cell
    // holds the address of Backing and the load node that of Cell, so a FloatList must neither be
    // moved nor die while its tree can still run.
    explicit FloatList(const std::vector<float>& Values) : Backing(TAMList(FloatTAMType)), Cell(&Backing)
    {
        for (float Value : Values)
        {
            TAMPush(Value);
            Backing.Add();
        }
    }
    EXENode* Load() { return Make<BackingLoadAbsoluteEXENode>(&Cell); }

    TAMListBackingTAMObjectClass Backing;
    BackingTAMObjectClass* Cell;
};

// The result of a particle-size built-in, or the name and description of the Exception it throws.
struct Outcome
{
    float Value = 0.0f;
    HVString Name;
    HVString Description;
};

// Takes the tree off EXENodeStack and owns it, so it is freed on a throw too. Only the language's
// own exception becomes an Outcome; another type escapes to the test. After a throw nothing here
// tidies the value stack.
Outcome RunBuiltin()
{
    Outcome Result;
    try
    {
        std::unique_ptr<EXENode> Tree(EXENodeStack.Pop());
        Tree->Execute();
        Result.Value = TAMPop<float>();
    }
    catch (const TAMUserDefinedTAMExceptionCompilerErrorException& E)
    {
        EXPECT_EQ(E.GetTAMExceptionClass(), FakeGetClass("Exception"));
        Result.Name = FakeGetStringSlot(E.GetObject(), "name");
        Result.Description = FakeGetStringSlot(E.GetObject(), "description");
    }
    return Result;
}

// The four children are made in the order of the built-in's operands. Both lists are locals that
// live until RunBuiltin has returned, because their load nodes point into them.
Outcome AeroDiameter(const std::vector<float>& Fractions, const std::vector<float>& Diameters, int NumPoints,
                     float Fraction)
{
    FloatList M(Fractions);
    FloatList D(Diameters);
    M.Load();
    D.Load();
    Int(NumPoints);
    Flt(Fraction);
    Make<KorvilAeroDiameterEXENode>();
    return RunBuiltin();
}

Outcome CutDiameter(float Diameter, float Ratio, float SigmaG)
{
    Flt(Diameter);
    Flt(Ratio);
    Flt(SigmaG);
    Make<KorvilCutDiameterEXENode>();
    return RunBuiltin();
}

const std::vector<float> Fractions = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
const std::vector<float> Diameters = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
}

using TAMParticleSizeNodesTest = RuntimeTest;

TEST_F(TAMParticleSizeNodesTest, TheLogNormalFitOfAMeasuredDistribution)
{
    double m[] = {0.1, 0.3, 0.5, 0.7, 0.9};
    double d[] = {1, 2, 3, 4, 5};
    TAMNumerics::FIG2 Fit;
    Fit.Fit(m, d, 5);
    EXPECT_NEAR(Fit.GetD50(), 2.83, 0.01);
    EXPECT_NEAR(Fit.GetD84(), 6.33, 0.01);
    // The spread is the ratio of the two diameters, here 6.33 / 2.83, about 2.24.
    EXPECT_NEAR(Fit.GetSigmaG(), Fit.GetD84() / Fit.GetD50(), 1e-12);
    EXPECT_EQ(Fit.CumulativeFraction(Fit.GetD50()), 0.5);
    // Going from a fraction to a diameter and back must return the fraction, which ties the two
    // directions of the fit together.
    EXPECT_NEAR(Fit.CumulativeFraction(Fit.DiameterAt(0.2)), 0.2, 0.0001);
}

TEST_F(TAMParticleSizeNodesTest, AeroDiameterFromTheFitOrFromTheTable)
{
    struct Row
    {
        float Fraction;
        // The sign only marks the source, so -0.34 stands for a diameter of 0.34. The fit gives
        // about 0.37 at 0.006, the first point is 1 at 0.1, and the line through both falls to
        // 0.34 at 0.001.
        float Diameter;   // negative: taken from the measured table
        float Tolerance;
    };
    // Within the table, above it (within [5, 120]) and below it (within [0.1, 1]) the fit's diameter stands;
    // below 0.006 the diameter is extrapolated between the fit at 0.006 and the first point.
    for (const Row& R : {Row{0.5f, 2.83f, 0.01f}, Row{0.95f, 10.6f, 0.05f}, Row{0.05f, 0.76f, 0.01f},
                         Row{0.001f, -0.34f, 0.01f}})
    {
        const Outcome Result = AeroDiameter(Fractions, Diameters, 5, R.Fraction);
        EXPECT_TRUE(Result.Name.IsNull()) << R.Fraction << " " << Result.Description.GetChars();
        EXPECT_NEAR(Result.Value, R.Diameter, R.Tolerance) << R.Fraction;
    }
    // The pairs are sorted by fraction first.
    const Outcome Reversed = AeroDiameter({0.9f, 0.7f, 0.5f, 0.3f, 0.1f}, {5, 4, 3, 2, 1}, 5, 0.5f);
    EXPECT_NEAR(Reversed.Value, 2.83f, 0.01f);
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMParticleSizeNodesTest, AeroDiameterThrowsExceptionsForBadInput)
{
    struct Row
    {
        std::vector<float> Fractions;
        std::vector<float> Diameters;
        int NumPoints;
        float Fraction;
        const char* Name;
        const char* Description;
    };
    // A fraction of 0 or 1.5 does not count as a legal point, which leaves four of the five
    // needed. The row named "1" has the diameter 3 at two fractions, 0.3 and 0.5. The element
    // errors compare the number of points with the length of each list: 6 points make 5 fractions
    // too few, 5 points make 6 diameters too many, and -1 makes the fractions too many.
    const Row Rows[] = {
        {{0.1f, 0.3f, 0.5f, 0.7f}, {1, 2, 3, 4}, 4, 0.5f, "4", "At least 5 legal data points are needed.."},
        {{0.0f, 0.3f, 0.5f, 0.7f, 0.9f}, {1, 2, 3, 4, 5}, 5, 0.5f, "4", "At least 5 legal data points are needed.."},
        {{0.1f, 0.3f, 0.5f, 0.7f, 1.5f}, {1, 2, 3, 4, 5}, 5, 0.5f, "4", "At least 5 legal data points are needed.."},
        {{0.9f, 0.7f, 0.5f, 0.3f, 0.1f}, {5, 4, 3, 3, 1}, 5, 0.5f, "1", "1"},
        {Fractions, Diameters, 6, 0.5f, "4", "Too few mass_percentages elements"},
        {Fractions, {1, 2, 3, 4, 5, 6}, 5, 0.5f, "4", "Too many particle_diameters elements"},
        {Fractions, Diameters, -1, 0.5f, "4", "Too many mass_percentages elements"},
        // No diameter has a cumulative fraction of 1.
        {Fractions, Diameters, 5, 1.0f, "4", "No diameter could be found for the fraction"},
    };
    for (const Row& R : Rows)
    {
        const Outcome Result = AeroDiameter(R.Fractions, R.Diameters, R.NumPoints, R.Fraction);
        EXPECT_EQ(Result.Name, R.Name) << R.Description;
        EXPECT_EQ(Result.Description, R.Description);
        // The throw cut the tree short, so whatever it had pushed is dropped before the next row.
        TAMResetValueStack();
    }
    // A wide distribution measured above the median only: the fit's estimates far below and far above the table
    // lie outside the ranges trusted there, [0.1, 1] and [16, 240].
    const std::vector<float> Upper = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
    const std::vector<float> Doubling = {1, 2, 4, 8, 16};
    // The fraction 0.01 lies below the first measured one and 0.99 above the last, and each side
    // has its own exception name.
    const Outcome Below = AeroDiameter(Upper, Doubling, 5, 0.01f);
    EXPECT_EQ(Below.Name, "2");
    EXPECT_EQ(Below.Description, "50 %");
    const Outcome Above = AeroDiameter(Upper, Doubling, 5, 0.99f);
    EXPECT_EQ(Above.Name, "3");
    EXPECT_EQ(Above.Description, "10 %");
}

TEST_F(TAMParticleSizeNodesTest, CutDiameterByRowsAndBetweenThem)
{
    struct Row
    {
        float Diameter, Ratio, SigmaG, Expected;
    };
    // Row 2 alone, rows 2 and 3 interpolated with the exponent 0.54266272, row 1 with its added 0.1.
    for (const Row& R : {Row{10, 0.1f, 2, 3.18f}, Row{10, 0.1f, 2.5f, 2.63f}, Row{10, 0.05f, 1, 3.99f}})
    {
        const Outcome Result = CutDiameter(R.Diameter, R.Ratio, R.SigmaG);
        EXPECT_TRUE(Result.Name.IsNull()) << Result.Description.GetChars();
        EXPECT_NEAR(Result.Value, R.Expected, 0.01) << R.SigmaG;
    }
    EXPECT_EQ(SP, Base);
}

TEST_F(TAMParticleSizeNodesTest, CutDiameterFailuresBecomeExceptions)
{
    // The exceptions here carry one fixed description, so the cause can be told only from the
    // debug log, which goes to a temporary file for this test.
    HVTemporaryFile Log("cutdiameter");
    HVOpenDebugLogFile(Log.GetName());
    for (float SigmaG : {0.5f, 6.5f})
    {
        const Outcome Result = CutDiameter(10, 0.1f, SigmaG);
        EXPECT_EQ(Result.Name, "CutDiameter");
        EXPECT_EQ(Result.Description, "...now exiting to system...");
    }
    // A ratio above the relation's value at lambda = 1 has no root in the searched interval.
    const Outcome NoRoot = CutDiameter(10, 0.5f, 1);
    EXPECT_EQ(NoRoot.Name, "CutDiameter");
    EXPECT_EQ(NoRoot.Description, "...now exiting to system...");
    // Closed before it is read, so that the check does not depend on when lines reach the file.
    HVCloseDebugLogFile();
    EXPECT_NE(Log.ReadAll().find("Sigma g value is out of range"), std::string::npos);
    EXPECT_NE(Log.ReadAll().find("Root must be bracketed in zbrak"), std::string::npos);
}

TEST_F(TAMParticleSizeNodesTest, NumericsFailuresBecomeExceptionsAndOthersPassThrough)
{
    // The numerics' failures and unknown ones become the built-in's exceptions.
    const auto Translated = [](const std::function<void()>& Computation) {
        // Stays empty when nothing is thrown, so a failure that goes missing shows as a null name.
        Outcome Result;
        try
        {
            // The first argument becomes the name of the exception. The description is the
            // failure's own text for a NumericsFailure and a fixed text for an unknown exception.
            TAMNumerics::RunNumerics("CutDiameter", Computation);
        }
        catch (const TAMUserDefinedTAMExceptionCompilerErrorException& E)
        {
            Result.Name = FakeGetStringSlot(E.GetObject(), "name");
            Result.Description = FakeGetStringSlot(E.GetObject(), "description");
        }
        return Result;
    };
    const Outcome Numerical = Translated([] { throw TAMNumerics::NumericsFailure("No root"); });
    EXPECT_EQ(Numerical.Name, "CutDiameter");
    EXPECT_EQ(Numerical.Description, "No root");
    const Outcome Unknown = Translated([] { throw std::runtime_error("unknown"); });
    EXPECT_EQ(Unknown.Name, "CutDiameter");
    EXPECT_EQ(Unknown.Description, "No details available");

    // A failed assertion, an error of the language, a cancel and a failed request for memory are no failures of
    // the numerics.
    EXPECT_THROW(TAMNumerics::RunNumerics("4", [] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_THROW(TAMNumerics::RunNumerics("4", [] { throw HVFailedAssertion("Assertion", "fails"); }),
                 HVFailedAssertion);
    EXPECT_THROW(TAMNumerics::RunNumerics("4", [] { TAMThrowUserException("1", "1"); }),
                 TAMUserDefinedTAMExceptionCompilerErrorException);
    EXPECT_THROW(TAMNumerics::RunNumerics("4", [] { throw HVCancelCurrentOperationException(); }),
                 HVCancelCurrentOperationException);
}

TEST_F(TAMParticleSizeNodesTest, DumpTexts)
{
    // The argument matches the number of operands the helpers above give the node: four here,
    // three for the cut diameter.
    EXPECT_EQ(DumpOfNode<KorvilAeroDiameterEXENode>(4), "KorvilAeroDiameter");
    EXPECT_EQ(DumpOfNode<KorvilCutDiameterEXENode>(3), "KorvilCutDiameter");
}

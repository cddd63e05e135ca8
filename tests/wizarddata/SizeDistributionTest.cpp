// The example model's overall collection efficiency of a dust collector on a size distribution: the points may come
// in any order (the model sorts them when they are not in ascending order of diameter), points of equal diameter
// each reach to the next larger diameter, and a distribution without points or with a diameter that is not
// positive has no efficiency. The figures are checked against the formula computed here.
#include "tests/wizarddata/ExampleModelSupport.h"

#include "language/compiler/TAM_ProcessTAMCommandStream.h"
#include "language/runtime/TAM_ObjectID.h"

#include "lib/core/HV_StreamSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using Point = std::pair<double, double>;   // diameter in um, percent of the mass above

double GradeEfficiency(double Diameter, double Cut)
{
    return 1.0 / (1.0 + (Cut / Diameter) * (Cut / Diameter));
}

// Each point's share between its diameter and the next larger one, at their geometric mean; the mass above the
// largest at twice its diameter, the mass below the smallest at half of it.
double ExpectedEfficiency(std::vector<Point> Points, double Cut)
{
    std::stable_sort(Points.begin(), Points.end(),
                     [](const Point& A, const Point& B) { return A.first < B.first; });
    double Collected = 0;
    for (const Point& P : Points)
    {
        const auto Next = std::find_if(Points.begin(), Points.end(), [&](const Point& Q) { return Q.first > P.first; });
        if (Next == Points.end())
            Collected += P.second * GradeEfficiency(2 * P.first, Cut);
        else
            Collected += (P.second - Next->second) * GradeEfficiency(std::sqrt(P.first * Next->first), Cut);
    }
    return Collected + (100 - Points.front().second) * GradeEfficiency(Points.front().first / 2, Cut);
}

// What the model writes, into Text while it lives.
class OutputCapture
{
public:
    explicit OutputCapture(HVString& Text) : Saved(TAMGetOutputFormatter().GetSink())
    {
        TAMSetOutputSink(HVCreateStringStreamSink(Text));
    }
    ~OutputCapture()
    {
        TAMGetOutputFormatter().Flush();
        TAMSetOutputSink(Saved);
    }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

private:
    HVStreamSink Saved;
};

// The model's efficiency of a new distribution of these points at the cut diameter, as its text ("?" when undefined).
std::string ModelEfficiency(const std::vector<Point>& Points, double Cut)
{
    std::string Objects;
    std::string Adds;
    for (const Point& P : Points)
    {
        const std::string Id = TAMObjectID().GetText().GetChars();
        Objects += "{instance massdistributionobject " + Id + " {member aerodynamicdiameter {" +
                   std::to_string(P.first) + " \"um\"}} {member percentmassabove {" + std::to_string(P.second) +
                   " \"percent\"}}}\n";
        Adds += "Points.Add (Cast (massdistributionobject, GetInstanceFromId ('" + Id + "')));\n";
    }
    // The objects that nothing refers to go when the stream ends: the stream's execute command asks for the
    // efficiency and writes it.
    HVString Output;
    {
        const OutputCapture Capture(Output);
        ProcessTAMCommandStream((Objects + "{execute var Points: list of massdistributionobject;\n" + Adds +
                                 "try\n"
                                 "    writeln (tofloat (OverallCollectionEfficiency (SortedSizeDistribution (Points), " +
                                 std::to_string(Cut) + " \"um\"), \"percent\"));\n"
                                 "catch (UndefinedValueException E)\n"
                                 "    writeln ('?');\n"
                                 "end try;}\n")
                                    .c_str(),
                                false);
    }
    std::string Text = Output.GetChars();
    while (not Text.empty() and (Text.back() == '\n' or Text.back() == '\r'))
        Text.pop_back();
    return Text;
}

using SizeDistributionTest = ExampleModelTest;

TEST_F(SizeDistributionTest, TheEfficiencyIsTheFormulasWhateverTheOrderOfThePoints)
{
    const std::vector<Point> Sorted = {{2, 95}, {5, 80}, {10, 60}, {20, 35}, {50, 10}};
    const std::string Shown = ModelEfficiency(Sorted, 5);
    EXPECT_NEAR(std::stod(Shown), ExpectedEfficiency(Sorted, 5), 1e-3) << Shown;
    EXPECT_EQ(ModelEfficiency({{10, 60}, {2, 95}, {50, 10}, {5, 80}, {20, 35}}, 5), Shown);
    EXPECT_EQ(ModelEfficiency({{50, 10}, {20, 35}, {10, 60}, {5, 80}, {2, 95}}, 5), Shown);

    // An odd count in a scrambled order, so that the sort merges blocks of every width and a short last block.
    std::vector<Point> Many;
    for (int I = 0; I < 37; ++I)
        Many.push_back({0.5 * std::pow(200.0, I / 36.0), 100.0 * (1 - I / 37.0)});
    std::vector<Point> Scrambled;
    for (int K = 0; K < 37; ++K)
        Scrambled.push_back(Many[(K * 17) % 37]);
    const std::string ManyShown = ModelEfficiency(Many, 8);
    EXPECT_NEAR(std::stod(ManyShown), ExpectedEfficiency(Many, 8), 1e-3) << ManyShown;
    EXPECT_EQ(ModelEfficiency(Scrambled, 8), ManyShown);
}

TEST_F(SizeDistributionTest, PointsOfEqualDiameterEachReachToTheNextLargerOne)
{
    const std::vector<Point> Points = {{10, 60}, {2, 95}, {5, 82}, {50, 10}, {5, 80}, {10, 55}, {20, 35}};
    EXPECT_NEAR(std::stod(ModelEfficiency(Points, 5)), ExpectedEfficiency(Points, 5), 1e-3);
    EXPECT_NEAR(std::stod(ModelEfficiency({{4, 30}}, 5)), ExpectedEfficiency({{4, 30}}, 5), 1e-3);
}

TEST_F(SizeDistributionTest, NoPointsOrADiameterThatIsNotPositiveGiveNoEfficiency)
{
    EXPECT_EQ(ModelEfficiency({}, 5), "?");
    EXPECT_EQ(ModelEfficiency({{2, 95}, {0, 99}, {5, 80}}, 5), "?");
    EXPECT_EQ(ModelEfficiency({{2, 95}, {-1, 99}}, 5), "?");
}

} // namespace

// The built-in symbols, built and registered at initialization stage 0. Coordinates are image pixels with Y up.
#include "lib/graphics/HVPIC_Symbol.h"

#include <initializer_list>
#include <vector>

namespace
{

// One path operation of a vector symbol: 'M' MoveTo, 'L' LineTo, 'F' FinishSegment.
struct PathStep
{
    char Operation;
    double X;
    double Y;
};
using SymbolPath = std::vector<PathStep>;

// Replays the table through the vector symbol builder, which holds one symbol at a time, so Begin
// and End must stay paired around the loop. An operation that is neither 'M' nor 'L' counts as
// FinishSegment.
void RegisterVectorSymbol(const char* Name, const SymbolPath& Path)
{
    HVPIC_CreateVectorSymbol_Begin(Name);
    for (const PathStep& Step : Path)
    {
        if (Step.Operation == 'M')
            HVPIC_CreateVectorSymbol_MoveTo(Step.X, Step.Y);
        else if (Step.Operation == 'L')
            HVPIC_CreateVectorSymbol_LineTo(Step.X, Step.Y);
        else
            HVPIC_CreateVectorSymbol_FinishSegment(Step.X, Step.Y);
    }
    HVPIC_CreateVectorSymbol_End(true);
}

// Four strokes through the centre: the diagonals reach A pixels along each axis, the upright and
// level ones B. Star(2, 3) has diagonal arms of about 2.8 pixels beside straight ones of 3,
// Star(8, 9) about 11.3 beside 9.
SymbolPath Star(double A, double B)
{
    return {{'M', A, A},  {'F', -A, -A}, {'M', 0, B}, {'F', 0, -B},
            {'M', -A, A}, {'F', A, -A},  {'M', -B, 0}, {'F', B, 0}};
}

// The last step returns to the first point, so FinishSegment adds no retrace. S is half the side:
// Square(4) runs from -4 to 4.
SymbolPath Square(double S)
{
    return {{'M', -S, -S}, {'L', -S, S}, {'L', S, S}, {'L', S, -S}, {'F', -S, -S}};
}

SymbolPath Diamond(double S)
{
    return {{'M', 0, -S}, {'L', -S, 0}, {'L', 0, S}, {'L', S, 0}, {'F', 0, -S}};
}

// The base is 4 * S wide and the height 2 * S, with the anchor at half height: Triangle(2) has the
// corners (-4, -2), (0, 2) and (4, -2).
SymbolPath Triangle(double S)
{
    return {{'M', -2 * S, -S}, {'L', 0, S}, {'L', 2 * S, -S}, {'F', -2 * S, -S}};
}

// One unbroken segment: both barbs, back to the tip, down the shaft and up again. The anchor lies
// a third of the way up the shaft: for Arrow(2) the tail is at -4 and the tip at 8.
SymbolPath Arrow(double S)
{
    return {{'M', -S, 2 * S}, {'L', 0, 4 * S}, {'L', S, 2 * S}, {'L', 0, 4 * S}, {'L', 0, -2 * S}, {'F', 0, 4 * S}};
}

// Nose up; the wing is drawn once and mirrored.
SymbolPath Airplane()
{
    // The hull comes back to its first point and then retraces its last edge; the short nose and
    // tail lines are segments of their own.
    SymbolPath Path = {{'M', -0.58, 8.51}, {'L', 0.58, 8.51},  {'L', 1.49, 3.39},   {'L', 1.32, 1.82},
                       {'L', 1.24, -3.64}, {'L', 0.99, -5.7},  {'L', 0.91, -9.09},  {'L', -0.91, -9.09},
                       {'L', -0.99, -5.7}, {'L', -1.24, -3.64}, {'L', -1.32, 1.82}, {'L', -1.49, 3.39},
                       {'L', -0.58, 8.51}, {'F', -1.49, 3.39},  {'M', 0, 8.51},     {'L', 0, 10},
                       {'F', 0, 8.51},     {'M', 0, -9.99},     {'L', 0, -5.7},     {'F', 0, -9.99}};
    const SymbolPath Wing = {{'M', 1.32, 1.82},  {'L', 7.02, -4.79}, {'L', 7.02, -6.03}, {'L', 1.82, -3.72},
                             {'L', 1.24, -3.64}, {'L', 0.99, -5.7},  {'L', 3.55, -8.84}, {'L', 3.39, -9.67},
                             {'L', 0.91, -8.02}, {'F', 3.39, -9.67}};
    Path.insert(Path.end(), Wing.begin(), Wing.end());
    // Only X changes sign, so (7.02, -4.79) becomes (-7.02, -4.79). The list opens with 'M' and
    // closes with 'F', so both copies remain separate segments.
    for (const PathStep& Step : Wing)
        Path.push_back(PathStep{Step.Operation, -Step.X, Step.Y});
    return Path;
}

void RegisterBuiltInSymbols()
{
    HVPICSymbol::Register(HVPICSymbol());
    const struct
    {
        const char* Name;
        int Size;
        bool Diagonal;
    } Crosses[] = {{"Small Cross", 2, false},          {"Medium Cross", 4, false},
                   {"Large Cross", 8, false},          {"Small Diagonal Cross", 2, true},
                   {"Medium Diagonal Cross", 4, true}, {"Large Diagonal Cross", 8, true}};
    for (const auto& Cross : Crosses)
        HVPICSymbol::Register(HVPICSymbol(new HVPICCrossSymbolReference(Cross.Name, Cross.Size, Cross.Diagonal)));

    RegisterVectorSymbol("Small Star", Star(2, 3));
    RegisterVectorSymbol("Medium Star", Star(4, 5));
    RegisterVectorSymbol("Large Star", Star(8, 9));
    RegisterVectorSymbol("Small Square", Square(2));
    RegisterVectorSymbol("Medium Square", Square(4));
    RegisterVectorSymbol("Large Square", Square(8));
    RegisterVectorSymbol("Small Diamond", Diamond(2));
    RegisterVectorSymbol("Medium Diamond", Diamond(4));
    RegisterVectorSymbol("Large Diamond", Diamond(8));
    RegisterVectorSymbol("Small Triangle", Triangle(1));
    RegisterVectorSymbol("Medium Triangle", Triangle(2));
    RegisterVectorSymbol("Large Triangle", Triangle(4));
    RegisterVectorSymbol("Small Arrow", Arrow(1));
    RegisterVectorSymbol("Medium Arrow", Arrow(2));
    RegisterVectorSymbol("Large Arrow", Arrow(4));

    RegisterVectorSymbol("House", {{'M', -5, -5}, {'L', -5, 0}, {'L', 0, 5}, {'L', 5, 0}, {'L', 5, -5},
                                   {'F', -5, -5}});
    // An H whose two legs are 2 pixels wide and 3 apart. It spans -3 to 4, so its middle is half a
    // pixel right of the anchor.
    RegisterVectorSymbol("Hospital", {{'M', -3, 4}, {'L', -1, 4},  {'L', -1, 1},  {'L', 2, 1},   {'L', 2, 4},
                                      {'L', 4, 4},  {'L', 4, -4},  {'L', 2, -4},  {'L', 2, -1},  {'L', -1, -1},
                                      {'L', -1, -4}, {'L', -3, -4}, {'F', -3, 4}});
    RegisterVectorSymbol("Helipad", {{'M', -3, 8}, {'L', 3, 8},   {'L', 8, 3},   {'L', 8, -3}, {'L', 3, -8},
                                     {'L', -3, -8}, {'L', -8, -3}, {'L', -8, 3}, {'F', -3, 8}});
    // The steeple finishes away from the start, so the builder adds the line back down to (0, 5);
    // the cross arm follows as a second segment.
    RegisterVectorSymbol("Church", {{'M', 0, 5},  {'L', 5, 0},  {'L', 5, -5}, {'L', -5, -5}, {'L', -5, 0},
                                    {'L', 0, 5},  {'F', 0, 10}, {'M', -2, 8}, {'F', 2, 8}});
    RegisterVectorSymbol("School", {{'M', 0, 5},  {'L', 5, 0}, {'L', 5, -5}, {'L', -5, -5}, {'L', -5, 0},
                                    {'L', 0, 5},  {'L', 0, 10}, {'L', 4, 8}, {'F', 0, 6}});
    RegisterVectorSymbol("Tree", {{'M', 0, 7},   {'F', 0, -6}, {'M', -2, 4}, {'L', 0, 6},  {'F', 2, 4},
                                  {'M', -3, 1},  {'L', 0, 4},  {'F', 3, 1},  {'M', -4, -2}, {'L', 0, 2},
                                  {'F', 4, -2},  {'M', -4, -4}, {'L', 0, 0}, {'F', 4, -4}});
    RegisterVectorSymbol("Well", {{'M', -1, 0}, {'L', 0, -1}, {'L', 1, -1}, {'L', 2, 0}, {'L', 2, 1},
                                  {'L', 1, 2},  {'L', 0, 2},  {'L', -1, 1}, {'F', -1, 0}});
    // The ring is closed by the run from (1, -1) to (4, 2), which passes through the starting
    // point (2, 0) and goes on as the outflow.
    RegisterVectorSymbol("Spring", {{'M', 2, 0},  {'L', 2, 1},  {'L', 1, 2},  {'L', 0, 2},  {'L', -1, 1},
                                    {'L', -1, 0}, {'L', 0, -1}, {'L', 1, -1}, {'L', 4, 2},  {'L', 5, 1},
                                    {'L', 5, 0},  {'L', 6, -1}, {'L', 7, 0},  {'F', 8, 1}});
    RegisterVectorSymbol("Windmill", {{'M', -3, 6}, {'F', 3, 0},  {'M', -3, 0}, {'F', 3, 6}, {'M', 0, 3},
                                      {'L', 0, 2},  {'L', -2, -7}, {'L', 2, -7}, {'F', 0, 2}});
    RegisterVectorSymbol("Navigational Aid", {{'M', -2, -8}, {'F', 2, -8}, {'M', 0, -8}, {'F', 0, 0},
                                              {'M', 3, -2},  {'F', 5, -4}, {'M', 3, 0},  {'F', 6, 0},
                                              {'M', 3, 2},   {'F', 5, 4},  {'M', -3, -2}, {'F', -5, -4},
                                              {'M', -3, 0},  {'F', -6, 0}, {'M', -3, 2}, {'F', -5, 4}});
    RegisterVectorSymbol("Static Pad", Airplane());
    RegisterVectorSymbol("Airplane", Airplane());

    // Magenta pixels are the see-through ones. The image is read from the resource now, the device
    // bitmap is made only at the first drawing on a screen.
    HVPICCreateTransparentBitmapSymbolFromResource("Ratite Farm", "HVPIC_RatiteFarmSymbolImage", true,
                                                   HVRColor::Magenta);
}

} // namespace

// Does nothing in the other stages, so it may be called for all of them.
void HVPIC_OnSymbolInitializationStage(unsigned Stage)
{
    if (Stage == 0)
        RegisterBuiltInSymbols();
}

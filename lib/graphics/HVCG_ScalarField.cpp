/*
 * Compares two doubles with A alone as the scale, so swapping the arguments can change a
 * borderline result.
 */
#include "lib/graphics/HVCG_ScalarField.h"

#include <cmath>

bool IsNearlyEqual(double A, double B)
{
    static const double Eps = std::pow(10.0, -15);
    if (std::fabs(A) >= Eps)
        return std::fabs((A - B) / A) <= Eps;
    return std::fabs(A - B) <= Eps;
}

// Scalar helpers of the geometry library.
#pragma once

// A and B agree to about 15 digits: |(A - B) / A| <= 1e-15 when |A| >= 1e-15, else |A - B| <= 1e-15.
bool IsNearlyEqual(double A, double B);

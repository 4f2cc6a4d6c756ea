#include "scene/SignedPow.h"

#include <cmath>

double SignedPow(double a, double b) {
    // pow(x, 1) is x and pow(x, 0) is 1 for every x, NaN included, so the
    // commonest exponents of a scene (spheres, cubes) skip the call with
    // bit-for-bit the same result.
    if (b == 1) {
        return a > 0 ? a : -(-a);
    }
    if (b == 0) {
        return a > 0 ? 1.0 : -1.0;
    }
    if (a > 0) {
        return std::pow(a, b);
    }
    return -std::pow(-a, b);
}

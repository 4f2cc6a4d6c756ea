#include "scene/SignedPow.h"

#include <cmath>

double SignedPow(double a, double b) {
    if (a > 0) {
        return std::pow(a, b);
    }
    return -std::pow(-a, b);
}

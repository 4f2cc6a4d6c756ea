#pragma once

// pow(a, b) for a > 0, otherwise -pow(-a, b): the sign of the base carries
// over to the result. Zero and NaN take the second branch, so SignedPow(0, 0)
// is -1 and SignedPow(0, b) is an infinity for b < 0.
double SignedPow(double a, double b);

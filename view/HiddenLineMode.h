#pragma once

// What becomes of the parts of lines that a superquadric hides from the
// camera: drawn like the rest (the plain picture), drawn dimmed (the pen's
// colour at kDimShare over the background, dashed in vector pictures), or
// left out.
enum class HiddenLineMode { showAll, dim, hide };

// The share of the pen's colour in a dimmed line's colour, the rest being the
// background's.
inline constexpr double kDimShare = 0.25;

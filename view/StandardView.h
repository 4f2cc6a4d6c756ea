#pragma once

#include "math/Matrix4.h"

#include <optional>
#include <string_view>

// The views along the axes of the scene, and the isometric one. Front is the
// camera's placement: looking along -z with x to the right and y up. Back,
// Left and Right look along the other horizontal axes with y up; Top looks
// down along -y with -z up, Bottom up along +y with +z up; Isometric looks at
// the origin from (+1, +1, +1) with y as near up as it goes.
enum class StandardView { front, back, left, right, top, bottom, isometric };

// The rotation that turns the scene so: exact zeros and ones for the axis
// views, the identity for Front.
Matrix4 StandardViewRotation(StandardView view);

// "front", "back", "left", "right", "top", "bottom" and "iso", as the
// command line names them.
std::optional<StandardView> StandardViewNamed(std::string_view name);

/*
 * Maps the flat index of a scene number to its name and kind, and compares numbers by their bits.
 * Find searches with NameOf itself, so the two cannot disagree.
 */
#include "scene/SceneField.h"

#include <bit>
#include <cstdint>

namespace {

constexpr std::string_view kTopNames[4] = {"width", "height", "r", "d"};
// Indexed by PartOf, so the order must be that of enum Quadric.
constexpr std::string_view kQuadricNames[SceneField::kPerQuadric] = {
    "e1", "e2", "sx", "sy", "sz", "meridians", "parallels", "subdivision"};

} // namespace

bool SceneField::IsInteger(int field) {
    if (field < 4) {
        return field == kWidth || field == kHeight;
    }
    return PartOf(field) >= meridians;
}

std::string SceneField::NameOf(int field) {
    if (field < 4) {
        return std::string(kTopNames[field]);
    }
    // Field 12 has QuadricOf 1 and PartOf 0, which gives "2.e1".
    return std::to_string(QuadricOf(field) + 1) + "." + std::string(kQuadricNames[PartOf(field)]);
}

int SceneField::Find(std::string_view name) {
    for (int field = 0; field < kCount; ++field) {
        if (NameOf(field) == name) {
            return field;
        }
    }
    return -1;
}

bool SceneField::Same(double a, double b) {
    // Unlike with ==, a NaN equals one of the same bits.
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SceneField::Same(const SceneNumbers& a, const SceneNumbers& b) {
    for (int field = 0; field < kCount; ++field) {
        if (!Same(a[field], b[field])) {
            return false;
        }
    }
    return true;
}

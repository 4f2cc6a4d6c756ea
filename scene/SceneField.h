#pragma once

#include <array>
#include <string>
#include <string_view>

// The 28 numbers of a scene file, indexed in the order they stand in it:
// picture width and height, r and d, then for each superquadric k (0, 1, 2)
// its two exponents, three scale factors, meridians, parallels and
// subdivision at Of(k, ...). Integer fields hold ints, which a double holds
// exactly.
using SceneNumbers = std::array<double, 28>;

class SceneField {
public:
    // Every scene has this many superquadrics, which its file describes one
    // after the other.
    static constexpr int kQuadrics = 3;
    static constexpr int kCount = 28;
    static constexpr int kWidth = 0;
    static constexpr int kHeight = 1;
    static constexpr int kR = 2;
    static constexpr int kD = 3;
    static constexpr int kPerQuadric = 8;
    static_assert(kCount == 4 + kQuadrics * kPerQuadric);
    enum Quadric { e1, e2, sx, sy, sz, meridians, parallels, subdivision };

    static constexpr int Of(int quadric, Quadric field) {
        return 4 + kPerQuadric * quadric + field;
    }
    // The superquadric (0, 1, 2) a field belongs to, -1 for the first four.
    static constexpr int QuadricOf(int field) { return field < 4 ? -1 : (field - 4) / kPerQuadric; }
    static constexpr Quadric PartOf(int field) {
        return static_cast<Quadric>((field - 4) % kPerQuadric);
    }

    // Picture width and height and the three counts of each superquadric.
    static bool IsInteger(int field);
    // The command line's name of a field: "width", "r", "2.e1" (superquadrics
    // counted from 1, as a user counts them).
    static std::string NameOf(int field);
    // The field of a name, or -1.
    static int Find(std::string_view name);

    // Two sets of numbers that a file would hold alike: reals compared bit for
    // bit, so that -0 and 0 differ as their texts do.
    static bool Same(double a, double b);
    static bool Same(const SceneNumbers& a, const SceneNumbers& b);
};

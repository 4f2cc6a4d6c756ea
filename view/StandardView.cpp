/*
 * Turns a name into a StandardView, and a StandardView into a pure rotation built from its three
 * camera directions. The two steps share no state, and a name that matches nothing yields an empty
 * optional.
 */
#include "view/StandardView.h"

#include "math/IdentityMatrix.h"

#include <cmath>

namespace {

// The matrix whose rows are the camera's right, up and backward directions in
// scene coordinates: it carries each of them onto the camera's x, y and z.
Matrix4 FromRows(const double (&rows)[3][3]) {
    // Starting from the identity leaves the fourth row and column without translation or
    // perspective.
    Matrix4 m = IdentityMatrix<4>();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i][j] = rows[i][j];
        }
    }
    return m;
}

} // namespace

Matrix4 StandardViewRotation(StandardView view) {
    switch (view) {
    case StandardView::front:
        break;
    case StandardView::back:
        return FromRows({{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}});
    case StandardView::left:
        return FromRows({{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}});
    case StandardView::right:
        return FromRows({{0, 0, -1}, {0, 1, 0}, {1, 0, 0}});
    case StandardView::top:
        return FromRows({{1, 0, 0}, {0, 0, -1}, {0, 1, 0}});
    case StandardView::bottom:
        return FromRows({{1, 0, 0}, {0, 0, 1}, {0, -1, 0}});
    case StandardView::isometric: {
        const double a = 1 / std::sqrt(2.0);
        const double b = 1 / std::sqrt(6.0);
        const double c = 1 / std::sqrt(3.0);
        // The rows are perpendicular and of length 1 (b * b + 4 * b * b + b * b = 1), so lengths
        // hold. The point (1, 1, 1) goes to (0, 0, sqrt(3)), on the camera's axis.
        return FromRows({{a, 0, -a}, {-b, 2 * b, -b}, {c, c, c}});
    }
    }
    // Reached by front, and by a value outside the enumerators.
    return IdentityMatrix<4>();
}

std::optional<StandardView> StandardViewNamed(std::string_view name) {
    constexpr struct {
        std::string_view name;
        StandardView view;
    } kNames[] = {
        {"front", StandardView::front},   {"back", StandardView::back},
        {"left", StandardView::left},     {"right", StandardView::right},
        {"top", StandardView::top},       {"bottom", StandardView::bottom},
        {"iso", StandardView::isometric},
    };
    for (const auto& entry : kNames) {
        // The match is exact and case-sensitive: "iso" is found, "isometric" is not.
        if (entry.name == name) {
            return entry.view;
        }
    }
    return std::nullopt;
}

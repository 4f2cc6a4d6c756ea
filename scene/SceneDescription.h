#pragma once

#include "math/Vector3.h"
#include "platform/core/CSize.h"
#include "scene/Quadric.h"
#include "scene/SceneField.h"

#include <array>
#include <cstdint>

// What a scene file says, checked record by record and not yet placed: the
// picture size, the mouse parameters and the three superquadrics with their
// scale factors. Each superquadric keeps the number of the line it came from,
// so that a fault found while the scene is built names its record.
//
// The numbers are also kept as read, each with the place of its text in the
// file (a byte offset and length), so that a writer may replace exactly the
// text of a number that changed.
struct SceneDescription {
    struct Span {
        std::int64_t offset = 0;
        std::int64_t length = 0;
    };

    struct QuadricRecord {
        Quadric quadric; // exponents and counts; its transform is the identity
        Vector3 scale;
        std::int64_t line = 0;
    };

    CSize pictureSize;
    double r = 0;
    double d = 0;
    QuadricRecord quadrics[SceneField::kQuadrics];
    SceneNumbers numbers{};
    std::array<Span, SceneField::kCount> spans{};
};

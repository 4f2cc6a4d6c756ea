#pragma once

#include "math/Vector3.h"
#include "platform/core/CSize.h"
#include "scene/Quadric.h"

#include <cstdint>

// What a scene file says, checked record by record and not yet placed: the
// picture size, the mouse parameters and the three superquadrics with their
// scale factors. Each superquadric keeps the number of the line it came from,
// so that a fault found while the scene is built names its record.
struct SceneDescription {
    struct QuadricRecord {
        Quadric quadric; // exponents and counts; its transform is the identity
        Vector3 scale;
        std::int64_t line = 0;
    };

    CSize pictureSize;
    double r = 0;
    double d = 0;
    QuadricRecord quadrics[3];
};

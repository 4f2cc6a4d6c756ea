#pragma once

#include "view/Camera.h"

// A camera of the default picture, 800 x 600, placed for a scene of extent.
inline Camera PlacedCamera(const Vector3& extent) {
    Camera camera;
    camera.SetViewport(Camera::ComputeViewport(CSize(800, 600)));
    camera.Initialize(extent);
    return camera;
}

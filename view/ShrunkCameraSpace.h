#pragma once

#include "math/Matrix4.h"

class Camera;

// Camera space as the hidden-line tests work in it: the camera's own space,
// or for a camera so large that squared lengths of its space pass the range
// of a double, that space shrunk by a power of two. Every scaling is by a
// power of two and so exact: a scene scaled as a whole by a power of two is
// tested on the same numbers, bit for bit.
class ShrunkCameraSpace {
public:
    explicit ShrunkCameraSpace(const Camera& camera);

    // The power of two the space is shrunk by; 0 for every camera whose
    // squared lengths fit in a double.
    int GetShrink() const { return m_shrink; }
    // A length of camera space, in the shrunk space.
    double Length(double v) const;
    // The projection that takes the shrunk point where the camera's took the
    // point, up to the factor of w.
    Matrix4 Projection(const Matrix4& projection) const;
    // Rows 0 to 2 (a transform to camera space) shrunk.
    void Shrink(Matrix4& toCamera) const;

private:
    int m_shrink = 0;
};

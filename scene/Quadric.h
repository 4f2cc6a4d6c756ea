#pragma once

#include "scene/Wireframe.h"

// A superquadric on the unit scale, z the polar axis, drawn as M meridians
// (polylines 0 .. M-1, pole to pole) and P parallels (polylines M .. M+P-1,
// south to north, each closed). A meridian has s*P - 1 points, a parallel
// s*M + 1, in 32-bit int arithmetic: with P = 0 a meridian reports -1 points
// and draws nothing.
class Quadric : public Wireframe {
public:
    Quadric() = default;
    Quadric(double latitudeExponent, double longitudeExponent, int meridianCount, int parallelCount,
            int subdivision);
    ~Quadric() override = default;
    Quadric(const Quadric&) = default;
    Quadric& operator=(const Quadric&) = default;

    int GetPolylineCount() const override;
    int GetPointCount(int i) const override;
    Vector3 GetPoint(int i, int j) const override;

    int GetMeridianCount() const { return m_meridianCount; }
    int GetParallelCount() const { return m_parallelCount; }
    int GetSubdivision() const { return m_subdivision; }
    double GetLatitudeExponent() const { return m_latitudeExponent; }
    double GetLongitudeExponent() const { return m_longitudeExponent; }

private:
    int m_meridianCount = 0;
    int m_parallelCount = 0;
    int m_subdivision = 0;
    double m_latitudeExponent = 0.0;
    double m_longitudeExponent = 0.0;
};

#pragma once

#include "math/Vector3.h"
#include "platform/core/CArray.h"
#include "scene/Box.h"
#include "scene/Line.h"
#include "scene/Quadric.h"
#include "scene/SceneDescription.h"
#include "scene/Wireframe.h"

// Builds the scene of a description into a document's objects: the three
// superquadrics scaled and placed at (1, 0, 3), (-1, 1, 1) and (2, 0, -1),
// the whole moved so that the centre of their bounding box is the origin, the
// x, y and z axes (red, green, blue, 0.5625 times the scene size along each)
// and the bounding box (navy), and the drawing list in the order
// superquadrics, axes, box. A point without a finite position, or a bounding
// box beyond the range of a double, throws a new CArchiveException naming the
// record that made it so.
//
// The drawing list points into the arrays, whose elements move when they
// grow: each array is filled completely before its addresses are taken. The
// arrays and the list are empty and the box is a default one when it starts.
class SceneBuilder {
public:
    SceneBuilder(CArray<Quadric, const Quadric&>& quadrics, Box& box,
                 CArray<Line, const Line&>& lines, CArray<Wireframe*, Wireframe* const&>& list)
        : m_quadrics(quadrics), m_box(box), m_lines(lines), m_list(list) {}

    // Returns the scene size: the extent of the superquadrics' bounding box,
    // (0, 0, 0) when they have no point at all.
    Vector3 Build(const SceneDescription& scene);

private:
    // The superquadrics moved so that the centre of their bounding box is the
    // origin; returns the box's extent.
    Vector3 Centre(const SceneDescription& scene);
    // The axes and the box around a scene of size, in the drawing list after
    // the superquadrics.
    void AddAxesAndBox(const Vector3& size);

    CArray<Quadric, const Quadric&>& m_quadrics;
    Box& m_box;
    CArray<Line, const Line&>& m_lines;
    CArray<Wireframe*, Wireframe* const&>& m_list;
};

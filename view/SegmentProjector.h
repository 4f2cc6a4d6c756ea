#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "platform/core/AfxTypes.h"
#include "platform/core/CPoint.h"
#include "view/HiddenLines.h"

#include <vector>

class Camera;
class PixelPolylines;
class Wireframe;

// The fast road from a wireframe's polylines to pixel lines: each point is
// fetched in batches, multiplied by the wireframe's whole matrix and divided
// by |w| once, even though it ends two segments, and its place against the
// six planes of the view volume is noted once. A segment with both ends inside
// every plane is drawn without a cut; one whose first plane that does not hold
// both ends holds neither is dropped, as the clipping would drop it there; the
// rest go through the cuts in their order. The pixels are those of
// COskeltView::DrawSegment for the same ends, bit for bit: the same operations
// on the same values.
class SegmentProjector {
public:
    // m: the camera's scene matrix times the wireframe's transform.
    SegmentProjector(const Camera& camera, const Matrix4& m);

    // Segments first .. first + count - 1 of polyline i of w, segment k joining
    // points k and k + 1, as pixel lines appended to out. With hidden lines
    // (SetHiddenLines) each segment is split where its visibility changes: the
    // visible parts go to out, the hidden ones to hidden, or nowhere when it is
    // null. Without, hidden is not touched and out is as it always was.
    void Project(const Wireframe& w, int i, int first, int count, PixelPolylines& out,
                 PixelPolylines* hidden = nullptr);

    // Points projected at a time.
    static constexpr int kBlock = 256;
    // A mark in the inside masks beyond the planes' bits.
    static constexpr unsigned kNotFinite = 1u << 8;

    // What Project works out of each of count points (at most kBlock + 1):
    // normalized coordinates, planes inside of and on or outside of
    // (ViewVolume's masks; kNotFinite inside and 0 outside for a point that is
    // not finite), and the pixel of a point inside every plane. For tests,
    // which hold them to the straightforward product, division and mapping
    // bit for bit.
    struct Projected {
        Vector3 normalized;
        unsigned inside;
        unsigned outside;
        CPoint pixel;
    };
    std::vector<Projected> Inspect(const Vector3* points, int count);

    // The hidden lines of the camera state, the wireframe being the item-th;
    // null for none. Not owned.
    void SetHiddenLines(const HiddenLines* lines, int item) {
        m_hiddenLines = lines;
        m_item = item;
    }

private:
    // Points from .. to - 1 of m_points into m_x .. m_pixel.
    void ProjectPoints(int from, int to);
    // Point k into m_x, m_y, m_z.
    void ProjectPoint(int k);
    // Points from .. to - 1 into m_x .. m_pixel two at a time, as far as
    // there are two; returns where it stopped. FromZero: each row's sum from
    // +0.0, as ProjectPoint forms it (see the constructor).
    int ProjectPairs(int from, int to);
    template <bool FromZero>
    int ProjectPairsFrom(int from, int to);
    // m_inside, m_outside and m_pixel of point k from m_x, m_y, m_z.
    void Classify(int k);
    // The block's last point as the next block's first.
    void CarryLastPoint();
    CPoint ToPixel(double x, double y) const;
    // The last point of the run of block points from k on, up to point
    // segments, inside every plane.
    int InsideRunEnd(int k, int segments) const;
    // The same for points also of k's state, each segment short enough to be
    // tested at its ends only (HiddenLines::IsShort).
    int SettledRunEnd(int k, int segments) const;
    // Segment k of the block, the j-th of polyline i, into out or hidden.
    void AddSegment(int k, int i, int j, PixelPolylines& out, PixelPolylines* hidden);
    // With hidden lines: the normals of points from .. to - 1 of polyline i,
    // the first of the block being point first, and their states unknown.
    void PrepareStates(int i, int first, int from, int to);
    // Whether point k of the block is hidden, found when first asked.
    int StateOf(int k);
    // Segment k of the block, drawn from p to q, split into its visible and
    // hidden parts; j is the index of its first point.
    void AddSplit(int k, int i, int j, const Vector3& p, const Vector3& q, PixelPolylines& out,
                  PixelPolylines* hidden);

    const HiddenLines* m_hiddenLines = nullptr;
    int m_item = 0;
    std::vector<HiddenLines::Piece> m_pieces;
    // Of the block's points: their normals (zero when the item has none) and
    // whether they are hidden (1 or 0; -1 until asked).
    Vector3 m_normals[kBlock + 1];
    signed char m_state[kBlock + 1];

    double m_m[4][4];
    // m_m's entries twice each, for two points at a time.
    alignas(16) double m_pairMatrix[4][4][2];
    // Some row's last entry is -0, which a sum without the leading +0.0
    // could pass on (ProjectPairs).
    bool m_fromZero = false;
    double m_scaleX, m_scaleY, m_originX, m_originY;
    Vector3 m_points[kBlock + 1];
    // Normalized coordinates of the block's points.
    double m_x[kBlock + 1];
    double m_y[kBlock + 1];
    double m_z[kBlock + 1];
    // ViewVolume::InsideMask and OutsideMask, both 0 for a point that is not
    // finite, and kNotFinite in m_inside too.
    unsigned m_inside[kBlock + 1];
    unsigned m_outside[kBlock + 1];
    // Set only for points inside every plane.
    CPoint m_pixel[kBlock + 1];
};

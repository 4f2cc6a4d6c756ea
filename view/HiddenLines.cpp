/*
 * Finds which stretches of drawn line segments lie behind superquadrics. The constructor sets up
 * one Item for each wireframe and one solid for each quadric among them, all in the same shrunk
 * camera space, and the queries only read these. Polyline points are judged in runs by
 * PointStates, from wireframe coordinates and normals; positions between them are judged by
 * HiddenAt, from normalized coordinates through ToCamera. Split joins the two: it takes the ends'
 * states where they are known, samples between them and bisects each change. SettledFacing and
 * WholeState spare it that sampling where one answer holds for a whole segment.
 */
#include "view/HiddenLines.h"

#include "math/Inverse.h"
#include "scene/Quadric.h"
#include "view/Camera.h"
#include "view/ShrunkCameraSpace.h"

#include <algorithm>
#include <cmath>

namespace {

// Drops the fourth row: Transform computes x, y and z from these three rows and never divides by
// w.
void Rows(const Matrix4& m, double (&rows)[3][4]) {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            rows[r][c] = m[r][c];
        }
    }
}

} // namespace

HiddenLines::HiddenLines(const Camera& camera, const std::vector<const Wireframe*>& wireframes,
                         const std::vector<int>& polylineSteps) {
    const Matrix4 view = camera.GetViewMatrix();
    const Matrix4& projection = camera.GetProjection();
    const ShrunkCameraSpace space(camera);
    const Matrix4 shrunk = space.Projection(projection);
    // The inverse is of the projection adapted to the shrunk space, so ToCamera returns points in
    // the same units as those that cameraFrom produces. Mixing in the unadapted one would put
    // points and solids at different scales.
    Invert(shrunk, m_unproject);
    // w of a point straight ahead: negative for a perspective camera.
    const double ahead = -(space.Length(camera.GetZNear()) + space.Length(camera.GetZFar())) * 0.5;
    const double w = projection[3][2] * ahead + projection[3][3];
    m_wSign = w < 0 ? -1 : 1;
    m_parallel = projection[3][2] == 0;
    // Far enough back to start beyond the scene: a far distance of 10 and a camera distance of 5
    // give 4 * (10 + 5 + 1) = 64. The 1 keeps it above zero when both are 0.
    m_eyeDistance = 4 * (std::fabs(space.Length(camera.GetZFar())) +
                         std::fabs(space.Length(camera.GetDistance())) + 1);
    const CRect& v = camera.GetViewport();
    // Pixel steps rather than pixels: a viewport 801 wide has 800 steps between its first and last
    // column, so one normalized unit is 400.
    m_halfWidth = (v.right - v.left - 1) * 0.5;
    m_halfHeight = (v.bottom - v.top - 1) * 0.5;
    for (const Wireframe* wireframe : wireframes) {
        Item item{};
        Matrix4 cameraFrom = view * wireframe->GetTransform();
        space.Shrink(cameraFrom);
        Rows(cameraFrom, item.cameraFrom);
        item.quadric = dynamic_cast<const Quadric*>(wireframe);
        item.solid = -1;
        // The item is pushed at the end of the loop, so m_items.size() is still the index of the
        // wireframe being set up.
        item.polylineStep =
            m_items.size() < polylineSteps.size() ? polylineSteps[m_items.size()] : 1;
        if (item.quadric != nullptr) {
            double unit4[4][4];
            // A transform that flattens the shape has no inverse. Its solid is added all the same,
            // with zeros for the matrix and the flag !invertible, so that item.solid stays a valid
            // index; the queries then pass it over through IsSolid.
            const bool invertible = Invert(cameraFrom, unit4);
            double unit[3][4];
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 4; ++c) {
                    unit[r][c] = invertible ? unit4[r][c] : 0;
                }
            }
            // Taken before emplace_back, so it is the place the new solid gets. An index stays
            // good when m_solids grows and moves its elements, where a pointer would not.
            item.solid = static_cast<int>(m_solids.size());
            m_solids.emplace_back(item.quadric->GetLatitudeExponent(),
                                  item.quadric->GetLongitudeExponent(), unit, !invertible);
            m_solids.back().SetBounds(item.cameraFrom);
            // The camera's origin, or for parallel rays the direction of +z, in
            // unit coordinates: a ray arrives at p along p - eye, or -eye.
            for (int r = 0; r < 3; ++r) {
                item.eye[r] = m_parallel ? unit[r][2] : unit[r][3];
            }
        }
        m_items.push_back(item);
    }
}

void HiddenLines::Transform(const Item& item, const Vector3& p, double (&c)[3]) {
    const double x = p.x();
    const double y = p.y();
    const double z = p.z();
    for (int r = 0; r < 3; ++r) {
        const double(&m)[4] = item.cameraFrom[r];
        c[r] = m[0] * x + m[1] * y + m[2] * z + m[3];
    }
}

// Completes n with a fourth component of 1 or -1, undoes the projection and divides by the
// resulting w. The sign matters: (0.5, 0, 0, -1) stands for the same point as (-0.5, 0, 0, 1), so
// the wrong one would mirror the point instead of rescaling it.
void HiddenLines::ToCamera(const Vector3& n, double (&c)[3]) const {
    const double h[4] = {n.x(), n.y(), n.z(), m_wSign};
    double v[4];
    for (int r = 0; r < 4; ++r) {
        const double(&m)[4] = m_unproject[r];
        v[r] = m[0] * h[0] + m[1] * h[1] + m[2] * h[2] + m[3] * h[3];
    }
    for (int r = 0; r < 3; ++r) {
        c[r] = v[r] / v[3];
    }
}

// A perspective ray starts at the origin whatever c is, but the start of a parallel ray moves with
// c, so an eye found for one point must not be reused for another.
void HiddenLines::EyeFor(const double (&c)[3], double (&eye)[3]) const {
    if (m_parallel) {
        eye[0] = c[0];
        eye[1] = c[1];
        eye[2] = c[2] + m_eyeDistance;
        return;
    }
    eye[0] = 0;
    eye[1] = 0;
    eye[2] = 0;
}

// Uses two points for one position: the own surface is asked about s, the point of the true
// surface, with a ray of its own, and the other solids about c, the point as drawn.
bool HiddenLines::HiddenAt(const Item& item, int polyline, int point, const double (&a)[3],
                           const double (&b)[3], const Vector3& n, bool testOwn) const {
    double c[3];
    ToCamera(n, c);
    double eye[3];
    EyeFor(c, eye);
    if (item.solid >= 0 && testOwn) {
        const SuperquadricSolid& own = m_solids[static_cast<std::size_t>(item.solid)];
        if (own.IsSolid()) {
            // Where the chord stands between its ends, on its own surface.
            const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            double u = 0;
            if (dd > 0) {
                // The share of the way from a to b at which c stands: with a = (0, 0, 0), b = (4,
                // 0, 0) and c = (1, 0, 0) it is 4 / 16 = 0.25, and the surface is asked at point +
                // 0.25. The clamp takes off rounding past either end, and a chord of no length
                // keeps u at 0.
                u = ((c[0] - a[0]) * d[0] + (c[1] - a[1]) * d[1] + (c[2] - a[2]) * d[2]) / dd;
                u = std::clamp(u, 0.0, 1.0);
            }
            double s[3];
            // Polylines are counted as drawn, so with a step of 4 the drawn polyline 3 is polyline
            // 12 of the quadric.
            Transform(item, item.quadric->GetSurfacePoint(polyline * item.polylineStep, point + u),
                      s);
            double surfaceEye[3];
            EyeFor(s, surfaceEye);
            if (own.BlocksOwnPoint(surfaceEye, s, kOwnMargin)) {
                return true;
            }
        }
    }
    return BehindOthers(item, c, eye);
}

// Passes over the item's own solid, which HiddenAt judges separately with its margin. For an item
// without one, item.solid is -1 and matches no k, so each solid is tried.
bool HiddenLines::BehindOthers(const Item& item, const double (&c)[3],
                               const double (&eye)[3]) const {
    for (std::size_t k = 0; k < m_solids.size(); ++k) {
        if (static_cast<int>(k) != item.solid && m_solids[k].Blocks(eye, c, 1)) {
            return true;
        }
    }
    return false;
}

bool HiddenLines::GetNormals(int item, int polyline, int first, int count, Vector3* normals) const {
    const Item& it = m_items[static_cast<std::size_t>(item)];
    if (it.quadric == nullptr) {
        return false;
    }
    it.quadric->GetNormals(polyline * it.polylineStep, first, count, normals);
    return true;
}

// Positive where the surface turns away from the camera and negative where it faces it: a normal
// (0, 0, 1) met by a ray along (0, 0, -1) gives -1. Neither vector need be of unit length. A zero
// normal gives 0, which SettledFacing takes as grazing.
double HiddenLines::FacingCosine(const Item& item, const Vector3& a, const Vector3& normal) const {
    // The ray arrives at a along v; it comes out of the inside when F grows
    // along it.
    const double v[3] = {m_parallel ? -item.eye[0] : a.x() - item.eye[0],
                         m_parallel ? -item.eye[1] : a.y() - item.eye[1],
                         m_parallel ? -item.eye[2] : a.z() - item.eye[2]};
    const double dot = normal.x() * v[0] + normal.y() * v[1] + normal.z() * v[2];
    const double nn = normal.x() * normal.x() + normal.y() * normal.y() + normal.z() * normal.z();
    const double vv = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    const double length = std::sqrt(nn * vv);
    return length > 0 ? dot / length : 0.0;
}

// Works without casting a ray. The cosines at both ends must have the same sign and be clear of
// grazing, and the normal and the ray together must turn too little between them for the cosine to
// reach 0.
int HiddenLines::SettledFacing(int item, const Vector3& a, const Vector3& b, const Vector3& na,
                               const Vector3& nb) const {
    const Item& it = m_items[static_cast<std::size_t>(item)];
    if (it.solid < 0 || !m_solids[static_cast<std::size_t>(it.solid)].IsSolid()) {
        return 0;
    }
    if (!m_solids[static_cast<std::size_t>(it.solid)].IsConvex()) {
        return -1;
    }
    const double ca = FacingCosine(it, a, na);
    const double cb = FacingCosine(it, b, nb);
    // Written as a negated comparison so that a NaN cosine also ends in -1, cannot tell.
    if (!(std::fabs(ca) > kGrazing && std::fabs(cb) > kGrazing) || (ca > 0) != (cb > 0)) {
        return -1;
    }
    // Angles in radians at most pi / 2 times the chords of unit vectors; the
    // arc between two points of a convex curve turning this little is shorter
    // than twice its chord.
    const double la = std::sqrt(na.dot(na));
    const double lb = std::sqrt(nb.dot(nb));
    // Neither length is 0 here: a zero normal has a cosine of 0 and was turned back above.
    const Vector3 turn = na * (1 / la) - nb * (1 / lb);
    // 1.6 is pi / 2 = 1.5708 rounded up, so the bound errs on the large side.
    const double normalTurn = 1.6 * std::sqrt(turn.dot(turn));
    const Vector3 step = b - a;
    const double arc = 2 * std::sqrt(step.dot(step));
    double rayTurn = 0;
    if (!m_parallel) {
        const Vector3 v(a.x() - it.eye[0], a.y() - it.eye[1], a.z() - it.eye[2]);
        // The least distance the eye can have from the arc. With a at distance 10 and a step of
        // 0.5, arc is 1, near is 9 and rayTurn is 1.6 / 9 = 0.178. At 0 or less the eye may be on
        // the arc and there is no bound.
        const double near = std::sqrt(v.dot(v)) - arc;
        if (!(near > 0)) {
            return -1;
        }
        rayTurn = 1.6 * arc / near;
    }
    // A cosine changes by no more than the angle does. Ends of -0.5 and -0.4 with turns of 0.16
    // and 0.178 are settled, since 0.338 is less than 0.4, and the answer is 0, facing the camera.
    if (!(normalTurn + rayTurn < std::min(std::fabs(ca), std::fabs(cb)))) {
        return -1;
    }
    return ca > 0 ? 1 : 0;
}

bool HiddenLines::IsPointHidden(int item, const Vector3& a, const Vector3& normal) const {
    signed char state = 0;
    PointStates(item, 1, &a, &normal, &state);
    return state != 0;
}

void HiddenLines::PointStates(int item, int count, const Vector3* points, const Vector3* normals,
                              signed char* states) const {
    const Item& it = m_items[static_cast<std::size_t>(item)];
    // The last run takes what is left over, and a count of 0 writes nothing.
    for (int first = 0; first < count; first += kRun) {
        RunStates(it, std::min(kRun, count - first), points + first, normals + first,
                  states + first);
    }
}

// Judges the points by their own surface first, then by the other solids in turn. Each solid is
// first asked about a ball around the whole run, and point by point only if that does not decide.
// After the own states are set a state only changes from 0 to 1, so the order of the solids does
// not affect the result.
void HiddenLines::RunStates(const Item& item, int count, const Vector3* points,
                            const Vector3* normals, signed char* states) const {
    const SuperquadricSolid* own =
        item.solid >= 0 ? &m_solids[static_cast<std::size_t>(item.solid)] : nullptr;
    if (own != nullptr && !own->IsSolid()) {
        own = nullptr;
    }
    FacingRule rule{};
    if (own != nullptr) {
        // The ray is a - eye or, when parallel, just -eye, as in FacingCosine; the 0 or 1 says
        // which. The grazing limit is squared, 0.02 * 0.02 = 0.0004. For a shape that is not
        // convex it is HUGE_VAL, which no squared cosine exceeds, so OwnStates has to ask the
        // solid.
        rule = {{item.eye[0], item.eye[1], item.eye[2]},
                m_parallel ? 0.0 : 1.0,
                own->IsConvex() ? kGrazing * kGrazing : HUGE_VAL};
    }
    PointRun run;
    run.Load(count, points, normals, item.cameraFrom, own != nullptr ? &rule : nullptr);
    std::fill(states, states + count, static_cast<signed char>(0));
    if (own != nullptr) {
        OwnStates(*own, run, states);
    }
    double middle[3];
    const double spread = run.BallAbout(middle);
    double middleEye[3];
    EyeFor(middle, middleEye);
    for (std::size_t s = 0; s < m_solids.size(); ++s) {
        const SuperquadricSolid& solid = m_solids[s];
        if (static_cast<int>(s) == item.solid || !solid.IsSolid() ||
            solid.MissesAll(middleEye, middle, spread)) {
            continue;
        }
        // 1 when the solid hides the whole ball, 0 when it hides none of it, negative when the
        // points must be tried singly.
        const int all = solid.BlocksAll(middleEye, middle, spread)
                            ? 1
                            : solid.SearchAll(middleEye, middle, spread);
        if (all == 1) {
            std::fill(states, states + count, static_cast<signed char>(1));
            return;
        }
        if (all == 0) {
            continue;
        }
        for (int k = 0; k < count; ++k) {
            if (states[k] != 0) {
                continue;
            }
            const double ck[3] = {run.c[0][k], run.c[1][k], run.c[2][k]};
            double eye[3];
            EyeFor(ck, eye);
            states[k] = solid.Blocks(eye, ck, 1) ? 1 : 0;
        }
    }
}

void HiddenLines::OwnStates(const SuperquadricSolid& own, const PointRun& run,
                            signed char* states) const {
    // Told by the normal unless the ray grazes the surface.
    for (int k = 0; k < run.count; ++k) {
        if (run.facing[k] >= 0) {
            states[k] = run.facing[k];
            continue;
        }
        const double ck[3] = {run.c[0][k], run.c[1][k], run.c[2][k]};
        double eye[3];
        EyeFor(ck, eye);
        states[k] = own.BlocksOwnPoint(eye, ck, kOwnMargin) ? 1 : 0;
    }
}

// Puts a ball around the chord and asks the other solids about all of it at once. Ends at (0, 0,
// -5) and (2, 0, -5) give the middle (1, 0, -5) and a spread just over 1.
int HiddenLines::WholeState(const Item& item, const Vector3& p, const Vector3& q) const {
    double cp[3];
    double cq[3];
    ToCamera(p, cp);
    ToCamera(q, cq);
    double middle[3];
    double half2 = 0;
    double size = 0;
    for (int r = 0; r < 3; ++r) {
        middle[r] = (cp[r] + cq[r]) * 0.5;
        const double half = (cq[r] - cp[r]) * 0.5;
        half2 += half * half;
        size = std::max(size, std::fabs(middle[r]));
    }
    // The points of the drawn line between p and q lie on the chord from cp
    // to cq, each as ToCamera finds it off it by far less than the margin.
    const double spread = std::sqrt(half2) * (1 + 1e-9) + size * 1e-9 + 1e-300;
    double eye[3];
    EyeFor(middle, eye);
    int state = 0;
    for (std::size_t s = 0; s < m_solids.size(); ++s) {
        const SuperquadricSolid& solid = m_solids[s];
        if (static_cast<int>(s) == item.solid || !solid.IsSolid() ||
            solid.MissesAll(eye, middle, spread)) {
            continue;
        }
        const int all =
            solid.BlocksAll(eye, middle, spread) ? 1 : solid.SearchAll(eye, middle, spread);
        if (all == 1) {
            return 1;
        }
        // An undecided solid makes the answer -1 but does not end the loop, because a later solid
        // may still hide the whole segment and return 1. A later 0 must not wipe out the -1.
        state = all < 0 ? -1 : state;
    }
    return state;
}

bool HiddenLines::IsHidden(int item, int polyline, int point, const Vector3& a, const Vector3& b,
                           const Vector3& n) const {
    const Item& it = m_items[static_cast<std::size_t>(item)];
    double ca[3];
    double cb[3];
    Transform(it, a, ca);
    Transform(it, b, cb);
    return HiddenAt(it, polyline, point, ca, cb, n);
}

void HiddenLines::Split(int item, int polyline, int point, const Vector3& a, const Vector3& b,
                        const Vector3& p, const Vector3& q, std::vector<Piece>& pieces) const {
    // Neither end is known to be a polyline point, so both get sampled and the carry is discarded.
    int carry = -1;
    Split(item, polyline, point, a, b, p, q, false, false, carry, pieces);
}

void HiddenLines::Split(int item, int polyline, int point, const Vector3& a, const Vector3& b,
                        const Vector3& p, const Vector3& q, bool atA, bool atB, int& carry,
                        std::vector<Piece>& pieces) const {
    const auto state = [&](const Vector3& end, int j) {
        // Stays (0, 0, 0), the unknown normal, for an item that is no quadric, since GetNormals
        // then writes nothing.
        Vector3 normal(0, 0, 0);
        GetNormals(item, polyline, j, 1, &normal);
        return IsPointHidden(item, end, normal) ? 1 : 0;
    };
    // A carry counts only when p is a itself. It must be -1 at the start of each polyline, or the
    // last point of the one before would decide for the first point of this one.
    const int stateA = !atA ? -1 : carry >= 0 ? carry : state(a, point);
    const int stateB = atB ? state(b, point + 1) : -1;
    Split(item, polyline, point, a, b, p, q, stateA, stateB, pieces);
    carry = stateB;
}

// Walks from p to q in samples and closes a piece wherever the state changes, so neighbouring
// pieces alternate and each starts where the one before ends.
void HiddenLines::Split(int item, int polyline, int point, const Vector3& a, const Vector3& b,
                        const Vector3& p, const Vector3& q, int stateA, int stateB,
                        std::vector<Piece>& pieces, bool ownSettled) const {
    pieces.clear();
    const Item& it = m_items[static_cast<std::size_t>(item)];
    double ca[3];
    double cb[3];
    Transform(it, a, ca);
    Transform(it, b, cb);
    if (ownSettled || it.solid < 0 || !m_solids[static_cast<std::size_t>(it.solid)].IsSolid()) {
        // Only the other solids can change it along the segment.
        const int whole = WholeState(it, p, q);
        // A known end that disagrees with the whole answer means there is a change to find, so the
        // segment is then sampled after all.
        if (whole >= 0 && (stateA < 0 || stateA == whole) && (stateB < 0 || stateB == whole)) {
            pieces.push_back({0.0, 1.0, whole != 0});
            return;
        }
    }
    const auto at = [&](double s) {
        return HiddenAt(it, polyline, point, ca, cb, lerp(p, q, s), !ownSettled);
    };
    // The larger of the two extents in pixels, not the diagonal: 0.01 across at 400 pixels a unit
    // is 4 pixels and gives 4 samples. A segment of no length still gets one.
    const double length =
        std::max(std::fabs(q.x() - p.x()) * m_halfWidth, std::fabs(q.y() - p.y()) * m_halfHeight);
    // A segment across the whole of any picture has fewer samples than this.
    constexpr double kMostSamples = 1 << 20;
    const int samples =
        static_cast<int>(std::clamp(std::ceil(length / kSampleSpacing), 1.0, kMostSamples));
    double start = 0;
    bool state = stateA >= 0 ? stateA != 0 : at(0);
    for (int k = 1; k <= samples; ++k) {
        const double s = k == samples ? 1.0 : static_cast<double>(k) / samples;
        // A known end replaces the last sample. So when both ends are known and equal, a segment
        // of a single step calls at not once.
        const bool next = k == samples && stateB >= 0 ? stateB != 0 : at(s);
        if (next == state) {
            continue;
        }
        double lo = static_cast<double>(k - 1) / samples;
        double hi = s;
        // Keeps the old state at lo and the new one at hi. An interval of one pixel takes four
        // halvings to come down to 1/16; the cap of 60 ends the loop whatever the length.
        for (int step = 0; step < 60 && (hi - lo) * length > kChangeTolerance; ++step) {
            const double mid = (lo + hi) * 0.5;
            (at(mid) == state ? lo : hi) = mid;
        }
        const double change = (lo + hi) * 0.5;
        pieces.push_back({start, change, state});
        start = change;
        state = !state;
    }
    // Closes the last stretch, so pieces is never empty and ends at 1. Without a change this is
    // the only piece, from 0 to 1.
    pieces.push_back({start, 1.0, state});
}

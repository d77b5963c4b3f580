/*
 * Lets single collision queries be run from typed numbers, so that their results can be looked at
 * one by one. FindQueryCommand looks a name up in the table at the end and answers its entry,
 * whose handler does the rest. The handlers follow one pattern: read the arguments from left to
 * right, insist that none are left, call an engine function and append the result to out. A
 * handler's false means wrong arguments; a query that finds nothing still succeeds and says so in
 * its answer.
 */
#include "tools/physics/QueryCommands.h"

#include "engine/geometry/SurfacePatch.h"
#include "engine/geometry/SurfacePatchGrid.h"
#include "engine/collision/ColTriangle.h"
#include "engine/collision/RayQueries.h"
#include "engine/collision/SphereContacts.h"
#include "engine/collision/SphereSweeps.h"

#include <vector>

namespace {

// A query's answer: the stored hit, or false when the test stored none.
void AppendHit(std::string& out, bool stored, const RayHit& hit)
{
    // The hit is looked at only when the test stored one; on a miss its fields mean nothing.
    if (!stored) {
        AppendBool(out, false);
        return;
    }
    // Seven numbers on one line: distance, point, normal.
    AppendLine(out, {hit.distance, hit.point.x, hit.point.y, hit.point.z, hit.normal.x, hit.normal.y, hit.normal.z});
}

// FROM TO as a ray, or with a radius after them as a sweep.
bool ReadSegment(CheckArguments& args, Segment& segment, bool withRadius)
{
    Vec3f from, to;
    if (!args.ReadVec3(from) || !args.ReadVec3(to))
        return false;
    // The radius is read after Segment_Init, so the typed value is the one that stands. For a ray
    // the field stays as Segment_Init leaves it.
    Segment_Init(segment, from, to);
    return !withRadius || args.ReadFloat(segment.radius);
}

// Reads count points in a row and stops at the first bad one, with the earlier ones already
// written.
bool ReadPoints(CheckArguments& args, Vec3f* points, int count)
{
    for (int i = 0; i < count; ++i)
        if (!args.ReadVec3(points[i]))
            return false;
    return true;
}

bool CmdRaySphere(CheckArguments& args, std::string& out, std::string&)
{
    Segment ray;
    Sphere sphere;
    // ExpectEnd comes last in the chain and before any output, so a line with extra words fails
    // with nothing added to out.
    if (!ReadSegment(args, ray, false) || !args.ReadSphere(sphere) || !args.ExpectEnd())
        return false;
    RayHit hit;
    // The hit is passed by reference and read only inside AppendHit, after the query has returned,
    // so the order in which the arguments are evaluated does not matter.
    AppendHit(out, IntersectRaySphere(ray, sphere, hit), hit);
    return true;
}

// Takes FROM, TO and the three corners, which go to the test in the order typed.
bool CmdRayTriangle(CheckArguments& args, std::string& out, std::string&)
{
    Segment ray;
    Vec3f v[3];
    if (!ReadSegment(args, ray, false) || !ReadPoints(args, v, 3) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, IntersectRayTriangle(ray, v[0], v[1], v[2], hit), hit);
    return true;
}

bool CmdRayBox(CheckArguments& args, std::string& out, std::string&)
{
    Segment ray;
    OrientedBox box;
    if (!ReadSegment(args, ray, false) || !args.ReadBox(box) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, IntersectRayOrientedBox(box, ray, hit), hit);
    return true;
}

// The wall is given by the two points of its base; nothing else about it is typed.
bool CmdRayWall(CheckArguments& args, std::string& out, std::string&)
{
    Segment ray;
    Vec3f base[2];
    if (!ReadSegment(args, ray, false) || !ReadPoints(args, base, 2) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, IntersectRayWall(ray, base[0], base[1], hit), hit);
    return true;
}

// In this and the other sweeps the radius follows FROM and TO, ahead of the target's numbers:
// from, to, radius, then the sphere.
bool CmdSweepSphere(CheckArguments& args, std::string& out, std::string&)
{
    Segment sweep;
    Sphere sphere;
    if (!ReadSegment(args, sweep, true) || !args.ReadSphere(sphere) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, SweepSphereSphere(sweep, sphere, hit), hit);
    return true;
}

bool CmdSweepPoint(CheckArguments& args, std::string& out, std::string&)
{
    Segment sweep;
    Vec3f point;
    if (!ReadSegment(args, sweep, true) || !args.ReadVec3(point) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, SweepSpherePoint(sweep, point, hit), hit);
    return true;
}

bool CmdSweepEdge(CheckArguments& args, std::string& out, std::string&)
{
    Segment sweep;
    Vec3f ends[2];
    if (!ReadSegment(args, sweep, true) || !ReadPoints(args, ends, 2) || !args.ExpectEnd())
        return false;
    // The edge is typed as two end points, but the sweep wants an origin, a direction and a
    // length; Segment_Init derives these from the ends.
    Segment edge;
    Segment_Init(edge, ends[0], ends[1]);
    RayHit hit;
    AppendHit(out, SweepSphereEdge(sweep, edge.origin, edge.direction, edge.length, hit), hit);
    return true;
}

bool CmdSweepQuad(CheckArguments& args, std::string& out, std::string&)
{
    Segment sweep;
    Vec3f quad[4];
    if (!ReadSegment(args, sweep, true) || !ReadPoints(args, quad, 4) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, SweepSphereQuad(sweep, quad, hit), hit);
    return true;
}

bool CmdSweepBox(CheckArguments& args, std::string& out, std::string&)
{
    Segment sweep;
    OrientedBox box;
    if (!ReadSegment(args, sweep, true) || !args.ReadBox(box) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, SweepSphereBox(sweep, box, hit), hit);
    return true;
}

bool CmdSweepTriangle(CheckArguments& args, std::string& out, std::string&)
{
    Segment sweep;
    Vec3f v[3];
    if (!ReadSegment(args, sweep, true) || !ReadPoints(args, v, 3) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, SweepSphereTriangle(sweep, v[0], v[1], v[2], hit), hit);
    return true;
}

bool CmdSweepStrip(CheckArguments& args, std::string& out, std::string&)
{
    Segment sweep;
    Vec3f strip[3];
    if (!ReadSegment(args, sweep, true) || !ReadPoints(args, strip, 3) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, SweepSphereStrip(sweep, strip[0], strip[1], strip[2], hit), hit);
    // Two answers come out here: the hit or miss, then a "base" line with the first two strip
    // points, read after the sweep and printed in both cases.
    out += "base ";
    AppendLine(out, {strip[0].x, strip[0].y, strip[0].z, strip[1].x, strip[1].y, strip[1].z});
    return true;
}

// Builds the triangle through the same function as the sandbox floors, each corner with a fourth
// component of 1.
bool ReadColTriangle(CheckArguments& args, ColTriangle& triangle)
{
    Vec3f v[3];
    if (!ReadPoints(args, v, 3))
        return false;
    SetColTriangleVertices(triangle, {v[0], 1.0f}, {v[1], 1.0f}, {v[2], 1.0f});
    return true;
}

// Runs no query: it prints what SetColTriangleVertices derived from the corners, nine lines in a
// fixed order, so a reader of the output can go by line number.
bool CmdTriangle(CheckArguments& args, std::string& out, std::string&)
{
    ColTriangle t;
    if (!ReadColTriangle(args, t) || !args.ExpectEnd())
        return false;
    AppendLine(out, {t.planeNormal.x, t.planeNormal.y, t.planeNormal.z});
    AppendLine(out, {t.planeOffset});
    AppendLine(out, {t.centroid.x, t.centroid.y, t.centroid.z});
    AppendLine(out, {t.boundingRadius});
    AppendLine(out, {t.a, t.b, t.c});
    AppendLine(out, {t.determinant});
    AppendLine(out, {t.thirdEdge});
    AppendLine(out, {t.twiceArea});
    // AppendLine takes floats, so the flag is printed as a number.
    AppendLine(out, {static_cast<float>(t.disabled)});
    return true;
}

bool CmdContactTriangle(CheckArguments& args, std::string& out, std::string&)
{
    ColTriangle t;
    Sphere sphere;
    if (!ReadColTriangle(args, t) || !args.ReadSphere(sphere) || !args.ExpectEnd())
        return false;
    PhysContact contact;
    // This test fills a PhysContact, not a RayHit, so AppendHit cannot print it. The layout is
    // kept the same, with the depth in the place of the distance.
    if (!CollideSphereTriangle(sphere, t, contact, false)) {
        AppendBool(out, false);
        return true;
    }
    AppendLine(out, {contact.depth, contact.point.x, contact.point.y, contact.point.z, contact.normal.x,
                     contact.normal.y, contact.normal.z});
    return true;
}

// The first sphere typed is the one tested and the second the one it is tested against.
bool CmdContactSphere(CheckArguments& args, std::string& out, std::string&)
{
    Sphere sphere, other;
    if (!args.ReadSphere(sphere) || !args.ReadSphere(other) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, SphereSphereContact(sphere, other, hit), hit);
    return true;
}

bool CmdContactBox(CheckArguments& args, std::string& out, std::string&)
{
    Sphere sphere;
    OrientedBox box;
    if (!args.ReadSphere(sphere) || !args.ReadBox(box) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, SphereBoxContact(sphere, box, hit), hit);
    return true;
}

bool CmdContactWall(CheckArguments& args, std::string& out, std::string&)
{
    Sphere sphere;
    Vec3f base[2];
    if (!args.ReadSphere(sphere) || !ReadPoints(args, base, 2) || !args.ExpectEnd())
        return false;
    RayHit hit;
    AppendHit(out, SphereWallContact(sphere, base[0], base[1], hit), hit);
    return true;
}

// Evaluates a surface patch at U V by way of its grid, not straight from the control points. It is
// the one command here that writes its own error text.
bool CmdPatchPoint(CheckArguments& args, std::string& out, std::string& error)
{
    float u = 0.0f, v = 0.0f;
    if (!args.ReadFloat(u) || !args.ReadFloat(v))
        return false;
    // 16 points of 3 numbers make 48. Checking the count first gives a message with the actual
    // number, for example 45 when one point is missing, and makes an ExpectEnd after the loop
    // needless.
    if (args.Left() != 48) {
        error = "patch-point takes U V and 16 control points (48 numbers), not " + std::to_string(args.Left()) +
                " numbers after U V";
        return false;
    }
    PatchControlNet net;
    for (ControlPoint& p : net.points) {
        Vec3f read;
        if (!args.ReadVec3(read))
            return false;
        // The points are typed without a fourth component, and each gets 1.
        p = {read.x, read.y, read.z, 1.0f};
    }
    // The grid's size, its building and its reading must all use the same resolution, hence the
    // one constant.
    constexpr int32_t kResolution = 3;
    std::vector<Vec4f> grid(PatchGridUnits(kResolution));
    BuildPatchGrid(net, kResolution, grid.data());
    const Vec3f point = PatchGridPoint(grid.data(), kResolution, u, v);
    AppendLine(out, {point.x, point.y, point.z});
    return true;
}

// A handler can be reached only through its entry here, so a new command needs one. The names must
// differ, as the search stops at the first match.
constexpr CheckCommand kQueryCommands[] = {
    {"ray-sphere", &CmdRaySphere},         {"ray-triangle", &CmdRayTriangle},
    {"ray-box", &CmdRayBox},               {"ray-wall", &CmdRayWall},
    {"sweep-sphere", &CmdSweepSphere},     {"sweep-point", &CmdSweepPoint},
    {"sweep-edge", &CmdSweepEdge},         {"sweep-quad", &CmdSweepQuad},
    {"sweep-box", &CmdSweepBox},           {"sweep-triangle", &CmdSweepTriangle},
    {"sweep-strip", &CmdSweepStrip},       {"triangle", &CmdTriangle},
    {"contact-triangle", &CmdContactTriangle}, {"contact-sphere", &CmdContactSphere},
    {"contact-box", &CmdContactBox},       {"contact-wall", &CmdContactWall},
    {"patch-point", &CmdPatchPoint},
};

} // namespace

// Answers null for an unknown name. The match is exact, upper and lower case included.
const CheckCommand* FindQueryCommand(std::string_view name)
{
    // Taken by reference, so the address returned is that of the table entry, which lasts as long
    // as the program, and not of a loop copy.
    for (const CheckCommand& command : kQueryCommands)
        if (command.name == name)
            return &command;
    return nullptr;
}

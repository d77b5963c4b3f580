/*
 * Runs one collision or curve query on a node's object and prints what it recorded. RunMeshQuery
 * works out how many numbers the command takes, lets ParseLine split the words into numbers and
 * mask words, and hands the resulting QueryLine to the function for that command. Queries that
 * find nothing still return 0; 2 means the words did not parse, and 1 that the object has no such
 * curve. The handlers share no state beyond the QueryLine, and each builds its result objects on
 * its own stack.
 */
#include "tools/restool/ResToolQueries.h"

#include "engine/collision/ContactList.h"
#include "engine/geometry/Mesh_Z.h"
#include "engine/geometry/Surface_Z.h"
#include "engine/maths/Segment.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// Every shape kind and every mask bit unless the line says otherwise.
constexpr uint32_t kDefaultIncludeHigh = 0x1C0;
constexpr uint32_t kDefaultIncludeLow = 0xFFFFFFFFu;

// The attribute makes the compiler check the arguments against the format. One call yields at most
// 511 characters and the rest is cut, so long output has to be printed in several calls.
[[gnu::format(printf, 2, 3)]] void Print(std::string& out, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    out += text;
}

// The parsed words after FILE and NODE. The values are include low, include high, exclude low,
// exclude high: low comes first here, although the command line writes HIGH:LOW. The order matters
// because the handlers pass the values on by index.
struct QueryLine {
    std::vector<float> numbers;
    uint32_t values[4] = {kDefaultIncludeLow, kDefaultIncludeHigh, 0, 0};
};

// Splits HIGH:LOW, so 0x1C0:0xFF gives high 0x1C0 and low 0xFF. The outputs are written only after
// both halves pass, so a failed parse leaves the defaults alone.
bool ParseMask(const std::string& text, uint32_t& high, uint32_t& low)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    char* end = nullptr;
    const unsigned long h = std::strtoul(text.c_str(), &end, 0);
    // The high half has to end exactly at the colon; anything between the number and the colon
    // fails the parse.
    if (end != text.c_str() + colon || h > 0xFFFFFFFFul)
        return false;
    const char* lowText = text.c_str() + colon + 1;
    const unsigned long l = std::strtoul(lowText, &end, 0);
    if (end == lowText || *end != '\0' || l > 0xFFFFFFFFul)
        return false;
    high = static_cast<uint32_t>(h);
    low = static_cast<uint32_t>(l);
    return true;
}

bool ParseLine(const std::vector<std::string>& words, size_t expected, QueryLine& line)
{
    // The first three words are the command, FILE and NODE. Options may stand between the numbers,
    // and a repeated option replaces the earlier one.
    for (size_t i = 3; i < words.size(); ++i) {
        if (words[i] == "--include" || words[i] == "--exclude") {
            // Picks the pair to fill: --include writes values[0] and values[1], --exclude writes
            // values[2] and values[3].
            const size_t at = words[i] == "--include" ? 0 : 2;
            if (i + 1 >= words.size() || !ParseMask(words[i + 1], line.values[at + 1], line.values[at]))
                return false;
            ++i;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(words[i].c_str(), &end);
        // A negative number such as -5 gets here and parses, because only the two exact option
        // words are taken out above. An unknown option fails as a number.
        if (end == words[i].c_str() || *end != '\0')
            return false;
        line.numbers.push_back(v);
    }
    // SegmentOf and the handlers index numbers without checking, so the exact count is what keeps
    // them in range.
    return line.numbers.size() == expected;
}

// Takes origin, direction, length and an optional radius. The direction gives only the heading: 0
// 0 0 0 0 2 10 becomes direction (0, 0, 1) with length 10, not 20. Seven numbers give radius 0.
Segment SegmentOf(const std::vector<float>& n)
{
    Segment s;
    s.origin = Vec3f(n[0], n[1], n[2]);
    s.direction = Vec3f(n[3], n[4], n[5]);
    s.direction.SetLength(1.0f);
    s.length = n[6];
    s.radius = n.size() > 7 ? n[7] : 0.0f;
    return s;
}

void PrintHit(const MoveHit& hit, std::string& out)
{
    if (hit.valid == 0) {
        out += "no hit\n";
        return;
    }
    const RayHit& r = hit.ray;
    Print(out, "hit point %g %g %g normal %g %g %g distance %g element %d kind 0x%X:0x%X\n", r.point.x, r.point.y,
          r.point.z, r.normal.x, r.normal.y, r.normal.z, r.distance, r.primitiveIndex, hit.surfaceLow, hit.surfaceHigh);
}

int Cast(NodeObject_Z& object, Node_Z& node, const QueryLine& line, bool sweep, std::string& out)
{
    const Segment segment = SegmentOf(line.numbers);
    MoveHit hit;
    // The hit is reset with the segment's length before the query gets to see it through the
    // report.
    hit.Reset(segment.length);
    SeadHitReport report;
    report.nearest = &hit;
    // args holds only the addresses of segment and report, so both must outlive the query call.
    const ObjectTestArgs args{&node, node.datas, &segment, &report, {line.values[0], line.values[1], line.values[2], line.values[3]}};
    const bool answer = sweep ? object.CollideQueryA(args) : object.Collide(args);
    // The query's own answer and the recorded hit are printed separately, so the output shows
    // both.
    Print(out, "answer %d\n", answer ? 1 : 0);
    PrintHit(hit, out);
    return 0;
}

int Contacts(NodeObject_Z& object, Node_Z& node, const QueryLine& line, std::string& out)
{
    const Sphere sphere{Vec3f(line.numbers[0], line.numbers[1], line.numbers[2]), line.numbers[3]};
    ContactList list;
    SeadHitReport report;
    report.contacts = &list;
    const ObjectTestArgs args{&node, node.datas, &sphere, &report, {line.values[0], line.values[1], line.values[2], line.values[3]}};
    // The test fills the list: it runs before the count is read (a call's arguments have no order).
    const bool answer = object.CollideBox(args);
    Print(out, "answer %d\ncontacts %d\n", answer ? 1 : 0, list.count);
    for (int32_t i = 0; i < list.count; ++i) {
        const Contact& c = list.contacts[i];
        Print(out, "contact %d point %g %g %g normal %g %g %g value %g kind 0x%X:0x%X\n", i, c.position.x, c.position.y,
              c.position.z, c.normal.x, c.normal.y, c.normal.z, c.depth, c.material[1], c.material[2]);
    }
    return 0;
}

int Collect(NodeObject_Z& object, Node_Z& node, const std::string& what, const QueryLine& line, std::string& out)
{
    const Sphere sphere{Vec3f(line.numbers[0], line.numbers[1], line.numbers[2]), line.numbers[3]};
    const Mat4x4& world = node.GetWorldMatrix();
    // The high word is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
    // undefined. The defaults join to 0x1C0FFFFFFFF.
    const uint64_t include = line.values[0] | uint64_t{line.values[1]} << 32;
    const uint64_t exclude = line.values[2] | uint64_t{line.values[3]} << 32;
    if (what == "triangles") {
        std::vector<EnvironmentTriangle> list;
        Print(out, "triangles %d\n", object.CollectTriangles(world, sphere, include, exclude, 0, INT_MAX, list));
        for (size_t i = 0; i < list.size(); ++i) {
            const ColTriangle& t = list[i].triangle;
            Print(out, "triangle %zu %g %g %g / %g %g %g / %g %g %g normal %g %g %g mask 0x%X\n", i, t.v[0].x, t.v[0].y,
                  t.v[0].z, t.v[1].x, t.v[1].y, t.v[1].z, t.v[2].x, t.v[2].y, t.v[2].z, t.planeNormal.x,
                  t.planeNormal.y, t.planeNormal.z, list[i].surfaceCode);
        }
    } else if (what == "boxes") {
        std::vector<EnvironmentBox> list;
        // Boxes, like spheres below, are filtered by the low mask words alone; the high words go
        // only to the triangle query.
        Print(out, "boxes %d\n", object.CollectBoxes(world, sphere, line.values[0], line.values[2], 0, list));
        for (size_t i = 0; i < list.size(); ++i) {
            const OrientedBoxFrame& f = list[i].frame;
            Print(out, "box %zu centre %g %g %g half %g %g %g mask 0x%X\n", i, f.centre.x, f.centre.y, f.centre.z,
                  f.halfExtents.x, f.halfExtents.y, f.halfExtents.z, list[i].word);
        }
    } else {
        std::vector<EnvironmentSphere> list;
        Print(out, "spheres %d\n", object.CollectSpheres(world, sphere, line.values[0], line.values[2], 0, list));
        for (size_t i = 0; i < list.size(); ++i)
            Print(out, "sphere %zu centre %g %g %g radius %g mask 0x%X\n", i, list[i].sphere.centre.x,
                  list[i].sphere.centre.y, list[i].sphere.centre.z, list[i].sphere.radius, list[i].word);
    }
    return 0;
}

int CurvePoint(NodeObject_Z& object, Node_Z& node, const QueryLine& line, std::string& out)
{
    CurvePointResult result;
    if (!object.FindNearestCurvePoint(node, node.datas, SegmentOf(line.numbers), result)) {
        out += "no point\n";
        return 0;
    }
    Print(out, "point %g %g %g normal %g %g %g distance %g parameter %g edge %d\n", result.point.x, result.point.y,
          result.point.z, result.normal.x, result.normal.y, result.normal.z, result.distance, result.parameter,
          result.curve);
    return 0;
}

/// "curvelength ... CURVE T" and "curveparam ... CURVE LENGTH" on a surface's path curve or a
/// mesh's edge, through the node's matrix.
int CurveMeasure(Object_Z* object, Node_Z& node, const std::string& command, const QueryLine& line, std::string& out,
                 std::string& error)
{
    // The curve number was parsed as a float like the other numbers, so it must be shown to be a
    // whole index before it is converted.
    const float number = line.numbers[0];
    const float value = line.numbers[1];
    const auto* surface = dynamic_cast<const Surface_Z*>(object);
    const auto* mesh = dynamic_cast<const Mesh_Z*>(object);
    // An object that is neither a surface nor a mesh, or a null one, counts 0 curves. The range
    // test then rejects every number, which is why the code below may use mesh whenever surface is
    // null.
    const uint32_t count = surface != nullptr ? surface->pathCurves.GetCount() : mesh != nullptr ? mesh->GetEdgeCount() : 0;
    // Written as !(number >= 0) so that NaN is rejected too. With 3 curves, 0, 1 and 2 pass, while
    // -1, 1.5 and 3 fail.
    if (!(number >= 0.0f) || number != std::floor(number) || number >= static_cast<float>(count)) {
        error = ">? " + command + ": no curve " + std::to_string(number) + " (the object has " + std::to_string(count) + ")\n";
        return 1;
    }
    const auto curve = static_cast<uint32_t>(number);
    const Mat4x4& world = node.GetWorldMatrix();
    Vec3f point;
    if (command == "curvelength") {
        const float length = surface != nullptr ? surface->CurveLengthAt(world, curve, value, point)
                                                : mesh->CurveLengthAt(world, curve, value, &point);
        Print(out, "length %g point %g %g %g\n", length, point.x, point.y, point.z);
    } else {
        const float parameter = surface != nullptr ? surface->CurveParamAtLength(world, curve, value, point)
                                                   : mesh->CurveParamAtLength(world, curve, value, point);
        Print(out, "parameter %g point %g %g %g\n", parameter, point.x, point.y, point.z);
    }
    return 0;
}

} // namespace

// Every name listed here needs a number count and a handler in RunMeshQuery, where an unmatched
// command falls through to Collect and its spheres branch.
bool IsMeshQuery(const std::string& command)
{
    for (const char* name :
         {"cast", "sweep", "contacts", "triangles", "boxes", "spheres", "curvepoint", "curvelength", "curveparam"})
        if (command == name)
            return true;
    return false;
}

// words must hold at least the command, which is read unchecked.
int RunMeshQuery(const std::vector<std::string>& words, Node_Z& node, std::string& out, std::string& error)
{
    const std::string& command = words[0];
    const bool measure = command == "curvelength" || command == "curveparam";
    // A cast or curvepoint takes 7 numbers, a sweep 8 with its radius, the curve measures 2 (curve
    // and value), and the rest 4: a sphere's centre and radius.
    const size_t expected = command == "cast" || command == "curvepoint" ? 7 : command == "sweep" ? 8 : measure ? 2 : 4;
    QueryLine line;
    if (!ParseLine(words, expected, line)) {
        error = ">? " + command + ": wrong numbers or masks (see restool --help)\n";
        return 2;
    }
    // The measures go first because they work on the surface or mesh itself and need no
    // NodeObject_Z.
    if (measure)
        return CurveMeasure(node.object, node, command, line, out, error);
    // The cast also gives null when the node has no object, so that case prints the same line and
    // returns 0.
    auto* object = dynamic_cast<NodeObject_Z*>(node.object);
    if (object == nullptr) {
        out += "no collision shapes\n";
        return 0;
    }
    if (command == "cast" || command == "sweep")
        return Cast(*object, node, line, command == "sweep", out);
    if (command == "contacts")
        return Contacts(*object, node, line, out);
    if (command == "curvepoint")
        return CurvePoint(*object, node, line, out);
    return Collect(*object, node, command, line, out);
}

/*
 * Runs the engine's contact, friction, vortex and fluid routines on numbers from a command line
 * and prints what they return. FindContactCommand maps a name to a handler in a constant table,
 * and the caller then invokes it. Each handler reads its whole argument list before computing,
 * fills the engine's input structure and appends its answer. A refused value is described in
 * error, while a reading failure leaves error empty and stays in args.
 */
#include "tools/physics/ContactCommands.h"

#include "engine/maths/Quat.h"
#include "engine/collision/BoxBoxContacts.h"
#include "engine/collision/BoxTriangleContacts.h"
#include "engine/collision/ContactMaterial.h"
#include "engine/collision/ForceField.h"
#include "engine/physics/PhysicObj_Z.h"
#include "tools/physics/CheckArguments.h"

#include <vector>

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

/// Centre, half extents and turns in degrees about x, y and z (Qz·Qy·Qx).
bool ReadTurnedBox(CheckArguments& args, OrientedBoxFrame& out)
{
    // The turns arrive in degrees but FromEuler is given radians, so 180 becomes about 3.14159.
    // The frame's axes are the three unit axes rotated by that one quaternion.
    Vec3f centre;
    Vec3f half;
    Vec3f turns;
    if (!args.ReadVec3(centre) || !args.ReadVec3(half) || !args.ReadVec3(turns))
        return false;
    const Quat q = Quat::FromEuler(turns * kDegreesToRadians);
    MakeOrientedBoxFrame(out, Quat::RotateVector(q, Vec3f(1, 0, 0)), Quat::RotateVector(q, Vec3f(0, 1, 0)),
                         Quat::RotateVector(q, Vec3f(0, 0, 1)), centre, half);
    return true;
}

/// An optional last word "test" asks for the test mode.
bool ReadTestWord(CheckArguments& args, bool& testOnly, std::string& error)
{
    testOnly = false;
    // The word is optional, so running out of arguments here is a success with testOnly false.
    if (args.Left() == 0)
        return true;
    std::string word;
    if (!args.ReadWord(word))
        return false;
    if (word != "test") {
        error = "the last word may only be \"test\", not \"" + word + "\"";
        return false;
    }
    testOnly = true;
    return args.ExpectEnd();
}

void AppendContacts(std::string& out, int32_t count, const Vec4f& normal, const Vec4f* points, const float* depths)
{
    AppendLine(out, {static_cast<float>(count)});
    if (count <= 0)
        return;
    AppendLine(out, {normal.x, normal.y, normal.z});
    for (int32_t i = 0; i < count; ++i)
        AppendLine(out, {points[i].x, points[i].y, points[i].z, depths[i]});
}

bool CmdBoxBoxContacts(CheckArguments& args, std::string& out, std::string& error)
{
    OrientedBoxFrame a;
    OrientedBoxFrame b;
    bool testOnly = false;
    if (!ReadTurnedBox(args, a) || !ReadTurnedBox(args, b) || !ReadTestWord(args, testOnly, error))
        return false;
    // The workspace holds bare pointers into these vectors and to the two boxes, so all of them
    // must outlive the call, and the vectors must not be resized before the results are printed.
    std::vector<Vec4f> points(256);
    std::vector<float> depths(256);
    BoxBoxWorkspace work;
    work.box1 = &a;
    work.box2 = &b;
    work.points = points.data();
    work.depths = depths.data();
    work.testOnly = testOnly ? 1 : 0;
    const int32_t count = CollideBoxBox(work);
    if (testOnly)
        AppendBool(out, count != 0);
    else
        AppendContacts(out, count, work.normal, points.data(), depths.data());
    return true;
}

bool CmdBoxTriangleContacts(CheckArguments& args, std::string& out, std::string& error)
{
    OrientedBoxFrame box;
    Vec3f v[3];
    bool testOnly = false;
    if (!ReadTurnedBox(args, box) || !args.ReadVec3(v[0]) || !args.ReadVec3(v[1]) || !args.ReadVec3(v[2]) ||
        !ReadTestWord(args, testOnly, error))
        return false;
    ColTriangle triangle;
    SetColTriangleVertices(triangle, Vec4f(v[0], 1.0f), Vec4f(v[1], 1.0f), Vec4f(v[2], 1.0f));
    std::vector<Vec4f> points(256);
    std::vector<float> depths(256);
    BoxTriangleWorkspace work;
    work.box = &box;
    work.triangle = &triangle;
    work.points = points.data();
    work.depths = depths.data();
    // The axis test runs first, on the same workspace that ClipBoxTriangle then uses. Clipping is
    // skipped when the test finds no contact, which makes count 0.
    const bool touching = TestBoxTriangleAxes(work);
    if (testOnly) {
        AppendBool(out, touching);
        return true;
    }
    const int32_t count = touching ? ClipBoxTriangle(work) : 0;
    AppendContacts(out, count, work.normal, points.data(), depths.data());
    return true;
}

bool CmdFriction(CheckArguments& args, std::string& out, std::string& error)
{
    FrictionBlock block;
    float speed = 0.0f;
    float load = 0.0f;
    for (float& c : block.c)
        if (!args.ReadFloat(c))
            return false;
    if (!args.ReadFloat(speed) || !args.ReadFloat(load) || !args.ExpectEnd())
        return false;
    // Zero and negative values get through ReadFloat, so the range is checked here, before the law
    // runs.
    if (speed <= 0.0f || load <= 0.0f) {
        error = "the sliding speed and the load must be above 0";
        return false;
    }
    const FrictionAnswer answer = RunFrictionLaw(block, speed, load, false);
    AppendLine(out, {answer.force, answer.required, answer.denominator, answer.ratio});
    return true;
}

bool CmdVortex(CheckArguments& args, std::string& out, std::string& error)
{
    ForceField field;
    Vec3f centre;
    Vec3f point;
    float bodyRadius = 0.0f;
    if (!args.ReadVec3(centre) || !args.ReadFloat(field.radius) || !args.ReadFloat(field.strength) ||
        !args.ReadVec3(point) || !args.ReadFloat(bodyRadius) || !args.ExpectEnd())
        return false;
    // This must come before the division below, which would otherwise compute 1 / 0 for a radius
    // of 0; a radius of 4 gives 0.25.
    if (!(field.radius > 0.0f)) {
        error = "a vortex needs a radius above 0";
        return false;
    }
    field.centre = Vec4f(centre, 0.0f);
    field.inverseRadius = 1.0f / field.radius;
    field.flags = ForceField::kVortexFlags | ForceField::kDirectional;
    Vec3f force;
    // A body the force does not reach is a valid answer, none, and not an error.
    if (!VortexForce(field, point, bodyRadius, force)) {
        out += "none\n";
        return true;
    }
    AppendLine(out, {force.x, force.y, force.z});
    return true;
}

bool CmdWater(CheckArguments& args, std::string& out, std::string&)
{
    float level = 0.0f;
    Vec3f point;
    float time = 0.0f;
    if (!args.ReadFloat(level) || !args.ReadVec3(point) || !args.ReadFloat(time) || !args.ExpectEnd())
        return false;
    // The body serves here to carry the level and the time. velocity and normal are passed because
    // the call takes them; only its returned value is printed.
    PhysicObj_Z body;
    body.waterLevel = level;
    body.worldTime = time;
    Vec3f velocity;
    Vec3f normal;
    AppendLine(out, {body.GetWaterSample(point, velocity, normal)});
    return true;
}

constexpr CheckCommand kContactCommands[] = {
    {"boxbox", &CmdBoxBoxContacts},
    {"boxtri", &CmdBoxTriangleContacts},
    {"friction", &CmdFriction},
    {"vortex", &CmdVortex},
    {"water", &CmdWater},
};

} // namespace

const CheckCommand* FindContactCommand(std::string_view name)
{
    // The pointer refers to the constant table, so it stays valid for the whole run and must not
    // be freed.
    for (const CheckCommand& command : kContactCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

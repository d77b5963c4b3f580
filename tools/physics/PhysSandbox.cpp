/*
 * Turns a scene text into rigid bodies and static ground, steps them in a physics world and prints
 * what happened as CSV. Parse reads the text line by line into a SandboxScene, with the small word
 * readers above it sharing one position index that moves along the words. RunSandbox then builds a
 * SandboxWorld from the scene, makes one SandboxBody per description, registers them and
 * alternates world updates with trace rows. During an update the world asks back through the
 * overrides: the bodies for their shapes and forces, the world for the static ground near a group.
 * The scene must outlive the bodies, which refer to their descriptions.
 */
#include "tools/physics/PhysSandbox.h"

#include "engine/play/PhysicWorld_Z.h"
#include "game/items/ItemMovers.h"
#include "tools/restool/ResTool.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <sstream>

namespace {

/// The sandbox's body: its shape, stepped with the game's prop forces (the drag only when asked),
/// so that a body flies here as a prop of the game does.
class SandboxBody : public IT_DYNOBJMove_G {
public:
    explicit SandboxBody(const SandboxBodyDesc& desc) : desc(desc) {}

    // The cursor is an index into the whole part list, not a count of spheres, so a walk starts at
    // 0 and hands the same cursor back until the answer is false.
    bool NextShapeSphere(BodyShapeSphere& out, int32_t& cursor) override
    {
        const SandboxPart* part = NextPart(false, cursor);
        if (part == nullptr)
            return false;
        out.centre = part->offset;
        out.radius = part->size.x;
        return true;
    }
    bool NextShapeBox(BodyShapeBox& out, int32_t& cursor) override
    {
        const SandboxPart* part = NextPart(true, cursor);
        if (part == nullptr)
            return false;
        out.centre = part->offset;
        // Parts store edge lengths while the shape wants half extents: an edge of 3 gives a half
        // of 1.5.
        out.half = part->size * 0.5f;
        // A part has an offset but no turn of its own, so its box stays aligned with the body's
        // axes.
        out.rotation = Quat();
        return true;
    }
    void ApplyExternalForces() override { ApplyPropForces(desc.drag); }

    // A reference, not a copy: the description has to stay in place for as long as the body lives.
    const SandboxBodyDesc& desc;

private:
    /// The next part of the kind from the cursor on, the cursor moved past it.
    const SandboxPart* NextPart(bool boxes, int32_t& cursor) const
    {
        // With parts box, sphere, box, a box walk from 0 answers part 0 (cursor 1), then skips the
        // sphere and answers part 2 (cursor 3), then null.
        while (cursor < static_cast<int32_t>(desc.parts.size())) {
            const SandboxPart& part = desc.parts[static_cast<size_t>(cursor++)];
            if (part.isBox == boxes)
                return &part;
        }
        return nullptr;
    }
};

// Reads count numbers from words[at] on and moves at past them. On failure at stays on the word
// that did not read and out may be partly filled, so callers drop both.
bool SandboxFloats(const std::vector<std::string>& words, size_t& at, float* out, int count)
{
    for (int i = 0; i < count; ++i, ++at) {
        if (at >= words.size())
            return false;
        const std::string& w = words[at];
        // A word must be a number to its last character: "1.5m" stops at the m and fails, as does
        // a value out of float range. The reading does not depend on the locale.
        const auto result = std::from_chars(w.data(), w.data() + w.size(), out[i]);
        if (result.ec != std::errc() || result.ptr != w.data() + w.size())
            return false;
    }
    return true;
}

/// One shape at words[at] ("sphere R" or "box X Y Z"); false without moving at when none reads.
bool SandboxShape(const std::vector<std::string>& words, size_t& at, SandboxPart& part)
{
    if (at >= words.size())
        return false;
    // Works on a copy of the position, so a failed shape leaves at where it was. The box branch
    // sets it again because a failed sphere read may have moved it.
    size_t next = at + 1;
    float v[3] = {};
    if (words[at] == "sphere" && SandboxFloats(words, next, v, 1) && v[0] > 0.0f) {
        // The radius fills all three sizes, though only x is read back. isBox is not written here,
        // so the part has to come in fresh.
        part.size = Vec3f(v[0], v[0], v[0]);
    } else if (next = at + 1; words[at] == "box" && SandboxFloats(words, next, v, 3) && v[0] > 0.0f && v[1] > 0.0f &&
                              v[2] > 0.0f) {
        part.isBox = true;
        part.size = Vec3f(v[0], v[1], v[2]);
    } else {
        return false;
    }
    at = next;
    return true;
}

/// The parts of a compound: shapes each followed by "at X Y Z", as many as follow.
bool SandboxCompound(const std::vector<std::string>& words, size_t& at, SandboxBodyDesc& body)
{
    SandboxPart part;
    // Ends at the first word that starts no readable shape. In "sphere 1 at 0 0 0 mass 5" it stops
    // at "mass" and leaves it to the option loop; a misspelt second shape stops it likewise and is
    // then reported there as an unknown word.
    while (SandboxShape(words, at, part)) {
        float v[3] = {};
        // A shape without its "at X Y Z" fails the whole compound, since an offset is not optional
        // here.
        if (at >= words.size() || words[at++] != "at" || !SandboxFloats(words, at, v, 3))
            return false;
        part.offset = Vec3f(v[0], v[1], v[2]);
        body.parts.push_back(part);
        // A fresh part, or isBox from a box would stick to a sphere after it.
        part = SandboxPart();
    }
    return !body.parts.empty();
}

// Reads the name, the shape and then the options in any order; an option given twice keeps its
// last value. On failure body may be half filled, which does no harm as Parse adds it to the scene
// only on true.
bool SandboxBodyLine(const std::vector<std::string>& words, SandboxBodyDesc& body, std::string& what)
{
    if (words.size() < 4) {
        what = "body needs a name and a shape";
        return false;
    }
    // Words 0 and 1 are "body" and the name, so the shape starts at word 2.
    body.name = words[1];
    size_t at = 2;
    float v[4] = {};
    SandboxPart single;
    if (words[2] == "compound") {
        ++at;
        if (!SandboxCompound(words, at, body)) {
            what = "a compound needs parts \"box X Y Z at X Y Z\" or \"sphere RADIUS at X Y Z\"";
            return false;
        }
    } else if (SandboxShape(words, at, single)) {
        body.parts.push_back(single);
    } else {
        what = "the shape is \"sphere RADIUS\", \"box X Y Z\" or \"compound\" with sizes above 0";
        return false;
    }
    while (at < words.size()) {
        const std::string& key = words[at++];
        bool ok = true;
        if (key == "density" || key == "mass") {
            // The value is stored before ok is looked at; a bad one goes no further because the
            // line is then rejected as a whole.
            ok = SandboxFloats(words, at, v, 1) && v[0] > 0.0f;
            (key == "mass" ? body.mass : body.density) = v[0];
        } else if (key == "position" || key == "velocity" || key == "angular") {
            ok = SandboxFloats(words, at, v, 3);
            (key == "position" ? body.position : key == "velocity" ? body.velocity : body.angularVelocity) =
                Vec3f(v[0], v[1], v[2]);
        } else if (key == "rotation") {
            ok = SandboxFloats(words, at, v, 4);
            body.rotation = Quat{v[0], v[1], v[2], v[3]};
            // Brings the four typed numbers to unit length, so 0 0 0 2 means the same turn as 0 0
            // 0 1.
            body.rotation.Normalize();
        } else if (key == "mode") {
            // Whole numbers from 0 to 7 only: 2.5 fails because its cast gives 2. The range tests
            // come first, since casting a float that does not fit an int is undefined.
            ok = SandboxFloats(words, at, v, 1) && v[0] >= 0.0f && v[0] <= 7.0f && v[0] == static_cast<float>(static_cast<int>(v[0]));
            if (ok)
                body.mode = static_cast<int32_t>(v[0]);
        } else if (key == "drag" && at < words.size() && (words[at] == "on" || words[at] == "off")) {
            // Reached only when "on" or "off" follows; "drag" with anything else falls through to
            // the unknown word message.
            body.drag = words[at++] == "on";
        } else if (key == "awake") {
            body.awake = true;
        } else {
            what = "unknown or incomplete word \"" + key + "\"";
            return false;
        }
        if (!ok) {
            what = "bad value after \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// Lets the compiler check the arguments against the format: parameter 2 is the format and the
// values start at 3. The attribute sits on a separate declaration because GCC does not take it
// there on a definition.
void AppendSandboxRow(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void AppendSandboxRow(std::string& out, const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    out += line;
}

// printf's %f and %g take doubles; the cast spells out the widening that a variadic call would do
// anyway.
double D(float x) { return static_cast<double>(x); }

} // namespace

// Flattens floors, blocks and mesh shapes into three lists, so that gathering need not know where
// a shape came from.
SandboxWorld::SandboxWorld(const SandboxScene& scene)
{
    for (const SandboxScene::Floor& f : scene.floors) {
        const float h = f.height;
        const float a = f.half;
        // The two triangles share the diagonal from (-a, -a) to (a, a). Both are wound so that (b
        // - a) x (c - a) points up along +Y; swapping two corners would turn one of them over.
        AddSandboxTriangle(Vec3f(-a, h, -a), Vec3f(-a, h, a), Vec3f(a, h, a));
        AddSandboxTriangle(Vec3f(-a, h, -a), Vec3f(a, h, a), Vec3f(a, h, -a));
    }
    for (const SandboxScene::Block& b : scene.blocks) {
        EnvironmentBox& box = blocks.emplace_back();
        // The world axes serve as the box's axes, so a block is not rotated, and the edge lengths
        // are halved: 2 4 2 becomes 1 2 1.
        MakeOrientedBoxFrame(box.frame, Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), b.position, b.size * 0.5f);
    }
    triangles.insert(triangles.end(), scene.meshTriangles.begin(), scene.meshTriangles.end());
    blocks.insert(blocks.end(), scene.meshBoxes.begin(), scene.meshBoxes.end());
    spheres = scene.meshSpheres;
}

// Collects the static shapes whose bounding spheres overlap the given sphere and tells whether the
// environment then holds anything, terrain included.
bool SandboxWorld::GatherGroupEnvironment(const Vec3f& centre, float radius)
{
    // The generated world's terrain, when one is set, comes as the physics world gathers it.
    GroupEnvironment& env = GetEnvironment();
    // Without a generated world the environment must be emptied here, or the shapes of the
    // previous call would stay in it and pile up.
    if (GetGeneratedWorld() != nullptr)
        PhysicWorld_Z::GatherGroupEnvironment(centre, radius);
    else
        env.Clear();
    for (const EnvironmentTriangle& t : triangles) {
        // Compares squared distances to spare the root. With radius 3 and a bounding radius of 2
        // the reach is 5: a centroid 4 away is kept (16 < 25), one exactly 5 away is not.
        const float reach = radius + t.triangle.boundingRadius;
        if ((t.triangle.centroid.Xyz() - centre).LengthSq() < reach * reach)
            env.triangles.push_back(t);
    }
    for (const EnvironmentBox& b : blocks) {
        const float reach = radius + b.frame.radius;
        if ((b.frame.centre - centre).LengthSq() < reach * reach)
            env.boxes.push_back(b);
    }
    for (const EnvironmentSphere& s : spheres) {
        const float reach = radius + s.sphere.radius;
        if ((s.sphere.centre - centre).LengthSq() < reach * reach)
            env.spheres.push_back(s);
    }
    return env.Any();
}

void SandboxWorld::AddSandboxTriangle(const Vec3f& a, const Vec3f& b, const Vec3f& c)
{
    EnvironmentTriangle& t = triangles.emplace_back();
    SetColTriangleVertices(t.triangle, Vec4f(a, 1.0f), Vec4f(b, 1.0f), Vec4f(c, 1.0f));
}

bool SandboxScene::Parse(std::string_view text, SandboxScene& out, std::string& error)
{
    // Filled on the side and moved to out only at the end, which is what leaves out untouched on
    // an error.
    SandboxScene scene;
    bool hasFrame = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The comment is cut before the words are split, so "100//note" still reads as 100.
        if (const size_t comment = line.find("//"); comment != std::string::npos)
            line.erase(comment);
        std::istringstream split(line);
        std::vector<std::string> words;
        for (std::string w; split >> w;)
            words.push_back(w);
        // Blank and comment lines are skipped but still counted, so the number in an error matches
        // the text.
        if (words.empty())
            continue;
        std::string what;
        if (words[0] == "frame") {
            size_t at = 1;
            float v[2] = {};
            // A count with a fraction is cut, not refused: 2.7 gives 2 updates.
            if (words.size() == 3 && SandboxFloats(words, at, v, 2) && v[0] > 0.0f && v[1] >= 1.0f && v[1] <= 1e6f) {
                scene.frameTime = v[0];
                scene.frameCount = static_cast<int32_t>(v[1]);
                hasFrame = true;
            } else {
                what = "frame needs a time above 0 and a count from 1 to 1000000";
            }
        } else if (words[0] == "floor") {
            size_t at = 1;
            float v[2] = {};
            if (words.size() == 3 && SandboxFloats(words, at, v, 2) && v[1] > 0.0f && v[1] <= 1e5f)
                scene.floors.push_back({v[0], v[1]});
            else
                what = "floor needs a height and a half side from above 0 to 100000";
        } else if (words[0] == "block") {
            size_t at = 1;
            float v[6] = {};
            // The && chain moves at in order: sizes from words 1 to 3, "position" at 4, then words
            // 5 to 7 into v[3] to v[5].
            if (words.size() == 8 && SandboxFloats(words, at, v, 3) && words[at++] == "position" &&
                SandboxFloats(words, at, v + 3, 3) && v[0] > 0.0f && v[1] > 0.0f && v[2] > 0.0f)
                scene.blocks.push_back({Vec3f(v[0], v[1], v[2]), Vec3f(v[3], v[4], v[5])});
            else
                what = "block needs sizes above 0 then \"position X Y Z\"";
        } else if (words[0] == "water") {
            size_t at = 1;
            float v[1] = {};
            // The lower limit matches the test in RunSandbox, where a level of -5000 or less, such
            // as the default, counts as no water.
            if (words.size() == 2 && SandboxFloats(words, at, v, 1) && v[0] > -5000.0f && v[0] < 1e6f)
                scene.waterLevel = v[0];
            else
                what = "water needs a level above -5000";
        } else if (words[0] == "vortex") {
            size_t at = 1;
            float v[5] = {};
            if (words.size() == 6 && SandboxFloats(words, at, v, 5) && v[3] > 0.0f)
                scene.vortices.push_back({Vec3f(v[0], v[1], v[2]), v[3], v[4]});
            else
                what = "vortex needs a centre, a radius above 0 and a strength";
        } else if (words[0] == "mesh" || words[0] == "surface") {
            // The position numbers start at word 4, after the keyword, file, object and
            // "position". In the three word form they are not read and v stays zero, which places
            // the shapes at the origin.
            size_t at = 4;
            float v[3] = {};
            if ((words.size() != 3 && words.size() != 7) ||
                (words.size() == 7 && (words[3] != "position" || !SandboxFloats(words, at, v, 3))))
                what = words[0] + " needs a big file and an object, then maybe \"position X Y Z\"";
            else if (std::string failed; !ReadCollisionShapes(words[1], words[2], Vec3f(v[0], v[1], v[2]),
                                                             scene.meshTriangles, scene.meshBoxes, scene.meshSpheres,
                                                             failed))
                what = failed.substr(0, failed.find_last_not_of('\n') + 1);
        } else if (words[0] == "body") {
            SandboxBodyDesc body;
            if (SandboxBodyLine(words, body, what))
                scene.bodies.push_back(body);
        } else {
            what = "\"" + words[0] + "\" line not understood";
        }
        if (!what.empty()) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        }
    }
    // The frame line is required because the default count of 0 would run no updates at all.
    if (!hasFrame) {
        error = "no frame line";
        return false;
    }
    out = std::move(scene);
    return true;
}

std::string RunSandbox(const SandboxScene& scene)
{
    SandboxWorld world(scene);
    // Adding to the end of a deque leaves its elements where they are, so a body keeps its address
    // after it is registered; a vector could move it.
    std::deque<SandboxBody> bodies;
    for (const SandboxBodyDesc& desc : scene.bodies) {
        SandboxBody& body = bodies.emplace_back(desc);
        body.Init();
        // A density of 0 keeps the value the body already has, whereas the mass below is written
        // even when it is 0.
        if (desc.density > 0.0f)
            body.density = desc.density;
        body.explicitMass = desc.mass;
        body.integrationMode = desc.mode;
        body.state.position = Vec4f(desc.position, 0.0f);
        body.state.orientation = desc.rotation;
        body.state.velocity = Vec4f(desc.velocity, 0.0f);
        body.state.angularVelocity = Vec4f(desc.angularVelocity, 0.0f);
        body.sleepReference = desc.position;
        // Without "awake" the timer keeps the value it has after Init.
        body.sleepTimer = desc.awake ? 0.0f : body.sleepTimer;
        body.FirstSetup();
        if (scene.waterLevel > -5000.0f)
            body.SetLimitValue(scene.waterLevel);
        world.RegisterBody(body);
    }
    std::string out = "setup,body,mass,volume,ixx,iyy,izz,radius\n";
    // These rows come before the first update, so they show the bodies as set up.
    for (const SandboxBody& body : bodies)
        AppendSandboxRow(out, "setup,%s,%.6g,%.6g,%.6g,%.6g,%.6g,%.6g\n", body.desc.name.c_str(), D(body.mass),
                         D(body.volume), D(body.inertia.m[0][0]), D(body.inertia.m[1][1]), D(body.inertia.m[2][2]),
                         D(body.radius));
    out += "frame,time,body,px,py,pz,qx,qy,qz,qw,vx,vy,vz,wx,wy,wz,asleep,group\n";
    // Frames count from 1 and a row is written after its update: 10 frames of 3 bodies give 30
    // rows, and the starting state has none.
    for (int32_t frame = 1; frame <= scene.frameCount; ++frame) {
        // AddVortex takes the strength before the radius, the reverse of the scene line and of the
        // struct.
        for (const SandboxScene::Vortex& v : scene.vortices)
            world.AddVortex(v.centre, v.strength, v.radius);
        world.Update(scene.frameTime);
        for (const SandboxBody& body : bodies) {
            const MotionState& s = body.state;
            AppendSandboxRow(out, "%d,%.6f,%s,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%.6f,%d,%d\n",
                             frame, D(world.GetTotalTime()), body.desc.name.c_str(), D(s.position.x), D(s.position.y),
                             D(s.position.z), D(s.orientation.x), D(s.orientation.y), D(s.orientation.z),
                             D(s.orientation.w), D(s.velocity.x), D(s.velocity.y), D(s.velocity.z),
                             D(s.angularVelocity.x), D(s.angularVelocity.y), D(s.angularVelocity.z), body.asleep,
                             body.group);
        }
    }
    // The bodies are declared after the world and so are destroyed before it; unregistering them
    // first keeps the world from outliving bodies it still lists.
    for (SandboxBody& body : bodies)
        world.UnregisterBody(body);
    return out;
}

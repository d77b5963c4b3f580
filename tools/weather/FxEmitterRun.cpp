/*
 * Drives weather emitters, trails and ribbons from parsed scripts and appends what they do to a
 * string. For an emitter, RunKind installs a player, registers the configured emitter with a
 * manager, then for each frame applies the path lines, updates the manager and prints the result.
 * Point scripts need no manager: their lines set fields on one trail or ribbon, and "update" lines
 * rebuild and print it. Number lists are indexed without size checks, so a script must have passed
 * its Read first. The player also swaps a pointer in gData while it lives, which makes
 * construction and destruction order matter.
 */
#include "tools/weather/FxEmitterRun.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/VertexFormat.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/weather/SpecialEffectsEmitterRef.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "tools/weather/FxEmitterScripts.h"

#include <cstdio>
#include <utility>

namespace {

double RunValue(float v)
{
    // Widening a float to double loses nothing, so the printed digits come from the stored value
    // itself.
    return static_cast<double>(v);
}

/// The local player of a run: a body node that the path places, or none.
class PathPlayer : public LocalPlayerSource {
public:
    // The members are built before this body runs, so the node already exists when the player is
    // installed.
    PathPlayer() { Install(this); }
    ~PathPlayer() override { Install(nullptr); }
    // The installed pointer is this object's address, and the destructor installs null; a copy
    // going out of scope would uninstall the original.
    PathPlayer(const PathPlayer&) = delete;
    PathPlayer& operator=(const PathPlayer&) = delete;
    bool HasPlayer() override { return present; }
    // Hiding the player leaves the node's last matrix in place; callers see null until Place sets
    // present again.
    Node_Z* GetModelNode() override { return present ? &node : nullptr; }
    void Place(const Vec3f& p)
    {
        Mat4x4 m = Mat4x4::Identity();
        m.SetTranslation(p);
        node.SetWorldMatrix(m);
        present = true;
    }

    // Points gData.matrixBuffer1 at a buffer of this run and puts the previous pointer back at the
    // end. It is declared before node on purpose: members are built in order and destroyed in
    // reverse, so the node is created and destroyed while this buffer is the current one.
    struct Pool {
        Mat4x4Buffer_Z matrices;
        Mat4x4Buffer_Z* previous = std::exchange(gData.matrixBuffer1, &matrices);
        ~Pool() { gData.matrixBuffer1 = previous; }
    } pool;
    Node_Z node;
    bool present = false;
};

/// The template with its spawns remembered: birth time and position of every particle made.
template <class T>
class SeenEmitter : public SpecialEffectsEmitter_G<T> {
public:
    void InitParticle(T& p) override
    {
        // The base call comes first because the birth time and position recorded below are read
        // from the particle after it has been set up.
        SpecialEffectsEmitter_G<T>::InitParticle(p);
        spawns.emplace_back(p.birthTime, p.position);
    }
    // Grows with each particle initialised; RunKind empties it at the end of a frame.
    std::vector<std::pair<float, Vec3f>> spawns;
};

// Needs four numbers from index at. A "colour" line has eight, so at is 0 for one end of the range
// and 4 for the other.
Float4 ConfigColour(const std::vector<float>& n, size_t at)
{
    return Float4{n[at], n[at + 1], n[at + 2], n[at + 3]};
}

Vec3f ConfigVector(const std::vector<float>& n, size_t at)
{
    return Vec3f(n[at], n[at + 1], n[at + 2]);
}

// Hands one config line to the matching setter. The keyword table fixes how many numbers a line
// has, which is what makes the plain indexing valid; a keyword added here needs an entry there
// too. "kind" matches no branch and changes nothing, since it has already picked T.
template <class T>
void ApplyConfigLine(const FxScriptLine& line, SpecialEffectsEmitter_G<T>& e)
{
    const std::vector<float>& n = line.numbers;
    const std::string& k = line.keyword;
    // A lambda rather than a value, so n[0] is read after a keyword has matched; "kind" lines have
    // no numbers, and a curve line may have none either.
    const auto whole = [&n]() { return static_cast<int32_t>(n[0]); };
    if (k == "layer") e.SetDrawLayer(whole());
    else if (k == "spawnmode") e.SetSpawnMode(static_cast<uint32_t>(whole()));
    else if (k == "autostop") e.SetAutoStop(static_cast<uint32_t>(whole()));
    else if (k == "flags") e.SetParticleFlags(static_cast<uint8_t>(whole()));
    else if (k == "motion") e.SetMotionMode(static_cast<uint8_t>(whole()));
    else if (k == "drawflags") e.SetDrawFlags(static_cast<uint32_t>(whole()));
    else if (k == "material") e.SetMaterial(whole());
    else if (k == "perspawn") e.SetParticlesPerSpawn(whole());
    else if (k == "handover") e.handOver = static_cast<uint8_t>(whole());
    else if (k == "maxtime") e.maxRunningTime = n[0];
    else if (k == "maxcount") e.maxSpawnCount = whole();
    else if (k == "opacity") e.SetOpacityCurve(FindParticleCurve(line.word.c_str()), n.empty() ? 0 : static_cast<uint16_t>(n[0]));
    else if (k == "sizecurve") e.SetSizeCurve(FindParticleCurve(line.word.c_str()), n.empty() ? 0 : static_cast<uint16_t>(n[0]));
    else if (k == "interval") e.SetIntervalRange(n[0], n[1]);
    else if (k == "step") e.SetStepRange(n[0], n[1]);
    else if (k == "size") e.SetSizeRange(n[0], n[1]);
    else if (k == "life") e.SetLifeRange(n[0], n[1]);
    else if (k == "rotation") e.SetRotationRange(n[0], n[1]);
    else if (k == "rotationspeed") e.SetRotationSpeedRange(n[0], n[1]);
    else if (k == "ribbonlength") e.SetRibbonLengthRange(n[0], n[1]);
    else if (k == "velocity") e.SetVelocityRange(ConfigVector(n, 0), ConfigVector(n, 3));
    else if (k == "acceleration") e.SetAccelerationRange(ConfigVector(n, 0), ConfigVector(n, 3));
    else if (k == "offset") e.SetOffsetRange(ConfigVector(n, 0), ConfigVector(n, 3));
    else if (k == "colour") e.SetColourRange(ConfigColour(n, 0), ConfigColour(n, 4));
}

/// The path lines of one frame, in their order, before the frame's update.
template <class E>
void ApplyPathFrame(const FxEmitterPath& path, int32_t frame, E* emitter, PathPlayer& player)
{
    // Scans the whole list on every frame, so lines need not be sorted by frame. Lines of the same
    // frame act in file order: "emitter 3 1 0 0" before "start 3" moves the emitter first and then
    // starts it.
    for (const FxScriptLine& line : path.lines) {
        // The cast is exact, as Read admits whole frames up to 1000000 and a float holds whole
        // numbers up to 16777216 exactly.
        if (static_cast<int32_t>(line.numbers[0]) != frame)
            continue;
        if (line.keyword == "camera") {
            if (line.word == "none")
                player.present = false;
            else
                player.Place(Vec3f(line.numbers[1], line.numbers[2], line.numbers[3]));
        } else if (emitter == nullptr) {
            // The emitter may already be deleted while the path goes on. Camera lines are handled
            // above this test, so they still move the player.
            continue;
        } else if (line.keyword == "emitter") {
            emitter->SetPosition(Vec3f(line.numbers[1], line.numbers[2], line.numbers[3]));
        } else if (line.keyword == "start") {
            emitter->Start();
        } else if (line.keyword == "stop") {
            emitter->Stop();
        } else if (line.keyword == "pause") {
            emitter->Pause();
        }
    }
}

template <class T>
void RunKind(const FxEmitterConfig& config, const FxEmitterPath& path, int32_t frames, float dt, std::string& out)
{
    // Declared before the manager and therefore destroyed after it, so the player and its matrix
    // buffer outlast the manager and whatever it still holds.
    PathPlayer player;
    SpecialEffectsManager_G manager;
    manager.makesUniqueEmitters = 0;
    manager.Init();
    auto* emitter = new SeenEmitter<T>;
    for (const FxScriptLine& line : config.lines)
        ApplyConfigLine(line, *emitter);
    // The run holds the emitter as an owner does: the hold reads empty once the manager deletes it.
    SpecialEffectsEmitterRef<SeenEmitter<T>> hold(emitter);
    // Registered after the config lines have been applied, so the manager receives an emitter that
    // is already set up.
    manager.AddEmitter(true, emitter);
    for (int32_t frame = 0; frame < frames; ++frame) {
        ApplyPathFrame(path, frame, hold.Get(), player);
        // Marks where this frame's printed spawns begin. Entries recorded before the update are
        // skipped below and then cleared.
        const size_t spawnsBefore = hold ? hold.Get()->spawns.size() : 0;
        manager.Update(dt);
        AppendFormatLine(out, "frame %d clock %.4f", frame, RunValue(manager.fxClock));
        // Fetched again because Update may have deleted the emitter; a pointer taken before the
        // update could dangle.
        SeenEmitter<T>* held = hold.Get();
        if (held == nullptr) {
            AppendFormatLine(out, " deleted");
            // The loop goes on after the deletion, so the output keeps one clock line for each
            // requested frame.
            continue;
        }
        for (size_t s = spawnsBefore; s < held->spawns.size(); ++s) {
            const auto& [time, at] = held->spawns[s];
            AppendFormatLine(out, " spawn %.4f %.3f %.3f %.3f", RunValue(time), RunValue(at.x), RunValue(at.y), RunValue(at.z));
        }
        AppendFormatLine(out, " live %d", held->ParticleCount());
        for (int32_t i = 0; i < held->ParticleCount(); ++i) {
            // Opacity and size are stored as half floats and need HalfToFloat before printing;
            // position and age are plain floats.
            const T& p = held->Particles()[static_cast<size_t>(i)];
            AppendFormatLine(out, " particle %d position %.3f %.3f %.3f age %.3f opacity %.3f size %.3f", i,
                             RunValue(p.position.x), RunValue(p.position.y), RunValue(p.position.z), RunValue(p.age),
                             RunValue(HalfToFloat(p.currentOpacity)), RunValue(HalfToFloat(p.currentSize)));
        }
        held->spawns.clear();
    }
}

void PrintTrail(const SpecialEffectsRibbonTrail_G& trail, std::string& out)
{
    AppendFormatLine(out, "trail points %u vertices %d next %d end %.4f", trail.points.GetCount(), trail.VertexCount(),
                     trail.firstPointToRebuild, RunValue(trail.GetTextureEnd()));
    for (int32_t i = 0; i < trail.VertexCount(); ++i) {
        const FxTrailVertex& v = trail.vertices[static_cast<uint32_t>(i)];
        // The direction is split across the packed vertex: its x and y are in uv[2] and uv[3], its
        // z is in the fourth position component. The texture coordinates take uv[0] and uv[1].
        AppendFormatLine(out, " vertex %d position %.3f %.3f %.3f u %.4f v %.1f direction %.3f %.3f %.3f alpha %.3f", i,
                         RunValue(v.position[0]), RunValue(v.position[1]), RunValue(v.position[2]),
                         RunValue(HalfToFloat(v.uv[0])), RunValue(HalfToFloat(v.uv[1])), RunValue(HalfToFloat(v.uv[2])),
                         RunValue(HalfToFloat(v.uv[3])), RunValue(v.position[3]), RunValue(HalfToFloat(v.colour[3])));
    }
}

// Plays the lines in order against one trail. Colour, up and extra are kept between lines and
// passed along with each point, so changing them affects later points, not those already added.
// With "up 0 0 1" between two points, the second alone gets the new vector.
void RunTrailScript(const FxPointScript& script, std::string& out)
{
    SpecialEffectsRibbonTrail_G trail;
    Float4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    Vec3f up(0.0f, 1.0f, 0.0f);
    Vec3f extra;
    for (const FxScriptLine& line : script.lines) {
        const std::vector<float>& n = line.numbers;
        const std::string& k = line.keyword;
        if (k == "size") trail.size = n[0];
        else if (k == "scale") trail.textureScale = n[0];
        else if (k == "offset") trail.textureOffset = n[0];
        else if (k == "ages") trail.flags = n[0] != 0.0f ? SpecialEffectsParticle_G::kExpiresWithAge : 0;
        else if (k == "opacity") trail.baseOpacity = n[0];
        else if (k == "up") up = Vec3f(n[0], n[1], n[2]);
        else if (k == "colour") colour = Float4{n[0], n[1], n[2], 1.0f};
        else if (k == "extra") extra = Vec3f(n[0], n[1], 0.0f);
        else if (k == "point") trail.AddPoint(Vec3f(n[0], n[1], n[2]), colour, extra, up);
        else if (k == "update") {
            // A step of zero seconds: the script has no clock, and an update here serves to
            // rebuild the trail from the points added so far.
            trail.Update(0.0f);
            PrintTrail(trail, out);
        }
    }
}

// The ribbon is given a head position instead of points, and its own Update produces the points.
// Two "head" lines with no "update" between them leave the second position alone to be seen.
void RunRibbonScript(const FxPointScript& script, std::string& out)
{
    SpecialEffectsRibbon_G ribbon;
    for (const FxScriptLine& line : script.lines) {
        const std::vector<float>& n = line.numbers;
        if (line.keyword == "size")
            ribbon.size = n[0];
        else if (line.keyword == "segment")
            ribbon.segmentLength = n[0];
        else if (line.keyword == "head")
            ribbon.position = Vec3f(n[0], n[1], n[2]);
        else if (line.keyword == "update") {
            ribbon.Update(0.0f);
            AppendFormatLine(out, "ribbon points %u", ribbon.points.GetCount());
            for (uint32_t i = 0; i < ribbon.points.GetCount(); ++i)
                AppendFormatLine(out, " point %u %.4f %.4f %.4f", i, RunValue(ribbon.points[i].x),
                                 RunValue(ribbon.points[i].y), RunValue(ribbon.points[i].z));
        }
    }
}

} // namespace

void RunEmitterFrames(const FxEmitterConfig& config, const FxEmitterPath& path, int32_t frames, float dt,
                      std::string& out)
{
    // Read accepts three kinds, so the last branch stands for "particle", which is also the kind
    // of a config without a "kind" line.
    if (config.kind == "quad")
        RunKind<SpecialEffectsQuad_G>(config, path, frames, dt, out);
    else if (config.kind == "ribbon")
        RunKind<SpecialEffectsRibbon_G>(config, path, frames, dt, out);
    else
        RunKind<SpecialEffectsParticle_G>(config, path, frames, dt, out);
}

void RunPointScript(const FxPointScript& script, std::string& out)
{
    // Read sets this flag together with the keyword table it checked against, so the runner chosen
    // here matches the lines it gets.
    if (script.ribbon)
        RunRibbonScript(script, out);
    else
        RunTrailScript(script, out);
}

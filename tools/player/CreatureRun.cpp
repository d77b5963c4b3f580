/*
 * Builds a creature scene in its own tool game, steps it at a fixed frame time and prints one CSV
 * row per creature and frame. A creature without a model has its mover put straight on the game's
 * object lists; one with a model is added to the world through its agent, and StepCreatureAgent
 * then supplies its ground state and footstep effects. Each Frame applies due inputs, moves boxes,
 * runs manipulators and agents, and gathers events that AppendRows prints and clears. The scene is
 * held by reference and must outlive the run, and Error must be empty before stepping.
 */
#include "tools/player/CreatureRun.h"
#include "tools/player/PlayerToolGame.h"

#include "engine/agents/VolumeAgent_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/collision/ContactList.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/RayQueries.h"
#include "engine/collision/SphereSweeps.h"
#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/main/EngineClasses.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/play/ObjectsGame_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ParameterCommands.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/scene/WorldQueries.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/GameParticleMgr_G.h"
#include "game/module/GameClasses.h"
#include "game/level/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/FootstepEffectTable.h"
#include "game/player/PlayerClasses.h"
#include "tools/payloads/WorldPayload.h"

#include <bit>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace {

struct RunBox {
    Node_Z* node = nullptr;
    Vec3f velocity;
};

// A creature's handles for one run, with the values last reported. Comparing those with the
// current values turns lasting state into events, which collect in one string until the next row
// is printed.
struct RunCreature {
    const CreatureScene::Creature* desc = nullptr;
    ScriptedCreatureMove* move = nullptr;
    Creatures_G* agent = nullptr;
    /// What the trace has reported of it: its running footstep effects and sounds played.
    uint32_t reportedEffects = 0;
    int32_t reportedSounds = 0;
    std::string events;
};

struct RunVolume {
    std::string name;
    Handle_Z agent;
};

RunCreature MakeCreature(ToolGame& tool, const CreatureScene::Creature& desc)
{
    RunCreature made;
    made.desc = &desc;
    auto* agent = tool.NewAgent<Creatures_G>("Creatures_G");
    made.move = tool.New<ScriptedCreatureMove>("ScriptedCreatureMove");
    Node_Z& node = tool.NewNode(desc.position);
    auto* body = desc.model.empty() ? tool.New<Object_Z>("Object_Z") : tool.NewNamed<Object_Z>("Object_Z", desc.model);
    // A default RunCreature, whose move is null, signals failure; the constructor tests for that.
    if (agent == nullptr || made.move == nullptr || body == nullptr)
        return RunCreature();
    made.agent = agent;
    body->bounds[1] = 0.5f;   // a body of radius 0.5 standing on the node's point
    body->bounds[3] = 0.5f;
    node.SetObject(body);
    node.flags |= CreaturesMove_G::kNodeProximity;
    node.Update();
    agent->SetMove(made.move->GetHandle());
    agent->SetNode(node.GetHandle());
    made.move->Activate();
    return made;
}

// Makes a cubic trigger volume with its agent and returns the agent's handle, or a null handle
// when either could not be made.
Handle_Z MakeVolume(ToolGame& tool, const CreatureScene::Volume& desc)
{
    Node_Z& node = tool.NewNode(desc.centre);
    auto* volume = tool.New<CollisionVol_Z>("CollisionVol_Z");
    auto* agent = tool.NewAgent<VolumeAgent_Z>("SubLevelVolumeAgent_Z");
    if (volume == nullptr || agent == nullptr)
        return Handle_Z();
    VolumeBox box;
    box.transform = Mat4x4::Identity();
    for (int i = 0; i < 3; ++i)
        box.transform.m[i][i] = desc.side;
    // The inverse takes a point back into the unscaled box: with a side of 4, an x of 2 becomes
    // 0.5. It has to match the transform, so a change to one needs the other computed again.
    box.inverse = Mat4x4::Invert(box.transform);
    volume->GetData().boxes.push_back(box);
    volume->bounds[3] = desc.side;
    node.SetObject(volume);
    node.Update();
    agent->SetNode(node.GetHandle());
    return agent->GetHandle();
}

/// The box on whose top the point stands (within a few centimetres), or null.
const SceneBoxObject* BoxUnder(const Vec3f& p, const std::vector<RunBox>& boxes)
{
    // Boxes are tried in scene order and the first match wins, even if a later one also fits. The
    // footprint test uses world axes and does not look at the node's rotation.
    for (const RunBox& b : boxes) {
        const auto* box = dynamic_cast<const SceneBoxObject*>(b.node->object);
        const Vec3f c = b.node->GetWorldMatrix().Translation();
        if (box == nullptr || std::fabs(p.x - c.x) > box->halfExtents.x || std::fabs(p.z - c.z) > box->halfExtents.z)
            continue;
        // Height of the point above the top face. A box centred at y 1 with half height 0.5 has
        // its top at 1.5, so a point at 1.55 stands on it and one at 1.62 does not.
        const float above = p.y - (c.y + box->halfExtents.y);
        if (above > -0.05f && above < 0.1f)
            return box;
    }
    return nullptr;
}

/// The creature states' part of a creature agent in place of the states themselves: on the
/// ground (the box's ground class) while it stands on a box, running while its direction is set, its footstep effects;
/// then what it did this frame, for the trace.
void StepCreatureAgent(RunCreature& c, const std::vector<RunBox>& boxes, float dt)
{
    ScriptedCreatureMove& m = *c.move;
    const Node_Z* node = m.GetNode();
    const SceneBoxObject* under = node != nullptr ? BoxUnder(node->GetWorldMatrix().Translation(), boxes) : nullptr;
    if (under != nullptr) {
        m.moveFlags |= CreaturesMove_G::kOnGround;
        // The shift binds tighter than the or, so the ground class lands in bits 16 and up: class
        // 3 gives 0x30002.
        m.groundMaterial = 0x2 | under->groundClass << 16;
    } else {
        // Only the flag is cleared. The material keeps the value of the last box stood on.
        m.moveFlags &= ~CreaturesMove_G::kOnGround;
    }
    // The threshold is on the squared length, so the direction must be longer than 0.01 to count
    // as running.
    const bool running = m.controls.directionA.LengthSq() > 1e-4f;
    // Comes after the ground flag and material are set, so the mover already holds this frame's
    // ground when its effects are updated.
    m.UpdateFootstepEffects(dt, 0, running ? kFootstepStateRunning : 0u);
    for (int32_t i = 0; i < kFootstepEffectCount; ++i) {
        const uint32_t bit = 1u << i;
        // Bit i stands for entry i of the effect table, and only a changed bit is reported. Going
        // from effect 0 to effect 1 in one frame adds a stop for the first, then a start for the
        // second.
        if ((m.footstepRunning & bit) != (c.reportedEffects & bit))
            AppendFormat(c.events, "%s%s:%s", c.events.empty() ? "" : " ",
                         (m.footstepRunning & bit) != 0 ? "start" : "stop", kFootstepEffectTable[i].name);
    }
    c.reportedEffects = m.footstepRunning;
    // Only a change in the count is noticed, so several sounds in one frame give a single event
    // carrying the last symbol.
    if (c.agent->soundsPlayed != c.reportedSounds)
        AppendFormat(c.events, "%ssound:%d", c.events.empty() ? "" : " ", c.agent->lastSoundSymbol);
    c.reportedSounds = c.agent->soundsPlayed;
    for (const int32_t key : c.agent->handled)
        AppendFormat(c.events, "%smessage:%d", c.events.empty() ? "" : " ", key);
    // Emptied here so that each handled message is reported once.
    c.agent->handled.clear();
}

// Carries out one timed line on one creature. Messages go to the agent, actions and directions are
// written to the mover's pad, and a place line moves the creature at once.
void ApplyTimed(const CreatureScene::Timed& t, RunCreature& creature)
{
    using Kind = CreatureScene::Timed::Kind;
    ScriptedCreatureMove& move = *creature.move;
    switch (t.kind) {
    case Kind::Message:
        creature.agent->PostMsg(t.key, Handle_Z(), t.value);
        break;
    case Kind::Action:
        move.pad.slots[t.slot].down = t.down ? 1 : 0;
        move.pad.slots[t.slot].value = t.value;
        break;
    case Kind::Direction:
        move.pad.directionA = t.vector;
        break;
    case Kind::Place:
        // The heading is in degrees and turns about the y axis: 90 becomes 1.5708 radians, a
        // quarter turn.
        move.Place(Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, t.heading * 0.017453292f), t.vector, true);
        break;
    }
}

const char* VolumeName(const std::vector<RunVolume>& volumes, Handle_Z agent)
{
    for (const RunVolume& v : volumes)
        if (v.agent == agent && agent.Get() != nullptr)
            return v.name.c_str();
    return "none";
}

// Packs one kind of edge into a mask where bit n is slot n, so slots 0 and 3 give 1 + 8 = 9.
uint32_t EdgeBits(const ControlRecord& record, bool pressed)
{
    uint32_t bits = 0;
    for (int32_t slot = 0; slot < ControlRecord::kSlotCount; ++slot)
        if ((pressed ? record.slots[slot].pressed : record.slots[slot].released) != 0)
            bits |= 1u << slot;
    return bits;
}

double D(float x) { return static_cast<double>(x); }

// Takes the creature as mutable because printing uses up its events: a second call in the same
// frame repeats the values with an empty last column. The columns must follow the order in Header.
void AppendCreatureRow(std::string& out, int32_t frame, float time, RunCreature& c,
                       const std::vector<RunVolume>& volumes)
{
    const ScriptedCreatureMove& m = *c.move;
    // Falls back to the mover's own position when it has no node.
    const Vec3f p = m.GetNode() != nullptr ? m.GetNode()->GetWorldMatrix().Translation() : m.position;
    const Vec3f f = m.GetForwardXZ();
    AppendFormat(out, "%d,%.4f,%s,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,", frame, D(time),
                 c.desc->name.c_str(), D(p.x), D(p.y), D(p.z), D(f.x), D(f.z), D(m.velocity.x), D(m.velocity.y),
                 D(m.velocity.z), D(m.estimatedVelocity.x), D(m.estimatedVelocity.y), D(m.estimatedVelocity.z));
    AppendFormat(out, "%d,%.4f,%d,%u,%u,%s,%u,%u,", m.actionState, D(m.actionTime), m.proximityLevel, m.beyond15,
                 m.beyond20, VolumeName(volumes, m.contactVolume), EdgeBits(m.controls, true),
                 EdgeBits(m.controls, false));
    // Creatures without a model print -1, as their agent is not added to the world. Events are
    // separated by spaces, which keeps them in one CSV cell.
    AppendFormat(out, "%d,%s\n", c.desc->model.empty() ? -1 : c.agent->paramRow, c.events.c_str());
    c.events.clear();
}

} // namespace

struct CreatureSceneRun::State {
    explicit State(const CreatureScene& scene) : scene(scene) {}
    const CreatureScene& scene;
    ToolGame tool;
    std::vector<RunBox> boxes;
    std::vector<RunVolume> volumes;
    std::deque<RunCreature> creatures;
    std::string error;
    // Index of the first timed line not yet applied; it never moves back, so the lines have to be
    // in time order.
    size_t next = 0;
    int32_t frame = 0;
    float time = 0.0f;
};

CreatureSceneRun::CreatureSceneRun(const CreatureScene& scene) : state(std::make_unique<State>(scene))
{
    ToolGame& tool = state->tool;
    Game_Z* game = tool.MakeGame();
    ObjectsGame_Z* lists = game != nullptr ? game->GetObjectsGame() : nullptr;
    if (lists == nullptr) {
        state->error = ">? playertool: the game could not be set up\n";
        return;
    }
    lists->Activate();
    // Parameter lines run before any box, volume or creature is made, so objects that read
    // parameters while being set up find them in place.
    for (const std::string& line : scene.parameterLines)
        tool.RunLine(line);
    // The particle manager is optional: if it cannot be made, the run goes on without it and
    // reports no error.
    if (auto* particles = tool.New<GameParticleMgr_G>("GameParticleMgr_G")) {
        const Handle_Z gameHandle = game->GetHandle();
        particles->SetGame(&gameHandle);
    }
    for (const CreatureScene::Box& b : scene.boxes) {
        Node_Z& node = tool.NewNode(b.centre);
        auto* object = tool.New<SceneBoxObject>("SceneBoxObject");
        object->halfExtents = b.size * 0.5f;
        object->groundClass = b.groundClass;
        // Half the diagonal, so the sphere encloses the box: edges 6, 2, 3 give half extents 3, 1,
        // 1.5 and a radius of 3.5.
        object->bounds[3] = (b.size * 0.5f).Length();
        node.SetObject(object);
        node.Update();
        state->boxes.push_back({&node, b.velocity});
    }
    // A volume that could not be made stays in the list with a null handle and is not treated as
    // an error; it simply never shows up in the trace.
    for (const CreatureScene::Volume& v : scene.volumes)
        state->volumes.push_back({v.name, MakeVolume(tool, v)});
    for (const CreatureScene::Creature& c : scene.creatures) {
        state->creatures.push_back(MakeCreature(tool, c));
        // The failed creature stays in the list with a null mover, which Frame and AppendRows
        // would dereference. This is why callers check Error first.
        if (state->creatures.back().move == nullptr) {
            state->error = ">? playertool: creature " + c.name + " could not be made\n";
            return;
        }
        RunCreature& made = state->creatures.back();
        if (c.model.empty())
            lists->AddObject(made.move->GetHandle());
        else
            made.agent->AddToWorld(game->GetHandle());
    }
}

CreatureSceneRun::~CreatureSceneRun() = default;

const std::string& CreatureSceneRun::Error() const
{
    return state->error;
}

void CreatureSceneRun::Frame()
{
    State& s = *state;
    // A line goes to every creature of that name, and the cursor moves on even when none matches.
    // Lines at time 0 are applied before the first step.
    for (; s.next < s.scene.timed.size() && s.scene.timed[s.next].time <= s.time; ++s.next)
        for (RunCreature& c : s.creatures)
            if (c.desc->name == s.scene.timed[s.next].creature)
                ApplyTimed(s.scene.timed[s.next], c);
    // Boxes move before the agents run, so creatures meet them at this frame's positions.
    for (RunBox& b : s.boxes)
        if (b.velocity.LengthSq() > 0.0f) {
            b.node->SetPosition(b.node->GetWorldMatrix().Translation() + b.velocity * s.scene.frameTime);
            b.node->Update();
        }
    gData.manipulatorManager->Update(s.scene.frameTime);
    s.tool.RunAgents(s.scene.frameTime);
    // Runs after the agents so that the events cover what they did in this frame. The ground flag
    // set here is therefore what the movers find in the next frame's agent run.
    for (RunCreature& c : s.creatures)
        if (!c.desc->model.empty())
            StepCreatureAgent(c, s.boxes, s.scene.frameTime);
    // Advanced last, so the rows of a frame carry the time at its end.
    s.time += s.scene.frameTime;
    ++s.frame;
}

// Asks every creature's mover for a ground query, with or without a model. It needs a run that was
// set up without error.
void CreatureSceneRun::RequestGroundQueries()
{
    for (RunCreature& c : state->creatures)
        c.move->RequestGroundQuery();
}

const char* CreatureSceneRun::Header()
{
    return "frame,time,creature,px,py,pz,facex,facez,vx,vy,vz,estx,esty,estz,action,actiontime,"
           "proximity,beyond15,beyond20,volume,pressed,released,row,events\n";
}

// Const only on the surface: the state is reached through a pointer, and each creature's events
// are cleared as its row is written. Call it once after each Frame.
void CreatureSceneRun::AppendRows(std::string& out) const
{
    for (RunCreature& c : state->creatures)
        AppendCreatureRow(out, state->frame, state->time, c, state->volumes);
}

// The result is the header followed by frames times creatures rows, so 60 frames of 2 creatures
// give 120. When the set-up fails, it is the error line alone.
std::string RunCreatureScene(const CreatureScene& scene)
{
    CreatureSceneRun run(scene);
    if (!run.Error().empty())
        return run.Error();
    std::string out = CreatureSceneRun::Header();
    for (int32_t frame = 1; frame <= scene.frameCount; ++frame) {
        run.Frame();
        run.AppendRows(out);
    }
    return out;
}

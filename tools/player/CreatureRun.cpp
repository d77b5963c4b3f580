#include "tools/player/CreatureRun.h"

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
#include "game/module/ScriptManager_G.h"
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

/// A box of the scene: it answers the movers' rays, sweeps and sphere tests.
class SceneBoxObject : public NodeObject_Z {
public:
    bool Collide(const ObjectTestArgs& args) override
    {
        const auto& segment = *static_cast<const Segment*>(args.shape);
        return Answer(args, [&](const OrientedBox& box, RayHit& hit) { return IntersectRayOrientedBox(box, segment, hit); });
    }
    bool CollideQueryA(const ObjectTestArgs& args) override
    {
        const auto& swept = *static_cast<const Segment*>(args.shape);
        return Answer(args, [&](const OrientedBox& box, RayHit& hit) { return SweepSphereBox(swept, box, hit); });
    }
    /// The sphere against the box: one contact at the nearest box point (a centre inside is
    /// pushed out through the nearest face).
    bool CollideBox(const ObjectTestArgs& args) override
    {
        ContactList* list = args.report->contacts;
        if (list == nullptr)
            return false;
        const auto& sphere = *static_cast<const Sphere*>(args.shape);
        const Vec3f centre = args.node->GetWorldMatrix().Translation();
        const Vec3f rel = sphere.centre - centre;
        const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
        const float c[3] = {rel.x, rel.y, rel.z};
        float nearest[3];
        bool inside = true;
        int face = 0;
        float gap = 1e30f;
        for (int i = 0; i < 3; ++i) {
            nearest[i] = c[i] < -half[i] ? -half[i] : (c[i] > half[i] ? half[i] : c[i]);
            inside = inside && nearest[i] == c[i];
            const float g = half[i] - std::fabs(c[i]);
            if (g < gap) {
                gap = g;
                face = i;
            }
        }
        Vec3f normal;
        float depth = 0.0f;
        Vec3f point = centre + Vec3f(nearest[0], nearest[1], nearest[2]);
        if (inside) {
            float n[3] = {0.0f, 0.0f, 0.0f};
            n[face] = c[face] < 0.0f ? -1.0f : 1.0f;
            normal = Vec3f(n[0], n[1], n[2]);
            point = sphere.centre + normal * gap;
            depth = sphere.radius + gap;
        } else {
            const Vec3f away = sphere.centre - point;
            const float distance = away.Length();
            if (distance >= sphere.radius || distance <= 0.0f)
                return false;
            normal = away / distance;
            depth = sphere.radius - distance;
        }
        Contact& contact = list->contacts[list->AddContact()];
        contact.position = point;
        contact.normal = normal;
        contact.depth = depth;
        args.report->hit = 1;
        return true;
    }

    Vec3f halfExtents{1.0f, 1.0f, 1.0f};
    uint32_t groundClass = 0;

private:
    template <class Test>
    bool Answer(const ObjectTestArgs& args, Test&& test)
    {
        MoveHit* nearest = args.report->nearest;
        if (nearest == nullptr)
            return false;
        const Mat4x4& m = args.node->GetWorldMatrix();
        OrientedBox box;
        MakeOrientedBox(box, m.Row(0), m.Row(1), m.Row(2), m.Translation(), halfExtents);
        RayHit hit = nearest->ray;
        if (!test(box, hit))
            return false;
        nearest->ray = hit;
        nearest->surfaceLow = 0x2 | groundClass << 16;   // steady ground of the box's class
        nearest->surfaceHigh = 0;
        nearest->node = args.node;
        nearest->object = this;
        nearest->valid = 1;
        args.report->hit = 1;
        return true;
    }
};

/// A creature whose controls are the scene's: its filler hands over the pad that the timed lines
/// set, and after each update a walking stand-in for the creature states acts on the merged record.
class ScriptedCreatureMove : public CreaturesMove_G {
public:
    void FillControls(float, ControlRecord& record) override { record = pad; }
    void Update(float dt) override
    {
        CreaturesMove_G::Update(dt);
        actionTime += dt;
        if (node == nullptr || (node->flags & Node_Z::kHidden) != 0)
            return;
        const Vec3f walk = controls.directionA;
        SetVelocity(walk);
        SetWantedFacing(walk);
        for (int32_t slot = 0; slot < ControlRecord::kSlotCount; ++slot)
            if (controls.slots[slot].pressed != 0) {
                SetAction(slot + 1);
                actionTime = 0.0f;
            }
        UpdateProximity();
    }

    ControlRecord pad;
    float actionTime = 0.0f;
};

/// The run's parameter table: every entry of every set, stored as the script line gives it.
class ToolParameters : public ParameterStore {
public:
    bool Put(int32_t index, uint32_t bits) override
    {
        if (index < 0 || index >= Creatures_G::kParamEntries)
            return false;
        values[static_cast<size_t>(index)] = bits;
        return true;
    }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        return index >= 0 && index < Creatures_G::kParamEntries ? std::bit_cast<float>(values[static_cast<size_t>(index)])
                                                                 : 0.0f;
    }

private:
    std::vector<uint32_t> values = std::vector<uint32_t>(Creatures_G::kParamEntries, 0u);
};

/// The engine and game services of one run in their gData slots, put back at its end.
class ToolGame {
public:
    ToolGame()
    {
        gData.console = &console;
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        gData.manipulatorManager = &scheduler;
        gData.renderer = &renderer;
        gData.soundManager = &sound;
        gData.animationManager = &animations;
        gData.worldManager = &worlds;
        gData.classManager = &classes;
        gData.systemDatas = &systemDatas;
        gData.scriptManager = module.get();
        gData.gameManager = games.get();
        console.Init();
        RegisterParameterCommands(console);
        SetParameterStore(&parameters);
        classes.Init();
        renderer.Init(640, 480);
        classes.RegisterClass("Object_Z", "GenWorld_Z", &Construct<GenWorld_Z>);
        classes.RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        RegisterEngineClasses(classes);
        RegisterGameClasses(classes);
        classes.RegisterClass("NodeObject_Z", "SceneBoxObject", &Construct<SceneBoxObject>);
        classes.RegisterClass("CreaturesMove_G", "ScriptedCreatureMove", &Construct<ScriptedCreatureMove>);
        module->Init();
    }
    ~ToolGame()
    {
        games.reset();
        module->Shutdown();
        module.reset();
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            if (entry.object && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
        gData.gameManager = saved.games;
        gData.scriptManager = saved.module;
        gData.systemDatas = saved.systemDatas;
        gData.classManager = saved.classes;
        gData.worldManager = saved.worlds;
        gData.animationManager = saved.animations;
        gData.soundManager = saved.sound;
        gData.renderer = saved.renderer;
        gData.manipulatorManager = saved.scheduler;
        gData.matrixBuffer2 = saved.framePool;
        gData.matrixBuffer1 = saved.nodePool;
        gData.console = saved.console;
        SetParameterStore(saved.parameters);
    }
    ToolGame(const ToolGame&) = delete;
    ToolGame& operator=(const ToolGame&) = delete;

    /// A one-player game on a world whose grids cover 1000 units square about the origin.
    Game_Z* MakeGame()
    {
        const char* rootName = "PLAYERTOOL_ROOT";
        classes.NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(rootName));
        WorldContent content;
        content.root = NameKeyOf(rootName);
        content.rootKey = NameKeyOf(rootName);
        content.displayGrid = {-500.0f, -500.0f, 10, 10, 100.0f};
        content.collisionGrid = {-500.0f, -500.0f, 10, 10, 100.0f};
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        WriteWorldPayload(writer, content);
        world = dynamic_cast<World_Z*>(classes.NewNamedObject(NameKeyOf("World_Z"), NameKeyOf("PLAYERTOOL")).Get());
        ByteReader reader(bytes.data(), bytes.size());
        if (world == nullptr || !world->Load(reader))
            return nullptr;
        world->LinkHandles();
        world->PostLink();
        world->Finalize();
        const int32_t index = games->AddGame(world->GetHandle(), "PLAYERTOOL", 1, false, NameKeyOf("CameraAgent_Z"));
        return games->GetGame(index);
    }

    Node_Z& NewNode(const Vec3f& at)
    {
        auto* node = dynamic_cast<Node_Z*>(classes.NewObjectAutoName("Node_Z").Get());
        Node_Z::AttachTo(node->GetHandle(), *world->GetRoot(), false);
        node->SetPosition(at);
        node->Update();
        return *node;
    }

    template <class T>
    T* New(const char* className)
    {
        return dynamic_cast<T*>(classes.NewObjectAutoName(className).Get());
    }
    /// An object carrying the name's key, not registered by name (several may share it).
    template <class T>
    T* NewNamed(const char* className, const std::string& name)
    {
        return dynamic_cast<T*>(classes.NewObject(NameKeyOf(className), NameKeyOf(name.c_str())).Get());
    }
    template <class T>
    T* NewAgent(const char* className)
    {
        Handle_Z made;
        module->NewAgentByClassName(className, nullptr, made);
        return dynamic_cast<T*>(made.Get());
    }

    /// Runs the agents that messages scheduled.
    void RunAgents(float dt) { module->ABC_ScriptManager::Update(dt); }
    void RunLine(const std::string& line) { console.ExecLine(line.c_str()); }

    World_Z* world = nullptr;

private:
    struct Slots {
        decltype(gData.console) console = gData.console;
        decltype(gData.matrixBuffer1) nodePool = gData.matrixBuffer1;
        decltype(gData.matrixBuffer2) framePool = gData.matrixBuffer2;
        decltype(gData.manipulatorManager) scheduler = gData.manipulatorManager;
        decltype(gData.renderer) renderer = gData.renderer;
        decltype(gData.soundManager) sound = gData.soundManager;
        decltype(gData.animationManager) animations = gData.animationManager;
        decltype(gData.worldManager) worlds = gData.worldManager;
        decltype(gData.classManager) classes = gData.classManager;
        decltype(gData.systemDatas) systemDatas = gData.systemDatas;
        decltype(gData.scriptManager) module = gData.scriptManager;
        decltype(gData.gameManager) games = gData.gameManager;
        ParameterStore* parameters = GetParameterStore();
    } saved;
    ToolParameters parameters;
    Console_Z console;
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ManipulatorManager_Z scheduler;
    Renderer_Z renderer;
    SoundManager_Z sound;
    AnimationManager_Z animations;
    WorldManager_Z worlds;
    ClassManager_Z classes;
    SystemDatas_Z systemDatas;
    std::unique_ptr<ScriptManager_G> module = std::make_unique<ScriptManager_G>();
    std::unique_ptr<GameManager_Z> games = std::make_unique<GameManager_Z>();
};

struct RunBox {
    Node_Z* node = nullptr;
    Vec3f velocity;
};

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
    for (const RunBox& b : boxes) {
        const auto* box = dynamic_cast<const SceneBoxObject*>(b.node->object);
        const Vec3f c = b.node->GetWorldMatrix().Translation();
        if (box == nullptr || std::fabs(p.x - c.x) > box->halfExtents.x || std::fabs(p.z - c.z) > box->halfExtents.z)
            continue;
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
        m.groundMaterial = 0x2 | under->groundClass << 16;
    } else {
        m.moveFlags &= ~CreaturesMove_G::kOnGround;
    }
    const bool running = m.controls.directionA.LengthSq() > 1e-4f;
    m.UpdateFootstepEffects(dt, 0, running ? kFootstepStateRunning : 0u);
    for (int32_t i = 0; i < kFootstepEffectCount; ++i) {
        const uint32_t bit = 1u << i;
        if ((m.footstepRunning & bit) != (c.reportedEffects & bit))
            AppendFormat(c.events, "%s%s:%s", c.events.empty() ? "" : " ",
                         (m.footstepRunning & bit) != 0 ? "start" : "stop", kFootstepEffectTable[i].name);
    }
    c.reportedEffects = m.footstepRunning;
    if (c.agent->soundsPlayed != c.reportedSounds)
        AppendFormat(c.events, "%ssound:%d", c.events.empty() ? "" : " ", c.agent->lastSoundSymbol);
    c.reportedSounds = c.agent->soundsPlayed;
    for (const int32_t key : c.agent->handled)
        AppendFormat(c.events, "%smessage:%d", c.events.empty() ? "" : " ", key);
    c.agent->handled.clear();
}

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

uint32_t EdgeBits(const ControlRecord& record, bool pressed)
{
    uint32_t bits = 0;
    for (int32_t slot = 0; slot < ControlRecord::kSlotCount; ++slot)
        if ((pressed ? record.slots[slot].pressed : record.slots[slot].released) != 0)
            bits |= 1u << slot;
    return bits;
}

double D(float x) { return static_cast<double>(x); }

void AppendCreatureRow(std::string& out, int32_t frame, float time, RunCreature& c,
                       const std::vector<RunVolume>& volumes)
{
    const ScriptedCreatureMove& m = *c.move;
    const Vec3f p = m.GetNode() != nullptr ? m.GetNode()->GetWorldMatrix().Translation() : m.position;
    const Vec3f f = m.GetForwardXZ();
    AppendFormat(out, "%d,%.4f,%s,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,", frame, D(time),
                 c.desc->name.c_str(), D(p.x), D(p.y), D(p.z), D(f.x), D(f.z), D(m.velocity.x), D(m.velocity.y),
                 D(m.velocity.z), D(m.estimatedVelocity.x), D(m.estimatedVelocity.y), D(m.estimatedVelocity.z));
    AppendFormat(out, "%d,%.4f,%d,%u,%u,%s,%u,%u,", m.actionState, D(m.actionTime), m.proximityLevel, m.beyond15,
                 m.beyond20, VolumeName(volumes, m.contactVolume), EdgeBits(m.controls, true),
                 EdgeBits(m.controls, false));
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
    for (const std::string& line : scene.parameterLines)
        tool.RunLine(line);
    if (auto* particles = tool.New<GameParticleMgr_G>("GameParticleMgr_G")) {
        const Handle_Z gameHandle = game->GetHandle();
        particles->SetGame(&gameHandle);
    }
    for (const CreatureScene::Box& b : scene.boxes) {
        Node_Z& node = tool.NewNode(b.centre);
        auto* object = tool.New<SceneBoxObject>("SceneBoxObject");
        object->halfExtents = b.size * 0.5f;
        object->groundClass = b.groundClass;
        object->bounds[3] = (b.size * 0.5f).Length();
        node.SetObject(object);
        node.Update();
        state->boxes.push_back({&node, b.velocity});
    }
    for (const CreatureScene::Volume& v : scene.volumes)
        state->volumes.push_back({v.name, MakeVolume(tool, v)});
    for (const CreatureScene::Creature& c : scene.creatures) {
        state->creatures.push_back(MakeCreature(tool, c));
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
    for (; s.next < s.scene.timed.size() && s.scene.timed[s.next].time <= s.time; ++s.next)
        for (RunCreature& c : s.creatures)
            if (c.desc->name == s.scene.timed[s.next].creature)
                ApplyTimed(s.scene.timed[s.next], c);
    for (RunBox& b : s.boxes)
        if (b.velocity.LengthSq() > 0.0f) {
            b.node->SetPosition(b.node->GetWorldMatrix().Translation() + b.velocity * s.scene.frameTime);
            b.node->Update();
        }
    gData.manipulatorManager->Update(s.scene.frameTime);
    s.tool.RunAgents(s.scene.frameTime);
    for (RunCreature& c : s.creatures)
        if (!c.desc->model.empty())
            StepCreatureAgent(c, s.boxes, s.scene.frameTime);
    s.time += s.scene.frameTime;
    ++s.frame;
}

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

void CreatureSceneRun::AppendRows(std::string& out) const
{
    for (RunCreature& c : state->creatures)
        AppendCreatureRow(out, state->frame, state->time, c, state->volumes);
}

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

/*
 * Gives a tool run its own engine: ToolGame remembers the global slots, points them at its own
 * members, registers the classes and builds a world with one game, and undoes this when destroyed.
 * Boxes and walls placed on that world's nodes answer collision queries by combining the node's
 * matrix with their half extents and writing into the caller's report. The scripted creature feeds
 * a stored pad into the control record and turns the resulting controls into movement and actions.
 * MakeGame has to succeed before NewNode is called, because new nodes are attached to the world's
 * root.
 */
#pragma once

// The small game in which the player tool runs its scenes: the engine's and the game's services
// in their gData slots (put back at its end), a one-player game on a world with collision grids,
// and the scene boxes that answer the movers' and cameras' tests. One at a time in a process.

#include "engine/agents/VolumeAgent_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/collision/ContactList.h"
#include "engine/collision/MeshContacts.h"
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

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include <string>

/// A box of the scene: it answers the movers' rays, sweeps and sphere tests.
class SceneBoxObject : public NodeObject_Z {
public:
    bool Collide(const ObjectTestArgs& args) override
    {
        // The shape arrives untyped, so the cast relies on this query being called with a Segment.
        const auto& segment = *static_cast<const Segment*>(args.shape);
        return Answer(args, [&](const OrientedBox& box, RayHit& hit) { return IntersectRayOrientedBox(box, segment, hit); });
    }
    bool CollideQueryA(const ObjectTestArgs& args) override
    {
        // The sweep also comes as a Segment, so it shares the ray's path through Answer and
        // differs only in the box test.
        const auto& swept = *static_cast<const Segment*>(args.shape);
        return Answer(args, [&](const OrientedBox& box, RayHit& hit) { return SweepSphereBox(swept, box, hit); });
    }
    /// The sphere against the box: one contact at the nearest box point (a centre inside is
    /// pushed out through the nearest face).
    bool CollideBox(const ObjectTestArgs& args) override
    {
        // A report without a contact list has nowhere to put a contact, so the answer is no hit.
        ContactList* list = args.report->contacts;
        if (list == nullptr)
            return false;
        const auto& sphere = *static_cast<const Sphere*>(args.shape);
        // Only the node's translation is used, so this test takes the box as aligned with the
        // world axes. The ray and sweep tests use the matrix rows as well.
        const Vec3f centre = args.node->GetWorldMatrix().Translation();
        const Vec3f rel = sphere.centre - centre;
        const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
        const float c[3] = {rel.x, rel.y, rel.z};
        float nearest[3];
        bool inside = true;
        int face = 0;
        // Starts above any realistic gap, so that the first axis is taken and the later ones have
        // to beat it.
        float gap = 1e30f;
        for (int i = 0; i < 3; ++i) {
            // Clamping the centre to the box gives its nearest point. An unclamped coordinate is
            // copied exactly, which makes the equality test below reliable: inside stays true only
            // if no axis was clamped.
            nearest[i] = c[i] < -half[i] ? -half[i] : (c[i] > half[i] ? half[i] : c[i]);
            inside = inside && nearest[i] == c[i];
            // The distance to the closer of the two faces on this axis. The smallest one marks the
            // shortest way out, and on a tie the earlier axis stays.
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
            // With half extents (2, 1, 2) and a relative centre (0.5, 0.8, 0) the gaps are 1.5,
            // 0.2 and 2, so the normal is +y and the point lies 0.2 above the centre. A radius of
            // 0.5 then gives a depth of 0.7. A coordinate of exactly zero counts as the positive
            // side.
            n[face] = c[face] < 0.0f ? -1.0f : 1.0f;
            normal = Vec3f(n[0], n[1], n[2]);
            point = sphere.centre + normal * gap;
            depth = sphere.radius + gap;
        } else {
            const Vec3f away = sphere.centre - point;
            const float distance = away.Length();
            // A sphere that just touches the box makes no contact. Refusing a zero distance also
            // protects the division below.
            if (distance >= sphere.radius || distance <= 0.0f)
                return false;
            normal = away / distance;
            // A radius of 0.5 with the centre 0.3 from the surface gives a depth of 0.2.
            depth = sphere.radius - distance;
        }
        Contact& contact = list->contacts[list->AddContact()];
        contact.position = point;
        contact.normal = normal;
        contact.depth = depth;
        args.report->hit = 1;
        return true;
    }

    // Half the edge lengths, so the default is a cube of side 2.
    Vec3f halfExtents{1.0f, 1.0f, 1.0f};
    uint32_t groundClass = 0;

private:
    template <class Test>
    bool Answer(const ObjectTestArgs& args, Test&& test)
    {
        // Rays and sweeps report a single nearest hit, not a contact list; without a place for it
        // there is no answer.
        MoveHit* nearest = args.report->nearest;
        if (nearest == nullptr)
            return false;
        const Mat4x4& m = args.node->GetWorldMatrix();
        OrientedBox box;
        MakeOrientedBox(box, m.Row(0), m.Row(1), m.Row(2), m.Translation(), halfExtents);
        // The test works on a copy of the nearest hit so far: it can see that hit, and a miss
        // leaves the report unchanged.
        RayHit hit = nearest->ray;
        if (!test(box, hit))
            return false;
        // The ray, surface, node and object are replaced together, so that the report always
        // describes one and the same hit.
        nearest->ray = hit;
        // The shift binds before the or: class 3 gives 0x30002.
        nearest->surfaceLow = 0x2 | groundClass << 16;   // steady ground of the box's class
        nearest->surfaceHigh = 0;
        nearest->node = args.node;
        nearest->object = this;
        nearest->valid = 1;
        args.report->hit = 1;
        return true;
    }
};

/// A wall of the scene: a box that the game camera's collision probe meets as it meets a mesh's
/// collision box (a mesh-kind object whose box counts toward the obstacle volume; its sphere
/// contacts follow the meshes' rule, the distance from the contact to the sphere's centre).
class SceneWallObject : public NodeObject_Z {
public:
    SceneWallObject() { type = static_cast<uint16_t>(ObjectType::Mesh); }
    bool CollideBox(const ObjectTestArgs& args) override
    {
        ContactList* list = args.report->contacts;
        if (list == nullptr)
            return false;
        // The count before the call is the index at which a new contact lands.
        const int32_t first = list->count;
        if (!AddBoxSphereContact(*list, *static_cast<const Sphere*>(args.shape), WorldBox(*args.node), ContactKind{}))
            return false;
        // Tags the contact with the handle of the node that was hit. If the list was already full,
        // the index would lie past its end, so it is held to the last entry.
        list->contacts[std::min(first, ContactList::kCapacity - 1)].extra[1] = args.node->GetHandle().Value();
        args.report->hit = 1;
        return true;
    }
    bool NextCollisionBox(uint32_t& cursor, uint32_t, uint32_t, OrientedBox& out) const override
    {
        // The cursor is the caller's iteration state and has to start at 0. The first call hands
        // out the only box and moves the cursor to 1; the next one ends the iteration.
        if (cursor != 0)
            return false;
        ++cursor;
        // This box is in the object's own space, with unit axes and a zero centre, whereas
        // WorldBox applies the node's matrix.
        MakeOrientedBox(out, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, Vec3f(), halfExtents);
        return true;
    }

    Vec3f halfExtents{1.0f, 1.0f, 1.0f};

private:
    OrientedBox WorldBox(const Node_Z& node) const
    {
        const Mat4x4& m = node.GetWorldMatrix();
        OrientedBox box;
        MakeOrientedBox(box, m.Row(0), m.Row(1), m.Row(2), m.Translation(), halfExtents);
        return box;
    }
};

/// A creature whose controls are the scene's: its filler hands over the pad that the timed lines
/// set, and after each update a walking stand-in for the creature states acts on the merged record.
class ScriptedCreatureMove : public CreaturesMove_G {
public:
    // The whole record is overwritten at each call, so the pad has to hold the complete control
    // state; a slot stays as it was set until the pad changes.
    void FillControls(float, ControlRecord& record) override { record = pad; }
    void Update(float dt) override
    {
        CreaturesMove_G::Update(dt);
        // Time is added before the early return, so it also runs on while the creature is hidden.
        // A press further down sets it back to zero, so the frame that starts an action shows 0
        // and not dt.
        actionTime += dt;
        if (node == nullptr || (node->flags & Node_Z::kHidden) != 0)
            return;
        const Vec3f walk = controls.directionA;
        // Direction A is used unscaled: its length is the speed, and a zero vector stops the
        // creature.
        SetVelocity(walk);
        SetWantedFacing(walk);
        // The loop does not stop at the first press. With slots 2 and 5 pressed in one frame,
        // action 3 is set and then action 6, so the highest slot has the last word.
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
        // An index outside the table is refused and leaves it unchanged.
        if (index < 0 || index >= Creatures_G::kParamEntries)
            return false;
        values[static_cast<size_t>(index)] = bits;
        return true;
    }
    // The table is filled through Put alone, so there is nothing to load here.
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        // The stored bits are reinterpreted, not converted: 0x3F800000 reads as 1.0. An index out
        // of range reads as 0, just like an entry that was never put.
        return index >= 0 && index < Creatures_G::kParamEntries ? std::bit_cast<float>(values[static_cast<size_t>(index)])
                                                                 : 0.0f;
    }

private:
    // The parentheses matter: they ask for that many zero entries, where braces would make a list
    // of two values.
    std::vector<uint32_t> values = std::vector<uint32_t>(Creatures_G::kParamEntries, 0u);
};

/// The engine and game services of one run in their gData slots, put back at its end.
class ToolGame {
public:
    ToolGame()
    {
        // The slots are filled before any Init or registration call, so that code run by those
        // calls finds this run's services. The former values are already in the saved member,
        // which was initialised before this body.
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
        // The scene's own classes are registered too, so that they can be made by name through New
        // and NewNamed like engine classes.
        classes.RegisterClass("NodeObject_Z", "SceneBoxObject", &Construct<SceneBoxObject>);
        classes.RegisterClass("NodeObject_Z", "SceneWallObject", &Construct<SceneWallObject>);
        classes.RegisterClass("CreaturesMove_G", "ScriptedCreatureMove", &Construct<ScriptedCreatureMove>);
        // The script manager starts last, when every class it may need to create is registered.
        module->Init();
    }
    ~ToolGame()
    {
        // The order matters: the games go first, then the script manager, then the objects that
        // are left, all while the slots still point at this run's services. The remaining members
        // are destroyed only after this body.
        games.reset();
        module->Shutdown();
        module.reset();
        // Deleting one object may remove others, so the count and each entry are read afresh.
        // Entries without an object or with generation 0 are skipped.
        for (uint32_t index = 0; index < classes.GetEntryCount(); ++index) {
            const HandleManager_Z::Entry& entry = classes.GetEntry(index);
            if (entry.object && entry.generation != 0)
                classes.Delete(Handle_Z::Make(index, entry.generation), false);
        }
        // From here on the globals no longer refer to members that are about to be destroyed.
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
    // A copy would put the saved slots back a second time and leave the globals pointing at the
    // wrong members.
    ToolGame(const ToolGame&) = delete;
    ToolGame& operator=(const ToolGame&) = delete;

    /// A one-player game on a world whose grids cover 1000 units square about the origin.
    Game_Z* MakeGame()
    {
        const char* rootName = "PLAYERTOOL_ROOT";
        // The root has to exist under its name before the world is loaded, because the payload
        // refers to it by key alone.
        classes.NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(rootName));
        WorldContent content;
        content.root = NameKeyOf(rootName);
        content.rootKey = NameKeyOf(rootName);
        // Ten cells of 100 units starting at -500 reach to +500 on both axes.
        content.displayGrid = {-500.0f, -500.0f, 10, 10, 100.0f};
        content.collisionGrid = {-500.0f, -500.0f, 10, 10, 100.0f};
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        // The world is written to memory as a payload and read back, so it is set up through the
        // ordinary load path. Null is answered if the world cannot be made or loaded.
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
        // Reads the world's root, so MakeGame must have succeeded earlier.
        Node_Z::AttachTo(node->GetHandle(), *world->GetRoot(), false);
        node->SetPosition(at);
        // Updating after the move brings the node's matrices in line with its position, which the
        // box tests depend on.
        node->Update();
        return *node;
    }

    template <class T>
    T* New(const char* className)
    {
        // Null when the object made is not a T, so the class name and the template argument have
        // to match.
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
        // Agents are made by the script manager, not directly by the class manager, and come back
        // through a handle.
        module->NewAgentByClassName(className, nullptr, made);
        return dynamic_cast<T*>(made.Get());
    }

    /// Runs the agents that messages scheduled.
    void RunAgents(float dt) { module->ABC_ScriptManager::Update(dt); }
    // Runs on the console that received the parameter commands, with this run's table set as the
    // parameter store.
    void RunLine(const std::string& line) { console.ExecLine(line.c_str()); }

    // Null until MakeGame creates it. It belongs to the class manager and goes with the other
    // leftover objects in the destructor.
    World_Z* world = nullptr;

private:
    // The default initialisers read the globals at construction. This member has to stay ahead of
    // the services below, so that the old values are taken before any service is constructed.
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
    // Held by pointer so that the destructor can end these two at a chosen moment, ahead of the
    // services they use.
    std::unique_ptr<ScriptManager_G> module = std::make_unique<ScriptManager_G>();
    std::unique_ptr<GameManager_Z> games = std::make_unique<GameManager_Z>();
};


/*
 * Scatters a fixed pool of ground props around the camera and recycles them as it moves. SetGame
 * spawns the pool asleep and hidden; Update turns the first view's camera into a ProGroundView,
 * and UpdateView retires props that left the view, fades the others and places free ones on
 * jittered lattice points. The cache slot of a point carries its ground data from ProbeGround to
 * Place, and its occupied mark is set by Place and cleared by Retire.
 */
#include "game/gps/ProGroundMgr_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Quat.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/Viewport_Z.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "engine/world/World_Z.h"
#include "game/agents/VolumeAgents.h"

#include <algorithm>
#include <cmath>

namespace {

// A handle that yields null or an object of another type gives null here, so callers test the
// result instead of the handle.
Agent_Z* PropAgent(Handle_Z agent)
{
    return dynamic_cast<Agent_Z*>(agent.Get());
}

Node_Z* PropNode(Handle_Z node)
{
    return dynamic_cast<Node_Z*>(node.Get());
}

/// Pooled: hidden (out of the grids), not awake, asleep.
void PutAway(Agent_Z* agent, Node_Z* node)
{
    if (node != nullptr)
        node->Hide(false);
    if (agent != nullptr) {
        agent->ClearFlags(ProGroundMgr_G::kAgentAwake);
        agent->SetFlags(ProGroundMgr_G::kAgentAsleep);
        agent->Sleep();
    }
}

/// x / 4 rounded half away from zero, as a slot coordinate.
int32_t LatticeIndex(float v)
{
    const float q = v / ProGroundMgr_G::kLattice;
    return static_cast<int32_t>(std::trunc(q >= 0.0f ? q + 0.5f : q - 0.5f));
}

/// trunc(v) reduced to 32 bits: the hash wraps, so only the low bits matter.
uint32_t HashWord(float v)
{
    // Out of the range of a 64-bit integer the conversion would be undefined; no lattice point of a
    // world lies there.
    const float limited = std::clamp(v, -9.0e18f, 9.0e18f);
    // Going through a signed 64-bit integer makes negative values wrap modulo 2^32: -151 becomes
    // 4294967145. A direct cast of a negative float to unsigned would be undefined.
    return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(limited)));
}

} // namespace

ProGroundMgr_G::~ProGroundMgr_G()
{
    props.Free();
}

void ProGroundMgr_G::Init()
{
    ObjectGame_Z::Init();
    if (GetGroup() != kGroupGameManagers)
        SetGroup(kGroupGameManagers);
    for (auto& row : cache)
        for (GroundSlot& slot : row) {
            slot.x = kNoPoint;
            slot.z = kNoPoint;
            slot.occupied = 0;
            slot.rejected = 0;
        }
}

void ProGroundMgr_G::SetGame(const Handle_Z* gameHandle)
{
    ObjectGame_Z::SetGame(gameHandle);
    // The pool is made once: binding the manager again must not double it.
    if (props.GetCount() != 0)
        return;
    // The table ends at the entry with a null name. A failed spawn is passed over and leaves the
    // pool smaller; if none succeeds, the pool stays empty and the next SetGame tries again.
    for (const ProGroundKind* kind = kProGroundKinds; kind->name != nullptr; ++kind)
        for (int32_t i = 0; i < kind->instances; ++i)
            CreatePooledProp(NameKeyOf(kind->name), kind->groundCode);
}

bool ProGroundMgr_G::CreatePooledProp(NameKey_Z nameKey, int32_t groundCode)
{
    Game_Z* owner = ResolveGame();
    if (owner == nullptr)
        return false;
    const Handle_Z agent = owner->SpawnObject(nameKey, NameKeyOf("AnimatedAgent_Z"), Handle_Z(), false);
    if (PropAgent(agent) == nullptr)
        return false;
    AdoptProp(agent, nameKey, groundCode);
    return true;
}

void ProGroundMgr_G::AdoptProp(Handle_Z agent, NameKey_Z nameKey, int32_t groundCode)
{
    Agent_Z* owner = PropAgent(agent);
    if (owner == nullptr)
        return;
    Prop prop;
    prop.agent = agent;
    prop.node = owner->GetNode();
    prop.groundCode = groundCode;
    prop.nameKey = nameKey;
    props.Add(prop);
    Node_Z* node = PropNode(prop.node);
    // A new prop starts in the same pooled state that Retire restores, with active still to be set
    // by Place.
    PutAway(owner, node);
    if (node != nullptr && node->worldIndex >= 0)
        if (NodeWorld* world = NodeWorld::Get(node->worldIndex))
            world->AddTrackedNode(*node);
}

int32_t ProGroundMgr_G::ActiveCount() const
{
    int32_t count = 0;
    for (const Prop& prop : props)
        count += prop.active;
    return count;
}

float ProGroundMgr_G::Opacity(float distanceSq)
{
    // Full opacity holds up to kFadeStart; beyond it the value drops by kFadeRate per unit of
    // distance until the clamp stops it at 0.
    return std::clamp(1.0f - (std::sqrt(distanceSq) - kFadeStart) * kFadeRate, 0.0f, 1.0f);
}

ProGroundJitter ProGroundMgr_G::JitterAt(float x, float z)
{
    // The result depends on the lattice point alone, so a prop that is retired and placed again
    // returns to the same spot and yaw. For x = 4, z = 4 the words are 548 and -604 (wrapped), n
    // is 89859680, and its three lowest 4-bit fields are 0, 6 and 6.
    const uint32_t hx = HashWord(x * 137.0f) * 77999u;
    const uint32_t n = hx - HashWord(z * -151.0f) * 78007u;
    // Fields of 4 bits: the shifts' kind (arithmetic or logical) does not reach them.
    return ProGroundJitter{static_cast<int32_t>(n & 15u), static_cast<int32_t>((n >> 4) & 15u),
                           static_cast<int32_t>((n >> 8) & 15u)};
}

ProGroundMgr_G::GroundSlot& ProGroundMgr_G::SlotOf(float x, float z)
{
    const auto rx = static_cast<uint32_t>(LatticeIndex(x));
    const auto rz = static_cast<uint32_t>(LatticeIndex(z));
    // The mask wraps the lattice onto 16 by 16 slots, so points 64 units apart share one. Unsigned
    // indices make negatives wrap too: x = -4 gives index -1 and row 15.
    return cache[rx & 15u][rz & 15u];
}

float ProGroundMgr_G::LatticeFloor(float v)
{
    const float q = v / kLattice;
    // The cast truncates towards zero, so negative quotients are first pushed down by almost one.
    // For v = -5, -1.25 becomes -2.249999 and the result is -8, while an exact -4 stays -4.
    return kLattice * static_cast<float>(static_cast<int32_t>(std::trunc(q < 0.0f ? q - 0.999999f : q)));
}

bool ProGroundMgr_G::InView(const ProGroundView& view, const Vec3f& p, float& distanceSq) const
{
    const Vec3f offset = p - view.camera;
    // Written before either rejection, so the caller gets the distance even when the answer is
    // false.
    distanceSq = offset.LengthSq();
    if (distanceSq > kReachSq)
        return false;
    // Offsets are taken from the camera, so the normals suffice without the planes' constants. A
    // point stays in view while its dot product with all four normals is at least kSideMargin.
    for (const Vec3f& normal : view.sideNormals)
        if (Vec3f::Dot(normal, offset) < kSideMargin)
            return false;
    return true;
}

void ProGroundMgr_G::Retire(Prop& prop)
{
    prop.active = 0;
    // The slot is found from the stored position, which must therefore still be the one Place
    // used.
    SlotOf(prop.position.x, prop.position.z).occupied = 0;
    Node_Z* node = PropNode(prop.node);
    if (node != nullptr)
        node->extraFactors[3] = 0.0f;
    PutAway(PropAgent(prop.agent), node);
}

ProGroundMgr_G::Prop* ProGroundMgr_G::FreeProp(int32_t groundCode)
{
    for (Prop& prop : props)
        if (prop.active == 0 && prop.groundCode == groundCode)
            return &prop;
    // With every prop of this ground code in use, UpdateView leaves the point empty and tries it
    // again on a later call.
    return nullptr;
}

void ProGroundMgr_G::Update(float)
{
    Renderer_Z* renderer = gData.renderer;
    const int32_t viewport = GetFirstView();
    if (props.GetCount() == 0 || renderer == nullptr || viewport < 0 || viewport >= Renderer_Z::kViewportCount)
        return;
    const Node_Z* cameraNode = PropNode(renderer->GetViewport(viewport).camera);
    const auto* camera = cameraNode != nullptr ? dynamic_cast<const Camera_Z*>(cameraNode->object) : nullptr;
    if (camera == nullptr)
        return;
    const Frustum& frustum = camera->GetFrustum().Main();
    ProGroundView view;
    view.camera = cameraNode->GetWorldMatrix().Translation();
    for (int i = 0; i < 4; ++i) {
        const Plane& plane = frustum.worldPlanes[i];
        view.sideNormals[i] = Vec3f(plane.a, plane.b, plane.c);
    }
    view.minX = frustum.boxMin.x;
    view.minZ = frustum.boxMin.z;
    view.maxX = frustum.boxMax.x;
    view.maxZ = frustum.boxMax.z;
    // A failed cast passes a null world: active props are still faded or retired, but no new ones
    // are placed.
    UpdateView(view, dynamic_cast<World_Z*>(GetWorld().Get()));
}

void ProGroundMgr_G::UpdateView(const ProGroundView& view, NodeWorld* world)
{
    if (props.GetCount() == 0)
        return;
    cameraPosition = view.camera;
    // Retiring comes before placing, so a prop that just left the view can be reused at a new
    // point in the same call.
    for (Prop& prop : props) {
        if (prop.active == 0)
            continue;
        float distanceSq = 0.0f;
        if (!InView(view, prop.position, distanceSq)) {
            Retire(prop);
            continue;
        }
        if (Node_Z* node = PropNode(prop.node))
            node->extraFactors[3] = Opacity(distanceSq);
    }
    if (world == nullptr)
        return;
    // The scanned area is the overlap of the reach square around the camera and the widened
    // frustum box, with both ends snapped down to the lattice.
    const float x0 = LatticeFloor(std::max(view.camera.x - kReach, view.minX - kBoxWiden));
    const float x1 = LatticeFloor(std::min(view.camera.x + kReach, view.maxX + kBoxWiden));
    const float z0 = LatticeFloor(std::max(view.camera.z - kReach, view.minZ - kBoxWiden));
    const float z1 = LatticeFloor(std::min(view.camera.z + kReach, view.maxZ + kBoxWiden));
    for (float x = x0; x <= x1; x += kLattice) {
        for (float z = z0; z <= z1; z += kLattice) {
            const ProGroundJitter jitter = JitterAt(x, z);
            // The jitter runs from -0.475 to 0.4745 of a cell, under half, so SlotOf rounds the
            // moved point back to its own lattice point. At x = 8 with jx = 15, p.x is about
            // 9.898, and 9.898 / 4 still rounds to 2.
            Vec3f p(x + kLattice * (0.0633f * static_cast<float>(jitter.jx) - 0.475f), 0.0f,
                    z + kLattice * (0.0633f * static_cast<float>(jitter.jz) - 0.475f));
            const float dx = p.x - view.camera.x;
            const float dz = p.z - view.camera.z;
            // The height is unknown here, so the distance is first tested horizontally, which
            // spares far points the ground probe. A true result from ProbeGround skips the point.
            if (dx * dx + dz * dz > kReachSq || ProbeGround(*world, p))
                continue;
            const GroundSlot& slot = SlotOf(p.x, p.z);
            p.y = slot.y;
            float distanceSq = 0.0f;
            // Now that the slot has supplied the height, the point must pass the same test that
            // would retire it on the next call.
            if (!InView(view, p, distanceSq))
                continue;
            if (Prop* prop = FreeProp(slot.groundCode))
                Place(*prop, slot, p, jitter.yawStep, distanceSq, world);
        }
    }
}

void ProGroundMgr_G::Place(Prop& prop, const GroundSlot& slot, const Vec3f& p, int32_t yawStep, float distanceSq,
                           NodeWorld* world)
{
    Node_Z* node = PropNode(prop.node);
    if (Agent_Z* agent = PropAgent(prop.agent)) {
        agent->ClearFlags(kAgentAsleep);
        agent->SetFlags(kAgentAwake);
        agent->WakeUp();
    }
    prop.position = p;
    // The prop and its slot are marked before the node check, so a prop without a node still
    // counts as used and is later retired normally.
    prop.active = 1;
    SlotOf(p.x, p.z).occupied = 1;
    if (node == nullptr)
        return;
    node->flags &= ~Node_Z::kHidden;
    const Quat yaw = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), static_cast<float>(yawStep) * kYawStep);
    // The tilt turns the up axis onto the ground normal, so the prop stands square to a slope,
    // while the yaw varies its heading.
    const Quat tilt = Quat::FromTwoVectors(Vec3f(0.0f, 1.0f, 0.0f), slot.normal);
    node->SetPosition(p);
    node->SetWorldRotation(Quat::Mul(tilt, yaw));
    // The node's grid entries follow its new place: the update re-registers a shown node.
    node->Update();
    if (node->worldIndex >= 0)
        if (NodeWorld* own = NodeWorld::Get(node->worldIndex))
            UpdateNodeSeads(*own, *node);
    // A prop inside a light volume takes the volume's light.
    if (const LightVolumeAgent_G* volume = world != nullptr ? QueryCollisionVolumes(*world, p) : nullptr)
        if (Node_Z* volumeNode = PropNode(volume->GetNode()))
            node->lightData = volumeNode->FindLightData();
    // The fading loop in UpdateView has already run for this call, so without this a reused prop
    // would keep the 0 left by Retire until the next one.
    node->extraFactors[3] = Opacity(distanceSq);
}

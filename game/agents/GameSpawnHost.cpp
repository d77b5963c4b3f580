/*
 * Answers a generator's spawn questions from the running game: what its camera sees, which library
 * object a key names, and how an object is placed, moved and released. Camera queries go through
 * CurrentCamera, which picks a viewport and yields both the camera and its node. Calls on a
 * spawned object go from its agent to its scene node through SpawnedNode. When a game, camera or
 * node is lacking, the calls give false, an empty handle or a default position, or do nothing.
 */
#include "game/agents/GameSpawnHost.h"

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Sphere.h"
#include "engine/play/GameWorld.h"
#include "engine/play/Game_Z.h"
#include "engine/play/ObjectsGameClip_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/Camera_Z.h"
#include "game/agents/EnemyGenerator_G.h"

namespace {

Node_Z* SpawnedNode(Handle_Z spawned)
{
    const auto* agent = dynamic_cast<const Agent_Z*>(spawned.Get());
    return agent ? dynamic_cast<Node_Z*>(agent->GetNode().Get()) : nullptr;
}

} // namespace

// The generator's first view is tried first, then the renderer's current viewport when that index
// is out of range. Read the node only when the result is not null, as some early returns leave it
// unset.
const Camera_Z* GameSpawnHost::CurrentCamera(const Node_Z*& node) const
{
    const Renderer_Z* renderer = gData.renderer;
    if (!renderer)
        return nullptr;
    int32_t index = generator.GetFirstView();
    if (index < 0 || index >= Renderer_Z::kSplitViewports)
        index = renderer->GetCurrentViewportIndex();
    if (index < 0 || index >= Renderer_Z::kSplitViewports)
        return nullptr;
    node = dynamic_cast<const Node_Z*>(renderer->GetViewport(index).camera.Get());
    return node ? dynamic_cast<const Camera_Z*>(node->object) : nullptr;
}

bool GameSpawnHost::GetCamera(SpawnCamera& camera)
{
    // Requires a game and a world root as well as a camera, whereas SphereSeen needs the camera
    // alone.
    if (!generator.ResolveGame() || !GameWorld::GetRoot(generator.GetWorld()))
        return false;
    const Node_Z* node = nullptr;
    const Camera_Z* view = CurrentCamera(node);
    if (!view)
        return false;
    camera.position = node->GetWorldMatrix().Translation();
    camera.direction = view->GetViewDirection();
    camera.farDistance = view->GetFar();
    return true;
}

bool GameSpawnHost::SphereSeen(const Vec3f& centre, float radius)
{
    const Node_Z* node = nullptr;
    const Camera_Z* view = CurrentCamera(node);
    if (!view)
        return false;
    return ObjectsGameClip_Z::SphereInFrustum(view->GetFrustum().Main().worldPlanes, Sphere{centre, radius});
}

Handle_Z GameSpawnHost::FindTemplate(NameKey_Z key)
{
    return GameWorld::FindLibraryObject(key);
}

Handle_Z GameSpawnHost::Place(NameKey_Z key, Handle_Z spawnNode)
{
    Game_Z* game = generator.ResolveGame();
    if (!game)
        return Handle_Z();
    const Handle_Z agent = game->PlaceObject(key, 0, spawnNode, false, 0);
    const auto* from = dynamic_cast<const Node_Z*>(spawnNode.Get());
    Node_Z* placed = SpawnedNode(agent);
    // The link is copied only when the spawn node has one; otherwise the placed node keeps its
    // own.
    if (from && placed && from->linkedObject)
        placed->linkedObject = from->linkedObject;
    if (placed)
        placed->flags &= ~Node_Z::kHidden;
    // Returned even if it has no node, in which case neither the link nor the hidden flag was
    // touched.
    return agent;
}

void GameSpawnHost::Release(Handle_Z spawned)
{
    if (Game_Z* game = generator.ResolveGame())
        game->ReleaseObject(spawned, true);
}

bool GameSpawnHost::IsDead(Handle_Z)
{
    return false;
}

bool GameSpawnHost::IsAlwaysCandidate(Handle_Z)
{
    return false;
}

// Both sound distances are ignored here, and an object without a node stays as it is.
void GameSpawnHost::Settle(Handle_Z spawned, const Vec3f& position, const Quat& rotation, float, float)
{
    if (Node_Z* node = SpawnedNode(spawned)) {
        node->SetRotation(position, rotation);
        node->Update();
    }
}

Vec3f GameSpawnHost::PositionOf(Handle_Z spawned)
{
    const Node_Z* node = SpawnedNode(spawned);
    // An object without a node gives a default position, which the caller cannot tell from a real
    // one.
    return node ? node->GetWorldMatrix().Translation() : Vec3f{};
}

bool GameSpawnHost::IsCollectiblePresent(Handle_Z)
{
    return true;
}

/*
 * Keeps one spawn point: Setup ties it to a node, a key and a generator, Spawn has the generator's
 * host place an instance, and Release or Despawn hands it back. The host is looked up through the
 * owner at each use, and without one Spawn changes nothing. The remaining queries give plain fixed
 * or stored answers.
 */
#include "game/agents/DummyGen.h"

#include "engine/scene/Node_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/EnemyGenerator_G.h"
#include "game/agents/SpawnHost.h"

DummyGen::~DummyGen() = default;

SpawnHost* DummyGen::Host() const
{
    return owner ? owner->GetHost() : nullptr;
}

void DummyGen::Tick(float)
{
}

float DummyGen::GetRadius() const
{
    return 1.0f;
}

void DummyGen::TakeNodePlacement()
{
    // If the handle leads to no node, the last position and rotation are kept.
    const auto* node = dynamic_cast<const Node_Z*>(spawnNode.Get());
    if (!node)
        return;
    position = node->GetWorldMatrix().Translation();
    rotation = node->worldRotation;
}

void DummyGen::Setup(Handle_Z node, EnemyGenerator_G* generator, NameKey_Z key)
{
    nameKey = key;
    spawnNode = node;
    owner = generator;
    state = SpawnState::Waiting;
    if (const auto* target = dynamic_cast<const Node_Z*>(node.Get())) {
        // Only the presence of the keyword in the node's own text counts, so no buffers are passed
        // and -1 accepts the first match.
        if (GetAgentParam(OwnParamText(*target), nullptr, "FORCED", nullptr, -1, nullptr, nullptr))
            flags |= kFlagForced;
    }
    TakeNodePlacement();
}

void DummyGen::Release()
{
    if (spawned) {
        if (SpawnHost* host = Host())
            host->Release(spawned);
    }
    // The handle is dropped even when there is no host to take the instance back.
    spawned = Handle_Z();
}

void DummyGen::Spawn()
{
    SpawnHost* host = Host();
    if (!host)
        return;
    spawned = host->Place(nameKey, spawnNode);
    // A pool or library that gives nothing leaves the point waiting for a later frame.
    if (spawned)
        state = SpawnState::Spawned;
}

void DummyGen::Despawn(SpawnState newState)
{
    // Release leaves the state alone; the caller chooses what follows, for example Waiting.
    Release();
    state = newState;
}

bool DummyGen::IsDead() const
{
    return false;
}

bool DummyGen::IsAlwaysCandidate() const
{
    return false;
}

bool DummyGen::IsWaiting() const
{
    return false;
}

bool DummyGen::CanHideDespawn() const
{
    return true;
}

int32_t DummyGen::Reserved() const
{
    return 0;
}

int32_t DummyGen::GetMaxVisible() const
{
    return kMaxVisible;
}

float DummyGen::GetAlwaysVisibleDist2() const
{
    return 1.0f;
}

float DummyGen::GetAppearDist2() const
{
    return appearDist2;
}

void DummyGen::RefreshPlacement()
{
    // Position and rotation are copies, so a node that has moved must be read again.
    TakeNodePlacement();
}

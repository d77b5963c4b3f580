/*
 * Runs the life cycle of one enemy spawn point: set-up from parameter texts, spawn, death count,
 * respawn delay and final finish. Setup fills the defaults first, then lets the template's text
 * and after it the spawn node's text override them, and last raises the lives to the number of
 * collectible children. Spawn and Despawn then alternate, driven by the generator. Despawn
 * compares deaths with lives to choose between waiting again and finishing, and Tick runs down the
 * timer that IsWaiting reports. World questions, such as whether a creature is dead, go through
 * the host.
 */
#include "game/agents/EnemyDummyGen.h"

#include "engine/agents/ABC_Agent.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/SpawnHost.h"

#include <charconv>
#include <cstring>

namespace {

/// The number a parameter word starts with; false when it starts with none.
bool SpawnWordNumber(const char* word, float& out)
{
    // The parse stops at the first character that is not part of a number, so "12abc" gives 12,
    // while an empty word or one starting with a letter fails. A leading space or plus sign also
    // fails.
    const char* end = word + std::strlen(word);
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(word, end, value);
    if (error != std::errc() || stop == word)
        return false;
    // Written on success only, so a caller's default survives a bad word.
    out = value;
    return true;
}

/// Value 1 (and 2) of a keyword in a text pair.
bool SpawnParam(UserDefine_Z* own, UserDefine_Z* object, const char* keyword, float& first, float* second = nullptr)
{
    char value1[kParamWordBytes] = {};
    char value2[kParamWordBytes] = {};
    if (!GetAgentParam(own, object, keyword, value1, -1, value2, nullptr))
        return false;
    // A keyword whose first value is not a number counts as absent. A bad or missing second value
    // is tolerated and leaves the caller's number in place.
    if (!SpawnWordNumber(value1, first))
        return false;
    if (second)
        SpawnWordNumber(value2, *second);
    return true;
}

/// Whether the node's agent is a collectible (of IT_COLLECT_G or a class below it).
bool SpawnChildIsCollectible(const Node_Z& child)
{
    const auto* agent = dynamic_cast<const ABC_Agent*>(child.ownerHandle.Get());
    if (!agent)
        return false;
    // The key is computed once, on the first call. Without a class manager just the exact class
    // matches, not the classes below it.
    static const NameKey_Z kCollectKey = NameKeyOf("IT_COLLECT_G");
    const ClassManager_Z* classes = gData.classManager;
    return agent->GetClassKey() == kCollectKey || (classes && classes->IsKindOf(agent->GetClassKey(), kCollectKey));
}

} // namespace

void EnemyDummyGen::Tick(float dt)
{
    // Stops at or just below zero, which IsWaiting reads as ready.
    if (respawnTimer > 0.0f)
        respawnTimer -= dt;
}

float EnemyDummyGen::GetRadius() const
{
    return radius;
}

// Runs once for the template and once for the spawn node. A keyword that is absent changes
// nothing, so the later call wins only where its text has a value. Distances are stored squared
// for comparison with squared lengths: DISTAPPEAR 30 becomes 900.
void EnemyDummyGen::ReadKeywords(UserDefine_Z* ownText, UserDefine_Z* objectText)
{
    float value = 0.0f;
    if (SpawnParam(ownText, objectText, "DISTAPPEAR", value))
        appearDist2 = value * value;
    if (SpawnParam(ownText, objectText, "RESPAWNTIME", value))
        respawnTime = value;
    if (SpawnParam(ownText, objectText, "DISTANCEALWAYSVISIBLE", value))
        alwaysVisibleDist2 = value * value;
    // Starts from the current far range, so a SNDRANGE line with one number changes the near range
    // alone.
    float farValue = farSound;
    if (SpawnParam(ownText, objectText, "SNDRANGE", value, &farValue)) {
        nearSound = value;
        farSound = farValue;
    }
}

void EnemyDummyGen::Setup(Handle_Z node, EnemyGenerator_G* generator, NameKey_Z key)
{
    DummyGen::Setup(node, generator, key);
    respawnTime = kDefaultRespawnTime;
    respawnTimer = -1.0f;
    nearSound = 0.5f;
    farSound = 3.0f;
    SpawnHost* host = Host();
    templateObject = host ? host->FindTemplate(key) : Handle_Z();
    // A point whose object has no library object keeps radius 1 and reads its node only.
    radius = 1.0f;
    const auto* templateNode = dynamic_cast<const Node_Z*>(templateObject.Get());
    // A zero or negative bound is ignored, which keeps the radius positive for the score division
    // in the generator.
    if (templateNode && templateNode->object && templateNode->object->bounds[3] > 0.0f)
        radius = templateNode->object->bounds[3];

    lives = 1;
    const auto* spawnAt = dynamic_cast<const Node_Z*>(node.Get());
    UserDefine_Z* nodeText = spawnAt ? OwnParamText(*spawnAt) : nullptr;
    float count = 0.0f;
    // Read from the node's own text alone. The range test comes before the cast because converting
    // an out-of-range float to a byte is undefined. 2.7 gives 2 lives, 300 is rejected and leaves
    // 1, and 255 means unlimited.
    if (SpawnParam(nodeText, nullptr, "NB", count) && count >= 0.0f && count <= 255.0f)
        lives = static_cast<uint8_t>(count);
    alwaysVisibleDist2 = kDefaultAlwaysVisibleDist2;
    if (templateNode)
        ReadKeywords(OwnParamText(*templateNode), ObjectParamText(*templateNode));
    if (spawnAt)
        ReadKeywords(nodeText, ObjectParamText(*spawnAt));
    // Must follow the NB reading, since the count raises the lives found there.
    if (auto* countAt = dynamic_cast<Node_Z*>(node.Get()))
        CountCollectibles(*countAt);
}

// Looks at direct children only. A collectible the host reports as no longer present is hidden but
// still counted.
void EnemyDummyGen::CountCollectibles(Node_Z& spawnAt)
{
    SpawnHost* host = Host();
    collectibles = 0;
    for (Node_Z* child = spawnAt.firstChild; child; child = child->nextSibling) {
        if (!SpawnChildIsCollectible(*child))
            continue;
        ++collectibles;
        if (host && !host->IsCollectiblePresent(child->ownerHandle)) {
            child->Hide(false);
            child->Update();
        }
    }
    // With NB 1 and three collectibles the point gets 3 lives. The cap of 254 keeps a large count
    // from turning into the unlimited value.
    if (collectibles > lives)
        lives = static_cast<uint8_t>(collectibles < kUnlimitedLives ? collectibles : kUnlimitedLives - 1);
}

void EnemyDummyGen::Spawn()
{
    DummyGen::Spawn();
    // The hook runs before Settle, so the agent is prepared by the time it is placed. Both steps
    // are skipped when the base spawn left no object.
    if (spawned && prepareSpawned != nullptr)
        prepareSpawned(spawned);
    if (SpawnHost* host = Host(); host && spawned)
        host->Settle(spawned, position, rotation, nearSound, farSound);
}

void EnemyDummyGen::Despawn(SpawnState newState)
{
    SpawnState next = newState;
    // Death has to be tested before Release, which clears the handle that IsDead needs. With 2
    // lives the first death makes deaths 1 and starts the respawn timer, and the second makes it 2
    // and finishes the point. Unlimited points leave the count alone.
    if (spawned && IsDead()) {
        if (lives != kUnlimitedLives)
            ++deaths;
        if (lives != kUnlimitedLives && deaths >= lives) {
            next = SpawnState::Finished;
        } else {
            TakeNodePlacement();
            respawnTimer = respawnTime;
            next = SpawnState::Waiting;
        }
    } else if (spawned) {
        next = SpawnState::Waiting;
    }
    Release();
    // Removed, the zero state, means "decide from the outcome above". Another value replaces that
    // outcome, though a death has been counted by then.
    state = newState != SpawnState::Removed ? newState : next;
}

bool EnemyDummyGen::IsDead() const
{
    SpawnHost* host = Host();
    // A point with no object or no host is not dead, so it can't lose a life.
    return host && spawned && host->IsDead(spawned);
}

bool EnemyDummyGen::IsAlwaysCandidate() const
{
    SpawnHost* host = Host();
    // The spawned object's own answer comes first; the point's flag decides when it says no or
    // nothing is spawned.
    if (host && spawned && host->IsAlwaysCandidate(spawned))
        return true;
    return alwaysCandidate != 0;
}

bool EnemyDummyGen::IsWaiting() const
{
    return respawnTimer > 0.0f;
}

bool EnemyDummyGen::CanHideDespawn() const
{
    return true;
}

int32_t EnemyDummyGen::Reserved() const
{
    return 0;
}

int32_t EnemyDummyGen::GetMaxVisible() const
{
    return kMaxVisible;
}

float EnemyDummyGen::GetAlwaysVisibleDist2() const
{
    return alwaysVisibleDist2;
}

/*
 * Plays particle effects from a fixed pool in which an entry ties an effect's key, owner and bone
 * to one particles agent. PlayEffect looks for a matching entry, takes a free one if there is
 * none, places the agent, starts it and marks the entry as running. Stopping clears the running
 * mark but leaves the agent in its entry, ready for the same effect or for another request when
 * the pool has no empty entry. The static handle names the manager initialised last.
 */
#include "game/agents/GameParticleMgr_G.h"

#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"

namespace {

ParticlesAgent_Z* ParticlesOf(Handle_Z handle)
{
    // Null both for a handle whose object is gone and for an object of another class, so callers
    // need one test.
    return dynamic_cast<ParticlesAgent_Z*>(handle.Get());
}

bool SameEffect(const GameParticleMgr_G::Entry& entry, const EffectRequest& request)
{
    // Marker and position take no part: two requests without an owner that share key and bone use
    // the same entry, even at different places.
    return entry.key == request.key && entry.owner == request.owner && entry.bone == request.bone;
}

} // namespace

GameParticleMgr_G::~GameParticleMgr_G()
{
    // A newer manager may have taken over, and destroying the older one must not clear it.
    if (current.Get() == this)
        current = Handle_Z();
}

void GameParticleMgr_G::Init()
{
    ObjectGame_Z::Init();
    current = GetHandle();
}

bool GameParticleMgr_G::Mark()
{
    if (!ObjectGame_Z::Mark())
        return false;
    // Marks the pooled agents along with the manager, stopped ones included, because their entries
    // may start them again. Owners are not marked from here.
    for (const Entry& entry : entries)
        if (BaseObject_Z* agent = entry.agent.Get())
            agent->Mark();
    return true;
}

GameParticleMgr_G* GameParticleMgr_G::Current()
{
    return dynamic_cast<GameParticleMgr_G*>(current.Get());
}

Handle_Z GameParticleMgr_G::MakeAgent(NameKey_Z key)
{
    if (Game_Z* owningGame = ResolveGame()) {
        const Handle_Z made = owningGame->SpawnObject(key, NameKeyOf("ParticlesAgent_Z"), Handle_Z(), true);
        if (ParticlesOf(made) != nullptr)
            return made;
    }
    ClassManager_Z* classes = gData.classManager;
    return classes != nullptr ? classes->NewObjectAutoName("ParticlesAgent_Z") : Handle_Z();
}

GameParticleMgr_G::Entry* GameParticleMgr_G::Find(const EffectRequest& request)
{
    // An entry whose agent is gone does not match, which leaves it to GetOrCreate as a free one. A
    // stopped entry still matches.
    for (Entry& entry : entries)
        if (SameEffect(entry, request) && ParticlesOf(entry.agent) != nullptr)
            return &entry;
    return nullptr;
}

ParticlesAgent_Z* GameParticleMgr_G::GetOrCreate(const EffectRequest& request)
{
    if (Entry* found = Find(request))
        return ParticlesOf(found->agent);
    // A free entry is one whose agent is gone, or one that no longer runs (its agent is reused).
    Entry* free = nullptr;
    // Entries without an agent are used up before stopped ones, so a stopped effect keeps its
    // agent for as long as the pool has room.
    for (Entry& entry : entries)
        if (ParticlesOf(entry.agent) == nullptr) {
            free = &entry;
            break;
        }
    if (free == nullptr)
        for (Entry& entry : entries)
            if (entry.running == 0) {
                free = &entry;
                break;
            }
    if (free == nullptr)
        return nullptr;
    if (ParticlesOf(free->agent) == nullptr)
        free->agent = MakeAgent(request.key);
    free->key = request.key;
    free->owner = request.owner;
    free->bone = request.bone;
    // The entry counts as free until MarkRunning is called, so a caller that starts the agent
    // itself must call it or a later request may take the entry.
    free->running = 0;
    return ParticlesOf(free->agent);
}

void GameParticleMgr_G::Place(ParticlesAgent_Z& agent, const EffectRequest& request)
{
    // A live owner wins over the marker, and the marker over the position. An owner handle that no
    // longer resolves falls through to the next choice.
    if (request.owner.Get() != nullptr) {
        agent.AttachTo(request.boneList, request.owner, request.bone);
        return;
    }
    if (const auto* marker = dynamic_cast<const Node_Z*>(request.marker.Get())) {
        agent.PlaceAt(marker->GetWorldMatrix().Translation(), marker->worldRotation);
        return;
    }
    agent.PlaceAtPoint(request.position);
}

void GameParticleMgr_G::PlayEffect(const EffectRequest& request, bool update)
{
    // Find returns entries with a live agent only, so the dereference below holds. With update set
    // but the effect stopped, control goes on to a normal start.
    if (Entry* found = Find(request); update && found != nullptr && found->running != 0) {
        Place(*ParticlesOf(found->agent), request);
        return;
    }
    ParticlesAgent_Z* agent = GetOrCreate(request);
    if (agent == nullptr)
        return;
    Place(*agent, request);
    agent->StartParticles();
    // Finds the entry again by the request, which works because GetOrCreate has written the
    // request's key, owner and bone into it.
    MarkRunning(request);
}

void GameParticleMgr_G::StopEffect(const EffectRequest& request)
{
    for (Entry& entry : entries)
        if (entry.running != 0 && SameEffect(entry, request)) {
            if (ParticlesAgent_Z* agent = ParticlesOf(entry.agent))
                agent->StopEmitter();
            // Cleared even when the agent is already gone, so that the entry leaves the running
            // count.
            entry.running = 0;
        }
}

void GameParticleMgr_G::StopNodeEffects(Handle_Z owner, bool reset)
{
    for (Entry& entry : entries)
        if (entry.running != 0 && entry.owner == owner) {
            if (ParticlesAgent_Z* agent = ParticlesOf(entry.agent)) {
                agent->StopEmitter();
                if (reset)
                    agent->Reset();
            }
            entry.running = 0;
        }
}

int32_t GameParticleMgr_G::CountRunning(Handle_Z owner) const
{
    int32_t count = 0;
    for (const Entry& entry : entries)
        count += entry.running != 0 && entry.owner == owner ? 1 : 0;
    return count;
}

void GameParticleMgr_G::MarkRunning(const EffectRequest& request)
{
    if (Entry* found = Find(request))
        found->running = 1;
}

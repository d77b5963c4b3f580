#include "game/cutscene/RtcScriptAgent_G.h"

#include "engine/agents/ParticlesAgent_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/play/Game_Z.h"

// The particle effects that object events 32, 34 and 35 and message 32 start and stop. Each
// effect is a particle agent spawned from the game's library under the effect's key; the agent
// keeps it until its end or until it leaves the world.

namespace {

// Agent flags of a playing effect: kept awake, and not put to sleep by the game.
constexpr uint32_t kRtcEffectAwake = 0x20000;
constexpr uint32_t kRtcEffectAsleep = 0x40000;

ParticlesAgent_Z* RtcEffectAgent(const RtcEffectRecord& record)
{
    return dynamic_cast<ParticlesAgent_Z*>(record.agent.Get());
}

} // namespace

void RtcScriptAgent_G::StartEffect(Handle_Z eventNode, uint32_t reference, bool restart)
{
    if (eventNode.Get() == nullptr)
        return;
    RtcEffectRecord* found = nullptr;
    for (RtcEffectRecord& record : effects)
        if (record.node == eventNode && (reference == 0 || record.reference == reference)) {
            found = &record;
            break;
        }
    if (found == nullptr) {
        auto* game = dynamic_cast<Game_Z*>(world.Get());
        if (reference == 0 || game == nullptr)
            return;
        const Handle_Z made = game->SpawnObject(reference, NameKeyOf("ParticlesAgent_Z"), Handle_Z(), true);
        if (dynamic_cast<ParticlesAgent_Z*>(made.Get()) == nullptr)
            return;
        effects.push_back({eventNode, reference, made});
        found = &effects.back();
    }
    ParticlesAgent_Z* particles = RtcEffectAgent(*found);
    if (particles == nullptr)
        return;
    particles->SetFlags(kRtcEffectAwake);
    particles->ClearFlags(kRtcEffectAsleep);
    // Event nodes carry no bone of their own: the effect follows the node itself.
    particles->AttachTo(Handle_Z(), eventNode, -1);
    if (restart)
        particles->Reset();
    else
        particles->StartParticles();
}

void RtcScriptAgent_G::StopEffect(Handle_Z eventNode)
{
    for (const RtcEffectRecord& record : effects)
        if (record.node == eventNode)
            if (ParticlesAgent_Z* particles = RtcEffectAgent(record)) {
                particles->SetFlags(kRtcEffectAsleep);
                particles->ClearFlags(kRtcEffectAwake);
                particles->StopEmitter();
            }
}

void RtcScriptAgent_G::ReleaseEffects()
{
    auto* game = dynamic_cast<Game_Z*>(world.Get());
    for (const RtcEffectRecord& record : effects)
        if (ParticlesAgent_Z* particles = RtcEffectAgent(record)) {
            particles->StopEmitter();
            if (game != nullptr)
                game->ReleaseObject(record.agent, false);
        }
    effects.clear();
}

#include "game/player/CreatureBreakableHits.h"

#include "game/items/BreakKeywords.h"
#include "game/items/ItemAgents.h"
#include "game/player/CreaturesMove_G.h"

#include <vector>

namespace {

/// The attacker's ray starts this far above its feet, so that the ground it stands on is no wall.
constexpr float kAttackRayHeight = 0.5f;

} // namespace

uint32_t CreatureAttackType::Near()
{
    return BreakHit::kPunch;
}

uint32_t CreatureAttackType::Charge()
{
    return BreakHit::kCharge;
}

uint32_t CreatureAttackType::Bounce()
{
    return BreakHit::kStomp;
}

int32_t HitBreakablesByAttack(CreaturesMove_G& attacker, uint32_t attackType, const Sphere& attack)
{
    const Vec3f from = attacker.GetPosition() + Vec3f(0.0f, kAttackRayHeight, 0.0f);
    // Breaking runs actions that may take a breakable out of the registry: walk a copy.
    std::vector<IT_Break*> targets;
    for (IT_Break* breakable : IT_Break::Registered())
        targets.push_back(breakable);
    const auto followBlow = [&attacker] { attacker.PickPendingAction(); };
    int32_t broken = 0;
    for (IT_Break* breakable : targets)
        if (breakable->HitByAttack(attackType, attack, &from, followBlow) != IT_Break::AttackOutcome::Missed)
            ++broken;
    return broken;
}

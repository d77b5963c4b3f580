#pragma once

#include "engine/maths/Sphere.h"

#include <cstdint>

class CreaturesMove_G;

/// The attack type bits of the creatures' three attacks, as the breakables' keyword lines name
/// them: a near attack punches, a charge charges, a bounce stomps.
namespace CreatureAttackType {
uint32_t Near();
uint32_t Charge();
uint32_t Bounce();
} // namespace CreatureAttackType

/// A creature's attack reaches the breakables: every registered breakable that the attack's type
/// and sphere (world space) reach breaks, a "TESTCOL" one only when nothing stands between it and
/// the attacker. A punch that breaks one first hands the attacker its follow-up action
/// (CreaturesMove_G::PickPendingAction). Answers how many broke. Main thread.
int32_t HitBreakablesByAttack(CreaturesMove_G& attacker, uint32_t attackType, const Sphere& attack);

#pragma once

#include "game/player/CreaturesMove_G.h"
#include "game/player/PlayerAgents.h"

#include <cstdint>
#include <string_view>

class UserDefine_Z;

/// The creature agent of hostile creatures. Its parameter texts (the library object's, then the
/// node's own) set an idle command that it runs on its own (stand, circle, line, square), a
/// reaction command queued when it notices the player, how far and how it sees, its speeds,
/// height and gravity, and the attacks of the behaviour machine it may use; during a charge it
/// throws projectiles at the player. Spawned by the enemy generator; created by the class
/// manager; main thread; world units, seconds.
class Enemies_G : public GameAgentClass<Enemies_G, Creatures_G> {
public:
    /// The message that launches one projectile while the projectile behaviour runs.
    static constexpr int32_t kMsgThrow = 212;
    /// The library object a charge throws.
    static constexpr const char* kProjectileObject = "IT_PROJECTILE01";
    /// The bone of the animated model the projectile leaves from.
    static constexpr int32_t kLaunchBone = 19;
    static constexpr float kDefaultGravity = 9.81f;
    /// Bit of the mover's request word that takes the gravity away.
    static constexpr uint32_t kRequestNoGravity = 0x20;
    static constexpr int32_t kBehaviorProjectileSlot = Creatures_G::kBehaviorCount;

    Enemies_G();
    ~Enemies_G() override;
    /// The creature's initialisation, its behaviours' bit 4 cleared, the mover cached, the defaults.
    void Init() override;
    bool Mark() override;
    /// The creature's reset, its behaviours' bit 4 cleared, event key 0 applied, the defaults.
    void Reset() override;
    /// Leaves the creature list, then the creature's removal.
    void RemoveFromWorld() override;

    bool IsEnemy() const override { return true; }
    const char* GetMoveClassName() const override { return "EnemiesMove_G"; }
    float GetRunAnimSpeed() const override { return runAnimSpeed; }
    float GetWalkAnimSpeed() const override { return walkAnimSpeed; }
    float GetSpeed() const override { return speed; }
    float GetHeight() const override { return height; }
    /// An enemy falls with its own gravity, not with its parameter row's entry.
    float GetParamValue103() const override { return gravity; }

    /// Empties the mover's queue and queues a copy of the idle command; nothing without a mover
    /// or an idle command.
    virtual void StartIdleCommand();
    /// The move reference cleared, then the library object's parameter text and the node's own
    /// (which so wins), then the idle command queued. Nothing without a mover.
    virtual void ReadAllParams();
    virtual void SetGravity(float value) { gravity = value; }
    /// Gravity 0 while the mover's request word has bit 0x20, else 9.81.
    virtual void UpdateGravity();
    /// Launches one projectile at the player for each message 212 while it runs; the charge
    /// state starts and stops it.
    virtual int32_t BehaviorProjectile(BehaviorCode code, BehaviorInstance* instance);
    static int32_t ProjectileEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kProjectileBehavior{&ProjectileEntry};
    static void DeclareBehaviors(ABC_Agent& prototype);

    /// Reads the keyword lines of one parameter text; nothing without a mover.
    void ReadParams(std::string_view text);
    void ReadParams(UserDefine_Z& text);
    /// Reads one keyword line (the keyword table of the enemies).
    void ReadParamLine(std::string_view line);
    /// The defaults of the keywords (the near and bounce distances are kept).
    void ResetParams();
    /// Throws one projectile at the first player of the world; false when nothing was thrown.
    bool LaunchProjectile();

    /// How a projectile leaving the launch point is thrown at the target: 5.0 a second
    /// horizontally, 3.0 when the target is nearer than 0.5; spun about the side of the throw.
    struct ProjectileThrow {
        float speed = 0.0f;
        Vec3f velocity;
        Vec3f spin;
    };
    /// False when the target is straight above or below the launch point or out of reach.
    static bool ComputeProjectileThrow(const Vec3f& launch, const Vec3f& target, ProjectileThrow& out);

    CreatureCommand idleCommand;
    CreatureCommand reactionCommand;
    uint8_t seeByVolume = 0;
    uint8_t seeByVolumeObject = 0;
    uint8_t seeFront = 0;
    float runAnimSpeed = 1.0f;
    float walkAnimSpeed = 1.0f;
    float speed = 1.4f;
    float gravity = kDefaultGravity;
    float seeDistance = 3.0f;
    float height = 0.2f;
    float punchImpact = 0.5f;
    uint8_t chargeAttack = 0;
    uint8_t nearAttack = 0;
    float nearAttackDistance = 0.5f;
    uint8_t bounceAttack = 0;
    float bounceDistance = 0.5f;
    float slideDistance = 1.3f;
    /// Projectiles thrown so far (for the logs).
    int32_t projectilesThrown = 0;
    /// The horizontal speed of the last throw.
    float lastThrowSpeed = 0.0f;

private:
    /// Clears bit 4 of every behaviour instance of the agent.
    void ClearBehaviorBit4();
};

/// The mover of an enemy: a creature mover under its own class name.
class EnemiesMove_G : public CreaturesMove_G {};

/// Puts the enemies' set-up into the enemy generator's spawn hook (start-up).
void InstallEnemySpawnHook();

#pragma once

#include "engine/agents/InGameDatas_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/agents/StatesMachine_G.h"
#include "game/player/CameraMove_G.h"
#include "game/player/CameraUser_C.h"
#include "game/player/CommandStatesMachine_G.h"
#include "game/player/CreaturesBoneManip.h"
#include "game/player/CreaturesMove_G.h"
#include "game/player/CreaturesStatesMachine_G.h"
#include "game/player/InGameCreatures_G.h"

// The creatures' movers, state machines and interface data in their least form, and the user
// camera. Created by the class manager; main thread.

/// The mover of a player agent. Each frame it marks and activates the trigger volumes that hold
/// its probe point, keeps the effect of the effect volume it is in running while it is fast
/// enough, runs the creature mover's step, counts its countdown down and, while teleporting is
/// switched on, puts the player on the dummy teleport's target. It turns the player's pad into the
/// control record its vehicle reads (a queued creature command replaces the pad). It also keeps
/// the local player's boost gauge and whether play is suspended, which it asks the game every
/// frame. Created by class name by Player_G::Init; update group 7; main thread; seconds.
class PlayerMove_G : public CreaturesMove_G {
public:
    /// Seconds between two teleport checks once one has run.
    static constexpr float kTeleportRearm = 1.0f;
    /// The probe point stands this share of the creature's height above its position.
    static constexpr float kProbeHeightShare = 0.1f;

    void Init() override;
    void Reinit() override;
    /// Each frame: whether play is suspended (a held vehicle is let go once it is not), the
    /// effect volume, the trigger volumes, the creature step, the odometer and the pick-ups.
    void Update(float dt) override;
    /// The queued command's record when one is queued, else the pad's (ReadControls).
    void FillControls(float dt, ControlRecord& record) override;
    float GetTuningValue() override;

    /// The player's pad turned into a control record (the reset record while play is suspended);
    /// kept as the current record.
    ControlRecord ReadControls(float dt);
    /// Marks and activates every trigger volume of the impact list that holds the probe point.
    void ActivateVolumes();
    /// Runs one teleport check: the requested point or the dummy's target child.
    void RunTeleport();
    /// Places the creature, then puts the player's vehicle on it.
    void TeleportWithVehicle(const Vec3f& position, const Quat& rotation);
    /// A teleport of the player ("PlayerGotoCoord") takes its vehicle along: the vehicle hands
    /// the player its pose every step and would pull it back.
    void TeleportTo(const Vec3f& position, const Quat& rotation) override { TeleportWithVehicle(position, rotation); }
    /// Stops the effect of the effect volume the player is in.
    void LeaveFxVolume();
    /// The contact query of the player's "COLLECT" sphere (record: that Sphere in the world): every
    /// collectible whose node it touches is picked up by the player.
    void OnCollision(const void* record, int32_t b) override;

    BoostGauge boostGauge;
    uint8_t gameplaySuspended = 0;
    ControlRecord current;
    uint8_t teleportRequested = 0;
    Vec3f teleportPosition;
    uint8_t flags3[3] = {};
    float countdown = 0.0f;
    /// The teleport re-arm timer that every player's mover shares.
    static inline float teleportTimer = 0.0f;

private:
    void ClearPlayerState();
};

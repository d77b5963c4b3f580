#pragma once

#include "engine/kernel/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

/// A teleport asked of the level manipulator (copied whole). Camera vectors are used when they
/// are not the zero vector; radians about the vertical axis; world units.
struct TeleportRequest {
    float targetX = 0.0f;
    float targetZ = 0.0f;
    float heading = 0.0f;
    Vec3f cameraPosition{0.0f, 0.0f, 0.0f};
    Vec3f cameraTarget{0.0f, 0.0f, 0.0f};
    uint8_t fullTeleport = 0;
    uint8_t useAltitude = 0;
    float altitude = 0.0f;
    /// Non-zero: while a "CloseBF" line is queued the sequence waits.
    uint8_t wait = 0;
};

/// Keeps the world references and the save queue and runs teleports; in its least form it holds
/// its own teleport request as its creator sets it. Created by the class manager; main thread.
class LevelManipulator_G : public Manipulator_Z {
public:
    static constexpr float kDefaultHeading = 3.1415927f;

    /// The music level while a teleport runs and once it ends.
    static constexpr float kTeleportMusicLevel = 0.5f;

    LevelManipulator_G();
    void Update(float) override {}

    /// Ends the running teleport: state 0, the fade's volume factor back to full and the music
    /// back at its teleport level with the music manager reset.
    void EndTeleport();

    TeleportRequest ownRequest;
    /// 0 idle, 1 to 3 while a teleport runs.
    int32_t teleportState = 0;
};

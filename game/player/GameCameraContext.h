#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class IT_Dyn_VehicleMove_G;
class Node_Z;
class ObjectMove_Z;
class Player_G;

/// The game camera's views: the inside view, the two chase views, the mission fly-in and end,
/// the two wreck views and the pause menu's preview.
enum GameCameraView : int32_t {
    kViewInside = 1,
    kViewChaseNear = 4,
    kViewChase = 5,
    kViewFlyIn = 8,
    kViewMissionEnd = 9,
    kViewWreck = 10,
    kViewTornado = 11,
    kViewPausePreview = 13,
};

/// The pause menu's camera preview (least form): a restart request and the current one of four
/// eye and target presets, in world coordinates. Owned by the pause menu; main thread.
struct PausePreviewCamera {
    static constexpr int32_t kPresets = 4;
    uint8_t restartRequest = 0;
    int32_t preset = 0;
    Vec3f eyes[kPresets];
    Vec3f targets[kPresets];
};

/// What the game camera follows and how, rebuilt every frame by CameraMove_G::SelectView and
/// kept on the stack for the frame. Every point is relative to the followed vehicle's origin
/// (worldOffset turns it back into the world). Metres, seconds, radians unless a field says
/// otherwise.
struct GameCameraContext {
    /// Camera parameter blocks hold this many entries per view; ids 406 to 438 name view 1's.
    static constexpr int32_t kViewBlock = 33;
    static constexpr int32_t kViewListSize = 6;

    ObjectMove_Z* mover = nullptr;
    Node_Z* node = nullptr;
    /// The owning player agent; null in mode 11.
    Player_G* player = nullptr;
    /// The vehicle whose motion, position and state the frame reads: the local player's, or in
    /// mode 11 the vehicle followed without a player.
    IT_Dyn_VehicleMove_G* vehicle = nullptr;
    /// The camera parameters: the followed vehicle's parameter block (677 entries) and the view
    /// whose block is read; without a block every parameter reads 0.
    const float* params = nullptr;
    int32_t paramView = kViewChase;

    float scale = 1.0f;
    float manualRate = 2.0f;
    float anchorRate = 1.05f;
    float followDistance = 0.0f;
    float radiusFactor = 0.8f;
    float anchorRaise = 0.5f;
    float anchorHeight = 1.0f;
    float orbitSpeed = 15.0f;
    float headingFollowTime = 0.33f;
    float speedLead = 0.0f;
    float elevation = 0.0f;
    /// Degrees.
    float viewAngle = 0.0f;
    Vec3f backward{0.0f, 0.0f, -1.0f};
    Quat headingChange;
    float swingGains[2] = {5.0f, 1.0f};
    float roll = 0.0f;
    Vec3f forward{0.0f, 0.0f, 1.0f};
    Vec3f side{1.0f, 0.0f, 0.0f};
    Vec3f velocity;
    Vec3f angularVelocity;
    Vec3f acceleration;
    Vec3f lookPoint;
    Vec3f up{0.0f, 1.0f, 0.0f};
    Vec3f worldOffset;
    Vec3f worldCorrection;
    Vec3f flatForward{0.0f, 0.0f, 1.0f};
    Vec3f flatSide{1.0f, 0.0f, 0.0f};
    /// The four axes before the reverse state flipped them.
    Vec3f unflippedForward{0.0f, 0.0f, 1.0f};
    Vec3f unflippedSide{1.0f, 0.0f, 0.0f};
    Vec3f unflippedFlatForward{0.0f, 0.0f, 1.0f};
    Vec3f unflippedFlatSide{1.0f, 0.0f, 0.0f};
    /// Set while the followed player's mover stands in a behind-camera volume: the eye swings
    /// behind the player at full strength, whatever the speed or the stick.
    uint8_t behindVolume = 0;
    /// Set while it stands in a platform-camera volume: the ground under the player carries it (a
    /// moving platform), so the eye is not dragged by the player's motion.
    uint8_t platformVolume = 0;
    float stickX = 0.0f;
    float stickY = 0.0f;
    uint8_t viewKey = 0;
    int32_t views[kViewListSize] = {};
    int32_t viewCount = 0;

    /// Camera parameter id (406 to 438 and the sway's 419 to 436) of the parameter view.
    float P(int32_t id) const;
    /// |velocity|.
    float Speed() const { return velocity.Length(); }
};

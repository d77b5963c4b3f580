#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/CameraBlendTimer.h"
#include "engine/play/CameraEngineZone_Z.h"
#include "game/player/CameraFogLink.h"
#include "game/player/CameraSetup.h"

#include <cstdint>

class Camera_Z;
class Node_Z;
class World_Z;
struct ControlRecord;

/// What the camera asks of the game module above it: which controller a player index uses, how
/// many input devices there are and the camera inversion options. The module installs it at
/// start-up; without one no controller is found and the stick reads nothing. Main thread.
class CameraServices {
public:
    virtual ~CameraServices() = default;
    /// The controller of that player index; negative for none.
    virtual int32_t ControllerOf(int32_t playerIndex) = 0;
    virtual int32_t InputDeviceCount() = 0;
    virtual uint8_t HorizontalInversion() = 0;
    virtual int32_t VerticalInversion() = 0;

    static CameraServices* Current() { return current; }
    static void Install(CameraServices* services) { current = services; }

private:
    static inline CameraServices* current = nullptr;
};

/// The stick of the control record as the camera reads it: x from actions 16 minus 15, y from
/// 17 minus 18 (their analogue values), each with a dead zone of 0.5 taken off; x negated when the
/// horizontal inversion is set, y negated when the vertical inversion word is 0; the view button
/// is action 19's press. Not moved when both are 0.
void ReadCameraStick(const ControlRecord& record, uint8_t horizontalInversion, int32_t verticalInversion,
                     CameraControls& out);

/// The camera of one viewport of a game: every frame it applies a requested mode, then places the
/// viewport's camera node by that mode (the scripted shots 1 to 4, 21 and 22; the game camera 11
/// and 12, which comes with the follow camera; any other mode leaves the camera where it is) and
/// writes the view into the viewport's camera. Other code moves it only through Command with a
/// CameraSetup; a requested mode takes effect at the next Update. Created by the class manager;
/// update group 12; main thread; dt in seconds.
class CameraMove_G : public CameraEngineZone_Z {
public:
    /// Command codes with a meaning of their own (the others request their mode).
    static constexpr int32_t kCommandCut = 5;
    static constexpr int32_t kCommandSmooth = 6;
    static constexpr int32_t kCommandGameCamera = 12;
    static constexpr int32_t kCommandLockControls = 16;
    static constexpr int32_t kCommandUnlockControls = 17;
    static constexpr int32_t kCommandShake = 19;
    static constexpr int32_t kCommandPoint = 20;
    static constexpr int32_t kCommandEyeAt = 21;
    static constexpr int32_t kCommandTargetAt = 22;
    /// Modes.
    static constexpr int32_t kModeStatic = 1;
    static constexpr int32_t kModeTwoShot = 2;
    static constexpr int32_t kModeOrbit = 3;
    static constexpr int32_t kModeFixed = 4;
    static constexpr int32_t kModeFollowObject = 11;
    static constexpr int32_t kModeGame = 12;
    static constexpr int32_t kModeEyeAt = 21;
    static constexpr int32_t kModeTargetAt = 22;
    /// The viewport flag that every command clears.
    static constexpr uint32_t kViewportCommandFlag = 0x8000;
    static constexpr float kNearPlaneFloor = 0.06f;
    static constexpr float kScriptedNearPlane = 0.05f;
    static constexpr float kFarPlane = 1000.0f;
    static constexpr float kReferenceViewAngle = 1.4835299f;
    static constexpr float kRightAngle = 1.5707964f;

    CameraMove_G();

    void Init() override;
    void Reinit() override;
    void Update(float dt) override;
    /// The engine camera's placement of view objects: nothing here.
    void PostUpdate(float) override {}
    /// Binds the game, then links the fog of the game's world (a plain world is taken as it is).
    void BindWorld(Handle_Z world) override;
    /// The fog link's frame for the viewport's camera node and world (run at the end of Update).
    void UpdateFogLink(float dt);

    /// Always true. Clears the command flag of every viewport, then applies the code (the set-up
    /// may be null for codes that do not read it).
    bool Command(int32_t code, const CameraSetup* setup);
    /// Refreshes the controls from the followed player's pad.
    void ReadControls();
    /// Re-initialises the scripted state for the current mode.
    void ResetForMode();
    /// The output stage: blends with the blend source, applies the overrides and the shake and
    /// writes the smoothed eye and target into the viewport's camera node and camera.
    void ApplyOutput(Handle_Z followed, float viewAngleIn, float viewDistance, float nearPlane, float roll);

    /// The scripted modes.
    void SetupScriptedMode();
    void UpdateScriptedCamera(float dt);
    void PlaceTwoShot(const Vec3f& a, const Vec3f& b, float sign, int32_t size);
    /// Mode 3's centre: A's point, or the midpoint of A and B with distance |A - B| + 3; nothing
    /// when A does not resolve.
    void GetOrbitCentre(Vec3f& centre, float& distance) const;

    /// The game camera's state back to its start (also sets the reset request).
    void ResetGameCameraState();

    /// Holds (the camera calls of cut-scenes): which 0 keeps the eye, 1 the target at its last
    /// output while held.
    void SetHold(int32_t which, bool held);
    /// The view last written becomes the blend source, then Camera_ResetBlend with the flag set:
    /// the output glides from it back to the live camera over two seconds.
    void StartBlendFromOutput();

    /// The viewport's camera node, its camera and its world; null when the chain breaks.
    Node_Z* ViewportCameraNode() const;
    Camera_Z* ViewportCamera() const;
    World_Z* ViewportWorld() const;

    /// The two-shot side axis that every camera shares.
    static Vec3f sharedSideAxis;

    Quat orbitOrientation;
    int32_t currentMode = kModeGame;
    int32_t requestedMode = 0;
    uint8_t requestPending = 0;
    CameraSetup setup;
    Vec3f outputTarget;
    Vec3f outputEye;
    Vec3f desiredEye;
    Vec3f smoothedEye;
    Vec3f desiredTarget;
    Vec3f smoothedTarget;
    uint8_t gameCameraResetRequest = 0;
    CameraControls controls;
    uint8_t cutOnModeChange = 0;
    float shakeTimer = -1.0f;
    float shakeAmplitude = 1.0f;
    uint8_t controlsLocked = 0;
    float viewDistanceOut = 10.0f;
    float viewDistanceIn = 10.0f;
    /// Scripted-mode state.
    Vec3f orbitAnchor;
    Vec3f orbitOffset;
    Vec3f orbitCentre;
    Vec3f rememberedB;
    Vec3f rememberedA;
    float orbitAngle = 0.0f;
    float sideSign = 1.0f;
    float eyeDamping = 1.0f;
    float targetDamping = 1.0f;
    float scriptedTime = 0.0f;
    float viewAngle = kRightAngle;
    Vec3f targetOverride;
    uint8_t targetOverrideOn = 0;
    Vec3f eyeOverride;
    uint8_t eyeOverrideOn = 0;
    /// The view the output blends from: eye, target, view angle, view distance, near plane.
    struct BlendSource {
        Vec3f eye;
        Vec3f target;
        float viewAngle = kRightAngle;
        float viewDistance = 10.0f;
        float nearPlane = kNearPlaneFloor;
    } blendSource;
    CameraBlendTimer blend;
    /// Game-camera state kept here: the chosen, effective, previous and override views.
    int32_t chosenView = 5;
    int32_t effectiveView = 5;
    int32_t previousView = 5;
    int32_t overrideView = 0;
    /// The near plane and view angle last written to the camera (what the camera tool prints).
    float writtenNear = kNearPlaneFloor;
    float writtenViewAngle = kRightAngle;
    /// The height fog kept around this camera's view.
    CameraFogLink fogLink;

private:
    void ClearScriptedState();
    void RequestMode(int32_t mode, const CameraSetup* with);
};

#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/CameraBlendTimer.h"
#include "engine/play/CameraEngineZone_Z.h"
#include "game/player/CameraFogLink.h"
#include "game/player/CameraSetup.h"
#include "game/player/GameCameraContext.h"
#include "game/player/GameCameraState.h"

#include <cstdint>

class Camera_Z;
class Node_Z;
class World_Z;
struct ControlRecord;

/// What the camera asks of the game module above it: which controller a player index uses, how
/// many input devices there are and the camera inversion options; for the game camera the
/// mission's state, the saved view, the camera-input lock, the mouse and the pause menu's preview.
/// The module installs it at start-up; without one no controller is found, the stick reads
/// nothing and the game camera sees no mission, no mouse and no preview. Main thread.
class CameraServices {
public:
    virtual ~CameraServices() = default;
    /// The controller of that player index; negative for none.
    virtual int32_t ControllerOf(int32_t playerIndex) = 0;
    virtual int32_t InputDeviceCount() = 0;
    virtual uint8_t HorizontalInversion() = 0;
    virtual int32_t VerticalInversion() = 0;
    /// The state of the game's mission status (4 the intro, 6 won, 7 lost); 0 without one.
    virtual int32_t MissionState() { return 0; }
    /// The view the game module keeps with the saved game; the view key stores the choice there.
    virtual int32_t SavedView() { return kViewChase; }
    virtual void SetSavedView(int32_t) {}
    /// While the module's camera-input lock holds, the stick and the view key read nothing.
    virtual bool CameraInputLocked() { return false; }
    /// The mouse sensitivity setting and the mouse's motion of the frame.
    virtual uint32_t MouseSensitivity() { return 0; }
    virtual void MouseMove(float& dx, float& dy) { dx = dy = 0.0f; }
    /// The local player's pause-menu preview while the menu shows one; null otherwise.
    virtual PausePreviewCamera* PausePreview() { return nullptr; }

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
/// and 12 that follows a vehicle; any other mode leaves the camera where it is) and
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

    /// The game camera (modes 11 and 12): one frame that follows the vehicle of the player whose
    /// mover the camera follows (mode 12) or the set-up's focus object (mode 11) and writes the
    /// view. The reset request snaps it; the set-up's snap byte is its jump flag.
    void UpdateGameCamera(float dt);
    /// The game camera's frame for the follow targets already in the context.
    void RunGameCameraFrame(GameCameraContext& context, float dt);
    /// Finds what the frame follows, settles the view in force and fills the context. Always true.
    bool SelectView(GameCameraContext& context, float dt, bool reset);
    /// A saved game was loaded: the chosen view becomes the game module's saved view (the camera
    /// services'); without services it stays.
    void RestoreChosenView();
    /// SelectView for the follow targets already in the context.
    void SettleView(GameCameraContext& context, float dt, bool reset);
    /// The followed mover, its node and the owning player (mode 12), or the focus object's
    /// player mover or vehicle (mode 11); the vehicle whose motion and parameters serve.
    void FindFollowTargets(GameCameraContext& context) const;
    /// The point the camera looks at, relative to the vehicle's origin.
    Vec3f ComputeLookAnchor(const GameCameraContext& context, float dt, bool reset);
    /// The eye offset from the anchor after the chase stages.
    Vec3f ComputeFollowOffset(GameCameraContext& context, const Vec3f& anchor, float dt, bool reset);
    /// The eye and target output from the desired eye and the anchor.
    void SmoothEyeAndTarget(const Vec3f& desiredEye, const Vec3f& anchor, float dt, bool reset);
    /// The chase stages; each takes the offset and returns the new one.
    Vec3f InitialFollowOffset(const GameCameraContext& context, const Vec3f& direction) const;
    Vec3f ApplyManualOrbit(const GameCameraContext& context, Vec3f v, float dt);
    Vec3f ApplySwingBehind(const GameCameraContext& context, Vec3f v, float dt);
    Vec3f ApplyDrag(const GameCameraContext& context, Vec3f v, float dt, bool reset);
    Vec3f ApplyHeadingFollow(const GameCameraContext& context, const Vec3f& v) const;
    Vec3f KeepDistance(const GameCameraContext& context, Vec3f v, float length, bool reset);
    Vec3f LimitElevation(const Vec3f& v) const;
    /// Sweeps the probe toward the desired eye out of large obstacles; the eye offset from the
    /// raised anchor comes back (unchanged when nothing pushed).
    Vec3f ResolveCollision(const GameCameraContext& context, const Vec3f& anchorRaised, const Vec3f& offset, float dt,
                           bool reset);
    Vec3f LimitLength(Vec3f v, float length);
    /// Rolls the view and shifts and pitches the anchor by the vehicle's accelerations.
    void ApplyAccelerationSway(GameCameraContext& context, const Vec3f& offset, float dt, Vec3f& anchor);
    void ApplyInsideSpring(GameCameraContext& context, float dt, bool reset);
    /// The view branch of the frame (eye, target, angle, roll, blur by view) and its views.
    void PlaceView(GameCameraContext& context, float dt, bool reset, Vec3f& eye, Vec3f& target, float& blur);
    /// View 8 by its timer; from 3 s on the chase eye stays and every frame snaps.
    void PlaceFlyIn(GameCameraContext& context, Vec3f& eye, float& blur);
    void PlaceWreckView(GameCameraContext& context, float dt, bool reset, Vec3f& eye, Vec3f& target);
    bool PlacePausePreview(GameCameraContext& context, float dt, Vec3f& eye, Vec3f& target);
    void ApplyChaseShake(const GameCameraContext& context, float dt, bool reset);
    /// The nodes of the followed movers (the context's and the local vehicle's) are shown again
    /// and back in their world's grid: what the camera follows is never left hidden.
    void ShowFollowedNodes(const GameCameraContext& context);
    /// The collision-linked objects of the followed movers take part in the frame.
    void CollideFollowedMovers(const GameCameraContext& context);
    /// The volume that lets an obstacle push the camera: the boxes and spheres of a mesh or a
    /// level-of-detail object (boxes scaled by the object's scale); 0 for other objects.
    static float ObstacleVolume(const Node_Z& node);
    /// Probe passes: at most this many per sub-step, and the sub-steps of a frame.
    static constexpr int32_t kProbePasses = 10;
    static constexpr int32_t kProbeSubSteps = 5;
    static constexpr int32_t kLookHistory = 5;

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
    /// The game camera's state.
    GameViewState gameView;
    ChaseState chase;
    CameraProbeState probe;
    SwayState sway;
    /// Probe passes run in the last frame (what the benchmark and the camera tool show).
    int32_t probePassesRun = 0;

private:
    void ClearScriptedState();
    /// The ground height under a point relative to the vehicle's origin, less the offset's height.
    float GroundBelow(const GameCameraContext& context, const Vec3f& point, bool generated) const;
    void RequestMode(int32_t mode, const CameraSetup* with);
};

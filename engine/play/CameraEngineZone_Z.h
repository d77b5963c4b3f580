#pragma once

#include "engine/kernel/Vec3f.h"
#include "engine/play/CameraEngine_Z.h"

#include <cstdint>

struct CameraZoneHit;
class World_Z;

/// The engine's camera manipulator for worlds with camera zones: every frame it places the camera
/// node of one viewport from the camera records of the zone under its target and smooths the
/// result; a zone change glides the camera over five seconds. Created by the class manager by
/// name; joins update group 12. Main thread; dt in seconds.
class CameraEngineZone_Z : public CameraEngine_Z {
public:
    /// Messages of OnMessage.
    static constexpr int32_t kMsgStartCapture0 = 81;
    static constexpr int32_t kMsgEndCapture = 84;
    static constexpr int32_t kMsgCaptureParam0 = 85;
    static constexpr int32_t kMsgClearLookPoint = 88;
    static constexpr float kTransitionSeconds = 5.0f;

    /// Joins the idle list in group 12, sets the capture tools up and resets the smoothing.
    void Init() override;
    /// Makes the target enter its zone again and resets the smoothing.
    void Reinit() override;
    void Update(float dt) override;
    void OnMessage(int32_t message, float value) override;

    /// The camera records under the point in the world's zones (only zone zoneIndex when it is 0 or
    /// more); true when found.
    static bool FindZoneHit(const World_Z& world, const Vec3f& point, CameraZoneHit& hit, int32_t zoneIndex);

    int32_t zoneIndex = -1;
    /// The smoothed look-at point.
    Vec3f lookPoint;
    uint8_t transition = 0;
    float transitionTime = 0.0f;
    /// The damping factor of the transition being blended in.
    float transitionFactor = 8.0f;
    /// The smoothed point on the target that the placement follows.
    Vec3f anchorPoint{0.0f, 1.0f, 1.0f};
    /// The smoothed zone offset.
    Vec3f offsetPoint;
    /// The next update takes its points without smoothing.
    uint8_t firstUpdate = 1;
    /// The capture tools' state.
    float captureTime = 0.0f;
    float captureParams[3] = {1.0f, 250.0f, 60.0f};
    int32_t captureMode = 0;

private:
    void ResetSmoothing();
    /// With no live target: the zone placement at the origin, written straight into the camera.
    void PlaceWithoutTarget(World_Z& world, Node_Z& cameraNode, Camera_Z& camera, float dt);
};

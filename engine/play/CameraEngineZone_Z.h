#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/play/CameraEngine_Z.h"

#include <cstdint>
#include <memory>

class Bitmap_Z;
class CameraZone_Z;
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
    /// Capture modes: the frame-rate map, then the two placement maps.
    static constexpr int32_t kCaptureFrameRate = 1;
    static constexpr int32_t kCaptureText = 2;
    /// The legend: colour i marks the frame-rate band i (0 fastest) or, in the other modes, a
    /// placeable position (0).
    static constexpr int kLegendColours = 10;
    static constexpr int32_t kCaptureFramesPerSample = 3;
    /// The largest half-size of a map in pixels.
    static constexpr int32_t kMaxCaptureHalfSize = 2048;

    /// A segment tested against a zone's border and the nearest border edge it crosses.
    struct EdgeHit {
        Vec3f from;
        Vec3f to;
        int32_t edge = -1;
        /// Where along the segment (0 to 1) the edge was crossed.
        float fraction = 1.0f;
        /// The crossed edge's unit direction from its first point to its second.
        Vec3f direction;
    };

    CameraEngineZone_Z();
    /// Ends a running capture, writing its map.
    ~CameraEngineZone_Z() override;

    /// Joins the idle list in group 12, sets the capture tools up and resets the smoothing.
    void Init() override;
    /// Makes the target enter its zone again and resets the smoothing.
    void Reinit() override;
    void Update(float dt) override;
    void OnMessage(int32_t message, float value) override;

    /// The capture of a map of the camera zone under the camera: no capture, no map, no zone, mode
    /// 0, 3 frames per sample, step 1, whole-number setting 250, reference rate 60.
    void InitCapture() override;
    /// Ignored while capturing. 0: the step (above 0.000001); 1: the whole-number setting
    /// (truncated); 2: the reference rate; 0 is ignored for 1 and 2.
    void SetCaptureParam(int32_t index, float value) override;
    /// Starts a capture unless one runs; only the frame-rate mode samples over several frames (3).
    void StartCapture(int32_t mode) override;
    /// One frame of the sweep: the map on the first frame, then a position chosen, waited on and
    /// painted; ends the capture when the sweep is over or no zone is under the camera.
    void CaptureUpdate(float dt) override;
    /// Writes the map as "CAMFRAME_", "CAMTEXT_" or "CAMPATCH_" plus the zone's name and ".TGA" in
    /// the output folder when there is a map and the zone still exists (a name with a separator
    /// or ".." is refused with a log line), then leaves no capture, map or zone.
    void EndCapture() override;

    /// Starts a segment test from one point to another.
    static void InitEdgeHit(EdgeHit& hit, const Vec3f& from, const Vec3f& to);
    /// Tests the segment in the ground plane against the zone's border edges (walked by a single
    /// polygon and not a portal) and keeps the nearest crossing; true when one was found.
    static bool CollideSegment(const CameraZone_Z& zone, EdgeHit& hit);
    /// The ground of the zone below the position: its height becomes the position's; false when
    /// no polygon of the zone lies under it.
    static bool FindGroundBelow(const CameraZone_Z& zone, Vec3f& position);
    /// The legend colour i (0 to 9).
    static void GetLegendColour(int32_t index, float (&rgba)[4]);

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
    /// The capture's state. captureTime: seconds since the start; after the end, the seconds
    /// left past captureHours and captureMinutes.
    float captureTime = 0.0f;
    /// Step, whole-number setting, reference rate.
    float captureParams[3] = {1.0f, 250.0f, 60.0f};
    int32_t captureMode = 0;
    int32_t framesPerSample = 3;
    std::unique_ptr<Bitmap_Z> captureMap;
    Handle_Z captureZone;
    /// Centre x, y, z and half-size of the mapped area, whole units.
    float captureArea[4] = {};
    float sweepX = 0.0f;
    float sweepY = 0.0f;
    /// 0: a position is to be chosen; then the frames spent at it.
    int32_t sampleState = 0;
    /// Seconds at the current position from its second frame on.
    float sampleTime = 0.0f;
    Vec3f testPosition;
    int32_t captureHours = 0;
    int32_t captureMinutes = 0;

private:
    void ResetSmoothing();
    /// With no live target: the zone placement at the origin, written straight into the camera.
    void PlaceWithoutTarget(World_Z& world, Node_Z& cameraNode, Camera_Z& camera, float dt);
    /// The capture's first frame: the area of the zone under the camera, the white map with the
    /// zone and the legend; false when there is no zone or the map cannot be made.
    bool BeginCaptureMap();
    /// Advances the sweep to the next position the camera can take and places the camera there;
    /// false when the sweep is over.
    bool ChooseCapturePosition();
    /// Paints the current position's pixel when it is still white.
    void PaintCaptureSample();
    /// Puts the viewport's camera at the position turned to the heading and restarts the smoothing.
    void PlaceCaptureCamera(const Vec3f& position, float heading);
    /// The world and camera node of the viewport, or null.
    World_Z* GetViewportWorld(Node_Z*& cameraNode) const;
};

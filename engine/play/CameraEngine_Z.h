#pragma once

#include "engine/agents/CameraEngineLink.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

class Camera_Z;
class Node_Z;

/// The base of the engine's camera manipulators: it moves the camera node of one renderer
/// viewport after a target. Its added operations are empty here; after each placement it puts the
/// particle agents that follow the camera in front of it. Created by the class manager; main
/// thread; dt in seconds.
class CameraEngine_Z : public Manipulator_Z, public CameraEngineLink {
public:
    /// Height added above the point in front of the camera where its particle agents go.
    static constexpr float kParticleRise = 2.0f;
    /// Distance past the near plane of that point.
    static constexpr float kParticleDepth = 3.0f;

    CameraEngine_Z();
    /// Ends a running capture first.
    ~CameraEngine_Z() override;
    void Update(float dt) override;
    /// Marks the target and the capture object.
    bool Mark() override;
    /// Recomputes the projection of its viewport's camera.
    void Activated() override;

    virtual void OnMessage(int32_t message, float value);
    virtual void Hook();
    /// Places the camera's particle agents in front of the camera.
    virtual void PostUpdate(float dt);
    virtual void InitCapture();
    virtual void CaptureUpdate(float dt);
    virtual void EndCapture();
    virtual void SetCaptureParam(int32_t index, float value);
    virtual void StartCapture(int32_t mode);

    /// Where particle agents following a camera node go and how they turn: false when the camera
    /// stands on that point.
    static bool ComputeParticlePlacement(const Node_Z& cameraNode, const Camera_Z& camera, Vec3f& position,
                                         Quat& rotation);

    // What its camera agent asks of it.
    int32_t GetViewportIndex() const override { return viewportIndex; }
    void SetViewportIndex(int32_t index) override { viewportIndex = index; }
    void SetFollowedObject(Handle_Z object) override { targetHandle = object; }
    void BindWorld(Handle_Z world) override { boundWorld = world; }
    void TakeVector(const Vec3f& vector, float value) override
    {
        takenVector = vector;
        takenValue = value;
    }

    /// The renderer viewport whose camera node it moves; -1 for none.
    int32_t viewportIndex = -1;
    /// The game its camera agent entered.
    Handle_Z boundWorld;
    Vec3f takenVector;
    float takenValue = 0.0f;
    /// The followed mover.
    Handle_Z targetHandle;
    /// The capture tools' object.
    Handle_Z captureHandle;
    uint8_t capturing = 0;
};

#pragma once

#include "engine/kernel/SoundSceneLink.h"

class Node_Z;
class Viewport_Z;

/// The scene side of the sound manager's link: emitters are scene nodes (their sound distances in
/// the node's two user floats), listeners are the cameras of the renderer's viewports, listener
/// zones are polygons of each viewport's zone object, occlusion is a way through an occluder's
/// portals, agents are told through their message queue and the debug listing is drawn with the
/// renderer's strings. Holds nothing; reads the global renderer and matrix pool. Main thread.
class SoundSceneSide : public SoundSceneLink {
public:
    /// Viewport flag: the viewport is switched off and hears nothing.
    static constexpr uint32_t kViewportDisabled = 0x400000;

    bool FindEmitter(Handle_Z node, const BaseObject_Z* subObject, SoundEmitterPlace& out) override;
    int ViewportCount() override;
    bool FindListener(int viewport, SoundListener& out) override;
    int32_t FindListenerZone(int viewport) override;
    bool IsOccluded(int viewport, int32_t listenerZone, const Vec3f& position) override;
    void NotifyAgent(Handle_Z agent, uint32_t word) override;
    bool DescribeNode(Handle_Z node, char* out, int outSize) override;
    void DrawDebugText(float x, float y, float scale, const float colour[3], const char* text) override;

private:
    /// The viewport when it exists and is not switched off, else null.
    static const Viewport_Z* ActiveViewport(int viewport);
    /// The viewport's camera node, null when it does not resolve.
    static const Node_Z* CameraNode(const Viewport_Z& viewport);
};

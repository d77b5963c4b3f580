#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Mat4x4.h"

#include <cstdint>

class BaseObject_Z;

/// Where a sound's emitting node stands, as the scene knows it.
struct SoundEmitterPlace {
    int32_t worldNumber = -1;     ///< negative: the node is in no world
    float startDistance = 0.0f;   ///< the node's full-volume distance (0 with 0 end: defaults)
    float endDistance = 0.0f;
    Mat4x4 world = Mat4x4::Identity();
    bool hasSubObject = false;
    Vec3f subObjectLocal;         ///< the sub-object's local translation
};

/// One viewport's listener: its camera.
struct SoundListener {
    int32_t worldNumber = -1;
    Mat4x4 view = Mat4x4::Identity(); ///< world to camera space, current matrix buffer
    Vec3f position;                   ///< camera world position
};

/// The sound manager's view of the scene, renderer and agents, which sit above the kernel: the
/// scene side implements it and puts it in SoundManager_Z::SetSceneLink at start-up. Without a
/// link no node resolves, so every sound plays unplaced at full category volume. Main thread.
class SoundSceneLink {
public:
    virtual ~SoundSceneLink();
    /// False when the node handle does not resolve to a live node.
    virtual bool FindEmitter(Handle_Z node, const BaseObject_Z* subObject, SoundEmitterPlace& out) = 0;
    /// The renderer's viewport count.
    virtual int ViewportCount() = 0;
    /// False when the viewport is disabled or its camera does not resolve.
    virtual bool FindListener(int viewport, SoundListener& out) = 0;
    /// The zone of the viewport camera in the viewport's zone object, -1 when it has none.
    virtual int32_t FindListenerZone(int viewport) = 0;
    /// True when the scene hides position from the listener zone of viewport.
    virtual bool IsOccluded(int viewport, int32_t listenerZone, const Vec3f& position) = 0;
    /// Posts word to a live agent; nothing for a dead handle.
    virtual void NotifyAgent(Handle_Z agent, uint32_t word) = 0;
    /// Writes the decimal identifier word of the node's object into out; false when dead.
    virtual bool DescribeNode(Handle_Z node, char* out, int outSize) = 0;
    /// The renderer's debug text at (x, y), colour components from 0 to 1.
    virtual void DrawDebugText(float x, float y, float scale, const float colour[3], const char* text) = 0;
};

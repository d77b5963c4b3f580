#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// What a camera agent asks of its camera engine, the manipulator that moves its view: the
/// engines derive from this (they sit above the agents). Main thread.
class CameraEngineLink {
public:
    /// The renderer viewport the engine moves the camera of; -1 for none.
    virtual int32_t GetViewportIndex() const = 0;
    virtual void SetViewportIndex(int32_t index) = 0;
    /// The object the engine follows.
    virtual void SetFollowedObject(Handle_Z object) = 0;
    /// The engine's world binding: the game (and its world) it moves the camera in.
    virtual void BindWorld(Handle_Z world) = 0;
    /// A vector and a value that the camera agent passes on (what they mean is the engine's).
    virtual void TakeVector(const Vec3f& vector, float value) = 0;

protected:
    ~CameraEngineLink() = default;
};

#pragma once

#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>

/// A material animation: key tracks played over time onto a target material. This form holds what
/// the material manager and the system data use (target, flag byte, time, length); the tracks and
/// their stored payload come with the animation resources. Owned by the class manager; main
/// thread; times in seconds.
class MaterialAnim_Z : public ResourceObject_Z {
public:
    static constexpr uint8_t kFlagStart = 0x01;
    static constexpr uint8_t kFlagLoop = 0x08;
    static constexpr uint8_t kFlagManual = 0x10;
    static constexpr uint8_t kFlagPlaying = 0x40;

    /// Registers with the material manager.
    void PostLink() override;
    /// Marks itself and, when newly marked, its target.
    bool Mark() override;

    /// Applies the tracks at a time to the target; no tracks in this form.
    virtual void Evaluate(float atTime);

    Handle_Z target;
    uint8_t flags = 0;
    float time = 0.0f;
    float length = 0.0f;
};

/// Advances a playing animation by dt (wrapping when it loops, else stopping at its length) and
/// evaluates it.
void AdvanceMaterialAnim(MaterialAnim_Z& animation, float dt);

#pragma once

#include <cstdint>

/// The input service's base: the generic manager that the kernel puts in gData.inputManager when
/// the platform gave none; it has no devices. Lives from start-up to shutdown. Main thread; dt in
/// seconds.
class InputPlatForm_Z {
public:
    InputPlatForm_Z() = default;
    virtual ~InputPlatForm_Z();
    InputPlatForm_Z(const InputPlatForm_Z&) = delete;
    InputPlatForm_Z& operator=(const InputPlatForm_Z&) = delete;

    /// False ends start-up with this manager's fatal message.
    virtual bool Init();
    virtual void Shutdown();
    /// Once per frame.
    virtual void UpdateInput(float dt);
    /// Looks for a further game controller.
    virtual void AddDevice();

    /// Set by "Pause", cleared at the end of a pause; the update reads it.
    uint8_t pause = 0;
};

#pragma once

#include <cstdint>
#include <vector>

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

    /// Start-button codes of a device: "SwapStartButton" swaps one for the other.
    static constexpr uint8_t kStartButtonA = 2;
    static constexpr uint8_t kStartButtonB = 4;

    /// What the engine keeps of one game controller that the platform found.
    struct DeviceRecord {
        uint8_t startButton = kStartButtonA;
    };

    /// Set by "Pause", cleared at the end of a pause; the update reads it.
    uint8_t pause = 0;
    /// The game controllers found, filled by the platform's input manager.
    std::vector<DeviceRecord> devices;
};

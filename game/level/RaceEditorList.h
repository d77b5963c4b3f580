#pragma once

#include "worldgen/roads/RaceDesc.h"

#include <cstdint>

/// The races built with the race editor commands and by race recording: one list for the whole
/// run (reading a saved script back appends its races again) and the race being built, if any.
/// Kept by the game module; main thread.
class RaceEditorList {
public:
    /// The timer a closed race gets when it has no timer, checkpoint bonus or AI driver.
    static constexpr float kDefaultTimer = 1200.0f;
    /// The low byte of the state flags of a closed race.
    static constexpr uint32_t kClosedState = 0x1C;

    /// Appends a race with the defaults and makes it current; false when a race is current.
    bool Begin();
    /// Appends a race named name (cut to 31 characters) without making it current; its index.
    uint32_t Append(const char* name);
    /// The race being built; null outside "EMD_Begin" ... "EMD_End".
    RaceDesc* Current();
    /// Closes the current race (see CloseRace); nothing without one.
    void End();
    void Remove(uint32_t index);

    RaceDescArray races;
    int32_t current = -1;
};

/// A looped race whose end is not its start gets a last checkpoint at the end, and the end moves
/// onto the start; a race without timer, checkpoint bonus or AI driver gets the default timer;
/// the state flags' low byte becomes kClosedState.
void CloseRace(RaceDesc& race);

/// The rotation record of a yaw angle in degrees about the vertical axis: its rotation vector
/// (angle wrapped to at most pi) and 1.0.
RaceOrientation RotationFromYaw(float degrees);

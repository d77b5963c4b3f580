#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstdint>

/// One traffic vehicle that a hub declares ("AddHubTrafficVehicle"): the rectangle it drives in,
/// the vehicle it shows and the reward the player gets for touching it. Owned by its hub in the
/// career's hub list; declared here because the traffic below the career reads and marks it.
/// Main thread; world units.
struct HubElement {
    enum Reward : int32_t { kVistaPoint = 0, kVehicleLivery = 1, kChallenge = 2, kVehicle = 3, kNoReward = 4 };

    uint8_t caught = 0;
    uint8_t reported = 0;
    int32_t rewardType = kNoReward;
    /// x0, z0, x1, z1.
    float rect[4] = {};
    /// The vehicle the traffic vehicle shows, and the vehicle a kVehicle reward gives.
    NameKey_Z vehicleKey = 0;
    /// Red, green, blue, alpha from 0 to 1.
    float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    /// A race of the level that the command named; 0 none.
    NameKey_Z raceKey = 0;

    /// The colour as 0xAARRGGBB, each channel clamped to 0..1 and rounded.
    uint32_t PackedColour() const;
    /// The message kind that announces the reward: 10 vista point, 9 livery, 11 challenge,
    /// 8 vehicle; -1 for no reward.
    int32_t MessageKind() const;
};

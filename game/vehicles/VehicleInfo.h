#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// One vehicle of the catalogue: what the career remembers of it, what the catalogue commands set
/// and what a vehicle agent takes over when it is set up for it. Fields in record order; the
/// value of a new record is each field's initialiser. Owned by VehiclesDataMgr_G; main thread.
///
/// The vehicle code names some of these data otherwise; the accessors below give those names:
///
/// | vehicle code's name                 | field                                          |
/// |-------------------------------------|------------------------------------------------|
/// | `modelKey`                          | `meshKey`                                      |
/// | `category`                          | `vehicleClass`                                 |
/// | `kindValue`                         | `roadKind`                                     |
/// | `pilotAnimKind`                     | `subKind`                                      |
/// | `name`                              | `pictureName`                                  |
/// | physics, body, pilot node resources | `paramKeys` 0, 1, 2 (resolved at set-up)       |
/// | the three extra resources           | `paramKeys` 3, 4, 5 (resolved at set-up)       |
/// | `packedParams`                      | `packedParams` (owned bytes, never a pointer)  |
/// Unlocks the liveries of unlock kind "ALWAYS" that dress the vehicle of that mesh key, in every
/// hub; the career's hubs fill it (null: there are no hub liveries).
using AlwaysLiveryUnlock = void (*)(NameKey_Z meshKey);

struct VehicleInfo {
    static constexpr size_t kPictureChars = 32;
    static constexpr int32_t kRatingCount = 7;
    static constexpr int32_t kParamKeyCount = 6;
    static constexpr int32_t kMaxColours = 10;
    /// The road kind of a record that no AddVehicleInfo line set.
    static constexpr int32_t kRoadKindUnset = 3;
    /// The sub-kind of a record whose line named none that is known.
    static constexpr int32_t kSubKindUnset = -1;
    /// The liveries that the unlock operations reach: 0 to 4.
    static constexpr int32_t kLiveryCount = 5;

    uint8_t unlocked = 0;
    uint8_t owned = 0;
    NameKey_Z rewardRaceKey = 0;
    int8_t offlineLivery = -1;
    int8_t offlineColour = -1;
    int8_t onlineLivery = -1;
    int8_t onlineColour = -1;
    float usage = -1.0f;
    /// Speed, acceleration, grip, brake, reliability, asphalt, off-road.
    float ratings[kRatingCount] = {};
    NameKey_Z meshKey = 0;
    int32_t price = -1;
    /// 0 buggy, 1 bike, 2 muscle car, 3 quad, 4 SUV, 5 truck, 6 hydro, 7 dragster, -1 unknown.
    int32_t vehicleClass = -1;
    /// 0 off-road, 1 road, 2 all.
    int32_t roadKind = kRoadKindUnset;
    /// 0 buggy ... 10 truck: picks the pilot's reaction animations.
    int32_t subKind = kSubKindUnset;
    int32_t gpsProfile = -1;
    int32_t infoNumberA = -1;
    /// The vehicle's own name ("VEH_..."): its picture, and its object and livery libraries.
    char pictureName[kPictureChars] = {};
    int32_t labelTextId = -1;
    int32_t tier = -1;
    /// Names of the physics node, body node, pilot node and three further objects.
    NameKey_Z paramKeys[kParamKeyCount] = {};
    float colours[kMaxColours][3] = {};
    int32_t colourCount = 0;
    /// The parameter block, LZ-packed; empty until its EndOfVehiclePP.
    std::vector<uint8_t> packedParams;
    /// Bit i: livery i is unlocked, and released (offered to the player).
    uint8_t unlockedLiveries = 0;
    uint8_t releasedLiveries = 0;

    /// Nothing when flag is the unlocked byte already. A vehicle that becomes unlocked with a price
    /// of 0 or less and is not owned becomes owned with its "ALWAYS" liveries; one that becomes
    /// locked is no longer owned either.
    void SetUnlocked(bool flag, AlwaysLiveryUnlock alwaysLiveries);
    /// Nothing when flag is the owned byte already. Owning unlocks the vehicle and its "ALWAYS"
    /// liveries; clearing owned keeps unlocked.
    void SetOwned(bool flag, AlwaysLiveryUnlock alwaysLiveries);
    /// Usage below 0 (none yet) becomes amount; otherwise amount is added.
    void AddUsage(float amount) { usage = usage < 0.0f ? amount : usage + amount; }
    void SetUsage(float value) { usage = value; }
    float GetUsage() const { return usage; }
    /// Appends a palette colour from its word (R, G and B each followed by 0 to 255); with a full
    /// palette the last colour is replaced.
    void AddColour(const char* word);

    NameKey_Z ModelKey() const { return meshKey; }
    int32_t Category() const { return vehicleClass; }
    int32_t KindValue() const { return roadKind; }
    int32_t PilotAnimKind() const { return subKind; }
    const char* Name() const { return pictureName; }
    NameKey_Z PhysicsNodeKey() const { return paramKeys[0]; }
    NameKey_Z BodyNodeKey() const { return paramKeys[1]; }
    NameKey_Z PilotNodeKey() const { return paramKeys[2]; }
};

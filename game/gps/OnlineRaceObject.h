#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The replicated race object of an online race as the race code reads it: every member answers
/// false, its output untouched, until it has arrived. The network layer (net/, above the game)
/// stands behind it; the game module gives it. Main thread.
class OnlineRaceObject {
public:
    /// Byte members of the race object.
    enum Byte : int32_t { kLaps, kRaceMode, kScenario, kHour, kWeather, kStarted, kRaceIndex, kByteCount };

    virtual ~OnlineRaceObject() = default;
    /// Its network id.
    virtual uint32_t NetId() const = 0;
    /// The race's start time on the network clock (milliseconds).
    virtual bool StartStamp(uint64_t& milliseconds) const = 0;
    virtual bool StartPoint(Vec2f& out) const = 0;
    virtual bool CheckpointCount(int32_t& out) const = 0;
    /// Checkpoint point i; false past the replicated points too.
    virtual bool CheckpointPoint(int32_t i, Vec2f& out) const = 0;
    virtual bool ReadByte(Byte which, int32_t& out) const = 0;
    virtual bool GridIndex(int32_t& out) const = 0;
    /// The race object has sent its whole description.
    virtual bool DescriptionComplete() const { return false; }
};

/// The start point as (x, 0, z).
bool GetMissionObjectPoint(const OnlineRaceObject& race, Vec3f& out);
/// Checkpoint point i as (x, 0, z).
bool GetMissionObjectPointArray(const OnlineRaceObject& race, int32_t i, Vec3f& out);
/// The start point as (x, z).
bool GetMissionObjectPoint2D(const OnlineRaceObject& race, Vec2f& out);

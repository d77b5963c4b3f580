#pragma once

#include "engine/kernel/Time40_Z.h"
#include "net/ComObj_Z.h"

#include <cstdint>

/// A race being run online (type 4), in its least form: the members the race start and the
/// online race watch read, each replicated, each answering through Read only once it has
/// arrived. The networking wave adds the run's state and the ranking entries. Held by its world;
/// main thread.
class GameMissions_G : public ComObj_Z {
public:
    static constexpr uint8_t kType = 4;
    static constexpr int32_t kMostCheckpoints = 32;

    GameMissions_G();

    /// The member's value once it has arrived; false, out untouched, before.
    template <class T>
    bool Read(const T& member, T& out) const
    {
        if (!IsFieldSet(&member))
            return false;
        out = member;
        return true;
    }
    /// Stores a value and marks the member changed (the writing side, and tests).
    template <class T>
    void Write(T& member, const T& value)
    {
        member = value;
        MarkFieldChanged(&member);
    }
    /// Checkpoint point i once it has arrived.
    bool ReadCheckpoint(int32_t i, float& x, float& z) const;
    void WriteCheckpoint(int32_t i, float x, float z);

    Time40_Z startTime;
    float startPoint[2] = {};
    uint8_t checkpointCount = 0;
    uint8_t lapCount = 0;
    float checkpoints[kMostCheckpoints][2] = {};
    uint16_t raceIndex = 0;
    uint8_t scenario = 0;
    uint8_t subType = 0;
    uint8_t valueByte = 0;
    uint8_t hour = 0;
    uint8_t weather = 0;
    uint8_t raceState = 0;
    uint8_t rankChanged = 0;
    uint8_t started = 0;
    uint32_t gridIndex = 0;
};

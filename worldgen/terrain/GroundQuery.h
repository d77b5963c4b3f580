#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The memo record of one point's terrain and ground terms. A caller that asks several terms at
/// the same point passes one record to all of them: each term is computed on its first request,
/// stored in its field and marked in the memo word, and read back afterwards. A record holds no
/// position: it is valid for one point only, and a new point needs a new record (or memo 0).
/// Invariant: a bit is set only once its field holds the value for the record's point.
struct GroundQuery {
    static constexpr uint32_t kBaseValue = 0x1;
    static constexpr uint32_t kNormal = 0x2;
    static constexpr uint32_t kRockOutput = 0x4;
    static constexpr uint32_t kDuneOutput = 0x8;
    static constexpr uint32_t kTerrainMask = 0x10;
    static constexpr uint32_t kFormMarks = 0x3e0;   ///< the form stage's marks; they carry no float
    static constexpr uint32_t kDuneValue = 0x400;
    static constexpr uint32_t kDetailA = 0x800;
    static constexpr uint32_t kDetailB = 0x1000;
    static constexpr uint32_t kTerrainFactor = 0x2000;
    static constexpr uint32_t kDensityBase = 0x4000;
    static constexpr uint32_t kDensityNoise = 0x8000;
    static constexpr uint32_t kNoise16 = 0x10000;
    static constexpr uint32_t kMachine25 = 0x20000;
    static constexpr uint32_t kSpareA = 0x40000;
    static constexpr uint32_t kGrassValue = 0x80000;
    static constexpr uint32_t kNoise2 = 0x100000;
    static constexpr uint32_t kNoise1 = 0x200000;
    static constexpr uint32_t kPopulation = 0x400000;
    static constexpr uint32_t kSpareB = 0x800000;
    static constexpr uint32_t kOcclusionBase = 0x1000000;
    static constexpr uint32_t kIncinerated = 0x2000000;
    /// The Humidity layer (parameter-block machine 2), clamped to [0, 1]: the landscape's humidity
    /// rule and the query's humidity read it here.
    static constexpr uint32_t kHumidity = 0x4000000;
    static constexpr uint32_t kChalk = 0x8000000;
    static constexpr uint32_t kVolcano = 0x10000000;
    static constexpr uint32_t kClay = 0x20000000;
    static constexpr uint32_t kFieldD = 0x40000000;
    /// The cell noise field (machine 2, raw) of GenCell::EvalNoiseField. It reads the same machine
    /// as the humidity but unclamped, so it cannot share the humidity's bit: it takes the one bit
    /// that no landscape rule and no query term uses.
    static constexpr uint32_t kCellNoiseField = 0x80000000;
    static constexpr int kFormMarkCount = 5;

    Vec3f normal;              ///< unit normal of the base field
    float normalW = 0.0f;      ///< 0 when written by SampleBaseGroundNormal
    uint32_t memo = 0;
    float baseValue = 0.0f;
    float rockOutput = 0.0f;
    float duneOutput = 0.0f;
    float terrainMask = 0.0f;
    float duneValue = 0.0f;
    float detailA = 0.0f;
    float detailB = 0.0f;
    float terrainFactor = 0.0f;
    float densityBase = 0.0f;
    float densityNoise = 0.0f;
    float noise16 = 0.0f;
    float noise1 = 0.0f;
    float machine25 = 0.0f;
    float spareA = 0.0f;
    float grassValue = 0.0f;
    float noise2 = 0.0f;
    float population = 0.0f;
    float spareB = 0.0f;
    float occlusionBase = 0.0f;
    float incinerated = 0.0f;
    float humidity = 0.0f;
    float chalk = 0.0f;
    float volcano = 0.0f;
    float clay = 0.0f;
    float fieldD = 0.0f;
    float cellNoiseField = 0.0f;
    uint8_t formMarks[kFormMarkCount] = {};

    uint32_t TestMemo(uint32_t mask) const { return memo & mask; }

    /// Copies the normal in and sets its bit.
    void SetNormal(const Vec3f& value, float w)
    {
        normal = value;
        normalW = w;
        memo |= kNormal;
    }

    /// Stores value in field and sets bit.
    void Store(float& field, uint32_t bit, float value)
    {
        field = value;
        memo |= bit;
    }

    /// The field when bit is set; otherwise compute(), stored with the bit.
    template <class Compute>
    float Cached(float& field, uint32_t bit, Compute&& compute)
    {
        if (memo & bit)
            return field;
        Store(field, bit, compute());
        return field;
    }
};

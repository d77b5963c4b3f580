#pragma once

#include <atomic>
#include <cstdint>

/// Road type numbers that the store itself acts on (the road-type table numbers all 21).
constexpr uint8_t kRoadTypeGulch = 14;
constexpr uint8_t kRoadTypeHighway = 18;
constexpr uint8_t kRoadTypeCount = 21;

/// Bits of a road record's word C:
///   bits 0-19  end link (index of the next road in the ring at this road's end)
///   bit  20    start-link end flag, bit 21 end-link end flag (0 = that road's start, 1 = its end)
///   bits 22-29 the flag byte (below), bit 30 connected to the highway network
namespace roadflags {
constexpr uint32_t kLinkMask = 0xFFFFFu;
constexpr uint32_t kStartLinkEnd = 1u << 20;
constexpr uint32_t kEndLinkEnd = 1u << 21;
constexpr uint32_t kVisited = 1u << 22;          ///< kept for stored data; the queries mark privately
constexpr uint32_t kSurfacesBuilt = 1u << 23;    ///< written by the terrain forms' thread
constexpr uint32_t kOnMapRoute = 1u << 24;       ///< written by the map
constexpr uint32_t kHidden = 1u << 25;
constexpr uint32_t kNoForward = 1u << 26;        ///< travel in point order forbidden
constexpr uint32_t kNoBackward = 1u << 27;       ///< travel against point order forbidden
constexpr uint32_t kNoLoop = 1u << 28;
/// The road is closed (a road-blocking switch sets it): the GPS costs it as forbidden.
constexpr uint32_t kClosed = 1u << 29;
/// The same bit to the terrain forms: the road's points are carved as they are, unsmoothed.
constexpr uint32_t kPointsAsTheyAre = kNoLoop;
constexpr uint32_t kHighwayNetwork = 1u << 30;
constexpr uint32_t kFlagByteShift = 22;
constexpr uint32_t kFlagByte = 0xFFu << kFlagByteShift;
static_assert((kLinkMask & (kStartLinkEnd | kEndLinkEnd | kFlagByte | kHighwayNetwork)) == 0);
static_assert((kFlagByte & kHighwayNetwork) == 0);
} // namespace roadflags

/// One road of a road store: its box (int16, units of 2.0) and three packed words.
///   word A: bits 0-23 first-point index (signed 24-bit), bits 24-31 road type
///   word B: bits 0-19 start link, bits 20-31 point count (1 to 4095)
///   word C: see roadflags
/// Word C is shared with other threads (the terrain forms set bit 23, the map bit 24), so every
/// access to it after the record is published goes through the atomic helpers below.
struct RoadRecord {
    int16_t minX = 0;
    int16_t minZ = 0;
    int16_t maxX = 0;
    int16_t maxZ = 0;
    uint32_t wordA = 0;
    uint32_t wordB = 0;
    uint32_t wordC = 0;

    static constexpr uint32_t kMaxPoints = 4095;
    static constexpr int32_t kMaxRoads = 1 << 20;

    const int16_t* Box() const { return &minX; }
    int32_t FirstPoint() const { return static_cast<int32_t>(wordA << 8) >> 8; }
    uint8_t Type() const { return static_cast<uint8_t>(wordA >> 24); }
    int32_t Count() const { return static_cast<int32_t>(wordB >> 20); }
    int32_t StartLink() const { return static_cast<int32_t>(wordB & roadflags::kLinkMask); }

    void SetFirstPoint(int32_t first) { wordA = (wordA & 0xFF000000u) | (static_cast<uint32_t>(first) & 0xFFFFFFu); }
    void SetType(uint8_t type) { wordA = (wordA & 0xFFFFFFu) | (static_cast<uint32_t>(type) << 24); }
    void SetCount(int32_t count) { wordB = (wordB & 0xFFFFFu) | (static_cast<uint32_t>(count) << 20); }
    void SetStartLink(int32_t road) { wordB = (wordB & 0xFFF00000u) | (static_cast<uint32_t>(road) & roadflags::kLinkMask); }

    uint32_t LoadC() const
    {
        return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(wordC)).load(std::memory_order_relaxed);
    }
    void SetFlags(uint32_t mask) { std::atomic_ref<uint32_t>(wordC).fetch_or(mask, std::memory_order_relaxed); }
    void ClearFlags(uint32_t mask) { std::atomic_ref<uint32_t>(wordC).fetch_and(~mask, std::memory_order_relaxed); }
    /// Replaces the bits of mask with those of value, leaving the others to their writers.
    void UpdateC(uint32_t mask, uint32_t value)
    {
        std::atomic_ref<uint32_t> c(wordC);
        uint32_t old = c.load(std::memory_order_relaxed);
        while (!c.compare_exchange_weak(old, (old & ~mask) | (value & mask), std::memory_order_relaxed)) {
        }
    }
    bool HasFlags(uint32_t mask) const { return (LoadC() & mask) != 0; }
    int32_t EndLink() const { return static_cast<int32_t>(LoadC() & roadflags::kLinkMask); }
};

static_assert(sizeof(RoadRecord) == 20);

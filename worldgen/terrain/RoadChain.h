#pragma once

#include "engine/maths/Vec2f.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

class AGW_TerraRoad;
class StockRoads;
struct RoadTypeParams;

/// A growable array whose first kInline elements live inside the record: the usual chain stays
/// off the heap; a longer one moves to a heap block (kept until Release or the record ends).
template <class T, int32_t kInline>
class ChainBuffer {
public:
    int32_t Size() const { return size; }
    bool OnHeap() const { return onHeap; }
    T* Data() { return onHeap ? heap.data() : inlineData.data(); }
    const T* Data() const { return onHeap ? heap.data() : inlineData.data(); }
    T& operator[](int32_t i) { return Data()[i]; }
    const T& operator[](int32_t i) const { return Data()[i]; }
    /// Keeps the first min(n, Size()) elements.
    void Resize(int32_t n)
    {
        if (n > kInline && !onHeap) {
            heap.assign(inlineData.begin(), inlineData.begin() + size);
            onHeap = true;
        }
        if (onHeap)
            heap.resize(static_cast<size_t>(std::max(n, 0)));
        size = std::max(n, 0);
    }
    void Push(const T& value)
    {
        Resize(size + 1);
        Data()[size - 1] = value;
    }
    void Release()
    {
        std::vector<T>().swap(heap);
        onHeap = false;
        size = 0;
    }

private:
    std::array<T, kInline> inlineData{};
    std::vector<T> heap;
    int32_t size = 0;
    bool onHeap = false;
};

/// One road followed through its junctions into neighbouring roads of the same class, so that
/// its centre line and heights run on smoothly across the junctions: the roads in chain order
/// with their direction, the chain's centre line, the terrain heights along it and the smoothed
/// heights of the road being built (the current one). Built on the stack for one road.
struct RoadChain {
    static constexpr int32_t kMaxEntries = 256;
    /// The walk through junctions stops after this many roads each way.
    static constexpr int32_t kMaxRoadsEachWay = 20;
    static constexpr int32_t kInlinePoints = 512;
    static constexpr uint32_t kRoadMask = 0xFFFFFFu;

    RoadChain(AGW_TerraRoad& owner, const StockRoads& store) : form(&owner), roads(&store) {}

    /// The entry goes at count.
    void Append(int32_t road, bool reversed);
    /// Appended in the chain's direction and made current.
    void AppendCurrent(int32_t road);
    /// Every entry moves up by one; current still names the same road.
    void Prepend(int32_t road, bool reversed);
    int32_t RoadAt(int32_t i) const { return static_cast<int32_t>(entries[static_cast<size_t>(i)] & kRoadMask); }
    /// The road runs against the chain (its end first).
    bool ReversedAt(int32_t i) const { return (entries[static_cast<size_t>(i)] >> 24) == 0; }

    std::array<uint32_t, kMaxEntries> entries{};
    int32_t count = 0;
    int32_t current = 0;
    ChainBuffer<Vec2f, kInlinePoints> points;
    ChainBuffer<float, kInlinePoints> heights;
    ChainBuffer<float, kInlinePoints> profile;
    AGW_TerraRoad* form;
    const StockRoads* roads;
    /// The current road's first and last point in points.
    int32_t first = 0;
    int32_t last = 0;
    float smoothing = 0.0f;
    float pieceLength = 0.0f;
    float totalLength = 0.0f;
    float startArc = 0.0f;
    float endArc = 0.0f;
};

/// Two roads that continue each other through a junction ring, with the end of each at the ring.
struct JunctionPair {
    int32_t roadA = -1;
    int32_t endA = 0;
    int32_t roadB = -1;
    int32_t endB = 0;
    bool Found() const { return roadA >= 0; }
};

/// At the ring of road's end (its first 16 roads): among roads with real surfaces whose points are
/// not used as they are, those of the highest positive junction priority; two of them continue
/// each other, and among more the two most opposite in direction do. None when fewer than two.
JunctionPair JunctionContinuation(const StockRoads& roads, int32_t road, int32_t end);
/// Follows the chain's single road backwards, then forwards, through the continuations until
/// maxLength is added or kMaxRoadsEachWay roads each way (stopping at a loop back to it).
void ExtendChain(RoadChain& chain, float maxLength);
/// The points of every road in chain order, each junction point once; marks first and last.
void DecodeChainPoints(RoadChain& chain);
/// Drops the current road's points that lie within min(1, tolerance x span) of the line between
/// their kept neighbours (or whose successor lies within 10 units of the last kept point); the
/// other roads' points stay. Returns the number dropped.
int32_t SimplifyChainLine(RoadChain& chain, float tolerance);
/// Simplifies the current road's points, densifies, smooths and simplifies again.
void SmoothChainLine(RoadChain& chain);
/// totalLength, startArc, endArc and pieceLength from the points.
void ChainArcLengths(RoadChain& chain);
/// The largest junction radius among the first 16 roads of the ring at road's end.
float JunctionRadiusAt(const StockRoads& roads, int32_t road, int32_t end);

/// Terrain heights along the chain, then BlendJunctionHeights, SmoothChainProfile, AddWaves and
/// AddBumps: chain.profile holds the current road's heights, one per profile step from startArc.
void SampleChainHeights(RoadChain& chain, const RoadTypeParams& type);
/// The mean bare terrain height near the ring of road's end along its two continuing roads;
/// false when there is no pair there.
bool JunctionHeight(RoadChain& chain, int32_t road, int32_t end, float& height);
void BlendJunctionHeights(RoadChain& chain, const RoadTypeParams& type);
void SmoothChainProfile(RoadChain& chain, const RoadTypeParams& type);
void AddWaves(RoadChain& chain, const RoadTypeParams& type);
void AddBumps(RoadChain& chain, const RoadTypeParams& type);
/// The ease of the carving: -1..1 onto 0..1, flat at both ends.
float RoadEase(float x);

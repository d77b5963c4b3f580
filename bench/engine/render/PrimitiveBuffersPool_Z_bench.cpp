#include "engine/render/PrimitiveBuffersPool_Z.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// The pool as it was before the free-range tree: per buffer, sorted maps of free and used
// ranges, a best fit by scanning every free range. Kept here as the yardstick.
class MapPool {
public:
    void AddBuffer(void* buffer, uint32_t size) { buffers.push_back({buffer, {{0u, size}}, {}}); }

    bool Take(uint32_t size, void*& buffer, uint32_t& offset)
    {
        Buffer* bestBuffer = nullptr;
        std::map<uint32_t, uint32_t>::iterator best;
        for (Buffer& b : buffers)
            for (auto it = b.freeRanges.begin(); it != b.freeRanges.end(); ++it)
                if (it->second >= size && (bestBuffer == nullptr || it->second < best->second)) {
                    bestBuffer = &b;
                    best = it;
                }
        if (bestBuffer == nullptr)
            return false;
        offset = best->first;
        const uint32_t rest = best->second - size;
        bestBuffer->freeRanges.erase(best);
        if (rest > 0)
            bestBuffer->freeRanges.emplace(offset + size, rest);
        bestBuffer->usedRanges.emplace(offset, size);
        buffer = bestBuffer->buffer;
        return true;
    }

    bool Release(const void* buffer, uint32_t offset)
    {
        for (Buffer& b : buffers) {
            if (b.buffer != buffer)
                continue;
            auto used = b.usedRanges.find(offset);
            if (used == b.usedRanges.end())
                return false;
            uint32_t start = used->first;
            uint32_t length = used->second;
            b.usedRanges.erase(used);
            auto next = b.freeRanges.lower_bound(start);
            if (next != b.freeRanges.end() && next->first == start + length) {
                length += next->second;
                next = b.freeRanges.erase(next);
            }
            if (next != b.freeRanges.begin()) {
                auto previous = std::prev(next);
                if (previous->first + previous->second == start) {
                    start = previous->first;
                    length += previous->second;
                    b.freeRanges.erase(previous);
                }
            }
            b.freeRanges.emplace(start, length);
            return true;
        }
        return false;
    }

private:
    struct Buffer {
        void* buffer;
        std::map<uint32_t, uint32_t> freeRanges;
        std::map<uint32_t, uint32_t> usedRanges;
    };
    std::vector<Buffer> buffers;
};

struct TreePool {
    PrimitiveBuffersPool_Z pool;
    void AddBuffer(void* buffer, uint32_t size) { pool.AddBuffer(34, buffer, size); }
    bool Take(uint32_t size, void*& buffer, uint32_t& offset) { return pool.Take(34, size, buffer, offset); }
    bool Release(const void* buffer, uint32_t offset) { return pool.Release(buffer, offset); }
};

constexpr int kBuffers = 16;
constexpr uint32_t kBufferBytes = 524288;
char devices[kBuffers];

// Mesh-sized requests: 64 bytes to 8 KB, multiples of 32.
std::vector<uint32_t> RequestSizes(size_t n)
{
    std::mt19937 random(11);
    std::vector<uint32_t> sizes(n);
    for (uint32_t& size : sizes)
        size = 32u * (2u + random() % 255u);
    return sizes;
}

// Level loadings one after the other: 1,500 meshes take their ranges, then all are given back.
// The pool lives on, as the engine's does, so that after the first loading none of its storage
// is asked of the heap again.
template <class Pool>
void BM_LoadingBurst(benchmark::State& state)
{
    const std::vector<uint32_t> sizes = RequestSizes(1500);
    std::vector<std::pair<void*, uint32_t>> out(sizes.size());
    Pool pool;
    for (int i = 0; i < kBuffers; ++i)
        pool.AddBuffer(&devices[i], kBufferBytes);
    for (auto _ : state) {
        for (size_t i = 0; i < sizes.size(); ++i)
            pool.Take(sizes[i], out[i].first, out[i].second);
        for (const auto& [buffer, offset] : out)
            pool.Release(buffer, offset);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sizes.size()));
}

// Steady traffic: 1,500 ranges out, each step gives one back and takes another of a new size.
template <class Pool>
void BM_SteadyChurn(benchmark::State& state)
{
    const std::vector<uint32_t> sizes = RequestSizes(4096);
    Pool pool;
    for (int i = 0; i < kBuffers; ++i)
        pool.AddBuffer(&devices[i], kBufferBytes);
    std::vector<std::pair<void*, uint32_t>> out(1500);
    for (size_t i = 0; i < out.size(); ++i)
        pool.Take(sizes[i], out[i].first, out[i].second);
    size_t step = 0;
    for (auto _ : state) {
        auto& slot = out[(step * 7919) % out.size()];
        pool.Release(slot.first, slot.second);
        pool.Take(sizes[step % sizes.size()], slot.first, slot.second);
        ++step;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_LoadingBurst<TreePool>);
BENCHMARK(BM_LoadingBurst<MapPool>);
BENCHMARK(BM_SteadyChurn<TreePool>);
BENCHMARK(BM_SteadyChurn<MapPool>);

} // namespace

#include "engine/render/PrimitiveBuffersPool_Z.h"

#include <algorithm>

PrimitiveBuffersPool_Z::~PrimitiveBuffersPool_Z() = default;

PrimitiveBuffersPool_Z::PoolClass* PrimitiveBuffersPool_Z::FindClass(int32_t poolClass, bool create)
{
    auto it = std::lower_bound(classes.begin(), classes.end(), poolClass,
                               [](const PoolClass& c, int32_t key) { return c.key < key; });
    if (it != classes.end() && it->key == poolClass)
        return &*it;
    if (!create)
        return nullptr;
    PoolClass added;
    added.key = poolClass;
    return &*classes.insert(it, std::move(added));
}

bool PrimitiveBuffersPool_Z::Take(int32_t poolClass, uint32_t size, void*& buffer, uint32_t& offset)
{
    PoolClass* found = FindClass(poolClass, false);
    if (!found || size == 0)
        return false;
    Buffer* bestBuffer = nullptr;
    std::map<uint32_t, uint32_t>::iterator best;
    for (Buffer& b : found->buffers) {
        for (auto it = b.freeRanges.begin(); it != b.freeRanges.end(); ++it) {
            if (it->second >= size && (!bestBuffer || it->second < best->second)) {
                bestBuffer = &b;
                best = it;
            }
        }
    }
    if (!bestBuffer)
        return false;
    const uint32_t rangeOffset = best->first;
    const uint32_t rest = best->second - size;
    bestBuffer->freeRanges.erase(best);
    if (rest > 0)
        bestBuffer->freeRanges.emplace(rangeOffset + size, rest);
    bestBuffer->usedRanges.emplace(rangeOffset, size);
    buffer = bestBuffer->buffer;
    offset = rangeOffset;
    return true;
}

uint32_t PrimitiveBuffersPool_Z::GetDefaultSize(int32_t poolClass, bool create)
{
    const PoolClass* found = FindClass(poolClass, create);
    return found ? found->defaultSize : 0;
}

void PrimitiveBuffersPool_Z::AddBuffer(int32_t poolClass, void* buffer, uint32_t size)
{
    PoolClass& target = *FindClass(poolClass, true);
    Buffer added;
    added.buffer = buffer;
    added.size = size;
    if (size > 0)
        added.freeRanges.emplace(0u, size);
    target.buffers.push_back(std::move(added));
    const uint64_t grown = static_cast<uint64_t>(size) * 3u / 2u;
    target.defaultSize = static_cast<uint32_t>(std::min<uint64_t>(grown, kLargestDefaultSize));
}

bool PrimitiveBuffersPool_Z::Release(const void* buffer, uint32_t offset)
{
    for (PoolClass& c : classes) {
        for (Buffer& b : c.buffers) {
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
    }
    return false;
}

bool PrimitiveBuffersPool_Z::TakeIdleBuffer(void*& buffer, uint32_t& size)
{
    for (PoolClass& c : classes) {
        for (auto it = c.buffers.begin(); it != c.buffers.end(); ++it) {
            if (!it->usedRanges.empty())
                continue;
            buffer = it->buffer;
            size = it->size;
            c.buffers.erase(it);
            return true;
        }
    }
    return false;
}

uint32_t PrimitiveBuffersPool_Z::GetBufferCount() const
{
    uint32_t count = 0;
    for (const PoolClass& c : classes)
        count += static_cast<uint32_t>(c.buffers.size());
    return count;
}

uint32_t PrimitiveBuffersPool_Z::GetUsedRangeCount() const
{
    uint32_t count = 0;
    for (const PoolClass& c : classes)
        for (const Buffer& b : c.buffers)
            count += static_cast<uint32_t>(b.usedRanges.size());
    return count;
}

#include "engine/world/GraphLevel_Z.h"

#include "engine/kernel/EngineCheck.h"

#include <cstring>

GraphLevel_Z::~GraphLevel_Z() = default;

void GraphLevel_Z::AllocateRecords(uint32_t count)
{
    records = count > 0 ? std::make_unique<uint8_t[]>(static_cast<size_t>(count) * kRecordBytes) : nullptr;
    recordCount = count;
}

// Records are packed: words are read byte by byte, little-endian as the loader stores them.
uint32_t GraphLevel_Z::ReadWord(uint32_t index, uint32_t at) const
{
    ENGINE_CHECK(index < recordCount, "graph record index past the count");
    const uint8_t* p = records.get() + index * kRecordBytes + at;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void GraphLevel_Z::WriteWord(uint32_t index, uint32_t at, uint32_t value)
{
    ENGINE_CHECK(index < recordCount, "graph record index past the count");
    uint8_t* p = records.get() + index * kRecordBytes + at;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GraphLevel_Z::GetCurrentFlags(uint32_t index) const
{
    return ReadWord(index, kCurrentFlagsAt);
}

void GraphLevel_Z::SetCurrentFlags(uint32_t index, uint32_t flags)
{
    WriteWord(index, kCurrentFlagsAt, flags);
}

uint32_t GraphLevel_Z::GetInitialFlags(uint32_t index) const
{
    return ReadWord(index, kInitialFlagsAt);
}

void GraphLevel_Z::SetInitialFlags(uint32_t index, uint32_t flags)
{
    WriteWord(index, kInitialFlagsAt, flags);
}

Vec3f GraphLevel_Z::GetPosition(uint32_t index) const
{
    Vec3f position;
    const uint32_t words[3] = {ReadWord(index, kPositionAt), ReadWord(index, kPositionAt + 4),
                               ReadWord(index, kPositionAt + 8)};
    std::memcpy(&position.x, &words[0], 4);
    std::memcpy(&position.y, &words[1], 4);
    std::memcpy(&position.z, &words[2], 4);
    return position;
}

void GraphLevel_Z::ResetFlags()
{
    word = 0;
    byte = 0;
    for (uint32_t i = 0; i < recordCount; ++i)
        SetCurrentFlags(i, GetInitialFlags(i));
}

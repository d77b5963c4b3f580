#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <memory>

/// One level of a graph: an array of 55-byte graph records that the platform's graph loader
/// fills, each with its current flags (byte 0), its initial flags (byte 4) and a position
/// (byte 35); the other bytes are the loader's. Owned by its Graph_Z; main thread.
class GraphLevel_Z {
public:
    static constexpr uint32_t kRecordBytes = 55;
    static constexpr uint32_t kCurrentFlagsAt = 0;
    static constexpr uint32_t kInitialFlagsAt = 4;
    static constexpr uint32_t kPositionAt = 35;

    GraphLevel_Z() = default;
    virtual ~GraphLevel_Z();
    GraphLevel_Z(const GraphLevel_Z&) = delete;
    GraphLevel_Z& operator=(const GraphLevel_Z&) = delete;

    /// Replaces the records by count zeroed records.
    void AllocateRecords(uint32_t count);
    uint32_t GetRecordCount() const { return recordCount; }
    uint8_t* GetRecord(uint32_t index) { return records.get() + index * kRecordBytes; }

    uint32_t GetCurrentFlags(uint32_t index) const;
    void SetCurrentFlags(uint32_t index, uint32_t flags);
    uint32_t GetInitialFlags(uint32_t index) const;
    void SetInitialFlags(uint32_t index, uint32_t flags);
    Vec3f GetPosition(uint32_t index) const;

    /// Clears the level's word and byte and gives every record its initial flags again.
    void ResetFlags();

    uint32_t word = 0;
    uint8_t byte = 0;

private:
    uint32_t ReadWord(uint32_t index, uint32_t at) const;
    void WriteWord(uint32_t index, uint32_t at, uint32_t value);

    std::unique_ptr<uint8_t[]> records;
    uint32_t recordCount = 0;
};

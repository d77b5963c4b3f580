#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class FractalMachine;

/// One point of a line traced down a slope: world x, base-field height and z, and the flow that
/// grows with every step (1 at the start, sqrt(flow^2 + 10) after).
struct DescentRecord {
    float x = 0.0f;
    float height = 0.0f;
    float z = 0.0f;
    float flow = 1.0f;
};

/// The points of one downhill line in the order they were traced, at most kMaxRecords of them.
/// Used by the gulch-line pass on the thread that owns its generation context.
class DescentList {
public:
    static constexpr int32_t kMaxRecords = 65531;

    /// Empties the list and appends (x, z) with its base-field height and flow 1.
    void Start(FractalMachine& baseField, float x, float z);
    /// Appends a record; false, with the list unchanged, when it is full.
    bool Append(const DescentRecord& record);
    /// Empties the list, also giving its storage back when freeStorage is set.
    void Clear(bool freeStorage);

    int32_t Count() const { return static_cast<int32_t>(records.size()); }
    const DescentRecord& operator[](int32_t i) const { return records[static_cast<size_t>(i)]; }
    const DescentRecord& Last() const { return records.back(); }

private:
    std::vector<DescentRecord> records;
};

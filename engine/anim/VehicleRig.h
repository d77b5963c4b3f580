#pragma once

#include <cstdint>

class Node_Z;

/// What a skeleton assembles for a vehicle from its bones' user-define lines: per level of detail
/// a row of wheel nodes and link records, and the skeleton-wide dynamic parts and lights. Only
/// the rig node is kept so far; the rows, parts and lights come with the vehicle rig.
struct VehicleRig {
    Node_Z* rigNode = nullptr;

    /// The levels of detail with a row; none until the rows are built.
    int32_t GetRowCount() const { return 0; }
};

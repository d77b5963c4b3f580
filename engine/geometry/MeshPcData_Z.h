#pragma once

#include "engine/geometry/MeshData_Z.h"

#include <cstdint>

/// The PC form of a mesh's data: a matrix id of its own in the first matrix pool (the pool of
/// the nodes' matrices; two matrices per id), taken when it is made and given back when it is
/// deleted. Created for "MeshData_Z" by the platform's class registration; main thread.
class MeshPcData_Z : public MeshData_Z {
public:
    MeshPcData_Z();
    ~MeshPcData_Z() override;

    uint16_t GetMatrixId() const { return matrixId; }

private:
    uint16_t matrixId = 0;      ///< 0: none (no pool, or the pool was full)
};

/*
 * Holds one matrix id from the shared pool for the object's lifetime; id 0 is not given back.
 */
#include "engine/geometry/MeshPcData_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"

MeshPcData_Z::MeshPcData_Z()
{
    if (Mat4x4Buffer_Z* pool = gData.matrixBuffer1)
        matrixId = pool->AllocGrow();
}

MeshPcData_Z::~MeshPcData_Z()
{
    if (Mat4x4Buffer_Z* pool = gData.matrixBuffer1; pool != nullptr && matrixId != 0)
        pool->Free(matrixId);
}

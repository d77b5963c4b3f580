#pragma once

#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"

/// The two matrix pools that a fuzz target's nodes use, put into their gData slots. A target keeps
/// one in a static for the life of the process.
struct FuzzMatrixPools {
    FuzzMatrixPools()
    {
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
    }
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
};

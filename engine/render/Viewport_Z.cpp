/*
 * Ties two matrix slots of the shared pool to the viewport's lifetime and keeps the centre in step
 * with its rectangle.
 */
#include "engine/render/Viewport_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"

Viewport_Z::Viewport_Z() : matrixPool(gData.matrixBuffer1)
{
    // Without a pool both ids stay 0 and the destructor has nothing to return.
    if (!matrixPool)
        return;
    matrixIds[0] = matrixPool->AllocGrow();
    matrixIds[1] = matrixPool->AllocGrow();
}

Viewport_Z::~Viewport_Z()
{
    // The pools may already be gone at shutdown; the slots then went with them.
    if (!matrixPool || gData.matrixBuffer1 != matrixPool)
        return;
    matrixPool->Free(matrixIds[0]);
    matrixPool->Free(matrixIds[1]);
}

void Viewport_Z::SetRect(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    // Halved as floats, so an odd size keeps its half pixel: x 10 and width 5 give 12.5.
    centreX = static_cast<float>(x) + static_cast<float>(width) / 2.0f;
    centreY = static_cast<float>(y) + static_cast<float>(height) / 2.0f;
}

void Viewport_Z::SetWorld(Handle_Z newWorld)
{
    world = newWorld;
    root = Handle_Z();
}

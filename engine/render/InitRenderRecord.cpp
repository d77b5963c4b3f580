#include "engine/render/InitRenderRecord.h"

#include "engine/render/DrawContext.h"

void InitRenderRecord(DrawContext& record)
{
    // The record's own initialisers are its rest state.
    record = DrawContext{};
}

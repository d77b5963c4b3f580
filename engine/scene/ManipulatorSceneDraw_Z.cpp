/*
 * Update and both world-draw hooks are empty defaults to override.
 */
#include "engine/scene/ManipulatorSceneDraw_Z.h"

void ManipulatorSceneDraw_Z::Update(float)
{
}

void ManipulatorSceneDraw_Z::BeforeWorldDraw(DrawContext&)
{
}

void ManipulatorSceneDraw_Z::AfterWorldDraw(DrawContext&)
{
}

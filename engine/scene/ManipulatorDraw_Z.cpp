#include "engine/scene/ManipulatorDraw_Z.h"

void ManipulatorDraw_Z::Update(float)
{
}

void ManipulatorDraw_Z::Draw(Viewport_Z&)
{
}

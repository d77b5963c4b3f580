#include "engine/render/Renderer_Z.h"

#include <algorithm>

Renderer_Z::~Renderer_Z() = default;

bool Renderer_Z::Init(int32_t newWidth, int32_t newHeight)
{
    width = newWidth;
    height = newHeight;
    return true;
}

void Renderer_Z::SetSplitType(int32_t count)
{
    viewportCount = std::clamp(count, 1, kMaxViewports);
}

void Renderer_Z::BeginRender()
{
}

void Renderer_Z::Draw(float)
{
}

void Renderer_Z::EndRender(float)
{
}

void Renderer_Z::WaitForRetrace(float)
{
}

void Renderer_Z::FlushFrame()
{
}

void Renderer_Z::Close()
{
}

float Renderer_Z::GetFrameTime()
{
    return -1.0f;
}

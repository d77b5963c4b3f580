/*
 * Holds the screen quad of a height field and keeps one layer packet per patch. Init describes the
 * quad in its record and then asks the renderer for the buffers, PostLink sizes the packets to the
 * patches, and the destructor hands the buffers back through the global renderer.
 */
#include "engine/geometry/HFieldPc_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"

namespace {

constexpr uint16_t kHFieldQuadOrder[HFieldPc_Z::kQuadIndices] = {0, 2, 1, 3, 3, 2};

} // namespace

HFieldPc_Z::~HFieldPc_Z()
{
    if (Renderer_Z* renderer = gData.renderer) {
        if (quad.vertexBuffer != nullptr)
            renderer->ReleaseVertexBuffer(quad.vertexBuffer);
        if (quad.indexBuffer != nullptr)
            renderer->ReleaseIndexBuffer(quad.indexBuffer);
    }
    quad.vertexBuffer = nullptr;
    quad.indexBuffer = nullptr;
    ResetPrimitiveRecord(quad);
}

void HFieldPc_Z::Init()
{
    HField_Z::Init();
    quad.primitiveType = PrimitiveRecord::kTriangleList;
    quad.declaration = kQuadDeclaration;
    quad.vertexCount = 4;
    quad.primitiveCount = 2;
    quad.maxIndex = 3;
    quad.stride = kQuadBytes / 4;
    quad.extra = kQuadKind;
    quadTransform = Mat4x4::Identity();
    quadTransform.m[1][1] = -1.0f;
    Renderer_Z* renderer = gData.renderer;
    // With a vertex buffer already in the record, a further Init stops here and makes no second
    // pair.
    if (renderer == nullptr || quad.vertexBuffer != nullptr)
        return;
    quad.vertexBuffer = renderer->CreateVertexBuffer(kQuadBytes, kQuadUsage);
    quad.indexBuffer = renderer->CreateIndexBuffer(kQuadIndices, kQuadUsage);
    if (quad.indexBuffer != nullptr)
        quad.indexBuffer->Fill(0, sizeof(kHFieldQuadOrder), kHFieldQuadOrder, 0);
}

void HFieldPc_Z::PostLink()
{
    HField_Z::PostLink();
    // Surplus records go through their destructor; new ones start with index -1.
    const uint32_t kept = layers.GetCount();
    layers.SetCount(static_cast<uint32_t>(patches.size()), false);
    // Growing from 2 patches to 5 resets records 2, 3 and 4; the first two keep their index.
    for (uint32_t i = kept; i < layers.GetCount(); ++i)
        layers[i] = LayerConstant_Z{};
}

#include "platform/device/D3D_Renderer_Z.h"

#include "engine/kernel/Thread_Z.h"
#include "platform/device/ShaderVariantTable.h"

#include <chrono>
#include <thread>

D3D_Renderer_Z::D3D_Renderer_Z()
{
    maxLodLevel = 8;
    lightingType = 2;
    textureLod = 0;
    ResetDrawState(drawState);
}

D3D_Renderer_Z::~D3D_Renderer_Z()
{
    StopShaderCompilation();
    // Blocks go index pool first, as Close releases them; a wrapper still holding a buffer
    // releases it, which is only safe while the device lives, so Close must have run.
    indexPool.ReleaseAll();
    vertexPool.ReleaseAll();
    for (auto& list : secondRing.lists)
        list.Realloc(0);
    particleRing.Forget();
    pixelProfiles.Realloc(0);
    vertexProfiles.Realloc(0);
}

void D3D_Renderer_Z::Close()
{
    StopShaderCompilation();
    ResetFrameState();
    ReleaseShaderCaches();
    ReleaseImmediateRings();
    ReleaseRingBuffers();
    ReleaseParticleRingBuffers();
    queryPrimitive = PrimitiveRecord{};
    radialGrid = PrimitiveRecord{};
    unitQuad = PrimitiveRecord{};
    ReleaseAllBuffers();
    ReleaseDeviceTextures();
    ReleaseShaderObjects();
    currentIndexBuffer = nullptr;
    for (StreamSlot& slot : streamSlots)
        slot = StreamSlot{};
    for (SamplerStageCache& stage : samplerStages)
        stage = SamplerStageCache{};
    device.reset();
    direct3D.reset();
}

void D3D_Renderer_Z::SetMultisampleType(uint32_t type)
{
    multisampleType = type;
}

uint32_t D3D_Renderer_Z::GetMultisampleType()
{
    return multisampleType;
}

void D3D_Renderer_Z::Wait(uint32_t milliseconds)
{
    if (env.wait) {
        env.wait(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The device objects that the screen targets, the screen text, the immediate drawing, the
// built-in primitives and the shader variant table own. Creation and Close call them in their
// fixed order; each is completed where its objects are built.

// The built-in primitives are filled once: the managed pool, where the device refuses dynamic
// buffers (such a buffer would be made without vertices and every draw of it refused).
namespace {
constexpr uint32_t kBuiltinBufferFlags = D3D_Renderer_Z::kBufferManagedPool | D3D_Renderer_Z::kBufferWriteOnly;
} // namespace

// The occlusion query's square: four 40-byte vertices around the origin, drawn as a strip of two
// triangles that the query's packet scales and places.
void D3D_Renderer_Z::BuildBuiltinPrimitives()
{
    BuildQueryPrimitive();
    BuildRadialGrid();
    BuildUnitQuad();
}

void D3D_Renderer_Z::BuildQueryPrimitive()
{
    constexpr uint32_t kQueryVertexBytes = 40;
    constexpr uint32_t kQueryVertices = 4;
    constexpr float kCorners[kQueryVertices][2] = {{0.5f, 0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    float vertices[kQueryVertices][kQueryVertexBytes / sizeof(float)] = {};
    for (uint32_t i = 0; i < kQueryVertices; ++i) {
        vertices[i][0] = kCorners[i][0];
        vertices[i][1] = kCorners[i][1];
    }
    queryPrimitive = PrimitiveRecord{};
    VertexBuffer_Z* buffer = CreateVertexBuffer(sizeof vertices, kBuiltinBufferFlags);
    if (buffer == nullptr)
        return;
    buffer->Fill(0, sizeof vertices, vertices, 0);
    queryPrimitive.vertexBuffer = buffer;
    queryPrimitive.primitiveType = PrimitiveRecord::kTriangleStrip;
    queryPrimitive.declaration = 18;
    queryPrimitive.vertexCount = kQueryVertices;
    queryPrimitive.primitiveCount = 2;
    queryPrimitive.stride = kQueryVertexBytes;
}

void D3D_Renderer_Z::BuildRadialGrid()
{
    const RadialGridData grid = MakeRadialGrid();
    radialGrid = PrimitiveRecord{};
    VertexBuffer_Z* vertices = CreateVertexBuffer(sizeof grid.vertices, kBuiltinBufferFlags);
    IndexBuffer_Z* indices = CreateIndexBuffer(RadialGridData::kIndices, kBuiltinBufferFlags);
    if (vertices == nullptr || indices == nullptr) {
        ReleaseVertexBuffer(vertices);
        ReleaseIndexBuffer(indices);
        return;
    }
    vertices->Fill(0, sizeof grid.vertices, grid.vertices, 0);
    indices->Fill(0, sizeof grid.indices, grid.indices, 0);
    radialGrid.vertexBuffer = vertices;
    radialGrid.indexBuffer = indices;
    radialGrid.primitiveType = PrimitiveRecord::kTriangleStrip;
    radialGrid.vertexCount = RadialGridData::kVertices;
    radialGrid.maxIndex = RadialGridData::kVertices - 1;
    radialGrid.primitiveCount = RadialGridData::kIndices - 2;
    radialGrid.stride = RadialGridData::kVertexBytes;
}

void D3D_Renderer_Z::BuildUnitQuad()
{
    const UnitQuadData quad = MakeUnitQuad();
    unitQuad = PrimitiveRecord{};
    VertexBuffer_Z* buffer = CreateVertexBuffer(sizeof quad.vertices, kBuiltinBufferFlags);
    if (buffer == nullptr)
        return;
    buffer->Fill(0, sizeof quad.vertices, quad.vertices, 0);
    unitQuad.vertexBuffer = buffer;
    unitQuad.primitiveType = PrimitiveRecord::kTriangleStrip;
    unitQuad.vertexCount = UnitQuadData::kVertices;
    unitQuad.primitiveCount = 2;
    unitQuad.stride = UnitQuadData::kVertexBytes;
}

void D3D_Renderer_Z::InitShaderVariantTable()
{
    BuildShaderVariantTable(*this);
    SetCompileProgressUnlocked(0.0f);
    // The one query serves as the probe too: a device that cannot make it has no occlusion queries,
    // whatever the reason, so the flag never promises a query that does not exist.
    capabilities.occlusionQueries = 0;
    if (device != nullptr && device->CreateQuery(host::GfxQueryType::Occlusion, occlusionQuery) == host::GfxResult::Ok)
        capabilities.occlusionQueries = 1;
    else
        occlusionQuery.reset();
}

void D3D_Renderer_Z::ResetRecordTemplates()
{
    ResetDrawState(drawState);
    appliedStateBits = kStateBitsResendAll;
}

// The frame opening with the frame-open byte cleared: no packet, record or ring refers to an
// object that is about to be released.
void D3D_Renderer_Z::ResetFrameState()
{
    OpenFrame(0);
}

void D3D_Renderer_Z::ReleaseShaderCaches()
{
    shaders.Files().SwitchCachesOff();
}

// The compile thread has been stopped by now (Close, or the reset's pause): the batch that points
// into the shader sets goes with them.
void D3D_Renderer_Z::ReleaseShaderObjects()
{
    occlusionQuery.reset();
    compileBatch.Realloc(0);
    compileCursor = 0;
    shaderSets.Clear();
    vertexDecls.ReleaseAll();
    shaders.ReleaseAll();
}

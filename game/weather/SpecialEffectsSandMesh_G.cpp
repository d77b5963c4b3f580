#include "game/weather/SpecialEffectsSandMesh_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr float kWallPi = std::numbers::pi_v<float>;
// A wall needs two rows and two columns to have a face; its indices are 16-bit.
constexpr int32_t kWallMinSide = 2;
constexpr int32_t kWallMaxVertices = 65536;

int32_t WallParameterCount(int32_t index)
{
    const float value = FxTankParameter(index);
    return std::isfinite(value) ? static_cast<int32_t>(std::clamp(std::trunc(value), 0.0f, 65536.0f)) : 0;
}

} // namespace

SpecialEffectsSandMesh_G::SpecialEffectsSandMesh_G(SpecialEffectsManager_G* manager) : effects(manager) {}

SpecialEffectsSandMesh_G::~SpecialEffectsSandMesh_G()
{
    ReleaseBuffers();
    delete primitiveRecord;
    edgeEmitter.Stop();
}

void SpecialEffectsSandMesh_G::Clear()
{
    SpecialEffectsMesh_G::Clear();
    drawn = 0;
}

void SpecialEffectsSandMesh_G::Init(Renderer_Z& r)
{
    SpecialEffectsMesh_G::Init(r);
    // Rows and columns come from the parameter table: fewer than two of either would divide by
    // zero, more vertices than 16-bit indices reach would draw garbage, so both are bounded.
    rows = std::max(kWallMinSide, WallParameterCount(kRows));
    columns = std::max(kWallMinSide, WallParameterCount(kColumns));
    if (rows * columns > kWallMaxVertices)
        columns = std::max(kWallMinSide, kWallMaxVertices / rows);
    const auto count = static_cast<size_t>(rows * columns);
    columnBase.assign(static_cast<size_t>(columns), Vec3f());
    columnColour.assign(static_cast<size_t>(columns), Float4{});
    vertices.assign(count, Vertex{});
    vertexBuffer = r.CreateVertexBuffer(static_cast<uint32_t>(count * sizeof(Vertex)), Renderer_Z::kPooledBufferFlags);
    const auto indexCapacity = static_cast<uint32_t>(count * 6);
    indexBuffer = r.CreateIndexBuffer(indexCapacity, Renderer_Z::kPooledBufferFlags);
    uint32_t written = 0;
    if (indexBuffer != nullptr) {
        if (auto* out = static_cast<uint16_t*>(indexBuffer->Lock(0, indexCapacity * 2, 0))) {
            for (int32_t row = 0; row + 1 < rows; ++row)
                for (int32_t j = 0; j < columns; ++j) {
                    const int32_t k = (j + 1) % columns;
                    const int32_t quad[6] = {row + j * rows,     row + 1 + k * rows, row + 1 + j * rows,
                                             row + j * rows,     row + k * rows,     row + 1 + k * rows};
                    for (int32_t q : quad)
                        out[written++] = static_cast<uint16_t>(q);
                }
            indexBuffer->Unlock();
        }
    }
    if (primitiveRecord == nullptr)
        primitiveRecord = new PrimitiveRecord;
    ResetPrimitiveRecord(*primitiveRecord);
    PrimitiveRecord& p = *primitiveRecord;
    p.vertexBuffer = vertexBuffer;
    p.indexBuffer = indexBuffer;
    p.primitiveType = PrimitiveRecord::kTriangleList;
    p.declaration = kGeometryClass;
    p.vertexCount = static_cast<uint32_t>(count);
    p.maxIndex = static_cast<uint16_t>(count - 1);
    p.primitiveCount = written / 3;
    p.stride = sizeof(Vertex);

    if (effects != nullptr && !edgeEmitter) {
        auto* e = new EdgeEmitter;
        effects->AddEmitter(true, e);
        edgeEmitter.Attach(e);
        e->SetSpawnMode(0);
        e->SetMaterial(kEdgeMaterial);
        e->SetDrawLayer(kEdgeLayer);
        e->SetLifeRange(FxTankParameter(kEdgeLife), FxTankParameter(kEdgeLife));
        e->SetSizeRange(FxTankParameter(kEdgeSizeLow), FxTankParameter(kEdgeSizeHigh));
        e->SetVelocityRange({0.0f, FxTankParameter(kEdgeRiseLow), 0.0f}, {0.0f, FxTankParameter(kEdgeRiseHigh), 0.0f});
        const float spread = FxTankParameter(kEdgeSpread);
        e->SetOffsetRange({-spread, 0.0f, -spread}, {spread, 0.0f, spread});
        edgeRate = FxTankParameter(kEdgeRate);
    }
}

void SpecialEffectsSandMesh_G::Update(float dt)
{
    scroll[0] += FxTankParameter(kScrollSpeedA) * dt;
    scroll[1] += FxTankParameter(kScrollSpeedB) * dt;
    if (built == 0 && !vertices.empty()) {
        BuildColumns(0, columns);
        built = 1;
    }
}

void SpecialEffectsSandMesh_G::BuildColumns(int32_t first, int32_t count)
{
    if (vertices.empty() || first < 0 || first >= columns)
        return;
    count = std::clamp(count, 0, columns - first);
    const float m = FxTankParameter(kBulge);
    const float o = FxTankParameter(kBulgeStart);
    const float h = FxTankParameter(kHeight);
    const float l = FxTankParameter(kSink);
    const float colourBase = FxTankParameter(kColourBase);
    const float colourRise = FxTankParameter(kColourRise);
    float mean = 0.0f;
    for (const Vec3f& p : columnBase)
        mean += p.y;
    mean /= static_cast<float>(columns);
    const float lastRow = static_cast<float>(rows - 1);
    const float lastColumn = static_cast<float>(columns - 1);

    for (int32_t i = 0; i < rows; ++i) {
        const float f = static_cast<float>(i) / lastRow;
        const float g = std::sin((o + f * (1.0f - o)) * kWallPi);
        const float bulge = m * g + 1.0f;
        for (int32_t j = first; j < columns; ++j) {
            const float angle = 2.0f * kWallPi * static_cast<float>(j) / lastColumn;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            Vertex& v = vertices[static_cast<size_t>(i + j * rows)];
            const float x = (c - s) * radiusScaleX * bulge;
            const float z = (c + s) * radiusScaleZ * bulge;
            // The foot follows the ground under the column, the top levels out at the mean.
            const float a = columnBase[static_cast<size_t>(j)].y + h * f - l;
            const float b = mean + h * f - l;
            v.position[0] = x;
            v.position[1] = a + (b - a) * f;
            v.position[2] = z;
            v.position[3] = 1.0f;
            if (i == 0) {
                columnBase[static_cast<size_t>(j)].x = x;
                columnBase[static_cast<size_t>(j)].z = z;
            }
            Vec3f n(c - s, g, c + s);
            const float length = n.Length();
            v.normal = length > 0.0f ? n / length : n;
            v.u = static_cast<float>(j) / lastColumn;
            v.v = f;
            const Float4& ground = columnColour[static_cast<size_t>(j)];
            const float shade = colourBase + colourRise * f;
            v.colour[0] = ground.x * shade;
            v.colour[1] = ground.y * shade;
            v.colour[2] = ground.z * shade;
            v.colour[3] = 1.0f;
        }
        for (int32_t j = 0; j < columns; ++j) {
            Vertex& v = vertices[static_cast<size_t>(i + j * rows)];
            if (j + 1 == columns) {
                const Vertex& firstColumn = vertices[static_cast<size_t>(i)];
                v.tangent = firstColumn.tangent;
                v.bitangent = firstColumn.bitangent;
                continue;
            }
            const Vertex& next = vertices[static_cast<size_t>(i + (j + 1) * rows)];
            v.tangent = Vec3f(v.position[0] - next.position[0], v.position[1] - next.position[1],
                              v.position[2] - next.position[2]);
            v.bitangent = Vec3f::Cross(v.tangent, v.normal);
        }
    }
    Upload(first, count);
}

void SpecialEffectsSandMesh_G::Upload(int32_t first, int32_t count)
{
    if (vertexBuffer == nullptr || count <= 0)
        return;
    const auto offset = static_cast<uint32_t>(first * rows) * sizeof(Vertex);
    const auto bytes = static_cast<uint32_t>(count * rows) * sizeof(Vertex);
    if (void* out = vertexBuffer->Lock(offset, bytes, 0)) {
        std::memcpy(out, vertices.data() + first * rows, bytes);
        vertexBuffer->Unlock();
    }
}

void SpecialEffectsSandMesh_G::Draw(DrawContext&, int32_t index)
{
    drawn = 1;
    Vec3f camera;
    if (renderer == nullptr || primitiveRecord == nullptr || index < 0 ||
        static_cast<uint32_t>(index) >= workingPositions.GetCount() || !GetLocalPlayerCameraPosition(camera))
        return;
    const Vec3f at = workingPositions[static_cast<uint32_t>(index)];
    if ((at - camera).LengthSq() > kReach * kReach)
        return;
    Renderer_Z& r = *renderer;
    Mat4x4 world = Mat4x4::Identity();
    world.SetTranslation(at);
    Mat4x4 inverse = Mat4x4::Identity();
    inverse.SetTranslation(-at);
    r.SetWorldMatrix(world, &inverse);
    if (const SystemDatas_Z* system = gData.systemDatas)
        if (auto* material = dynamic_cast<Material_Z*>(system->FindMaterial(NameKeyOf("FX_SANDSTORM01")).Get()))
            r.SetMaterial(material);
    auto& packet = r.AllocPacketAs<UserConstant_Z>(PacketType::User);
    packet.reg[0] = {FxTankParameter(kTextureA), FxTankParameter(kTextureA + 1), scroll[0], 0.0f};
    packet.reg[1] = {FxTankParameter(kTextureB), FxTankParameter(kTextureB + 1), 0.0f, scroll[1]};
    packet.reg[2] = {2.0f, 0.3f, 0.02f, 0.0f};
    packet.reg[3] = {opacity, 0.0f, 0.0f, 0.0f};
    DrawState& state = r.GetDrawState();
    state.drawKind = kPass;
    state.depthKey = distance;
    r.SetRecordState(kState);
    r.BeginDrawRecord(primitiveRecord, kDrawLayer);
    ++drawCount;
}

void SpecialEffectsSandMesh_G::ReleaseBuffers()
{
    SpecialEffectsMesh_G::ReleaseBuffers();
    if (primitiveRecord != nullptr) {
        primitiveRecord->vertexBuffer = nullptr;
        primitiveRecord->indexBuffer = nullptr;
    }
}

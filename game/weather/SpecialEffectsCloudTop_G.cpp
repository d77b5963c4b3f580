/*
 * Builds a flat grid for a cloud deck, keeps its vertices written and records one draw for a given
 * position. Build has to come first: it stores the renderer that Update and Draw test for, makes
 * the buffers and clears geometryValid. Update then fills the vertex buffer through
 * RewriteVertices, which sets geometryValid, and until that has happened Draw returns early. The
 * spin is not in the vertices: Draw makes it from the accumulated time as part of the world
 * matrix. The distance to the local player gates both the rewriting and the drawing.
 */
#include "game/weather/SpecialEffectsCloudTop_G.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/render/DrawContext.h"
#include "engine/render/IndexBuffer_Z.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/RenderPackets.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/agents/LocalPlayer.h"

#include <algorithm>

namespace {

// Compares squared lengths, which saves a square root; a distance of exactly kReach still counts
// as within reach.
bool WithinReach(const Vec3f& a, const Vec3f& b)
{
    return (a - b).LengthSq() <= SpecialEffectsCloudTop_G::kReach * SpecialEffectsCloudTop_G::kReach;
}

Float4 Register(const Vec3f& v)
{
    return {v.x, v.y, v.z, 0.0f};
}

Float4 Register(const float (&v)[3])
{
    return {v[0], v[1], v[2], 0.0f};
}

} // namespace

SpecialEffectsCloudTop_G::~SpecialEffectsCloudTop_G()
{
    // ReleaseBuffers writes to the primitive record, so it has to run before the record is
    // deleted.
    ReleaseBuffers();
    delete primitiveRecord;
}

void SpecialEffectsCloudTop_G::Build(Renderer_Z& r)
{
    time = 0.0f;
    renderer = &r;
    layerCount = 1;
    layers.assign(1, Vec3f());
    // Highest first: the decks are drawn from the top down.
    std::stable_sort(layers.begin(), layers.end(), [](const Vec3f& a, const Vec3f& b) { return a.y > b.y; });
    // On a rebuild the old buffers must go before the two pointers are overwritten below.
    ReleaseBuffers();
    const int32_t n = gridSize;
    const auto vertices = static_cast<uint32_t>(n * n * layerCount);
    // With the default gridSize of 5 and one layer this is 25 vertices of 64 bytes, 1600 bytes in
    // all.
    vertexBuffer = r.CreateVertexBuffer(vertices * kVertexFloats * 4u, Renderer_Z::kPooledBufferFlags);
    // Six indices per vertex is more than the cells need: a 5 x 5 grid has 16 cells, so 96 of the
    // 150 reserved indices are written.
    indexBuffer = r.CreateIndexBuffer(6u * vertices, Renderer_Z::kPooledBufferFlags);
    // Stays 0 when the buffer can't be created or locked, and primitiveCount below then becomes 0
    // too.
    indexCount = 0;
    if (indexBuffer != nullptr) {
        if (auto* out = static_cast<uint16_t*>(indexBuffer->Lock(0, 6u * vertices * 2u, 0))) {
            for (int32_t j = 0; j < layerCount; ++j)
                for (int32_t k = 0; k + 1 < n; ++k)
                    for (int32_t l = 0; l + 1 < n; ++l) {
                        // Numbers the vertices by column, then row, then layer. RewriteVertices
                        // places them by the same formula, so the two must change together. The
                        // indices are stored in 16 bits, which limits the grid to 65536 vertices
                        // over all layers.
                        const int32_t a = l + n * (k + n * j);
                        // Two triangles share the diagonal from a to a + n + 1: for a = 0 and n =
                        // 5 they are 0, 1, 6 and 0, 6, 5.
                        const int32_t quad[6] = {a, a + 1, a + n + 1, a, a + n + 1, a + n};
                        for (int32_t q : quad)
                            out[indexCount++] = static_cast<uint16_t>(q);
                    }
            indexBuffer->Unlock();
        }
    }
    // The record is kept across rebuilds and only reset.
    if (primitiveRecord == nullptr)
        primitiveRecord = new PrimitiveRecord;
    ResetPrimitiveRecord(*primitiveRecord);
    PrimitiveRecord& p = *primitiveRecord;
    p.vertexBuffer = vertexBuffer;
    p.indexBuffer = indexBuffer;
    p.indexStart = 0;
    p.minIndex = 0;
    p.maxIndex = static_cast<uint16_t>(vertices);
    p.vertexCount = vertices;
    p.vertexStart = 0;
    p.primitiveType = PrimitiveRecord::kTriangleList;
    p.primitiveCount = static_cast<uint32_t>(indexCount / 3);
    p.declaration = 15;
    p.stride = static_cast<uint16_t>(kVertexFloats * 4u);
    // The new vertex buffer holds no positions yet, so Draw has to wait for the next successful
    // RewriteVertices.
    geometryValid = 0;
}

void SpecialEffectsCloudTop_G::Clear()
{
    SpecialEffectsMesh_G::Clear();
    drawn = 0;
}

void SpecialEffectsCloudTop_G::Update(float dt)
{
    if (renderer == nullptr)
        return;
    // Time advances even when the rewrite returns early, so the spin carries on while the player
    // is out of reach.
    RewriteVertices();
    time += dt;
}

void SpecialEffectsCloudTop_G::RewriteVertices()
{
    Vec3f player;
    if (!GetLocalPlayerOrigin(player) || vertexBuffer == nullptr)
        return;
    // Out of reach, the buffer and geometryValid keep their last state. An empty list of base
    // positions ends here too, since none_of is true for an empty range.
    if (std::none_of(basePositions.begin(), basePositions.end(), [&](const Vec3f& p) { return WithinReach(p, player); }))
        return;
    const int32_t n = gridSize;
    const uint32_t bytes = static_cast<uint32_t>(n * n * layerCount) * kVertexFloats * 4u;
    auto* out = static_cast<float*>(vertexBuffer->Lock(0, bytes, 0));
    if (out == nullptr)
        return;
    geometryValid = 1;
    // Used as a divisor below, so gridSize must be at least 2.
    const float last = static_cast<float>(n - 1);
    for (int32_t j = 0; j < layerCount; ++j) {
        // Build leaves the single layer at y = 0, which makes h equal to baseHeight whatever
        // heightScale is.
        const float h = layers[static_cast<size_t>(j)].y * heightScale + baseHeight;
        for (int32_t row = 0; row < n; ++row)
            for (int32_t column = 0; column < n; ++column) {
                // Maps grid steps 0 to n - 1 onto -1 to 1. With n = 5, column 1 gives along =
                // -0.5, so x is half of halfSize and u is 0.75.
                const float across = 2.0f * static_cast<float>(row) / last - 1.0f;
                const float along = 2.0f * static_cast<float>(column) / last - 1.0f;
                float* v = out + static_cast<size_t>(column + n * (row + n * j)) * kVertexFloats;
                v[0] = -halfSize * along;
                v[1] = h;
                v[2] = halfSize * across;
                v[3] = 0.0f;
                v[4] = -1.0f;
                v[5] = 0.0f;
                v[6] = 1.0f - static_cast<float>(column) / last;
                v[7] = static_cast<float>(row) / last;
                v[8] = vertexValue;
                v[10] = 1.0f;
                v[11] = 0.0f;
                v[12] = 0.0f;
                v[13] = 0.0f;
                v[14] = 0.0f;
                v[15] = 1.0f;
            }
    }
    vertexBuffer->Unlock();
}

void SpecialEffectsCloudTop_G::Draw(DrawContext& context, int32_t index)
{
    // Set ahead of the checks, so it tells that Draw was called, not that a record was made.
    drawn = 1;
    if (renderer == nullptr || geometryValid == 0 || context.lightObject == nullptr || primitiveRecord == nullptr)
        return;
    Renderer_Z& r = *renderer;
    if (const SystemDatas_Z* system = gData.systemDatas) {
        if (auto* material = dynamic_cast<Material_Z*>(system->FindMaterial(NameKeyOf("FX_TORNADEHAUT")).Get())) {
            if (material->RequestBitmaps(Material_Z::kAllLayers, 0.0f) == nullptr)
                return;
            material->flags |= Material_Z::kFlagTransparent;
            r.SetMaterial(material);
        }
    }
    Vec3f player;
    if (index < 0 || static_cast<uint32_t>(index) >= workingPositions.GetCount() || !GetLocalPlayerOrigin(player) ||
        !WithinReach(workingPositions[static_cast<uint32_t>(index)], player))
        return;
    // The angle is the total time multiplied by the current speed, so changing spinSpeed midway
    // also rescales the turn made so far and makes the deck jump.
    const Quat turn = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, -(time * spinSpeed));
    const Mat4x4 world = BuildMat4x4FromQuatScaleTrans(turn, {1.0f, 1.0f, 1.0f}, workingPositions[static_cast<uint32_t>(index)]);
    const Mat4x4 inverse = Mat4x4::Invert(world);
    r.SetWorldMatrix(world, &inverse);

    // The lights in the deck's own space.
    const auto* light = dynamic_cast<const LightData_Z*>(context.lightObject);
    const SystemDatas_Z* system = gData.systemDatas;
    const auto* sun = system != nullptr ? dynamic_cast<const LightData_Z*>(system->DefaultSunLight.Get()) : nullptr;
    auto& packet = r.AllocPacketAs<LightConstant_Z>(PacketType::Light);
    // Registers 1 to 6 are zeroed first, so a missing sun or light reads as zero in the packet.
    packet.reg[0] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 1; i < 7; ++i)
        packet.reg[i] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (sun != nullptr) {
        // Turned back by the deck's own rotation, because the normals in the vertex buffer are
        // unturned.
        packet.reg[1] = Register(Quat::InvRotateVector(turn, sun->direction));
        packet.reg[2] = Register(sun->position);
        packet.reg[3] = Register(sun->colour);
    }
    if (light != nullptr) {
        packet.reg[4] = Register(Quat::InvRotateVector(turn, light->direction));
        packet.reg[5] = Register(light->colour);
        packet.reg[6] = Register(light->position);
    }

    DrawState& state = r.GetDrawState();
    // The draw state belongs to the renderer and outlives this call, so these two values are put
    // back once the record has been made with the deck's own.
    const float savedValue = state.depthKey;
    const uint8_t savedBlend = state.passValue;
    state.passValue = kBlendCode;
    state.drawKind = kPass;
    state.depthKey = kDrawStateValue;
    r.BeginDrawRecord(primitiveRecord, kDrawLayer);
    ++drawCount;
    state.depthKey = savedValue;
    state.passValue = savedBlend;
    state.drawKind = kPass;
}

void SpecialEffectsCloudTop_G::ReleaseBuffers()
{
    SpecialEffectsMesh_G::ReleaseBuffers();
    // The record survives a rebuild, so its pointers are cleared along with the buffers they
    // named.
    if (primitiveRecord != nullptr) {
        primitiveRecord->vertexBuffer = nullptr;
        primitiveRecord->indexBuffer = nullptr;
    }
}

/*
 * Turns a landscape cell into draw primitives for its ground and its grass. Update samples the
 * cell's points, has the ground meshes built from them and posts each mesh as it is handed over,
 * then calls UpdateGrass. That replaces the cell's grass object with a new one, which fills a mesh
 * pool borrowed from the context and posts it as a single primitive. Both kinds go through
 * LoPostPrimitive, which records the new id on the object that owns it.
 */
#include "engine/maths/Mat4x4.h"
#include "engine/render/WorldLayer.h"
#include "engine/render/WorldPrimitive.h"
#include "worldgen/decor/BuildGroundMeshes.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/decor/GrassAt.h"
#include "worldgen/decor/SampleGrid.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr uint16_t kLoGrassFormat = 40;
constexpr uint32_t kLoGrassVertices = 4096;
constexpr uint32_t kLoGrassTriangles = 2048;
constexpr uint32_t kLoPoolCap = 65531;
constexpr int kLoGrassPool = 0;

/// Finishes a built mesh into a primitive, posts its create command and keeps its id.
void LoPostPrimitive(cA_BaseDecorObject& object, const BuildMesh& mesh, uint16_t format, uint16_t layer,
                   uint16_t material, const uint8_t* textures)
{
    PrimitiveBuild build;
    build.Init();
    FinishPrimitiveBuild(build, mesh, format, layer, material, nullptr);
    build.primitive.transform = Mat4x4::Identity();
    // Without a texture array, all three keys say so explicitly instead of keeping what Init left.
    for (int k = 0; k < 3; ++k)
        build.primitive.textureKeys[k] = textures != nullptr ? textures[k] : WorldPrimitive::kNoTexture;
    // The ground draw finds the material and the detail texture slots in the owner words as well.
    build.primitive.ownerWords[0] = material;
    // One byte per slot, the first lowest: textures 3, 7 and 255 pack to 0xFF0703. The mask keeps
    // a wider kNoTexture from spilling into the neighbouring slot.
    build.primitive.ownerWords[1] = uint32_t(build.primitive.textureKeys[0] & 0xFFu) |
                                    uint32_t(build.primitive.textureKeys[1] & 0xFFu) << 8 |
                                    uint32_t(build.primitive.textureKeys[2] & 0xFFu) << 16;
    object.AddPrimitiveId(object.context->DrawQueue().PostCreate(build.primitive));
}

} // namespace

void cA_PaysageObject::Update(const Vec3f& camera)
{
    if (context == nullptr)
        return;
    auto grid = std::make_unique<LandscapeGridSamples>();
    grid->topLevel = topLevel != 0;
    SampleGrid(*context, position[0], position[2], size, *grid);
    BuildGroundMeshes(*context, *grid, [this](const GroundPrimitive& p) {
        LoPostPrimitive(*this, *p.mesh, p.format, p.layer, p.material, p.textures);
    });
    UpdateGrass(camera);
}

void cA_PaysageObject::UpdateGrass(const Vec3f& camera)
{
    // Runs before the size test, so a cell that no longer qualifies still loses its old grass. A
    // size equal to the limit gets none.
    DeleteGrass();
    if (context == nullptr || !(context->grassSizeLimit > size))
        return;
    auto* grass = new cA_GrassObject();
    SetGrass(grass);
    // Generate needs the context, size and position set first; with no context it returns at once.
    grass->SetContext(*context);
    grass->size = size;
    std::copy(position, position + 4, grass->position);
    grass->Generate(camera);
}

void cA_GrassObject::Generate(const Vec3f&)
{
    tested = 0;
    if (context == nullptr || context->Params().grassSwitch == 0)
        return;
    // The cell's low corner, rounded to whole units. A cell of size 32 centred on 100 tests 84 to
    // 115, leaving 116 to the next cell.
    const float x0 = std::floor(position[0] - 0.5f * size + 0.5f);
    const float z0 = std::floor(position[2] - 0.5f * size + 0.5f);
    const int n = static_cast<int>(std::floor(size + 0.5f));
    // The pool belongs to the context, not to this object, so it is emptied before filling and
    // again after posting.
    BuildMesh& pool = context->BuildPool(kLoGrassPool);
    pool.vertices.Clear(false);
    pool.triangles.Clear(false);
    const Permutation256& table = context->Permutation();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Counts positions tried, including those where no tuft grows.
            ++tested;
            GrassTuft tuft;
            if (!GrassAt(*context, x0 + float(i), z0 + float(j), tuft))
                continue;
            // Makes room for the next tuft before it is built: at least 4096 vertices, then five
            // more than are in use, so 4094 used asks for 4099. The request never exceeds
            // kLoPoolCap.
            pool.vertices.Reserve(std::min<uint32_t>(std::max<uint32_t>(kLoGrassVertices, pool.vertices.GetUsedCount() + 5u), kLoPoolCap));
            pool.triangles.Reserve(std::min<uint32_t>(std::max<uint32_t>(kLoGrassTriangles, pool.triangles.GetUsedCount() + 3u), kLoPoolCap));
            BuildGrassTuft(tuft, table, pool);
        }
    // A cell without a single tuft posts nothing, so no empty primitive is created.
    if (pool.triangles.GetUsedCount() != 0)
        LoPostPrimitive(*this, pool, kLoGrassFormat, static_cast<uint16_t>(WorldLayer::Grass), 0, nullptr);
    pool.vertices.Clear(true);
    pool.triangles.Clear(true);
}

/*
 * Turns the plants standing on a decor object into leaf meshes, one per material and
 * level-of-detail band. UpdatePlants scans a 20-unit lattice over the object's square and passes
 * the accepted candidates to BuildVegetation. That goes over the plants twice with the same band
 * choices: the first pass counts model vertices and triangles per material so the groups can be
 * reserved, the second copies the scaled and rotated models into them. PostPool then creates a
 * primitive from each group that received triangles and leaves its id with the object. Species
 * numbers are one-based, and index 0 ends the linked lists.
 */
#include "worldgen/decor/BuildVegetation.h"

#include "engine/maths/ColorPack.h"
#include "engine/maths/Quat.h"
#include "engine/render/WorldLayer.h"
#include "engine/render/WorldPrimitive.h"
#include "worldgen/decor/cA_BaseDecorObject.h"
#include "worldgen/terrain/DecorModelCells.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/TerrainBlendFactor.h"
#include "worldgen/terrain/VegetationHashes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint16_t kFadeFormat = 38;
constexpr uint16_t kNearFormat = 39;
constexpr int32_t kNearBudget = 200;
constexpr int32_t kImpostorBudget = 2;
constexpr float kSink = 0.25f;
constexpr float kBillboardFlag = 0.0625f;
constexpr float kLeastLeafSize = 0.01f;
constexpr float kFullBrightHeight = 15.0f;
// Slots are 16-bit numbers, so a group's vertex and triangle counts are capped below 65535.
constexpr uint32_t kMaxGroupEntries = 65531;
constexpr float kYawTurn = 6.28f;

// Copies the bits of a stored word into a float; reading it through a cast pointer would break the
// aliasing rules.
float Word(const PreloadVertex& v, uint32_t word)
{
    float f = 0.0f;
    std::memcpy(&f, &v.words[word], sizeof f);
    return f;
}

/// The LOD-th level of the species (modulo its count), or null.
const PreloadLevel* LevelOf(const cA_DecorPreLoadTree& species, uint32_t lod)
{
    const uint32_t count = species.levels.GetUsedCount();
    if (count == 0)
        return nullptr;
    // Levels are found by stepping along the list, since slot numbers need not follow list order.
    // A species with a single level yields that level for LOD 1 as well.
    uint32_t k = lod % count;
    uint16_t index = species.levels.GetHead();
    while (k-- > 0)
        index = species.levels.Next(index);
    return &species.levels[index];
}

// Searches from the newest group back and adds a group for a material not met before. The groups
// sit behind unique_ptr, so a returned reference stays valid while the vector grows.
DecorMeshGroup& GroupOf(DecorGroupPool& pool, uint32_t material)
{
    for (auto it = pool.rbegin(); it != pool.rend(); ++it)
        if ((*it)->material == material)
            return **it;
    pool.push_back(std::make_unique<DecorMeshGroup>());
    pool.back()->material = material;
    return *pool.back();
}

/// Each part of a model in walk order (newest first) until one without vertices or triangles.
template <class Visit>
void WalkParts(const PreloadLevel* level, Visit&& visit)
{
    if (level == nullptr || level->subMeshes == nullptr)
        return;
    const PreloadSubMeshList& parts = *level->subMeshes;
    for (uint16_t p = parts.GetTail(); p != 0; p = parts[p].poolPrev) {
        const PreloadSubMesh& part = parts[p];
        // An empty part ends the walk instead of being skipped. Counting and emission both come
        // through here, so they stop at the same part.
        if (part.vertexList == nullptr || part.triangleList == nullptr || part.vertexList->GetUsedCount() == 0 ||
            part.triangleList->GetUsedCount() == 0)
            return;
        if (!visit(part))
            return;
    }
}

// Counts whole parts, including triangles the budget later cuts off and parts EmitPart leaves out,
// so the reservation is an upper estimate of what a plant adds.
void CountModel(const cA_DecorPreLoadTree& species, uint32_t lod, DecorGroupPool& pool)
{
    WalkParts(LevelOf(species, lod), [&](const PreloadSubMesh& part) {
        DecorMeshGroup& group = GroupOf(pool, part.words[0]);
        group.reservedVertices += part.vertexList->GetUsedCount();
        group.reservedTriangles += part.triangleList->GetUsedCount();
        return true;
    });
}

/// The plant's rotation: yaw about the vertical first, then the tilt that carries up to u.
struct PlantFrame {
    Quat yaw;
    Quat tilt;
    Vec3f Apply(const Vec3f& v) const { return Quat::RotateVector(tilt, Quat::RotateVector(yaw, v)); }
};

PlantFrame FrameOf(const vegetationhash::PlantDraws& d, const cA_DecorPreLoadTree::cA_PropertyData& p, const Vec3f& n)
{
    const Vec3f up(0.0f, 1.0f, 0.0f);
    // A normalFollow of 0 keeps the plant upright and 1 stands it along the terrain normal. The
    // blend can cancel to zero, as with 0.5 and a normal pointing straight down, and then up is
    // used because a zero vector cannot be normalised.
    Vec3f u = up * (1.0f - p.normalFollow) + n * p.normalFollow;
    if (u.LengthSq() > 0.0f)
        u.Normalize();
    else
        u = up;
    // The random lean is applied to the up vector, about x and then about z. A draw of 0.5 gives
    // no lean, 0 and 1 give the full maxTilt to either side.
    u = Quat::RotateVector(Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, (2.0f * d.r1 - 1.0f) * p.maxTilt), u);
    u = Quat::RotateVector(Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, (2.0f * d.r2 - 1.0f) * p.maxTilt), u);
    PlantFrame frame;
    // The draw maps 0 to 255 onto just under one turn: 51 gives 0.2 * 6.28 = 1.256 radians.
    frame.yaw = Quat::FromAxisAngle(up, static_cast<float>(d.r3) / 255.0f * kYawTurn);
    frame.tilt = Quat::FromTwoVectors(up, u);
    return frame;
}

void TransformVertex(const PreloadVertex& v, const PlantFrame& frame, float c, const Vec3f& at, float shade,
                     LightVertex& o)
{
    // Scaling comes before rotation and the offset last, so the model grows and turns about its
    // own origin at the plant's foot.
    const Vec3f position = frame.Apply(Vec3f(Word(v, kCellPosition), Word(v, kCellPosition + 1), Word(v, kCellPosition + 2)) * c) + at;
    const Vec3f normal = frame.Apply({Word(v, kCellNormal), Word(v, kCellNormal + 1), Word(v, kCellNormal + 2)});
    const Vec3f axis = frame.Apply({0.0f, 1.0f, 0.0f});
    const float leafX = Word(v, kCellSecondTexture);
    const float leafY = Word(v, kCellSecondTexture + 1);
    o.position[0] = position.x;
    o.position[1] = position.y;
    o.position[2] = position.z;
    o.position[3] = 2.0f;
    o.normal[0] = normal.x;
    o.normal[1] = normal.y;
    o.normal[2] = normal.z;
    o.normal[3] = 1.0f;
    o.axis[0] = axis.x;
    o.axis[1] = axis.y;
    o.axis[2] = axis.z;
    o.axis[3] = 1.0f;
    o.uv0[0] = Word(v, kCellTexture);
    o.uv0[1] = Word(v, kCellTexture + 1);
    o.params[0] = c * leafX;
    o.params[1] = c * leafY;
    // Sway grows with the height above the foot and drifts slowly across the world.
    const float s = position.x + position.z;
    // Two sine waves of different length are averaged into a weight from 0 to 1. It divides the
    // sway between the two uv1 components, whose sum stays 0.1 * e wherever the plant stands.
    const float t = ((std::sin(0.0674f * s) + 1.0f) * 0.5f + (std::sin(0.1f * s) + 1.0f) * 0.5f) * 0.5f;
    // Height is measured in the unrotated model plus the leaf's own y extent, so a tilted plant
    // keeps the sway and shading of an upright one.
    const float lift = c * (leafY + Word(v, kCellPosition + 1));
    const float e = std::max(0.0f, lift);
    o.uv1[0] = 0.1f * e * t;
    o.uv1[1] = 0.1f * e * (1.0f - t);
    o.params[2] = std::fabs(o.params[0]) + std::fabs(o.params[1]) >= kLeastLeafSize ? kBillboardFlag : 0.0f;
    o.params[3] = 0.0f;
    const float h = std::clamp(1.0f - lift / kFullBrightHeight, 0.0f, 1.0f);
    // The shade acts fully at the foot and fades out by a height of 15. With shade 0.3, a lift of
    // 0 gives alpha 0.3 (byte 76), 7.5 gives 0.65 (byte 165), and 15 or more gives 1 (byte 255).
    const float alpha = std::clamp(1.0f - h * (1.0f - shade), 0.0f, 1.0f);
    o.colour = (PackColorARGB(0.5f, 0.5f, 0.5f, 1.0f) & 0x00FFFFFFu) | static_cast<uint32_t>(std::trunc(255.0f * alpha)) << 24;
}

// Appends one part to its material's group. Returning true lets the walk go on to the next part;
// false ends the plant, either because the budget is spent or because the group can take no more.
bool EmitPart(const PreloadSubMesh& part, const PlantFrame& frame, float c, const Vec3f& at, float shade,
              int32_t& budget, DecorMeshGroup& group)
{
    const PreloadVertexList& vertices = *part.vertexList;
    // The map is indexed by slot number, so the highest slot decides here and not the used count.
    // Such a part is passed over and the walk continues.
    if (vertices.GetNextIndex() > kMaxPartVertices + 1u)
        return true;
    uint16_t map[kMaxPartVertices + 1] = {};
    LightBuildMesh& mesh = group.mesh;
    for (uint16_t v = vertices.GetHead(); v != 0; v = vertices.Next(v)) {
        if (mesh.vertices.GetUsedCount() >= kMaxGroupEntries)
            return false;
        const uint16_t out = mesh.vertices.TakeUnlinked();
        if (out == 0)
            return false;
        mesh.vertices.LinkBack(out);
        TransformVertex(vertices[v], frame, c, at, shade, mesh.vertices[out]);
        // Source slots start at 1, so slot 1 is kept in map[0]. The triangles below need this map
        // because the group already holds vertices of other parts and plants.
        map[v - 1u] = out;
    }
    const PreloadTriangleList& triangles = *part.triangleList;
    for (uint16_t t = triangles.GetHead(); t != 0 && budget > 0; t = triangles.Next(t)) {
        if (mesh.triangles.GetUsedCount() >= kMaxGroupEntries)
            return false;
        const uint16_t out = mesh.triangles.TakeUnlinked();
        if (out == 0)
            return false;
        mesh.triangles.LinkBack(out);
        for (int k = 0; k < 3; ++k) {
            const uint16_t source = triangles[t].vertices[k];
            // A corner number outside the map's range falls back to the part's vertex in slot 1.
            mesh.triangles[out].index[k] = source >= 1 && source <= kMaxPartVertices + 1u ? map[source - 1u] : map[0];
        }
        --budget;
    }
    return budget > 0;
}

// Runs between the count and emit passes. The sum is clamped to 2 through kMaxGroupEntries, the
// same cap EmitPart checks before each append.
void Reserve(DecorGroupPool& pool)
{
    for (auto& group : pool) {
        if (group->reservedVertices != 0)
            group->mesh.vertices.Reserve(std::clamp<uint32_t>(group->mesh.vertices.GetUsedCount() + group->reservedVertices + 1u, 2u, kMaxGroupEntries));
        if (group->reservedTriangles != 0)
            group->mesh.triangles.Reserve(std::clamp<uint32_t>(group->mesh.triangles.GetUsedCount() + group->reservedTriangles + 1u, 2u, kMaxGroupEntries));
    }
}

void PostPool(cA_BaseDecorObject& object, DecorGroupPool& pool, uint16_t layer, uint16_t format)
{
    // Groups are posted newest first, and those without triangles create no primitive.
    for (auto it = pool.rbegin(); it != pool.rend(); ++it) {
        DecorMeshGroup& group = **it;
        if (group.mesh.triangles.GetUsedCount() == 0)
            continue;
        PrimitiveBuild build;
        build.Init();
        FinishLightPrimitiveBuild(build, group.mesh, format, layer, static_cast<uint16_t>(group.material), nullptr);
        build.primitive.ownerWords[0] = group.material;
        // The vertices already include each plant's position, so the primitive needs no transform
        // of its own.
        build.primitive.transform = Mat4x4::Identity();
        object.AddPrimitiveId(object.context->DrawQueue().PostCreate(build.primitive));
    }
}

} // namespace

// With a lodSize of 100, size 49 is Near, 50 to 99 is CrossFade and 100 is Far.
VegetationBand BandOf(float size, float lodSize)
{
    if (size < 0.5f * lodSize)
        return VegetationBand::Near;
    return size < lodSize ? VegetationBand::CrossFade : VegetationBand::Far;
}

// The result runs from 0, reached at occlusion 0.375 and below, to 0.5 at occlusion 1; 0.75 gives
// 0.3.
float PlantShade(float occlusion)
{
    const float f = std::clamp(0.8f * occlusion + 0.2f, 0.0f, 1.0f);
    return std::clamp(f - 0.5f, 0.0f, 1.0f);
}

void EmitInstance(const cA_DecorPreLoadTree& species, const Permutation256& table, const Vec3f& q, const Vec3f& n,
                  uint32_t lod, int32_t budget, float shade, DecorGroupPool& pool)
{
    const Vec3f at(q.x, q.y - kSink, q.z);
    // The draws take only x and z, so the LOD 0 and LOD 1 copies of a plant share scale, yaw and
    // tilt and cover each other while they cross-fade.
    const vegetationhash::PlantDraws draws = vegetationhash::DrawPlant(table, q.x, q.z);
    const float c = vegetationhash::PlantScale(draws, species.properties);
    const PlantFrame frame = FrameOf(draws, species.properties, n);
    WalkParts(LevelOf(species, lod), [&](const PreloadSubMesh& part) {
        // The lambda holds this call's own budget by reference: all parts of the plant draw on one
        // allowance, and the next plant starts with a full one.
        return EmitPart(part, frame, c, at, shade, budget, GroupOf(pool, part.words[0]));
    });
}

void BuildVegetation(cA_BaseDecorObject& object, const PreloadArray& species, const std::vector<VegetationPlant>& plants,
                     float lodSize, uint16_t farLayer)
{
    if (object.context == nullptr || species.empty() || plants.empty())
        return;
    GenWorldContext& context = *object.context;
    // The pools live for this call only, and those the band does not use stay empty and post
    // nothing.
    DecorGroupPool near, fade, far;
    const VegetationBand band = BandOf(object.size, lodSize);
    for (const VegetationPlant& plant : plants) {
        // Species numbers must lie between 1 and the species count; UpdatePlants filters for this,
        // and any other caller has to do the same.
        const cA_DecorPreLoadTree& s = *species[plant.species - 1u];
        if (band != VegetationBand::Far)
            CountModel(s, 0, near);
        if (band != VegetationBand::Near)
            CountModel(s, 1, band == VegetationBand::Far ? far : fade);
    }
    for (DecorGroupPool* pool : {&near, &fade, &far})
        Reserve(*pool);
    for (const VegetationPlant& plant : plants) {
        const cA_DecorPreLoadTree& s = *species[plant.species - 1u];
        const float shade = std::clamp(TerrainBlendFactor(context, plant.position) - 0.5f, 0.0f, 1.0f);
        // These band conditions must match the count pass, or the reservation would go to pools
        // that are not filled. A cross-fading plant adds at most 200 + 2 triangles.
        if (band != VegetationBand::Far)
            EmitInstance(s, context.Permutation(), plant.position, plant.normal, 0, kNearBudget, shade, near);
        if (band != VegetationBand::Near)
            EmitInstance(s, context.Permutation(), plant.position, plant.normal, 1, kImpostorBudget, shade,
                         band == VegetationBand::Far ? far : fade);
    }
    const auto layer = [](WorldLayer l) { return static_cast<uint16_t>(l); };
    if (band == VegetationBand::Near)
        PostPool(object, near, layer(WorldLayer::CloseLeaves), kNearFormat);
    else
        PostPool(object, near, layer(WorldLayer::Leaves), kFadeFormat);
    PostPool(object, fade, layer(WorldLayer::FadeLeaves), kFadeFormat);
    PostPool(object, far, farLayer, kFadeFormat);
}

void UpdatePlants(cA_BaseDecorObject& object, cA_VegetationField& field, float range, float lodSize, uint16_t farLayer)
{
    const float s = object.size;
    if (s > range || object.context == nullptr || field.Species().empty())
        return;
    const float cx = object.position[0];
    const float cz = object.position[2];
    // The range is half open, so equal-sized neighbours share no lattice point. Centre 50 and size
    // 100 give indices 0 to 4 (points 0 to 80), and the object centred at 150 starts at index 5.
    const auto low = [&](float c) { return static_cast<int32_t>(std::floor((c - 0.5f * s + 0.5f) * 0.05f)); };
    const auto high = [&](float c) { return static_cast<int32_t>(std::floor((c + 0.5f * s + 0.5f) * 0.05f)); };
    std::vector<VegetationPlant> plants;
    const size_t limit = static_cast<size_t>(field.Kind().maxPlantsPerObject);
    for (int32_t j = low(cz); j < high(cz) && plants.size() < limit; ++j) {
        for (int32_t i = low(cx); i < high(cx) && plants.size() < limit; ++i) {
            const VegetationCandidate c = field.LookupCandidate({20.0f * static_cast<float>(i), 0.0f, 20.0f * static_cast<float>(j)});
            // Rejected candidates do not count towards the limit. Once it is reached the scan
            // stops, so plants at low z, then low x, are kept first.
            if (c.accepted && c.species != 0 && c.species <= field.Species().size())
                plants.push_back({c.position, c.normal, c.species});
        }
    }
    BuildVegetation(object, field.Species(), plants, lodSize, farLayer);
}

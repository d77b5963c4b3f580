#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/render/BuildMesh.h"
#include "worldgen/terrain/DecorLayerPreload.h"
#include "worldgen/terrain/SeededPermutation.h"
#include "worldgen/terrain/cA_VegetationField.h"

#include <cstdint>
#include <memory>
#include <vector>

class cA_BaseDecorObject;

/// One plant accepted for a decor object: where it stands, the terrain normal there, its species.
struct VegetationPlant {
    Vec3f position;
    Vec3f normal;
    uint16_t species = 0;
};

/// One material's share of the geometry being built: the foliage vertices and triangles merged
/// from every plant of the object, and what the count pass reserved for them.
struct DecorMeshGroup {
    uint32_t material = 0;
    int32_t reservedVertices = 0;
    int32_t reservedTriangles = 0;
    LightBuildMesh mesh;
};

/// The groups of one band (near, fade or far), keyed by material, newest last.
using DecorGroupPool = std::vector<std::unique_ptr<DecorMeshGroup>>;

/// The level-of-detail bands of a decor object of size s for LOD size m: near below m / 2 (LOD 0,
/// CLOSELEAVES, format 39), cross-fade below m (LOD 0 on LEAVES and LOD 1 on FADELEAVES, 38),
/// far from m on (LOD 1 on the far layer, 38).
enum class VegetationBand { Near, CrossFade, Far };
VegetationBand BandOf(float size, float lodSize);

/// A plant's vertex shade from the ground occlusion o at its foot: clamp(0.8 o + 0.2 - 0.5, 0, 1).
float PlantShade(float occlusion);

/// A model part holds at most this many vertices (the emission's index map).
constexpr uint32_t kMaxPartVertices = kDecorSpeciesPartVertices;

/// Copies the species' model of lod (modulo its count) for a plant at q on terrain normal n into
/// pool: scaled, yawed and tilted by the plant's position draws, sunk by 0.25, each vertex
/// carrying its up axis, sway weights, leaf size, billboard flag and the shade as alpha. At most
/// budget triangles; a part over kMaxPartVertices vertices is left out.
void EmitInstance(const cA_DecorPreLoadTree& species, const Permutation256& table, const Vec3f& q, const Vec3f& n,
                  uint32_t lod, int32_t budget, float shade, DecorGroupPool& pool);

/// Builds the primitives of a decor object from its plants (in scan order): one per material and
/// band, finished on the leaf layers, posted to the context's draw queue, their ids kept by the
/// object. far is the kind's far layer (FARLEAVES or FARBUSHES).
void BuildVegetation(cA_BaseDecorObject& object, const PreloadArray& species, const std::vector<VegetationPlant>& plants,
                     float lodSize, uint16_t farLayer);

/// A plant kind's Update of a decor object: nothing above range, else the plants of the object's
/// square (at most the kind's limit) through the field, built into primitives.
void UpdatePlants(cA_BaseDecorObject& object, cA_VegetationField& field, float range, float lodSize, uint16_t farLayer);

#pragma once

#include "worldgen/terrain/DecorPreload.h"

#include <array>
#include <cstdint>
#include <vector>

/// What preloading reads of one object of a "TREES" or "BUSHES" layer: its data type (5: a
/// level-of-detail object), its name key, its property block and, per level of detail, whether
/// the level is a mesh and its sub-meshes with the state of their material and texture and their
/// buffers (three 16-bit indices per triangle, the 36-byte vertices of a decor mesh). The scene's
/// objects are read into it.
struct PreloadSource {
    static constexpr uint16_t kLodType = 5;

    struct SubMesh {
        bool materialResolves = true;
        bool textureResolves = true;
        /// The material's identity word among the world's draw resources.
        uint32_t materialIdentity = 0;
        std::vector<uint16_t> indices;
        std::vector<std::array<uint8_t, 36>> vertices;
    };
    struct Level {
        bool isMesh = true;
        std::vector<SubMesh> subMeshes;
    };

    uint16_t dataType = kLodType;
    uint32_t nameKey = 0;
    std::vector<uint8_t> properties;
    std::vector<Level> levels;
};

/// The world's draw resources by identity word: the index of the first with the material's
/// identity, the material appended when there is none.
int32_t DrawResourceIndex(std::vector<uint32_t>& drawResources, uint32_t materialIdentity);

/// Copies one sub-mesh's triangles and vertices into the cell of row (its level's node number) of
/// the record whose key is the draw resource index of its material (AddMeshPieceToCell); counts in
/// the cell's third and fourth words. False when the piece is refused.
bool CopyMeshGeometry(cA_DecorPreLoadedMesh& record, uint16_t row, const PreloadSource::SubMesh& source,
                      int32_t materialIndex);

/// Fills record from source: a record whose level list already has storage is only marked
/// incomplete; a level that is not a mesh, a mesh without sub-meshes, or a sub-mesh whose
/// material or texture does not resolve marks it incomplete and is left out.
void PreloadLod(const PreloadSource& source, cA_DecorPreLoadTree& record, std::vector<uint32_t>& drawResources);

/// A species model part may hold at most this many vertices (the geometry's index map).
constexpr uint32_t kDecorSpeciesPartVertices = 1999;
/// Marks the record unusable, with one log line, when a part of its models holds more.
void MarkOversizedParts(cA_DecorPreLoadTree& record);

/// Appends a record to array for every level-of-detail object of the layer's sources, named by
/// the decimal text of its name key, and preloads it.
void BuildPreloadLayer(const std::vector<PreloadSource>& layer, PreloadArray& array,
                       std::vector<uint32_t>& drawResources);

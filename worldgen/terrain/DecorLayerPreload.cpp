/*
 * Turns the read sources of a layer into preload records. BuildPreloadLayer makes a record per
 * level-of-detail source, PreloadLod fills its levels and copies the usable sub-meshes, and
 * MarkOversizedParts then checks the vertex counts. A refused or missing piece marks the record
 * incomplete, and the record stays in the array. The list of draw resources is shared by these
 * calls, and its indices key the copied geometry.
 */
#include "worldgen/terrain/DecorLayerPreload.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/terrain/DecorModelCells.h"
#include "worldgen/terrain/GroundPlacement.h"

#include <algorithm>

int32_t DrawResourceIndex(std::vector<uint32_t>& drawResources, uint32_t materialIdentity)
{
    const auto found = std::find(drawResources.begin(), drawResources.end(), materialIdentity);
    if (found != drawResources.end())
        return static_cast<int32_t>(found - drawResources.begin());
    // Entries are only appended here, so indices handed out earlier keep their meaning.
    drawResources.push_back(materialIdentity);
    return static_cast<int32_t>(drawResources.size() - 1);
}

bool CopyMeshGeometry(cA_DecorPreLoadedMesh& record, uint16_t row, const PreloadSource::SubMesh& source,
                      int32_t materialIndex)
{
    // Whole triples only: 7 indices count as 2 triangles.
    const auto triangleCount = static_cast<uint32_t>(source.indices.size() / 3);
    // Calling front() on an empty vector is undefined, so an empty vertex list is passed as null.
    return AddMeshPieceToCell(source.indices.data(), record, row, static_cast<uint32_t>(materialIndex),
                              source.vertices.empty() ? nullptr : source.vertices.front().data(),
                              source.vertices.size(), triangleCount);
}

void PreloadLod(const PreloadSource& source, cA_DecorPreLoadTree& record, std::vector<uint32_t>& drawResources)
{
    if (record.levels.GetCapacity() != 0) {
        record.SetIncomplete();
        return;
    }
    if (!source.properties.empty())
        record.LoadProperties(source.properties.data(), static_cast<uint32_t>(source.properties.size()));
    for (const PreloadSource::Level& level : source.levels) {
        if (!level.isMesh) {
            record.SetIncomplete();
            continue;
        }
        const uint16_t index = record.levels.TakeUnlinked();
        // Index 0 means no node, as in the list walks of MarkOversizedParts.
        if (index == 0) {
            record.SetIncomplete();
            continue;
        }
        record.levels.LinkBack(index);
        if (level.subMeshes.empty())
            record.SetIncomplete();
        for (const PreloadSource::SubMesh& subMesh : level.subMeshes) {
            // Checked before DrawResourceIndex is called, so an unresolved material adds no draw
            // resource.
            if (!subMesh.materialResolves || !subMesh.textureResolves) {
                record.SetIncomplete();
                continue;
            }
            // The material is entered in drawResources before the copy, and stays there when the
            // copy is refused.
            if (!CopyMeshGeometry(record, index, subMesh, DrawResourceIndex(drawResources, subMesh.materialIdentity)))
                record.SetIncomplete();
        }
    }
}

void MarkOversizedParts(cA_DecorPreLoadTree& record)
{
    for (uint16_t l = record.levels.GetHead(); l != 0; l = record.levels.Next(l)) {
        const PreloadSubMeshList* parts = record.levels[l].subMeshes;
        if (parts == nullptr)
            continue;
        for (uint16_t p = parts->GetHead(); p != 0; p = parts->Next(p)) {
            const PreloadVertexList* vertices = (*parts)[p].vertexList;
            // A part of 1999 vertices passes, one of 2000 does not.
            if (vertices == nullptr || vertices->GetUsedCount() <= kDecorSpeciesPartVertices)
                continue;
            LogF(kLogChannel, 0, ">? decor species %.32s: a model part of %u vertices (at most %u): unusable",
                 record.name, vertices->GetUsedCount(), kDecorSpeciesPartVertices);
            record.SetIncomplete();
            return;
        }
    }
}

void BuildPreloadLayer(const std::vector<PreloadSource>& layer, PreloadArray& array,
                       std::vector<uint32_t>& drawResources)
{
    for (const PreloadSource& source : layer) {
        if (source.dataType != PreloadSource::kLodType)
            continue;
        auto& record = array.emplace_back(std::make_unique<cA_DecorPreLoadTree>());
        WritePreloadName(record->name, source.nameKey);
        PreloadLod(source, *record, drawResources);
        // Has to follow PreloadLod, which fills the level lists walked here.
        MarkOversizedParts(*record);
    }
}

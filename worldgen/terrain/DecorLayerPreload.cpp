#include "worldgen/terrain/DecorLayerPreload.h"

#include "worldgen/terrain/GroundPlacement.h"

#include <algorithm>
#include <cstring>

int32_t DrawResourceIndex(std::vector<uint32_t>& drawResources, uint32_t materialIdentity)
{
    const auto found = std::find(drawResources.begin(), drawResources.end(), materialIdentity);
    if (found != drawResources.end())
        return static_cast<int32_t>(found - drawResources.begin());
    drawResources.push_back(materialIdentity);
    return static_cast<int32_t>(drawResources.size() - 1);
}

void CopyMeshGeometry(PreloadLevel& level, const PreloadSource::SubMesh& source, int32_t materialIndex)
{
    if (!level.subMeshes)
        level.subMeshes = new PreloadSubMeshList;
    const uint16_t index = level.subMeshes->Take();
    if (index == 0)
        return;
    PreloadSubMesh& subMesh = (*level.subMeshes)[index];
    subMesh.words[0] = static_cast<uint32_t>(materialIndex);
    subMesh.vertexList = new PreloadVertexList;
    subMesh.triangleList = new PreloadTriangleList;
    for (const std::array<uint32_t, 21>& vertex : source.vertices) {
        const uint16_t slot = subMesh.vertexList->Take();
        if (slot == 0)
            break;
        std::memcpy((*subMesh.vertexList)[slot].words, vertex.data(), sizeof(uint32_t) * 21);
    }
    for (size_t i = 0; i + 2 < source.indices.size(); i += 3) {
        const uint16_t slot = subMesh.triangleList->Take();
        if (slot == 0)
            break;
        for (int k = 0; k < 3; ++k)
            (*subMesh.triangleList)[slot].vertices[k] = source.indices[i + static_cast<size_t>(k)];
    }
    subMesh.words[2] = subMesh.vertexList->GetUsedCount();
    subMesh.words[3] = subMesh.triangleList->GetUsedCount();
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
        const uint16_t index = record.levels.Take();
        if (index == 0) {
            record.SetIncomplete();
            continue;
        }
        PreloadLevel& entry = record.levels[index];
        if (level.subMeshes.empty())
            record.SetIncomplete();
        for (const PreloadSource::SubMesh& subMesh : level.subMeshes) {
            if (!subMesh.materialResolves || !subMesh.textureResolves) {
                record.SetIncomplete();
                continue;
            }
            CopyMeshGeometry(entry, subMesh, DrawResourceIndex(drawResources, subMesh.materialIdentity));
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
    }
}

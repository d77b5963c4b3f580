/*
 * Empties and destroys the nested lists of preloaded decor geometry from the inside out. Pool
 * elements hold their lists through plain pointers, so what an element owns must be deleted before
 * its own list is cleared, or it would leak. The chain runs from levels to sub-meshes to vertices
 * and triangles, started by a model's destructor or by DecorPreloads::Release.
 */
#include "worldgen/terrain/DecorPreload.h"


namespace {

// The pointers are nulled after deletion, so a second pass over the same sub-mesh finds nothing to
// free.
void DeleteNestedLists(PreloadSubMesh& subMesh)
{
    if (subMesh.triangleList) {
        subMesh.triangleList->Clear(true);
        delete subMesh.triangleList;
        subMesh.triangleList = nullptr;
    }
    if (subMesh.vertexList) {
        subMesh.vertexList->Clear(true);
        delete subMesh.vertexList;
        subMesh.vertexList = nullptr;
    }
}

} // namespace

void ClearPoolList(PreloadTriangleList& list, bool release)
{
    list.Clear(release);
}

void ClearVertexList(PreloadVertexList& list, bool release)
{
    list.Clear(release);
}

void ClearNestedPoolList(PreloadSubMeshList& list, bool release)
{
    for (uint16_t index = list.GetHead(); index != 0; index = list.Next(index))
        DeleteNestedLists(list[index]);
    list.Clear(release);
}

void ClearLevelList(PreloadLevelList& list)
{
    for (uint16_t index = list.GetHead(); index != 0; index = list.Next(index)) {
        PreloadLevel& level = list[index];
        // A level has no list until its first cell is added.
        if (level.subMeshes) {
            ClearNestedPoolList(*level.subMeshes, true);
            delete level.subMeshes;
            level.subMeshes = nullptr;
        }
    }
    list.Clear(true);
}

// The nested lists are deleted by the last call whatever release says; the flag decides only about
// the storage of the outer list.
void ResetSubMeshPool(PreloadSubMeshList& list, bool release)
{
    for (uint16_t index = list.GetHead(); index != 0; index = list.Next(index)) {
        PreloadSubMesh& subMesh = list[index];
        if (subMesh.vertexList)
            subMesh.vertexList->Clear(release);
        if (subMesh.triangleList)
            subMesh.triangleList->Clear(release);
        subMesh.words[2] = 0;
        subMesh.words[3] = 0;
    }
    ClearNestedPoolList(list, release);
}

cA_DecorPreLoadedMesh::cA_DecorPreLoadedMesh() = default;

cA_DecorPreLoadedMesh::~cA_DecorPreLoadedMesh()
{
    ClearLevelList(levels);
}

void cA_DecorPreLoadedMesh::LoadProperties(const uint8_t*, uint32_t) {}

cA_DecorPreLoadTree::~cA_DecorPreLoadTree()
{
    properties = cA_PropertyData{};
}

void DestroyPreloadArray(PreloadArray& array)
{
    // Counts from size down to 1 and indexes with i - 1, because an unsigned index could not go
    // below 0 to end the loop.
    for (size_t i = array.size(); i > 0; --i)
        array[i - 1].reset();
    // Swapping with an empty temporary gives the storage back; clear() would keep the capacity.
    PreloadArray().swap(array);
}

DecorPreloads& DecorPreloads::Instance()
{
    // Built on the first call and kept until the program ends.
    static DecorPreloads preloads;
    return preloads;
}

void DecorPreloads::Release()
{
    DestroyPreloadArray(trees);
    DestroyPreloadArray(bushes);
    for (PreloadSubMeshList& pool : subMeshPools)
        ClearNestedPoolList(pool, true);
}

#pragma once

#include "engine/kernel/SlotPool.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Pooled-list elements of the preloaded decor geometry. A sub-mesh and a level own their nested
/// lists through plain pointers (the pool moves elements with memory copies); the emptying
/// operations below release them.
struct PreloadTriangle {
    uint16_t vertices[3];
    uint16_t poolNext;
    uint16_t poolPrev;
};
/// One preloaded vertex as the geometry copier fills it.
struct PreloadVertex {
    uint32_t words[21];
    uint16_t poolNext;
    uint16_t poolPrev;
};
using PreloadVertexList = SlotPool<PreloadVertex>;
using PreloadTriangleList = SlotPool<PreloadTriangle>;
struct PreloadSubMesh {
    /// Material index first; the vertex and triangle counts third and fourth.
    uint32_t words[4];
    PreloadVertexList* vertexList;
    PreloadTriangleList* triangleList;
    uint16_t poolNext;
    uint16_t poolPrev;
};
using PreloadSubMeshList = SlotPool<PreloadSubMesh>;
struct PreloadLevel {
    PreloadSubMeshList* subMeshes;
    uint16_t poolNext;
    uint16_t poolPrev;
};
using PreloadLevelList = SlotPool<PreloadLevel>;

/// Empties a triangle or a vertex list; with release its storage goes too.
void ClearPoolList(PreloadTriangleList& list, bool release);
void ClearVertexList(PreloadVertexList& list, bool release);
/// Empties a sub-mesh list, each sub-mesh's triangle and vertex lists first (always released).
void ClearNestedPoolList(PreloadSubMeshList& list, bool release);
/// Empties a level list and everything under it, releasing all storage.
void ClearLevelList(PreloadLevelList& list);
/// Each sub-mesh's vertex and triangle lists emptied (release as given) and its counts zeroed,
/// then ClearNestedPoolList.
void ResetSubMeshPool(PreloadSubMeshList& list, bool release);

/// The geometry of one decor object copied once for drawing and collision: its levels of detail,
/// each a list of sub-meshes with their vertices and triangles.
class cA_DecorPreLoadedMesh {
public:
    static constexpr int kNameBytes = 32;

    cA_DecorPreLoadedMesh();
    virtual ~cA_DecorPreLoadedMesh();
    cA_DecorPreLoadedMesh(const cA_DecorPreLoadedMesh&) = delete;
    cA_DecorPreLoadedMesh& operator=(const cA_DecorPreLoadedMesh&) = delete;

    /// Reads the object's property block; nothing in this class.
    virtual void LoadProperties(const uint8_t* block, uint32_t size);

    bool IsIncomplete() const { return (values[0] & 0xffu) == 1u; }
    void SetIncomplete() { values[0] = (values[0] & ~0xffu) | 1u; }

    char name[kNameBytes] = "UNKNOWN";
    uint32_t values[3] = {};
    PreloadLevelList levels;
    /// The model's horizontal radius and height, widened by every vertex copied into it.
    float radius = 0.0f;
    float height = 0.0f;
};

/// A preloaded tree: the mesh and its property block.
class cA_DecorPreLoadTree : public cA_DecorPreLoadedMesh {
public:
    struct cA_PropertyData {
        virtual ~cA_PropertyData() = default;
        float values0[2] = {0.5f, 1.0f};
        float colour0[3] = {0.5f, 0.5f, 0.5f};
        float value1 = 1.0f;
        float colour1[3] = {1.0f, 1.0f, 1.0f};
        float values2[2] = {1.0f, 1.0f};
        int32_t word0 = 0;
        float values3[2] = {0.1f, 0.25f};
        float ranges[7][4] = {{0.499f, 1.001f, 0.499f, 1.001f}, {0.499f, 1.001f, 0.499f, 1.001f},
                              {0.499f, 1.001f, 0.499f, 1.001f}, {0.499f, 1.001f, 0.499f, 1.001f},
                              {0.499f, 1.001f, 0.499f, 1.001f}, {0.499f, 1.001f, 0.499f, 1.001f},
                              {0.499f, 1.001f, 0.499f, 1.001f}};
        float bounds[2] = {-0.001f, 0.501f};
        int32_t word1 = 0;
    };

    ~cA_DecorPreLoadTree() override;
    /// The tree property reader on block (the decor's; counted here until it reads the fields).
    void LoadProperties(const uint8_t* block, uint32_t size) override;

    cA_PropertyData properties;
    int32_t propertyLoads = 0;
};

/// The tree and bush preload arrays.
using PreloadArray = std::vector<std::unique_ptr<cA_DecorPreLoadTree>>;
/// Destroys the records from the last to the first, then frees the storage.
void DestroyPreloadArray(PreloadArray& array);

/// The process-wide preloaded decor: the tree and bush arrays that finalising a world fills and
/// the three sub-mesh pools of the decor. Main thread.
struct DecorPreloads {
    PreloadArray trees;
    PreloadArray bushes;
    PreloadSubMeshList subMeshPools[3];

    static DecorPreloads& Instance();
    /// Both arrays destroyed and the three pools emptied with their storage.
    void Release();
};

/// The decor's cell grid of tree, bush and rock instances: n x n cells of 20 units.
class Floating2dCache {
public:
    static constexpr int32_t kEmptyKey = -10000000;

    struct Cell {
        int32_t keyX = kEmptyKey;
        int32_t keyZ = kEmptyKey;
        uint8_t flags[6] = {0, 1, 0, 0, 0, 0};
        uint32_t word = 0;
        /// The owner's; needs no construction.
        uint8_t payload[56];
    };

    Floating2dCache() = default;
    ~Floating2dCache() { Destroy(); }
    Floating2dCache(const Floating2dCache&) = delete;
    Floating2dCache& operator=(const Floating2dCache&) = delete;

    /// Sizes 0.05 and 20, side n, mask n - 1, n x n empty cells (none when n is not positive).
    void Init(uint32_t n);
    static void ResetCell(Cell& cell);
    void Destroy();

    float inverseSizes[4] = {};
    float inverseCellSize = 0.0f;
    float cellSize = 0.0f;
    uint32_t side = 0;
    uint32_t mask = 0;
    std::unique_ptr<Cell[]> cells;
};

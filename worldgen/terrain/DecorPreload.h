#pragma once

#include "engine/kernel/SlotPool.h"

#include <cstdint>
#include <memory>
#include <string>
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

/// A tree or bush species: its models (the preloaded levels) and its property block, read from
/// the property text of its layer object.
class cA_DecorPreLoadTree : public cA_DecorPreLoadedMesh {
public:
    /// A range of a ground sample, tested inclusively.
    struct Range {
        float min;
        float max;
        bool Holds(float v) const { return v >= min && v <= max; }
    };
    /// The species' rules; a plant's scale is 6 ((1 - g) size.max + g size.min), g random per plant.
    struct cA_PropertyData {
        static constexpr int kFurtherRanges = 7;
        virtual ~cA_PropertyData() = default;
        Range size{0.5f, 1.0f};
        /// Stored, not used by placement.
        float tripleMin[3] = {0.5f, 0.5f, 0.5f};
        float oneA = 1.0f;
        float tripleMax[3] = {1.0f, 1.0f, 1.0f};
        float oneB = 1.0f;
        /// How far the plant's up axis leans towards the terrain normal (0 vertical, 1 normal).
        float normalFollow = 1.0f;
        /// Radians: random tilt about x and about z within plus or minus this.
        float maxTilt = 0.0f;
        float selectionWeight = 0.1f;
        /// Trunk radius = scale x factor, at most 2.
        float trunkRadiusFactor = 0.25f;
        Range humidity{0.499f, 1.001f};
        Range altitude{0.499f, 1.001f};
        Range density{0.499f, 1.001f};
        Range further[kFurtherRanges] = {{0.499f, 1.001f}, {0.499f, 1.001f}, {0.499f, 1.001f}, {0.499f, 1.001f},
                                         {0.499f, 1.001f}, {0.499f, 1.001f}, {0.499f, 1.001f}};
        Range stormed{0.499f, 1.001f};
        Range incinerated{0.499f, 1.001f};
        Range flooded{0.499f, 1.001f};
        Range sanded{0.499f, 1.001f};
        Range altitudeSlope{-0.001f, 0.501f};
        /// Bit value 2: plants of the species do not block moving spheres.
        int32_t flags = 0;
    };
    static constexpr int32_t kFlagNoTrunk = 2;

    ~cA_DecorPreLoadTree() override;
    /// Reads the species property text into the property block (ReadTreeProperties).
    void LoadProperties(const uint8_t* block, uint32_t size) override;

    cA_PropertyData properties;
};

/// Reads a species property text into data: lines ending at a line feed, each of more than 16
/// characters holding a 16-character date-stamp key at offset 3 and decimal values from offset 21;
/// keys not present keep their values. A range line with one number is refused with one log line
/// and the old range kept. Returns the number of lines refused.
int32_t ReadTreeProperties(const uint8_t* text, uint32_t size, cA_DecorPreLoadTree::cA_PropertyData& data);
/// The property block as text lines "name value..." in the block's order (the logs and the tool).
std::string FormatTreeProperties(const cA_DecorPreLoadTree::cA_PropertyData& data);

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

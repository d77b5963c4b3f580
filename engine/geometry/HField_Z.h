#pragma once

#include "engine/maths/Sphere.h"
#include "engine/maths/Vec4f.h"
#include "engine/physics/HeightFieldCache_Z.h"
#include "engine/scene/HandleList.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"

#include <cstdint>
#include <vector>

/// One cell of a height-field patch: its (2^k + 1)² height samples, row by row along z (none for
/// an empty cell), a word, and the slot of its built geometry in the shared patch-geometry cache.
struct HFieldCell {
    std::vector<float> heights;
    uint32_t word = 0;
    uint16_t cacheSlot = HeightFieldCache_Z::kNone;
};

/// A patch of a height field: a grid of cells of cellSize world units, each cut into 2^k x 2^k
/// quads. The first cell lies at minus the origin offsets times the cell size; cells are stored
/// row-major by z then x, with one bounding sphere each (object space).
struct HFieldPatch {
    float cellSize = 1.0f;
    int32_t exponent = 3;
    float originX = 0.0f;
    float originZ = 0.0f;
    int32_t cellsX = 0;
    int32_t cellsZ = 0;
    HandleList handles;             ///< stored as name keys until linked
    std::vector<HFieldCell> cells;
    std::vector<Sphere> cellSpheres;
    Handle_Z keys[2];               ///< stored as name keys until linked

    /// Cells of count x by z, all empty, their spheres cleared.
    void Resize(int32_t x, int32_t z);
    /// Stores a cell's height samples and works out its bounding sphere from them.
    void SetCellHeights(int32_t x, int32_t z, std::vector<float> heights);
};

/// A placed object (object type 20) holding a grid of height samples in patches that answers the
/// collision queries by building each cell's triangles on demand: its geometry in the shared
/// patch-geometry cache, its collision triangles in the collision triangle cache. It carries an
/// embedded node, which it attaches itself to, and a light flag word. Nothing is stored for it
/// (Load reads nothing) and it draws nothing; patches are filled by their owner at run time.
/// Owned by the class manager; main thread; object space, world units.
class HField_Z : public NodeObject_Z, public HeightFieldCacheOwner {
public:
    static constexpr uint32_t kLightFlags = 0x400000;
    /// The kind a segment hit records in the hit's high surface word.
    static constexpr uint32_t kHitKind = 0x80000;
    /// Subdivisions above this do not fit the shared cache's entries and are never queried.
    static constexpr int32_t kMaxExponent = 3;

    HField_Z();
    ~HField_Z() override;
    /// Makes the shared patch-geometry cache when it is missing.
    void Init() override;
    bool Load(ByteReader& cursor) override;
    /// The material key, each patch's two keys and its handle list become handles.
    void LinkHandles() override;
    /// The object, then each patch's two handles and the objects of its handle list.
    bool Mark() override;
    void Draw(DrawContext& context, ObjectDatas_Z* datas) override;

    /// The segment cast: the nearest hit on the patches' triangles goes into the caller's record
    /// when it holds none or a farther one, with kind kHitKind; true when this cast hit.
    bool Collide(const ObjectTestArgs& args) override;
    /// The sphere's contacts with the patches' triangles, appended to the report's list; every
    /// one added gets the node as owner, and a list full before the query records the node as
    /// its overflow owner when it has none. True when contacts were added.
    bool CollideBox(const ObjectTestArgs& args) override;
    /// Triangle gathering: a copy of every cached triangle that touches the sphere, with owner as
    /// its tag; a cell's triangles are built into the collision triangle cache the first time.
    int32_t CollectTriangles(const Mat4x4& world, const Sphere& within, uint64_t include, uint64_t exclude,
                             uint32_t owner, int32_t limit, std::vector<EnvironmentTriangle>& out) const override;

    /// The cells of a patch that a box [x0, x1] x [z0, z1] (object space) reaches: [first, last)
    /// in x and z, clamped to the patch; false when the range is empty.
    static bool CellRange(const HFieldPatch& patch, float x0, float x1, float z0, float z1, int32_t (&first)[2],
                          int32_t (&last)[2]);
    /// The cell's geometry in the shared cache, built when it has none there.
    const Vec4f* CellGeometry(uint32_t patch, uint32_t cell);
    /// Fills an entry: vertices, then per quad its centre and radius and its two normals.
    static void BuildCellGeometry(const HFieldPatch& patch, int32_t x, int32_t z, Vec4f* out);

    uint16_t& CellSlot(uint32_t patch, uint32_t cell) override;

    Node_Z node;
    uint32_t lightFlags = kLightFlags;
    std::vector<HFieldPatch> patches;
};

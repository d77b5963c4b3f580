#pragma once

#include "engine/geometry/MeshRecords.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Sphere.h"
#include "engine/scene/HandleList.h"
#include "engine/scene/NodeObject_Z.h"

#include <vector>

class LodData_Z;

/// A level-of-detail object (object type 5): a list of level objects (meshes, skins), finest
/// first, drawn one at a time by distance, with its own collision spheres and boxes. A sphere's
/// id is the name key of its name, which is how the movers find their probe spheres ("DURL",
/// "DUR_ADD", "COLLECT", "STRENGTH"). Its data is a LodData_Z holding one data object per level;
/// placed with any other data, each level draws with its own object's data. Owned by the class
/// manager; main thread; object space, distances in world units.
class Lod_Z : public NodeObject_Z {
public:
    static constexpr uint32_t kFlagLod = 0x40;
    /// Passed on to the drawn level object for the time of its draw.
    static constexpr uint32_t kFlagPassedOn = 0x200;
    /// The collision queries hand detailed geometry to level 0 and consult no other level.
    static constexpr uint32_t kFlagCollideLevel0 = 0x400000;
    static constexpr uint32_t kFlagSoundTable = 0x2000000;
    static constexpr uint32_t kFlagAnimationTable = 0x4000000;
    /// Object flag: clones of the data get a light record of their own (unless kFlagSharedLight).
    static constexpr uint32_t kFlagCloneLight = 0x800000;
    static constexpr uint32_t kFlagSharedLight = 0x1000000;
    /// What the bind sets on the level-0 data of a skin level (its skeleton).
    static constexpr uint32_t kSkinLevelDataFlags = 0x7C0000;

    Lod_Z();
    ~Lod_Z() override;
    /// Reads the chunk after the key part: spheres, boxes, the three factors, level keys, extra
    /// key, the animation and sound tables and the attached key; each count is checked against
    /// what is left. The tables are registered in the animation manager and the sound bank table
    /// under the object's name key. False, logged and unchanged on short or bad bytes.
    bool Load(ByteReader& cursor) override;
    /// Level, extra and attached name keys become handles (null when unknown); the tables'
    /// members are linked.
    void LinkHandles() override;
    /// Empties spheres, boxes and levels; factors back to 0, 0 and 1; no extra or attached object.
    void Minimize() override;
    /// The object, then its levels, extra and attached objects not yet marked, and the tables.
    bool Mark() override;

    /// Draws the chosen level of the context's node (below): fade, allowed levels, wanted level,
    /// resident level, the data's light record and its extra data handed to the node's agent,
    /// then the level object with its level data.
    void Draw(DrawContext& context, ObjectDatas_Z* datas) override;
    /// EvaluateLod: the distance from the camera to the node, the context's opacity (drawAlpha)
    /// and wanted level (lodLevel) set; level gets the first allowed level, second the last.
    float ComputeDrawFade(DrawContext& context, ObjectDatas_Z* datas, int32_t& level, float& second) override;
    /// Draw's steps up to the choice: the context's opacity and wanted level set, the distance in
    /// distance; the level to draw, -1 for none. The opacity decides whether it is drawn (from
    /// 0.01 on).
    int32_t PrepareDraw(DrawContext& context, ObjectDatas_Z* datas, float& distance);
    /// The level chosen for a draw at distance d: the wanted level when its data is resident,
    /// else the finest streamed resident level, else the finest resident one, requested with
    /// priority d; -1 when none is resident or the wanted one is only being asked for. Placed
    /// with a LodData_Z, that data's ChooseLevel answers.
    int32_t ChooseLevel(LodData_Z* data, int32_t wanted, int32_t first, int32_t last, float d);

    /// The wanted level for a distance ratio: the exponent field of x's bits minus 126, clamped
    /// to [first, last]; a negative ratio takes the last level.
    static int32_t LevelOfRatio(float x, int32_t first, int32_t last);
    /// The allowed levels of a pass for data flags and a level count.
    static void AllowedLevels(uint32_t dataFlags, int32_t pass, int32_t count, int32_t& first, int32_t& last);

    /// The level object of level i when it resolves; null otherwise.
    Object_Z* LevelObject(uint32_t i) const;
    /// The data a level is drawn and queried with: the LodData_Z's level data, else the level
    /// object's own. False when the level cannot be used (its object or a stored data key does
    /// not resolve).
    bool LevelPair(const LodData_Z* data, uint32_t i, Object_Z*& object, ObjectDatas_Z*& levelData) const;
    /// The LodData_Z that a draw or query uses: the node's data, else the object's.
    LodData_Z* DataOf(ObjectDatas_Z* datas) const;

    /// The object's bounding sphere through the node's matrix becomes the node's; a skin level 0
    /// gives its level-0 data kSkinLevelDataFlags.
    void bind(Node_Z& node, ObjectDatas_Z* datas) override;

    // The collision queries (Lod_Z_Collide.cpp). The flag word is the include high word (values[1]):
    // 0x400 tests the boxes, 0x800 the spheres; the volume masks pass include low (values[0]) and
    // miss exclude low (values[2]). Box hits have kind 1024, sphere hits 2048, in the hit's high
    // surface word, the volume's mask in the low one and its index as element. With object flag
    // kFlagCollideLevel0 and flag word 0x1000 or 0x2000 the first three are answered by level 0
    // instead; otherwise, unless that flag is set, a level answers after the own volumes. Data
    // flag 2 takes the instance out of the first three.
    bool Collide(const ObjectTestArgs& args) override;
    bool CollideBox(const ObjectTestArgs& args) override;
    bool CollideQueryA(const ObjectTestArgs& args) override;
    int32_t CollectBoxes(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude,
                         uint32_t owner, std::vector<EnvironmentBox>& out) const override;
    /// The first level whose object is resident answers (0 with kFlagCollideLevel0).
    int32_t CollectTriangles(const Mat4x4& world, const Sphere& within, uint64_t include, uint64_t exclude,
                             uint32_t owner, int32_t limit, std::vector<EnvironmentTriangle>& out) const override;
    /// CollectTriangles with the pending word: set to 1 when a mesh level passed over is
    /// streamed and not resident yet.
    int32_t CollectLevelTriangles(const Mat4x4& world, const Sphere& within, uint64_t include, uint64_t exclude,
                                  uint32_t owner, int32_t limit, std::vector<EnvironmentTriangle>& out,
                                  uint32_t* pending) const;
    int32_t CollectSpheres(const Mat4x4& world, const Sphere& within, uint32_t include, uint32_t exclude,
                           uint32_t owner, std::vector<EnvironmentSphere>& out) const override;
    /// The segment against the boxes and spheres: the nearest hit's point and normal.
    bool FindNearestCurvePoint(Node_Z& node, ObjectDatas_Z* datas, const Segment& segment,
                               CurvePointResult& out) override;
    // Handed to level 0's object (the first only without kFlagCollideLevel0).
    Handle_Z FindMaterial(NameKey_Z key) const override;
    bool BindMaterial(ObjectDatas_Z* datas, NameKey_Z key, Handle_Z replacement) override;
    bool GetPatchPoint(int32_t face, float u, float v, Vec3f& out) override;
    void GetHoldInfo(const Mat4x4& world, float t, const Vec3f& hitPoint, HoldInfo& out) override;
    void ReleaseVertexBuffers(Renderer_Z& renderer) override;

    /// The first sphere whose id is that name key.
    bool FindNamedSphere(uint32_t key, Sphere& out) const override;
    bool NextCollisionSphere(uint32_t& cursor, uint32_t include, uint32_t exclude, Sphere& out) const override;
    bool NextCollisionBox(uint32_t& cursor, uint32_t include, uint32_t exclude, OrientedBox& out) const override;
    /// The collision-volume enumerations by id and the counts matching the masks.
    const CollisionSphere* FindSphere(uint32_t& cursor, uint32_t id) const;
    const CollisionBox* FindBox(uint32_t& cursor, uint32_t id) const;
    uint32_t CountSpheres(uint32_t include, uint32_t exclude) const;
    uint32_t CountBoxes(uint32_t include, uint32_t exclude) const;

    DynArray_Z<CollisionSphere, 8> spheres;
    DynArray_Z<CollisionBox, 8> boxes;
    float nearFade = 0.0f;
    float cullFactor = 0.0f;
    float levelDistance = 1.0f;
    HandleList levels;
    Handle_Z extra;
    Handle_Z attached;
    int32_t animationTable = -1;
    int32_t soundTable = -1;

private:
    void RemoveTables();
    /// Level 0's object as a NodeObject_Z, when it resolves.
    NodeObject_Z* Level0() const;
    /// Draws level i with its data, object flag kFlagPassedOn passed on.
    void DrawLevel(DrawContext& context, const LodData_Z* data, int32_t level);
};

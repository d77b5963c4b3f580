/*
 * Tests how a mesh is read, searched, linked and marked, and how its MeshData_Z works alongside
 * it. Handles pass through two stages here: a loaded list holds bare name keys, and LinkHandles or
 * Relink replaces them with handles to live objects, or null. The plain tests use a Mesh_Z on the
 * stack with lists filled by hand. Those that need named objects use a fixture whose class manager
 * creates them and whose destructor deletes them.
 */
#include "engine/geometry/Mesh_Z.h"

#include "engine/geometry/MeshData_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/AnimNameTable.h"
#include "engine/scene/Material_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <class T>
BaseObject_Z* MakeObject()
{
    return new T();
}

/// A leading part: object key part, references A, B, C, the three distances, two spheres and a box.
std::vector<uint8_t> LeadingPart()
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    // The mesh's own name comes first and the key of its data second; ReadKey puts the latter in
    // datas, still as an unresolved key.
    w.WriteU32(NameKeyOf("ROCK"));
    w.WriteU32(NameKeyOf("STONE"));
    for (int i = 0; i < 4 + 16 + 1; ++i)
        w.WriteF32(2.0f);
    // The object part ends with the flags and a 16-bit type. These flags replace the constructor's
    // defaults on reading, so the mesh ends with 0x3 alone.
    w.WriteU32(0x3);
    w.WriteU16(6);
    w.WriteU32(3);
    for (const char* name : {"A", "B", "C"})
        w.WriteU32(NameKeyOf(name));
    w.WriteF32(5.0f);
    w.WriteF32(2.5f);
    w.WriteF32(300.0f);
    w.WriteU32(2);
    for (uint32_t i = 0; i < 2; ++i) {
        for (float v : {1.0f, 2.0f, 3.0f, 4.0f})
            w.WriteF32(v);
        w.WriteU32(i == 0 ? 0x1 : 0x6);
        w.WriteU32(10 + i);
    }
    w.WriteU32(1);
    // Indices 0, 5, 10 and 15 are the diagonal, so this writes an identity matrix as the box's
    // frame.
    for (int i = 0; i < 16; ++i)
        w.WriteF32(i % 5 == 0 ? 1.0f : 0.0f);
    w.WriteU32(0x4);
    w.WriteU32(20);
    return bytes;
}

} // namespace

TEST(MeshZ, NewMeshDefaults)
{
    const Mesh_Z mesh;
    EXPECT_EQ(mesh.type, static_cast<uint16_t>(ObjectType::Mesh));
    EXPECT_EQ(mesh.flags, Object_Z::kDefaultFlags | 0xC00000u);
    EXPECT_FLOAT_EQ(mesh.volumeLength, 1.5f);
    EXPECT_EQ(mesh.GetElementCount(), 0u);
}

TEST(MeshZ, ReadsItsLeadingPart)
{
    const std::vector<uint8_t> bytes = LeadingPart();
    Mesh_Z mesh;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(mesh.ReadKey(cursor));
    // Nothing may be left over: a field read at the wrong width would leave bytes behind or run
    // out of them.
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(mesh.GetNameKey(), NameKeyOf("ROCK"));
    EXPECT_EQ(mesh.datas.Value(), NameKeyOf("STONE"));
    EXPECT_EQ(mesh.flags, 0x3u);
    ASSERT_EQ(mesh.references.GetCount(), 3u);
    // References are held in reverse of their stored order: A, B, C in the bytes becomes C, B, A
    // in the list. Relink depends on this when names repeat.
    EXPECT_EQ(mesh.references[0].Value(), NameKeyOf("C"));
    EXPECT_EQ(mesh.references[2].Value(), NameKeyOf("A"));
    EXPECT_FLOAT_EQ(mesh.fadeInDistance, 5.0f);
    EXPECT_FLOAT_EQ(mesh.volumeLength, 2.5f);
    EXPECT_FLOAT_EQ(mesh.maxDistance, 300.0f);
    ASSERT_EQ(mesh.spheres.GetCount(), 2u);
    EXPECT_EQ(mesh.spheres[1].id, 11u);
    ASSERT_EQ(mesh.boxes.GetCount(), 1u);
    EXPECT_EQ(mesh.boxes[0].mask, 0x4u);

    // Reset goes back to the constructor's values rather than to zero throughout, hence 1.5 for
    // volumeLength but 0 for fadeInDistance.
    mesh.Reset();
    EXPECT_FLOAT_EQ(mesh.volumeLength, 1.5f);
    EXPECT_FLOAT_EQ(mesh.fadeInDistance, 0.0f);
    EXPECT_EQ(mesh.spheres.GetCount(), 0u);
    EXPECT_EQ(mesh.boxes.GetCount(), 0u);
}

TEST(MeshZ, ShortLeadingPartLeavesTheMeshAsItWas)
{
    const std::vector<uint8_t> bytes = LeadingPart();
    Mesh_Z mesh;
    // Cuts the bytes at each possible length, from none to one short of complete. The same mesh
    // takes every attempt, so a failed read that stored even one of the checked fields would show
    // up here. ReadKey therefore has to read everything before it changes the mesh.
    for (size_t size = 0; size < bytes.size(); ++size) {
        ByteReader cursor(bytes.data(), size);
        ASSERT_FALSE(mesh.ReadKey(cursor)) << size;
        EXPECT_EQ(mesh.GetNameKey(), 0u);
        EXPECT_EQ(mesh.flags, Object_Z::kDefaultFlags | 0xC00000u);
        EXPECT_EQ(mesh.type, 6);
        EXPECT_EQ(mesh.references.GetCount(), 0u);
    }
    ByteReader payload(bytes.data(), bytes.size());
    EXPECT_FALSE(mesh.Load(payload)) << "the neutral mesh has no buffers for its geometry";
}

TEST(MeshZ, ElementListsByFlagsAndKey)
{
    Mesh_Z mesh;
    // Gives the four spheres the masks 0x1, 0x2, 0x3 and 0x8, and the ids 100, 101, 100 and 101.
    // Sphere 2 has two bits set so that the include and exclude masks can disagree about it.
    for (uint32_t i = 0; i < 4; ++i)
        mesh.spheres.Add(CollisionSphere{Sphere{}, i == 2 ? 0x3u : 0x1u << i, 100 + i % 2});
    mesh.boxes.Add(CollisionBox{Mat4x4::Identity(), 0x8, 7});

    // The searches take the cursor by reference and move it past what they find, so it must be set
    // back to 0 before a new scan.
    uint32_t cursor = 0;
    EXPECT_EQ(mesh.NextElementA(cursor, 0, 0), nullptr) << "an include mask of 0 finds nothing";
    cursor = 0;
    std::vector<uint32_t> found;
    // Spheres 0 and 2 both carry 0x1, but sphere 2 also carries the excluded 0x2, which leaves one
    // hit. The null result ends the loop.
    while (const CollisionSphere* s = mesh.NextElementA(cursor, 0x1, 0x2))
        found.push_back(s->id);
    EXPECT_EQ(found, (std::vector<uint32_t>{100}));
    // One shared bit is enough to be included: masks 0x1, 0x2 and 0x3 all meet 0x3, and 0x8 does
    // not. Excluding 0x2 then leaves sphere 0 alone.
    EXPECT_EQ(mesh.CountElementsA(0x3, 0), 3u);
    EXPECT_EQ(mesh.CountElementsA(0x3, 0x2), 1u);
    // Starting at 1 passes over sphere 0, which has the same id. The hit is at index 2 and the
    // cursor stops at 3, just after it, so the next call sees only sphere 3 with id 101 and
    // returns null.
    cursor = 1;
    const CollisionSphere* keyed = mesh.FindElementA(cursor, 100);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed, &mesh.spheres[2]);
    EXPECT_EQ(cursor, 3u);
    EXPECT_EQ(mesh.FindElementA(cursor, 100), nullptr);
    cursor = 0;
    EXPECT_EQ(mesh.NextElementB(cursor, 0x8, 0), &mesh.boxes[0]);
    // A bit in both masks counts as excluded.
    EXPECT_EQ(mesh.CountElementsB(0x8, 0x8), 0u);
    cursor = 0;
    EXPECT_EQ(mesh.FindElementB(cursor, 7), &mesh.boxes[0]);
}

TEST(MeshZ, EdgesAreSegmentsBetweenPackedPoints)
{
    Mesh_Z mesh;
    mesh.packedPoints.Add(QuantizedPoint{0, 0, 0});
    // Packed coordinates are in steps of 1/1024, so 3072 and 4096 unpack to 3 and 4 and the edge
    // is 5 long.
    mesh.packedPoints.Add(QuantizedPoint{3072, 4096, 0});     // (3, 4, 0)
    CollisionEdge edge{};
    edge.pointA = 0;
    edge.pointB = 1;
    mesh.edges.Add(edge);
    Mat4x4 moved = Mat4x4::Identity();
    moved.SetTranslation(Vec3f(10.0f, 0.0f, 0.0f));

    Vec3f point;
    // Half of length 5 is 2.5. The midpoint (1.5, 2, 0) is then moved by the matrix to x = 11.5.
    EXPECT_FLOAT_EQ(mesh.CurveLengthAt(moved, 0, 0.5f, &point), 2.5f);
    EXPECT_FLOAT_EQ(point.x, 11.5f);
    EXPECT_FLOAT_EQ(point.y, 2.0f);
    // The inverse query: length 1 of 5 is parameter 0.2. A length past the end is held at 1, which
    // puts the point on the far end, at x = 3 + 10 = 13.
    EXPECT_FLOAT_EQ(mesh.CurveParamAtLength(moved, 0, 1.0f, point), 0.2f);
    EXPECT_FLOAT_EQ(mesh.CurveParamAtLength(moved, 0, 50.0f, point), 1.0f);
    EXPECT_FLOAT_EQ(point.x, 13.0f);
    // An edge index past the list gives length 0, and the point may be null when the caller
    // doesn't want it.
    EXPECT_FLOAT_EQ(mesh.CurveLengthAt(moved, 1, 0.5f, nullptr), 0.0f);
    EXPECT_EQ(mesh.GetEdgeCount(), 1u);
    EXPECT_EQ(mesh.GetEdge(0), &mesh.edges[0]);
    EXPECT_EQ(mesh.GetEdge(1), nullptr);
    EXPECT_EQ(mesh.GetPackedPoints().GetCount(), 2u);
}

// Owns the class manager and remembers each handle it makes. The destructor's body runs before the
// members are destroyed, so the manager is still there to delete the objects.
class MeshObjectsTest : public ::testing::Test {
protected:
    MeshObjectsTest()
    {
        // The base class is registered ahead of the three that name it as their parent, and has no
        // construct function because the tests never make one.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &MakeObject<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "Mesh_Z", &MakeObject<Mesh_Z>);
        classes->RegisterClass("ResourceObject_Z", "MeshData_Z", &MakeObject<MeshData_Z>);
    }
    ~MeshObjectsTest() override
    {
        for (Handle_Z h : made)
            classes->Delete(h, false);
    }

    template <class T>
    T& Make(const char* className, const char* name)
    {
        // The list stores handles, not objects, so its growth does not disturb references returned
        // by earlier calls.
        made.push_back(classes->NewNamedObject(NameKeyOf(className), NameKeyOf(name)));
        return *classes.Get<T>(made.back());
    }

    TestClassManager classes;
    std::vector<Handle_Z> made;
};

TEST_F(MeshObjectsTest, LinksMarksAndRelinksItsLists)
{
    Material_Z& a = Make<Material_Z>("Material_Z", "A");
    Material_Z& b = Make<Material_Z>("Material_Z", "B");
    Mesh_Z& mesh = Make<Mesh_Z>("Mesh_Z", "ROCK");
    // These handles hold name keys, as after a load. LinkHandles resolves each in place, and GONE,
    // which names no object, becomes null while keeping its slot.
    for (const char* name : {"B", "A", "GONE"})
        mesh.references.Add(Handle_Z(NameKeyOf(name)));
    mesh.materials.Add(Handle_Z(NameKeyOf("A")));
    mesh.LinkHandles();
    EXPECT_EQ(mesh.references[0], b.GetHandle());
    EXPECT_EQ(mesh.references[1], a.GetHandle());
    EXPECT_TRUE(mesh.references[2].IsNull());
    EXPECT_EQ(mesh.materials[0], a.GetHandle());

    // The materials are marked through their own Mark (the references through the handle-list
    // marking, which leaves objects made since the last check alone).
    EXPECT_TRUE(mesh.Mark());
    // The second Mark finds the mesh already marked and returns false. Marking A directly is
    // refused too, because the mesh's Mark has already reached it through materials.
    EXPECT_FALSE(mesh.Mark());
    EXPECT_FALSE(classes->MarkHandle(a.GetHandle()));

    // A streamed payload brings its material keys back; they are found among the references.
    mesh.materials[0] = Handle_Z(NameKeyOf("B"));
    mesh.materials.Add(Handle_Z(NameKeyOf("UNKNOWN")));
    mesh.Relink();
    EXPECT_EQ(mesh.materials[0], b.GetHandle());
    EXPECT_TRUE(mesh.materials[1].IsNull());     // a key left in a handle's place would resolve at random

    // The new list takes the place of the old one instead of being added to it: three references
    // become one.
    HandleList replacement;
    replacement.Add(a.GetHandle());
    mesh.SetHandleList(replacement);
    ASSERT_EQ(mesh.references.GetCount(), 1u);
    EXPECT_EQ(mesh.references[0], a.GetHandle());
}

TEST_F(MeshObjectsTest, DataFindsTheLastListedMaterialAndGrowsItsTable)
{
    Material_Z& first = Make<Material_Z>("Material_Z", "PAINT");
    Material_Z& other = Make<Material_Z>("Material_Z", "GLASS");
    Mesh_Z& mesh = Make<Mesh_Z>("Mesh_Z", "CAR");
    mesh.materials.Add(first.GetHandle());
    mesh.materials.Add(other.GetHandle());
    // The null entry checks that the name search passes over empty slots. PAINT is listed at 0 and
    // again at 3, and the later index is the one used.
    mesh.materials.Add(Handle_Z());
    mesh.materials.Add(first.GetHandle());
    MeshData_Z& data = Make<MeshData_Z>("MeshData_Z", "CARD");

    EXPECT_EQ(data.FindMaterial(mesh, NameKeyOf("PAINT"), 0xAB), &first);
    // The table grows just far enough to hold index 3, with the skipped entries set to 0. GLASS
    // then fits at index 1 without growth, and an unknown name changes nothing.
    ASSERT_EQ(data.materialTable.GetCount(), 4u);
    EXPECT_EQ(data.materialTable[3], 0xABu);
    EXPECT_EQ(data.materialTable[0], 0u);
    EXPECT_EQ(data.FindMaterial(mesh, NameKeyOf("GLASS"), 5), &other);
    EXPECT_EQ(data.materialTable[1], 5u);
    EXPECT_EQ(data.FindMaterial(mesh, NameKeyOf("CHROME"), 5), nullptr);
    EXPECT_EQ(data.materialTable.GetCount(), 4u);
    EXPECT_FALSE(data.QueryC());
}

TEST_F(MeshObjectsTest, DataStreamStateAndClone)
{
    Material_Z& paint = Make<Material_Z>("Material_Z", "PAINT");
    MeshData_Z& data = Make<MeshData_Z>("MeshData_Z", "CARD");
    EXPECT_EQ(data.GetStreamState(), BaseObject_Z::kStreamReady);
    data.materials.Add(paint.GetHandle());
    // The data adds its materials' state bits to its own, so it reports ready alone only while
    // they contribute nothing else.
    EXPECT_EQ(data.GetStreamState(), BaseObject_Z::kStreamReady | paint.GetStreamState());
    EXPECT_EQ(data.RequestStream(1.0f), &data);
    data.materialTable.Add(9);
    data.damage.records.resize(1);
    data.damage.records[0].key = 42;
    data.damage.records[0].offsets.Add(QuantizedPoint{1, 2, 3});
    data.damage.positions.Add(QuantizedPoint{4, 5, 6});

    Handle_Z copyHandle;
    data.Clone(copyHandle, Handle_Z());
    // The clone is a new object under the same manager, so it joins the list for the destructor to
    // delete.
    made.push_back(copyHandle);
    MeshData_Z* copy = classes.Get<MeshData_Z>(copyHandle);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &data);
    EXPECT_EQ(copy->GetNameKey(), data.GetNameKey());
    // Materials are shared by handle, while the tables and the nested damage records have their
    // contents copied.
    EXPECT_EQ(copy->materials[0], paint.GetHandle());
    EXPECT_EQ(copy->materialTable[0], 9u);
    ASSERT_EQ(copy->damage.records.size(), 1u);
    EXPECT_EQ(copy->damage.records[0].offsets[0].z, 3);
    EXPECT_EQ(copy->damage.positions[0].y, 5);
}

TEST_F(MeshObjectsTest, RelinkTakesTheFirstStoredReferenceOfAName)
{
    Material_Z& first = Make<Material_Z>("Material_Z", "TWIN");
    Material_Z& other = Make<Material_Z>("Material_Z", "OTHER");
    Material_Z& second = Make<Material_Z>("Material_Z", "TWIN");
    Mesh_Z& mesh = Make<Mesh_Z>("Mesh_Z", "ROCK");
    // Stored [TWIN first, OTHER, TWIN second] is held in reverse.
    for (const Material_Z* held : {&second, &other, &first})
        mesh.references.Add(held->GetHandle());
    // TWIN matches references 0 and 2. As the list is reversed, the first stored one is at the
    // higher index, so Relink must prefer index 2.
    mesh.materials.Add(Handle_Z(NameKeyOf("TWIN")));
    mesh.materials.Add(Handle_Z(NameKeyOf("OTHER")));
    mesh.Relink();
    EXPECT_EQ(mesh.materials[0], first.GetHandle());
    EXPECT_EQ(mesh.materials[1], other.GetHandle());
}

TEST(MeshZ, AnAnimatedMeshsGroupsTakeAnimationSlotsAfterPostLinkAndAPlainMeshsKeepTheirKeys)
{
    AnimNameTable slots;
    // TETE takes slot 0 before any mesh is linked, which shows later that PostLink reuses a known
    // name's slot.
    slots.IndexOf(NameKeyOf("TETE"));
    ScopedSlot<AnimNameTable> slot{gData.animSlotNames, &slots};
    // The plain mesh goes first and must leave the table alone. The animated one then adds DOOR as
    // slot 1 and finds TETE at 0, giving two names in the end.
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        Mesh_Z mesh;
        if (animated)
            mesh.flags |= Mesh_Z::kFlagAnimatedGroups;
        mesh.groups.resize(2);
        mesh.groups[0].animationKey = NameKeyOf("DOOR");
        mesh.groups[1].animationKey = NameKeyOf("TETE");
        mesh.PostLink();
        EXPECT_EQ(mesh.groups[0].animationKey, animated ? 1u : NameKeyOf("DOOR"));
        EXPECT_EQ(mesh.groups[1].animationKey, animated ? 0u : NameKeyOf("TETE"));
    }
    EXPECT_EQ(slots.GetCount(), 2u);
}

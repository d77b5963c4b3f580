/*
 * Checks surfaces made of cubic edge curves: evaluating points and tangents, reading payloads,
 * releasing arrays and cache slots, and linking materials. Most cases start from the same one-face
 * square, so expected numbers can be worked out by hand. Payload cases write a surface to bytes
 * and read them back through Load, whole, cut short, or with one index spoiled before writing. The
 * cache and linking cases work through global state, so they set up a scoped cache slot or a test
 * class manager before any surface is used.
 */
#include "engine/geometry/Surface_Z.h"

#include "engine/geometry/SurfaceDatas_Z.h"
#include "engine/geometry/SurfacePatch.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/physics/ColSurfaceCache_Z.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Material_Z.h"
#include "tests/support/MathsExpect.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/SurfacePayload.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Creator handed to RegisterClass, which is why it returns the base type; the object comes from
// plain new and belongs to whoever called.
template <class T>
BaseObject_Z* Make()
{
    return new T();
}

/// A flat square face from (0, 0, 0) to (3, 0, 3) whose controls lie a third of the way along
/// its edges: S(s, t) = (3s, 0, 3t). Edge 2 is stored from its far end and walked reversed.
void MakeSquare(Surface_Z& s)
{
    // The points run once round the square. Points 0, 3, 6 and 9 are the corners, each shared by
    // two edges, and the two points between neighbouring corners are the Bezier controls.
    const Vec3f points[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 1}, {3, 0, 2},
        {3, 0, 3}, {2, 0, 3}, {1, 0, 3}, {0, 0, 3}, {0, 0, 2}, {0, 0, 1},
    };
    for (const Vec3f& p : points)
        s.points.Add(p);
    // The four numbers are end A, end B, the control next to A and the control next to B, all
    // indices into points.
    s.corners.Add(SurfaceEdge{0, 3, 1, 2});
    s.corners.Add(SurfaceEdge{3, 6, 4, 5});
    // Stored from point 9 to point 6, so its controls are 8 and then 7. The face goes round 0, 3,
    // 6, 9 and has to walk this edge from 6 to 9.
    s.corners.Add(SurfaceEdge{9, 6, 8, 7});
    s.corners.Add(SurfaceEdge{9, 0, 10, 11});
    for (const Vec2f& uv : {Vec2f(0, 0), Vec2f(1, 0), Vec2f(1, 1), Vec2f(0, 1)})
        s.texCoords.Add(uv);
    SurfaceFace face;
    face.flags = 1 << 3;                // edge 2 starts at its end B
    // Side k uses edge k and corner k uses texture coordinate k. With the four coordinates above,
    // the first one equals s and the second equals t over the whole face.
    for (uint16_t k = 0; k < 4; ++k) {
        face.edges[k] = k;
        face.texCoords[k] = k;
    }
    // At this stage the reference holds a name key; it becomes an object handle when the surface
    // is linked.
    face.materialReference = Handle_Z(NameKeyOf("PULSE"));
    s.faces.Add(face);
    SurfaceCurve path{Sphere{}, 1, 2, 0, 1};
    s.pathCurves.Add(path);
}

// Gives the surface as Load expects to read it. Bad indices are written as they stand, which is
// how the refusal cases get their bytes.
std::vector<uint8_t> PayloadOf(const Surface_Z& s)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteSurfacePayload(w, s);
    return bytes;
}

} // namespace

TEST(SurfacePatchTest, CubicBezierEndsAndStartingSlope)
{
    const ControlPoint p[4] = {{1, 2, 3, 1}, {4, 0, -1, 1}, {-2, 5, 7, 1}, {6, -3, 2, 1}};
    const ControlPoint at0 = SurfacePatch::BezierPoint(p, 0.0f);
    const ControlPoint at1 = SurfacePatch::BezierPoint(p, 1.0f);
    const ControlPoint slope = SurfacePatch::BezierDerivative(p, 0.0f);
    // The curve passes through its first and last points, so t = 0 and t = 1 give p[0] and p[3].
    EXPECT_FLOAT_EQ(at0.x, 1.0f);
    EXPECT_FLOAT_EQ(at0.z, 3.0f);
    EXPECT_FLOAT_EQ(at1.x, 6.0f);
    EXPECT_FLOAT_EQ(at1.y, -3.0f);
    EXPECT_FLOAT_EQ(at1.w, 1.0f);
    // The slope at the start is 3 * (p[1] - p[0]): 3 * (4 - 1) = 9, 3 * (0 - 2) = -6 and 3 * (-1 -
    // 3) = -12. Equal weights leave 0 for w.
    EXPECT_FLOAT_EQ(slope.x, 9.0f);
    EXPECT_FLOAT_EQ(slope.y, -6.0f);
    EXPECT_FLOAT_EQ(slope.z, -12.0f);
    EXPECT_FLOAT_EQ(slope.w, 0.0f);
    const ControlPoint half = SurfacePatch::BezierPoint(p, 0.5f);
    // At one half the four points weigh 1, 3, 3 and 1 eighths, so x is (1 + 12 - 6 + 6) / 8 =
    // 1.625.
    EXPECT_FLOAT_EQ(half.x, (1.0f + 3 * 4.0f + 3 * -2.0f + 6.0f) / 8.0f);
}

TEST(SurfaceZ, NewSurfaceAndFaceDefaults)
{
    const Surface_Z s;
    EXPECT_EQ(s.type, static_cast<uint16_t>(ObjectType::Surface));
    EXPECT_EQ(s.flags, Object_Z::kDefaultFlags | Surface_Z::kFlagSurface);
    EXPECT_EQ(s.GetElementCount(), 0u);
    EXPECT_EQ(s.GetCellGrid(), nullptr);
    const SurfaceFace face;
    EXPECT_FLOAT_EQ(face.box[0], 1.0f);
    EXPECT_FLOAT_EQ(face.box[5], 1.0f);
    EXPECT_FLOAT_EQ(face.box[10], 1.0f);
    EXPECT_FLOAT_EQ(face.box[11], 0.0f);
    // The last four values are all 1, so the default box is not an identity matrix, which would
    // have 0 in three of them.
    for (int i = 12; i < 16; ++i)
        EXPECT_FLOAT_EQ(face.box[i], 1.0f);
    EXPECT_EQ(face.cacheSlot, 0xFFFF);
}

TEST(SurfaceZ, ControlNetFollowsTheEdgesAndTheirDirections)
{
    Surface_Z s;
    MakeSquare(s);
    PatchControlNet net;
    s.GetPatchControlNet(s.faces[0], net);
    // Row r lies at t = r / 3 and column c at s = c / 3, so entry 4 * r + c must be (c, 0, r).
    // Entry 6, for instance, is (2, 0, 1): an inner point that the surface does not store and that
    // has to be derived from the edges.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(4 * r + c);
            const ControlPoint& p = net.points[4 * r + c];
            EXPECT_FLOAT_EQ(p.x, static_cast<float>(c));
            EXPECT_FLOAT_EQ(p.y, 0.0f);
            EXPECT_FLOAT_EQ(p.z, static_cast<float>(r));
            EXPECT_FLOAT_EQ(p.w, 1.0f);
        }
    // Corner 2 is point 6, the stored end B of edge 2, so the corner lookup has to respect the
    // edge direction as well.
    EXPECT_FLOAT_EQ(s.CornerPoint(s.faces[0], 2).x, 3.0f);
    EXPECT_FLOAT_EQ(s.CornerPoint(s.faces[0], 2).z, 3.0f);
}

TEST(SurfaceZ, EvaluatesPointsAndTangents)
{
    Surface_Z s;
    MakeSquare(s);
    for (const Vec2f st : {Vec2f(0, 0), Vec2f(1, 1), Vec2f(0.25f, 0.75f)}) {
        Vec3f alongT;
        Vec3f alongS;
        // The tangent along t comes out before the one along s. Both are Vec3f, so swapped
        // arguments would still compile.
        const Vec3f p = SurfacePatch::Evaluate(s, s.faces[0], st.x, st.y, alongT, alongS);
        EXPECT_NEAR(p.x, 3.0f * st.x, 1e-5f);
        EXPECT_NEAR(p.z, 3.0f * st.y, 1e-5f);
        // Evenly spaced controls make the patch linear, so the tangents are the same everywhere:
        // (3, 0, 0) along s and (0, 0, 3) along t.
        EXPECT_NEAR(alongS.x, 3.0f, 1e-5f);
        EXPECT_NEAR(alongS.z, 0.0f, 1e-5f);
        EXPECT_NEAR(alongT.z, 3.0f, 1e-5f);
        EXPECT_NEAR(alongT.x, 0.0f, 1e-5f);
    }
}

TEST(SurfaceZ, TextureDirections)
{
    Surface_Z s;
    MakeSquare(s);
    SurfaceFace& face = s.faces[0];
    Vec3f out(9, 9, 9);
    EXPECT_FALSE(Surface_Z::GetTextureDirection(face, s, out)) << "no material, no mapping";

    Material_Z material;
    // Set directly on the face, without the linking by name that fills this pointer in a loaded
    // surface.
    face.material = &material;
    ASSERT_TRUE(Surface_Z::GetTextureDirection(face, s, out));
    // This direction keeps its length of 3, the change over the whole face, while TextureTangent
    // below gives the same direction with length 1.
    EXPECT_NEAR(out.x, 3.0f, 1e-5f);
    EXPECT_NEAR(out.z, 0.0f, 1e-5f);
    ASSERT_TRUE(SurfacePatch::TextureTangent(0.5f, 0.5f, s, face, out, Vec2f(1, 0)));
    EXPECT_NEAR(out.x, 1.0f, 1e-5f);

    // A texture turned a quarter: its first coordinate now grows against t.
    material.uvM00 = 0.0f;
    material.uvM01 = 1.0f;
    // The first mapped coordinate is uvM00 * u + uvM10 * v = -v. Since v follows t, it grows
    // towards -z.
    material.uvM10 = -1.0f;
    material.uvM11 = 0.0f;
    ASSERT_TRUE(SurfacePatch::TextureTangent(0.5f, 0.5f, s, face, out, Vec2f(1, 0)));
    EXPECT_NEAR(out.z, -1.0f, 1e-5f);
    EXPECT_NEAR(out.x, 0.0f, 1e-5f);

    // Degenerate texture coordinates give no direction.
    for (Vec2f& uv : s.texCoords)
        uv = Vec2f(0.5f, 0.5f);
    // With equal coordinates at all four corners, no step in s or t changes them, so both
    // functions answer false.
    EXPECT_FALSE(SurfacePatch::TextureTangent(0.5f, 0.5f, s, face, out, Vec2f(1, 0)));
    EXPECT_FALSE(Surface_Z::GetTextureDirection(face, s, out));
}

TEST(SurfaceZ, PayloadRoundTripsWithOddConditionWords)
{
    Surface_Z source;
    MakeSquare(source);
    source.conditions.Add(0);
    source.conditions.Add(1);
    source.conditions.Add(5);       // three words: the curve tree count that follows is unaligned
    // Index 1 holds the list's length, 1, and the one word of the list, 5, follows at index 2.
    source.faces[0].conditionList = 1;
    source.faces[0].sphere = Sphere{Vec3f(1.5f, 0, 1.5f), 2.2f};
    source.curveTree.Add(CurveTreeNode{Sphere{}, 0x5, 0, -1, {7, 8}});
    source.normals.Add(Vec3f(0, 1, 0));
    const std::vector<uint8_t> bytes = PayloadOf(source);

    Surface_Z read;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(read.Load(cursor));
    // Nothing may be left over: a field that is written but not read would show up here.
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(read.points.GetCount(), 12u);
    ASSERT_EQ(read.faces.GetCount(), 1u);
    EXPECT_EQ(read.faces[0].flags, 1 << 3);
    EXPECT_EQ(read.faces[0].conditionList, 1);
    EXPECT_FLOAT_EQ(read.faces[0].sphere.radius, 2.2f);
    EXPECT_EQ(read.faces[0].cacheSlot, SurfaceFace::kNotCached);
    EXPECT_EQ(read.faces[0].materialReference.Value(), NameKeyOf("PULSE"));
    EXPECT_EQ(read.conditions.GetCount(), 3u);
    ASSERT_EQ(read.curveTree.GetCount(), 1u);
    // The index is signed and must come back as -1, not as a large positive number.
    EXPECT_EQ(read.curveTree[0].second, -1);
    EXPECT_EQ(read.curveTree[0].carried[1], 8u);
    EXPECT_EQ(read.GetElementCount(), 1u) << "the number of normals";
    EXPECT_EQ(read.GetCornerCount(), 4u);
    // GetEdge counts path curves, not the four edges: there is one curve, so index 0 gives it and
    // index 1 gives null.
    ASSERT_NE(read.GetEdge(0), nullptr);
    EXPECT_EQ(read.GetEdge(0)->edge, 1u);
    EXPECT_EQ(read.GetEdge(1), nullptr);
    EXPECT_EQ(read.GetCellGrid(), nullptr);

    // Reading again over a filled surface takes the new counts.
    Surface_Z smaller;
    MakeSquare(smaller);
    // A surface without faces is still valid, and loading it must replace the one face already
    // held instead of adding to it.
    smaller.faces.SetCount(0, false);
    const std::vector<uint8_t> fewer = PayloadOf(smaller);
    ByteReader again(fewer.data(), fewer.size());
    ASSERT_TRUE(read.Load(again));
    EXPECT_EQ(read.faces.GetCount(), 0u);
}

TEST(SurfaceZ, ReadsTheCellGridWhenFlagged)
{
    Surface_Z source;
    MakeSquare(source);
    std::vector<uint8_t> bytes = PayloadOf(source);
    // The payload ends with a byte telling whether a cell grid follows. It is switched on here and
    // the grid is appended by hand.
    ASSERT_EQ(bytes.back(), 0);
    bytes.back() = 1;
    const size_t gridStart = bytes.size();
    ByteWriter w(bytes);
    w.WriteU32(2);
    // Each cell is a start and a count into the face list. The first takes one entry from 0; the
    // second is empty and may start at 1, the end of the list.
    w.WriteU16(0);
    w.WriteU16(1);
    w.WriteU16(1);
    w.WriteU16(0);
    // The face list: its length, then the index of the square's only face.
    w.WriteU32(1);
    w.WriteU16(0);
    SurfaceCellGrid layout;
    // The box is cut into 2 * 1 * 1 cells, which agrees with the two cells written above.
    CellGrid_Layout(layout, Vec3f(0.0f, 0.0f, 0.0f), Vec3f(2.0f, 1.0f, 1.0f), 2, 1, 1);
    for (const uint8_t byte : layout.parameters)
        w.WriteU8(byte);
    w.WriteU32(1);

    Surface_Z read;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(read.Load(cursor));
    EXPECT_EQ(cursor.Remaining(), 0u);
    ASSERT_NE(read.GetCellGrid(), nullptr);
    EXPECT_EQ(read.GetCellGrid()->cells.GetCount(), 2u);
    EXPECT_EQ(read.GetCellGrid()->n[0], 2);
    EXPECT_EQ(read.GetCellGrid()->marks.size(), 1u);
    EXPECT_EQ(read.GetCellGrid()->coveredFaces, 1u);

    // A cell whose run passes the face list is refused.
    std::vector<uint8_t> bad = bytes;
    // Byte 6 follows the four-byte cell count and the two-byte start, so it is the low byte of the
    // first cell's count.
    bad[gridStart + 6] = 2;     // first cell: count 2 over a list of 1
    Surface_Z refused;
    ByteReader badCursor(bad.data(), bad.size());
    EXPECT_FALSE(refused.Load(badCursor));
}

TEST(SurfaceZ, BadPayloadLeavesTheSurfaceAsItWas)
{
    Surface_Z source;
    MakeSquare(source);
    const std::vector<uint8_t> bytes = PayloadOf(source);
    Surface_Z read;
    MakeSquare(read);
    // A marker that none of the payloads below contains, so the check at the end shows whether any
    // failed load wrote to the surface.
    read.faces[0].flags = 0x77;
    // Tries every shorter length, from no bytes to one byte missing. All loads go into the same
    // surface, so a partly applied one would be noticed.
    for (size_t size = 0; size < bytes.size(); ++size) {
        ByteReader cursor(bytes.data(), size);
        ASSERT_FALSE(read.Load(cursor)) << size;
    }
    struct Case {
        const char* what;
        void (*spoil)(Surface_Z&);
    };
    // The index cases mostly use the first value past the end, such as 12 for 12 points or 4 for 4
    // edges, where a check off by one would let them through.
    const Case cases[] = {
        {"edge point", [](Surface_Z& s) { s.corners[1].controlB = 12; }},
        {"face edge", [](Surface_Z& s) { s.faces[0].edges[3] = 4; }},
        {"face texture coordinate", [](Surface_Z& s) { s.faces[0].texCoords[1] = 4; }},
        {"condition list", [](Surface_Z& s) { s.faces[0].conditionList = 1; }},
        {"condition bits past the words", [](Surface_Z& s) {
             // The list at index 1 claims two words, at 2 and 3, but the array ends at index 2.
             for (uint16_t word : {0, 2, 5})
                 s.conditions.Add(word);
             s.faces[0].conditionList = 1;
         }},
        {"second texture coordinate", [](Surface_Z& s) { s.faces[0].texCoords2[2] = 4; }},
        {"face normal", [](Surface_Z& s) {
             s.normals.Add(Vec3f(0, 1, 0));
             s.faces[0].normals[0] = 1;
         }},
        {"face colour", [](Surface_Z& s) {
             s.colours.Add(Vec3f(1, 1, 1));
             s.faces[0].colours[3] = 1;
         }},
        {"curve edge", [](Surface_Z& s) { s.pathCurves[0].edge = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface_Z spoiled;
        MakeSquare(spoiled);
        c.spoil(spoiled);
        const std::vector<uint8_t> badBytes = PayloadOf(spoiled);
        ByteReader cursor(badBytes.data(), badBytes.size());
        EXPECT_FALSE(read.Load(cursor));
    }
    EXPECT_EQ(read.faces[0].flags, 0x77);
    EXPECT_EQ(read.points.GetCount(), 12u);
}

TEST(SurfaceZ, MinimizeFreesTheArraysAndDetachesCachedFaces)
{
    ColSurfaceCache_Z cache;
    // Surfaces find the cache through this global. Those declared below are destroyed first, so it
    // is still set when their destructors detach their faces.
    ScopedSlot<ColSurfaceCache_Z> cacheSlot{gData.colSurfaceCache, &cache};
    // Each slot taken is touched, so the next one taken is the following least recently used.
    const auto take = [&](CollisionCacheOwner& owner, uint16_t face) {
        // The returned slot number still has to be stored on the owner, which each caller below
        // does itself.
        const uint16_t slot = cache.TakeSlot(owner, face);
        TouchSurfaceCacheSlot(cache.slots, slot);
        return slot;
    };
    // Slot n lives at entry n + 1 of the array.
    const auto node = [&](uint16_t slot) -> const CollisionCacheSlot& { return cache.slots[slot + 1u]; };

    // Stands in for a second kind of owner. The cache reaches the stored slot number through
    // CacheBackReference and can reset it there.
    struct OtherOwner : CollisionCacheOwner {
        uint16_t slot = kNotCached;
        uint16_t& CacheBackReference(uint16_t) override { return slot; }
    } other;
    other.slot = take(other, 0);

    Surface_Z never;
    MakeSquare(never);
    never.flags |= Surface_Z::kFlagBuilt;
    never.Minimize();
    EXPECT_EQ(never.faces.GetCount(), 0u);
    // A null array shows that the memory was given back, not only that the count was set to zero.
    EXPECT_EQ(never.points.GetArray(), nullptr);
    EXPECT_EQ(never.texCoords.GetArray(), nullptr);
    EXPECT_EQ(never.flags & Surface_Z::kFlagBuilt, 0u);
    EXPECT_EQ(node(other.slot).owner, &other) << "a surface never cached leaves the cache alone";
    EXPECT_EQ(node(other.slot).subEntry, 0);

    // Declared outside the block so that the slot can be examined after the surface is gone.
    uint16_t again = 0;
    {
        Surface_Z cached;
        MakeSquare(cached);
        const uint16_t slot = take(cached, 0);
        // Minimize goes from the face to its slot, so without this number it could not find the
        // entry to clear.
        cached.faces[0].cacheSlot = slot;
        cached.Minimize();
        EXPECT_EQ(node(slot).owner, nullptr);
        EXPECT_EQ(node(slot).subEntry, CollisionCacheOwner::kNotCached);

        // Deleting a surface whose face is cached leaves no slot pointing at it either.
        MakeSquare(cached);
        again = take(cached, 0);
        cached.faces[0].cacheSlot = again;
    }
    EXPECT_EQ(node(again).owner, nullptr);
    // This writes to the owners still recorded in the slots, so an entry left pointing at the
    // deleted surface would be followed here.
    cache.InvalidateAll();
    EXPECT_EQ(other.slot, CollisionCacheOwner::kNotCached);
}

TEST(SurfaceZ, LinksMaterialsThroughTheirAnimationsAndMarksThem)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
    classes->RegisterClass("ResourceObject_Z", "Material_Z", &Make<Material_Z>);
    classes->RegisterClass("ResourceObject_Z", "MaterialAnim_Z", &Make<MaterialAnim_Z>);
    classes->RegisterClass("ResourceObject_Z", "Surface_Z", &Make<Surface_Z>);
    classes->RegisterClass("ResourceObject_Z", "SurfaceDatas_Z", &Make<SurfaceDatas_Z>);
    const Handle_Z materialHandle = classes->NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf("ROCK"));
    const Handle_Z pulseHandle = classes->NewNamedObject(NameKeyOf("MaterialAnim_Z"), NameKeyOf("PULSE"));
    // The square's face names PULSE, an animation and not a material, so linking has to go one
    // step further to reach ROCK.
    classes.Get<MaterialAnim_Z>(pulseHandle)->target = materialHandle;
    const Handle_Z surfaceHandle = classes->NewNamedObject(NameKeyOf("Surface_Z"), NameKeyOf("ARCH"));
    auto& s = *classes.Get<Surface_Z>(surfaceHandle);
    MakeSquare(s);
    s.faces.Add(s.faces[0]);
    // No object has this name. Linking must then leave a null reference and no material.
    s.faces[1].materialReference = Handle_Z(NameKeyOf("NOTHING"));
    // Names have to become handles before PostLink can follow them to the material.
    s.LinkHandles();
    s.PostLink();
    EXPECT_EQ(s.faces[0].materialReference, pulseHandle);
    EXPECT_EQ(s.faces[0].material, classes.Get<Material_Z>(materialHandle));
    EXPECT_TRUE(s.faces[1].materialReference.IsNull());
    EXPECT_EQ(s.faces[1].material, nullptr);

    // Mark answers true only the first time, so an object reached by several paths is walked once.
    EXPECT_TRUE(s.Mark());
    EXPECT_FALSE(s.Mark());
    EXPECT_FALSE(classes->MarkHandle(pulseHandle)) << "the face's material animation was marked";

    const Handle_Z dataHandle = classes->NewNamedObject(NameKeyOf("SurfaceDatas_Z"), NameKeyOf("ARCHD"));
    Handle_Z copy;
    classes.Get<SurfaceDatas_Z>(dataHandle)->Clone(copy, surfaceHandle);
    ASSERT_NE(classes.Get<SurfaceDatas_Z>(copy), nullptr);
    EXPECT_EQ(classes.Get<SurfaceDatas_Z>(copy)->GetNameKey(), NameKeyOf("ARCHD"));
    // The copy shares the name key of its source but is a separate object with its own handle, and
    // so needs its own delete below.
    EXPECT_NE(copy, dataHandle);
    for (Handle_Z h : {materialHandle, pulseHandle, surfaceHandle, dataHandle, copy})
        classes->Delete(h, false);
}

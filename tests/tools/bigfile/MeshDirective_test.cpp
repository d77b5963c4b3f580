/*
 * A `mesh` line of the manifest is parsed into an object's key and payload bytes, and those bytes
 * are then read by `MeshPc_Z` itself, so the writer is held to what the engine's reader accepts.
 * The fixture's `Load` takes the key first and the payload second and wants both used up to the
 * last byte. Vertices are then read back out of the buffers that loading filled, which needs the
 * fixture's renderer to be in `gData.renderer` beforehand. Each test ends by calling `Minimize` on
 * the meshes it loaded, while that renderer still exists.
 */
#include "tools/bigfile/BigFileManifest.h"

#include "engine/geometry/MeshPc_Z.h"
#include "engine/geometry/MeshRecords.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/scene/GroupEnvironment.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// A vertex of the plain mesh layout read back from the mesh's buffer.
struct ReadVertex {
    // The fields follow the buffer's byte order, because `VertexAt` copies raw bytes over them: 12
    // for the position, 4 for the colour, 4 for the normal and 16 for the uvs make 36, the stride
    // the box test expects. All members are four bytes wide, so no padding gets in between.
    float position[3];
    uint32_t colour;
    uint32_t normal;
    float uv[4];
};

// The object's key and payload read the way the loader reads them, through a renderer of buffers
// in memory.
class MeshLine : public ::testing::Test {
protected:
    // The mesh is filled through a reference because ASSERT_TRUE compiles only in a function that
    // returns void. The two checks on `Remaining` catch a writer that puts out more than the
    // reader takes; too few bytes have to show up as a failed read or as wrong values later on.
    void Load(const BigFileManifest::Object& object, MeshPc_Z& mesh)
    {
        ByteReader key(object.key.data(), object.key.size());
        ASSERT_TRUE(mesh.ReadKey(key));
        EXPECT_EQ(key.Remaining(), 0u);
        ByteReader payload(object.payload.data(), object.payload.size());
        ASSERT_TRUE(mesh.Load(payload));
        EXPECT_EQ(payload.Remaining(), 0u);
    }

    // Reads one vertex of the first primitive, and only in the 36-byte layout: the shadow volume
    // test has a stride of 24 and so locks its buffer itself. A mesh without primitives makes
    // `at(0)` throw instead of reading out of range.
    ReadVertex VertexAt(MeshPc_Z& mesh, uint32_t index)
    {
        ReadVertex v{};
        VertexBuffer_Z* buffer = mesh.primitives.at(0).vertexBuffer;
        // The lock takes a byte offset and a byte count, so vertex 5 is the 36 bytes from 180 on.
        // If it gives null, the zeroed vertex is returned and the caller's comparisons report it.
        const void* bytes = buffer->Lock(index * 36, 36, 0);
        if (bytes != nullptr)
            std::memcpy(&v, bytes, sizeof v);
        buffer->Unlock();
        return v;
    }

    // Members are destroyed in reverse order, so the renderer outlives the slot that was given its
    // address. Swapping the two lines would turn that round.
    Renderer_Z renderer;
    ScopedSlot<Renderer_Z> slot{gData.renderer, &renderer};
};

// Gives the first object of that name in block order, or null when there is none. The pointer
// leads into the manifest's own vectors, so it holds only while the manifest lives and its blocks
// are left alone.
const BigFileManifest::Object* FindObject(const BigFileManifest& manifest, const std::string& name)
{
    for (const auto& block : manifest.blocks)
        for (const auto& object : block.objects)
            if (object.name == name)
                return &object;
    return nullptr;
}

// The box is 2 wide, 3 high and 4 deep. It is centred on x and z but stands on y = 0, so it spans
// -1 to 1, 0 to 3 and -2 to 2.
TEST_F(MeshLine, ABoxIsOneTriangleListOfSixFacesStandingOnItsOrigin)
{
    BigFileManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse("block\nobject Mesh_Z CRATE\n  mesh box 2 3 4 uv 2 1 material WOOD texture PLANKS\n", error))
        << error;
    MeshPc_Z mesh;
    Load(manifest.blocks[0].objects[0], mesh);
    EXPECT_EQ(mesh.GetNameKey(), NameKeyOf("CRATE"));
    EXPECT_EQ(mesh.type, 6);
    EXPECT_FLOAT_EQ(mesh.bounds[1], 1.5f) << "the sphere's centre is half way up";
    // The radius reaches from the centre to a corner: the half sizes 1, 1.5 and 2 give sqrt(7.25),
    // about 2.69.
    EXPECT_FLOAT_EQ(mesh.bounds[3], std::sqrt(1.0f + 2.25f + 4.0f));
    ASSERT_EQ(mesh.references.GetCount(), 2u);
    EXPECT_EQ(mesh.references[0].Value(), NameKeyOf("PLANKS")) << "references are held in reverse";
    EXPECT_EQ(mesh.references[1].Value(), NameKeyOf("WOOD"));
    ASSERT_EQ(mesh.materials.GetCount(), 1u);
    EXPECT_EQ(mesh.materials[0].Value(), NameKeyOf("WOOD"));

    ASSERT_EQ(mesh.primitives.size(), 1u);
    const PrimitiveRecord& p = mesh.primitives[0];
    EXPECT_EQ(p.primitiveType, PrimitiveRecord::kTriangleList);
    EXPECT_EQ(p.declaration, 0) << "the plain mesh layout";
    EXPECT_EQ(p.stride, 36u);
    // Each face has four vertices of its own, as corners shared between faces would need several
    // normals: 6 * 4 = 24 vertices and 6 * 2 = 12 triangles.
    EXPECT_EQ(p.vertexCount, 24u);
    EXPECT_EQ(p.primitiveCount, 12u);
    EXPECT_EQ(p.materialIndex, 0);
    ASSERT_NE(p.indexBuffer, nullptr);

    const ReadVertex top = VertexAt(mesh, 0);
    EXPECT_FLOAT_EQ(top.position[0], -1.0f);
    EXPECT_FLOAT_EQ(top.position[2], 2.0f);
    EXPECT_FLOAT_EQ(top.uv[1], 1.0f);
    // A normal is packed one byte per axis, with z in the lowest byte, then y, then x. 0x80 stands
    // for 0 and 0xFF for +1, so 0x008080FF is (0, 0, 1).
    EXPECT_EQ(top.normal, 0x008080FFu) << "the first face looks along +z";
    const ReadVertex corner = VertexAt(mesh, 2);
    // Vertex 2 lies on the face's upper edge, y = 3. There v is 0 and u has reached 2, the first
    // number after `uv` in the line.
    EXPECT_FLOAT_EQ(corner.position[1], 3.0f);
    EXPECT_FLOAT_EQ(corner.uv[0], 2.0f);
    EXPECT_FLOAT_EQ(corner.uv[1], 0.0f);
    mesh.Minimize();
}

TEST_F(MeshLine, AShadowVolumeMeshFileHoldsPositionsAndNormalsOnly)
{
    // The volume programs read a vertex's position and its normal, three floats each: a mesh with
    // a primitive of the volume format takes that layout for its buffer.
    TempFolder folder;
    folder.Write("volume.mesh.txt", "v 0 0 0 n=0,-1,0\nv 1 0 0 n=0.6,0.8,0\nv 0 1 0 n=0,0,1\n"
                                    "primitive -1 format 1\nt 1 2 3\n");
    BigFileManifest manifest;
    // The folder has to be set before `Parse`, which looks up `volume.mesh.txt` in it and puts the
    // mesh's bytes into the object's payload.
    manifest.fileFolder = folder.Path();
    std::string error;
    ASSERT_TRUE(manifest.Parse("block\nobject Mesh_Z VOLUME\n  mesh file volume.mesh.txt\n", error)) << error;
    MeshPc_Z mesh;
    Load(manifest.blocks[0].objects[0], mesh);
    ASSERT_EQ(mesh.primitives.size(), 1u);
    const PrimitiveRecord& p = mesh.primitives[0];
    EXPECT_EQ(p.declaration, 1);
    // Two groups of three floats make 6 * 4 = 24 bytes, in place of the 36 of the plain layout.
    EXPECT_EQ(p.stride, 24u);
    float vertex[6] = {};
    // Offset 24 is the second vertex, the one written as `v 1 0 0 n=0.6,0.8,0`. Its position and
    // normal differ, so a swap of the two would show.
    const void* bytes = p.vertexBuffer->Lock(24, 24, 0);
    ASSERT_NE(bytes, nullptr);
    std::memcpy(vertex, bytes, sizeof vertex);
    p.vertexBuffer->Unlock();
    const float expected[6] = {1.0f, 0.0f, 0.0f, 0.6f, 0.8f, 0.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(vertex[i], expected[i]) << i;
    mesh.Minimize();
}

// The line gives a size of 40 by 20 and then 2 by 1 cells. The grid lies flat at y = 0 and is
// centred on the origin, so it reaches from -20 to 20 in x and from -10 to 10 in z.
TEST_F(MeshLine, AGridSpreadsItsCellsAndTextureOverItsSize)
{
    BigFileManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse("block\nobject Mesh_Z GROUND\n  mesh grid 40 20 2 1 uv 8 4 material DIRT\n", error))
        << error;
    MeshPc_Z mesh;
    Load(manifest.blocks[0].objects[0], mesh);
    EXPECT_EQ(mesh.references.GetCount(), 1u) << "no texture: only the material";
    EXPECT_FLOAT_EQ(mesh.bounds[3], std::sqrt(400.0f + 100.0f));
    const PrimitiveRecord& p = mesh.primitives.at(0);
    // Neighbouring cells share their vertices: (2 + 1) * (1 + 1) = 6. Each cell is two triangles,
    // so 2 * 1 * 2 = 4.
    EXPECT_EQ(p.vertexCount, 6u);
    EXPECT_EQ(p.primitiveCount, 4u);
    // The last vertex is the corner with the largest x and z, where the texture coordinates have
    // run up to the full 8 and 4 of the `uv` words.
    const ReadVertex farCorner = VertexAt(mesh, 5);
    EXPECT_FLOAT_EQ(farCorner.position[0], 20.0f);
    EXPECT_FLOAT_EQ(farCorner.position[1], 0.0f);
    EXPECT_FLOAT_EQ(farCorner.position[2], 10.0f);
    EXPECT_FLOAT_EQ(farCorner.uv[0], 8.0f);
    EXPECT_FLOAT_EQ(farCorner.uv[1], 4.0f);
    // The same packing as on the box: 0xFF now sits in the y byte, with x and z at 0x80.
    EXPECT_EQ(farCorner.normal, 0x0080FF80u) << "facing up";
    mesh.Minimize();
}

// After the height 10 and the trunk radius 0.5 come 6 trunk sides and 8 leaf cards, then the two
// numbers of the leaf size. Every side and every card is a quad of four vertices and two
// triangles, here 56 vertices and 28 triangles.
TEST_F(MeshLine, ATreeStandsATrunkUnderLeafCardsThatCarryTheirLeafSize)
{
    BigFileManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse("block\nobject Mesh_Z OAK\n  mesh tree 10 0.5 6 8 0.75 1.5 material LEAVES\n"
                               "object Mesh_Z OAK_FAR\n  mesh tree 10 0.5 0 1 0.75 1.5 material LEAVES\n",
                               error))
        << error;
    MeshPc_Z mesh;
    Load(manifest.blocks[0].objects[0], mesh);
    const PrimitiveRecord& p = mesh.primitives.at(0);
    EXPECT_EQ(p.vertexCount, 4u * (6u + 8u));
    EXPECT_EQ(p.primitiveCount, 2u * (6u + 8u)) << "well under the 200 triangles of a full model";
    const ReadVertex foot = VertexAt(mesh, 0);
    EXPECT_FLOAT_EQ(foot.position[1], 0.0f);
    EXPECT_FLOAT_EQ(std::hypot(foot.position[0], foot.position[2]), 0.5f);
    EXPECT_FLOAT_EQ(foot.uv[2] + foot.uv[3], 0.0f) << "the trunk is rigid";
    float highest = 0.0f;
    // The trunk's quads come first, 6 * 4 = 24 vertices, so the leaves start at index 24. They
    // carry 0.75 and 1.5 in the second uv pair, which is zero at the trunk's foot.
    for (uint32_t v = 24; v < p.vertexCount; ++v) {
        const ReadVertex leaf = VertexAt(mesh, v);
        EXPECT_FLOAT_EQ(leaf.uv[2], 0.75f);
        EXPECT_FLOAT_EQ(leaf.uv[3], 1.5f);
        EXPECT_GE(leaf.position[1], 4.0f);
        highest = std::max(highest, leaf.position[1]);
    }
    // No card rises over the tree's height, and at least one vertex reaches it.
    EXPECT_FLOAT_EQ(highest, 10.0f);
    mesh.Minimize();

    MeshPc_Z impostor;
    Load(manifest.blocks[0].objects[1], impostor);
    // With 0 sides and 1 card the trunk is gone and a single quad is left: two triangles.
    EXPECT_EQ(impostor.primitives.at(0).primitiveCount, 2u);
    impostor.Minimize();
}

// Four meshes compare the forms of the word: a box with `collide`, a grid with it, a grid without
// it, and a grid with `collide ground 2`. A mesh gets a collision box only when its line asks for
// one.
TEST_F(MeshLine, CollideGivesABoxItsOwnVolumeAndAGridASlabUnderItsSurfaceThatThePhysicsGathers)
{
    BigFileManifest manifest;
    std::string error;
    ASSERT_TRUE(manifest.Parse("block\nobject Mesh_Z CRATE\n  mesh box 2 3 4 material WOOD collide\n"
                               "object Mesh_Z GROUND\n  mesh grid 400 200 4 2 material DIRT texture MUD collide\n"
                               "object Mesh_Z PLAIN\n  mesh grid 4 4 1 1 material DIRT\n"
                               "object Mesh_Z PATCH\n  mesh grid 4 4 1 1 material DIRT collide ground 2\n",
                               error))
        << error;
    MeshPc_Z crate;
    MeshPc_Z ground;
    MeshPc_Z plain;
    MeshPc_Z patch;
    Load(manifest.blocks[0].objects[0], crate);
    Load(manifest.blocks[0].objects[1], ground);
    Load(manifest.blocks[0].objects[2], plain);
    Load(manifest.blocks[0].objects[3], patch);
    EXPECT_EQ(plain.boxes.GetCount(), 0u);
    ASSERT_EQ(patch.boxes.GetCount(), 1u);
    EXPECT_EQ(patch.boxes[0].mask, 0x2000000u) << "a ground-prop surface carries its ground bits alone";
    EXPECT_EQ(ground.boxes[0].mask, 0x80u);
    EXPECT_EQ(ground.references.GetCount(), 2u) << "the texture before the word still counts";

    ASSERT_EQ(crate.boxes.GetCount(), 1u);
    OrientedBox box;
    // The stored box is turned into centre and half extents, which makes it comparable with the
    // sizes in the line: 2, 3 and 4 become 1, 1.5 and 2.
    CollisionBoxToOriented(crate.boxes[0], box);
    EXPECT_NEAR(box.Centre().y, 1.5f, 1e-6f) << "standing on its origin like the drawn box";
    EXPECT_NEAR(box.halfExtents.x, 1.0f, 1e-6f);
    EXPECT_NEAR(box.halfExtents.y, 1.5f, 1e-6f);
    EXPECT_NEAR(box.halfExtents.z, 2.0f, 1e-6f);

    // The ground placed 1.5 down: a box resting on it meets the slab's top face at -1.5.
    Mat4x4 placed = Mat4x4::Identity();
    placed.SetTranslation(Vec3f(200.0f, -1.5f, 200.0f));
    std::vector<EnvironmentBox> found;
    // The sphere's lowest point is -1.0 - 0.9 = -1.9, which is below the surface at -1.5, and its
    // centre lies over the moved slab, which covers x from 0 to 400 and z from 100 to 300. The
    // mask 0x3480 contains the ground's bit 0x80.
    ASSERT_EQ(ground.CollectBoxes(placed, Sphere{Vec3f(196.0f, -1.0f, 190.0f), 0.9f}, 0x3480, 8, 7, found), 1);
    const OrientedBoxFrame& slab = found[0].frame;
    // The slab hangs below the drawn surface: its top face, not its centre, is at the height of
    // the grid.
    EXPECT_NEAR(slab.centre.y + slab.halfExtents.y, -1.5f, 1e-5f);
    EXPECT_NEAR(slab.halfExtents.x, 200.0f, 1e-3f);
    EXPECT_NEAR(slab.halfExtents.z, 100.0f, 1e-3f);
    uint32_t cursor = 0;
    OrientedBox own;
    // The mask asked for here is 2, which has no bit in common with the ground's 0x80.
    EXPECT_FALSE(ground.NextCollisionBox(cursor, 2, 0, own)) << "no body takes the ground for its own shape";
    crate.Minimize();
    ground.Minimize();
    plain.Minimize();
    patch.Minimize();
}

// Each line breaks one rule: a missing or unknown shape, a size that is zero, negative or no
// number, a count out of range or not whole, a missing material, or words left over. Order counts
// too, since `collide` must come after the material and the texture.
TEST(BigFileMeshLine, RefusesWrongWordsWithTheLine)
{
    const char* lines[] = {"mesh", "mesh cone 1 1 1 material M", "mesh box 1 1 material M", "mesh box 0 1 1 material M",
                           "mesh box 1 -1 1 material M", "mesh grid 1 1 0 1 material M", "mesh grid 1 1 256 1 material M",
                           "mesh grid 1 1 1.5 1 material M", "mesh box 1 1 1", "mesh box 1 1 1 uv 1 material M",
                           "mesh box 1 1 1 material M texture", "mesh box 1 1 1 material M extra words",
                           "mesh box x 1 1 material M", "mesh box 1 1 1 collide material M",
                           "mesh box 1 1 1 material M collide texture T", "mesh tree 10 1 6 0 1 1 material M",
                           "mesh tree 10 1 33 4 1 1 material M", "mesh tree 10 1 6 4 1 material M",
                           "mesh grid 4 4 1 1 material M collide ground 4", "mesh grid 4 4 1 1 material M collide ground 0",
                           "mesh grid 4 4 1 1 material M collide ground 1.5", "mesh grid 4 4 1 1 material M ground 1"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        BigFileManifest manifest;
        std::string error;
        EXPECT_FALSE(manifest.Parse(std::string("block\nobject Mesh_Z A\n") + line + "\n", error));
        // `rfind` with position 0 can match only at the start, so this is a test for a prefix. The
        // number is 3 because `block` and `object` take the first two lines.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    }
    // A well-formed mesh line is refused as well when no object has been opened for it to fill.
    BigFileManifest manifest;
    std::string error;
    EXPECT_FALSE(manifest.Parse("block\nmesh box 1 1 1 material M\n", error));
}

TEST_F(MeshLine, TheSampleWorldsGroundAndPropsLoad)
{
    const std::string path = TestDataDir() + "/../../data/SampleWorld.DPC.txt";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    // The braces keep this a variable; with plain parentheses the line could be read as the
    // declaration of a function.
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    BigFileManifest manifest;
    manifest.fileFolder = TestDataDir() + "/../../data";
    std::string error;
    ASSERT_TRUE(manifest.Parse(text, error)) << error;
    for (const char* name : {"GROUND_MESH", "CRATE_MESH", "PILLAR_MESH"}) {
        SCOPED_TRACE(name);
        const BigFileManifest::Object* object = FindObject(manifest, name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->className, "Mesh_Z");
        MeshPc_Z mesh;
        Load(*object, mesh);
        EXPECT_EQ(mesh.primitives.size(), 1u);
        EXPECT_EQ(mesh.boxes.GetCount(), std::string(name) == "GROUND_MESH" ? 1u : 0u) << "only the ground holds bodies up";
        ASSERT_EQ(mesh.materials.GetCount(), 1u);
        bool materialFound = false;
        // The mesh keeps only the key of its material's name, so each `Material_Z` object's name
        // is hashed for the comparison. All blocks are searched, as the material need not be in
        // the mesh's block.
        for (const auto& block : manifest.blocks)
            for (const auto& other : block.objects)
                materialFound |= other.className == "Material_Z" && NameKeyOf(other.name.c_str()) == mesh.materials[0].Value();
        EXPECT_TRUE(materialFound) << "the mesh's material is in the world";
        mesh.Minimize();
    }
}

} // namespace

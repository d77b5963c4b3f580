/*
 * Turns hand-made mesh sources into preload records and checks names, weights, levels, converted
 * vertices and the list of draw resources. BuildPreloadLayer walks a layer and appends records to
 * an array, while PreloadLod fills a single record. A source with missing geometry or an
 * unresolved resource still leaves a record, but one marked incomplete, and so does preloading
 * into a record that is already filled.
 */
#include "worldgen/terrain/DecorLayerPreload.h"
#include "worldgen/terrain/DecorModelCells.h"

#include <gtest/gtest.h>

#include <string>

#include <cmath>
#include <cstring>

namespace {

// Vertices 0 and 2 keep their initial bytes; vertex 1 alone gets a position and a normal, so the
// tests look there for converted values.
PreloadSource::SubMesh TriangleSubMesh(uint32_t material)
{
    PreloadSource::SubMesh subMesh;
    subMesh.materialIdentity = material;
    subMesh.indices = {0, 1, 2};
    subMesh.vertices.resize(3);
    const float position[3] = {1.0f, 2.0f, 3.0f};
    std::memcpy(subMesh.vertices[1].data(), position, sizeof(position));
    subMesh.vertices[1][16] = 128;   // the normal (0, 0, 1), stored z, y, x
    subMesh.vertices[1][17] = 128;
    subMesh.vertices[1][18] = 255;
    return subMesh;
}

// Two levels with three sub-meshes in total, where material 7 occurs in both levels; that lets a
// test see whether a material is listed twice.
PreloadSource TreeSource(uint32_t key)
{
    PreloadSource source;
    source.nameKey = key;
    source.levels.push_back({true, {TriangleSubMesh(7), TriangleSubMesh(9)}});
    source.levels.push_back({true, {TriangleSubMesh(7)}});
    return source;
}

} // namespace

TEST(DecorLayerPreload, LevelOfDetailObjectsGetNamedCompleteRecords)
{
    PreloadSource mesh = TreeSource(5);
    mesh.dataType = 6;
    // The middle source has data type 6 and gets no record, so three sources give two records.
    std::vector<PreloadSource> layer = {TreeSource(1234), mesh, TreeSource(0x80000000u)};
    const std::string text = "// 12/11/2007 20:01 :25\n";
    layer[0].properties.assign(text.begin(), text.end());
    PreloadArray array;
    std::vector<uint32_t> drawResources = {9};
    BuildPreloadLayer(layer, array, drawResources);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_STREQ(array[0]->name, "1234");
    // The key is printed as a signed number, so 0x80000000 comes out negative.
    EXPECT_STREQ(array[1]->name, "-2147483648");
    EXPECT_FALSE(array[0]->IsIncomplete());
    // The 25 in the property text becomes a weight of 0.25; the source without a text keeps 0.1.
    EXPECT_FLOAT_EQ(array[0]->properties.selectionWeight, 0.25f);
    EXPECT_FLOAT_EQ(array[1]->properties.selectionWeight, 0.1f);
    EXPECT_EQ(array[0]->levels.GetUsedCount(), 2);
    // Materials join the draw resources once, after those already there.
    EXPECT_EQ(drawResources, (std::vector<uint32_t>{9, 7}));
    const PreloadLevel& level = array[0]->levels[array[0]->levels.GetHead()];
    ASSERT_NE(level.subMeshes, nullptr);
    const PreloadSubMesh& subMesh = (*level.subMeshes)[level.subMeshes->GetHead()];
    // Word 2 counts the vertices and word 3 the triangles.
    EXPECT_EQ(subMesh.words[2], 3u);
    EXPECT_EQ(subMesh.words[3], 1u);
    // The vertices are converted into cell vertices: position and 0, normal and 1, the grey.
    const PreloadVertexList& vertices = *subMesh.vertexList;
    // The second node belongs to vertex 1, as nodes keep the order of the source.
    const PreloadVertex& converted = vertices[vertices.Next(vertices.GetHead())];
    float words[8];
    std::memcpy(words, converted.words, sizeof(words));
    EXPECT_FLOAT_EQ(words[2], 3.0f);
    EXPECT_FLOAT_EQ(words[3], 0.0f);
    // Byte 18 held 255 and arrives as 1 in word 4; byte 16 held 128 and arrives as 0 in word 6.
    EXPECT_FLOAT_EQ(words[4], 1.0f);
    EXPECT_FLOAT_EQ(words[6], 0.0f);
    EXPECT_FLOAT_EQ(words[7], 1.0f);
    EXPECT_EQ(converted.words[kCellColour], 0xFF808080u);
    // For the position (1, 2, 3) the radius is measured across x and z, the root of 1 + 9, and the
    // height comes from y.
    EXPECT_GE(array[0]->radius, std::sqrt(10.0f));
    EXPECT_GE(array[0]->height, 2.0f);
    DestroyPreloadArray(array);
}

TEST(DecorLayerPreload, MissingGeometryMarksTheRecordIncomplete)
{
    struct Case {
        const char* what;
        void (*spoil)(PreloadSource&);
    };
    const Case cases[] = {
        {"a level that is not a mesh", [](PreloadSource& s) { s.levels[1].isMesh = false; }},
        {"a mesh without sub-meshes", [](PreloadSource& s) { s.levels[1].subMeshes.clear(); }},
        {"an unresolved material", [](PreloadSource& s) { s.levels[0].subMeshes[1].materialResolves = false; }},
        {"an unresolved texture", [](PreloadSource& s) { s.levels[0].subMeshes[0].textureResolves = false; }},
    };
    for (const Case& c : cases) {
        PreloadSource source = TreeSource(1);
        c.spoil(source);
        // A new record for each case, because a record filled by an earlier case would be marked
        // incomplete whatever the source holds.
        cA_DecorPreLoadTree record;
        std::vector<uint32_t> drawResources;
        PreloadLod(source, record, drawResources);
        EXPECT_TRUE(record.IsIncomplete()) << c.what;
    }
}

TEST(DecorLayerPreload, APreloadedRecordIsNotPreloadedAgain)
{
    cA_DecorPreLoadTree record;
    std::vector<uint32_t> drawResources;
    PreloadLod(TreeSource(1), record, drawResources);
    ASSERT_FALSE(record.IsIncomplete());
    const uint16_t levels = record.levels.GetUsedCount();
    PreloadLod(TreeSource(1), record, drawResources);
    // The second call marks the record incomplete but adds no levels to those it has.
    EXPECT_TRUE(record.IsIncomplete());
    EXPECT_EQ(record.levels.GetUsedCount(), levels);
}

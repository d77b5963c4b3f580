/*
 * Checks how the preload pools are emptied and how the records that own them are destroyed. The
 * data is nested: a record holds levels, a level points to a sub-mesh list, and a sub-mesh points
 * to its vertex and triangle lists, all allocated with new. Emptying an outer list therefore has
 * to deal with the inner ones first. A flag decides whether the storage is kept for reuse or given
 * back.
 */
#include "worldgen/terrain/DecorPreload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A sub-mesh list of count sub-meshes, each with two vertices and one triangle.
void FillSubMeshes(PreloadSubMeshList& list, int count)
{
    for (int i = 0; i < count; ++i) {
        PreloadSubMesh& subMesh = list[list.Take()];
        // Words 2 and 3 have to agree with the two vertices and one triangle taken below.
        subMesh.words[2] = 2;
        subMesh.words[3] = 1;
        subMesh.vertexList = new PreloadVertexList;
        subMesh.vertexList->Take();
        subMesh.vertexList->Take();
        subMesh.triangleList = new PreloadTriangleList;
        subMesh.triangleList->Take();
    }
}

// A tree that records the order in which trees are destroyed.
class CountedPreloadTree : public cA_DecorPreLoadTree {
public:
    // The order vector is held by reference and written on destruction, so it must outlive each
    // tree.
    CountedPreloadTree(int treeId, std::vector<int>& order) : id(treeId), destroyed(order) {}
    ~CountedPreloadTree() override { destroyed.push_back(id); }

private:
    int id;
    std::vector<int>& destroyed;
};

} // namespace

TEST(DecorPreload, EmptyingWithoutReleaseKeepsTheCapacityAndWithReleaseFreesIt)
{
    PreloadTriangleList triangles;
    // A list that never took a node can be cleared with release; it just stays at capacity 0.
    ClearPoolList(triangles, true);
    EXPECT_EQ(triangles.GetCapacity(), 0);
    for (int i = 0; i < 5; ++i)
        triangles.Take();
    const uint16_t capacity = triangles.GetCapacity();
    ClearPoolList(triangles, false);
    EXPECT_EQ(triangles.GetUsedCount(), 0);
    EXPECT_EQ(triangles.GetCapacity(), capacity);
    EXPECT_EQ(triangles.GetNextIndex(), 1);
    // After emptying, numbering starts again at 1, so numbers kept from before now mean other
    // nodes.
    EXPECT_EQ(triangles.Take(), 1);

    PreloadSubMeshList subMeshes;
    FillSubMeshes(subMeshes, 3);
    ClearNestedPoolList(subMeshes, false);
    EXPECT_EQ(subMeshes.GetUsedCount(), 0);
    EXPECT_GT(subMeshes.GetCapacity(), 0);
    // The list is already empty here, so this call has only the kept storage left to give back.
    ClearNestedPoolList(subMeshes, true);
    EXPECT_EQ(subMeshes.GetCapacity(), 0);
}

TEST(DecorPreload, ResetSubMeshPoolZeroesTheCountsThenEmptiesTheNestedLists)
{
    PreloadSubMeshList subMeshes;
    FillSubMeshes(subMeshes, 2);
    // With false the sub-mesh storage stays, though no sub-mesh is in use any more.
    ResetSubMeshPool(subMeshes, false);
    EXPECT_EQ(subMeshes.GetUsedCount(), 0);
    EXPECT_GT(subMeshes.GetCapacity(), 0);
}

TEST(DecorPreload, RecordsStartUnknownAndCompleteAndReleaseTheirLevels)
{
    cA_DecorPreLoadTree tree;
    EXPECT_STREQ(tree.name, "UNKNOWN");
    EXPECT_FALSE(tree.IsIncomplete());
    tree.SetIncomplete();
    EXPECT_TRUE(tree.IsIncomplete());
    EXPECT_FLOAT_EQ(tree.properties.sanded.max, 1.001f);
    EXPECT_FLOAT_EQ(tree.properties.altitudeSlope.max, 0.501f);
    PreloadLevel& level = tree.levels[tree.levels.Take()];
    // The level holds a plain pointer, so ClearLevelList is what has to free this list and the
    // lists inside it.
    level.subMeshes = new PreloadSubMeshList;
    FillSubMeshes(*level.subMeshes, 2);
    ClearLevelList(tree.levels);
    EXPECT_EQ(tree.levels.GetCapacity(), 0);
}

TEST(DecorPreload, APreloadArrayIsDestroyedFromItsLastRecord)
{
    // Declared before the array, so it still exists if the array is destroyed first at the end of
    // the test.
    std::vector<int> order;
    PreloadArray array;
    for (int id = 1; id <= 3; ++id)
        array.push_back(std::make_unique<CountedPreloadTree>(id, order));
    DestroyPreloadArray(array);
    // Trees were added as 1, 2, 3 and must go from the back.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(array.empty());
    // The storage of the array itself goes too, not just its records.
    EXPECT_EQ(array.capacity(), 0u);
}

#include "platform/device/MeshShaderFallback.h"

#include "tests/platform/device/ShaderSetKeys.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

TEST(MeshShaderFallback, AMeshKeyWithoutASetInItsModeTakesThePlainThenTheScatteringModesSet)
{
    // Keys {lighting mode, geometry class, pass, material type, features}, as the table lays them
    // out: the refraction pass of type 13 in the plain mode only, the morphing mesh (class 8) in the
    // scattering modes only, the ground (class 30) in the scattering modes only.
    ShaderSetTree tree;
    ShaderSet* vertexLit = AddKey(tree, {3, 0, 0, 0, 1});
    AddKey(tree, {3, 0, 6, 0, 1});
    ShaderSet* gouraud = AddKey(tree, {3, 9, 0, 0, 1});
    AddKey(tree, {3, 41, 0, 0, 1});
    ShaderSet* plainRefraction = AddKey(tree, {1, 0, 5, 13, 1});
    AddKey(tree, {1, 0, 0, 0, 1});
    AddKey(tree, {1, 11, 0, 0, 1});
    ShaderSet* scatMorph = AddKey(tree, {6, 8, 0, 0, 1});
    AddKey(tree, {6, 30, 0, 0, 1});

    struct Case {
        const char* what;
        std::vector<int32_t> path;
        ShaderSet* expected;
    };
    const Case cases[] = {
        {"a mesh with its own set", {3, 0, 0, 0, 1}, vertexLit},
        {"the refraction pass in the vertex-lit mode", {3, 0, 5, 13, 1}, plainRefraction},
        {"the refraction pass in the scattering mode", {6, 0, 5, 13, 1}, plainRefraction},
        {"the morphing mesh in the vertex-lit mode", {3, 8, 0, 0, 1}, scatMorph},
        {"the morphing mesh in the plain mode", {1, 8, 0, 0, 1}, scatMorph},
        {"a terminated path", {3, 0, 5, 13, 1, ShaderSetNode::kNoKey}, plainRefraction},
        {"the curved surfaces' vertex-coloured format in the plain mode", {1, 9, 0, 0, 1}, gouraud},
        {"the curved surfaces' vertex-coloured format in the scattering mode", {6, 9, 0, 0, 1}, gouraud},
        {"the ground, no mesh format", {3, 30, 0, 0, 1}, nullptr},
        {"a mesh pass no mode has", {3, 0, 4, 0, 1}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMeshShaderSet(tree, c.path), c.expected) << c.what;
}

/*
 * Checks an omni light from its setters and payload through to what the renderer is handed. Range,
 * radii and cone all feed the bounding sphere held in bounds, whose first three values are the
 * centre and the fourth the radius. Loading, copying, binding to a node and gathering from the
 * light grid are then checked against those same fields. Lights, nodes and materials are made by
 * name through the fixture's Make.
 */
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/render/LightSet.h"
#include "engine/scene/SeadHandle_Z.h"
#include "tests/engine/world/LightFixture.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Writes 46 floats and four words, 200 bytes in all, in the order the light reads them. The range
// and the two projector keys come last, which the short payload test depends on.
std::vector<uint8_t> OmniPayload(float range, const Vec3f& radii, uint32_t keyA, uint32_t keyB)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    for (int i = 0; i < 32; ++i)
        w.WriteF32(i % 5 == 0 ? 1.0f : 0.0f);
    for (float v : {0.5f, 0.25f, 1.0f, 2.0f, 1.0f, 0.5f, 2.0f})
        w.WriteF32(v);
    for (float v : {radii.x, radii.y, radii.z})
        w.WriteF32(v);
    for (int i = 0; i < 4; ++i)
        w.WriteF32(0.0f);
    w.WriteU32(0xABCD);
    w.WriteF32(range);
    w.WriteU32(keyA);
    w.WriteU32(keyB);
    return bytes;
}

} // namespace

// A spot needs both angles above zero and an outer angle of at most 180. The same light runs
// through the cases, so a refused pair must also switch off the cone set before it.
TEST_F(LightTest, ConeAnglesMakeASpotOrAnOmni)
{
    struct Case { float inner; float outer; bool spot; };
    const Case cases[] = {{30.0f, 45.0f, true}, {0.0f, 45.0f, false}, {30.0f, 0.0f, false},
                          {30.0f, 181.0f, false}, {10.0f, 180.0f, true}};
    Omni_Z& omni = Make<Omni_Z>("Omni_Z", "CONE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outer);
        omni.SetCone(c.inner, c.outer);
        EXPECT_EQ(omni.IsSpot(), c.spot);
    }
    omni.SetCone(30.0f, 45.0f);
    // The scale is 1 / (cos 45° - cos 30°) = 1 / (0.7071 - 0.8660), about -6.29, and the bias is
    // about 5.45. The cosine times the scale plus the bias is then 0 at the inner angle and 1 at
    // the outer.
    EXPECT_NEAR(omni.coneScale, -6.29f, 0.01f);
    EXPECT_NEAR(omni.coneBias, std::cos(0.5235988f) * 6.2915f, 0.01f);
    omni.ClearCone();
    EXPECT_FALSE(omni.IsSpot());
    EXPECT_EQ(omni.coneScale, 0.0f);
    EXPECT_EQ(omni.coneBias, 0.0f);
}

// The larger reach wins whichever setter ran last: a range of 5 holds against radii (3, 4, 0), and
// a radius of 6 holds against a range of 2. Setting the radii leaves the range alone.
TEST_F(LightTest, RangeAndRadiiGiveTheBoundingRadius)
{
    Omni_Z& omni = Make<Omni_Z>("Omni_Z", "RANGE");
    EXPECT_EQ(omni.type, static_cast<uint16_t>(ObjectType::Omni));
    EXPECT_EQ(omni.bounds[3], 1.0f);
    omni.SetRange(5.0f);
    EXPECT_FLOAT_EQ(omni.bounds[3], 5.0f);
    omni.SetRadii(Vec3f(3.0f, 4.0f, 0.0f));
    EXPECT_FLOAT_EQ(omni.range, 5.0f);
    EXPECT_FLOAT_EQ(omni.bounds[3], 5.0f);
    omni.SetRadii(Vec3f(6.0f, 0.0f, 0.0f));
    omni.SetRange(2.0f);
    EXPECT_FLOAT_EQ(omni.bounds[3], 6.0f);
}

// The cone opens along +z and its angle is measured from the axis, so (0, 7.07, 7.07) lies on the
// rim at 45 degrees. A sphere of radius 7.07 around (0, 0, 7.07) already holds all three points,
// hence a bound below the range of 10.
TEST_F(LightTest, SpotBoundsEncloseTheCone)
{
    Omni_Z& omni = Make<Omni_Z>("Omni_Z", "SPOT");
    omni.SetRange(10.0f);
    omni.SetCone(20.0f, 45.0f);
    const Vec3f centre(omni.bounds[0], omni.bounds[1], omni.bounds[2]);
    const float s = std::sqrt(0.5f) * 10.0f;
    for (const Vec3f& p : {Vec3f(0.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 10.0f), Vec3f(0.0f, s, s)})
        EXPECT_LE((p - centre).Length(), omni.bounds[3] + 1e-4f);
    EXPECT_LT(omni.bounds[3], 10.0f);
}

// The radii in the payload are consumed but not kept. If they were, the bounding radius would
// follow the 40 instead of the range of 7.
TEST_F(LightTest, LoadedOmniHasUnitRadiiWhateverItsPayloadHolds)
{
    Omni_Z& omni = Make<Omni_Z>("Omni_Z", "LOADED");
    const std::vector<uint8_t> bytes = OmniPayload(7.0f, Vec3f(20.0f, 30.0f, 40.0f), 11, 22);
    ByteReader r(bytes.data(), bytes.size());
    ASSERT_TRUE(omni.Load(r));
    EXPECT_EQ(r.Remaining(), 0u);
    EXPECT_EQ(omni.radii.x, 1.0f);
    EXPECT_EQ(omni.radii.y, 1.0f);
    EXPECT_EQ(omni.radii.z, 1.0f);
    EXPECT_EQ(omni.range, 7.0f);
    EXPECT_EQ(omni.bounds[3], 7.0f);
    EXPECT_EQ(omni.intensity, 2.0f);
    EXPECT_EQ(omni.word, 0xABCDu);
    EXPECT_EQ(omni.projectors[0].Value(), 11u);
    EXPECT_EQ(omni.projectors[1].Value(), 22u);
}

// The missing byte is the last one of the second projector key, after the range of 7 has gone by.
// Load must therefore not change the light until the whole payload is known to be there.
TEST_F(LightTest, ShortOmniPayloadLeavesTheLightAsItWas)
{
    Omni_Z& omni = Make<Omni_Z>("Omni_Z", "SHORT");
    omni.SetRange(3.0f);
    const std::vector<uint8_t> bytes = OmniPayload(7.0f, Vec3f(1.0f, 1.0f, 1.0f), 1, 2);
    ByteReader r(bytes.data(), bytes.size() - 1);
    EXPECT_FALSE(omni.Load(r));
    EXPECT_EQ(omni.range, 3.0f);
    EXPECT_EQ(omni.bounds[3], 3.0f);
}

// An animation is accepted only with a target material, which becomes the projector's material.
// The orphan has none, so slot 1 gets the default animation and the default material together.
TEST_F(LightTest, ProjectorsFallBackOnTheDefaultAnimation)
{
    const Handle_Z defaultAnim = systemDatas->DefaultMaterialAnim;
    ASSERT_NE(defaultAnim.Get(), nullptr);
    Omni_Z& omni = Make<Omni_Z>("Omni_Z", "PROJ");
    EXPECT_EQ(omni.projectors[0], defaultAnim);

    Material_Z& target = Make<Material_Z>("Material_Z", "TARGET");
    MaterialAnim_Z& anim = Make<MaterialAnim_Z>("MaterialAnim_Z", "ANIM");
    anim.target = target.GetHandle();
    MaterialAnim_Z& orphan = Make<MaterialAnim_Z>("MaterialAnim_Z", "ORPHAN");

    omni.SetProjector(0, anim.GetHandle());
    omni.SetProjector(1, orphan.GetHandle());
    EXPECT_EQ(omni.projectors[0], anim.GetHandle());
    EXPECT_EQ(omni.projectorMaterials[0], target.GetHandle());
    EXPECT_EQ(omni.projectors[1], defaultAnim);
    EXPECT_EQ(omni.projectorMaterials[1], systemDatas->DefaultMaterial);
}

// The copy is a second object under the same name key, so it is fetched by the returned handle,
// since the name does not tell the two apart.
TEST_F(LightTest, CopyMakesAnOmniOfTheSameName)
{
    Omni_Z& omni = Make<Omni_Z>("Omni_Z", "SOURCE");
    omni.SetRange(9.0f);
    omni.SetCone(10.0f, 20.0f);
    omni.intensity = 3.0f;
    Handle_Z out;
    omni.CopyToNew(out);
    auto* copy = classes.Get<Omni_Z>(out);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &omni);
    EXPECT_EQ(copy->GetNameKey(), omni.GetNameKey());
    EXPECT_EQ(copy->range, 9.0f);
    EXPECT_EQ(copy->intensity, 3.0f);
    EXPECT_EQ(copy->coneScale, omni.coneScale);
    EXPECT_TRUE(copy->IsSpot());
    EXPECT_EQ(copy->bounds[3], omni.bounds[3]);
}

TEST_F(LightTest, NodeBoundsAndLightSpaceFollowTheNode)
{
    Omni_Z& omni = Make<Omni_Z>("Omni_Z", "BIND");
    omni.SetRadii(Vec3f(2.0f, 2.0f, 2.0f));
    Node_Z& node = Make<Node_Z>("Node_Z", "LAMP");
    node.SetPosition(Vec3f(10.0f, 0.0f, 0.0f));
    node.Update();
    omni.bind(node, nullptr);
    EXPECT_FLOAT_EQ(node.bounds.centre.x, 10.0f);
    EXPECT_FLOAT_EQ(node.bounds.radius, omni.bounds[3]);
    // The world position of the light maps to the origin of its volume, one radius away to 1.
    const Mat4x4& t = omni.lightSpace;
    // Applies the matrix by rows with the translation in the fourth column. With radii of 2 around
    // x = 10, the point (10, 2, 0) becomes (0, 1, 0).
    auto toLight = [&](const Vec3f& p) {
        return Vec3f(p.x * t.m[0][0] + p.y * t.m[0][1] + p.z * t.m[0][2] + t.m[0][3],
                     p.x * t.m[1][0] + p.y * t.m[1][1] + p.z * t.m[1][2] + t.m[1][3],
                     p.x * t.m[2][0] + p.y * t.m[2][1] + p.z * t.m[2][2] + t.m[2][3]);
    };
    EXPECT_NEAR(toLight(Vec3f(10.0f, 0.0f, 0.0f)).Length(), 0.0f, 1e-5f);
    EXPECT_NEAR(toLight(Vec3f(10.0f, 2.0f, 0.0f)).Length(), 1.0f, 1e-5f);
}

TEST_F(LightTest, TheGridsGatheringTakesTheLightsOwnColourRangeAndCone)
{
    // A warm spot light on a node in the light grid: the grid hands its records on with the
    // light's colour times its intensity, its range and its cone, not a plain white light.
    Omni_Z& omni = Make<Omni_Z>("Omni_Z", "WARM");
    omni.colour[0] = 1.0f;
    omni.colour[1] = 0.5f;
    omni.colour[2] = 0.25f;
    omni.intensity = 4.0f;
    omni.UpdateColor();
    omni.SetRange(6.0f);
    omni.SetCone(20.0f, 40.0f);
    Node_Z& node = Make<Node_Z>("Node_Z", "WARM_NODE");
    node.object = &omni;
    node.SetPosition(Vec3f(500.0f, 0.0f, 500.0f));
    node.Update();
    omni.bind(node, nullptr);

    SeadHandle_Z grid;
    ASSERT_TRUE(grid.Init(0.0f, 0.0f, 0, 1000.0f, 1000.0f, 10, 10, 100.0f, 100.0f));
    int32_t head = -1;
    SeadRect rect;
    // LinkNode fills rect and head, and UnlinkNode needs both again at the end to take the node
    // out.
    grid.LinkNode(head, node, rect);
    auto lights = std::make_unique<LightSet>();
    // The query sphere has radius 2 and its centre is one unit from the lamp, so exactly one light
    // is found. Its colour is 4 × (1, 0.5, 0.25) = (4, 2, 1), and its squared range is 6 × 6 = 36.
    ASSERT_EQ(grid.GatherLights({{500.0f, 0.0f, 499.0f}, 2.0f}, *lights, 0, 0), 1);
    const LightSource& source = lights->Light(0).source;
    EXPECT_EQ(source.object, &omni);
    EXPECT_EQ(source.flags, omni.flags);
    EXPECT_FLOAT_EQ(source.colour[0], 4.0f);
    EXPECT_FLOAT_EQ(source.colour[1], 2.0f);
    EXPECT_FLOAT_EQ(source.colour[2], 1.0f);
    EXPECT_FLOAT_EQ(source.range, 6.0f);
    EXPECT_FLOAT_EQ(source.coneAngle, omni.outerAngle);
    EXPECT_FLOAT_EQ(source.shading[0], omni.coneScale);
    EXPECT_FLOAT_EQ(lights->Light(0).rangeSq, 36.0f);
    grid.UnlinkNode(rect, head);
    node.object = nullptr;
}

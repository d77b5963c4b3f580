/*
 * Checks whether a point lies in an emitter's wedge, which opens along +z from a back edge of a
 * given width and is bounded by a radius and a height. One test asks in the wedge's own space, the
 * other through a placed node. Both also check the distance handed back.
 */
#include "engine/geometry/Emiter_Z.h"

#include "engine/scene/Node_Z.h"
#include "tests/engine/scene/SceneFixture.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The angle is the full opening in radians, so each side leans half of it away from the z axis.
void Shape(Emiter_Z& e, float width, float height, float radius, float angle)
{
    e.width = width;
    e.height = height;
    e.radius = radius;
    e.angle = angle;
}

} // namespace

TEST(EmiterVolume, ContainsPointsOfItsWedge)
{
    struct Case {
        const char* what;
        float width, angle;
        Vec3f point;
        bool inside;
    };
    // Height 2 and radius 10 throughout.
    const Case cases[] = {
        {"on the axis", 0.0f, kPi / 2, {0.0f, 0.0f, 5.0f}, true},
        {"no width, behind the apex", 0.0f, kPi / 2, {0.0f, 0.0f, -1.0f}, false},
        {"behind the right side", 0.0f, kPi / 2, {6.0f, 0.0f, 5.0f}, false},
        {"past the radius", 0.0f, kPi / 2, {0.0f, 0.0f, 10.5f}, false},
        {"above the height", 0.0f, kPi / 2, {0.0f, 1.5f, 5.0f}, false},
        {"between the sides, behind the back", 4.0f, kPi / 2, {0.0f, 0.0f, -0.5f}, false},
        {"between the sides of a wide back", 4.0f, kPi / 2, {1.9f, 0.0f, 0.5f}, true},
        {"wide angle: in front of the right side only", 0.0f, 4.0f, {3.0f, 0.0f, -1.0f}, true},
        {"wide angle: in front of the left side only", 0.0f, 4.0f, {-3.0f, 0.0f, -1.0f}, true},
        {"wide angle: behind both sides", 0.0f, 4.0f, {0.0f, 0.0f, -1.0f}, false},
        {"wide angle and width: in front of the back only", 2.0f, 4.0f, {0.0f, 0.0f, 0.1f}, true},
        {"wide angle and width: behind all three", 2.0f, 4.0f, {0.0f, 0.0f, -0.2f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Emiter_Z e;
        Shape(e, c.width, 2.0f, 10.0f, c.angle);
        // The start value can't be a real distance, so a call that failed to write its result
        // would show.
        float distance = -1.0f;
        EXPECT_EQ(e.ContainsLocalPoint(c.point, distance), c.inside);
        // The distance is measured in the xz plane as a share of the radius. It is written for
        // points outside too, where it can pass 1: 10.5 gives 1.05.
        EXPECT_FLOAT_EQ(distance, std::sqrt(c.point.x * c.point.x + c.point.z * c.point.z) / 10.0f);
    }
}

class EmiterPlaced : public SceneTest {};

TEST_F(EmiterPlaced, TakesThePointIntoTheNodesSpace)
{
    Node_Z& node = MakeNode("emiter");
    node.SetPosition(Vec3f(100.0f, 0.0f, 0.0f));
    node.Update();
    Emiter_Z e;
    Shape(e, 0.0f, 2.0f, 10.0f, kPi / 2);
    float distance = 0.0f;
    // Taking away the node's 100 in x leaves (0, 0, 5), half the radius along the axis. The second
    // point becomes (-100, 0, 5) and is far outside.
    EXPECT_TRUE(e.ContainsPoint(node, {100.0f, 0.0f, 5.0f}, distance));
    EXPECT_FLOAT_EQ(distance, 0.5f);
    EXPECT_FALSE(e.ContainsPoint(node, {0.0f, 0.0f, 5.0f}, distance));
}

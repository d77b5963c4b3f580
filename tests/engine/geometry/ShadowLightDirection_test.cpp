/*
 * Checks the direction and the w that ComputeShadowLightDirection derives from the lights selected
 * in a DrawContext. The tests fill a fresh context through AddLight, then compare the result with
 * values worked out by hand for one light, for two weighted lights, and for no usable direction at
 * all.
 */
#include "engine/geometry/ShadowLightDirection.h"

#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/ScopedSlot.h"

#include "engine/kernel/Globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class ShadowLightDirectionTest : public testing::Test {
protected:
    // Stores the light in the mesh light table and appends its table index to the selection, so
    // both counts grow together.
    void AddLight(const Vec3f& position, float rangeSq, float attenuation)
    {
        const int32_t index = context->meshLightCount++;
        MeshLightEntry& entry = context->meshLights[index];
        entry.position = position;
        entry.rangeSq = rangeSq;
        entry.attenuation = attenuation;
        context->selectedLights[context->selectedLightCount++] = index;
    }

    std::unique_ptr<DrawContext> context = std::make_unique<DrawContext>();
};

} // namespace

TEST_F(ShadowLightDirectionTest, OneLightInRangeCastsAwayFromItself)
{
    AddLight({0.0f, 4.0f, 0.0f}, 16.0f, 0.1f);
    const Float4 d = ComputeShadowLightDirection(*context);
    EXPECT_FLOAT_EQ(d.x, 0.0f);
    EXPECT_FLOAT_EQ(d.y, -1.0f);
    EXPECT_FLOAT_EQ(d.z, 0.0f);
    // w is minus the sum of weight over distance, divided by the length of the weighted direction
    // sum: here (1 / 4) / 1.
    EXPECT_FLOAT_EQ(d.w, -0.25f);
}

TEST_F(ShadowLightDirectionTest, LightsAreWeightedByHowFarInsideTheirRangeTheyReach)
{
    // The first at full weight, the second (|p|^2 = 9, start 4, scale 0.1) at weight 0.5.
    AddLight({2.0f, 0.0f, 0.0f}, 4.0f, 0.1f);
    AddLight({0.0f, 0.0f, 3.0f}, 4.0f, 0.1f);
    const Float4 d = ComputeShadowLightDirection(*context);
    const float length = std::hypot(1.0f, 0.5f);
    EXPECT_NEAR(d.x, -1.0f / length, 1e-6f);
    EXPECT_NEAR(d.z, -0.5f / length, 1e-6f);
    EXPECT_NEAR(d.w, -(0.5f + 0.5f / 3.0f) / length, 1e-6f);
}

TEST_F(ShadowLightDirectionTest, NoLightOrLightsThatCancelCastStraightDownTurnedWithTheNode)
{
    EXPECT_FLOAT_EQ(ComputeShadowLightDirection(*context).y, -1.0f);
    AddLight({0.0f, 4.0f, 0.0f}, 16.0f, 0.1f);
    // Two opposite unit directions of equal weight sum to zero, which forces the downward
    // fallback.
    AddLight({0.0f, -4.0f, 0.0f}, 16.0f, 0.1f);
    Mat4x4Buffer_Z matrices;
    // Declared before the node, so buffer and slot outlive it.
    ScopedSlot<Mat4x4Buffer_Z> slot{gData.matrixBuffer1, &matrices};
    Node_Z node;
    // A half turn about z: down becomes up.
    node.SetWorldRotationRaw(Quat{0.0f, 0.0f, 1.0f, 0.0f});
    context->currentNode = &node;
    const Float4 d = ComputeShadowLightDirection(*context);
    EXPECT_NEAR(d.y, 1.0f, 1e-6f);
    // The fallback keeps the undivided sum: 1/4 + 1/4.
    EXPECT_FLOAT_EQ(d.w, -0.5f);
}

/*
 * Checks how two surface materials combine into one and how a friction block turns slip and load
 * into a force. Combining picks each term by its own rule, and the friction flags of both sides
 * decide whether the first friction term takes the larger or the smaller value. The friction law
 * is linear drag until the grip is used up, then load times sliding grip.
 */
#include "engine/collision/ContactMaterial.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ContactMaterial, CombiningTakesEachTermByItsRuleAndDefinesTheFieldsLeftOpen)
{
    ContactMaterial first;
    ContactMaterial second;
    first.spring = 0.2f, second.spring = 0.4f;
    first.biasRate = 3.0f, second.biasRate = 1.0f;
    first.frictionA.c[0] = 0.9f, second.frictionA.c[0] = 0.5f;
    first.frictionA.c[1] = 0.1f, second.frictionA.c[1] = 0.3f;
    first.frictionA.c[5] = 0.2f, second.frictionA.c[5] = 0.7f;
    first.frictionB.c[0] = 4.0f, second.frictionB.c[0] = 8.0f;
    first.normalTilt = Quat(0.0f, 0.0f, 0.38268343f, 0.92387953f);
    second.normalTilt = Quat(0.38268343f, 0.0f, 0.0f, 0.92387953f);
    ContactMaterial out;
    // Old values in the output, so that a field the combine step leaves unwritten shows up as 99
    // or as a flag still set.
    out.frictionA.c[1] = 99.0f;
    out.frictionB.c[0] = 99.0f;
    out.frictionFlag = 1;
    CombineContactMaterial(first, out, second);
    EXPECT_EQ(out.spring, 0.4f);
    EXPECT_EQ(out.biasRate, 1.0f);
    EXPECT_EQ(out.frictionA.c[0], 0.9f) << "not both flagged: the maximum";
    EXPECT_EQ(out.frictionA.c[1], 0.3f);
    EXPECT_EQ(out.frictionA.c[5], 0.7f);
    EXPECT_EQ(out.frictionB.c[0], 4.0f);
    EXPECT_EQ(out.frictionFlag, 0);
    // The tilts are 45° about z and 45° about x. Their product has x = z = 0.3827 × 0.9239 =
    // 0.354, which neither tilt has alone.
    const Quat product = Quat::Mul(first.normalTilt, second.normalTilt);
    EXPECT_FLOAT_EQ(out.normalTilt.x, product.x);
    EXPECT_FLOAT_EQ(out.normalTilt.z, product.z);

    first.frictionFlag = second.frictionFlag = 1;
    CombineContactMaterial(first, out, second);
    EXPECT_EQ(out.frictionA.c[0], 0.5f) << "both flagged: the minimum";
    EXPECT_EQ(out.frictionFlag, 1);
}

TEST(ContactMaterial, TheFrictionLawDragsBelowTheGripAndSaturatesPastIt)
{
    FrictionBlock f;
    f.c[0] = 1.0f;   // static grip
    f.c[1] = 0.5f;   // grip range
    f.c[2] = 0.8f;   // sliding grip
    f.c[3] = 2.0f;   // linear drag
    // Drag 2 × slip 1 gives a force of 2. Over the load of 10 that needs a grip of 0.2, well under
    // the limit of static grip plus range, 1.5.
    const FrictionAnswer gripping = RunFrictionLaw(f, 1.0f, 10.0f, false);
    EXPECT_FLOAT_EQ(gripping.force, 2.0f);
    EXPECT_FLOAT_EQ(gripping.required, 0.2f);
    EXPECT_FLOAT_EQ(gripping.ratio, 0.2f / 1.5f);
    // Drag 2 × 9 = 18 over a load of 1 needs a grip of 18, twelve times the limit of 1.5.
    const FrictionAnswer sliding = RunFrictionLaw(f, 9.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(sliding.force, 0.8f) << "fully saturated: load × sliding grip";
    EXPECT_GT(sliding.ratio, 1.0f);
    f.c[6] = 0.5f;
    // The extra drag is c[6] × slip = 0.5 × 9 = 4.5, added on top of the saturated 0.8.
    EXPECT_FLOAT_EQ(RunFrictionLaw(f, 9.0f, 1.0f, true).force, 0.8f + 4.5f) << "probes add their drag";
}

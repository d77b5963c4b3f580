/*
 * Drives particle jets through parameter reading, emission, flight, collision, washing and ribbon
 * drawing, without a real scene or renderer. The fixture registers the few classes a jet needs,
 * builds nodes whose parameter text configures them, and lets a scan turn the jet nodes into jets.
 * PlaneFlow answers the collision rays with a flat surface and counts splashes, while
 * StripRenderer keeps the drawn vertices for checking. Some tests call StepJet, which emits and
 * then simulates; others call EmitParticles and SimulateParticles themselves so that exactly one
 * particle is in play.
 */
#include "game/items/LiquidFlow_G.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/FastRandom.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

/// Jets whose particles meet the plane y = 0 (when it is there), shown by the node given, and whose
/// splash effects are only counted.
class PlaneFlow : public LiquidFlow_G {
public:
    bool CastParticleRay(const LiquidJet&, const Vec3f& origin, const Vec3f& d, LiquidRayHit& out) override
    {
        ++raysThisFrame;
        // A ray hits only when it starts on or above the plane and ends on or below it, so a
        // particle already underneath can fall on without hitting again.
        if (!plane || origin.y < 0.0f || origin.y + d.y > 0.0f)
            return false;
        // The fraction of the step at which y reaches 0: from y = 1 with d.y = -2, t is 0.5 and
        // the hit point lies halfway along d.
        const float t = origin.y / -d.y;
        out.point = origin + d * t;
        out.normal = Vec3f(0.0f, 1.0f, 0.0f);
        out.node = planeNode;
        return true;
    }
    Handle_Z MakeSplashEffect(NameKey_Z) override { return Handle_Z(); }
    // Only the number of starts is kept, so a test can't tell from it which kind of splash was
    // started.
    void StartSplash(Handle_Z, const Vec3f&, const Quat&) override { ++splashes; }

    bool plane = true;
    Handle_Z planeNode;
    int32_t raysThisFrame = 0;
    int32_t splashes = 0;
};

/// A renderer that keeps the strips it is given.
class StripRenderer : public Renderer_Z {
public:
    void DrawTriangleStrip(const ImmediateVertex* vertices, int32_t count) override
    {
        // The count is in triangles, and a strip of count triangles has count + 2 vertices. The
        // vertices are copied, so they can be checked after the draw call has returned.
        strips.emplace_back(vertices, vertices + count + 2);
    }
    std::vector<std::vector<ImmediateVertex>> strips;
};

class LiquidFlowTest : public ::testing::Test {
protected:
    LiquidFlowTest()
    {
        // Each parent is registered ahead of the classes that name it. The two base classes get no
        // constructor because only the three below them are created here.
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        // Emission chances and particle variation draw from the fixture's own generator, which has
        // to be set before a jet is stepped.
        flow.random = &random;
    }
    ~LiquidFlowTest() override
    {
        // This body runs before the members are destroyed, so the objects go while both matrix
        // buffers are still in their slots. A live count above zero would mean that an object
        // survived the deletion.
        classes.DeleteAll();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    /// A node named name at the position, turned by rotation, showing an object of that type,
    /// with its own parameter text.
    Node_Z& MakeNode(const char* name, const Vec3f& at, const char* text, uint16_t objectType = 0,
                     const Quat& rotation = Quat())
    {
        auto& node = *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), NameKeyOf(name)).Get());
        // The object needs no name of its own, as it is reached through its node. Its type is what
        // makes a node washable or not.
        auto& object = *dynamic_cast<Object_Z*>(classes->NewObject(NameKeyOf("Object_Z"), 0).Get());
        object.type = objectType;
        node.SetObject(&object);
        auto& params = *dynamic_cast<UserDefine_Z*>(classes->NewObjectAutoName("UserDefine_Z").Get());
        params.SetText(text);
        // The jet and wash parameters are found through this link, so it has to be set before a
        // scan or a wash looks at the node.
        node.linkedObject = &params;
        node.SetRotation(at, rotation);
        node.Update();
        return node;
    }
    /// A jet of the node's text at the position, pointing along +z.
    LiquidJet& MakeJet(const Vec3f& at, const char* text)
    {
        Node_Z& node = MakeNode(LiquidFlow_G::kJetNodeName, at, text);
        flow.Scan(&node, false);
        // The scan puts the new jet last. The reference points into the flow's own list, so take a
        // new one after ClearJets.
        return flow.Jets().back();
    }
    // Counts the pool slots in flight. The pool keeps its full size, so its size says nothing
    // about how many particles are alive.
    static int32_t Flying(const LiquidJet& jet)
    {
        int32_t n = 0;
        for (const LiquidParticle& p : jet.particles)
            n += p.state == LiquidParticle::kFlying ? 1 : 0;
        return n;
    }

    // The declaration order matters: each buffer comes before the slot that publishes it, and both
    // come before the class manager and the flow, so they outlive everything that may use a
    // matrix.
    Mat4x4Buffer_Z nodeMatrices;
    ScopedSlot<Mat4x4Buffer_Z> nodeMatrixSlot{gData.matrixBuffer1, &nodeMatrices};
    Mat4x4Buffer_Z frameMatrices;
    ScopedSlot<Mat4x4Buffer_Z> frameMatrixSlot{gData.matrixBuffer2, &frameMatrices};
    TestClassManager classes;
    FastRandom random;
    PlaneFlow flow;
};

} // namespace

// The return value tells whether the text could be used as written, while params ends up usable
// either way. A refused lifetime or speed keeps its default, 1.2 or 5.0, and a count that is too
// large is cut to its maximum.
TEST(LiquidJetParameters, AJetReadsItsLinesAndMendsTheCountsAndLifetimesItCannotUse)
{
    struct Case {
        const char* text;
        bool taken;
        int32_t particles;
        int32_t splashes;
        float lifetime;
        float speed;
    };
    // Keywords match in either case, as "speed 7.5" shows. A negative particle count becomes 0 and
    // is still accepted, whereas a lifetime of 0 or less is refused. Words in place of numbers
    // read as 0, so "SPEED fast" gives a speed of 0, not the default of 5.
    const Case cases[] = {
        {"", true, 0, 0, 1.2f, 5.0f},
        {"NBPARTICULES 10\nLIFETIME 1.0\nspeed 7.5\nNBFXCOLLIDE 3", true, 10, 3, 1.0f, 7.5f},
        {"NBPARTICULES -5\nNBFXCOLLIDE 0", true, 0, 0, 1.2f, 5.0f},
        {"NBPARTICULES 99999999999\nNBFXCOLLIDE 1000", false, LiquidJetParams::kMaxParticles,
         LiquidJetParams::kMaxSplashes, 1.2f, 5.0f},
        {"NBPARTICULES 20\nLIFETIME 0", false, 20, 0, 1.2f, 5.0f},
        {"LIFETIME -2\nSPEED inf", false, 0, 0, 1.2f, 5.0f},
        {"SPEED nan\nLIFETIME 3", false, 0, 0, 3.0f, 5.0f},
        {"NBPARTICULES many\nSPEED fast", true, 0, 0, 1.2f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UserDefine_Z text;
        text.SetText(c.text);
        LiquidJetParams params;
        EXPECT_EQ(ReadLiquidJetParams(&text, nullptr, "test", params), c.taken);
        EXPECT_EQ(params.particleCount, c.particles);
        EXPECT_EQ(params.splashCount, c.splashes);
        EXPECT_FLOAT_EQ(params.lifetime, c.lifetime);
        EXPECT_FLOAT_EQ(params.speed, c.speed);
    }
}

// The expected number is particles × dt / lifetime. Its whole part always leaves, and the
// remainder adds one more particle when r is below it: 100 particles over 1 s in 1/30 s give 3.33,
// so r = 0.2 yields 4 and r = 0.5 yields 3.
TEST(LiquidJetEmission, ParticlesLeaveAtCountOverLifetimeAndTheRemainderByChance)
{
    struct Case {
        int32_t particles;
        float lifetime;
        float dt;
        float r;
        int32_t emitted;
    };
    // 101 particles over 0.01 s give 1.01, whose remainder is too small to count even at r = 0.
    // The last two rows show that an empty pool and a lifetime of 0 both yield nothing, so the
    // division by the lifetime never decides the result there.
    const Case cases[] = {
        // 10 over 1 s at 30 frames a second: a third of a particle a frame.
        {10, 1.0f, 1.0f / 30.0f, 0.0f, 1},   {10, 1.0f, 1.0f / 30.0f, 0.33f, 1},
        {10, 1.0f, 1.0f / 30.0f, 0.34f, 0},  {100, 1.0f, 1.0f / 30.0f, 0.2f, 4},
        {100, 1.0f, 1.0f / 30.0f, 0.5f, 3},  {101, 1.0f, 0.01f, 0.0f, 1},
        // A remainder of 0.01 or less makes no particle; a long frame no more than the pool holds.
        {1, 1.0f, 0.005f, 0.0f, 0},          {10, 1.0f, 5.0f, 0.0f, 10},
        {0, 1.0f, 1.0f / 30.0f, 0.0f, 0},    {10, 0.0f, 1.0f / 30.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.particles << " " << c.lifetime << " " << c.dt << " " << c.r);
        EXPECT_EQ(LiquidEmissionCount(c.particles, c.lifetime, c.dt, c.r), c.emitted);
    }
}

// 900 frames of 1/30 s are 30 s, so ten particles a second make about 300. The tolerance of 30 is
// there because each frame's third of a particle is settled by chance.
TEST_F(LiquidFlowTest, TenParticlesOfOneSecondLeaveAboutTenASecondOneAtATime)
{
    flow.plane = false;
    LiquidJet& jet = MakeJet(Vec3f(0.0f, 2.0f, 0.0f), "NBPARTICULES 10\nLIFETIME 1.0");
    const float dt = 1.0f / 30.0f;
    int32_t emitted = 0;
    for (int frame = 0; frame < 900; ++frame) {
        flow.StepJet(jet, dt);
        int32_t fresh = 0;
        // StepJet emits before it simulates, so a particle born in this frame has aged by exactly
        // one dt. The exact comparison holds because that age is 0 plus dt.
        for (const LiquidParticle& p : jet.particles)
            fresh += p.state == LiquidParticle::kFlying && p.track[0].age == dt ? 1 : 0;
        ASSERT_LE(fresh, 1);
        emitted += fresh;
    }
    EXPECT_NEAR(emitted, 300, 30);
}

// Counts of zero must leave empty pools that can still be stepped. The refused lifetime of 0 falls
// back to 1.2 s, which is why the second jet emits at all.
TEST_F(LiquidFlowTest, AJetWithoutParticlesOrWithALifetimeRefusedStillStandsAndEmitsAsItCan)
{
    LiquidJet& none = MakeJet(Vec3f(), "NBFXCOLLIDE 0");
    flow.StepJet(none, 1.0f);
    EXPECT_TRUE(none.particles.empty());
    EXPECT_TRUE(none.jetSplashes.empty());
    LiquidJet& refused = MakeJet(Vec3f(5.0f, 0.0f, 0.0f), "NBPARTICULES 12\nLIFETIME 0");
    ASSERT_EQ(refused.particles.size(), 12u);
    flow.StepJet(refused, 0.1f);
    EXPECT_EQ(Flying(refused), 1) << "12 / 1.2 s over 0.1 s";
}

// The scan descends through children: the second jet hangs below OTHER and is still found from
// ROOT. Removal uses the same descent, so a removing scan from OTHER takes out that jet only.
TEST_F(LiquidFlowTest, AScanListsEveryJetOnceAndARemovingScanTakesThemOut)
{
    Node_Z& root = MakeNode("ROOT", Vec3f(), "");
    Node_Z& first = MakeNode(LiquidFlow_G::kJetNodeName, Vec3f(), "NBPARTICULES 4");
    Node_Z& other = MakeNode("OTHER", Vec3f(), "");
    Node_Z& second = MakeNode(LiquidFlow_G::kJetNodeName, Vec3f(), "NBPARTICULES 6");
    Node_Z::AttachTo(first.GetHandle(), root, true);
    Node_Z::AttachTo(other.GetHandle(), root, true);
    Node_Z::AttachTo(second.GetHandle(), other, true);
    flow.Scan(&root, false);
    // Scanning the same tree again must not list a node twice, or its jet would be stepped and
    // drawn twice.
    flow.Scan(&root, false);
    ASSERT_EQ(flow.Jets().size(), 2u);
    flow.Scan(&other, true);
    ASSERT_EQ(flow.Jets().size(), 1u);
    EXPECT_EQ(flow.Jets()[0].node, first.GetHandle());
    flow.ClearJets();
    EXPECT_TRUE(flow.Jets().empty());
}

// One hit lowers the alpha by 100 / (particles × WASHED). With WASHED 4 and 100 particles that is
// 0.25 a hit, and with WASHED 1 and 200 particles it is 0.5, so a jet with more particles washes
// less with each of them.
TEST_F(LiquidFlowTest, AWashedObjectFadesWithEachHitNeverBelowATenthAndHidesWhenClean)
{
    struct Case {
        const char* text;
        int32_t particles;
        std::vector<float> alphas;   ///< after each hit; 0 marks the hit that hides it
    };
    // In the row of 20 the step is 0.05. Hit 19 would leave 0.05, which is raised to 0.1, so 0.1
    // appears twice before hit 20 hides the node.
    const Case cases[] = {
        {"WASHED 1", 100, {0.0f}},
        {"WASHED 10", 100, {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f}},
        {"WASHED 4", 100, {0.75f, 0.5f, 0.25f, 0.0f}},
        {"WASHED 20", 100, {0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.55f, 0.5f, 0.45f, 0.4f, 0.35f, 0.3f,
                            0.25f, 0.2f, 0.15f, 0.1f, 0.1f, 0.0f}},
        {"WASHED 1", 200, {0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " over " << c.particles);
        // A new node for each case starts with its full wash, untouched by the hits of the case
        // before.
        Node_Z& node = MakeNode("WASHABLE", Vec3f(), c.text, LiquidFlow_G::kWashableObjectType);
        for (size_t hit = 0; hit < c.alphas.size(); ++hit) {
            ASSERT_TRUE(flow.Wash(node, c.particles));
            // Zero is a marker in the table, not an expected alpha: the factor never goes below a
            // tenth, so the hidden flag is checked instead.
            if (c.alphas[hit] == 0.0f) {
                EXPECT_NE(node.flags & Node_Z::kHidden, 0u) << "hidden at hit " << hit + 1;
                continue;
            }
            EXPECT_EQ(node.flags & Node_Z::kHidden, 0u) << hit + 1;
            EXPECT_NEAR(node.extraFactors[3], c.alphas[hit], 1e-5f) << hit + 1;
        }
    }
    // Only a node of the washable type with a "WASHED" line washes.
    EXPECT_FALSE(flow.Wash(MakeNode("PLAIN", Vec3f(), "WASHED 1", 6), 100));
    EXPECT_FALSE(flow.Wash(MakeNode("DRY", Vec3f(), "SPEED 1", LiquidFlow_G::kWashableObjectType), 100));
    // One entry for each of the five cases, hidden nodes included; the two refused nodes added
    // none.
    EXPECT_EQ(flow.Washed().size(), 5u);
    flow.Reinit();
    EXPECT_TRUE(flow.Washed().empty());
}

// A head that hits the surface stays there while its trail catches up, and the particle is freed
// when track[1] passes below the plane. This keeps the ribbon flowing into the surface instead of
// vanishing at the impact.
TEST_F(LiquidFlowTest, AStuckHeadDiesWhenItsFirstTrailPointCrossesTheSurfaceNotAtItsLifetime)
{
    Node_Z& washable = MakeNode("WASHABLE", Vec3f(), "WASHED 1000", LiquidFlow_G::kWashableObjectType);
    // Every hit on the plane now reports this node, which is how the particle's impact reaches the
    // wash.
    flow.planeNode = washable.GetHandle();
    LiquidJet& jet = MakeJet(Vec3f(0.0f, 1.0f, 0.0f), "NBPARTICULES 1\nLIFETIME 10\nNBFXCOLLIDE 2");
    const float dt = 1.0f / 30.0f;
    // Emitting by hand gives a single particle, and SimulateParticles adds no others, so slot 0 is
    // not reused during the loop.
    flow.EmitParticles(jet, 1);
    LiquidParticle& particle = jet.particles[0];
    Vec3f stuckAt;
    bool stuck = false;
    // 300 frames are 10 s, the particle's whole lifetime, so the loop ends even if the head never
    // sticks.
    for (int frame = 0; frame < 300 && particle.state == LiquidParticle::kFlying; ++frame) {
        // Taken before the step, because the crossing is the change of sign between this value and
        // the one after it.
        const float before = particle.track[1].position.y;
        flow.SimulateParticles(jet, dt);
        if (particle.track[0].stuck != 0 && !stuck) {
            stuck = true;
            stuckAt = particle.track[0].position;
        }
        if (particle.state == LiquidParticle::kFree) {
            EXPECT_GE(before, 0.0f);
            EXPECT_LT(particle.track[1].position.y, 0.0f);
        }
    }
    ASSERT_TRUE(stuck);
    EXPECT_EQ(particle.state, LiquidParticle::kFree);
    EXPECT_LT(particle.track[0].age, 1.0f) << "long before its lifetime of 10 s";
    EXPECT_EQ(particle.track[0].position.y, stuckAt.y) << "the head stayed where it stuck";
    EXPECT_TRUE(particle.hit);
    EXPECT_NEAR(particle.hitPoint.y, 0.0f, 1e-5f);
    EXPECT_NEAR(washable.extraFactors[3], 0.9f, 1e-5f) << "one hit of 100 over a wash of 1000";
    // The two come from one impact, so a stuck head must not start further splashes in the frames
    // that follow.
    EXPECT_EQ(flow.splashes, 2) << "a dirt splash on the washed node and a jet splash";
}

// COLLIDABLE is the share of particles that collide: 1 means all of them, 0 none, and 0.5 a
// mixture. In the mixture some may fall through, so only the ray count is checked for it.
TEST_F(LiquidFlowTest, EveryCollidingParticleCastsOneRayAFrameAndCollidableZeroPassesThroughEverything)
{
    for (const float collidable : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(collidable);
        flow.ClearJets();
        const std::string text = "NBPARTICULES 40\nLIFETIME 2\nCOLLIDABLE " + std::to_string(collidable);
        LiquidJet& jet = MakeJet(Vec3f(0.0f, 1.0f, 0.0f), text.c_str());
        int32_t below = 0;
        // 45 frames are 1.5 s, short of the 2 s lifetime, so no particle ends by age and upsets
        // the count of expected rays.
        for (int frame = 0; frame < 45; ++frame) {
            int32_t unstuck = 0;
            // Counted before the step, since a head that sticks during it has still cast its ray
            // in this frame. Heads stuck earlier cast none.
            for (const LiquidParticle& p : jet.particles)
                unstuck += p.state == LiquidParticle::kFlying && p.track[0].stuck == 0 && p.collides != 0 ? 1 : 0;
            flow.raysThisFrame = 0;
            const int64_t counted = flow.raysCast;
            flow.StepJet(jet, 1.0f / 30.0f);
            int32_t fresh = 0;
            for (const LiquidParticle& p : jet.particles) {
                // Particles emitted within this step are simulated in it too, so they also cast a
                // ray and have to be added to those counted before.
                fresh += p.track[0].age == 1.0f / 30.0f && p.collides != 0 ? 1 : 0;
                // The margin of 0.01 keeps a head resting on the plane from counting as fallen
                // through because of rounding.
                below += p.state == LiquidParticle::kFlying && p.track[0].position.y < -0.01f ? 1 : 0;
            }
            EXPECT_EQ(flow.raysThisFrame, unstuck + fresh) << frame;
            // raysCast runs on over the frames, so only its growth in this step is compared with
            // the rays that the override received.
            EXPECT_EQ(flow.raysCast - counted, flow.raysThisFrame);
        }
        if (collidable == 0.0f) {
            EXPECT_EQ(flow.raysCast, 0);
            EXPECT_GT(below, 0) << "the particles fell through the surface";
        } else if (collidable == 1.0f) {
            EXPECT_EQ(below, 0);
        }
        // Cleared for the next share; otherwise the rays of the colliding jets would break the
        // check for zero in the last round.
        flow.raysCast = 0;
    }
}

// Each trail point becomes a left and a right vertex, placed half a particle size to either side
// and square to the line from the eye.
TEST_F(LiquidFlowTest, EachParticleIsARibbonOfTwoVerticesATrailPointFacingTheCamera)
{
    flow.plane = false;
    // The lifetime of 10 s outlasts the 0.6 s simulated here, so the same particle is drawn in
    // every step.
    LiquidJet& jet = MakeJet(Vec3f(0.0f, 5.0f, 0.0f), "NBPARTICULES 1\nLIFETIME 10\nTIMEBETWEENSUB 0.1\nRANDOMSIZE 0");
    flow.EmitParticles(jet, 1);
    StripRenderer renderer;
    // The jet points along z and the eye stands off to the side along x, so the ribbon is not seen
    // end on.
    const Vec3f eye(10.0f, 5.0f, 0.0f);
    struct Step {
        int frames;
        size_t points;
    };
    // Trail point i starts once the head is (i + 1) × 0.1 s old; after the fourth, one point past it.
    for (const Step& step : {Step{1, 0}, Step{5, 2}, Step{3, 3}, Step{6, 6}}) {
        for (int f = 0; f < step.frames; ++f)
            flow.SimulateParticles(jet, 0.04f);
        renderer.strips.clear();
        flow.DrawRibbons(renderer, eye);
        const LiquidParticle& p = jet.particles[0];
        SCOPED_TRACE(p.track[0].age);
        if (step.points == 0) {
            EXPECT_TRUE(renderer.strips.empty()) << "a head alone makes no ribbon";
            continue;
        }
        ASSERT_EQ(renderer.strips.size(), 1u);
        const std::vector<ImmediateVertex>& strip = renderer.strips[0];
        ASSERT_EQ(strip.size(), 2 * step.points);
        for (size_t i = 0; i < step.points; ++i) {
            const float* a = strip[2 * i].values;
            const float* b = strip[2 * i + 1].values;
            const Vec3f left(a[0], a[1], a[2]);
            const Vec3f right(b[0], b[1], b[2]);
            const Vec3f middle = (left + right) * 0.5f;
            // The sixth point isn't stored in the track. It continues the last segment by its own
            // length, from track[3] through track[4].
            const Vec3f expected = i < 5 ? p.track[i].position
                                         : p.track[4].position + (p.track[4].position - p.track[3].position);
            EXPECT_NEAR((middle - expected).Length(), 0.0f, 1e-4f) << i;
            EXPECT_NEAR((right - left).Length(), p.size, 1e-4f) << i;
            EXPECT_NEAR(Vec3f::Dot(right - left, middle - eye), 0.0f, 1e-3f) << "across the line of sight";
            // Value 9 runs from 0 at the head to 1 at the last point, whatever the number of
            // points: with three they are 0, 0.5 and 1. Both vertices of a pair share it.
            EXPECT_FLOAT_EQ(a[9], static_cast<float>(i) / static_cast<float>(step.points - 1));
            EXPECT_FLOAT_EQ(b[9], a[9]);
            EXPECT_FLOAT_EQ(a[7], 0.99f);
            EXPECT_FLOAT_EQ(b[7], 0.99f);
        }
    }
}

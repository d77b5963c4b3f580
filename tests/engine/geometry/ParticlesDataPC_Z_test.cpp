#include "engine/geometry/ParticlesDataPC_Z.h"

#include "engine/render/DrawContext.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/ParticleVertexRing.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/Material_Z.h"
#include "tests/engine/geometry/ParticleFixture.h"

#include <algorithm>
#include <string>

namespace {

/// A bitmap that is never streamed in.
class AbsentBitmap : public BaseObject_Z {
public:
    BaseObject_Z* RequestStream(float) override { return nullptr; }
};

/// Particle systems on the null renderer, seen from a camera at the origin looking along +z.
class ParticleDrawTest : public ParticleTest {
protected:
    ParticleDrawTest()
    {
        classes.RegisterClass("ResourceObject_Z", "ParticlesDataPC_Z", &ConstructForTest<ParticlesDataPC_Z>);
        classes.RegisterClass("ResourceObject_Z", "Material_Z", &ConstructForTest<Material_Z>);
        classes.RegisterClass("ResourceObject_Z", "AbsentBitmap", &ConstructForTest<AbsentBitmap>);
        renderer.Init(640, 480);
        renderer.SetSplitType(1);
        renderer.BeginRender();
        renderer.SetCurrentViewport(0);
        BuildFrustum(volume, Mat4x4::Identity(), 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 1000.0f, -1.0f);
        context.view = &volume;
        glow = &MakeMaterial("GLOW");
    }
    ~ParticleDrawTest() override { renderer.Close(); }

    Material_Z& MakeMaterial(const char* name)
    {
        return *dynamic_cast<Material_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf(name))));
    }

    /// A node 10 units ahead with a system of these emitters, each drawing with its material.
    Node_Z& MakeDrawn(std::vector<ParticleEmitter> emitters, const std::vector<Material_Z*>& materials,
                      uint16_t capacity = 64)
    {
        Node_Z& node = MakeNode("DRAWN");
        particles = dynamic_cast<Particles_Z*>(classes.Resolve(classes.NewNamedObject(NameKeyOf("Particles_Z"), NameKeyOf("FX"))));
        drawn = dynamic_cast<ParticlesDataPC_Z*>(
            classes.Resolve(classes.NewNamedObject(NameKeyOf("ParticlesDataPC_Z"), NameKeyOf("FXD"))));
        for (size_t i = 0; i < emitters.size(); ++i)
            emitters[i].material = materials[i]->GetHandle();
        particles->emitters = std::move(emitters);
        particles->capacity = capacity;
        drawn->Setup(*particles, &pool);
        node.object = particles;
        node.datas = drawn;
        node.SetPosition({0.0f, 0.0f, 10.0f});
        node.Update();
        context.currentNode = &node;
        return node;
    }

    /// count live particles of emitter i, in group g, at (x, 0, 10).
    void Spawn(uint32_t i, int g, uint16_t count, float x = 0.0f)
    {
        ParticleReservation* record = pool.Get(drawn->instances[i].reservation);
        ASSERT_NE(record, nullptr);
        int32_t first = -1;
        for (uint16_t k = 0; k < count; ++k) {
            const int32_t e = pool.TakeElement(*record);
            ASSERT_GE(e, 0);
            pool.Element(e).shownPosition = {x, 0.0f, 10.0f};
            pool.Element(e).sizeA = 0.5f;
            if (first < 0)
                first = e;
        }
        ParticleGroup& group = drawn->instances[i].groups[g];
        group = {Sphere{{x, 0.0f, 10.0f}, 1.0f}, static_cast<int16_t>(first), count};
        if (g + 1 < EmitterInstance::kMaxGroups)
            drawn->instances[i].groups[g + 1].first = -1;
    }

    std::vector<std::string> Lines(const char* start) const
    {
        std::vector<std::string> out;
        for (const std::string& line : renderer.GetLog().LastFrameLines())
            if (line.rfind(start, 0) == 0)
                out.push_back(line);
        return out;
    }

    void Draw() { drawn->HookA(context); }

    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    ViewVolume volume;
    DrawContext context;
    Material_Z* glow = nullptr;
    ParticlesDataPC_Z* drawn = nullptr;
};

} // namespace

TEST(ParticleVertices, EachParticleWritesFourVerticesWithItsCornerCodes)
{
    ParticleElement e{};
    e.shownPosition = {1.0f, 2.0f, 3.0f};
    e.colour = {0.25f, 0.5f, 0.75f};
    e.alpha = 0.5f;
    e.sizeA = 4.0f;
    e.sizeB = 5.0f;
    e.rotation = 6.0f;
    float out[4 * ParticlesDataPC_Z::kVertexFloats] = {};
    ParticlesDataPC_Z::WriteParticle(e, out);
    static_assert(sizeof(float) * ParticlesDataPC_Z::kVertexFloats == ParticleVertexRing::kVertexBytes);
    for (int v = 0; v < 4; ++v) {
        const float* vertex = out + v * ParticlesDataPC_Z::kVertexFloats;
        EXPECT_EQ(std::vector<float>(vertex, vertex + 10),
                  (std::vector<float>{1.0f, 2.0f, 3.0f, 0.25f, 0.5f, 0.75f, 0.5f, 4.0f, 5.0f, 6.0f}));
        EXPECT_EQ(vertex[10], 114.0f + static_cast<float>(v));
    }
}

TEST(ParticleBatchKey, BitFiveCountsOnlyWithBitOne)
{
    struct Case {
        uint32_t settings;
        uint32_t key;
    };
    const Case cases[] = {{0x0, 0x0}, {0x20, 0x0}, {0x22, 0x22}, {0x24, 0x4}, {0x26, 0x26}, {0xFFFFFFD9, 0x0}};
    for (const Case& c : cases)
        EXPECT_EQ(ParticlesDataPC_Z::BatchKeyBits(c.settings), c.key) << std::hex << c.settings;
}

TEST_F(ParticleDrawTest, TwoEmittersWithOneMaterialAndKeyMakeOneRecord)
{
    MakeDrawn(Emitters(MakeEmitter(0, 1.0f, 0x1), MakeEmitter(0, 1.0f, 0x1)), {glow, glow});
    Spawn(0, 0, 3);
    Spawn(1, 0, 2);
    Draw();
    const std::vector<std::string> records = Lines("record ");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("kind=19 pass=0 option=0 state=0x9d primitive=set vertices=20 primitives=10"),
              std::string::npos)
        << records[0];
    EXPECT_EQ(Lines("particles v0 begin").size(), 1u);
}

TEST_F(ParticleDrawTest, AnotherMaterialOrKeyStartsAnotherBatch)
{
    Material_Z& other = MakeMaterial("OTHER");
    MakeDrawn(Emitters(MakeEmitter(0, 1.0f, 0x1), MakeEmitter(0, 1.0f, 0x1), MakeEmitter(0, 1.0f, 0x3)),
              {glow, &other, &other});
    for (uint32_t i = 0; i < 3; ++i)
        Spawn(i, 0, 1);
    Draw();
    EXPECT_EQ(Lines("record ").size(), 3u);
}

TEST_F(ParticleDrawTest, TheCameraConstantCarriesTheAxesThatTheKeyChooses)
{
    struct Case {
        uint32_t settings;
        Float4 fifth;
        Float4 sixth;
    };
    // The camera at the origin looking along +z: its axes are the world's.
    const Case cases[] = {
        {0x2, {-1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}},
        {0x4, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
        {0x0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
    };
    MakeDrawn(Emitters(MakeEmitter(0, 1.0f, 0x1)), {glow});
    Spawn(0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        particles->emitters[0].flags = c.settings;
        Draw();
        const auto* user = static_cast<const UserConstant_Z*>(renderer.GetDrawState().packets.Slot(PacketType::User));
        ASSERT_NE(user, nullptr);
        for (const auto& [got, want] : {std::pair{user->reg[4], c.fifth}, {user->reg[5], c.sixth}}) {
            EXPECT_FLOAT_EQ(got.x, want.x);
            EXPECT_FLOAT_EQ(got.y, want.y);
            EXPECT_FLOAT_EQ(got.z, want.z);
        }
        EXPECT_FLOAT_EQ(user->reg[3].w, 1.0f);
    }
}

TEST_F(ParticleDrawTest, StatesWithoutADrawablePoolEntryOrMaterialAreSkipped)
{
    Material_Z& absent = MakeMaterial("ABSENT");
    absent.layers[0] = classes.NewNamedObject(NameKeyOf("AbsentBitmap"), NameKeyOf("NOTYET"));
    absent.layerMask = 1;
    MakeDrawn(Emitters(MakeEmitter(0, 1.0f, 0x1), MakeEmitter(0, 1.0f, 0x1), MakeEmitter(0, 1.0f, 0x1),
                       MakeEmitter(0, 1.0f, 0x1)),
              {glow, glow, &absent, glow});
    for (uint32_t i = 0; i < 4; ++i)
        Spawn(i, 0, 1);
    // The first has no pool entry; the second's entry was given back; the third's bitmaps are
    // not in; the fourth draws alone.
    pool.Release(drawn->instances[0].reservation);
    drawn->instances[0].reservation = -1;
    pool.Release(drawn->instances[1].reservation);
    Draw();
    const std::vector<std::string> records = Lines("record ");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("vertices=4 primitives=2"), std::string::npos) << records[0];
}

TEST_F(ParticleDrawTest, ASystemStillWaitingForItsElementsIsNeitherDrawnNorServedByTheDraw)
{
    MakeDrawn(Emitters(MakeEmitter(0, 1.0f, 0x1), MakeEmitter(0, 1.0f, 0x1)), {glow, glow});
    Spawn(0, 0, 1);
    // The second emitter's group names the first one's particle, but its own entry waits.
    drawn->instances[1].groups[0] = drawn->instances[0].groups[0];
    Draw();
    const std::vector<std::string> records = Lines("record ");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("vertices=4 primitives=2"), std::string::npos) << records[0];
    EXPECT_EQ(pool.Reservation(drawn->instances[1].reservation).state, ParticleReservation::kRequested);
}

TEST_F(ParticleDrawTest, AGroupWhoseFirstParticleIsNegativeEndsTheWalk)
{
    MakeDrawn(Emitters(MakeEmitter(0, 1.0f, 0x1)), {glow});
    Spawn(0, 0, 2);
    Spawn(0, 2, 5);
    drawn->instances[0].groups[1] = {Sphere{{0.0f, 0.0f, 10.0f}, 1.0f}, -1, 3};
    Draw();
    const std::vector<std::string> records = Lines("record ");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("vertices=8 primitives=4"), std::string::npos) << records[0];
}

TEST_F(ParticleDrawTest, GroupsOutOfViewAreLeftOut)
{
    MakeDrawn(Emitters(MakeEmitter(0, 1.0f, 0x1)), {glow});
    Spawn(0, 0, 2, 50.0f);
    Draw();
    EXPECT_TRUE(Lines("record ").empty());
}

TEST_F(ParticleDrawTest, AnEffectLargerThanOneRingBufferDrawsEveryParticle)
{
    ParticleEmitter big = MakeEmitter(0, 1.0f, 0x1);
    big.elementCount = 3000;
    MakeDrawn(Emitters(std::move(big)), {glow}, 3000);
    Spawn(0, 0, 3000);
    Draw();
    int32_t vertices = 0;
    for (const std::string& line : Lines("record ")) {
        const size_t at = line.find("vertices=");
        ASSERT_NE(at, std::string::npos);
        vertices += std::stoi(line.substr(at + 9));
    }
    EXPECT_EQ(vertices, 4 * 3000);
    EXPECT_EQ(Lines("record ").size(), 2u);
}

#include "engine/geometry/Particles_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/collision/ContactList.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Material_Z.h"
#include "tests/engine/geometry/ParticleFixture.h"
#include "tools/payloads/ParticlesPayload.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ParticleEmitter DistinctEmitter(float base)
{
    ParticleEmitter e = MakeEmitter(25, base, ParticleEmitter::kRing | ParticleEmitter::kCollide);
    e.elementCount = 300;
    e.settingsWord = 0xABCD;
    e.secondSpread = base + 0.5f;
    e.friction = base + 0.25f;
    e.ageTrackB.keys[0].value = 2.0f;
    e.ageTrackC.keys[0].value = 3.0f;
    e.ageTrackC.keys.Add(KeyFloat{1.0f, 4.0f});
    e.ageTrackC.flags = kKeyTrackStep;
    e.tintTrack.keys[0].values[2] = 0.5f;
    e.materialReference = Handle_Z(NameKeyOf("FIRE"));
    return e;
}

std::vector<uint8_t> PayloadOf(const Particles_Z& values)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteParticlesPayload(w, values);
    return bytes;
}

} // namespace

class ParticlesTest : public ParticleTest {
protected:
    ParticlesTest()
    {
        classes.RegisterClass("ResourceObject_Z", "Material_Z", &ConstructForTest<Material_Z>);
        classes.RegisterClass("ResourceObject_Z", "MaterialAnim_Z", &ConstructForTest<MaterialAnim_Z>);
    }

    template <class T>
    T& Make(const char* className, const char* name)
    {
        return *dynamic_cast<T*>(classes.Resolve(classes.NewNamedObject(NameKeyOf(className), NameKeyOf(name))));
    }
};

TEST_F(ParticlesTest, NewSystemIsAParticleObject)
{
    Particles_Z p;
    EXPECT_EQ(p.type, static_cast<uint16_t>(ObjectType::Particles));
    EXPECT_EQ(p.flags, (Object_Z::kDefaultFlags | 0x40u) & ~0x30u);
    const ParticleEmitter e;
    EXPECT_EQ(e.elementCount, 256);
    EXPECT_EQ(e.flags, ParticleEmitter::kLoop);
    EXPECT_EQ(e.tintTrack.flags, 2u);
}

TEST_F(ParticlesTest, PayloadRoundTrips)
{
    Particles_Z source;
    source.emitters = Emitters(DistinctEmitter(1.0f), DistinctEmitter(2.0f));
    Mat4x4 deflector = Mat4x4::Identity();
    deflector.SetTranslation(Vec3f(1.0f, 2.0f, 3.0f));
    source.deflectors.Add(deflector);
    source.storedWord = 77;
    source.capacity = 500;
    const std::vector<uint8_t> bytes = PayloadOf(source);

    Particles_Z read;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(read.Load(cursor));
    EXPECT_EQ(cursor.Remaining(), 0u);
    ASSERT_EQ(read.emitters.size(), 2u);
    const ParticleEmitter& e = read.emitters[1];
    EXPECT_EQ(e.elementCount, 300);
    EXPECT_EQ(e.emissionAmount, 25);
    EXPECT_EQ(e.settingsWord, 0xABCDu);
    EXPECT_FLOAT_EQ(e.secondSpread, 2.5f);
    EXPECT_FLOAT_EQ(e.friction, 2.25f);
    EXPECT_EQ(e.flags, ParticleEmitter::kRing | ParticleEmitter::kCollide);
    EXPECT_FLOAT_EQ(e.ageTrackB.keys[0].value, 2.0f);
    ASSERT_EQ(e.ageTrackC.keys.GetCount(), 2u);
    EXPECT_FLOAT_EQ(e.ageTrackC.keys[1].value, 4.0f);
    EXPECT_EQ(e.ageTrackC.flags, kKeyTrackStep);
    EXPECT_FLOAT_EQ(e.tintTrack.keys[0].values[2], 0.5f);
    EXPECT_EQ(e.materialReference.Value(), NameKeyOf("FIRE"));
    ASSERT_EQ(read.deflectors.GetCount(), 1u);
    EXPECT_FLOAT_EQ(read.deflectors[0].m[3][2], 3.0f);
    EXPECT_EQ(read.storedWord, 77u);
    EXPECT_EQ(read.capacity, 500);
}

TEST_F(ParticlesTest, ShortOrOversizedPayloadLeavesTheSystemAsItWas)
{
    Particles_Z source;
    source.emitters = Emitters(DistinctEmitter(1.0f));
    source.deflectors.Add(Mat4x4::Identity());
    const std::vector<uint8_t> bytes = PayloadOf(source);

    Particles_Z read;
    read.capacity = 9;
    for (size_t size = 0; size < bytes.size(); ++size) {
        ByteReader cursor(bytes.data(), size);
        EXPECT_FALSE(read.Load(cursor)) << size;
    }
    EXPECT_TRUE(read.emitters.empty());
    EXPECT_EQ(read.capacity, 9);

    std::vector<uint8_t> huge = bytes;
    huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;       // emitter count
    ByteReader cursor(huge.data(), huge.size());
    EXPECT_FALSE(read.Load(cursor));
    EXPECT_TRUE(read.emitters.empty());
}

TEST_F(ParticlesTest, EmittersDrawWithTheMaterialTheirReferenceNames)
{
    Material_Z& fire = Make<Material_Z>("Material_Z", "FIRE");
    Material_Z& smoke = Make<Material_Z>("Material_Z", "SMOKE");
    MaterialAnim_Z& pulse = Make<MaterialAnim_Z>("MaterialAnim_Z", "PULSE");
    pulse.target = smoke.GetHandle();
    Particles_Z& p = Make<Particles_Z>("Particles_Z", "FX");
    p.emitters = Emitters(MakeEmitter(1, 1.0f, 0), MakeEmitter(1, 1.0f, 0), MakeEmitter(1, 1.0f, 0));
    p.emitters[0].materialReference = Handle_Z(NameKeyOf("FIRE"));
    p.emitters[1].materialReference = Handle_Z(NameKeyOf("PULSE"));
    p.emitters[2].materialReference = Handle_Z(NameKeyOf("NOTHING"));
    p.LinkHandles();
    p.PostLink();
    EXPECT_EQ(p.emitters[0].material, fire.GetHandle());
    EXPECT_EQ(p.emitters[1].material, smoke.GetHandle());
    EXPECT_EQ(p.emitters[1].materialReference, pulse.GetHandle());
    EXPECT_TRUE(p.emitters[2].material.IsNull());
    EXPECT_TRUE(p.emitters[2].materialReference.IsNull());

    p.Minimize();
    EXPECT_TRUE(p.emitters.empty());
}

TEST_F(ParticlesTest, BindGrowsTheBoundsAndPlacesTheDeflectors)
{
    Node_Z& node = MakeSystem(Emitters(MakeEmitter(1, 1.0f, 0)), Vec3f(10.0f, 0.0f, 0.0f));
    Mat4x4 tilted = Mat4x4::Identity();
    tilted.SetRow(1, Vec3f(0.0f, 2.0f, 2.0f));          // a normal that needs normalising
    tilted.SetTranslation(Vec3f(0.0f, 1.0f, 0.0f));
    particles->deflectors.Add(tilted);
    data->instances[0].groups[0] = ParticleGroup{Sphere{Vec3f(20.0f, 0.0f, 0.0f), 2.0f}, 0, 3};
    data->instances[0].groups[1].first = -1;
    data->instances[0].groups[2] = ParticleGroup{Sphere{Vec3f(90.0f, 0.0f, 0.0f), 2.0f}, 5, 3};

    particles->bind(node, nullptr);
    EXPECT_NEAR(node.bounds.centre.x - node.bounds.radius, 9.0f, 1e-4f);
    EXPECT_NEAR(node.bounds.centre.x + node.bounds.radius, 22.0f, 1e-4f);
    ASSERT_EQ(data->deflectorPlanes.GetCount(), 1u);
    EXPECT_NEAR(data->deflectorPlanes[0].point.x, 10.0f, 1e-5f);
    EXPECT_NEAR(data->deflectorPlanes[0].point.y, 1.0f, 1e-5f);
    EXPECT_NEAR(data->deflectorPlanes[0].normal.y, 0.70710677f, 1e-5f);
    EXPECT_NEAR(data->deflectorPlanes[0].normal.z, 0.70710677f, 1e-5f);

    data->AddFlags(ParticlesData_Z::kFlagFixedDeflectors);
    particles->deflectors.Add(Mat4x4::Identity());
    particles->bind(node, data);
    EXPECT_EQ(data->deflectorPlanes.GetCount(), 1u);
}

TEST_F(ParticlesTest, SphereQueriesHitMatchingEmittersGroups)
{
    Material_Z& water = Make<Material_Z>("Material_Z", "WATER");
    water.param56 = 0x2;
    Node_Z& node = MakeSystem(Emitters(MakeEmitter(1, 1.0f, 0), MakeEmitter(1, 1.0f, 0)));
    particles->emitters[0].material = water.GetHandle();
    data->instances[0].groups[0] = ParticleGroup{Sphere{Vec3f(0.0f, 0.0f, 5.0f), 1.0f}, 0, 1};
    data->instances[0].groups[1].first = -1;
    particles->bind(node, data);

    struct Case {
        const char* what;
        Vec3f centre;
        uint32_t flag, wanted, excluded;
        int32_t hits;
    };
    const Case cases[] = {
        {"overlapping group", {0.0f, 0.0f, 6.5f}, 0x10, 0x2, 0, 1},
        {"not a particle test", {0.0f, 0.0f, 6.5f}, 0x8, 0x2, 0, 0},
        {"category not wanted", {0.0f, 0.0f, 6.5f}, 0x10, 0x4, 0, 0},
        {"category excluded", {0.0f, 0.0f, 6.5f}, 0x10, 0x2, 0x2, 0},
        {"inside the bounds, away from the group", {0.0f, 0.0f, 1.0f}, 0x10, 0x2, 0, 0},
        {"outside the bounds", {50.0f, 0.0f, 0.0f}, 0x10, 0x2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Sphere sphere{c.centre, 1.0f};
        ContactList contacts;
        SeadHitReport report;
        report.contacts = &contacts;
        const ObjectTestArgs args{&node, data, &sphere, &report, {c.flag, c.wanted, c.excluded, 0}};
        EXPECT_EQ(particles->CollideQueryF(args, Vec3f(), 0.0f, 4), c.hits);
        EXPECT_EQ(report.hit, c.hits > 0 ? 1 : 0);
        EXPECT_EQ(contacts.count, c.hits);
        if (c.hits > 0) {
            EXPECT_EQ(contacts.contacts[0].material[1], Particles_Z::kHitValue);
            EXPECT_EQ(contacts.contacts[0].extra[0], particles->GetHandle().Value());
        }
    }
}

TEST_F(ParticlesTest, DataPayloadRoundTripsAndInstancesStartWithoutReservation)
{
    ParticlesData_Z source;
    source.SetFlags(0x21);
    source.values[4] = 0x42C80000u;     // 100.0f
    source.instances.SetCount(2, false);
    source.instances[0] = EmitterInstance{};
    source.instances[1] = EmitterInstance{};
    source.instances[0].elementCount = 12;
    source.instances[1].elementCount = 34;
    source.trailing.SetCount(12, false, 7);
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteParticlesDataPayload(w, source);

    ParticlesData_Z read;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(read.Load(cursor));
    EXPECT_EQ(cursor.Remaining(), 0u);
    EXPECT_EQ(read.GetFlags(), 0x21u);
    EXPECT_FLOAT_EQ(read.FadeOutDistance(), 100.0f);
    ASSERT_EQ(read.instances.GetCount(), 2u);
    EXPECT_EQ(read.instances[1].elementCount, 34);
    EXPECT_EQ(read.instances[1].reservation, -1);
    EXPECT_EQ(read.instances[1].groups[0].first, -1);
    EXPECT_EQ(read.trailing.GetCount(), 12u);

    for (size_t size = 0; size < bytes.size(); ++size) {
        ParticlesData_Z partial;
        ByteReader shortCursor(bytes.data(), size);
        EXPECT_FALSE(partial.Load(shortCursor)) << size;
        EXPECT_EQ(partial.instances.GetCount(), 0u);
        EXPECT_EQ(partial.GetFlags(), 0x101u);
    }
}

TEST_F(ParticlesTest, SetupReservesAndCloneMakesItsOwnInstances)
{
    MakeSystem(Emitters(MakeEmitter(1, 1.0f, 0), MakeEmitter(1, 1.0f, 0)));
    ASSERT_EQ(data->instances.GetCount(), 2u);
    EXPECT_EQ(data->instances[0].reservation, 0);
    EXPECT_EQ(data->instances[1].reservation, 1);
    EXPECT_EQ(data->instances[0].elementCount, 64);

    Handle_Z copyHandle;
    data->Clone(copyHandle, particles->GetHandle());
    auto* copy = dynamic_cast<ParticlesData_Z*>(copyHandle.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNameKey(), data->GetNameKey());
    ASSERT_EQ(copy->instances.GetCount(), 2u);
    EXPECT_EQ(copy->instances[0].reservation, 2);
    EXPECT_EQ(copy->GetFlags() & ObjectDatas_Z::kFlagFromFile, 0u);

    classes.Delete(copyHandle, false);
    EXPECT_EQ(pool.Reservation(2).state, ParticleReservation::kReleased);
    EXPECT_EQ(pool.Reservation(0).state, ParticleReservation::kRequested);
}

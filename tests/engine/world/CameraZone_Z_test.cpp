#include "engine/world/CameraZone_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tools/payloads/ZonePayload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kCameraZonePi = 3.14159265f;

ZoneShape CameraZoneSquare(float x0, float size)
{
    return {{{x0, 0.0f, 0.0f}, {x0 + size, 0.0f, 0.0f}, {x0 + size, 0.0f, size}, {x0, 0.0f, size}}, 0.0f};
}

CameraZoneRecord Rail(uint16_t edge, Vec3f direction, float height, float distance)
{
    CameraZoneRecord r{};
    r.railEdge = edge;
    r.railDirection = direction;
    r.railLength = 10.0f;
    r.height = height;
    r.distance = distance;
    return r;
}

bool Load(CameraZone_Z& zone, const ZoneContent& content)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteZonePayload(w, content);
    ByteReader reader(bytes.data(), bytes.size());
    return zone.Load(reader) && reader.Remaining() == 0;
}

/// Three squares side by side; the first square's edges are 0 (z = 0, along +x), 1 (x = 10,
/// along +z), 2 (z = 10, along -x) and 3.
class CameraZoneTest : public ::testing::Test {
protected:
    void Build(const std::vector<std::vector<CameraZoneRecord>>& perPolygon)
    {
        ZoneContent content =
            BuildZone({CameraZoneSquare(0, 10), CameraZoneSquare(10, 10), CameraZoneSquare(20, 10)}, 3, 1);
        AddCameraRecords(content, perPolygon);
        ASSERT_TRUE(Load(zone, content));
    }

    /// Blends a hit made of the records of polygon 0.
    CameraZonePlacement Blend(const Vec3f& target)
    {
        CameraZoneHit hit;
        EXPECT_TRUE(zone.GetCameraAt({5.0f, 0.0f, 5.0f}, hit));
        CameraZonePlacement out;
        EXPECT_TRUE(zone.PlaceCamera(hit, target, target, out));
        EXPECT_EQ(out.mode, CameraZonePlacement::kModeBlended);
        return out;
    }

    CameraZone_Z zone;
};

} // namespace

TEST_F(CameraZoneTest, GetCameraAtGivesThePolygonsRecordsOnlyForOneToFour)
{
    const CameraZoneRecord r = Rail(0, {1, 0, 0}, 1, 1);
    Build({{}, {r, r}, {r, r, r, r, r}});
    CameraZoneHit hit;
    ASSERT_TRUE(zone.GetCameraAt({15.0f, 0.0f, 5.0f}, hit));
    EXPECT_EQ(hit.polygon, 1);
    EXPECT_EQ(hit.count, 2);
    EXPECT_EQ(hit.recordIndices[0], 0);
    EXPECT_EQ(hit.recordIndices[1], 1);
    EXPECT_FALSE(zone.GetCameraAt({5.0f, 0.0f, 5.0f}, hit));
    EXPECT_FALSE(zone.GetCameraAt({25.0f, 0.0f, 5.0f}, hit));
    EXPECT_FALSE(zone.GetCameraAt({45.0f, 0.0f, 5.0f}, hit));
}

TEST_F(CameraZoneTest, TwoEquidistantRailsShareEquallyAndTheNearerWeighsMore)
{
    Build({{Rail(0, {1, 0, 0}, 2.0f, 10.0f), Rail(2, {-1, 0, 0}, 6.0f, 20.0f)}});
    zone.records[1].yaw = kCameraZonePi;
    zone.records[0].fieldOfView = 1.0f;
    zone.records[1].fieldOfView = 2.0f;

    const CameraZonePlacement middle = Blend({5.0f, 0.0f, 5.0f});
    EXPECT_FLOAT_EQ(middle.height, 4.0f);
    EXPECT_FLOAT_EQ(middle.distance, 15.0f);
    EXPECT_FLOAT_EQ(middle.fieldOfView, 1.5f + CameraZone_Z::kFieldOfViewMargin);
    // Both rails look along +x after their yaw: the camera stands back along +z.
    EXPECT_NEAR(middle.position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(middle.position.z, 20.0f, 1e-4f);
    EXPECT_NEAR(middle.position.y, 4.0f, 1e-5f);

    const CameraZonePlacement nearA = Blend({5.0f, 0.0f, 2.0f});
    EXPECT_NEAR(nearA.height, 0.8f * 2.0f + 0.2f * 6.0f, 1e-5f);
}

TEST_F(CameraZoneTest, ATargetOnARailGetsTheRawWeightOne)
{
    Build({{Rail(0, {1, 0, 0}, 1.0f, 0.0f), Rail(2, {-1, 0, 0}, 0.0f, 0.0f), Rail(1, {0, 0, 1}, 0.0f, 0.0f)}});
    // Distances 0, 10 and 5: the other two share 1/10 + 1/5, which also divides the raw 1.
    const CameraZonePlacement out = Blend({5.0f, 0.0f, 0.0f});
    EXPECT_NEAR(out.height, 1.0f / 0.3f, 1e-4f);
}

TEST_F(CameraZoneTest, AProjectionBeyondTheRailUsesItsEndPoint)
{
    Build({{Rail(0, {1, 0, 0}, 1.0f, 0.0f), Rail(2, {-1, 0, 0}, 0.0f, 0.0f)}});
    // Rail 0 ends at (10, 0, 0), 5 away; rail 2 starts at (10, 0, 10), sqrt(125) away.
    const float b0 = 5.0f;
    const float b1 = std::sqrt(125.0f);
    const CameraZonePlacement out = Blend({15.0f, 0.0f, 0.0f});
    EXPECT_NEAR(out.height, (b0 + b1 - b0) / (b0 + b1), 1e-5f);
}

TEST_F(CameraZoneTest, FromAnchorModePutsTheCameraOnTheAnchor)
{
    CameraZoneRecord r = Rail(0, {1, 0, 0}, 7.0f, 7.0f);
    r.flags = CameraZoneRecord::kModeFrom;
    r.anchorPoint = 2;
    Build({{r}});
    const CameraZonePlacement out = Blend({5.0f, 0.0f, 5.0f});
    EXPECT_NEAR(out.position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(out.position.z, 10.0f, 1e-4f);
    EXPECT_NEAR(out.distance, std::sqrt(50.0f), 1e-5f);
    EXPECT_FLOAT_EQ(out.height, 0.0f);
}

TEST_F(CameraZoneTest, MarkZoneClearsBitsThreeToFiveOfEveryRecord)
{
    CameraZoneRecord r = Rail(0, {1, 0, 0}, 1, 1);
    r.flags = 0xFFFF;
    Build({{r}});
    zone.MarkZone();
    EXPECT_EQ(zone.GetRecordFlags(0), 0xFFC7);
    zone.SetRecordFlags(0, 0x8);
    EXPECT_EQ(zone.GetRecordFlags(0), 0xFFCF);
    EXPECT_EQ(zone.GetRecordFlags(9), 0);
}

TEST(CameraZoneFixed, NeedsExactlyTwoPolygonsOneATriangle)
{
    const ZoneShape triangle{{{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, 0.0f};
    CameraZoneRecord r{};
    r.railEdge = 1;
    r.anchorPoint = 1;
    r.fieldOfView = 0.5f;

    CameraZone_Z zone;
    ZoneContent content = BuildZone({triangle, CameraZoneSquare(20, 10)}, 1, 1);
    AddCameraRecords(content, {{r}});
    ASSERT_TRUE(Load(zone, content));
    CameraZoneHit hit;
    ASSERT_TRUE(zone.GetCameraAt({100.0f, 0.0f, 100.0f}, hit));
    EXPECT_EQ(hit.polygon, 0);
    CameraZonePlacement out;
    ASSERT_TRUE(zone.PlaceCamera(hit, {}, {}, out));
    EXPECT_EQ(out.mode, CameraZonePlacement::kModeFixed);
    // Rail at edge 1, so edge 2 (from point 2 to point 0) places the camera on point 0.
    EXPECT_FLOAT_EQ(out.position.x, 0.0f);
    EXPECT_FLOAT_EQ(out.position.z, 0.0f);
    EXPECT_FLOAT_EQ(out.lookAt.x, 10.0f);
    EXPECT_FLOAT_EQ(out.distance, 10.0f);
    EXPECT_FLOAT_EQ(out.fieldOfView, 0.5f + CameraZone_Z::kFieldOfViewMargin);

    struct Case {
        const char* what;
        std::vector<ZoneShape> shapes;
    };
    const Case refused[] = {
        {"two squares", {CameraZoneSquare(0, 10), CameraZoneSquare(20, 10)}},
        {"three polygons", {triangle, CameraZoneSquare(20, 10), CameraZoneSquare(40, 10)}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        CameraZone_Z other;
        ZoneContent otherContent = BuildZone(c.shapes, 1, 1);
        AddCameraRecords(otherContent, {{r}});
        ASSERT_TRUE(Load(other, otherContent));
        EXPECT_FALSE(other.FixedCamera(hit, out));
    }
}

TEST(CameraZoneLoad, RefusesRecordsThatNameNothing)
{
    struct Damage {
        const char* what;
        void (*apply)(ZoneContent&);
    };
    const Damage damages[] = {
        {"rail past the edges", [](ZoneContent& z) { z.records[0].railEdge = 40; }},
        {"anchor past the points", [](ZoneContent& z) { z.records[0].anchorPoint = 40; }},
        {"index past the records", [](ZoneContent& z) { z.recordIndices[0] = 3; }},
        {"slice past the indices", [](ZoneContent& z) { z.slices[0].count = 2; }},
        {"slices short of the polygons", [](ZoneContent& z) { z.slices.pop_back(); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        ZoneContent content = BuildZone({CameraZoneSquare(0, 10), CameraZoneSquare(10, 10)}, 1, 1);
        AddCameraRecords(content, {{CameraZoneRecord{}}});
        d.apply(content);
        CameraZone_Z zone;
        EXPECT_FALSE(Load(zone, content));
        EXPECT_EQ(zone.polygons.GetCount(), 0u);
        EXPECT_EQ(zone.records.GetCount(), 0u);
    }
}

/*
 * Builds cut-scene payloads from text, loads them into Rtc_Z and checks linking, marking and
 * lookups. RtcBytes parses the text and writes the bytes, and LoadRtc reads them. Load alone
 * leaves references as names; LinkHandles then turns them into handles to objects the class
 * manager knows. Marking comes after that, as it keeps alive the objects that the linked handles
 * point to.
 */
#include "engine/anim/Rtc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/KeyTrack.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/RtcText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> RtcBytes(const char* text)
{
    RtcText parsed;
    std::string error;
    EXPECT_TRUE(RtcText::Parse(text, parsed, error)) << error;
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    Rtc_Z::WritePayload(writer, parsed.payload);
    return bytes;
}

bool LoadRtc(Rtc_Z& rtc, const std::vector<uint8_t>& bytes)
{
    ByteReader cursor(bytes.data(), bytes.size());
    return rtc.Load(cursor);
}

class RtcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Rtc_Z", &Construct<Rtc_Z>);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
    }
    // Objects are deleted here, while nodeSlot still puts nodePool in gData.
    void TearDown() override { classes.DeleteAll(); }

    // Declared before the slot that points to it, so it is destroyed after the slot.
    Mat4x4Buffer_Z nodePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    TestClassManager classes;
};

TEST_F(RtcTest, AnEmptyCutSceneLoadsLinksAndMarksAndKeepsItsDuration)
{
    auto& rtc = classes.Make<Rtc_Z>("Rtc_Z", "EMPTY");
    ASSERT_TRUE(LoadRtc(rtc, RtcBytes("rtc EMPTY\nduration 4.5\n")));
    rtc.LinkHandles();
    EXPECT_TRUE(rtc.Mark());
    EXPECT_FLOAT_EQ(rtc.GetDuration(), 4.5f);
    const Rtc_Z::Payload& p = rtc.GetPayload();
    EXPECT_TRUE(p.objectTracks.empty() && p.cameraTracks.empty() && p.lightTracks.empty() && p.entries.empty() &&
                p.attachments.empty() && p.firstTable.empty() && p.globalEvents.empty());
}

TEST_F(RtcTest, EveryPartOfTheTextRoundTripsThroughThePayload)
{
    // Lines such as position, roll or colour belong to the last object, camera or light line above
    // them, so the order of the text matters. Indices refer to the entries in order: ACTOR's
    // parent 0 is CAMNODE, and -1 means no parent.
    const std::vector<uint8_t> bytes = RtcBytes(R"(
rtc SHOW
duration 3
entry CAMNODE 7 -1
entry ACTOR 8 0 FATHER
mapentry TOWER 9
attach 1 MESH WALK - REF
object 1 33
position 0 1 2 3
position 1 4 5 6
rotation 0 0 0 0 1
scale 0.5 2
event 1.5 21
camera 0 77 8
roll 0 0.25
fov 0 1
far 0 500
near 0 0.5
light 1 5
colour 0 1 0.5 0
radius 0 12
global 0 51 0x0A0A0A
global 2 44 OVERLAY
table1 WALK
table2 MESH
)");
    Rtc_Z rtc;
    ASSERT_TRUE(LoadRtc(rtc, bytes));
    const Rtc_Z::Payload& p = rtc.GetPayload();
    ASSERT_EQ(p.entries.size(), 3u);
    EXPECT_EQ(p.entries[1].parentIndex, 0);
    EXPECT_EQ(p.entries[1].parentName, NameKeyOf("FATHER"));
    EXPECT_EQ(p.entries[2].fromMap, 1);
    EXPECT_EQ(p.entries[2].mapName, NameKeyOf("TOWER"));
    ASSERT_EQ(p.objectTracks.size(), 1u);
    EXPECT_EQ(p.objectTracks[0].key, 33u);
    EXPECT_EQ(p.objectTracks[0].position.keys.GetCount(), 2u);
    // Times become frames at 60 to the unit: the key at 1 is stored as frame 60.
    EXPECT_EQ(p.objectTracks[0].position.keys[1].frame, 60);
    EXPECT_FLOAT_EQ(p.objectTracks[0].scale.keys[0].value.x, 2.0f);
    ASSERT_EQ(p.objectTracks[0].events.size(), 1u);
    ASSERT_EQ(p.cameraTracks.size(), 1u);
    EXPECT_EQ(p.cameraTracks[0].cameraKey, 77u);
    EXPECT_FLOAT_EQ(p.cameraTracks[0].farDistance.keys[0].value, 500.0f);
    EXPECT_EQ(p.cameraTargets, std::vector<int32_t>{8});
    ASSERT_EQ(p.lightTracks.size(), 1u);
    EXPECT_EQ(p.lightTracks[0].radius.keys.GetCount(), 1u);
    ASSERT_EQ(p.attachments.size(), 1u);
    EXPECT_EQ(p.attachments[0].animation.Value(), NameKeyOf("WALK"));
    // A dash in the text stands for no name and is stored as 0.
    EXPECT_EQ(p.attachments[0].mapObjectName, 0u);
    EXPECT_EQ(p.globalEvents.size(), 2u);
    EXPECT_EQ(p.firstTable.size(), 1u);
    EXPECT_EQ(p.secondTable.size(), 1u);

    std::vector<uint8_t> again;
    ByteWriter writer(again);
    Rtc_Z::WritePayload(writer, p);
    // Writing the loaded payload again must give the same bytes, which also covers the fields not
    // checked above.
    EXPECT_EQ(again, bytes);
}

TEST_F(RtcTest, ACountBeyondTheBytesLeftOrShortBytesLeaveTheCutSceneAsItWas)
{
    Rtc_Z rtc;
    ASSERT_TRUE(LoadRtc(rtc, RtcBytes("duration 2\nentry A 1\n")));
    std::vector<uint8_t> bytes = RtcBytes("duration 9\nentry A 1\nentry B 2\n");
    // Each length from 0 to one byte short is refused, so no cut of these bytes passes for a whole
    // payload.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<uint8_t> shortBytes(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_FALSE(LoadRtc(rtc, shortBytes)) << cut;
    }
    std::vector<uint8_t> huge = RtcBytes("duration 9\n");
    // The payload has no tracks, so a count of 255 runs past its end.
    huge[4] = 0xFF;     // the object track count
    EXPECT_FALSE(LoadRtc(rtc, huge));
    // Still the first load: duration 2 and one entry, though the refused bytes had a duration of 9
    // and up to two entries.
    EXPECT_FLOAT_EQ(rtc.GetDuration(), 2.0f);
    EXPECT_EQ(rtc.GetPayload().entries.size(), 1u);
}

TEST_F(RtcTest, LinkingFindsObjectsByNameAndMarkingSkipsMapEntries)
{
    auto& node = classes.Make<Node_Z>("Node_Z", "ACTOR");
    auto& tower = classes.Make<Node_Z>("Node_Z", "TOWER");
    auto& mesh = classes.Make<Object_Z>("Object_Z", "MESH");
    auto& rtc = classes.Make<Rtc_Z>("Rtc_Z", "SHOW");
    ASSERT_TRUE(LoadRtc(rtc, RtcBytes("duration 1\nentry ACTOR 1\nentry NOTHERE 2\nmapentry TOWER 3\n"
                                      "attach 0 MESH\ntable1 GONE\n")));
    // A from-map entry stores no node of its own: give it the map object's name to show it is skipped.
    rtc.data.entries[2].node = Handle_Z(NameKeyOf("TOWER"));
    // Names are looked up among the existing objects; one that is not found becomes a null handle,
    // as for NOTHERE and GONE.
    rtc.LinkHandles();
    const Rtc_Z::Payload& p = rtc.GetPayload();
    EXPECT_EQ(p.entries[0].node, node.GetHandle());
    EXPECT_TRUE(p.entries[1].node.IsNull()) << "no object has that name";
    EXPECT_EQ(p.attachments[0].object, mesh.GetHandle());
    EXPECT_TRUE(p.firstTable[0].IsNull());
    EXPECT_TRUE(rtc.IsMapObject(tower.GetHandle()));
    EXPECT_FALSE(rtc.IsMapObject(node.GetHandle())) << "a copied entry is not a map object";

    // Taken before CheckHandles, which deletes what is not marked: after it the reference to tower
    // must no longer be used.
    const Handle_Z keptNode = node.GetHandle();
    const Handle_Z keptMesh = mesh.GetHandle();
    const Handle_Z mapObject = tower.GetHandle();
    const Handle_Z cutScene = rtc.GetHandle();
    // The cut-scene is the one object this marker names, so node and mesh survive through the
    // cut-scene's own marking.
    classes->SetMarker(HandleCheckStage::Animation, [cutScene](HandleManager_Z& handles) {
        handles.MarkObjectOfHandle(cutScene);
    });
    classes->CheckHandles();
    classes->SetMarker(HandleCheckStage::Animation, nullptr);
    EXPECT_NE(classes.Get<Node_Z>(keptNode), nullptr) << "kept alive by the cut-scene";
    EXPECT_NE(classes.Get<Object_Z>(keptMesh), nullptr);
    EXPECT_EQ(classes.Get<Node_Z>(mapObject), nullptr) << "the map object is not kept alive by the cut-scene";
}

TEST_F(RtcTest, AShortCameraTargetListLeavesTheLaterCamerasWithoutATarget)
{
    Rtc_Z rtc;
    ASSERT_TRUE(LoadRtc(rtc, RtcBytes("duration 1\ncamera 0 1 5\ncamera 0 2\n")));
    int32_t id = -1;
    EXPECT_TRUE(rtc.GetCameraTarget(0, id));
    EXPECT_EQ(id, 5);
    // Only the first camera names a target, so the list holds one id and index 1 is past its end.
    EXPECT_FALSE(rtc.GetCameraTarget(1, id));
    // Searches by camera key and gives the entry index from that line, 0, not the track's own
    // position, 1.
    EXPECT_EQ(rtc.FindCameraEntry(2), 0);
    EXPECT_EQ(rtc.FindCameraEntry(9), -1);
}

TEST_F(RtcTest, TextErrorsNameTheirLine)
{
    // Position needs an object line and roll a camera line before it; an entry needs its key, and
    // 70000 is more than 16 bits can hold.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"duration x\n", "line 1"},
        {"duration 1\nposition 0 1 2 3\n", "line 2"},
        {"object 1\nroll 0 1\n", "line 2"},
        {"entry A\n", "line 1"},
        {"camera 70000 1\n", "line 1"},
    };
    for (const auto& c : cases) {
        RtcText out;
        std::string error;
        EXPECT_FALSE(RtcText::Parse(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

} // namespace

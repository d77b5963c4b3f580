/*
 * Checks how lines of text on a skeleton's bones become a vehicle rig: moving parts, link rows,
 * wheels, headlights and materials. The fixture loads a four-bone skeleton whose user defines hold
 * the lines, and SetupRig is then called once for each level a test needs, with a fake library
 * that clones nodes and remembers which mesh each came from. Tests of a single step call the token
 * splitter, the part reader or the look-at function directly. The texts must be in place before
 * the skeleton is linked, and library objects before SetupRig clones them.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "engine/anim/RigDynamicPartReader.h"
#include "engine/anim/RigLibrary.h"
#include "engine/anim/RigLineTokens.h"
#include "engine/anim/RigLookAt.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/NodeObject_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "tests/support/TestClassManager.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// Compares exactly, with no tolerance. It suits values that are copied or read from the text, not
// values that come out of a calculation.
bool SameRigVector(const Vec3f& a, const Vec3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Gives the class manager a plain function pointer that builds a T. The object comes from new, so
// whoever calls this takes ownership.
template <class T>
BaseObject_Z* ConstructRigTestObject()
{
    return new T();
}

/// A link mesh with named materials that records what its instances bind.
class MaterialRigMesh : public NodeObject_Z {
public:
    // The material names this mesh answers to. Tests may map a name to an empty handle, because
    // BindMaterial looks at the name alone.
    std::map<NameKey_Z, Handle_Z> materials;
    // The last replacement bound under each name. The materials map is left alone, so FindMaterial
    // keeps giving the original after a bind.
    std::map<NameKey_Z, Handle_Z> bound;

    Handle_Z FindMaterial(NameKey_Z key) const override
    {
        const auto found = materials.find(key);
        return found == materials.end() ? Handle_Z() : found->second;
    }
    bool BindMaterial(ObjectDatas_Z*, NameKey_Z key, Handle_Z replacement) override
    {
        if (materials.count(key) == 0)
            return false;
        bound[key] = replacement;
        return true;
    }
};

/// A library of link meshes by name; each clone is a fresh node that remembers its mesh and
/// carries the mesh's object when the test gave one.
class FakeRigLibrary : public RigLibrary {
public:
    std::set<NameKey_Z> meshes;
    // Raw pointers that the library does not own. Tests point them at local objects.
    std::map<NameKey_Z, Object_Z*> objects;
    std::map<NameKey_Z, Handle_Z> materials;
    // Owns the cloned nodes. Each sits in its own allocation, so pointers handed to the rig stay
    // valid while the vector grows.
    std::vector<std::unique_ptr<Node_Z>> clones;
    // Runs parallel to clones: entry i is the name that clone i was made from, which is how MeshOf
    // finds its answer.
    std::vector<NameKey_Z> cloneKeys;

    explicit FakeRigLibrary(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            meshes.insert(NameKeyOf(name));
    }
    // Light names are asked for under the omni light type and meshes under kAnyType; any other
    // type finds nothing.
    bool HasObject(NameKey_Z key, uint16_t type) const override
    {
        return type == kOmniLightType ? HasLight(key) : type == kAnyType && meshes.count(key) != 0;
    }
    Node_Z* CloneObjectNode(NameKey_Z key, Node_Z*) override
    {
        if (meshes.count(key) == 0)
            return nullptr;
        clones.push_back(std::make_unique<Node_Z>());
        cloneKeys.push_back(key);
        if (const auto found = objects.find(key); found != objects.end())
            clones.back()->object = found->second;
        return clones.back().get();
    }
    // Goes through CloneObjectNode so that light clones are recorded as well. That call looks in
    // meshes, so a lamp can be cloned only if its name is in that set too.
    Node_Z* CloneLightNode(NameKey_Z key, Node_Z* rigNode) override
    {
        return key == NameKeyOf("HEADLAMP") ? CloneObjectNode(key, rigNode) : nullptr;
    }
    bool HasLight(NameKey_Z key) const { return key == NameKeyOf("HEADLAMP"); }
    Handle_Z FindMaterial(NameKey_Z key) const override
    {
        const auto found = materials.find(key);
        return found == materials.end() ? Handle_Z() : found->second;
    }
    // Looks a node up by address. A null pointer or a node from elsewhere gives 0.
    NameKey_Z MeshOf(const Node_Z* node) const
    {
        for (size_t i = 0; i < clones.size(); ++i)
            if (clones[i].get() == node)
                return cloneKeys[i];
        return 0;
    }
};

/// A vehicle skeleton whose bones' user defines are written from text, with named points and
/// boxes for limbs, and a library of link meshes.
class VehicleRigTest : public AnimTest {
protected:
    TestClassManager classes;
    Skel_Z skel;
    // HEADLAMP is listed among the meshes because cloning a light also needs its name there.
    FakeRigLibrary library{"ARM", "ROD", "BAR", "WHEEL_A", "WHEEL_B", "HEADLAMP"};

    VehicleRigTest()
    {
        // The base class is registered first and has no constructor, since it is named only as the
        // parent of the two classes below.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &ConstructRigTestObject<UserDefine_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &ConstructRigTestObject<Material_Z>);
    }
    // Runs before the members are destroyed, so the managed objects go while the skeleton and the
    // library still exist.
    ~VehicleRigTest() override { classes.DeleteAll(); }

    /// Bones ROOT, LEFTHAND, RIGHTHAND, TETE, with the texts given in that order.
    void LoadVehicle(const char* rootText, std::vector<const char*> boneTexts = {})
    {
        SkelPayload payload = MakeSkelPayload({{"ROOT", -1}, {"LEFTHAND", 0}, {"RIGHTHAND", 0}, {"TETE", 0}});
        // With the root's text put in front, text i belongs to bone i. Bones past the end of the
        // list get no user define, and there may be at most four texts.
        boneTexts.insert(boneTexts.begin(), rootText);
        for (size_t i = 0; i < boneTexts.size(); ++i) {
            const std::string name = "DEFINE" + std::to_string(i);
            classes.Make<UserDefine_Z>("UserDefine_Z", name.c_str()).SetText(boneTexts[i]);
            payload.bones[i].userDefineKey = NameKeyOf(name.c_str());
        }
        ASSERT_TRUE(LoadSkel(skel, payload));
        // The payload holds just the keys of the user defines. They were made above, so linking
        // can now find them by name.
        skel.LinkHandles();
        for (const char* name : {"P0", "P1", "P2"}) {
            BoneSphere_Z point;
            point.nameKey = NameKeyOf(name);
            // All three points share one centre and radius, so a test can tell which limbs were
            // made but not which point each came from.
            point.centre = {1.0f, 2.0f, 3.0f};
            point.radius = 0.5f;
            skel.spheresB.Add(point);
        }
        BoneBox_Z box;
        box.nameKey = NameKeyOf("CAGE");
        skel.boxes.Add(box);
    }

    const std::vector<RigDynamicPart>& Parts() const { return skel.GetRig().dynamicParts; }
};

TEST(RigLineTokensTest, SplitsUpperCasesAndKeepsQuotedSpaces)
{
    // Tabs, runs of spaces and the final carriage return all separate tokens, while the quoted
    // space does not: four tokens come out, in upper case.
    const RigLineTokens line = RigLineTokens::Split("v:link\t\"left arm\"  mesh_a lod2\r");
    ASSERT_EQ(line.Count(), 4u);
    EXPECT_EQ(line[0], "V:LINK");
    EXPECT_EQ(line[1], "LEFT ARM");
    EXPECT_EQ(line[3], "LOD2");
    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "T ";
    // Twenty tokens, and below a token of 300 characters, are cut to the limits. The excess is
    // dropped and the line is still read.
    EXPECT_EQ(RigLineTokens::Split(many).Count(), RigLineTokens::kMaxTokens);
    EXPECT_EQ(RigLineTokens::Split(std::string(300, 'a')).tokens[0].size(), RigLineTokens::kMaxTokenLength);
}

TEST(RigLineTokensTest, NumbersMustBeWhole)
{
    EXPECT_FLOAT_EQ(ReadWholeRigNumber("2.5").value_or(0.0f), 2.5f);
    EXPECT_FLOAT_EQ(ReadWholeRigNumber("-1").value_or(0.0f), -1.0f);
    // A valid number at the start is not enough: the x left over after 2 refuses the whole text.
    EXPECT_FALSE(ReadWholeRigNumber("2x").has_value());
    EXPECT_FALSE(ReadWholeRigNumber("").has_value());
    EXPECT_FALSE(ReadWholeRigNumber("abc").has_value());
}

TEST_F(VehicleRigTest, SwingOptionGivesAmplitudeAndAxis)
{
    // RPM=2;1;0;0 gives a swing of 2 degrees, 0.0349 radians, about (1, 0, 0). The unreadable
    // RPM=abc falls back to 1.2 degrees, 0.0209 radians, about z. In TPM=x;0;1 the rate falls back
    // to 1, x and y are read as 0 and 1, and the missing z keeps its 1.
    LoadVehicle("V:DYN:HOOD HOOD RPM=2;1;0;0\nV:DYN:DOOR DOOR RPM=abc\nV:DYN:FAN FAN TPM=x;0;1\n");
    skel.SetupRig(nullptr, 0);
    ASSERT_EQ(Parts().size(), 3u);
    const RigDynamicPart& hood = Parts()[0];
    EXPECT_EQ(hood.autostart, 1);
    EXPECT_NEAR(hood.swingAmplitude, 0.034906585f, 1e-7f);
    EXPECT_TRUE(SameRigVector(hood.swingAxis, Vec3f(1.0f, 0.0f, 0.0f)));
    // The key leaves out the leading V: of the first token. Link lines refer to a part by this
    // shorter name.
    EXPECT_EQ(hood.nameKey, NameKeyOf("DYN:HOOD"));
    EXPECT_EQ(hood.nodeKey, NameKeyOf("HOOD"));
    EXPECT_NEAR(Parts()[1].swingAmplitude, 0.020943952f, 1e-7f);
    EXPECT_TRUE(SameRigVector(Parts()[1].swingAxis, Vec3f(0.0f, 0.0f, 1.0f)));
    EXPECT_FLOAT_EQ(Parts()[2].spinRate, 1.0f) << "a malformed spin rate reads as 1";
    EXPECT_TRUE(SameRigVector(Parts()[2].spinAxis, Vec3f(0.0f, 1.0f, 1.0f))) << "the axis stops at the first missing field";
}

TEST_F(VehicleRigTest, PartsThatCannotMoveAreDropped)
{
    struct Case {
        const char* line;
        bool kept;
        size_t limbs;
    };
    // DYNADOPT alone does not keep a part: it needs a motion option or a limb, and a limb needs a
    // point the skeleton knows. After a LIMB box that is found, two points make two limbs, but a
    // third drops the whole part. An unknown LIMB box does no harm to a part with one good point.
    const Case cases[] = {
        {"V:DYN:A A DYNADOPT", false, 0},
        {"V:DYN:A A POINT=P0+BOX=CAGE", true, 1},
        {"V:DYN:A A POINT=NONE+BOX=CAGE", false, 0},
        {"V:DYN:A A LIMB=CAGE POINT=P0+BOX=CAGE POINT=P1+BOX=CAGE", true, 2},
        {"V:DYN:A A LIMB=CAGE POINT=P0+BOX=CAGE POINT=P1+BOX=CAGE POINT=P2+BOX=CAGE", false, 0},
        {"V:DYN:A A LIMB=NOBOX POINT=P0+BOX=CAGE", true, 1},
        {"V:DYN:A A", false, 0},
    };
    // The reader is called directly, so the skeleton serves just as the source of the named points
    // and boxes.
    LoadVehicle("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<RigDynamicPart> part = ReadRigDynamicPart(skel, RigLineTokens::Split(c.line));
        ASSERT_EQ(part.has_value(), c.kept);
        // A dropped part has no value, and reading its limbs would be undefined.
        if (part) {
            EXPECT_EQ(part->limbs.size(), c.limbs);
        }
    }
}

TEST_F(VehicleRigTest, LimbTakesItsPointBoxAndNumbers)
{
    LoadVehicle("");
    // The plus signs join the settings of one limb into a single token. DAMPING=bad cannot be read
    // and leaves 10, and the settings after it still apply.
    const std::optional<RigDynamicPart> part = ReadRigDynamicPart(
        skel, RigLineTokens::Split("V:DYN:TAIL TAIL POINT=P0+BOX=CAGE+GRAVITY=2+DAMPING=bad+SPRING=50 AXEXZ LDYN=7 DYNADOPT"));
    ASSERT_TRUE(part.has_value());
    const RigLimb& limb = part->limbs[0];
    EXPECT_TRUE(SameRigVector(limb.restPoint, Vec3f(1.0f, 2.0f, 3.0f)));
    EXPECT_TRUE(SameRigVector(limb.position, limb.restPoint)) << "a fresh part rests its limbs";
    EXPECT_FLOAT_EQ(limb.restRadius, 0.5f);
    EXPECT_FLOAT_EQ(limb.gravity, 2.0f);
    EXPECT_FLOAT_EQ(limb.damping, 10.0f);
    EXPECT_FLOAT_EQ(limb.spring, 50.0f);
    // AXEXZ sets x and z to 1 and leaves y at 0.
    EXPECT_TRUE(SameRigVector(part->axisLock, Vec3f(1.0f, 0.0f, 1.0f)));
    EXPECT_FLOAT_EQ(part->detachDamage, 7.0f);
    EXPECT_EQ(part->adopt, 1);
    // This part has no RPM option; HOOD in the swing test has one and starts by itself.
    EXPECT_EQ(part->autostart, 0);
}

TEST_F(VehicleRigTest, OnlyTheFirstLevelReadsTheRootLines)
{
    LoadVehicle("MASS 3\nV:DYN:HOOD HOOD RPM\nV:DYN:BAD BAD DYNADOPT\n");
    // Level 1 comes first on purpose. After level 0 the parts would already exist, and an empty
    // list could no longer show that level 1 ignores the root's lines. Level 0 then keeps HOOD and
    // drops BAD, which has neither motion nor limb.
    skel.SetupRig(nullptr, 1);
    EXPECT_TRUE(Parts().empty());
    skel.SetupRig(nullptr, 0);
    EXPECT_EQ(Parts().size(), 1u);
}

TEST_F(VehicleRigTest, LevelTokenChoosesTheRowsALinkJoins)
{
    // LOD2 joins row 1, a line without a level joins row 0, and LOD12 joins both. Row 0 therefore
    // holds ROD and ARM, and row 1 holds ARM twice.
    LoadVehicle("", {"V:LINK RIGHTHAND ARM LOD2\nV:LINK RIGHTHAND ROD\nV:LINK RIGHTHAND ARM LOD12\n"});
    skel.SetupRig(nullptr, 0, &library);
    skel.SetupRig(nullptr, 1, &library);
    const VehicleRig& rig = skel.GetRig();
    ASSERT_EQ(rig.GetRowCount(), 2);
    ASSERT_EQ(rig.rows[0].links.size(), 2u);
    EXPECT_EQ(library.MeshOf(rig.rows[0].links[0].linkNode), NameKeyOf("ROD"));
    ASSERT_EQ(rig.rows[1].links.size(), 2u);
    EXPECT_EQ(library.MeshOf(rig.rows[1].links[0].linkNode), NameKeyOf("ARM"));
    const RigLink& link = rig.rows[0].links[0];
    // End A is the bone named on the line and end B is the bone whose text holds the line, here
    // LEFTHAND.
    EXPECT_EQ(link.endA.bone, skel.FindBoneByKey(NameKeyOf("RIGHTHAND")));
    EXPECT_EQ(link.endA.wheelIndex, 3);
    EXPECT_EQ(link.endB.bone, skel.FindBoneByKey(NameKeyOf("LEFTHAND")));
    EXPECT_EQ(link.firstExtraWheel, 0) << "an extra wheel index left unset takes the owner's";
}

TEST_F(VehicleRigTest, MeshToMeshLinkFollowsTheLinksItJoins)
{
    // The LINKMM line comes first in the text but is built last, because it needs the links whose
    // meshes it joins. ARM becomes link 0, ROD link 1 and BAR link 2.
    LoadVehicle("", {"V:LINKMM ARM ROD+HINGE BAR AXEZ\nV:LINK RIGHTHAND ARM\n", "V:LINK LEFTHAND ROD\n"});
    skel.SetupRig(nullptr, 0, &library);
    const std::vector<RigLink>& links = skel.GetRig().rows[0].links;
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(library.MeshOf(links[2].linkNode), NameKeyOf("BAR"));
    EXPECT_EQ(links[2].endB.mesh, 0);
    // ARM was written without a node name, so this end uses LOCAL_LINK. ROD+HINGE names the node
    // after the plus sign.
    EXPECT_EQ(links[2].endB.nodeKey, NameKeyOf("LOCAL_LINK"));
    EXPECT_EQ(links[2].endA.mesh, 1);
    EXPECT_EQ(links[2].endA.nodeKey, NameKeyOf("HINGE"));
    EXPECT_FLOAT_EQ(links[2].axis.z, 1.0f);

    Skel_Z other;
    // BAR is in the library and ARM has a link, so GONE is the one thing that can make the joining
    // link disappear.
    classes.Make<UserDefine_Z>("UserDefine_Z", "LONELY").SetText("V:LINKMM ARM GONE BAR\nV:LINK RIGHTHAND ARM\n");
    SkelPayload payload = MakeSkelPayload({{"ROOT", -1}, {"LEFTHAND", 0}, {"RIGHTHAND", 0}});
    payload.bones[1].userDefineKey = NameKeyOf("LONELY");
    ASSERT_TRUE(LoadSkel(other, payload));
    other.LinkHandles();
    other.SetupRig(nullptr, 0, &library);
    ASSERT_EQ(other.GetRig().GetRowCount(), 1);
    EXPECT_EQ(other.GetRig().rows[0].links.size(), 1u) << "a link over a missing mesh disappears";
}

TEST_F(VehicleRigTest, FirstWheelLineOfAWheelBoneWins)
{
    // LEFTHAND is wheel 0 and has two wheel lines, of which the second is ignored. The link line
    // makes certain that rows[0] exists.
    LoadVehicle("", {"V:WHEEL WHEEL_A\nV:WHEEL WHEEL_B\nV:LINK RIGHTHAND ARM\n", "", "V:WHEEL WHEEL_B\n"});
    skel.SetupRig(nullptr, 0, &library);
    const RigRow& row = skel.GetRig().rows[0];
    EXPECT_EQ(library.MeshOf(row.wheels[0].node), NameKeyOf("WHEEL_A"));
    for (int32_t w = 1; w < RigRow::kWheelCount; ++w)
        EXPECT_EQ(row.wheels[w].node, nullptr) << "TETE is no wheel bone";
}

TEST_F(VehicleRigTest, LinksThatCannotBeBuiltAreLeftOut)
{
    // Each line fails in its own way: a bone that does not exist, a mesh the library lacks, no
    // mesh given, LINKR with an unknown bone, an unknown keyword, and a line that describes no
    // link.
    LoadVehicle("", {"V:LINK NOBONE ARM\nV:LINK RIGHTHAND NOMESH\nV:LINK RIGHTHAND\nV:LINKR NOBONE ARM\n"
                     "V:BOGUS X Y\nMASS 3\n"});
    skel.SetupRig(nullptr, 0, &library);
    EXPECT_EQ(skel.GetRig().GetRowCount(), 0) << "no links and no rows: no row is made";
}

TEST_F(VehicleRigTest, ResetStraightensWheelsAndStartsAttachPointsAtTheOrigin)
{
    VehicleRig rig;
    for (int32_t w = 0; w < VehicleRig::kWheelCount; ++w) {
        EXPECT_TRUE(SameRigVector(rig.wheelAxis[w], Vec3f(0.0f, 0.0f, 1.0f)));
        EXPECT_TRUE(SameRigVector(rig.wheelAttach[w], Vec3f()));
        EXPECT_EQ(rig.wheelBend[w], 0.0f);
    }
    RigDynamicPart part;
    part.limbs.push_back({});
    // Only the rest point is set. Reset must copy it into position, which the last check reads.
    part.limbs[0].restPoint = {4.0f, 0.0f, 0.0f};
    part.started = 1;
    part.totalDamage = 3.0f;
    rig.dynamicParts.push_back(part);
    rig.wheelBend[2] = 0.05f;
    rig.Reset();
    EXPECT_EQ(rig.wheelBend[2], 0.0f);
    EXPECT_EQ(rig.dynamicParts[0].started, 0);
    EXPECT_EQ(rig.dynamicParts[0].totalDamage, 0.0f);
    EXPECT_TRUE(SameRigVector(rig.dynamicParts[0].limbs[0].position, Vec3f(4.0f, 0.0f, 0.0f)));
}

TEST(VehicleRigDamageTest, PartStartsPastTheTriggerAndAdoptsItsLimbs)
{
    RigDynamicPart part;
    part.adopt = 1;
    part.limbs.push_back({});
    part.limbs[0].position = {1.0f, 2.0f, 3.0f};
    // The part starts when the damage goes above 1.6, not when it equals it. The next 0.1 starts
    // it, clears the running sum and leaves the total at 1.7. As adopt is set, the limb's position
    // at that moment is stored as its adopted position.
    part.AddDamage(1.6f);
    EXPECT_EQ(part.started, 0) << "reaching the trigger is not passing it";
    part.AddDamage(0.1f);
    EXPECT_EQ(part.started, 1);
    EXPECT_FLOAT_EQ(part.damageSinceTrigger, 0.0f);
    EXPECT_FLOAT_EQ(part.totalDamage, 1.7f);
    EXPECT_TRUE(SameRigVector(part.limbs[0].adoptedPosition, Vec3f(1.0f, 2.0f, 3.0f)));
}

TEST(VehicleRigDamageTest, WheelBendNeverPassesFourDegrees)
{
    VehicleRig rig;
    // One such hit bends the wheel by 0.0349 radians, which is 2 degrees. The hundred stronger
    // hits below would go far past the limit if the bend were not clamped.
    rig.BendWheel(2, 1.0f, 10.0f);
    EXPECT_NEAR(rig.wheelBend[2], 0.034906587f, 1e-7f);
    for (int i = 0; i < 100; ++i)
        rig.BendWheel(2, 2.0f, 50.0f);
    EXPECT_FLOAT_EQ(rig.wheelBend[2], VehicleRig::kMaxWheelBend);
    // No expectation follows these two calls: it is enough that an index of 6 or -1 returns.
    rig.BendWheel(6, 1.0f, 1.0f);
    rig.BendWheel(-1, 1.0f, 1.0f);
}

TEST_F(VehicleRigTest, HeadlightNodesHideAndShowTogether)
{
    // Four headlight lines give two headlights. The library has no light called NOLAMP, and the
    // SHORT line names no lamp at all.
    LoadVehicle("V:DYN:HOOD HOOD RPM\nV:HEADLIGHT:LEFT BEAM HEADLAMP\nV:HEADLIGHT:RIGHT BEAM HEADLAMP\n"
                "V:HEADLIGHT:FOG BEAM NOLAMP\nV:HEADLIGHT:SHORT BEAM\n",
                {"V:LINK RIGHTHAND ARM DYN:HOOD\nV:LINK RIGHTHAND NOMESH LIGHT:RIGHT\n"});
    skel.SetupRig(nullptr, 0, &library);
    const VehicleRig& rig = skel.GetRig();
    ASSERT_EQ(rig.headlights.size(), 2u);
    EXPECT_EQ(rig.headlights[1].nameKey, NameKeyOf("LIGHT:RIGHT"));
    EXPECT_EQ(rig.headlights[1].wordKey, NameKeyOf("BEAM"));
    ASSERT_EQ(rig.rows[0].links.size(), 2u);
    // NOMESH is not in the library, which would normally drop the link. LIGHT:RIGHT on the same
    // line names a headlight, so the link takes that headlight's node instead.
    EXPECT_EQ(rig.rows[0].links[1].linkNode, rig.headlights[1].node) << "a headlight link without a mesh shows the light";
    const Node_Z& second = *rig.headlights[1].node;
    EXPECT_TRUE(skel.AreHeadlightsVisible());
    skel.SetHeadlightsVisible(false);
    EXPECT_NE(second.flags & Node_Z::kHidden, 0u);
    EXPECT_FALSE(skel.AreHeadlightsVisible());
    skel.SetHeadlightsVisible(true);
    EXPECT_TRUE(skel.AreHeadlightsVisible());
    // The ARM link carries DYN:HOOD, the rig's one part, so part 0 leads to that link's node.
    // Indices -1 and 1 lie outside the list and give null.
    EXPECT_EQ(skel.FindLinkNodeOfPart(0), skel.GetRig().rows[0].links[0].linkNode);
    EXPECT_EQ(skel.FindLinkNodeOfPart(-1), nullptr);
    EXPECT_EQ(skel.FindLinkNodeOfPart(1), nullptr);
}

TEST_F(VehicleRigTest, LightMaterialsAreClonedBrighterAndBoundToEveryLinkMesh)
{
    Material_Z& stop = classes.Make<Material_Z>("Material_Z", "LIGHT_STOP");
    Material_Z& position = classes.Make<Material_Z>("Material_Z", "LIGHT_POSITION");
    for (Material_Z* material : {&stop, &position})
        std::fill(std::begin(material->colour2), std::end(material->colour2), 0.5f);
    MaterialRigMesh arm;
    arm.materials[NameKeyOf("LIGHT_STOP")] = stop.GetHandle();
    MaterialRigMesh rod;
    // Both meshes use LIGHT_STOP, yet the rig must hold one clone of it, so the list ends with two
    // materials and not three.
    rod.materials[NameKeyOf("LIGHT_STOP")] = stop.GetHandle();
    rod.materials[NameKeyOf("LIGHT_POSITION")] = position.GetHandle();
    // Set before SetupRig, because a clone receives its object at the moment it is made.
    library.objects[NameKeyOf("ARM")] = &arm;
    library.objects[NameKeyOf("ROD")] = &rod;
    LoadVehicle("", {"V:LINK RIGHTHAND ARM\nV:LINK RIGHTHAND ROD\n"});
    skel.SetupRig(nullptr, 0, &library);
    const VehicleRig& rig = skel.GetRig();
    ASSERT_EQ(rig.lightMaterials.size(), 2u) << "LIGHT_POSITION, then LIGHT_STOP";
    auto* stopClone = classes.Get<Material_Z>(skel.FindLightMaterial(NameKeyOf("LIGHT_STOP")));
    auto* positionClone = classes.Get<Material_Z>(skel.FindLightMaterial(NameKeyOf("LIGHT_POSITION")));
    ASSERT_NE(stopClone, nullptr);
    ASSERT_NE(positionClone, nullptr);
    EXPECT_NE(stopClone, &stop);
    // The source colour is 0.5 throughout. The stop clone has it multiplied by 50 in component 0
    // and by 5 in component 1; the position clone by 12 in component 0 and by 5 in component 2.
    EXPECT_FLOAT_EQ(stopClone->colour2[0], 25.0f);
    EXPECT_FLOAT_EQ(stopClone->colour2[1], 2.5f);
    EXPECT_FLOAT_EQ(positionClone->colour2[0], 6.0f);
    EXPECT_FLOAT_EQ(positionClone->colour2[2], 2.5f);
    EXPECT_FLOAT_EQ(stop.colour2[0], 0.5f) << "the library's material stays as it was";
    EXPECT_EQ(arm.bound[NameKeyOf("LIGHT_STOP")], stopClone->GetHandle());
    EXPECT_EQ(rod.bound[NameKeyOf("LIGHT_POSITION")], positionClone->GetHandle());
    // Neither mesh has a material called LIGHT_HEAD, so nothing was cloned for it and the handle
    // is empty.
    EXPECT_FALSE(skel.FindLightMaterial(NameKeyOf("LIGHT_HEAD")));
}

TEST_F(VehicleRigTest, LiveryReplacesThePlaceholderOfEachRowItServes)
{
    Material_Z& paint = classes.Make<Material_Z>("Material_Z", "LIVERY_03_LOD2");
    library.materials[NameKeyOf("LIVERY_03_LOD2")] = paint.GetHandle();
    MaterialRigMesh arm;
    // XX stands where the livery number goes. The mesh has a placeholder for both levels, but the
    // library has paint for LOD2 alone, so only row 1 may change.
    arm.materials[NameKeyOf("LIVERY_XX_LOD2")] = Handle_Z();
    arm.materials[NameKeyOf("LIVERY_XX_LOD1")] = Handle_Z();
    library.objects[NameKeyOf("ARM")] = &arm;
    LoadVehicle("", {"V:LINK RIGHTHAND ARM LOD12\n"});
    skel.SetupRig(nullptr, 0, &library);
    skel.SetupRig(nullptr, 1, &library);
    RigLiveryMaterials found;
    // Livery index 2 is written as 03 in the material name, one higher. Row 1 matches LOD2 in the
    // same way.
    ASSERT_TRUE(skel.FindLiveryMaterials(&library, 2, found, true));
    ASSERT_EQ(found.count, 1);
    EXPECT_EQ(found.rows[0], 1);
    EXPECT_EQ(found.materials[0], paint.GetHandle());
    EXPECT_FALSE(skel.ApplyLivery(&library, 0)) << "no livery 1 in the library";
    ASSERT_TRUE(skel.ApplyLivery(&library, 2));
    EXPECT_EQ(skel.GetRig().rows[1].livery, paint.GetHandle());
    EXPECT_FALSE(skel.GetRig().rows[0].livery);
    // Uses count because operator[] would add an empty entry under the name being tested.
    EXPECT_EQ(arm.bound.count(NameKeyOf("LIVERY_XX_LOD1")), 0u);
    EXPECT_EQ(arm.bound[NameKeyOf("LIVERY_XX_LOD2")], paint.GetHandle());
}

TEST(RigLookAtTest, HingeTurnsTheLookAtHeightOntoTheDirection)
{
    const Vec3f axisX(1.0f, 0.0f, 0.0f);
    const Vec3f ahead(0.0f, 0.5f, 2.0f);
    const std::optional<Quat> same = RigLookAtHinge(axisX, ahead, ahead);
    ASSERT_TRUE(same.has_value());
    EXPECT_NEAR(same->w, 1.0f, 1e-6f) << "L = D straight ahead: no turn";
    // The second argument is D, the direction, and the third is L, the look-at. With D.z at 0 the
    // result must be exactly the identity, so it is compared without a tolerance.
    const std::optional<Quat> across = RigLookAtHinge(axisX, Vec3f(1.0f, 3.0f, 0.0f), Vec3f(0.0f, -1.0f, 1.0f));
    ASSERT_TRUE(across.has_value());
    EXPECT_EQ(across->w, 1.0f) << "D.z = 0: the identity";
    EXPECT_EQ(across->x, 0.0f);
    const std::optional<Quat> raised = RigLookAtHinge(axisX, Vec3f(0.0f, 1.0f, 1.0f), Vec3f(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(raised.has_value());
    const Vec3f turned = Quat::RotateVector(*raised, Vec3f(0.0f, 0.0f, 1.0f));
    // The absolute value is taken, so the test fixes the size of the turn and not its sign. D
    // rises as much as it goes forward, which is 45 degrees.
    EXPECT_NEAR(std::fabs(turned.y), std::sqrt(0.5f), 1e-5f) << "the look-at leaves level by 45 degrees";
    // A zero direction gives no result at all, which differs from the identity returned above. The
    // same goes for a hinge about z with a zero look-at.
    EXPECT_FALSE(RigLookAtHinge(axisX, Vec3f(), ahead).has_value());
    EXPECT_FALSE(RigLookAtHinge(Vec3f(0.0f, 0.0f, 1.0f), ahead, Vec3f()).has_value());
}

// Links store these indices for their ends, and LEFTHAND's 0 is also its place in a row's wheels.
// A bone that carries no wheel, or a null bone, gives -1.
TEST_F(VehicleRigTest, WheelBonesHaveTheirIndices)
{
    LoadVehicle("");
    EXPECT_EQ(skel.WheelIndexOfBone(skel.FindBoneByKey(NameKeyOf("LEFTHAND"))), 0);
    EXPECT_EQ(skel.WheelIndexOfBone(skel.FindBoneByKey(NameKeyOf("RIGHTHAND"))), 3);
    EXPECT_EQ(skel.WheelIndexOfBone(skel.FindBoneByKey(NameKeyOf("TETE"))), -1);
    EXPECT_EQ(skel.WheelIndexOfBone(nullptr), -1);
}

} // namespace

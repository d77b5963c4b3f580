/*
 * Checks a contact list of fixed size and the step that merges its raw contacts into one push per
 * direction. Contacts are claimed by index and then filled in by the caller. The depth field holds
 * the distance from the sphere's centre to the surface, so penetration is the radius minus depth,
 * and merging uses that penetration as the weight.
 */
#include "engine/collision/ContactList.h"

#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Fills the slot AddContact claims. The distance goes into depth as it is, so a smaller value
// means a deeper contact.
void Put(ContactList& list, const Vec3f& position, const Vec3f& normal, float distance, uint32_t word1 = 0, uint32_t word2 = 0)
{
    Contact& c = list.contacts[list.AddContact()];
    c.position = position;
    c.normal = normal;
    c.depth = distance;
    c.material[1] = word1;
    c.material[2] = word2;
}

} // namespace

TEST(ContactList, TheTwoHundredFiftySeventhContactOverwritesTheLast)
{
    auto list = std::make_unique<ContactList>();
    for (int i = 0; i < 256; ++i) {
        const int32_t index = list->AddContact();
        ASSERT_EQ(index, i);
        list->contacts[index].depth = static_cast<float>(i);
        list->contacts[index].material[0] = 7;
        list->contacts[index].extra[0] = 7;
    }
    // A full list hands out its last slot again, cleared of the 7s written above, and the count
    // stays at 256. Whatever contact 255 held is lost.
    EXPECT_EQ(list->AddContact(), 255);
    EXPECT_EQ(list->count, 256);
    EXPECT_EQ(list->contacts[255].material[0], 0u);
    EXPECT_EQ(list->contacts[255].extra[0], 0u);
    EXPECT_EQ(list->contacts[254].material[0], 7u);
    list->ClearContacts();
    EXPECT_EQ(list->AddContact(), 0);
}

TEST(ContactList, MergeGivesOnePushPerDirection)
{
    auto in = std::make_unique<ContactList>();
    auto out = std::make_unique<ContactList>();
    const Sphere sphere{{0.0f, 1.0f, 0.0f}, 1.0f};
    const Vec3f up(0.0f, 1.0f, 0.0f);
    // Two floor contacts 0.2 and 0.1 deep, one wall contact 0.1 deep, and one contact that may
    // not face away from the centre but does.
    Put(*in, {0.0f, 0.0f, 0.0f}, up, 0.8f, 0, 0x5);
    Put(*in, {0.1f, 0.0f, 0.0f}, up, 0.9f);
    Put(*in, {1.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.9f, 0, 0x9);
    // The centre is 0.5 below this point while the normal points up, so the normal faces away from
    // it. Bit 0x400 in word 1 makes that a reason to drop the contact, which would otherwise join
    // the floor group with weight 0.5.
    Put(*in, {0.0f, 1.5f, 0.0f}, up, 0.5f, 0x400);

    MergeContacts(sphere, *in, *out);
    ASSERT_EQ(out->count, 2);

    // Floor: weights 0.2 and 0.1, normal sum 0.2·0.2 + 0.1·0.1 = 0.05 over 0.3.
    const Contact& floor = out->contacts[0];
    // The position is the weighted mean: (0.2 × 0 + 0.1 × 0.1) / 0.3 = 0.033 along x.
    ExpectNear(floor.position, Vec3f(0.1f * 0.1f / 0.3f, 0.0f, 0.0f));
    ExpectNear(floor.normal, up);
    EXPECT_NEAR(floor.depth, 1.0f - 0.05f / 0.3f, 1e-5f);
    // 0x5 comes from the first floor contact, and the merge adds 0x10000. The wall's 0x9 stays out
    // of this group.
    EXPECT_EQ(floor.material[2], 0x5u | 0x10000u);

    const Contact& wall = out->contacts[1];
    ExpectNear(wall.position, Vec3f(1.0f, 1.0f, 0.0f));
    ExpectNear(wall.normal, Vec3f(-1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(wall.depth, 1.0f - 0.1f, 1e-5f);
    EXPECT_EQ(wall.material[2], 0x9u | 0x10000u);
}

TEST(ContactList, MergeOfNoPenetrationGivesNothing)
{
    auto in = std::make_unique<ContactList>();
    auto out = std::make_unique<ContactList>();
    // Puts an old contact in the output, so the count of 0 also shows that merging empties it
    // first. The input contact is 2 from the centre of a sphere of radius 1, so it has no
    // penetration.
    Put(*out, {}, {0.0f, 1.0f, 0.0f}, 0.0f);
    Put(*in, {0.0f, -2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 2.0f);
    MergeContacts(Sphere{{0.0f, 0.0f, 0.0f}, 1.0f}, *in, *out);
    EXPECT_EQ(out->count, 0);
}

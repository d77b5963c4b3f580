/*
 * Checks what a resource reports as its stream state and returns for a stream request, depending
 * on its entry's stream flags and on whether its handle still resolves. Each test creates a bare
 * texture object through the class manager, sets the flags by handle and then asks the object
 * itself. Teardown expects that no object is left.
 */
#include "engine/scene/ResourceObject_Z.h"

#include "engine/io/MetaStreamFile_Z.h"

#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

namespace {

class Texture : public ResourceObject_Z {};

class ResourceStreamTest : public ::testing::Test {
protected:
    void SetUp() override { classes->RegisterClass(nullptr, "Texture", &Construct<Texture>); }
    void TearDown() override { EXPECT_EQ(classes.LiveCount(), 0u); }

    TestClassManager classes;
};

TEST_F(ResourceStreamTest, ObjectsNotStreamedAreReadyAndPlaceholdersWithoutPackAreAbsent)
{
    // Entries are marked streamed only where a stream file answers for them.
    MetaStreamFile_Z::Of(*classes);
    // Without flags the object is ready and the request returns it; the streamed flag without the
    // payload flag makes it absent, and the request returns null.
    for (const uint8_t streamFlags : {uint8_t{0}, HandleManager_Z::kEntryStreamed}) {
        SCOPED_TRACE(static_cast<int>(streamFlags));
        const Handle_Z handle = classes->NewObject(NameKeyOf("Texture"), 0);
        ASSERT_TRUE(classes->SetStreamFlags(handle, streamFlags));
        Texture* texture = classes.Get<Texture>(handle);
        EXPECT_EQ(texture->GetStreamState(), streamFlags ? BaseObject_Z::kStreamAbsent : BaseObject_Z::kStreamReady);
        EXPECT_EQ(texture->RequestStream(1.0f), streamFlags ? nullptr : texture);
        classes->Delete(handle, false);
    }
}

TEST_F(ResourceStreamTest, StaleHandleGivesState32AndNoObjectWhateverItsStreamState)
{
    const Handle_Z handle = classes->NewObject(NameKeyOf("Texture"), 0);
    classes->SetStreamFlags(handle, HandleManager_Z::kEntryStreamed | HandleManager_Z::kEntryPayloadPresent);
    Texture* texture = classes.Get<Texture>(handle);
    // With the payload present the request succeeds, so the null further down is due to the stale
    // handle alone.
    EXPECT_EQ(texture->RequestStream(1.0f), texture);

    // While its deletion is pending the object still exists but its handle no longer resolves.
    classes->SetBigFileRead(true);
    classes->Delete(handle, true);
    EXPECT_EQ(texture->GetStreamState(), BaseObject_Z::kStreamStale);
    EXPECT_EQ(texture->RequestStream(1.0f), nullptr);
    EXPECT_FALSE(texture->Mark());
    EXPECT_FALSE(classes->SetStreamFlags(handle, 0));
    // Carries out the pending deletion; the texture pointer dangles from here on.
    classes->FlushDeletions(1.0f);
}

} // namespace

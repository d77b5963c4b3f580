#include "engine/scene/ResourceObject_Z.h"

#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

namespace {

class Texture : public ResourceObject_Z {};

TEST(ResourceObjectStream, StaleHandleGivesState32AndNoObject)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "Texture", &Construct<Texture>);
    const Handle_Z handle = classes->NewObject(NameKeyOf("Texture"), 0);
    Texture* texture = classes.Get<Texture>(handle);
    EXPECT_EQ(texture->GetStreamState(), BaseObject_Z::kStreamReady);
    EXPECT_EQ(texture->RequestStream(1.0f), texture);

    // While its deletion is pending the object still exists but its handle no longer resolves.
    classes->SetBigFileRead(true);
    classes->Delete(handle, true);
    EXPECT_EQ(texture->GetStreamState(), BaseObject_Z::kStreamStale);
    EXPECT_EQ(texture->RequestStream(1.0f), nullptr);
    EXPECT_FALSE(texture->Mark());
    classes->FlushDeletions(1.0f);
    EXPECT_EQ(classes.LiveCount(), 0u);
}

} // namespace

/*
 * Exercises the class registry and the objects made from it: parent chains, creation by factory or
 * pool, automatic names, clones, lookups and release. Fixture tests share one small class tree and
 * look classes up by the key of their name. The instance counter of a class links several of them,
 * since it feeds automatic names and is carried over to a clone. The closing tests build their own
 * manager to watch its destructor and its update.
 */
#include "engine/kernel/ClassManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>
#include <vector>

namespace {

// Plain and Special differ only in type, which lets a test tell which factory built an object.
class Plain : public BaseObject_Z {};
class Special : public BaseObject_Z {};

const NameKey_Z kRootKey = NameKeyOf("BaseObject_Z");
const NameKey_Z kResourceKey = NameKeyOf("ResourceObject_Z");
const NameKey_Z kObjectKey = NameKeyOf("Object_Z");
const NameKey_Z kMeshKey = NameKeyOf("Mesh_Z");
const NameKey_Z kSpecialKey = NameKeyOf("Special_Z");

// Registers a small tree whose order fixes the class indices: BaseObject_Z is 0, ResourceObject_Z
// 1, Object_Z 2, Mesh_Z 3 and Special_Z 4. Tests rely on these numbers and on 5 being the next
// free one, so a class added here shifts them. The root has no factory and cannot be instantiated.
class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", &Construct<Plain>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Plain>);
        classes->RegisterClass("Object_Z", "Mesh_Z", &Construct<Plain>);
        classes->RegisterClass("Object_Z", "Special_Z", &Construct<Special>);
    }
    void TearDown() override
    {
        classes.DeleteAll();
        EXPECT_EQ(classes.LiveCount(), 0u);
    }

    // The key must belong to a registered class, as the record is dereferenced without a check.
    int32_t Counter(NameKey_Z key) { return classes->GetClass(classes->FindClassIndex(key))->instanceCounter; }

    TestClassManager classes;
};

// The relation is strict: the search starts at the parent, so a class is not a kind of itself.
// Siblings, descendants and unknown keys also give false.
TEST_F(ClassRegistryTest, IsKindOfWalksParentsButNotTheClassItself)
{
    struct Case {
        NameKey_Z cls;
        NameKey_Z ancestor;
        bool kind;
    };
    const Case cases[] = {
        {kMeshKey, kMeshKey, false},      {kMeshKey, kObjectKey, true},  {kMeshKey, kResourceKey, true},
        {kMeshKey, kRootKey, true},       {kObjectKey, kMeshKey, false}, {kRootKey, kRootKey, false},
        {kMeshKey, kSpecialKey, false},   {NameKeyOf("Unknown"), kRootKey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cls << " of " << c.ancestor);
        EXPECT_EQ(classes->IsKindOf(c.cls, c.ancestor), c.kind);
    }
}

// A walk that stops only at a missing parent would never return here.
TEST_F(ClassRegistryTest, IsKindOfEndsOnAClassThatIsItsOwnParent)
{
    classes->RegisterClass("Loop_Z", "Loop_Z", &Construct<Plain>);
    EXPECT_FALSE(classes->IsKindOf(NameKeyOf("Loop_Z"), kRootKey));
}

TEST_F(ClassRegistryTest, ObjectsAreMadeByTheFactoryAndCountedPerClass)
{
    const Handle_Z special = classes->NewObject(kSpecialKey, NameKeyOf("One"));
    ASSERT_NE(classes.Get<Special>(special), nullptr);
    EXPECT_EQ(classes->GetEntry(special.Index()).classIndex, classes->FindClassIndex(kSpecialKey));
    EXPECT_EQ(Counter(kSpecialKey), 1);
    // NewObject stores the name but does not enter the object among the named ones; NewNamedObject
    // is needed for FindNamedObject to see it.
    EXPECT_TRUE(classes->FindNamedObject(NameKeyOf("One")).IsNull());
    classes->Delete(special, false);
    EXPECT_EQ(Counter(kSpecialKey), 0);

    EXPECT_TRUE(classes->NewObject(NameKeyOf("Unknown"), 1).IsNull());
    EXPECT_TRUE(classes->NewNamedObject(kRootKey, 1).IsNull());   // no factory
    EXPECT_EQ(classes.LiveCount(), 0u);
}

TEST_F(ClassRegistryTest, RegisteringANameTwiceKeepsTheFirstRecordFound)
{
    // A repeated name gets a new record at index 5, but lookup still stops at index 3. Objects
    // therefore come from the first factory and are Plain, not Special.
    const int32_t second = classes->RegisterClass("BaseObject_Z", "Mesh_Z", &Construct<Special>);
    EXPECT_EQ(second, 5);
    EXPECT_EQ(classes->FindClassIndex(kMeshKey), 3);
    const Handle_Z mesh = classes->NewObject(kMeshKey, 0);
    EXPECT_NE(classes.Get<Plain>(mesh), nullptr);
}

TEST_F(ClassRegistryTest, AutoNameSpellsClassIndexAndCounterInLetters)
{
    // The name is eight letters for the class index and eight for the counter, lowest digit first,
    // with A for 0. Index 5 gives F, and the three objects made below give D; the next object sees
    // a counter of 4 and gets E.
    ASSERT_EQ(classes->RegisterClass("Object_Z", "Auto_Z", &Construct<Plain>), 5);
    for (int i = 0; i < 3; ++i)
        classes->NewObject(NameKeyOf("Auto_Z"), 0);
    const Handle_Z named = classes->NewObjectAutoName("Auto_Z");
    EXPECT_EQ(classes->Resolve(named)->GetNameKey(), NameKeyOf("FAAAAAAADAAAAAAA"));

    // The counter goes down on deletion, so a later object can take a deleted one's name.
    const Handle_Z next = classes->NewObjectAutoNameByKey(NameKeyOf("Auto_Z"));
    const NameKey_Z nextName = classes->Resolve(next)->GetNameKey();
    EXPECT_EQ(nextName, NameKeyOf("FAAAAAAAEAAAAAAA"));
    classes->Delete(next, false);
    // Deleting the object took the counter from 5 back to 4, so the same name comes out again.
    EXPECT_EQ(classes->Resolve(classes->NewObjectAutoName("Auto_Z"))->GetNameKey(), nextName);
    EXPECT_TRUE(classes->NewObjectAutoName("Unknown").IsNull());
}

TEST_F(ClassRegistryTest, CloneClassMakesObjectsOfTheSourceUnderItsOwnKey)
{
    classes->NewObject(kSpecialKey, NameKeyOf("Same"));
    ASSERT_TRUE(classes->CloneClass("SpecialClone_Z", kSpecialKey));
    const NameKey_Z cloneKey = NameKeyOf("SpecialClone_Z");
    EXPECT_EQ(Counter(cloneKey), 1);    // starts at the source's count

    // Both classes now hold an object with this name. FindObject also compares the class key, so
    // it returns the clone's object and not the earlier one.
    const Handle_Z cloned = classes->NewObject(cloneKey, NameKeyOf("Same"));
    EXPECT_NE(classes.Get<Special>(cloned), nullptr);
    EXPECT_EQ(classes->FindObject(cloneKey, NameKeyOf("Same")), cloned);
    EXPECT_TRUE(classes->IsKindOf(cloneKey, kObjectKey));

    NameKey_Z source = 0;
    EXPECT_TRUE(classes->GetCloneSource(cloneKey, source));
    EXPECT_EQ(source, kSpecialKey);
    // Special_Z is a source and not a clone, so the call fails and leaves the output value alone.
    EXPECT_FALSE(classes->GetCloneSource(kSpecialKey, source));
    EXPECT_EQ(source, kSpecialKey);
    std::vector<NameKey_Z> clones;
    EXPECT_EQ(classes->CollectClones(kSpecialKey, clones), 1);
    EXPECT_EQ(clones, std::vector<NameKey_Z>{cloneKey});
}

// A clone cannot be cloned again, an existing class name cannot be taken, and the source must
// exist. A refused call must not leave a half-made record, hence the unchanged class count.
TEST_F(ClassRegistryTest, CloneClassRefusesCloneSourcesExistingNamesAndUnknownSources)
{
    ASSERT_TRUE(classes->CloneClass("MeshClone_Z", kMeshKey));
    const int32_t count = classes->GetClassCount();
    EXPECT_FALSE(classes->CloneClass("CloneOfClone_Z", NameKeyOf("MeshClone_Z")));
    EXPECT_FALSE(classes->CloneClass("Object_Z", kMeshKey));
    EXPECT_FALSE(classes->CloneClass("Orphan_Z", NameKeyOf("Unknown")));
    EXPECT_EQ(classes->GetClassCount(), count);
}

// The command word counts as one of the three. The repeated last command has the right form but
// fails because the class exists by then.
TEST_F(ClassRegistryTest, CloneClassCommandNeedsExactlyThreeWords)
{
    TestConsole console;
    classes->RegisterCommands(*console);
    EXPECT_FALSE(console.Run("CloneClass OnlyOne_Z"));
    EXPECT_FALSE(console.Run("CloneClass A_Z Mesh_Z extra"));
    EXPECT_TRUE(console.Run("CloneClass Crate_Z Mesh_Z"));
    EXPECT_FALSE(console.Run("CloneClass Crate_Z Mesh_Z"));
    EXPECT_GE(classes->FindClassIndex(NameKeyOf("Crate_Z")), 0);
}

TEST_F(ClassRegistryTest, FindAndCollectScanTheTable)
{
    const NameKey_Z name = NameKeyOf("Box");
    // Both meshes have the same name and differ only in how they were made. FindObject covers both
    // kinds and returns the earlier one.
    const Handle_Z unnamedMesh = classes->NewObject(kMeshKey, name);
    const Handle_Z namedMesh = classes->NewNamedObject(kMeshKey, name);
    const Handle_Z special = classes->NewNamedObject(kSpecialKey, NameKeyOf("Other"));

    EXPECT_EQ(classes->FindObject(kMeshKey, name), unnamedMesh);
    EXPECT_EQ(classes->FindObject(kSpecialKey, name), Handle_Z());
    EXPECT_EQ(classes->FindObjectByName(NameKeyOf("Other")), special);

    DynArray_Z<Handle_Z, 32> found;
    ASSERT_TRUE(classes->CollectObjectsOfClass(kMeshKey, found));
    ASSERT_EQ(found.GetCount(), 2u);
    EXPECT_EQ(found[0], unnamedMesh);
    EXPECT_EQ(found[1], namedMesh);
    // The array still holds two handles from the call before; a count of 1 shows that collecting
    // replaces the content instead of appending.
    ASSERT_TRUE(classes->CollectNamedObjectsOfClass(kMeshKey, found));
    ASSERT_EQ(found.GetCount(), 1u);
    EXPECT_EQ(found[0], namedMesh);
    EXPECT_FALSE(classes->CollectObjectsOfClass(NameKeyOf("Unknown"), found));
}

// The pool functions take no context argument, so their counts are kept at namespace scope.
int pooledInUse = 0;
int compactCalls = 0;
BaseObject_Z* PoolAllocate()
{
    ++pooledInUse;
    return new Plain();
}
void PoolFree(BaseObject_Z* object)
{
    --pooledInUse;
    delete object;
}
int32_t PoolCount()
{
    return pooledInUse;
}
void PoolCompact()
{
    ++compactCalls;
}

TEST_F(ClassRegistryTest, PooledClassesCreateAndDestroyThroughTheirPool)
{
    ClassManager_Z::PoolHooks hooks;
    hooks.allocate = &PoolAllocate;
    hooks.free = &PoolFree;
    hooks.compact = &PoolCompact;
    hooks.count = &PoolCount;
    // Unlike a second RegisterClass, this takes over the existing Mesh_Z record: the index stays
    // the same and the factory is cleared, so creation goes through the allocate hook.
    const int32_t index = classes->RegisterPooledClass("Mesh_Z", "Object_Z", hooks);
    EXPECT_EQ(index, classes->FindClassIndex(kMeshKey));
    EXPECT_EQ(classes->GetClass(index)->factory, nullptr);

    const Handle_Z pooled = classes->NewObject(kMeshKey, 0);
    EXPECT_EQ(pooledInUse, 1);
    classes->Minimize();
    EXPECT_EQ(compactCalls, 1);
    classes->Delete(pooled, false);
    EXPECT_EQ(pooledInUse, 0);
}

TEST_F(ClassRegistryTest, VersionTextStartsWithTheShortVersion)
{
    EXPECT_STREQ(classes->GetShortVersion(), "v1.381.67.09");
    // The prefix is 30 characters long; what follows it is left unchecked.
    EXPECT_EQ(std::strncmp(classes->GetLongVersion(), "v1.381.67.09 - Nerav Studio - ", 30), 0);
    EXPECT_STREQ(classes->GetDataExtension(), ".DPC");
}

TEST_F(ClassRegistryTest, ReleaseAllDeletesTheLoadedObjectsAndChecksTheRest)
{
    // Three objects meet three fates in ReleaseAll. The marker keeps this one alive, the second
    // goes because it is in the loaded list, and the third, neither marked nor listed, is removed
    // by the handle check. One live object remains for TearDown to delete.
    const Handle_Z held = classes->NewObject(kMeshKey, 0);
    classes->SetMarker(HandleCheckStage::SystemData,
                       [held](HandleManager_Z& handles) { handles.MarkObjectOfHandle(held); });
    const Handle_Z loaded = classes->NewNamedObject(kMeshKey, NameKeyOf("Loaded"));
    classes->LoadedObjects().Add(loaded);
    classes->NewObject(kSpecialKey, 0);
    classes->SetBigFileRead(true);

    classes->ReleaseAll();
    EXPECT_EQ(classes->Resolve(loaded), nullptr);
    EXPECT_EQ(classes->LoadedObjects().GetCount(), 0u);
    EXPECT_EQ(classes->GetPendingDeletionCount(), 0u);
    EXPECT_EQ(classes.LiveCount(), 1u);
    EXPECT_NE(classes->Resolve(held), nullptr);
}

TEST(ClassManagerLifetime, DestructorDestroysWhatIsStillLive)
{
    int destroyed = 0;
    // The destructor writes through the pointer, so each object must be given its counter before
    // it dies.
    struct Counted : BaseObject_Z {
        int* counter = nullptr;
        ~Counted() override { ++*counter; }
    };
    {
        // The inner block ends the manager's life before the count is checked, while the counter
        // itself outlives it.
        ClassManager_Z classes;
        classes.Init();
        classes.RegisterClass(nullptr, "Counted", &Construct<Counted>);
        for (int i = 0; i < 3; ++i) {
            const Handle_Z handle = classes.NewObject(NameKeyOf("Counted"), 0);
            static_cast<Counted*>(classes.Resolve(handle))->counter = &destroyed;
        }
    }
    EXPECT_EQ(destroyed, 3);
}

TEST(ClassManagerUpdate, ServesTheResourceRefreshRequest)
{
    TestClassManager classes;
    int refreshes = 0;
    bool updatingSeen = false;
    classes->SetResourceRefresh([&] {
        ++refreshes;
        // Sampled inside the callback because both flags are up only while the refresh runs; after
        // Update they are down and the request is back to 0.
        updatingSeen = gData.updatingResources && classes->IsLoading();
    });
    gData.resourceRefreshRequest = 1;
    classes->Update(0.02f);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(updatingSeen);
    EXPECT_EQ(gData.resourceRefreshRequest, 0);
    EXPECT_EQ(gData.updatingResources, 0);
    EXPECT_FALSE(classes->IsLoading());
}

} // namespace

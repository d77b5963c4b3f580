/*
 * Checks the material library, which holds groups of material keys and finds a material by key in
 * one group or in all of them. Load reads the groups from a payload, LinkHandles then turns the
 * stored keys into handles, and the searches rely on the keys of a group being in ascending
 * unsigned order. The library also keeps its materials alive during a handle check.
 */
#include "engine/world/MaterialObj_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "tests/engine/world/MaterialFixture.h"
#include "tools/payloads/MaterialPayload.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds a payload through the writer, which sorts the keys of each group, so callers may list
// them in any order.
std::vector<uint8_t> LibraryBytes(const std::vector<MaterialGroupContent>& groups)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteMaterialLibraryPayload(w, groups);
    return bytes;
}

} // namespace

TEST_F(MaterialTest, LibraryGroupsAreSearchedByUnsignedKey)
{
    // The keys lie on both sides of the sign bit. As signed numbers 0x80000000 would come before
    // 1, as unsigned ones after 0x7FFFFFFF, so a signed comparison would miss some of them.
    const std::vector<NameKey_Z> keys = {0xFFFFFFF0u, 0x00000001u, 0x80000000u, 0x7FFFFFFFu, 0x80000001u};
    for (NameKey_Z key : keys)
        MakeMaterial(key);
    MakeMaterial(0x12345678u);
    const std::vector<uint8_t> bytes = LibraryBytes({{7, keys}, {9, {0x12345678u}}});

    MaterialObj_Z& library = Make<MaterialObj_Z>("MaterialObj_Z", 50);
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(library.Load(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    library.LinkHandles();
    for (NameKey_Z key : keys) {
        SCOPED_TRACE(key);
        const BaseObject_Z* found = library.Find(key).Get();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->GetNameKey(), key);
        EXPECT_FALSE(library.FindInGroups(7, key).IsNull());
        // The same key is looked for under the other group's number, which shows that the search
        // is confined to the group asked for.
        EXPECT_TRUE(library.FindInGroups(9, key).IsNull());
    }
    EXPECT_FALSE(library.FindInGroups(9, 0x12345678u).IsNull());
    EXPECT_TRUE(library.Find(0x55555555u).IsNull());
}

TEST_F(MaterialTest, AGroupOutOfUnsignedOrderMissesKeys)
{
    // Written as stored, without the writer's sorting: signed order puts 0x80000000 first.
    MakeMaterial(0x80000000u);
    MakeMaterial(0x00000001u);
    MakeMaterial(0x00000002u);
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    // The words are one group, group key 0, three entries, then the keys themselves.
    for (uint32_t word : {1u, 0u, 3u, 0x80000000u, 0x00000001u, 0x00000002u})
        w.WriteU32(word);
    MaterialObj_Z& library = Make<MaterialObj_Z>("MaterialObj_Z", 50);
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(library.Load(reader));
    library.LinkHandles();
    // The material exists and is listed, but a search that halves the range meets 1 in the middle,
    // goes on to the right and does not return to the first entry.
    EXPECT_TRUE(library.Find(0x80000000u).IsNull());
}

TEST_F(MaterialTest, ALibraryRefusesCountsPastItsPayload)
{
    const std::vector<uint8_t> good = LibraryBytes({{7, {1, 2, 3}}, {8, {4}}});
    MaterialObj_Z& library = Make<MaterialObj_Z>("MaterialObj_Z", 50);
    ByteReader reader(good.data(), good.size());
    ASSERT_TRUE(library.Load(reader));
    // Cuts at each length from 0 to one byte short, so the payload ends once inside every field.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        ByteReader shortReader(good.data(), cut);
        ASSERT_FALSE(library.Load(shortReader)) << cut;
    }
    std::vector<uint8_t> huge = good;
    // Byte 8 lies in the first group's entry count, after the number of groups and the group's
    // key. The raised count asks for far more keys than the payload holds.
    huge[8] = 0xFF;
    ByteReader hugeReader(huge.data(), huge.size());
    EXPECT_FALSE(library.Load(hugeReader));
    // The refused loads leave the groups of the successful one in place.
    ASSERT_EQ(library.GetGroups().GetCount(), 2u);
    EXPECT_EQ(library.GetGroups()[0].count, 3u);
}

TEST_F(MaterialTest, ALibraryMarksItsMaterials)
{
    const Handle_Z kept = MakeMaterial(1).GetHandle();
    const Handle_Z orphan = MakeMaterial(2).GetHandle();
    const std::vector<uint8_t> bytes = LibraryBytes({{7, {1}}});
    MaterialObj_Z& library = Make<MaterialObj_Z>("MaterialObj_Z", 50);
    ByteReader reader(bytes.data(), bytes.size());
    ASSERT_TRUE(library.Load(reader));
    // Linking comes before the check, since the library can pass marks on only to materials it has
    // handles for.
    library.LinkHandles();
    const Handle_Z libraryHandle = library.GetHandle();
    // Only the library is marked here; material 1 survives through it, while material 2, in no
    // group, is deleted.
    classes->SetMarker(HandleCheckStage::Material,
                       [libraryHandle](HandleManager_Z& h) { h.MarkObjectOfHandle(libraryHandle); });
    classes->CheckHandles();
    classes->SetMarker(HandleCheckStage::Material, {});
    EXPECT_NE(classes->Resolve(kept), nullptr);
    EXPECT_EQ(classes->Resolve(orphan), nullptr);
}

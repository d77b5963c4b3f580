/*
 * Checks the table of vertex element lists and the registry that turns those lists into device
 * declarations. The first tests look at the lists as plain data: their end marker, names, offsets
 * and strides. The rest use a renderer on a recording device, where creation calls can be counted
 * or made to fail. The registry tells lists apart by their address, not by name or content, and
 * that is why two equal lists must stay separate. Creating the renderer already declares lists, so
 * the registry tests release the shader objects first to begin with an empty registry.
 */
#include "platform/device/VertexFormats.h"
#include "tests/platform/device/NullDeviceRendererTest.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// Searches the elements without the end marker, so the marker's own stream and offset cannot
// match.
bool HasElementAt(std::span<const VertexElement9> list, uint16_t stream, uint16_t offset)
{
    const auto elements = VertexDeclElements(list);
    return std::any_of(elements.begin(), elements.end(),
                       [&](const VertexElement9& e) { return e.stream == stream && e.offset == offset; });
}

} // namespace

TEST(VertexFormats, ThirtyTwoNamedListsEachEndedByTheMarker)
{
    const auto formats = AllVertexFormats();
    ASSERT_EQ(formats.size(), 32u);
    std::set<std::string> names;
    // Collects the start address of each list, which shows that no two names share a list, even
    // where the contents are equal.
    std::set<const VertexElement9*> lists;
    for (const NamedVertexFormat& f : formats) {
        names.insert(f.name);
        const auto list = f.elements();
        lists.insert(list.data());
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.back(), kVertexDeclEnd) << f.name;
        // The elements in front of the marker plus the marker make up the whole list, so no marker
        // stands earlier and cuts a declaration short.
        EXPECT_EQ(VertexDeclElements(list).size() + 1, list.size()) << f.name;
        for (const VertexElement9& e : VertexDeclElements(list))
            EXPECT_EQ(e.method, 0) << f.name;
    }
    EXPECT_EQ(names.size(), 32u);
    EXPECT_EQ(lists.size(), 32u);
    // The first position in the table is fixed, and a test below relies on the order as well when
    // it picks an entry by index.
    EXPECT_EQ(formats[0].elements().data(), VertexND_Z::GetDecl().data());
    EXPECT_STREQ(formats[0].name, "VertexND_Z::GetDecl()");
}

TEST(VertexFormats, VariantsOfOneVertexDifferWhereTheirPassesNeed)
{
    // The shadow list leaves out the element at offset 12 but keeps the stride, so both lists can
    // step through the same vertex data.
    EXPECT_EQ(VertexDeclStreamBytes(VertexND_Z::GetShadowDecl(), 0), VertexDeclStreamBytes(VertexND_Z::GetDecl(), 0));
    EXPECT_TRUE(HasElementAt(VertexND_Z::GetDecl(), 0, 12));
    EXPECT_FALSE(HasElementAt(VertexND_Z::GetShadowDecl(), 0, 12));
    EXPECT_FALSE(HasElementAt(VertexND_Z::GetMorphDecl(), 0, 12));
    // The morph list takes additional data from a second stream of 12 bytes per vertex.
    EXPECT_EQ(VertexDeclStreamBytes(VertexND_Z::GetMorphDecl(), 1), 12u);
    // The two water lists have equal contents, yet are two lists.
    EXPECT_TRUE(std::ranges::equal(VertexND_Z::GetWaterDecl(), VertexGouraud_Z::GetWaterDecl()));
    EXPECT_NE(VertexND_Z::GetWaterDecl().data(), VertexGouraud_Z::GetWaterDecl().data());
    // The full list has an element at offset 36 that the water list does without.
    EXPECT_TRUE(HasElementAt(VertexGouraud_Z::GetDecl(), 0, 36));
    EXPECT_FALSE(HasElementAt(VertexGouraud_Z::GetWaterDecl(), 0, 36));
    // The skins' morph lists pack texture coordinates and blend indices tighter.
    EXPECT_EQ(VertexDeclElements(Vertex1Blend_Z::GetMorphDecl())[3].type, VertexDeclType::Short2N);
    // The same element, index 3, is Float2 here but Short2N in the morph list, that is 8 bytes
    // against 4.
    EXPECT_EQ(VertexDeclElements(Vertex1Blend_Z::GetDecl())[3].type, VertexDeclType::Float2);
    EXPECT_EQ(VertexDeclElements(Vertex4Blend_Z::GetMorphDecl())[4].type, VertexDeclType::UByte4);
    // With four blends the morph data is spread over streams 1 to 4, each with a stride of 12
    // bytes.
    for (uint16_t stream = 1; stream <= 4; ++stream)
        EXPECT_EQ(VertexDeclStreamBytes(Vertex4Blend_Z::GetMorphDecl(), stream), 12u);
}

using VertexDeclarations = NullDeviceRendererTest;

TEST_F(VertexDeclarations, OneEntryPerListKeepingTheFirstName)
{
    ASSERT_TRUE(Create());
    renderer->ReleaseShaderObjects();   // the variant table declared every list at creation
    VertexDeclRegistry::Entry* first = renderer->DeclareVertexDecl(VertexND_Z::GetDecl(), "VertexND_Z::GetDecl()");
    // The second name is ignored: the list's address finds the existing entry, which keeps the
    // name it was first declared with.
    VertexDeclRegistry::Entry* again = renderer->DeclareVertexDecl(VertexND_Z::GetDecl(), "another name");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_STREQ(first->name, "VertexND_Z::GetDecl()");
    EXPECT_NE(renderer->DeclareVertexDecl(VertexND_Z::GetWaterDecl(), "VertexND_Z::GetWaterDecl()"),
              renderer->DeclareVertexDecl(VertexGouraud_Z::GetWaterDecl(), "VertexGouraud_Z::GetWaterDecl()"));
    // One entry for the normal list and one for each of the two water lists. Matching by content
    // would give 2.
    EXPECT_EQ(renderer->GetVertexDecls().Count(), 3u);
}

TEST_F(VertexDeclarations, EveryListBecomesADeviceDeclarationAndCloseReleasesThem)
{
    ASSERT_TRUE(Create());
    renderer->ReleaseShaderObjects();
    // The recorder still holds the creation calls made while the renderer was set up. Counting
    // them first lets the check below expect exactly 32 more.
    const size_t madeByTable = LinesStarting("CreateVertexDecl #").size();
    for (const NamedVertexFormat& f : AllVertexFormats()) {
        VertexDeclRegistry::Entry* entry = renderer->DeclareVertexDecl(f.elements(), f.name);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->declaration, nullptr) << f.name;
        // The device gets the elements without the end marker.
        EXPECT_EQ(entry->declaration->Elements().size(), VertexDeclElements(f.elements()).size()) << f.name;
    }
    EXPECT_EQ(renderer->GetVertexDecls().Count(), 32u);
    EXPECT_EQ(LinesStarting("CreateVertexDecl #").size(), madeByTable + 32);
    // The registry was emptied and then filled in table order, so index 2 is the third list. Its
    // element 5 reads from stream 1 as the position with usage index 4.
    const host::GfxVertexElement& water = renderer->GetVertexDecls().At(2).declaration->Elements()[5];
    EXPECT_EQ(water.stream, 1);
    EXPECT_EQ(water.usage, host::GfxDeclUsage::Position);
    EXPECT_EQ(water.usageIndex, 4);
    EXPECT_EQ(water.type, host::GfxDeclType::Float4);
    // Closing empties the registry, so entry pointers taken before this call must not be used
    // after it.
    renderer->Close();
    EXPECT_EQ(renderer->GetVertexDecls().Count(), 0u);
}

TEST_F(VertexDeclarations, ARefusedDeclarationLeavesAnEntryWithoutOne)
{
    ASSERT_TRUE(Create());
    renderer->ReleaseShaderObjects();
    // The release above matters here. If the list were still registered, no creation call would be
    // made and nothing could fail.
    recorder.FailCall("CreateVertexDecl", host::GfxResult::OutOfMemory);
    VertexDeclRegistry::Entry* entry = renderer->DeclareVertexDecl(Vertex2D_Z::GetDecl(), "Vertex2D_Z::GetDecl()");
    // A failed creation still returns an entry, so a caller has to test the entry's declaration
    // and not just the entry pointer. Declaring the list again gives the same entry and does not
    // add another.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->declaration, nullptr);
    EXPECT_EQ(renderer->DeclareVertexDecl(Vertex2D_Z::GetDecl(), "again"), entry);
}

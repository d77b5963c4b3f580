/*
 * Checks how SplineGraph_Z loads its binary form and gives its contents up again.
 * SplineGraphPayload writes a byte stream by hand, LoadSplineGraph feeds all or part of it to
 * Load, and the tests then look at the words and the two text lists.
 */
#include "engine/geometry/SplineGraph_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty spline with stored values 1..4, the words, then the two text lists.
std::vector<uint8_t> SplineGraphPayload(const std::vector<uint32_t>& words, const std::vector<std::string>& first,
                                        const std::vector<std::string>& second)
{
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    // Zero points and zero segments, so no spline records come before the stored values.
    out.WriteU32(0);
    out.WriteU32(0);
    for (uint32_t v = 1; v <= 4; ++v)
        out.WriteU32(v);
    // The spline's total length, the last field before the graph's own data.
    out.WriteF32(0.0f);
    out.WriteU32(static_cast<uint32_t>(words.size()));
    for (uint32_t w : words)
        out.WriteU32(w);
    // A list is its count, then for a text its byte length and its characters without a
    // terminator.
    for (const auto* list : {&first, &second}) {
        out.WriteU32(static_cast<uint32_t>(list->size()));
        for (const std::string& text : *list) {
            out.WriteU32(static_cast<uint32_t>(text.size()));
            out.WriteBytes(text.data(), text.size());
        }
    }
    return bytes;
}

// A size below the buffer's imitates a cut-off stream. The position check also makes a load that
// leaves bytes unread count as a failure.
bool LoadSplineGraph(SplineGraph_Z& graph, const std::vector<uint8_t>& bytes, size_t size)
{
    ByteReader reader(bytes.data(), size);
    return graph.Load(reader) && reader.Position() == size;
}

} // namespace

TEST(SplineGraph, ReadsItsWordsAndConvertsItsTexts)
{
    SplineGraph_Z graph;
    const std::vector<uint8_t> bytes = SplineGraphPayload({7, 9}, {"a;b[c]", ""}, {"x"});
    ASSERT_TRUE(LoadSplineGraph(graph, bytes, bytes.size()));
    EXPECT_EQ(graph.storedValues[3], 4u);
    ASSERT_EQ(graph.words.GetCount(), 2u);
    EXPECT_EQ(graph.words[1], 9u);
    ASSERT_EQ(graph.texts[0].GetCount(), 2u);
    const SplineGraphText& t = graph.texts[0][0];
    EXPECT_EQ(t.length, 5u);
    // The semicolon becomes "\n\r" and the brackets vanish, so six stored characters turn into
    // five. Comparing six takes in the terminating zero.
    EXPECT_EQ(std::string(t.text, 6), std::string("a\n\rbc\0", 6));
    EXPECT_EQ(graph.texts[0][1].length, 0u);
    EXPECT_EQ(graph.texts[1][0].text[0], 'x');

    // A second load with shorter lists frees what it drops.
    const std::vector<uint8_t> shorter = SplineGraphPayload({}, {"q"}, {});
    ASSERT_TRUE(LoadSplineGraph(graph, shorter, shorter.size()));
    EXPECT_EQ(graph.texts[0].GetCount(), 1u);
    EXPECT_EQ(graph.texts[1].GetCount(), 0u);
}

TEST(SplineGraph, AShortPayloadChangesNothingAndMinimizeFreesEveryText)
{
    SplineGraph_Z graph;
    const std::vector<uint8_t> bytes = SplineGraphPayload({5}, {"one", "two"}, {"three"});
    // Tries each proper prefix of the 67-byte payload, so the read breaks off once inside or
    // before each field.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(LoadSplineGraph(graph, bytes, cut)) << cut;
        EXPECT_EQ(graph.words.GetCount(), 0u);
        // The payload holds 1 here, so a zero shows that even the spline's fields, which are read
        // first, are not kept from a load that fails later.
        EXPECT_EQ(graph.storedValues[0], 0u);
    }
    ASSERT_TRUE(LoadSplineGraph(graph, bytes, bytes.size()));
    graph.Minimize();
    EXPECT_EQ(graph.words.GetCount(), 0u);
    EXPECT_EQ(graph.texts[0].GetCount(), 0u);
    EXPECT_EQ(graph.texts[1].GetCount(), 0u);
}

#include "engine/world/Graph_Z.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<Graph_Z*> Walk()
{
    std::vector<Graph_Z*> graphs;
    for (Graph_Z* g = Graph_Z::GetList().first; g != nullptr; g = g->GetNext())
        graphs.push_back(g);
    return graphs;
}

} // namespace

TEST(GraphList, DestroyingTheMiddleGraphKeepsTheListLinked)
{
    auto a = std::make_unique<Graph_Z>();
    auto b = std::make_unique<Graph_Z>();
    auto c = std::make_unique<Graph_Z>();
    EXPECT_EQ(Walk(), (std::vector<Graph_Z*>{a.get(), b.get(), c.get()}));
    EXPECT_EQ(a->type, 17);
    Graph_Z::GetList().cursor = b.get();
    b.reset();
    EXPECT_EQ(Walk(), (std::vector<Graph_Z*>{a.get(), c.get()}));
    EXPECT_EQ(c->GetPrevious(), a.get());
    EXPECT_EQ(Graph_Z::GetList().cursor, c.get());
    a.reset();
    EXPECT_EQ(Graph_Z::GetList().first, c.get());
    EXPECT_EQ(c->GetPrevious(), nullptr);
    c.reset();
    EXPECT_EQ(Graph_Z::GetList().first, nullptr);
    EXPECT_EQ(Graph_Z::GetList().last, nullptr);
}

TEST(GraphList, MinimizeLeavesOneEmptyLevelAndMovesTheGraphLast)
{
    auto a = std::make_unique<Graph_Z>();
    auto b = std::make_unique<Graph_Z>();
    a->SetLevelCount(3);
    a->GetLevel(2).AllocateRecords(5);
    a->Minimize();
    EXPECT_EQ(a->GetLevelCount(), 1);
    EXPECT_EQ(a->GetLevel(0).GetRecordCount(), 0u);
    EXPECT_EQ(Walk(), (std::vector<Graph_Z*>{b.get(), a.get()}));
    EXPECT_EQ(Graph_Z::GetList().last, a.get());
    EXPECT_EQ(b->GetNext(), a.get());
}

TEST(GraphList, ResetFlagsRestoresTheInitialFlagsOfEveryLevel)
{
    Graph_Z graph;
    graph.SetLevelCount(2);
    for (int32_t l = 0; l < 2; ++l) {
        GraphLevel_Z& level = graph.GetLevel(l);
        level.AllocateRecords(3);
        level.word = 9;
        level.byte = 1;
        for (uint32_t i = 0; i < 3; ++i) {
            level.SetInitialFlags(i, 0x100u * i + static_cast<uint32_t>(l));
            level.SetCurrentFlags(i, 0xDEADBEEF);
        }
    }
    graph.ResetFlags();
    for (int32_t l = 0; l < 2; ++l) {
        GraphLevel_Z& level = graph.GetLevel(l);
        EXPECT_EQ(level.word, 0u);
        EXPECT_EQ(level.byte, 0);
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(level.GetCurrentFlags(i), 0x100u * i + static_cast<uint32_t>(l));
    }
    uint8_t* record = graph.GetLevel(0).GetRecord(1);
    const float y = 2.5f;
    std::memcpy(record + GraphLevel_Z::kPositionAt + 4, &y, 4);
    EXPECT_FLOAT_EQ(graph.GetLevel(0).GetPosition(1).y, 2.5f);
}

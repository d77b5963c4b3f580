/*
 * Checks a small animated water grid: ComputeGrid calculates heights and normals from time, and
 * Update writes them into one of two vertex buffers, switching buffers once per frame. The fixture
 * installs a null renderer in the global slot, so buffer contents and counts can be read back
 * without a display.
 */
#include "engine/scene/WaterHeightMap_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "engine/scene/Material_Z.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

/// Sets a global for the test and puts its value back afterwards.
template <class T>
class ScopedValue {
public:
    // saved is initialised before the body assigns, so it holds the old value. The body's slot is
    // the parameter, which refers to the same global.
    ScopedValue(T& slot, T value) : slot(slot), saved(slot) { slot = value; }
    ~ScopedValue() { slot = saved; }

private:
    T& slot;
    T saved;
};

class WaterMapTest : public ::testing::Test {
protected:
    WaterMapTest()
    {
        renderer.Init(640, 480);
        // Three different values, so that a mix-up of the factors would show: Update passes
        // totalTime * factor4 as time, factor3 as amplitude and param84 as the third argument.
        material.factor3 = 0.5f;
        material.factor4 = 2.0f;
        material.param84 = 1.0f;
    }
    ~WaterMapTest() override { renderer.Close(); }

    std::vector<WaterMapVertex> Contents(int index)
    {
        std::vector<WaterMapVertex> out(WaterHeightMap_Z::kVertices);
        VertexBuffer_Z* buffer = map->GetBuffer(index);
        const void* bytes = buffer->Lock(0, WaterHeightMap_Z::kBufferBytes, 0);
        std::memcpy(out.data(), bytes, WaterHeightMap_Z::kBufferBytes);
        buffer->Unlock();
        return out;
    }

    NullRenderer_Z renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    Material_Z material;
    // Declared after rendererSlot because the map creates its buffers on construction and needs
    // the global renderer in place by then.
    std::unique_ptr<WaterHeightMap_Z> map = std::make_unique<WaterHeightMap_Z>();
};

} // namespace

TEST(WaterGrid, IsPeriodicWithUnitNormalsAndFollowsTheWaves)
{
    WaterMapVertex grid[WaterHeightMap_Z::kVertices];
    WaterHeightMap_Z::ComputeGrid(0.7f, 2.0f, 0.5f, grid);
    constexpr int n = WaterHeightMap_Z::kGrid;
    for (int k = 0; k < n; ++k) {
        // Column 8 repeats column 0 and row 8 repeats row 0, bit for bit, so neighbouring copies
        // of the grid join without a seam.
        EXPECT_EQ(std::memcmp(&grid[k * n + 8], &grid[k * n], sizeof(WaterMapVertex)), 0) << "row " << k;
        EXPECT_EQ(std::memcmp(&grid[8 * n + k], &grid[k], sizeof(WaterMapVertex)), 0) << "column " << k;
    }
    for (const WaterMapVertex& v : grid)
        EXPECT_NEAR(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2], 1.0f, 1e-5f);
    // Row 0, column 0 at t = 0.7: a = b = 0.
    const float d = (std::sin(0.7f) + 1.0f) / 2.0f;
    // The wave sum at t = 0.7: -0.129 + 0.193 + 0.169 - 0.148 ≈ 0.086, which the amplitude 2 turns
    // into a height of about 0.171.
    const float w = 0.2f * std::sin(-0.7f) + 0.3f * std::sin(0.7f) + 0.25f * d * d + 0.15f * std::sin(-1.4f);
    EXPECT_NEAR(grid[0].height, 2.0f * w, 1e-5f);
    // A flat amplitude gives flat, upright water.
    WaterHeightMap_Z::ComputeGrid(0.7f, 0.0f, 0.5f, grid);
    EXPECT_EQ(grid[40].height, 0.0f);
    EXPECT_EQ(grid[40].normal[1], 1.0f);
}

TEST_F(WaterMapTest, UpdatesAlternateBuffersFrameByFrameAndOnlyOnceAFrame)
{
    ASSERT_NE(map->GetBuffer(0), nullptr);
    ASSERT_NE(map->GetBuffer(1), nullptr);
    EXPECT_EQ(renderer.GetVertexBufferCount(), 2u);
    ScopedValue frame{gData.frameCounter, 10u};
    ScopedValue time{gData.totalTime, 1.5f};
    map->Update(material);
    // The index starts at 0 and is switched by the update, so the first write goes to buffer 1.
    EXPECT_EQ(map->GetCurrentIndex(), 1);
    WaterMapVertex expected[WaterHeightMap_Z::kVertices];
    WaterHeightMap_Z::ComputeGrid(1.5f * 2.0f, 0.5f, 1.0f, expected);
    const std::vector<WaterMapVertex> written = Contents(1);
    EXPECT_EQ(std::memcmp(written.data(), expected, sizeof expected), 0);

    // The time changes but the frame counter does not, so any rewrite would show in the contents.
    gData.totalTime = 2.0f;
    map->Update(material);
    EXPECT_EQ(map->GetCurrentIndex(), 1) << "a second update in the frame writes nothing";
    EXPECT_EQ(std::memcmp(Contents(1).data(), expected, sizeof expected), 0);

    // A new frame switches back to buffer 0 and writes it with the later time, hence different
    // contents.
    gData.frameCounter = 11;
    map->Update(material);
    EXPECT_EQ(map->GetCurrentIndex(), 0);
    EXPECT_NE(std::memcmp(Contents(0).data(), expected, sizeof expected), 0);
}

TEST_F(WaterMapTest, ReleaseGivesBothBuffersBack)
{
    map->Release();
    EXPECT_EQ(map->GetBuffer(0), nullptr);
    EXPECT_EQ(map->GetBuffer(1), nullptr);
    EXPECT_EQ(renderer.GetVertexBufferCount(), 0u);
    // An update after Release must cope with missing buffers and does not create new ones.
    map->Update(material);
    EXPECT_EQ(map->GetCurrentBuffer(), nullptr);
}

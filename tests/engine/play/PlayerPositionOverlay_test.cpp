#include "engine/play/PlayerPositionOverlay.h"

#include "tests/engine/play/GameFixture.h"

#include <string>
#include <vector>

namespace {

/// Writes down every string with its place.
class TextRecorder : public Renderer_Z {
public:
    void DrawString(const Vec2f& position, const char* text, const Float4& colour, float, float scale, int32_t) override
    {
        lines.push_back(std::to_string(static_cast<int>(position.x)) + "," + std::to_string(static_cast<int>(position.y)) +
                        " " + text);
        EXPECT_FLOAT_EQ(scale, 1.5f);
        EXPECT_FLOAT_EQ(colour.w, 1.0f);
    }
    std::vector<std::string> lines;
};

class OverlayTest : public GameFixture {
protected:
    OverlayTest() : games(std::make_unique<GameManager_Z>()) {}
    ~OverlayTest() override { games.reset(); }

    std::unique_ptr<GameManager_Z> games;
    ScopedSlot<GameManager_Z> gamesSlot{gData.gameManager, games.get()};
};

} // namespace

TEST_F(OverlayTest, ListsThePlayersOfEachViewportOneUnderTheOther)
{
    const int32_t index = games->AddGame(MakeWorld("W"), "W", 3, false, NameKeyOf("CameraAgent_Z"));
    Game_Z* game = games->GetGame(index);
    ASSERT_NE(game, nullptr);
    for (int32_t number = 1; number <= 3; ++number)
        ASSERT_TRUE(game->AddPlayer(number, 0, 1));
    Get<LodAgent_Z>(game->GetPlayer(0))->SetViewIndex(1);
    Get<LodAgent_Z>(game->GetPlayer(1))->SetViewIndex(7);     // outside 0 to 3: viewport 0
    Get<LodAgent_Z>(game->GetPlayer(2))->SetViewIndex(1);

    TextRecorder recorder;
    recorder.Init(640, 480);
    recorder.SetSplitType(2);
    Viewport_Z& second = recorder.GetViewport(1);
    Node_Z& cameraNode = MakeNode("OverlayCamera");
    auto* camera = Get<Camera_Z>(classes->NewNamedObject(NameKeyOf("Camera_Z"), NameKeyOf("OverlayCamera")));
    camera->SetNear(0.5f);
    camera->SetFarAndLimit(30.0f);
    cameraNode.SetObject(camera);
    second.camera = cameraNode.GetHandle();
    PlayerPositionOverlay::Draw(recorder, *games);
    const std::string x1 = std::to_string(second.x + 80);
    const std::string y1 = std::to_string(second.y + 20);
    const std::string y1cam = std::to_string(second.y + 36);
    const std::string y2 = std::to_string(second.y + 40);
    const std::string x0 = std::to_string(recorder.GetViewport(0).x + 80);
    ASSERT_EQ(recorder.lines.size(), 6u);
    EXPECT_EQ(recorder.lines[0], x1 + "," + y1 + " (0.00,0.00,0.00)");
    EXPECT_EQ(recorder.lines[1], x1 + "," + y1cam + " Cam (N=0.50,F=30.00)");
    EXPECT_EQ(recorder.lines[2], x0 + "," + std::to_string(recorder.GetViewport(0).y + 20) + " (0.00,0.00,0.00)");
    EXPECT_EQ(recorder.lines[4], x1 + "," + y2 + " (0.00,0.00,0.00)");
}

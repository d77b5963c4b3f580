#include "tools/player/CreatureRun.h"
#include "tools/player/CreatureScene.h"
#include "tools/player/PlayerTool.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::vector<std::string>> CsvRows(const std::string& csv)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

TEST(CreatureSceneText, RefusesUnknownWordsAndTimedLinesNamingNoCreature)
{
    struct Case {
        const char* text;
        const char* word;
    };
    const Case cases[] = {
        {"creature A 0 0 0\nat 1 B direction 1 0 0\n", "\"B\""},
        {"creature A 0 0 0\nat 1 A action 20 down 1\n", "\"20\""},
        {"creature A 0 0 0\nat 1 A action 2 sideways 1\n", "\"action\""},
        {"ledge 0 0 0 1 -1 1\n", "\"ledge\""},
        {"frame 0 10\n", "\"frame\""},
        {"jump 1\n", "\"jump\""},
    };
    for (const Case& c : cases) {
        CreatureScene scene;
        scene.frameCount = 3;
        std::string error;
        EXPECT_FALSE(CreatureScene::Parse(c.text, scene, error)) << c.text;
        EXPECT_NE(error.find(c.word), std::string::npos) << error;
        EXPECT_EQ(error.rfind(">? line 2", 0) == 0, c.text[0] == 'c') << error;
        EXPECT_EQ(scene.frameCount, 3) << "left as it was";
    }
}

TEST(CreatureSceneRun, ACreatureWalksAlongItsDirectionPressesAnActionAndMeetsTheInnerVolume)
{
    CreatureScene scene;
    std::string error;
    ASSERT_TRUE(CreatureScene::Parse("frame 0.02 50\n"
                                     "volume OUTER 0 0 0 20\nvolume INNER 0 0 0 4\n"
                                     "creature A 0 0 0\ncreature B 12 0 0\n"
                                     "at 0.1 A direction 1 0 0\n"
                                     "at 0.2 A action 2 down 1\nat 0.3 A action 2 up 0\n"
                                     "at 0.5 B place 0 0 5 90\n",
                                     scene, error))
        << error;
    const auto rows = CsvRows(RunCreatureScene(scene));
    ASSERT_EQ(rows.size(), 1u + 2u * 50u);
    ASSERT_EQ(rows[0][0], "frame");
    const auto& lastA = rows[rows.size() - 2];
    const auto& lastB = rows.back();
    EXPECT_EQ(lastA[2], "A");
    EXPECT_NEAR(std::stof(lastA[3]), 0.9f, 0.1f) << "about 1 unit in 0.9 s at 1 unit/s";
    EXPECT_NEAR(std::stof(lastA[6]), 1.0f, 1e-3f) << "facing +x";
    EXPECT_EQ(lastA[14], "3") << "slot 2 pressed starts action 3";
    EXPECT_EQ(lastA[19], "INNER") << "the smaller of the nested volumes";
    EXPECT_EQ(rows[1][16], "2") << "the level starts at 2 within 10 of the origin";
    EXPECT_EQ(rows[2][16], "0") << "B, 12 units away";
    EXPECT_NEAR(std::stof(lastB[5]), 5.0f, 1e-3f) << "B was placed";
    int pressedRows = 0;
    for (size_t i = 1; i < rows.size(); ++i)
        pressedRows += rows[i][20] == "4" ? 1 : 0;
    EXPECT_EQ(pressedRows, 1) << "the press edge lasts one frame";
}

TEST(PlayerToolCommand, AnswersItsUsageAndRefusesAMissingScene)
{
    std::string out;
    std::string err;
    EXPECT_EQ(RunPlayerTool({"--help"}, out, err), 0);
    EXPECT_NE(out.find("playertool creature SCENE"), std::string::npos);
    out.clear();
    EXPECT_EQ(RunPlayerTool({"creature", "/nonexistent/scene.txt"}, out, err), 1);
    EXPECT_NE(err.find(">? playertool: cannot read"), std::string::npos);
}

} // namespace

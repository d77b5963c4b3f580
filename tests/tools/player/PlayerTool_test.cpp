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

TEST(CreatureSceneRun, CreatureAgentsFindTheirRowAndTraceFootstepsSoundsAndMessages)
{
    CreatureScene scene;
    std::string error;
    ASSERT_TRUE(CreatureScene::Parse("frame 0.05 12\nfloor 0 50 3\n"
                                     "PutParameter 3500 MOUSE\nPutParameter 3603 9.81\n"
                                     "agent M MOUSE 0 0 0\nagent F FOX 40 0 0\ncreature C 3 0 3\n"
                                     "at 0.1 M direction 1 0 0\nat 0.1 F direction 1 0 0\n"
                                     "at 0.2 M message 196 4\nat 0.3 M message 123 0\nat 0.35 M message 123 0\n"
                                     "at 0.4 M direction 0 0 0\n",
                                     scene, error))
        << error;
    const auto rows = CsvRows(RunCreatureScene(scene));
    ASSERT_EQ(rows.size(), 1u + 3u * 12u);
    ASSERT_EQ(rows[0][22], "row");
    EXPECT_EQ(rows[1][22], "3500") << "M's model is named on row 3500";
    EXPECT_EQ(rows[2][22], "3000") << "F's model is in no row";
    EXPECT_EQ(rows[3][22], "-1") << "a plain creature has none";
    std::vector<std::string> eventsOfM;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i][2] == "F") {
            EXPECT_LT(rows[i].size(), 24u) << "40 units from the player F starts no effect";
        }
        if (rows[i][2] == "M" && rows[i].size() > 23)
            eventsOfM.push_back(rows[i][0] + " " + rows[i][23]);
    }
    const std::vector<std::string> expected = {
        "3 start:FX_RunGrass start:FX_RunEarth start:FX_RunEarthMouse",
        "5 message:196",
        "7 sound:0 message:123",
        "9 stop:FX_RunGrass stop:FX_RunEarth stop:FX_RunEarthMouse",
    };
    EXPECT_EQ(eventsOfM, expected) << "a second 123 plays nothing; standing still stops the effects";
    EXPECT_EQ(rows[rows.size() - 3][14], "4") << "message 196 set the action state";
}

TEST(CreatureSceneText, RefusesBadAgentParameterAndMessageLines)
{
    for (const char* text : {"agent A MOUSE 0 0\n", "PutParameter 8192 1\n", "PutParameter -1 1\n",
                             "PutParameter 2.5 1\n", "floor 0 10 16\n", "creature A 0 0 0\nat 0 A message 1024 0\n",
                             "creature A 0 0 0\nat 0 A message 3.5 0\n"}) {
        CreatureScene scene;
        std::string error;
        EXPECT_FALSE(CreatureScene::Parse(text, scene, error)) << text;
    }
}

TEST(PlayerToolCommand, DurationAndLaunchAnswerTheirNumbers)
{
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* out;
    };
    const Case cases[] = {
        {{"duration", "1h2m3s"}, 0, "3723\n"},
        {{"duration", ""}, 0, "0\n"},
        {{"launch", "10", "0", "0", "0", "0", "0", "2"}, 0, "none\n"},
        {{"launch", "0", "5", "0", "0", "0", "0", "2"}, 0, "none\n"},
        {{"launch", "6", "0", "8", "0", "0", "0", "3"}, 0, "1.8000 31.7804 2.4000\n"},
        {{"launch", "6", "0", "8", "0", "0", "0", "0"}, 0, "none\n"},
        {{"launch", "6", "0", "8", "0", "x", "0", "3"}, 2, ""},
        {{"launch", "6", "0"}, 2, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        std::string err;
        EXPECT_EQ(RunPlayerTool(c.args, out, err), c.code) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(out, c.out) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(err.rfind(">?", 0) == 0, c.code != 0) << err;
    }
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

/*
 * Checks how the play queues choose what to play next and turn it into a console line. The plain
 * tests drive ranks, turns, results and names on local objects. The fixture tests launch through
 * the level module and read the outcome from the level agent's queued line, the screen fade and
 * the mission manager's launch mode. The game record holds one queue at a time, of either class.
 */
#include "game/level/IsToBePlayed.h"

#include "game/level/GameMgr_G.h"
#include "game/level/MissionManager_G.h"
#include "tests/support/LevelAgentFixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class PlayQueueTest : public LevelAgentFixture {
protected:
    PlayQueueTest()
    {
        // The order sets the level indices: MENU is 0 and ONE is 1, the index given to AddRace
        // below.
        Define({"AddLevel MENU WMENU 0 0", "AddLevel ONE WONE 0 0"});
        missions = Get<MissionManager_G>(module->GetGameManager(GameManagerSlot::Mission));
    }
    // The queue is reached through the module's game record, so it is cleared before the base
    // fixture's destructor runs.
    ~PlayQueueTest() override { module->GetGameMgr().ClearPlayQueue(); }

    // Returns the stored entry, so a caller can still set fields such as record. The names must
    // fit the entry's characters array.
    MultiGameEntry& AddEntry(std::vector<const char*> characters)
    {
        MultiGameEntry entry;
        std::snprintf(entry.levelName, sizeof(entry.levelName), "WONE");
        for (size_t i = 0; i < characters.size(); ++i)
            std::snprintf(entry.characters[i], sizeof(entry.characters[i]), "%s", characters[i]);
        module->MultiGames().push_back(entry);
        return module->MultiGames().back();
    }

    MissionManager_G* missions = nullptr;
};

} // namespace

TEST(PlayQueueRanks, EqualScoresShareARankAndTheNextLowerTakesTheNext)
{
    struct Case {
        std::vector<int32_t> scores;
        std::vector<int32_t> ranks;
    };
    // Ranks start at 0 and leave no gap after a tie: in the first row the two 50s share 0 and 40
    // takes 1, not 2. Answers keep the input's order.
    const Case cases[] = {
        {{50, 50, 40, 10}, {0, 0, 1, 2}},
        {{30, 30, 30}, {0, 0, 0}},
        {{10, 40, 50, 50}, {2, 1, 0, 0}},
        {{}, {}},
        {{-5}, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiGameToBePlayed::Ranks(c.scores), c.ranks);
}

TEST(PlayQueueChampionship, TwoPlayersOfTwoRacesEmptyAfterFourTurnsAtRoundTwo)
{
    RaceRecord first;
    RaceRecord second;
    ChampionshipToBePlayed queue;
    queue.SetPlayerCount(2);
    queue.AddRace(1, &first);
    queue.AddRace(2, &second);
    EXPECT_FALSE(queue.IsLastRace());
    // Turns go through the players before the races. Player 0 and then player 1 take the first
    // race; it leaves the queue and the round goes up when player 1 advances, so calls two and
    // four each remove a race.
    queue.Advance();
    EXPECT_TRUE(queue.IsLastRace());
    EXPECT_FALSE(queue.IsLastOfAll());
    queue.Advance();
    EXPECT_EQ(queue.RaceCount(), 1u);
    EXPECT_EQ(queue.GetRound(), 1);
    queue.Advance();
    EXPECT_TRUE(queue.IsLastOfAll());
    queue.Advance();
    EXPECT_EQ(queue.RaceCount(), 0u);
    EXPECT_EQ(queue.GetRound(), 2);
    EXPECT_EQ(queue.GetCurrentPlayer(), 0);
}

TEST(PlayQueueChampionship, ResultsAddUpPerPlayerFromUnsetAndResetToUnset)
{
    RaceRecord race;
    race.resultTime = 12.5f;
    ChampionshipToBePlayed queue;
    queue.SetPlayerCount(2);
    queue.AddRace(1, &race);
    queue.AddRace(3, &race);
    // -1 marks a player without a result. The first result replaces it, so two results of 12.5
    // give 25 and not 24.
    EXPECT_FLOAT_EQ(queue.GetTotal(0), -1.0f);
    queue.RecordResult();
    queue.RecordResult();
    EXPECT_FLOAT_EQ(queue.GetLastResult(0), 12.5f);
    EXPECT_FLOAT_EQ(queue.GetTotal(0), 25.0f);
    EXPECT_FLOAT_EQ(queue.GetTotal(1), -1.0f);
    queue.RemoveLevel(3);
    EXPECT_EQ(queue.RaceCount(), 1u);
    queue.Advance();
    queue.ResetResults();
    EXPECT_FLOAT_EQ(queue.GetTotal(0), -1.0f);
    EXPECT_EQ(queue.GetCurrentPlayer(), 0);
}

TEST(PlayQueueNames, PlayersAreNamedOneToFourUntilSet)
{
    MultiGameToBePlayed queue;
    EXPECT_STREQ(queue.GetPlayerName(0), "Player 1");
    EXPECT_STREQ(queue.GetPlayerName(3), "Player 4");
    queue.SetPlayerName(1, "Ann");
    queue.SetPlayerName(7, "Nobody");
    EXPECT_STREQ(queue.GetPlayerName(1), "Ann");
    EXPECT_STREQ(queue.GetPlayerName(7), "");
}

TEST(PlayQueueRecord, AskingForTheOtherQueueClassAnswersNone)
{
    GameMgr_G record;
    // With false, a queue of the class asked for is handed back and one of the other class gives
    // null. With true, the queue already there is replaced.
    MultiGameToBePlayed* multi = record.NewMultiGameQueue(false);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(record.NewMultiGameQueue(false), multi);
    EXPECT_EQ(record.NewChampionshipQueue(false), nullptr);
    EXPECT_EQ(record.GetPlayQueue(), multi) << "the multi-game queue stays";
    ChampionshipToBePlayed* championship = record.NewChampionshipQueue(true);
    ASSERT_NE(championship, nullptr);
    EXPECT_EQ(record.NewMultiGameQueue(false), nullptr);
    record.ClearPlayQueue();
    EXPECT_EQ(record.GetPlayQueue(), nullptr);
}

TEST_F(PlayQueueTest, MultiGameLaunchesPlayLevelForOneCharacterAndPlayLevelMultiForMore)
{
    struct Case {
        std::vector<const char*> characters;
        const char* line;
    };
    const Case cases[] = {
        {{"CAR"}, "PlayLevel WONE CAR"},
        {{"CAR", "VAN"}, "PlayLevelMulti WONE CAR VAN"},
        {{"CAR", "VAN", "BUS"}, "PlayLevelMulti WONE CAR VAN BUS"},
    };
    for (const Case& c : cases) {
        module->MultiGames().clear();
        AddEntry(c.characters);
        // Starts away from 0 so that the check below proves that Play sets the mode.
        missions->launchMode = 5;
        MultiGameToBePlayed* queue = module->GetGameMgr().NewMultiGameQueue(true);
        // Entries count from 1, so this picks the one just added.
        queue->SetEntry(1);
        queue->Play();
        EXPECT_STREQ(level->GetQueuedLine(0), c.line);
        EXPECT_EQ(front->fadeState, BaseInGameDatas_G::kFadingToBlack);
        EXPECT_FLOAT_EQ(front->fadeDuration, 0.2f);
        EXPECT_EQ(missions->launchMode, 0);
    }
}

TEST_F(PlayQueueTest, MultiGameTakesTheRaceRecordsCharactersAndAnUnsetEntryDoesNothing)
{
    RaceRecord race;
    std::snprintf(race.firstCharacter, sizeof(race.firstCharacter), "ONE");
    std::snprintf(race.secondCharacter, sizeof(race.secondCharacter), "TWO");
    // The record's ONE and TWO win over the entry's CAR, and two names make the line a
    // PlayLevelMulti.
    AddEntry({"CAR"}).record = &race;
    MultiGameToBePlayed* queue = module->GetGameMgr().NewMultiGameQueue(true);
    queue->Play();
    EXPECT_STREQ(level->GetQueuedLine(0), "") << "no entry chosen";
    queue->SetEntry(1);
    queue->Play();
    EXPECT_STREQ(level->GetQueuedLine(0), "PlayLevelMulti WONE ONE TWO");
}

TEST_F(PlayQueueTest, ChampionshipLaunchesTheFrontRaceAndMarksIt)
{
    RaceRecord race;
    std::snprintf(race.firstCharacter, sizeof(race.firstCharacter), "CAR");
    race.flags[4] = 1;
    ChampionshipToBePlayed* queue = module->GetGameMgr().NewChampionshipQueue(true);
    // Play marks the championship as started even with no race to launch.
    queue->Play();
    EXPECT_TRUE(queue->IsStarted());
    EXPECT_STREQ(level->GetQueuedLine(0), "") << "an empty championship launches nothing";
    queue->AddRace(1, &race);
    queue->Play();
    EXPECT_STREQ(level->GetQueuedLine(0), "PlayLevel WONE CAR");
    EXPECT_EQ(missions->launchMode, 2);
    EXPECT_EQ(race.flags[3], 1);
    EXPECT_EQ(race.flags[4], 0);
}

#pragma once

#include "engine/main/FrameLoop.h"
#include "engine/scene/Node_Z.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/LevelManipulator_G.h"
#include "game/level/ModuleClasses.h"
#include "tests/support/LevelFlowFixture.h"

#include <algorithm>
#include <string>

/// The level flow with a game on its world, the front layer, and a way to run the agents and the
/// level manipulator frame by frame; the pause that the flow sets is undone afterwards.
class LevelAgentFixture : public LevelFlowFixture {
protected:
    LevelAgentFixture()
    {
        front = Get<FrontGlobalInGameData_G>(classes->NewObjectAutoName("FrontGlobalInGameData_G"));
        module->SetGlobalLayers(front->GetHandle(), Handle_Z());
        level = Get<LevelAgent_G>(module->GetLevelAgent());
        manipulator = FindLevelManipulator(*module);
    }

    ~LevelAgentFixture() override
    {
        EndPause();
        module->firstStart = 1;
    }

    /// A game with logic agent className (none for an empty name), as "SetGame" and
    /// "SetGameLogicAgent" make them.
    Game_Z& MakeLogicGame(const char* name, const char* className)
    {
        Game_Z& made = MakeGame(name);
        if (className[0] != '\0') {
            const std::string line = std::string("SetGameLogicAgent ") + name + " " + className;
            EXPECT_TRUE(console.Run(line.c_str()));
        }
        return made;
    }

    /// Player 0 of the game, on a node of its own at position.
    Agent_Z* AddPlayer(Game_Z& game, const Vec3f& position)
    {
        EXPECT_TRUE(game.AddPlayer(1, NameKeyOf("Player_G"), 1));
        auto* player = Get<Agent_Z>(game.GetPlayer(0));
        Node_Z& node = MakeNode(RootOf(game));
        node.SetPosition(position);
        node.Update();
        if (player != nullptr)
            player->SetNode(node.GetHandle());
        return player;
    }

    void Activate(Game_Z& game) { games->ActivateGame(games->IndexOfGame(game.GetHandle()), -1); }
    /// One update of the agents (dt seconds on their clock).
    void RunAgents(float dt = 0.0f) { module->ABC_ScriptManager::Update(dt); }
    /// The end of pause that the frame loop carries out after its drawing.
    void EndPause()
    {
        UnpauseManagers();
        module->Unpause();
        gData.endPauseRequest = 0;
    }
    /// Runs the level manipulator for frames frames of dt seconds, the frame loop's end of pause
    /// included.
    void Frames(int32_t frames, float dt = 1.0f / 60.0f)
    {
        for (int32_t i = 0; i < frames; ++i) {
            manipulator->Update(dt);
            if (gData.endPauseRequest != 0)
                EndPause();
        }
    }
    int32_t CountPosted(const std::string& line)
    {
        const std::vector<std::string> lines = Posted();
        return static_cast<int32_t>(std::count(lines.begin(), lines.end(), line));
    }

    FrontGlobalInGameData_G* front = nullptr;
    LevelAgent_G* level = nullptr;
    LevelManipulator_G* manipulator = nullptr;
};

#pragma once

#include "engine/play/ObjectsGameClip_Z.h"
#include "engine/world/SceneMarkers.h"
#include "tests/engine/play/GameFixture.h"

#include <string>
#include <vector>

/// An agent that records what the game does to it: when it entered a game (with the length of
/// the game's first agent list at that moment), and how often it was put to sleep, woken and
/// reset.
class CountingAgent : public Agent_Z {
public:
    struct Entry {
        Handle_Z agent;
        uint32_t listLength;
    };

    static std::vector<Entry>& Entries()
    {
        static std::vector<Entry> entries;
        return entries;
    }

    void AddToWorld(Handle_Z gameHandle) override
    {
        Agent_Z::AddToWorld(gameHandle);
        auto* game = dynamic_cast<Game_Z*>(gameHandle.Get());
        Entries().push_back({GetHandle(), game != nullptr ? game->AgentsA().GetCount() : 0u});
    }
    void Sleep() override { ++sleeps; }
    void WakeUp() override { ++wakes; }
    void Reset() override
    {
        Agent_Z::Reset();
        ++resets;
    }

    int sleeps = 0;
    int wakes = 0;
    int resets = 0;
};

/// A game fixture with one world "TRACK" (root "ROOT"), a one-player game on it shown in viewport
/// 0, the agent class "CountingAgent" as the default agent class, and helpers to build node trees
/// with typed objects.
class SpawnFixture : public GameFixture {
protected:
    SpawnFixture()
    {
        classes->RegisterClass("Agent_Z", "CountingAgent", &Construct<CountingAgent>);
        CountingAgent::Entries().clear();
        Game_Z::SetDefaultAgentClass(NameKeyOf("CountingAgent"));
        root = &MakeNode("ROOT");
        world = &LoadWorld("TRACK", "ROOT");
        games->AddGame(world->GetHandle(), "TRACK", 1, false, NameKeyOf("CameraAgent_Z"));
        game = games->GetGame(0);
        games->ActivateGame(0, -1);
        RegisterWorldAndLibraryMarkers(*classes);
        GameManager_Z::JoinHandleCheck(*classes);
    }

    ~SpawnFixture() override
    {
        for (HandleCheckStage stage : {HandleCheckStage::World, HandleCheckStage::SystemData, HandleCheckStage::Game})
            classes->SetMarker(stage, {});
        Game_Z::SetDefaultAgentClass(0);
        games.reset();
    }

    /// A node under parent (none: no parent) at position carrying a fresh object of that type.
    Node_Z& MakeTyped(const char* name, Node_Z* parent, uint16_t type, const Vec3f& position = {})
    {
        Node_Z& node = MakeNode(name, parent, position);
        auto* object = Get<NodeObject_Z>(classes->NewObjectAutoName("NodeObject_Z"));
        object->type = type;
        node.SetObject(object);
        node.bounds = {node.GetWorldMatrix().Translation(), 1.0f};
        return node;
    }

    CountingAgent* AgentOfNode(const Node_Z& node) { return Get<CountingAgent>(node.ownerHandle); }

    /// The game's clipped object lists, or null.
    ObjectsGameClip_Z* Clip()
    {
        for (const Handle_Z& handle : game->GetManagers())
            if (auto* clip = Get<ObjectsGameClip_Z>(handle))
                return clip;
        return nullptr;
    }

    Node_Z& CameraNode() { return *Get<Node_Z>(game->GetViewNode(0)); }

    void PlaceCamera(const Vec3f& position)
    {
        CameraNode().SetPosition(position);
        CameraNode().Update();
    }

    std::unique_ptr<GameManager_Z> games = std::make_unique<GameManager_Z>();
    ScopedSlot<GameManager_Z> gamesSlot{gData.gameManager, games.get()};
    Node_Z* root = nullptr;
    World_Z* world = nullptr;
    Game_Z* game = nullptr;
};

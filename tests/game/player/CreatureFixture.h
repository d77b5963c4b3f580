#pragma once

#include "engine/play/ObjectsGame_Z.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "tests/support/ModuleFixture.h"
#include "tests/support/RecordingCreatureMove.h"

/// A game on a world with grids, into which creatures (a creature agent, its node under the
/// world's root and a recording mover) and a local player are put.
class CreatureFixture : public ModuleFixture {
protected:
    CreatureFixture()
    {
        classes->RegisterClass("CreaturesMove_G", "RecordingCreatureMove", &Construct<RecordingCreatureMove>);
        game = &MakeGame("CREATURES");
    }

    Node_Z& PlacedNode(const Vec3f& at)
    {
        Node_Z& node = MakeNode(RootOf(*game));
        node.SetPosition(at);
        node.Update();
        return node;
    }

    /// A creature of that agent class standing at the point, facing +z.
    RecordingCreatureMove& NewCreature(const Vec3f& at, const char* agentClass = "Creatures_G")
    {
        Handle_Z made;
        module->NewAgentByClassName(agentClass, nullptr, made);
        auto* creature = Get<Creatures_G>(made);
        auto* move = Get<RecordingCreatureMove>(classes->NewObjectAutoName("RecordingCreatureMove"));
        EXPECT_NE(creature, nullptr);
        EXPECT_NE(move, nullptr);
        creature->SetMove(move->GetHandle());
        creature->SetNode(PlacedNode(at).GetHandle());
        return *move;
    }

    /// A creature with a plain object, whose bounds give its body and contact spheres.
    RecordingCreatureMove& CreatureWithSphere(const Vec3f& at)
    {
        RecordingCreatureMove& move = NewCreature(at);
        auto* object = Get<Object_Z>(classes->NewObjectAutoName("Object_Z"));
        object->bounds[3] = 0.3f;
        move.GetNode()->SetObject(object);
        move.GetNode()->Update();
        return move;
    }

    /// Player 0 of the game with a player's mover, standing at the point.
    PlayerMove_G& AddLocalPlayer(const Vec3f& at)
    {
        EXPECT_TRUE(game->AddPlayer(1, NameKeyOf("Player_G"), 1));
        auto* player = Get<Player_G>(game->GetPlayer(0));
        auto* move = Get<PlayerMove_G>(classes->NewObjectAutoName("PlayerMove_G"));
        player->SetMove(move->GetHandle());
        player->SetNode(PlacedNode(at).GetHandle());
        return *move;
    }

    Game_Z* game = nullptr;
};

#pragma once

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/main/EngineClasses.h"
#include "engine/play/GameManager_Z.h"
#include "engine/play/Game_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/render/Renderer_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "engine/world/WorldManager_Z.h"
#include "engine/world/World_Z.h"
#include "game/module/GameClasses.h"
#include "game/level/ScriptManager_G.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"
#include "tools/payloads/WorldPayload.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

/// A parameter table of a few entries; a missing entry reads 0.
class ModuleTestParameters : public ParameterStore {
public:
    bool Put(int32_t index, uint32_t) override { return index >= 0; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = values.find(index);
        return found != values.end() ? found->second : 0.0f;
    }
    std::map<int32_t, float> values{{ScriptManager_G::kVersionParameter, 88.0f}};
};

/// A renderer that records the screen moves it is asked for.
class ScreenMoveRenderer : public Renderer_Z {
public:
    void SetScreenOffset(int32_t x, int32_t y) override { moves.push_back({x, y}); }
    struct Move {
        int32_t x;
        int32_t y;
    };
    std::vector<Move> moves;
};

/// Everything the game module needs around it: the matrix pools, the scheduler, a 640 × 480
/// renderer, the generic sound and animation managers, a class manager with the engine's and the
/// game's classes, a parameter table holding the right version, the game module (initialised, in
/// gData.scriptManager) and a game manager. MakeGame sets a one-player game up on a world with a
/// generated world, as "SetGame" does. Members go in reverse order: objects before services.
class ModuleFixture : public ::testing::Test {
protected:
    ModuleFixture()
    {
        renderer.Init(640, 480);
        // Classes the engine registers without a maker get one here first, so the key finds it.
        classes->RegisterClass("Object_Z", "GenWorld_Z", &Construct<GenWorld_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        RegisterEngineClasses(*classes);
        RegisterGameClasses(*classes);
        SetParameterStore(&parameters);
        module->Init();
    }

    ~ModuleFixture() override
    {
        games.reset();
        module->Shutdown();
        module.reset();
        SetParameterStore(nullptr);
    }

    World_Z& LoadWorld(const char* name, const char* rootName)
    {
        auto* root = Get<Node_Z>(classes->NewNamedObject(NameKeyOf("Node_Z"), NameKeyOf(rootName)));
        EXPECT_NE(root, nullptr);
        WorldContent content;
        content.root = NameKeyOf(rootName);
        content.rootKey = NameKeyOf(rootName);
        content.displayGrid = {0.0f, 200.0f, 10, 4, 100.0f};
        content.collisionGrid = {0.0f, 200.0f, 10, 4, 100.0f};
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        WriteWorldPayload(writer, content);
        auto* world = Get<World_Z>(classes->NewNamedObject(NameKeyOf("World_Z"), NameKeyOf(name)));
        ByteReader reader(bytes.data(), bytes.size());
        EXPECT_TRUE(world->Load(reader));
        world->LinkHandles();
        world->PostLink();
        world->Finalize();
        world->resources.generatedWorld = classes->NewObjectAutoName("GenWorld_Z");
        return *world;
    }

    /// A game on a new world named name, set up as "SetGame" sets it up (created, then its world
    /// started); not shown yet.
    Game_Z& MakeGame(const char* name)
    {
        std::string rootName = std::string(name) + "_ROOT";
        World_Z& world = LoadWorld(name, rootName.c_str());
        const int32_t index = games->AddGame(world.GetHandle(), name, 1, false, NameKeyOf("CameraAgent_Z"));
        Game_Z* game = games->GetGame(index);
        EXPECT_NE(game, nullptr);
        return *game;
    }

    Node_Z* RootOf(const Game_Z& game) { return Get<World_Z>(game.GetWorld())->GetRoot(); }
    GenWorld_Z* GeneratedWorldOf(const Game_Z& game)
    {
        return GenWorld_Z::Of(Get<World_Z>(game.GetWorld()));
    }

    Node_Z& MakeNode(Node_Z* parent)
    {
        auto* node = Get<Node_Z>(classes->NewObjectAutoName("Node_Z"));
        EXPECT_NE(node, nullptr);
        if (parent != nullptr)
            Node_Z::AttachTo(node->GetHandle(), *parent, false);
        node->Update();
        return *node;
    }

    /// Gives the node its own parameter text.
    void SetParams(Node_Z& node, const char* text)
    {
        auto* params = Get<UserDefine_Z>(classes->NewObjectAutoName("UserDefine_Z"));
        ASSERT_NE(params, nullptr);
        params->SetText(text);
        node.linkedObject = params;
    }

    template <class T>
    T* Get(Handle_Z handle)
    {
        return classes.Get<T>(handle);
    }

    TestConsole console;
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &framePool};
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    ScreenMoveRenderer renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    SoundManager_Z sound;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sound};
    AnimationManager_Z animations;
    ScopedSlot<AnimationManager_Z> animationSlot{gData.animationManager, &animations};
    WorldManager_Z worlds;
    ScopedSlot<WorldManager_Z> worldSlot{gData.worldManager, &worlds};
    ModuleTestParameters parameters;
    TestClassManager classes;
    std::unique_ptr<SystemDatas_Z> systemDatas = std::make_unique<SystemDatas_Z>();
    ScopedSlot<SystemDatas_Z> systemDatasSlot{gData.systemDatas, systemDatas.get()};
    std::unique_ptr<ScriptManager_G> module = std::make_unique<ScriptManager_G>();
    ScopedSlot<ScriptManager_G> moduleSlot{gData.scriptManager, module.get()};
    std::unique_ptr<GameManager_Z> games = std::make_unique<GameManager_Z>();
    ScopedSlot<GameManager_Z> gamesSlot{gData.gameManager, games.get()};
};

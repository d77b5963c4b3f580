#pragma once

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/Globals.h"
#include "engine/main/EngineClasses.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/weather/TornadoAgents.h"
#include "game/weather/TornadoManipulator_G.h"
#include "game/weather/TornadoRegistry.h"
#include "game/weather/WeatherClasses.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <vector>

/// The tornado agent and mover classes over the engine's, and tornadoes made on nodes of their
/// own where a test puts them, each in the tornado registry, for the tornadoes' tests and
/// benchmark. Owns the class and script managers and the matrix pool; takes every tornado out
/// of the registry and deletes everything it made when it goes.
class TornadoScene {
public:
    TornadoScene()
    {
        RegisterEngineClasses(*classes);
        scripts.RegisterClasses();
        BaseAgent_G::RegisterBehaviors();
        TornadoAgent_G::RegisterBehaviors();
        MotherTornadoAgent_G::RegisterBehaviors();
        SmallTornadoAgent_G::RegisterBehaviors();
        classes->RegisterClass("LodAgent_Z", "BaseAgent_G", &Construct<BaseAgent_G>);
        classes->RegisterClass("BaseAgent_G", "TornadoAgent_G", &Construct<TornadoAgent_G>);
        classes->RegisterClass("TornadoAgent_G", "MotherTornadoAgent_G", &Construct<MotherTornadoAgent_G>);
        classes->RegisterClass("TornadoAgent_G", "SmallTornadoAgent_G", &Construct<SmallTornadoAgent_G>);
        classes->RegisterClass("LodMove_Z", "TornadoManipulator_G", &Construct<TornadoManipulator_G>);
        classes->RegisterClass("TornadoManipulator_G", "MotherTornadoManipulator_G",
                               &Construct<MotherTornadoManipulator_G>);
        classes->RegisterClass("TornadoManipulator_G", "SmallTornadoManipulator_G",
                               &Construct<SmallTornadoManipulator_G>);
    }
    ~TornadoScene()
    {
        for (const Handle_Z handle : made)
            if (auto* agent = dynamic_cast<TornadoAgent_G*>(handle.Get()))
                TornadoRegistry::Remove(agent);
        classes.DeleteAll();
        SmallTornadoAgent_G::UnregisterBehaviors(scripts);
        MotherTornadoAgent_G::UnregisterBehaviors(scripts);
        TornadoAgent_G::UnregisterBehaviors(scripts);
        BaseAgent_G::UnregisterBehaviors(scripts);
        scripts.UnregisterClasses();
    }
    TornadoScene(const TornadoScene&) = delete;
    TornadoScene& operator=(const TornadoScene&) = delete;

    /// A tornado of the class on its own node at position, in the registry.
    TornadoAgent_G& Add(const char* className, const Vec3f& position)
    {
        auto& node = *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
        node.SetPosition(position);
        node.Update();
        auto& agent = *dynamic_cast<TornadoAgent_G*>(classes->NewObject(NameKeyOf(className), 0).Get());
        agent.SetNode(node.GetHandle());
        MoverOf(agent).SetNode(node.GetHandle());
        TornadoRegistry::Add(&agent);
        made.push_back(agent.GetHandle());
        return agent;
    }
    static TornadoManipulator_G& MoverOf(TornadoAgent_G& agent)
    {
        return *dynamic_cast<TornadoManipulator_G*>(agent.GetMove().Get());
    }
    static Node_Z& NodeOf(TornadoAgent_G& agent) { return *dynamic_cast<Node_Z*>(agent.GetNode().Get()); }

    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    TestClassManager classes;
    ABC_ScriptManager scripts;
    std::vector<Handle_Z> made;
};

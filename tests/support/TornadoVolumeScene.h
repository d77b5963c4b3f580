#pragma once

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Mat4x4.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/TornadoEventVolumeAgent_G.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <vector>

/// Tornado event volumes on nodes of their own, each a cube of side 4 (bounding radius 3.5)
/// centred where it is placed, for the tornado index's tests and benchmark. Owns the class and
/// script managers and the matrix pool; deletes every object it made when it goes.
class TornadoVolumeScene {
public:
    static constexpr float kCubeSide = 4.0f;

    TornadoVolumeScene()
    {
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("Object_Z", "CollisionVol_Z", &Construct<CollisionVol_Z>);
        scripts.RegisterClasses();
        TornadoEventVolumeAgent_G::RegisterBehaviors();
        classes->RegisterClass("VolumeAgent_Z", "TornadoEventVolumeAgent_G", &Construct<TornadoEventVolumeAgent_G>);
    }
    ~TornadoVolumeScene()
    {
        DestroyAll();
        classes.DeleteAll();
        TornadoEventVolumeAgent_G::UnregisterBehaviors(scripts);
        scripts.UnregisterClasses();
    }
    TornadoVolumeScene(const TornadoVolumeScene&) = delete;
    TornadoVolumeScene& operator=(const TornadoVolumeScene&) = delete;

    /// A volume at centre, added to a world.
    TornadoEventVolumeAgent_G& Add(const Vec3f& centre)
    {
        auto& node = *dynamic_cast<Node_Z*>(classes->NewObject(NameKeyOf("Node_Z"), 0).Get());
        auto& volume = *dynamic_cast<CollisionVol_Z*>(classes->NewObject(NameKeyOf("CollisionVol_Z"), 0).Get());
        VolumeBox box;
        box.transform = Mat4x4::Identity();
        for (int i = 0; i < 3; ++i)
            box.transform.m[i][i] = kCubeSide;
        box.inverse = Mat4x4::Invert(box.transform);
        volume.GetData().boxes.push_back(box);
        volume.bounds[3] = 3.5f;
        node.SetPosition(centre);
        node.SetObject(&volume);
        node.Update();
        Handle_Z handle;
        scripts.NewAgentByClassName("TornadoEventVolumeAgent_G", nullptr, handle);
        auto& agent = *dynamic_cast<TornadoEventVolumeAgent_G*>(handle.Get());
        agent.SetNode(node.GetHandle());
        agent.AddToWorld(Handle_Z());
        agents.push_back(handle);
        return agent;
    }

    /// Takes every volume out of its world and deletes it.
    void DestroyAll()
    {
        for (const Handle_Z handle : agents) {
            if (auto* agent = dynamic_cast<TornadoEventVolumeAgent_G*>(handle.Get()))
                agent->RemoveFromWorld();
            scripts.RemoveAgent(handle);
            classes->Delete(handle, false);
        }
        agents.clear();
    }

    TestClassManager classes;
    ABC_ScriptManager scripts;
    Mat4x4Buffer_Z pool;
    ScopedSlot<Mat4x4Buffer_Z> poolSlot{gData.matrixBuffer1, &pool};
    std::vector<Handle_Z> agents;
};

/*
 * Sets up a scene in which animated agents can be created and their players inspected. The
 * recording players and the mixer are registered under the engine's own class names, so engine
 * code that asks the class manager for such a class gets a recorder without knowing it. Nodes from
 * the helper show an object whose name is also the key of the animation bank, which is how the two
 * are matched.
 */
#pragma once

#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/scene/ManipulatorManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/physics/ObjectThrow_Z.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/physics/VehiculeMove_Z.h"
#include "engine/scene/Object_Z.h"
#include "tests/engine/agents/TestAgents.h"
#include "tests/support/RecordingAnimPlayers.h"
#include "tests/support/ScopedSlot.h"

/// The agent fixture with nodes, objects, the recording players and mixer, the movers, a
/// scheduler and an animation manager whose bank for "flag" holds animations 0 and 5.
class AnimAgentFixture : public AgentFixture {
protected:
    void SetUp() override
    {
        AgentFixture::SetUp();
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &Construct<UserDefine_Z>);
        classes->RegisterClass("BaseObject_Z", "Manipulator_Z", nullptr);
        // Each class is registered under its direct parent, so the blend player also counts as a
        // PlayAnim_Z and the movers form one chain from ObjectMove_Z to VehiculeMove_Z.
        classes->RegisterClass("Manipulator_Z", "PlayAnim_Z", &Construct<RecordingAnimPlayer>);
        classes->RegisterClass("PlayAnim_Z", "PlayBlendAnim_Z", &Construct<RecordingBlendPlayer>);
        classes->RegisterClass("Manipulator_Z", "SequenceMixAnim_Z", &Construct<RecordingSequenceMixer>);
        classes->RegisterClass("Manipulator_Z", "ObjectMove_Z", &Construct<ObjectMove_Z>);
        classes->RegisterClass("ObjectMove_Z", "ObjectThrow_Z", &Construct<ObjectThrow_Z>);
        classes->RegisterClass("ObjectThrow_Z", "LodMove_Z", &Construct<LodMove_Z>);
        classes->RegisterClass("LodMove_Z", "VehiculeMove_Z", &Construct<VehiculeMove_Z>);
        const int32_t bank = animations.AddBank(NameKeyOf("flag"));
        // The ids leave a gap, so a test can also ask for an animation the bank lacks, such as 3.
        // The handles are made from plain numbers and not from objects created here.
        animations.GetBank(bank)->animations = {{0, Handle_Z::Make(7, 1)}, {5, Handle_Z::Make(9, 1)}};
    }

    // The class must already be registered and its objects must be of type T, since the result is
    // dereferenced right after the check.
    template <class T>
    T& NewAgent(const char* className)
    {
        Handle_Z handle;
        scripts.NewAgentByClassName(className, nullptr, handle);
        T* agent = classes.Get<T>(handle);
        EXPECT_NE(agent, nullptr);
        return *agent;
    }
    /// A node showing the object "flag"; animated nodes carry node flag 0x4000.
    Node_Z& FlagNode(bool animated)
    {
        Node_Z& node = *classes.Get<Node_Z>(classes->NewObject(NameKeyOf("Node_Z"), 0));
        Object_Z& object = *classes.Get<Object_Z>(classes->NewNamedObject(NameKeyOf("Object_Z"), NameKeyOf("flag")));
        node.SetObject(&object);
        if (animated)
            node.flags |= AnimatedAgent_Z::kNodeAnimated;
        return node;
    }
    template <class T>
    T* Get(Handle_Z handle)
    {
        return classes.Get<T>(handle);
    }

    // Members are built before SetUp runs, so the global slots are already filled when the classes
    // are registered. Each object stands ahead of its slot and therefore outlives it.
    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &framePool};
    ManipulatorManager_Z scheduler;
    ScopedSlot<ManipulatorManager_Z> schedulerSlot{gData.manipulatorManager, &scheduler};
    AnimationManager_Z animations;
    ScopedSlot<AnimationManager_Z> animationSlot{gData.animationManager, &animations};
};

#pragma once

#include "engine/agents/Agent_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/agents/GameDebugFlags.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/game/vehicles/QuietVehicleServices.h"
#include "tests/support/RecordingSoundManager.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/TestClassManager.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

/// The game parameter table's entries that a test sets; every other entry reads 0.
class SoundParameters : public ParameterStore {
public:
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        const auto found = values.find(index);
        return found != values.end() ? found->second : 0.0f;
    }
    std::map<int32_t, float> values;
};

/// Records the pad vibrations the vehicles ask for.
class VibrationServices : public QuietVehicleServices {
public:
    struct Vibration {
        NameKey_Z effect;
        int32_t mode;
        float strength;
    };
    void VibratePad(NameKey_Z effect, int32_t mode, float strength) override
    {
        vibrations.push_back({effect, mode, strength});
    }
    bool AreVehicleSoundsSilenced() override { return silenced; }
    std::vector<Vibration> vibrations;
    bool silenced = false;
};

/// A vehicle whose body object carries a bank with a sample for every sound index 2 to 98 (sample
/// objects "SND_<index>", none looping unless a test says so), on a recording sound manager, with
/// a game sound manager whose mix record is all 1 and a parameter table that a test fills. The
/// vehicle has no mover and no skeleton: the suspension channels stay unarmed.
class VehicleSoundTest : public ::testing::Test {
protected:
    static constexpr int32_t kFirstSound = 2;
    static constexpr int32_t kLastSound = 98;

    VehicleSoundTest()
    {
        gGameDebugFlags = GameDebugFlags{};
        SetParameterStore(&parameters);
        VehicleServices::Install(&services);
        classes->RegisterClass(nullptr, "BaseObject_Z", nullptr);
        classes->RegisterClass("BaseObject_Z", "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Node_Z", &Construct<Node_Z>);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &Construct<Object_Z>);
        classes->RegisterClass("BaseObject_Z", "Agent_Z", &Construct<Agent_Z>);
        Object_Z& bodyObject = classes.Make<Object_Z>("Object_Z", "VEH_SOUND_BODY");
        body = &classes.Make<Node_Z>("Node_Z", "BODY");
        body->SetObject(&bodyObject);
        Agent_Z& agent = classes.Make<Agent_Z>("Agent_Z", "BODY_AGENT");
        agent.SetNode(body->GetHandle());
        vehicle.bodyNode = agent.GetHandle();
        std::vector<std::pair<int32_t, Handle_Z>> members;
        for (int32_t sound = kFirstSound; sound <= kLastSound; ++sound) {
            const std::string name = "SND_" + std::to_string(sound);
            samples[sound] = classes.Make<Object_Z>("Object_Z", name.c_str()).GetHandle();
            members.emplace_back(sound, samples[sound]);
        }
        sounds.AddBank(bodyObject.GetNameKey(), members);
        mixer.MakeCurrent();
        vehicle.isPlayerVehicle = 1;
    }
    ~VehicleSoundTest() override
    {
        body->SetObject(nullptr);
        VehicleServices::Install(nullptr);
        SetParameterStore(nullptr);
        gGameDebugFlags = GameDebugFlags{};
        classes.DeleteAll();
    }

    SoundChannel& Channel(int32_t sound)
    {
        SoundChannel* channel = vehicle.FindSoundChannel(sound);
        EXPECT_NE(channel, nullptr) << "sound " << sound;
        static SoundChannel none;
        return channel != nullptr ? *channel : none;
    }

    Mat4x4Buffer_Z nodePool;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodePool};
    SoundParameters parameters;
    VibrationServices services;
    TestClassManager classes;
    RecordingSoundManager sounds;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sounds};
    Game_SoundMgr mixer;
    Node_Z* body = nullptr;
    Handle_Z samples[kLastSound + 1];
    MVehicle_G vehicle;
};

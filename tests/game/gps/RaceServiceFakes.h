#pragma once

#include "engine/kernel/Globals.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/gps/RaceServices.h"
#include "tests/support/ScopedSlot.h"

#include <vector>

/// The race state and drivers as plain values.
class FakeRaceRun : public RaceRunView {
public:
    bool HasStatus() const override { return status; }
    bool IsIdle() const override { return idle; }
    bool IsRunning() const override { return running; }
    int32_t MissionIndex() const override { return missionIndex; }
    void SetMissionIndex(int32_t row) override { missionIndex = row; }
    // Records the request alone: running, idle and missionIndex stay as the test set them.
    void StartRace(int32_t row, float clock) override
    {
        startedRow = row;
        startClock = clock;
    }
    int32_t NextCheckpoint() const override { return next; }
    bool IsOnline() const override { return online; }
    int32_t Scenario() const override { return scenario; }
    int32_t DriverCount() const override { return static_cast<int32_t>(drivers.size()); }
    // The index is not checked, so it must lie from 0 to DriverCount() - 1.
    bool GetDriver(int32_t i, Driver& out) override
    {
        out = drivers[static_cast<size_t>(i)];
        return true;
    }

    bool status = true;
    bool idle = true;
    bool running = false;
    int32_t missionIndex = -1;
    // The -1 here and in startClock means that no race was started.
    int32_t startedRow = -1;
    float startClock = -1.0f;
    int32_t next = 0;
    bool online = false;
    int32_t scenario = 0;
    std::vector<Driver> drivers;
};

/// The module's side of the offer as plain values.
class FakeOfferHost : public RaceOfferHost {
public:
    RaceOfferHud* OfferHud() override { return hudPresent ? &hud : nullptr; }
    bool IsGameplaySuspended() override { return suspended; }
    bool AcceptPressed() override { return accept; }
    bool IsPauseMenuOpen() override { return pauseMenu; }
    bool InFreeRideSession() override { return freeRide; }
    void ShowFreeRideWarning() override { ++warnings; }
    void SetMenuInputMode(bool on) override { menuInput = on ? 1 : 0; }
    // A fixed clock, so a race started with it can be recognised by the value 42 in startClock.
    float GameClock() override { return 42.0f; }
    void OpenRacePage(int32_t row) override { pageRow = row; }
    ItemMgr_G* ItemManager() override { return nullptr; }

    RaceOfferHud hud;
    bool hudPresent = true;
    bool suspended = false;
    bool accept = false;
    bool pauseMenu = false;
    bool freeRide = false;
    int32_t warnings = 0;
    // Stays -1 until SetMenuInputMode is called, which tells "never set" from "switched off" (0).
    int32_t menuInput = -1;
    int32_t pageRow = -1;
};

/// A local player that is a node standing where the test puts it; installed while it lives.
class NodeLocalPlayer : public LocalPlayerSource {
public:
    NodeLocalPlayer() { Install(this); }
    ~NodeLocalPlayer() override { Install(nullptr); }
    // A copy would clear the installed player in its destructor while the first object still
    // lives.
    NodeLocalPlayer(const NodeLocalPlayer&) = delete;
    NodeLocalPlayer& operator=(const NodeLocalPlayer&) = delete;

    void MoveTo(const Vec3f& at)
    {
        node.SetRotation(at, Quat());
        node.Update();
    }
    bool HasPlayer() override { return true; }
    Node_Z* GetModelNode() override { return &node; }

private:
    // The order of these members matters: the buffers come first, then the slots that refer to
    // them, and node last. The node is thus created after the slots and destroyed before them.
    Mat4x4Buffer_Z nodeMatrices;
    Mat4x4Buffer_Z frameMatrices;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodeMatrices};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &frameMatrices};

public:
    Node_Z node;
};

/// A parameter table of one entry.
class OneParameter : public ParameterStore {
public:
    OneParameter(int32_t index, float value) : index(index), value(value) { SetParameterStore(this); }
    ~OneParameter() override { SetParameterStore(nullptr); }
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    // An index other than the chosen one reads as 0.
    float Get(int32_t i) const override { return i == index ? value : 0.0f; }

private:
    int32_t index;
    float value;
};

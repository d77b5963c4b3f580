#pragma once

#include "game/agents/StatesMachine_G.h"

#include <cstdint>

class CreaturesMove_G;
struct ControlRecord;
struct CreatureCommand;
struct Vec3f;

/// What the command states are entered and stepped with: the frame time, the control record to
/// fill and the queued command they run.
struct CommandStep {
    float dt = 0.0f;
    ControlRecord* record = nullptr;
    const CreatureCommand* command = nullptr;
};

/// The base of the sixteen command states: it keeps the machine's mover, the step's record and
/// command, the last frame time and the time since it was entered, and steers the record toward
/// a point. Made and owned by a CommandStatesMachine_G; main thread; world units, seconds.
class CommandStateTemplate_G : public StateTemplate_G {
public:
    void Enter(void* context) override;
    /// Keeps the step's values and adds its frame time; true.
    bool Update(void* context) override;

    /// Direction and stick := direction x speed, the zero vector when speed is not above 0.
    void Steer(const Vec3f& direction, float speed);
    /// Steers horizontally toward the point at the command's speed; stops (and answers true) once
    /// within the command's radius, and writes speed 0 while the creature's arrival radius (its
    /// own speed, for players) reaches beyond the distance left.
    bool SteerTo(const Vec3f& target);
    /// An enemy's sight test of the first player: within its see distance (and in front of it
    /// with SEE_FRONT) it sets the seen bit of the mover's request word and answers true.
    bool LookForTarget();

    CreaturesMove_G* mover = nullptr;
    float elapsed = 0.0f;
    ControlRecord* record = nullptr;
    float lastDt = 0.0f;
    const CreatureCommand* command = nullptr;

protected:
    void Keep(const CommandStep& step);
};

/// The command machine of a creature's mover: its states are the sixteen command kinds, made by
/// index for the machine's mover. Created by class name by the mover (CreateMachines); main thread.
class CommandStatesMachine_G : public StatesMachine_G {
public:
    static constexpr int32_t kStateCount = 16;
    static constexpr int32_t kGotoAbsPos = 0;
    static constexpr int32_t kGotoRelDir = 1;
    static constexpr int32_t kGotoNode = 2;
    static constexpr int32_t kWaitFor = 3;
    static constexpr int32_t kGoRound = 9;

    ~CommandStatesMachine_G() override { Reset(); }
    StateTemplate_G* CreateState(int32_t index) override;
    void DestroyState(StateTemplate_G* state) override { delete state; }
    const char* GetStateName(int32_t index) const override;

    /// The mover that owns the machine, handed to every state it makes.
    CreaturesMove_G* mover = nullptr;
};

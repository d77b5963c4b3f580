#pragma once

#include "engine/agents/InGameDatas_Z.h"
#include "engine/play/CameraEngineZone_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/agents/StatesMachine_G.h"
#include "game/player/CreaturesMove_G.h"
#include "game/player/InGameCreatures_G.h"

// The creatures' movers, state machines and interface data and the user camera in their least
// form. Created by the class manager; main thread.

/// The game's user camera; registered under the class name "CameraUser_Z", whose engine class
/// is not built yet, so its C++ base is Manipulator_Z.
class CameraUser_C : public Manipulator_Z {
public:
    void Update(float) override {}
};

/// The player's creature mover: its creature's movement, then the end of the viewports' first
/// adaptation, which lasts until the player first moves. It keeps what the player's vehicle reads
/// of it: the merged control record (its filler from the pad comes with the player's own mover
/// work), the freeze byte (the vehicle drives without controls while it is set), the local
/// player's boost gauge, and whether play is suspended, which it asks the game every frame.
class PlayerMove_G : public CreaturesMove_G {
public:
    void Update(float dt) override;

    BoostGauge boostGauge;
    uint8_t gameplaySuspended = 0;
};
/// The game camera. In its least form it records what cut-scenes ask of it: the two holds (its
/// first and second vectors kept at their current values), the mode with its objects and view,
/// the last request (5 cut, 6 smooth), the shake values and the viewport it is told of.
class CameraMove_G : public CameraEngineZone_Z {
public:
    static constexpr int32_t kRequestCut = 5;
    static constexpr int32_t kRequestSmooth = 6;
    static constexpr int32_t kGameMode = 0;
    void SetHold(int32_t which, bool held) { holds[which & 1] = held ? 1 : 0; }
    void Request(int32_t request) { lastRequest = request; }
    /// Scripted modes 1 to 4 with their objects and distance; kGameMode with an object and a view.
    void SetMode(int32_t value, Handle_Z first, Handle_Z second, int32_t distance)
    {
        mode = value;
        modeObjects[0] = first;
        modeObjects[1] = second;
        modeDistance = distance;
    }
    void SetShake(float amount, float duration)
    {
        shake[0] = amount;
        shake[1] = duration;
    }
    void ResetBlend() { ++blendResets; }
    void SetViewportNumber(int32_t number) { viewportNumber = number; }
    uint8_t holds[2] = {0, 0};
    int32_t lastRequest = -1;
    int32_t mode = -1;
    Handle_Z modeObjects[2];
    int32_t modeDistance = 0;
    float shake[2] = {0.0f, 0.0f};
    int32_t blendResets = 0;
    int32_t viewportNumber = -1;
};

/// Moves the creatures' bones; its bone list starts empty.
class CreaturesBoneManip : public Manipulator_Z {
public:
    void Update(float) override {}
    /// The creature whose bones it moves.
    Handle_Z ownerAgent;
};

class CreaturesStatesMachine_G : public StatesMachine_G {};
class CommandStatesMachine_G : public StatesMachine_G {};

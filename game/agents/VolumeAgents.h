#pragma once

#include "engine/agents/VolumeAgent_Z.h"
#include "engine/agents/VolumeClassList.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Vec3f.h"
#include "engine/scene/Manipulator_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "game/agents/CreatureVolumeMover.h"
#include "game/agents/EvenementVolAgent_G.h"
#include "game/agents/GameAgentClass.h"
#include "game/agents/TornadoEventVolumeAgent_G.h"
#include "game/agents/VolumeDelayedStart_G.h"

#include <cstdint>
#include <string>

// The game's trigger volumes: their parent is the engine's VolumeAgent_Z (or
// VolumeDelayedStart_G), whose hooks the movers' presence update calls. Each class carries its
// class-wide behaviour table and the defaults its creator sets. Created by the class manager;
// main thread.

template <class Self>
using VolumeClass = GameAgentClass<Self, VolumeAgent_Z>;

/// A volume kind that keeps a class-wide list of its live instances: a volume enters the list
/// when it is added to a world and leaves it when it is destroyed.
template <class Self, class Base>
class ListedVolumeClass : public GameAgentClass<Self, Base> {
public:
    ~ListedVolumeClass() override { instances.Remove(this); }
    void AddToWorld(Handle_Z worldHandle) override
    {
        Base::AddToWorld(worldHandle);
        instances.AddUnique(this);
    }
    static VolumeClassList& Instances() { return instances; }

protected:
    static inline VolumeClassList instances;
};

class VolumeRTC_G;

/// Unloads a cut-scene volume's cut-scenes a second after the last player left it. Made by its
/// volume; main thread; dt in seconds.
class VolumeRTCMove_G : public Manipulator_Z {
public:
    static constexpr float kUnloadDelay = 1.0f;
    void Init() override;
    void Reinit() override { unloadPending = 0; }
    void Update(float dt) override;
    VolumeRTC_G* volume = nullptr;
    uint8_t unloadPending = 0;
    float countdown = 0.0f;
};

/// Keeps the cut-scenes of its "PRELOADRTC" lines loaded while a player is inside, and until a
/// second after the last one left.
class VolumeRTC_G : public VolumeClass<VolumeRTC_G> {
public:
    static constexpr size_t kNameChars = 64;
    ~VolumeRTC_G() override;
    void Init() override;
    bool Mark() override;
    void Reset() override;
    void OnEnter(Handle_Z moverAgent) override;
    void OnReenter(Handle_Z moverAgent) override { VolumeRTC_G::OnEnter(moverAgent); }
    void OnLeave(Handle_Z moverAgent) override;
    /// Every "PRELOADRTC" cut-scene of the volume is unloaded.
    void UnloadCutScenes();
    char name[kNameChars] = {};
    Handle_Z manipulator;
    uint8_t preloaded = 0;
};
/// Plays an effect on a player's vehicle that enters fast enough ("MINSPEED" in km/h, "FX").
class FXVolumeAgent_G : public VolumeClass<FXVolumeAgent_G> {
public:
    /// km/h to m/s, as the single-precision number the volumes have always used.
    static constexpr float kKmhToMs = 0.2777777851363761f;
    /// Clears the minimum speed and the effect.
    void Init() override;
    void AddToWorld(Handle_Z worldHandle) override;
    /// A player's mover fast enough becomes bound to the volume and plays its effect.
    void OnEnter(Handle_Z moverAgent) override;
    /// A player's mover still bound to this volume stops the effect.
    void OnLeave(Handle_Z moverAgent) override;
    /// The mover is fast enough for the effect: its speed is at least the minimum.
    bool TestMover(const CreatureVolumeMover& mover) const { return mover.GetSpeed() >= minSpeed; }
    float minSpeed = 0.0f;
    NameKey_Z effectKey = 0;
};
/// Takes a player to the level its node is named after (directly, or through the level-change
/// menu with "WITHMENU"); its "OPEN" child gate opens when that level is open.
class ChangeLevelVolumeAgent_G : public ListedVolumeClass<ChangeLevelVolumeAgent_G, VolumeAgent_Z> {
public:
    /// Clears both options; applies no behaviour sets.
    void Init() override;
    void Reset() override {}
    void AddToWorld(Handle_Z worldHandle) override;
    void OnEnter(Handle_Z moverAgent) override;
    uint8_t notForDemo = 0;
    uint8_t withMenu = 0;
    int32_t levelIndex = -1;

private:
    void ShowGate();
};
/// A volume the player's mover tests its point against each frame ("NRJLOST", "FIRE").
class ImpactVolumeAgent_G : public ListedVolumeClass<ImpactVolumeAgent_G, VolumeAgent_Z> {
public:
    /// Nothing to switch on: the entry's default activation does nothing here.
    void Activate() override {}
    void AddToWorld(Handle_Z worldHandle) override;
    /// The point (world space) is inside the first box of the volume of a node that is not hidden.
    bool ContainsPoint(const Vec3f& point) const;
    /// Stored only: nothing reads it.
    int32_t energyLost = 1;
    uint8_t fire = 0;
};
class NodeVolumeAgent_G : public VolumeClass<NodeVolumeAgent_G> {};
class NoGeneratedObjectVolumeAgent_G : public VolumeClass<NoGeneratedObjectVolumeAgent_G> {};


/// A hub's volume: its construction restarts the game-wide hub numbering (the uid counter) and the
/// career order counter that the hub script's commands advance. Joining the world, it makes the
/// hub's record in the career's hub list, named by its parameter text; leaving, it removes it.
class HubVolumeAgent_G : public GameAgentClass<HubVolumeAgent_G, VolumeDelayedStart_G> {
public:
    HubVolumeAgent_G();
    ~HubVolumeAgent_G() override;
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;
    /// The hub's name: the parameter text without its leading blanks and its trailing spaces and
    /// line breaks; empty without a text.
    std::string HubName() const;
    static inline int32_t hubCounter = -1;
    static inline uint8_t hubByte = 0;
};

/// Records which players stand in a map area.
class MapVolumeAgent_G : public ListedVolumeClass<MapVolumeAgent_G, VolumeAgent_Z> {
public:
    static constexpr int32_t kPlayers = 4;
    void Init() override;
    void Reset() override;
    void OnEnter(Handle_Z moverAgent) override;
    /// The agent reset without clearing the players, then the entry.
    void OnReenter(Handle_Z moverAgent) override;
    void OnLeave(Handle_Z moverAgent) override;
    /// The area's id: the collision volume's text value rounded; 0 without one.
    int32_t AreaId() const;
    /// The area's position on the ground plane: the collision volume's centre in the world, as
    /// (x, 0, z); the node's position without a volume.
    Vec3f AreaPosition() const;
    uint8_t playerInside[kPlayers] = {};
};

/// Tells the creatures' movers that enter or leave it to look their light up again; the light
/// query (QueryCollisionVolumes) picks the smallest light volume around a point.
class LightVolumeAgent_G : public VolumeClass<LightVolumeAgent_G> {
public:
    LightVolumeAgent_G();
    void OnEnter(Handle_Z moverAgent) override;
    void OnReenter(Handle_Z moverAgent) override { LightVolumeAgent_G::OnEnter(moverAgent); }
    void OnLeave(Handle_Z moverAgent) override;
    /// The size is the volume of the collision volume's last box (the product of its scales).
    float UpdateSize();
    /// Of the volumes whose nodes are hit, in query order, the light volume of smallest size (the
    /// first found on a tie); null when none is a light volume.
    static LightVolumeAgent_G* PickSmallest(const Handle_Z* hitNodes, int32_t count);
    /// -1.0 until computed.
    float size = -1.0f;
};

class NodeWorld;
/// The light volume of smallest size (the first found on a tie) whose boxes contain the point,
/// among the first 32 collision volumes of the world's grid there; null when none. The
/// characters' personal lights and the ground props ask it.
LightVolumeAgent_G* QueryCollisionVolumes(NodeWorld& world, const Vec3f& point);

/// An airlock: its doors (the collision volume's node animations) toggle when the count of
/// agents inside goes from none to some or back, checked once a scheduler pass.
class SASVolumeAgent_G : public VolumeClass<SASVolumeAgent_G> {
public:
    static constexpr int32_t kMsgCheck = 196;
    void Init() override;
    void Reset() override;
    void OnEnter(Handle_Z moverAgent) override;
    void OnReenter(Handle_Z moverAgent) override;
    void OnLeave(Handle_Z moverAgent) override;
    void OnInside(Handle_Z moverAgent) override;
    /// Runs the doors' animations the other way, from where they stand.
    void ToggleDoors();

    int32_t BehaviorToggleDoors(BehaviorCode code, BehaviorInstance* instance);
    static int32_t ToggleEntry(ABC_Agent& self, BehaviorCode code, BehaviorInstance* instance);
    static constexpr BehaviorEntry kToggleBehavior{&ToggleEntry};
    static void DeclareBehaviors(ABC_Agent& prototype);

    int32_t insideCount = 0;
    int32_t keptCount = 0;
    int32_t toggles = 0;
};
/// Puts a player's camera in platform mode while the player is inside.
class PlatformCameraAgent_G : public VolumeClass<PlatformCameraAgent_G> {
public:
    void OnEnter(Handle_Z moverAgent) override;
    void OnReenter(Handle_Z moverAgent) override { PlatformCameraAgent_G::OnEnter(moverAgent); }
    void OnLeave(Handle_Z moverAgent) override;
};
/// Puts a player's camera behind the vehicle while the player is inside.
class BehindCameraAgent_G : public VolumeClass<BehindCameraAgent_G> {
public:
    void OnEnter(Handle_Z moverAgent) override;
    void OnReenter(Handle_Z moverAgent) override { BehindCameraAgent_G::OnEnter(moverAgent); }
    void OnLeave(Handle_Z moverAgent) override;
};
/// Wakes the physical bodies of its collision volume's linked nodes when a player enters.
class WakeUpDynVolAgent_G : public VolumeClass<WakeUpDynVolAgent_G> {
public:
    void OnEnter(Handle_Z moverAgent) override;
    /// Wakes every linked node's agent whose movement object is a physical body; the count woken.
    int32_t WakeLinkedBodies();
};
class CameraFxVolumeAgent_G : public VolumeClass<CameraFxVolumeAgent_G> {
public:
    CameraFxVolumeAgent_G();
};
/// Stops a player's horizontal motion on entry (its fall goes on, no faster than 4 m/s) and keeps
/// the falling bit of the creatures' movers inside it.
class FallVolumeAgent_G : public VolumeClass<FallVolumeAgent_G> {
public:
    void OnEnter(Handle_Z moverAgent) override;
    void OnReenter(Handle_Z moverAgent) override { FallVolumeAgent_G::OnEnter(moverAgent); }
    void OnInside(Handle_Z moverAgent) override;
};
/// Detects the players whose detection query answers yes; no creature class answers yes yet.
class DetectVolumeAgent_G : public VolumeClass<DetectVolumeAgent_G> {
public:
    DetectVolumeAgent_G();
    void Init() override;
    void Reset() override;
    uint8_t detected = 0;
};
/// Teleports any agent that enters through message 169.
class TeleportVolumeAgent_G : public VolumeClass<TeleportVolumeAgent_G> {
public:
    static constexpr int32_t kMsgTeleport = 169;
    void OnEnter(Handle_Z moverAgent) override;
};
/// Acts only through its collision volume's messages.
class KillVolume_G : public VolumeClass<KillVolume_G> {
public:
    void OnEnter(Handle_Z) override {}
};

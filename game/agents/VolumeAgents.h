#pragma once

#include "engine/agents/VolumeAgent_Z.h"
#include "engine/agents/VolumeClassList.h"
#include "game/agents/AgentKindFlags.h"
#include "game/agents/GameAgentClass.h"
#include "game/agents/TornadoEventVolumeAgent_G.h"
#include "game/agents/VolumeDelayedStart_G.h"

#include <cstdint>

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

class VolumeRTC_G : public VolumeClass<VolumeRTC_G> {};
class FXVolumeAgent_G : public VolumeClass<FXVolumeAgent_G> {};
class EvenementVolAgent_G : public GameAgentClass<EvenementVolAgent_G, VolumeDelayedStart_G> {};
class ChangeLevelVolumeAgent_G : public ListedVolumeClass<ChangeLevelVolumeAgent_G, VolumeAgent_Z> {};
class ImpactVolumeAgent_G : public ListedVolumeClass<ImpactVolumeAgent_G, VolumeAgent_Z> {};
class NodeVolumeAgent_G : public VolumeClass<NodeVolumeAgent_G> {};
class NoGeneratedObjectVolumeAgent_G : public VolumeClass<NoGeneratedObjectVolumeAgent_G> {};


/// A hub's volume: its construction restarts the game-wide hub numbering that the hub
/// definition command advances.
class HubVolumeAgent_G : public GameAgentClass<HubVolumeAgent_G, VolumeDelayedStart_G> {
public:
    HubVolumeAgent_G();
    static inline int32_t hubCounter = -1;
    static inline uint8_t hubByte = 0;
};

class MapVolumeAgent_G : public ListedVolumeClass<MapVolumeAgent_G, VolumeAgent_Z> {};

class LightVolumeAgent_G : public VolumeClass<LightVolumeAgent_G> {
public:
    LightVolumeAgent_G();
    /// -1.0 until the volume's parameters give it.
    float size = -1.0f;
};

class SASVolumeAgent_G : public VolumeClass<SASVolumeAgent_G> {};
class PlatformCameraAgent_G : public VolumeClass<PlatformCameraAgent_G> {};
class BehindCameraAgent_G : public VolumeClass<BehindCameraAgent_G> {};
class WakeUpDynVolAgent_G : public VolumeClass<WakeUpDynVolAgent_G> {};
class CameraFxVolumeAgent_G : public VolumeClass<CameraFxVolumeAgent_G> {
public:
    CameraFxVolumeAgent_G();
};
class FallVolumeAgent_G : public VolumeClass<FallVolumeAgent_G> {};
class DetectVolumeAgent_G : public VolumeClass<DetectVolumeAgent_G> {
public:
    DetectVolumeAgent_G();
};
class TeleportVolumeAgent_G : public VolumeClass<TeleportVolumeAgent_G> {};
class KillVolume_G : public VolumeClass<KillVolume_G> {};

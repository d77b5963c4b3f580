#pragma once

#include "engine/agents/Agent_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "game/agents/GameAgentClass.h"

#include <cstdint>

// The game's trigger volumes in their least form: their registered parent is the engine's
// VolumeAgent_Z (or VolumeDelayedStart_G); until the engine's volume class exists their C++
// base is Agent_Z. Each class carries its class-wide behaviour table and the defaults its
// creator sets. Created by the class manager; main thread.

template <class Self>
using VolumeClass = GameAgentClass<Self, Agent_Z>;

class VolumeDelayedStart_G : public VolumeClass<VolumeDelayedStart_G> {};
class VolumeRTC_G : public VolumeClass<VolumeRTC_G> {};
class FXVolumeAgent_G : public VolumeClass<FXVolumeAgent_G> {};
class EndMissionVolumeAgent_G : public GameAgentClass<EndMissionVolumeAgent_G, VolumeDelayedStart_G> {};
class EvenementVolAgent_G : public GameAgentClass<EvenementVolAgent_G, VolumeDelayedStart_G> {};
class SaveVolumeAgent_G : public GameAgentClass<SaveVolumeAgent_G, VolumeDelayedStart_G> {};
class CheckpointVolAgent_G : public GameAgentClass<CheckpointVolAgent_G, VolumeDelayedStart_G> {};
class OfflineMissionVolumeAgent_G : public GameAgentClass<OfflineMissionVolumeAgent_G, VolumeDelayedStart_G> {
public:
    OfflineMissionVolumeAgent_G();
};
class ChangeLevelVolumeAgent_G : public VolumeClass<ChangeLevelVolumeAgent_G> {};
class ImpactVolumeAgent_G : public VolumeClass<ImpactVolumeAgent_G> {};
class NodeVolumeAgent_G : public VolumeClass<NodeVolumeAgent_G> {};
class NoGeneratedObjectVolumeAgent_G : public VolumeClass<NoGeneratedObjectVolumeAgent_G> {};

/// Counts its live instances class-wide.
class TornadoEventVolumeAgent_G : public VolumeClass<TornadoEventVolumeAgent_G> {
public:
    TornadoEventVolumeAgent_G();
    ~TornadoEventVolumeAgent_G() override;
    static int32_t InstanceCount() { return instanceCount; }

private:
    static inline int32_t instanceCount = 0;
};

/// A hub's volume: its construction restarts the game-wide hub numbering that the hub
/// definition command advances.
class HubVolumeAgent_G : public GameAgentClass<HubVolumeAgent_G, VolumeDelayedStart_G> {
public:
    HubVolumeAgent_G();
    static inline int32_t hubCounter = -1;
    static inline uint8_t hubByte = 0;
};

class MapVolumeAgent_G : public VolumeClass<MapVolumeAgent_G> {};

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

#pragma once

#include <cstdint>

/// Bits of an agent's game-kind flag word (Agent_Z::kindFlags) that the game classes' creators set.
struct AgentKindFlags {
    enum : uint32_t {
        Creature = 0x2,
        Player = 0x8,
        Enemy = 0x100,
        DynVehicle = 0x200,
        LightVolume = 0x800,
        CameraFxVolume = 0x1000,
        Breakable = 0x2000,
        DetectVolume = 0x28000,
        OfflineMission = 0x40000,
        BreakItem = 0x100000,
        DynObject = 0x1000000,
        AnimatedItem = 0x8000000,
        EventVolume = 0x10000000,
    };
};

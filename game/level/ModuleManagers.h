#pragma once

#include <cstdint>

/// The seventeen game managers that the game module creates once at start-up, in creation order.
enum class GameManagerSlot : int32_t {
    MemoryCard,
    PaddleChecker,
    Fade,
    Vibration,
    Music,
    LoadingDraw,
    PermanentDraw,
    TextGameDraw,
    FXParticlesDraw,
    SpecialEffects,
    ActionHelper,
    LiquidFlow,
    Condition,
    Mission,
    InGameFX,
    FlashScreenFx,
    FakeShadows,
    Count
};

/// The sixteen managers that the game module binds to each playable world, in creation order.
enum class WorldManagerSlot : int32_t {
    Sound,
    ProGround,
    Vehicles,
    GameParticles,
    Daylight,
    Weather,
    Traffic,
    IA,
    PathAtv,
    IAPathBlock,
    VisibleObjects,
    Items,
    GPS,
    MissionStatus,
    StyleStatus,
    Career,
    Count
};

constexpr int32_t kGameManagerCount = static_cast<int32_t>(GameManagerSlot::Count);
constexpr int32_t kWorldManagerCount = static_cast<int32_t>(WorldManagerSlot::Count);

/// The class of each slot (the class manager's names).
const char* GameManagerClassName(GameManagerSlot slot);
const char* WorldManagerClassName(WorldManagerSlot slot);

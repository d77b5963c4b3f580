#pragma once

#include <array>
#include <cstdint>

/// The manipulator scheduler's update groups, run in number order each frame. Every class that
/// sets a group takes its number from here.
constexpr int32_t kGroupLevelManagers = 0;         ///< pad check, vibration, music, memory card, level managers
constexpr int32_t kGroupConsoleInterp = 2;         ///< the console's script interpreter
constexpr int32_t kGroupStreamFiles = 3;
constexpr int32_t kGroupCreatureBones = 4;
constexpr int32_t kGroupAnimPlayers = 5;           ///< animation and cut-scene players
constexpr int32_t kGroupMovers = 6;
constexpr int32_t kGroupPlayer = 7;                ///< the player while driving
constexpr int32_t kGroupCreatures = 8;
constexpr int32_t kGroupCollectibleMovers = 9;
constexpr int32_t kGroupGameManagers = 10;         ///< every game object by default, game-wide managers
constexpr int32_t kGroupGameObjectLists = 11;
constexpr int32_t kGroupCameras = 12;
constexpr int32_t kGroupCameraOccluders = 13;
constexpr int32_t kGroupCameraStream = 14;
constexpr int32_t kGroupClippedObjectLists = 15;
constexpr int32_t kGroupParticlePlayers = 16;
constexpr int32_t kGroupSecondaryDynamics = 17;
constexpr int32_t kGroupDefault = 18;              ///< default of Manipulator_Z
/// The AI drivers' manager runs with the default group, after the game-wide managers.
constexpr int32_t kGroupAIDrivers = kGroupDefault;
constexpr int32_t kGroupWeather = kGroupDefault;     ///< the weather manager
constexpr int32_t kGroupSceneDraw = 19;            ///< in-game objects; default of ManipulatorSceneDraw_Z
constexpr int32_t kGroupInterfaceData = 20;        ///< HUD and menu data
constexpr int32_t kGroupDraw = 23;                 ///< default of ManipulatorDraw_Z, in-game interface data
constexpr int32_t kGroupMovies = 26;
constexpr int32_t kGroupFrontInterface = 27;
constexpr int32_t kGroupLoadingScreen = 28;
constexpr int32_t kGroupPermanentDraw = 29;        ///< permanent drawing and the character light
constexpr int32_t kGroupCount = 30;

/// The group before which the handle-check lock is released, so that a check asked for by the
/// groups before it runs there.
constexpr int32_t kGroupCheckPoint = kGroupConsoleInterp;

/// While the game is paused: these groups run first, with the check point among them...
constexpr std::array<int32_t, 4> kPausedLeadGroups = {0, 1, 2, 3};
/// ...then these, in this order, under the lock.
constexpr std::array<int32_t, 7> kPausedTailGroups = {20, 22, 24, 27, 28, 29, 26};

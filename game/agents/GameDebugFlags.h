#pragma once

#include <cstdint>

/// The developers' switches of the game: bytes that a command or a debug menu item toggles
/// between 0 and 1 and that other parts of the game read each frame, plus the debug camera's
/// field of view. One block for the program (gGameDebugFlags), all clear at start but the
/// vehicle sound layers. Main thread.
struct GameDebugFlags {
    uint8_t playerInvincible = 0;
    uint8_t unlimitedWeapons = 0;
    uint8_t freezeCreatures = 0;
    uint8_t infiniteVision = 0;
    uint8_t durationTest = 0;
    uint8_t debugEnemies = 0;
    uint8_t debugWaitAnim = 0;
    uint8_t debugPlayerLight = 0;
    uint8_t debugPlayerHead = 0;
    uint8_t debugFire = 0;
    uint8_t creatureState = 0;
    uint8_t creatureUD = 0;
    uint8_t creatureUDLod = 0;
    uint8_t aiNoSpeed = 0;
    uint8_t creatureGotoPos = 0;
    uint8_t actionSphere = 0;
    uint8_t staticCameraMove = 0;
    uint8_t guardSight = 0;
    uint8_t allWeapons = 0;
    uint8_t contextualMusic = 0;
    uint8_t pauseAllAnimation = 0;
    uint8_t playerPosDisplay = 0;
    uint8_t followPathDisplay = 0;
    uint8_t levelMusic[3] = {0, 0, 0};   ///< A, B, C
    uint8_t noCutScenes = 0;
    uint8_t allowAllVehicles = 0;
    uint8_t seeClonedClasses = 0;
    uint8_t debugTrophies = 0;
    uint8_t debugMotorSounds = 0;
    uint8_t debugVibrations = 0;
    /// Vehicle sound layers: motor, drifts, rolling, impact, absorber, bang, gravel; all on at start.
    uint8_t soundLayers[7] = {1, 1, 1, 1, 1, 1, 1};
    uint8_t frameByte = 0;               ///< cleared by the module every frame

    // Debug HUD pages: one master flag, one flag per page.
    uint8_t debugPages = 0;
    uint8_t aiPage = 0;
    uint8_t terrainGenPage = 0;
    uint8_t terrainTunePage = 0;
    uint8_t onlineInterfacePage = 0;
    uint8_t visibleObjectsPage = 0;
    uint8_t offlineMissionNames = 0;
    uint8_t onlineMissionNames = 0;
    uint8_t loadingOnlineDebug = 0;
    uint8_t debugHud = 0;
    uint8_t aiDebug = 0;
    uint8_t osdDisabled = 0;
    uint8_t map3DElements = 0;
    uint8_t turnSignalDebug = 0;
    uint8_t characterSpeed = 0;
    uint8_t cameraDebug = 0;
    uint8_t cameraMouseControl = 1;
    uint8_t worldDetailForMovies = 0;
    uint8_t shaderCompileDisabled = 0;
    uint8_t debugTools = 0;

    float debugCamFov = 90.0f;           ///< degrees
    float borderMargin = 0.0f;
};

inline GameDebugFlags gGameDebugFlags;

/// Flips a switch between 0 and 1; answers its new value.
inline uint8_t ToggleDebugFlag(uint8_t& flag)
{
    flag = flag != 0 ? 0 : 1;
    return flag;
}

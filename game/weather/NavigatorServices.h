#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

class MapHUD;
class Navigator3dHUD;
class SpecialEffectsManager_G;
class World_Z;

/// What the route arrows ask of the game around them. The HUD pages that hold them and the
/// current mission live in the game module, above the effects: the module installs its services
/// at start-up (taking them out at shutdown) and answers those. The world's answers are the first
/// game's, from here. Without installed services the HUD lookups answer none. Main thread.
class NavigatorServices {
public:
    virtual ~NavigatorServices() = default;

    /// The local player's route arrow page: game player 0's in-game layer's; none when a link is missing.
    virtual Navigator3dHUD* GetLocalNavigator3dHUD() { return nullptr; }
    /// The local player's map page; none when a link is missing.
    virtual MapHUD* GetPlayerMapHUD() { return nullptr; }
    /// The game module's current mission: its state (0 and 1: not running) and mode number;
    /// false when there is none.
    virtual bool ReadCurrentMission(int32_t& /*state*/, int32_t& /*mode*/) { return false; }
    /// The ground under the point: the generated terrain's altitude (-10000 without terrain, never
    /// lower), raised to what a downward ray from 10 units above the higher of the point and that
    /// altitude hits within 100 units (collision masks 0x202 and 0x10FC1).
    virtual float GetGroundHeightUnder(const Vec3f& point);
    /// The first game's generated world has a road store.
    virtual bool HasRoadStore();
    /// The effects manager that holds the arrows; none when there is no manager.
    virtual SpecialEffectsManager_G* GetEffectsManager();

    /// The installed services, else the world's own answers with no HUD.
    static NavigatorServices& Current();
    /// Installs services (null takes them out).
    static void Install(NavigatorServices* services) { current = services; }

private:
    static inline NavigatorServices* current = nullptr;
};

/// The world-side answers on a given world (null: none), for the services and the tools.
float GetGroundHeightUnder(World_Z* world, const Vec3f& point);
bool HasRoadStore(World_Z* world);

/// NavigatorServices::Current()'s page lookups.
Navigator3dHUD* GetLocalNavigator3dHUD();
MapHUD* GetPlayerMapHUD();

#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "game/weather/RoutePath.h"
#include "game/weather/SpecialEffectsEmitterRef.h"
#include "game/weather/SpecialEffectsEmitter_G.h"

#include <cstdint>
#include <vector>

class MapHUD;

/// The HUD page of the 3D route arrows, in its least form: sixteen ribbons of one effect emitter
/// that run 7.5 units above the GPS route from the player's vehicle onward, leaving the vehicle
/// along its heading, bending onto the route and flowing along it at 40 units a second, fading in
/// near the vehicle and out at their 300-unit range. One per local player, held by the player's
/// in-game layer, which updates it every frame; the effects manager owns the emitter. It reaches
/// the map page, the mission and the world through NavigatorServices. Main thread; seconds, world
/// units.
class Navigator3dHUD {
public:
    using ArrowEmitter = SpecialEffectsEmitter_G<SpecialEffectsRibbon_G>;

    static constexpr int32_t kArrowCount = 16;
    static constexpr float kCycle = 300.0f;          ///< a ribbon wraps back after this distance
    static constexpr float kSpeed = 40.0f;           ///< units per second along the arrow path
    static constexpr float kHeight = 7.5f;           ///< above the route
    static constexpr float kJoinLimit = 200.0f;      ///< farthest junction point that bends the path
    static constexpr int32_t kArrowLayer = 30;
    static constexpr int32_t kArrowMaterial = 21;
    /// The mission mode during which the arrows hold still.
    static constexpr int32_t kStillMissionMode = 11;

    Navigator3dHUD() = default;
    Navigator3dHUD(const Navigator3dHUD&) = delete;
    Navigator3dHUD& operator=(const Navigator3dHUD&) = delete;
    /// Stops the arrows and the extra emitters.
    ~Navigator3dHUD();

    /// The page's frame: keeps the frame time and the running time, rebuilds the guide path while
    /// the map page has a route (and once more when it has gone, which takes the arrows off), and
    /// moves the arrows.
    void Update(float dt);

    /// Makes, registers, configures and starts the arrow emitter with its sixteen ribbons, staggered;
    /// nothing when it exists or there is no effects manager.
    void CreateArrows();
    /// Stops the arrow emitter (its ribbons go at once; the manager deletes it) and forgets it;
    /// empties the smoothed route.
    void ReleaseArrows();
    /// Ribbon i of n to distance -300 i / n; empties the smoothed route.
    void StaggerArrows();
    /// Rebuilds the guide path from the map page's route and the player's vehicle; the arrow path
    /// takes it when it holds at least three points.
    void UpdateGuidePath(float dt);
    /// Moves, turns and fades every ribbon along the arrow path.
    void UpdateArrows();
    /// Stops every extra emitter and empties the list.
    void StopExtraEmitters();
    /// Another emitter of the page, stopped with the arrows.
    void AddExtraEmitter(SpecialEffectsBaseEmitter_G* emitter);

    ArrowEmitter* GetArrowEmitter() const { return arrowEmitter.Get(); }
    int32_t ExtraEmitterCount() const { return static_cast<int32_t>(extraEmitters.size()); }

    float frameTime = 0.0f;
    float totalTime = 0.0f;
    RoutePath smoothedRoute;
    RoutePath guidePath;
    RoutePath arrowPath;
    DynArray_Z<int32_t> arrowSlots;
    /// The visibility "SetGPS3DVisibleState" last recorded.
    uint8_t shown = 0;

private:
    /// Step 2 of the guide path: the route eased toward the smoothed route, into eased.
    void EaseRoute(const MapHUD& map, float dt, std::vector<Vec3f>& eased) const;
    /// Steps 5 to 8: the bend from the vehicle onto the route and the route after it; false when
    /// the route's junction point lies too far.
    bool BuildGuidePath(const Vec3f& vehicle, const Vec3f& heading);

    SpecialEffectsEmitterRef<ArrowEmitter> arrowEmitter;
    /// Holds rather than plain pointers: an extra emitter the manager has deleted reads empty.
    std::vector<SpecialEffectsEmitterHold> extraEmitters;
    uint8_t hadRoute = 0;
};

#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// The map page of a player's HUD, in its least form: the GPS route it plots, as world points in
/// travel order, which the route arrows read every frame, its notice and its open flag. Held by the player's in-game layer;
/// main thread; world units.
class MapHUD {
public:
    MapHUD() = default;
    MapHUD(const MapHUD&) = delete;
    MapHUD& operator=(const MapHUD&) = delete;

    /// The route becomes these points (none: no route).
    void SetGpsRoute(int32_t count, const Vec3f* points)
    {
        gpsRoute.Clear();
        for (int32_t i = 0; i < count; ++i)
            gpsRoute.Add(points[i]);
    }
    void ClearGpsRoute() { gpsRoute.Clear(); }
    int32_t GetGpsRouteCount() const { return static_cast<int32_t>(gpsRoute.GetCount()); }
    const Vec3f* GetGpsRoutePoints() const { return gpsRoute.GetArray(); }

    /// The notice the page shows (0: none) and its seconds left, and whether the page is open.
    int32_t notice = 0;
    float noticeTime = 0.0f;
    uint8_t open = 0;

private:
    DynArray_Z<Vec3f, 32> gpsRoute;
};

#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>

// The queries of the tornadoes that are in a world: nearest by horizontal distance (x and z). The
// registry of tornado agents comes with the tornado agents; until then no tornado is live unless a
// source of tornado positions is installed (tools and tests). Main thread.

/// Where the live tornadoes stand, for the queries.
class TornadoPositionSource {
public:
    virtual ~TornadoPositionSource() = default;
    /// The count of live tornadoes, and the position and radius of one of them.
    virtual int32_t TornadoCount() = 0;
    virtual Vec3f TornadoPosition(int32_t index) = 0;
    virtual float TornadoRadius(int32_t) { return 0.0f; }

    static TornadoPositionSource* Current() { return current; }
    /// Installs a source (null takes it out).
    static void Install(TornadoPositionSource* source) { current = source; }

private:
    static inline TornadoPositionSource* current = nullptr;
};

/// √1e15 when no tornado is live; radius (when given) receives the nearest one's radius, 0 for none.
float GetNearestTornadoDistance(const Vec3f& point, float* radius = nullptr);
/// True, with the nearest live tornado's position in out, when one is live; out untouched otherwise.
bool GetNearestTornadoPosition(const Vec3f& point, Vec3f& out);

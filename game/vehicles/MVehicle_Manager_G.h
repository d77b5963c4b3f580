#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"

#include <cstdint>
#include <functional>

class MVehicle_G;

/// Ranks every vehicle agent once a frame by its distance from the local player's camera (a
/// vehicle outside the view counts five times as far, the player's own vehicle last), so that
/// the vehicles spend their display and physics work on the nearest. Made by the class factory
/// with the world's managers; main thread.
class MVehicle_Manager_G : public ObjectGame_Z {
public:
    /// The most vehicles ranked; those past it keep their distance and rank.
    static constexpr uint32_t kMaxRanked = 256;
    /// The distance of the player's own vehicle.
    static constexpr float kPlayerDistance = 1e18f;

    void Update(float dt) override;
    /// Ranks the vehicle list from the local player's camera, and for the bodies from the local
    /// player; false (nothing changed) without a camera.
    bool RankVehicles();
};

/// The ranking itself over the first min(count, 256) vehicles: each one's distance from eye,
/// five times as far when visible says its radius-5 sphere is outside the view, 1e18 for the
/// player's vehicle; ranks by ascending distance, equal distances in list order.
void RankVehicleList(MVehicle_G* const* vehicles, uint32_t count, const Vec3f& eye,
                     const std::function<bool(const Vec3f&)>& visible);
/// The ranking that gives and takes the bodies of physics-on-demand vehicles, over the same
/// vehicles: each one's distance from the local player, 1e18 for the player's vehicle, ranks by
/// ascending distance, equal distances in list order. The player stands where the simulation put
/// it; the camera, whose place hangs on what came before, would give a body in one run and not in
/// another.
void RankVehiclesForBodies(MVehicle_G* const* vehicles, uint32_t count, const Vec3f& player);
/// The camera culling of every listed vehicle: visibleToCamera says whether the same sphere
/// around it is in the view (the exhausts smoke and flame only then).
void CullVehicleList(MVehicle_G* const* vehicles, uint32_t count, const std::function<bool(const Vec3f&)>& visible);

#pragma once

#include "engine/maths/Vec3f.h"
#include "game/vehicles/VehicleControlScript.h"
#include "tools/physics/PhysSandbox.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A drive scene: physsandbox's scene lines ("frame", "floor", "block", "water", read by the
/// sandbox's reader; its "body" lines are read but not run) and the vehicle tool's own lines:
///
///     vehicle NAME TEXT X Y Z HEADING [player]   a vehicle of the parameter text TEXT (a file
///                                                 beside the scene) at X Y Z, turned HEADING
///                                                 degrees about up; "player": the local player's
///     genworld WORLD.txt                          a world text as worldtool reads it
///     slope DEGREES HALF                          a square floor of HALF about the origin,
///                                                 tilted DEGREES about x (rising toward +z)
///     dirt WEIGHT                                 the dirt weight of every wheel's ground
///     wall X Z WIDTH HEIGHT                       a static wall 1 thick standing on height 0,
///                                                 WIDTH along x, centred on (X, Z)
///     ramp X Z WIDTH LENGTH DEGREES               a ramp WIDTH wide rising DEGREES from (X, 0, Z)
///                                                 toward +z over LENGTH, ending in a drop
///     road X0 Z0 X1 Z1                            a straight road the breadcrumbs see
///     category NAME N                             the vehicle's category in the game's table
///     at T NAME [accel A] [brake B] [steer S] [handbrake 0|1] [boost 0|1] [lean L]
///                                                 from time T on, the named vehicle's controls
///     at T NAME respawn                           at time T, the vehicle starts again where it
///                                                 started
///     follow NAME FILE                            the vehicle (not the player's) is placed by
///                                                 its owner along the recorded target path FILE
///                                                 (beside the scene) and steers toward it
struct VehicleDriveScript {
    struct Vehicle {
        std::string name;
        std::string text;
        Vec3f position;
        float heading = 0.0f;
        bool player = false;
    };
    /// One timed line: the values it sets (the others keep theirs).
    /// A control file's line given to a named vehicle, or its respawn.
    struct Control : VehicleControlScript::Line {
        std::string vehicle;
        bool respawn = false;
    };

    struct Follow {
        std::string vehicle;
        std::string file;
    };

    struct Slope {
        float degrees = 0.0f;
        float half = 0.0f;
    };

    struct Ramp {
        float x = 0.0f;
        float z = 0.0f;
        float width = 0.0f;
        float length = 0.0f;
        float degrees = 0.0f;
    };

    struct Road {
        float x0 = 0.0f;
        float z0 = 0.0f;
        float x1 = 0.0f;
        float z1 = 0.0f;
    };

    SandboxScene scene;
    std::vector<Slope> slopes;
    std::vector<Ramp> ramps;
    std::vector<Road> roads;
    /// Vehicle name and category, in line order.
    std::vector<std::pair<std::string, int32_t>> categories;
    std::vector<Vehicle> vehicles;
    std::vector<Control> controls;   ///< in time order (stable)
    std::vector<Follow> follows;
    std::string genworld;
    float dirtWeight = 0.0f;

    /// False with error (">? line N: ..." naming the word) on a line that is not understood, or
    /// a timed line naming no vehicle; out is then left as it was.
    static bool Parse(std::string_view text, VehicleDriveScript& out, std::string& error);
};

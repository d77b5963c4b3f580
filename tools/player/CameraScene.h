#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "game/player/CameraSetup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A camera scene read from text, one keyword line each ("//" starts a comment):
///
///     frame SECONDS COUNT                  the frame time and the number of frames
///     box X Y Z SX SY SZ                   a static box of those edge lengths about that centre
///     wall X Y Z SX SY SZ                  the same as an obstacle of the game camera's probe
///     object NAME X Y Z VX VY VZ           an object moving at that velocity
///     vehicle NAME TRACE                   an object that follows the first vehicle of the drive
///                                          trace TRACE (a CSV of "vehicletool drive", its path
///                                          taken from the scene's folder)
///     at T command CODE [FIELD VALUE...]   at time T, the camera command CODE (0 to 99), with a
///                                          set-up when fields follow: focusA NAME, focusB NAME,
///                                          size N, point X Y Z, angle RADIANS, eye FACTOR,
///                                          target FACTOR, snap 0|1, shake AMPLITUDE
///     param ENTRY VALUE                    an entry (0 to 676) of the followed vehicle's
///                                          parameter block, whose camera rows the game camera
///                                          (modes 11 and 12) reads
struct CameraScene {
    struct Box {
        Vec3f centre;
        Vec3f size;
    };
    struct Object {
        std::string name;
        Vec3f position;
        Vec3f velocity;
        /// Follows the drive trace instead.
        bool vehicle = false;
    };
    struct Timed {
        float time = 0.0f;
        int32_t code = 0;
        bool hasSetup = false;
        CameraSetup setup;
        /// The objects that focus A and B name (empty for none).
        std::string focusA;
        std::string focusB;
    };
    /// One row of a drive trace: the time, the vehicle's position and its orientation.
    struct TracePoint {
        float time = 0.0f;
        Vec3f position;
        Quat orientation;
    };
    struct Param {
        int32_t entry = 0;
        float value = 0.0f;
    };

    float frameTime = 1.0f / 30.0f;
    int32_t frameCount = 60;
    std::vector<Box> boxes;
    std::vector<Box> walls;
    std::vector<Object> objects;
    std::vector<Timed> timed;   ///< in time order (stable)
    std::vector<TracePoint> trace;
    std::vector<Param> params;
    /// The vehicle line's trace file; empty without one.
    std::string tracePath;

    /// False with error (">? line N: ..." naming the word) on a line that is not understood, a
    /// number out of range or a focus naming no object; out is then left as it was.
    static bool Parse(std::string_view text, CameraScene& out, std::string& error);
    /// Reads the first vehicle's rows (time, position and orientation) of a drive trace CSV into out.trace;
    /// false with error when the header or a row is not understood.
    static bool ParseTrace(std::string_view csv, CameraScene& out, std::string& error);
};

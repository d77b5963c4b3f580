#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A script of vehicle states for a pilot figure, one keyword line each ("//" starts a comment):
///
///     kind N              the pilot animation kind, 0 to 10 (default 1)
///     category N          the vehicle's category, -1 to 7 (default 1, a motorbike)
///     step SECONDS        the frame time, above 0 and at most 0.5 (default 1/30)
///     length SECONDS      the length of every reaction animation, above 0 (default 1)
///     topspeed KMH        the top speed in shown km/h, entry 618 of the block (default 100)
///     marker NAME X Y Z   an IK marker ("IK_RIGHTFOOT", "IK_LEFTFOOT", "IK_RIGHTHAND",
///                         "IK_LEFTHAND") in the figure's frame
///     state SECONDS [speed S] [steer X] [lean L] [height H] [vspeed V] [shock S] [air]
///           [pedals] [reverse] [contact 0|1] [wreck]
///                         the vehicle holds this state for SECONDS (above 0): speed at least
///                         0, steer and lean within [-1, 1], height at least 0; "air": no wheel
///                         touches (a state on the ground after it is a landing); "wreck": the
///                         pilot is thrown off
///
/// A script runs at most kMaxFrames frames.
struct PilotScript {
    static constexpr int32_t kMaxFrames = 100000;

    struct Marker {
        std::string name;
        Vec3f position;
    };
    struct State {
        float seconds = 0.0f;
        float speed = 0.0f;
        float steer = 0.0f;
        float lean = 0.0f;
        float height = 0.0f;
        float verticalSpeed = 0.0f;
        float shock = 0.0f;
        bool air = false;
        bool pedals = false;
        bool reverse = false;
        bool contact = true;
        bool wreck = false;
    };

    int32_t kind = 1;
    int32_t category = 1;
    float step = 1.0f / 30.0f;
    float length = 1.0f;
    float topSpeed = 100.0f;
    std::vector<Marker> markers;
    std::vector<State> states;

    /// The number of frames the states last.
    int64_t CountFrames() const;
    /// False with error (">? line N: what") and out left as it was.
    static bool Parse(std::string_view text, PilotScript& out, std::string& error);
};

#pragma once

#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A creature scene read from text, one keyword line each ("//" starts a comment):
///
///     frame SECONDS COUNT                  the frame time and the number of frames
///     floor HEIGHT HALF [CLASS]            a static floor whose top is at HEIGHT, covering the square
///                                          of half side HALF about the origin, of ground class CLASS
///                                          (0 to 15, 0 when absent)
///     ledge X Y Z SX SY SZ                 a static box of those edge lengths about that centre
///     platform X Y Z SX SY SZ VX VY VZ     a box that moves at that velocity
///     volume NAME X Y Z SIDE               a trigger volume: a cube of that side about the centre
///                                          (volumes may nest)
///     creature NAME X Y Z                  a creature standing there, facing +z
///     agent NAME MODEL X Y Z               a creature agent whose body is the object MODEL (its
///                                          parameter row is found by that name), standing there
///     PutParameter INDEX VALUE             a line of the parameter script, run before the first frame
///     at T NAME action SLOT down|up VALUE  from time T on, the creature's control slot (0 to 19)
///     at T NAME direction X Y Z            from time T on, its direction A
///     at T NAME place X Y Z HEADING        at time T, it is teleported there, turned HEADING degrees
///     at T NAME message KEY VALUE          at time T, the creature agent is sent message KEY (0 to 1023)
struct CreatureScene {
    struct Box {
        Vec3f centre;
        Vec3f size;
        Vec3f velocity;
        uint32_t groundClass = 0;
    };
    struct Volume {
        std::string name;
        Vec3f centre;
        float side = 0.0f;
    };
    struct Creature {
        std::string name;
        Vec3f position;
        /// The body's object name of a creature agent; empty for a plain creature.
        std::string model;
    };
    struct Timed {
        enum class Kind { Action, Direction, Place, Message };
        float time = 0.0f;
        std::string creature;
        Kind kind = Kind::Action;
        int32_t slot = 0;
        bool down = false;
        float value = 0.0f;
        Vec3f vector;
        float heading = 0.0f;
        int32_t key = 0;
    };

    float frameTime = 1.0f / 60.0f;
    int32_t frameCount = 60;
    std::vector<Box> boxes;    ///< floors, ledges and platforms
    std::vector<Volume> volumes;
    std::vector<Creature> creatures;
    std::vector<Timed> timed;  ///< in time order (stable)
    std::vector<std::string> parameterLines;

    /// False with error (">? line N: ..." naming the word) on a line that is not understood, a
    /// number out of range or a timed line naming no creature; out is then left as it was.
    static bool Parse(std::string_view text, CreatureScene& out, std::string& error);
};

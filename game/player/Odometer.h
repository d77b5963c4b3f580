#pragma once

#include <cstdint>

/// The career odometer: the distance driven as whole kilometres and the metres beyond them, in a
/// second pair while a mission runs, and the highest speed shown to the player. The game module
/// keeps it with the career data; the player's mover adds to it every frame. Main thread; metres.
struct Odometer {
    static constexpr float kMetresPerKilometre = 1000.0f;

    struct Pair {
        uint32_t kilometres = 0;
        float metres = 0.0f;
    };

    /// Adds to the free-ride pair, or to the mission pair while a mission runs; the metres carry
    /// into whole kilometres.
    void Add(float metres, bool missionRuns);
    /// Raises the top speed to the speed when it is higher.
    void NoteSpeed(float speed);
    /// Both pairs in metres.
    double TotalMetres() const;

    Pair freeRide;
    Pair mission;
    float topSpeed = 0.0f;
};

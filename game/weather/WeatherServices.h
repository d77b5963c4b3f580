#pragma once

#include <cstdint>

class ItemMgr_G;

/// What the weather asks of the game module, which lives above it: the shared clock from which
/// the time of day follows, so that all players of a network game see the same hour. The module
/// installs its implementation at start-up and takes it out at shutdown; without one the clock
/// reads 0 (08:00). Main thread.
class WeatherServices {
public:
    virtual ~WeatherServices() = default;
    /// The shared clock in milliseconds, once the network game's time stamp, when one runs, has
    /// been copied into it.
    virtual uint64_t ReadSharedClock() = 0;
    /// The game's item manager, which makes and takes back pooled instances; null without one.
    virtual ItemMgr_G* ItemManager() { return nullptr; }

    static WeatherServices* Current() { return current; }
    /// Installs services (null takes them out).
    static void Install(WeatherServices* services) { current = services; }

private:
    static inline WeatherServices* current = nullptr;
};

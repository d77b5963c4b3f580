#pragma once

#include <cstdlib>
#include <optional>
#include <string>

/// Sets (or, with null, removes) one environment variable for a test and puts the old value back
/// afterwards. Neither copyable nor movable.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (previous)
            setenv(name.c_str(), previous->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};

/// No display for one test: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER removed.
class ScopedHeadless {
private:
    ScopedEnv display{"DISPLAY", nullptr};
    ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    ScopedEnv driver{"SDL_VIDEODRIVER", nullptr};
};

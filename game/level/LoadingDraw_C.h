#pragma once

#include "engine/scene/ManipulatorDraw_Z.h"

#include <cstdint>

/// The loading display; in its least form it holds the 16 entries its creator sets.
/// Created by the class manager; main thread.
class LoadingDraw_C : public ManipulatorDraw_Z {
public:
    static constexpr int kEntryCount = 16;

    struct Entry {
        float scaleA = 1.0f;
        float scaleB = 1.0f;
        int32_t indexA = -1;
        int32_t indexB = -1;
    };

    /// Shows the loading picture: both fade timers unset, the three display flags on.
    void StartPicture()
    {
        finished = 0;
        fadeTimers[0] = -1.0f;
        fadeTimers[1] = -1.0f;
        for (uint8_t& flag : displayFlags)
            flag = 1;
    }

    /// Stops the loading picture: while it draws, the display flags go off and both timers are
    /// unset; a picture fading out is done.
    void StopPicture()
    {
        if (displayFlags[0] != 0) {
            for (uint8_t& flag : displayFlags)
                flag = 0;
            fadeTimers[0] = -1.0f;
            fadeTimers[1] = -1.0f;
        }
        if (fadingOut != 0)
            done = 1;
    }

    /// Ends the loading display: the picture stops and the display counts as finished.
    void EndLoading()
    {
        StopPicture();
        finished = 1;
    }
    bool IsFinished() const { return finished != 0; }

    Entry entries[kEntryCount];
    uint8_t finished = 1;
    uint8_t fadingOut = 0;
    uint8_t done = 0;
    float fadeTimers[2] = {-1.0f, -1.0f};
    uint8_t displayFlags[3] = {};
};

#pragma once

#include "engine/kernel/Movie_Z.h"

#include <cstdint>

/// The PC movie manager: movies are Ogg Theora files (extension "ogv") played by
/// WinMovieManipulator_Z, the class registered as "MovieManipulator_Z". Installed in
/// gData.movieManager by the platform modules. Main thread.
class WinMovie_Z : public Movie_Z {
public:
    bool Init() override;
    /// Stops every movie, then Reset.
    void Shutdown() override;
    const char* GetExtension() override;
    bool PlayFullScreen(const char* name, int32_t flag) override;
    /// Clears the second state byte.
    void Reset() override;

    uint8_t GetStateByte(int index) const { return stateBytes[index]; }

private:
    uint8_t stateBytes[2] = {0, 0};
};

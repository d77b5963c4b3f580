#pragma once

#include <cstdint>

class Options;

/// What the platform start-up reads from the options before it makes the renderer.
struct VideoSettings {
    static constexpr int32_t kDefaultWidth = 800;
    static constexpr int32_t kDefaultHeight = 600;

    uint32_t adapter = 0;               ///< "VideoAdapter"
    int32_t width = kDefaultWidth;      ///< "VideoResolution", low 16 bits
    int32_t height = kDefaultHeight;    ///< "VideoResolution", high 16 bits
    uint32_t featureMask = 0;           ///< "VideoShadowMap" and "VideoCubeMap" present and 0
    uint32_t textureMask = 0;           ///< "BitmapEnable"
};

/// A setting from the options file, else from the settings store; false when in neither.
bool ReadVideoSetting(const Options& options, const char* name, uint32_t& out);

/// The settings with their defaults for what is absent. A resolution with a zero half keeps
/// 800 x 600, as the window does: a device of no pixels cannot be made.
VideoSettings ReadVideoSettings(const Options& options);

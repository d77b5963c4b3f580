/*
 * Reads each video option over its default, asking the settings store only when the options file
 * lacks the name.
 */
#include "platform/modules/VideoSettings.h"

#include "engine/render/RenderFeatureMasks.h"
#include "platform/os/Options.h"

bool ReadVideoSetting(const Options& options, const char* name, uint32_t& out)
{
    return options.LookupOption(name, out) || options.ReadRegistryDword(name, out);
}

VideoSettings ReadVideoSettings(const Options& options)
{
    VideoSettings settings;
    uint32_t value = 0;
    if (ReadVideoSetting(options, "VideoAdapter", value))
        settings.adapter = value;
    // Width and height share one number: 0x03000400 gives 0x0400 = 1024 wide and 0x0300 = 768
    // high.
    if (ReadVideoSetting(options, "VideoResolution", value) && (value & 0xFFFFu) != 0 && (value >> 16) != 0) {
        settings.width = static_cast<int32_t>(value & 0xFFFFu);
        settings.height = static_cast<int32_t>(value >> 16);
    }
    // The bit needs a setting that is present and 0; an absent one leaves shadow maps on.
    if (ReadVideoSetting(options, "VideoShadowMap", value) && value == 0)
        settings.featureMask |= RenderFeatureMasks::kNoShadowMaps;
    if (ReadVideoSetting(options, "BitmapEnable", value))
        settings.textureMask = value;
    if (ReadVideoSetting(options, "VideoCubeMap", value) && value == 0)
        settings.featureMask |= RenderFeatureMasks::kNoEnvironmentCube;
    return settings;
}

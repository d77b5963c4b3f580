/*
 * Finds a form's settings by scanning the short table in order; callers must allow for null, which
 * a null name also gives.
 */
#include "worldgen/terrain/TerraFormSettings.h"

#include "engine/kernel/AsciiText.h"

const TerraFormSettings* FindTerraFormSettings(const char* className)
{
    if (!className)
        return nullptr;
    for (const TerraFormSettings& settings : kTerraFormSettings)
        if (EqualsIgnoringCase(settings.className, className))
            return &settings;
    return nullptr;
}

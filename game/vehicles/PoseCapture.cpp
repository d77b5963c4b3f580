#include "game/vehicles/PoseCapture.h"

#include <cstdio>
#include <cstring>

const char kPoseCaptureHeader[] =
    "#Frame Time CarPosX CarPosY CarPosZ CarYaw CarPitch CarRoll WheelFLRelPosX WheelFLRelPosY WheelFLRelPosZ "
    "WheelFLRelRoll WheelFLRelYaw WheelFLRelPitch WheelBLRelPosX WheelBLRelPosY WheelBLRelPosZ WheelBLRelRoll "
    "WheelBLRelYaw WheelBLRelPitch WheelFRRelPosX WheelFRRelPosY WheelFRRelPosZ WheelFRRelRoll WheelFRRelYaw "
    "WheelFRRelPitch WheelBRRelPosX WheelBRRelPosY WheelBRRelPosZ WheelBRRelRoll WheelBRRelYaw WheelBRRelPitch "
    "Revs Gear Speed\r\n";

void PoseCapture::Start(const char* name, int32_t samplesPerSecond)
{
    on = 1;
    frame = 1;
    std::snprintf(file, sizeof(file), "%s", name != nullptr ? name : "");
    rate = samplesPerSecond > 0 ? samplesPerSecond : kDefaultRate;
    period = 1.0f / static_cast<float>(rate);
    havePrevious = 0;
    nextTime = 0.0f;
    time = 0.0f;
    // Binary, so that the lines keep their carriage returns; a file that cannot be created is
    // skipped and capturing stays on, as every line opens the file anew.
    if (std::FILE* out = std::fopen(file, "wb")) {
        std::fwrite(kPoseCaptureHeader, 1, std::strlen(kPoseCaptureHeader), out);
        std::fclose(out);
    }
}

/*
 * Resamples a vehicle's motion from uneven frame times onto evenly spaced sample times and appends
 * it to a text file. Start writes the header and resets the clock; Advance then interpolates
 * between the pose it kept and the new one, which it keeps for the next call. Each write opens and
 * closes the file.
 */
#include "game/vehicles/PoseCapture.h"

#include "engine/kernel/Log_Z.h"

#include <cstdio>
#include <cstring>
#include <string>

const char kPoseCaptureHeader[] =
    "#Frame Time CarPosX CarPosY CarPosZ CarYaw CarPitch CarRoll WheelFLRelPosX WheelFLRelPosY WheelFLRelPosZ "
    "WheelFLRelRoll WheelFLRelYaw WheelFLRelPitch WheelBLRelPosX WheelBLRelPosY WheelBLRelPosZ WheelBLRelRoll "
    "WheelBLRelYaw WheelBLRelPitch WheelFRRelPosX WheelFRRelPosY WheelFRRelPosZ WheelFRRelRoll WheelFRRelYaw "
    "WheelFRRelPitch WheelBRRelPosX WheelBRRelPosY WheelBRRelPosZ WheelBRRelRoll WheelBRRelYaw WheelBRRelPitch "
    "Revs Gear Speed\r\n";

namespace {

// Binary, so that the lines keep their carriage returns.
bool WriteCaptureText(const char* path, const char* mode, const std::string& text)
{
    std::FILE* out = std::fopen(path, mode);
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The close stands first so that it also runs after a short write; its result counts because
    // buffered bytes may fail only there.
    return std::fclose(out) == 0 && written;
}

} // namespace

bool PoseCapture::Start(const char* path, int32_t samplesPerSecond)
{
    const size_t length = path != nullptr ? std::strlen(path) : 0;
    if (length == 0 || length >= sizeof(file)) {
        LogF(kLogChannel, 0, ">? pose capture: the file name is empty or longer than %d characters",
             kFileChars - 1);
        return false;
    }
    if (!WriteCaptureText(path, "wb", kPoseCaptureHeader)) {
        LogF(kLogChannel, 0, ">? pose capture: cannot write %s", path);
        return false;
    }
    std::memcpy(file, path, length + 1);
    on = 1;
    frame = 1;
    rate = samplesPerSecond > 0 ? samplesPerSecond : kDefaultRate;
    period = 1.0f / static_cast<float>(rate);
    havePrevious = 0;
    nextTime = 0.0f;
    time = 0.0f;
    writeFailed = 0;
    return true;
}

void PoseCapture::Advance(const PoseSample& current, float dt)
{
    if (on == 0)
        return;
    time += dt;
    std::string lines;
    int32_t written = 0;
    // At rate 30 and dt 0.04 the first frame only moves nextTime to 0.0667; the second, ending at
    // 0.08, writes one line at fraction 0.667. The loop leaves nextTime at or past time, so a dt
    // of 0 never reaches the division.
    while (time > nextTime) {
        if (havePrevious != 0) {
            PoseSample sample;
            PoseSample::Interpolate(sample, previous, current, (nextTime - lastTime) / dt);
            lines += sample.FormatLine(frame + written);
            ++written;
        }
        nextTime += period;
    }
    lastTime = time;
    previous = current;
    havePrevious = 1;
    if (written == 0)
        return;
    if (WriteCaptureText(file, "ab", lines)) {
        // Lines of a failed append are dropped and their numbers used again.
        frame += written;
    } else if (writeFailed == 0) {
        writeFailed = 1;
        LogF(kLogChannel, 0, ">? pose capture: cannot append to %s", file);
    }
}

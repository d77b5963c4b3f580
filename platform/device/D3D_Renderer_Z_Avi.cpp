/*
 * Records the back buffer into an AVI file through the one aviWriter. MakeAVI measures the back
 * buffer with a trial grab, opens the writer and sets kFlagAviCapture; RecordAviFrame then grabs
 * each frame straight into a buffer of the writer. CloseAVI flushes, closes and sets the clock
 * back to normal speed. Without the flag, recording does nothing and closing leaves writer and
 * clock alone.
 */
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "platform/device/BackBufferGrab.h"
#include "platform/device/D3D_Renderer_Z.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string D3D_Renderer_Z::AviFilePath()
{
    std::string path;
    if (!DbPath::MakeOutputPath(kAviFileName, gData.paths[kPathOutput], path))
        return {};
    // With an error code the call reports failure without throwing; the path is returned either
    // way.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return path;
}

void D3D_Renderer_Z::MakeAVI(int32_t bufferCount, int32_t frameRate)
{
    // A capture still under way is finished first, because the same writer is opened again below.
    CloseAVI();
    // The grab only tells the back buffer's size and depth.
    uint8_t* pixels = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t depth = 0;
    if (!GrabBackBuffer(&pixels, width, height, depth, true)) {
        LogF(kLogChannel, 0, ">? MakeAVI: the back buffer cannot be read");
        return;
    }
    std::free(pixels);
    const std::string path = AviFilePath();
    if (path.empty() || !aviWriter.Open(path, static_cast<int32_t>(width), static_cast<int32_t>(height), depth,
                                        bufferCount, frameRate)) {
        aviWriter.Close();
        LogF(kLogChannel, 0, ">? MakeAVI: no capture of %d buffers at %d frames a second into %s", bufferCount,
             frameRate, path.c_str());
        return;
    }
    ChangeFlags(kFlagAviCapture, true);
    gData.debugFlags[0] &= ~kDebugFlagStatistics;
}

void D3D_Renderer_Z::CloseAVI()
{
    if ((flags & kFlagAviCapture) == 0) {
        ChangeFlags(kFlagAviCapture, false);
        return;
    }
    aviWriter.Flush();
    // Read before Close so that the failure message can still name the count.
    const int32_t frames = aviWriter.StreamPosition();
    if (aviWriter.IsOpen() && !aviWriter.Close())
        LogF(kLogChannel, 0, ">? CloseAVI: the capture of %d frames could not be written", frames);
    // Recording may have run the clock at a fixed step: it runs free again, at normal speed.
    if (env.resetClock)
        env.resetClock(0.0f);
    else
        gData.framesPerUpdate = 0.0f;
    gData.timeFactor = 1.0f;
    ChangeFlags(kFlagAviCapture, false);
}

void D3D_Renderer_Z::RecordAviFrame()
{
    if ((flags & kFlagAviCapture) == 0 || !aviWriter.IsOpen() || !device || !device->GetBackBuffer())
        return;
    // A back buffer of another size or depth than the capture's has no place in its buffers.
    const host::GfxSurfaceDesc desc = device->GetBackBuffer()->Desc();
    // The format is measured in bytes, hence the factor 8: 4 bytes a pixel fit a 32-bit capture.
    if (desc.width != static_cast<uint32_t>(aviWriter.Width()) ||
        desc.height != static_cast<uint32_t>(aviWriter.Height()) ||
        8 * GrabBytesPerPixel(desc.format) != aviWriter.BitsPerPixel())
        return;
    uint8_t* buffer = aviWriter.NextBuffer();
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t depth = 0;
    // A failed grab merely skips this frame and the capture goes on. Past this point the grab
    // worked but the writer did not take the frame, which ends the capture.
    if (!GrabBackBuffer(&buffer, width, height, depth, true) || aviWriter.FrameFilled())
        return;
    if (aviWriter.IsFileFull())
        LogF(kLogChannel, 0, ">! AVI capture: the file is full after %d frames", aviWriter.StreamPosition());
    else
        LogF(kLogChannel, 0, ">? AVI capture: frame %d could not be written", aviWriter.StreamPosition());
    CloseAVI();
}

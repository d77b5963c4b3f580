#pragma once

#include "engine/kernel/Globals.h"
#include "engine/render/Renderer_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/NullAdapterSource.h"
#include "platform/host/gfx/NullRecorder.h"

#include <utility>

/// The device renderer on the null back end, in a windowed 64 x 48 device, installed as the engine's
/// renderer while it lives: what the effects draw goes through the real device code and no driver.
struct NullDeviceRenderer {
    host::NullRecorder recorder;
    NullAdapterSource adapters{recorder};
    D3D_Renderer_Z renderer;
    Renderer_Z* previous = nullptr;
    bool created = false;

    NullDeviceRenderer()
    {
        gData.ParseCommandLine("-W");
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.wait = [](uint32_t) {};
        renderer.SetEnvironment(env);
        created = renderer.CreateDevice(64, 48, 0, true);
        if (created)
            previous = std::exchange(gData.renderer, &renderer);
    }
    ~NullDeviceRenderer()
    {
        if (!created)
            return;
        renderer.Close();
        gData.renderer = previous;
    }
    NullDeviceRenderer(const NullDeviceRenderer&) = delete;
    NullDeviceRenderer& operator=(const NullDeviceRenderer&) = delete;
};

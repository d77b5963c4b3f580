#pragma once

#include "platform/device/AdapterSource.h"
#include "platform/host/gfx/NullRecorder.h"

/// The recording null back end. Each attempt is the recorder's call "OpenAdapter", so a test can
/// make the graphics system unavailable with FailCall("OpenAdapter", ...).
class NullAdapterSource final : public AdapterSource {
public:
    explicit NullAdapterSource(host::NullRecorder& recorder) : recorder(recorder) {}
    host::GfxResult Open(std::unique_ptr<host::GfxAdapter>& out) override;

private:
    host::NullRecorder& recorder;
};
